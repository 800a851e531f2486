#include "set_assignment.h"

#include <cctype>

const char setDataForms[] = "dword:00000001, hex:01,00,00,00, hex(1):41,00 or a text in double "
                            "quotes, e.g. --set 'brenvo:string=\"%track% - %title%\"'";

namespace {

bool hasPrefixNoCase(const std::string &s, const char *prefix) {
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

} // namespace

bool parseAssignment(const std::string &argument, SettingAssignment *assignment,
                     std::string *error) {
    size_t colon = argument.find(':');
    size_t equals = colon == std::string::npos ? colon : argument.find('=', colon + 1);
    if (colon == std::string::npos || equals == std::string::npos) {
        *error = "--set needs PLUGIN:VALUE=DATA, got \"" + argument + "\"";
        return false;
    }
    assignment->plugin = argument.substr(0, colon);
    std::string name = argument.substr(colon + 1, equals - colon - 1);
    std::string data = argument.substr(equals + 1);
    if (assignment->plugin.empty() ||
        assignment->plugin.find_first_of("\\/") != std::string::npos) {
        *error = "--set needs a plug-in name before ':', got \"" + argument + "\"";
        return false;
    }
    if (name.empty()) {
        *error = "--set needs a value name after ':' (@ for the default value), got \"" + argument +
                 "\"";
        return false;
    }
    assignment->value = RegistryValue{};
    assignment->value.name = name == "@" ? std::string() : name;
    bool typed = (!data.empty() && data[0] == '"') || hasPrefixNoCase(data, "dword:") ||
                 hasPrefixNoCase(data, "hex:") || hasPrefixNoCase(data, "hex(");
    if (!typed) {
        *error = "--set " + argument + ": DATA must be " + setDataForms;
        return false;
    }
    std::string message;
    if (!parseValueData(data, &assignment->value, &message)) {
        *error = "--set " + argument + ": " + message;
        return false;
    }
    return true;
}
