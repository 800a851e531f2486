#include "settings_command.h"

#include "option_word.h"
#include "plugins.h"
#include "settings_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#if !defined(_WIN32)
#include "terminal_front_end.h"

#include <unistd.h>
#endif

const char settingsUsageText[] =
    "usage: disclist settings PLUGIN [--settings FILE] [--plugin-dir DIR]\n"
    "\n"
    "Shows the settings dialog of PLUGIN (NAME or PATH, as for --plugin) and keeps what\n"
    "it holds when it closes: its settings after OK, its position after OK and Cancel.\n"
    "On Linux the dialog is drawn in the terminal: Tab and Shift-Tab move, Space ticks\n"
    "or presses, Enter is the default button, Escape cancels, Alt+letter (or the letter\n"
    "alone outside an edit) is the underlined mnemonic; the mouse works where the\n"
    "terminal reports it.\n"
    "(To list a directory named settings, write disclist ./settings.)\n";

namespace {

int fail(const std::string &message) {
    std::fprintf(stderr, "disclist: %s\n", message.c_str());
    return 1;
}

} // namespace

bool isSettingsCommand(int argc, char **argv) {
    return argc >= 2 && std::strcmp(argv[1], "settings") == 0;
}

bool parseSettingsCommand(int argc, char **argv, SettingsCommand *command, std::string *error) {
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        std::string word = argv[i];
        if (takeOperand(word, &optionsEnded, &operands)) continue;
        if (word == "--help" || word == "-h") {
            command->help = true;
            continue;
        }
        OptionWord option = splitOptionWord(word);
        if (option.name != "--settings" && option.name != "--plugin-dir") {
            *error = "settings: unknown option " + option.name;
            return false;
        }
        if (!takeOptionArgument(argc, argv, &i, &option, error)) return false;
        const std::string &name = option.name, &argument = option.argument;
        if (name == "--settings") {
            if (argument.empty()) {
                *error = "--settings needs a file";
                return false;
            }
            command->settingsFile = argument;
            command->settingsFileGiven = true;
        } else {
            command->pluginDirectory = argument;
        }
    }
    if (command->help) return true;
    if (operands.size() != 1 || operands[0].empty()) {
        *error = operands.empty() ? "settings needs the plug-in whose settings to show"
                                  : "settings takes one plug-in, got \"" + operands[0] +
                                        "\" and \"" + operands[1] + "\"";
        return false;
    }
    command->plugin = operands[0];
    return true;
}

int settingsCommandMain(int argc, char **argv) {
    SettingsCommand command;
    std::string error;
    if (!parseSettingsCommand(argc, argv, &command, &error)) {
        std::fprintf(stderr, "disclist: %s (see disclist settings --help)\n", error.c_str());
        return 2;
    }
    if (command.help) {
        std::fputs(settingsUsageText, stdout);
        return 0;
    }
#if !defined(_WIN32)
    // Checked before anything is read, so that nothing changes without a dialog.
    if (!isatty(0) || !isatty(1))
        return fail("settings shows its dialog in a terminal: standard input and output must "
                    "be a terminal");
#endif

    std::string settingsFile =
        command.settingsFileGiven ? command.settingsFile : defaultSettingsFile();
    if (!settingsFile.empty() && !loadSettingsFile(settingsFile, &error)) return fail(error);
    Plugin plugin;
    if (!loadPlugin(command.plugin, command.pluginDirectory, &plugin, &error)) return fail(error);
    HKEY key = nullptr;
    if (!openPluginKey(plugin, &key, &error)) {
        unloadPlugin(&plugin);
        return fail(error);
    }

    HWND owner = nullptr;
#if defined(_WIN32)
    owner = GetConsoleWindow();
#else
    if (!startTerminalFrontEnd(&error)) {
        RegCloseKey(key);
        unloadPlugin(&plugin);
        return fail(error);
    }
#endif
    FileFilterInfo info;
    std::memset(&info, 0, sizeof info);
    info.version = FILEFILTER_VERSION;
    info.settingsKey = key;
    bool initialized = plugin.initialize(&info) != 0;
    int32_t result = initialized ? plugin.userInterface(&info, owner) : -1;
#if !defined(_WIN32)
    stopTerminalFrontEnd();
#endif
    if (initialized) plugin.uninitialize(&info);
    RegCloseKey(key);
    unloadPlugin(&plugin);

    if (!initialized)
        return fail("plug-in " + plugin.file + " refused interface version " +
                    std::to_string(FILEFILTER_VERSION));
    if (result != 1 && result != 0)
        return fail("the settings dialog of " + plugin.name + " could not be shown (result " +
                    std::to_string(result) + ")");
#if !defined(_WIN32)
    if (!settingsFile.empty() && !saveSettingsFile(settingsFile, &error)) return fail(error);
#endif
    std::fprintf(stderr, "disclist settings %s: %s\n", plugin.name.c_str(),
                 result == 1 ? "OK" : "Cancel");
    return 0;
}
