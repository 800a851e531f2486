#include "set_checks.h"

namespace {

bool sameNoCase(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string shownName(const std::string &name) {
    return name.empty() ? std::string("@") : name;
}

} // namespace

bool assignmentsHavePlugins(const std::vector<SettingAssignment> &assignments,
                            const std::vector<std::string> &pluginNames, std::string *error) {
    for (const auto &assignment : assignments) {
        bool given = false;
        for (const auto &name : pluginNames) given = given || sameNoCase(name, assignment.plugin);
        if (!given) {
            *error = "--set " + assignment.plugin + ":" + shownName(assignment.value.name) + ": " +
                     assignment.plugin + " is not given with --plugin; give --plugin " +
                     assignment.plugin + " too, or use disclist settings " + assignment.plugin;
            return false;
        }
    }
    return true;
}

std::vector<std::string> assignmentWarnings(const std::vector<SettingAssignment> &assignments,
                                            const std::string &plugin,
                                            const std::vector<ValueUse> &uses) {
    std::vector<std::string> warnings;
    for (const auto &assignment : assignments) {
        if (!sameNoCase(assignment.plugin, plugin)) continue;
        const ValueUse *use = nullptr;
        for (const auto &candidate : uses)
            if (sameNoCase(candidate.name, assignment.value.name)) use = &candidate;
        if (!use) {
            std::string known;
            for (const auto &candidate : uses)
                known += (known.empty() ? "" : ", ") + shownName(candidate.name);
            warnings.push_back(
                "--set " + assignment.plugin + ":" + shownName(assignment.value.name) + ": " +
                plugin + " neither reads nor writes a value \"" + shownName(assignment.value.name) +
                "\"; " + (known.empty() ? "it uses none" : "it uses " + known));
        } else if (use->tooSmall) {
            warnings.push_back(
                "--set " + assignment.plugin + ":" + shownName(assignment.value.name) + ": " +
                std::to_string(assignment.value.data.size()) + " bytes, but " + plugin +
                " reads at most " + std::to_string(use->buffer) + " for \"" + shownName(use->name) +
                "\" (a text holds one byte less, for its " + "end), so it kept its own value");
        }
    }
    return warnings;
}
