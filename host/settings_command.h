// disclist settings PLUGIN [--settings FILE] [--plugin-dir DIR]: shows a plug-in's own
// settings dialog and keeps what the user leaves in it. On POSIX the dialog runs over the
// subset with the terminal front end; on Windows it is the real dialog, owned by the console
// window, and the registry keeps the result.
//
// Exit status: 0 after OK and after Cancel (standard error says which), 1 when the dialog
// cannot be shown or the plug-in cannot be used (the settings file is then left as it was),
// 2 for a usage error.
#pragma once

#include <string>

struct SettingsCommand {
    std::string plugin;
    std::string pluginDirectory; // empty: the directory of the running program
    std::string settingsFile;
    bool settingsFileGiven = false;
    bool help = false;
};

extern const char settingsUsageText[];

// True when the command line asks for the settings command: "settings" as the first word.
bool isSettingsCommand(int argc, char **argv);

// Parses argv[2..argc). False, with a one-line *error, for a usage error.
bool parseSettingsCommand(int argc, char **argv, SettingsCommand *command, std::string *error);

// Parses and runs the command; returns the exit status.
int settingsCommandMain(int argc, char **argv);
