#include "plugin_order.h"

#include <algorithm>

namespace {

// "a", "a and b", "a, b and c"
std::string joined(const std::vector<std::string> &names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

} // namespace

bool worthRunningAgain(const std::vector<PluginPass> &passes, size_t i) {
    if (passes[i].changedAnything) return false;
    for (size_t j = 0; j < i; ++j)
        if (passes[j].changedNames) return true;
    return false;
}

std::vector<std::string> orderThatWorks(const std::vector<PluginPass> &passes) {
    std::vector<std::string> order;
    bool anyLost = false;
    for (const auto &pass : passes) order.push_back(pass.name);
    for (size_t i = 0; i < passes.size(); ++i) {
        if (!passes[i].lostToOrder) continue;
        anyLost = true;
        size_t first = 0;
        while (first < i && !passes[first].changedNames) ++first;
        // Where that renaming plug-in stands now, and the lost one, in the order so far.
        auto renamer = std::find(order.begin(), order.end(), passes[first].name);
        auto lost = std::find(renamer, order.end(), passes[i].name);
        std::string name = *lost;
        order.erase(lost);
        order.insert(std::find(order.begin(), order.end(), passes[first].name), name);
    }
    if (!anyLost) order.clear();
    return order;
}

std::string orderWarning(const std::vector<PluginPass> &passes) {
    std::vector<std::string> lost, renamers;
    for (size_t i = 0; i < passes.size(); ++i) {
        if (!passes[i].lostToOrder) continue;
        lost.push_back(passes[i].name);
        for (size_t j = 0; j < i; ++j)
            if (passes[j].changedNames &&
                std::find(renamers.begin(), renamers.end(), passes[j].name) == renamers.end())
                renamers.push_back(passes[j].name);
    }
    if (lost.empty()) return std::string();
    std::string options;
    for (const auto &name : orderThatWorks(passes)) options += " --plugin " + name;
    return joined(lost) + " changed nothing because " + joined(renamers) +
           " had changed the entry names first (" + (lost.size() == 1 ? "it finds" : "they find") +
           " files by their names on disk); the plug-ins run in the order given, and this one "
           "works:" +
           options;
}

std::string nothingChangedNotice(const std::vector<PluginPass> &passes) {
    if (passes.empty()) return std::string();
    std::vector<std::string> names;
    for (const auto &pass : passes) {
        if (pass.changedAnything) return std::string();
        names.push_back(pass.name);
    }
    std::string commands;
    for (const auto &name : names)
        commands += std::string(commands.empty() ? "" : ", ") + "disclist settings " + name;
    return joined(names) + " changed no entry; a plug-in does nothing until it is switched on (" +
           commands + "; or --set, see \"Your own music folder\" in the README)";
}
