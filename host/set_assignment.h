// One --set PLUGIN:VALUE=DATA: a value that the host stores under the plug-in's key before the
// plug-in starts, its DATA in the syntax of a registry export and nothing else, so that a value
// has the type the plug-in reads ("0" stored as text would be read as the dword 0x30).
#pragma once

#include "settings_text.h"

#include <string>

struct SettingAssignment {
    std::string plugin;
    RegistryValue value; // a VALUE of "@" names the key's default value
};

// The accepted forms of DATA with an example, as the error on a bad DATA shows them.
extern const char setDataForms[];

// Parses "PLUGIN:VALUE=DATA". DATA is dword:XXXXXXXX, hex:XX,XX,..., hex(N):XX,... or a text in
// double quotes; anything else is refused with a one-line *error that shows those forms.
bool parseAssignment(const std::string &argument, SettingAssignment *assignment,
                     std::string *error);
