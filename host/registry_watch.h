// What a plug-in does with its settings key while the host drives it: which values it reads and
// writes, and which it read with too small a buffer. On POSIX the Win32 subset reports every
// call; on Windows the plug-in module's import table entries for RegQueryValueExA and
// RegSetValueExA are pointed at the host's recorders for the time of the watch.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct ValueUse {
    std::string name; // "" for the default value
    bool read = false;
    bool written = false;
    DWORD buffer = 0;      // the largest buffer a query offered
    bool tooSmall = false; // a query found the value larger than its buffer
};

// Starts recording the value calls that module makes (on POSIX, that the process makes: the host
// makes none while a plug-in runs). One watch at a time. False when the calls cannot be seen (a
// module that imports neither call by name).
bool startRegistryWatch(HMODULE module);

// Stops the watch and gives what was recorded, in the order the values were first used.
std::vector<ValueUse> stopRegistryWatch();
