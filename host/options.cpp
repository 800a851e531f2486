#include "options.h"

#include "option_word.h"

#include <cstring>

const char usageText[] =
    "usage: disclist [--plugin NAME|PATH]... [--plugin-dir DIR] [--settings FILE]\n"
    "                [--set PLUGIN:VALUE=DATA]... [--no-save] [--sort none|name|size]\n"
    "                [--scan-order name|disk] [--format text|json|html] [--output FILE]\n"
    "                [--quiet] [--read-ahead N] DIR\n"
    "       disclist settings PLUGIN [--settings FILE] [--plugin-dir DIR]\n"
    "       disclist --help | --version\n"
    "\n"
    "Scans DIR, runs the plug-ins over the listing in the order given, and prints it.\n"
    "  --plugin NAME|PATH     a plug-in: NAME is NAME.so (NAME.dll on Windows) in the\n"
    "                         plug-in directory; a path (with a separator) is that file\n"
    "  --plugin-dir DIR       where NAMEs are looked up (default: the plug-in folder,\n"
    "                         below)\n"
    "  --settings FILE        the settings file (default: $XDG_CONFIG_HOME/disclist/\n"
    "                         settings.reg, else ~/.config/disclist/settings.reg); on\n"
    "                         Windows the file is imported into the registry\n"
    "  --set PLUGIN:VALUE=DATA  store a value under the plug-in's key before it starts;\n"
    "                         DATA as in a registry export: dword:00000001,\n"
    "                         hex:01,00,00,00 or \"text\"\n"
    "  --no-save              leave the settings file as it was\n"
    "  --sort none|name|size  sort every listing after the plug-ins ran (default none)\n"
    "  --scan-order name|disk the order in which each directory's entries are taken, and\n"
    "                         so numbered: name (letter case aside, as Windows and discs\n"
    "                         list them; the default) or disk (the file system's own)\n"
    "  --format text|json|html  output format (default text); html is a printable page\n"
    "  --output FILE          write the listing to FILE (replaced whole, only when the run\n"
    "                         succeeds) instead of standard output\n"
    "  --quiet                no progress display on a terminal's standard error\n"
    "  --read-ahead N         threads that read the tree's directories and bring the\n"
    "                         files' heads and tails into the system's cache just ahead\n"
    "                         of the plug-ins (0: none; default 8, or 1 on an optical\n"
    "                         disc or a disc image)\n"
    "  --help                 this text\n"
    "  --version              the version of disclist\n"
    "The settings command shows the plug-in's settings dialog (disclist settings --help).\n"
    "The plug-in folder is lib/disclist beside the folder of disclist where that exists\n"
    "(an installed disclist), else the folder of disclist itself.\n";

namespace {

bool isSeparatorIn(const std::string &s, char c) {
    return s.find(c) != std::string::npos;
}

bool parseReadAhead(const std::string &argument, int *threads) {
    if (argument.empty() || argument.size() > 2 ||
        argument.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *threads = std::stoi(argument);
    return *threads <= 64;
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
    if (assignment->plugin.empty() || isSeparatorIn(assignment->plugin, '\\') ||
        isSeparatorIn(assignment->plugin, '/')) {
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
    bool exportSyntax = (!data.empty() && data[0] == '"') || data.compare(0, 6, "dword:") == 0 ||
                        data.compare(0, 4, "hex:") == 0 || data.compare(0, 4, "hex(") == 0;
    if (!exportSyntax) {
        assignment->value.type = REG_SZ;
        assignment->value.data.assign(data.begin(), data.end());
        assignment->value.data.push_back(0);
        return true;
    }
    std::string message;
    if (!parseValueData(data, &assignment->value, &message)) {
        *error = "--set " + argument + ": " + message;
        return false;
    }
    return true;
}

bool parseOptions(int argc, char **argv, Options *options, std::string *error) {
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (takeOperand(word, &optionsEnded, &operands)) continue;
        OptionWord option = splitOptionWord(word);
        const std::string &name = option.name;
        std::string &argument = option.argument;
        if (name == "--help" || name == "-h") {
            options->help = true;
            continue;
        }
        if (name == "--version") {
            options->version = true;
            continue;
        }
        if (name == "--no-save" || name == "--quiet") {
            if (option.hasArgument) {
                *error = name + " takes no argument";
                return false;
            }
            (name == "--no-save" ? options->noSave : options->quiet) = true;
            continue;
        }
        static const char *const withArgument[] = {"--plugin",     "--plugin-dir", "--settings",
                                                   "--set",        "--sort",       "--format",
                                                   "--scan-order", "--output",     "--read-ahead"};
        bool known = false;
        for (const char *option : withArgument) known = known || name == option;
        if (!known) {
            *error = "unknown option " + name;
            return false;
        }
        if (!takeOptionArgument(argc, argv, &i, &option, error)) return false;
        if (name == "--plugin") {
            if (argument.empty()) {
                *error = "--plugin needs a name or a path";
                return false;
            }
            options->plugins.push_back(argument);
        } else if (name == "--plugin-dir") {
            options->pluginDirectory = argument;
        } else if (name == "--settings") {
            if (argument.empty()) {
                *error = "--settings needs a file";
                return false;
            }
            options->settingsFile = argument;
            options->settingsFileGiven = true;
        } else if (name == "--set") {
            SettingAssignment assignment;
            if (!parseAssignment(argument, &assignment, error)) return false;
            options->assignments.push_back(std::move(assignment));
        } else if (name == "--sort") {
            if (argument == "none")
                options->sort = SortOrder::none;
            else if (argument == "name")
                options->sort = SortOrder::name;
            else if (argument == "size")
                options->sort = SortOrder::size;
            else {
                *error = "--sort takes none, name or size, not \"" + argument + "\"";
                return false;
            }
        } else if (name == "--format") {
            if (argument == "text")
                options->format = OutputFormat::text;
            else if (argument == "json")
                options->format = OutputFormat::json;
            else if (argument == "html")
                options->format = OutputFormat::html;
            else {
                *error = "--format takes text, json or html, not \"" + argument + "\"";
                return false;
            }
        } else if (name == "--scan-order") {
            if (argument == "name")
                options->scanOrder = ScanOrder::name;
            else if (argument == "disk")
                options->scanOrder = ScanOrder::disk;
            else {
                *error = "--scan-order takes name or disk, not \"" + argument + "\"";
                return false;
            }
        } else if (name == "--read-ahead") {
            if (!parseReadAhead(argument, &options->readAhead)) {
                *error =
                    "--read-ahead takes a number of threads from 0 to 64, not \"" + argument + "\"";
                return false;
            }
        } else if (name == "--output") {
            if (argument.empty()) {
                *error = "--output needs a file";
                return false;
            }
            options->outputFile = argument;
        }
    }
    if (options->help || options->version) return true;
    if (operands.empty()) {
        *error = "no directory to list";
        return false;
    }
    if (operands.size() > 1) {
        *error = "one directory only, got \"" + operands[0] + "\" and \"" + operands[1] + "\"";
        return false;
    }
    options->directory = operands[0];
    return true;
}
