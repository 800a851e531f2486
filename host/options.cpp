#include "options.h"

#include "option_word.h"

#include <cstring>

const char usageText[] =
    "usage: disclist [--plugin NAME|PATH]... [--plugin-dir DIR] [--settings FILE]\n"
    "                [--set PLUGIN:VALUE=DATA]... [--no-save] [--sort none|name|size]\n"
    "                [--scan-order name|disk] [--format text|json|html] [--output FILE]\n"
    "                [--quiet] [--read-ahead N] [--title TEXT] [--totals|--no-totals]\n"
    "                [--exclude GLOB]... [--include GLOB]... [--all]\n"
    "                [--layout page|insert|tray] [--paper a4|letter] DIR\n"
    "       disclist settings PLUGIN [--settings FILE] [--plugin-dir DIR]\n"
    "       disclist --help | --version\n"
    "\n"
    "Scans DIR, runs the plug-ins over the listing in the order given, and prints it.\n"
    "Give the renamers (brenvo, tesmer) before quorrel: they find files by the names on\n"
    "disk, which quorrel changes. A plug-in that changed nothing after another changed\n"
    "names is run again over the names on disk; if the order cost it its work, disclist\n"
    "says so and names an order that works. When no plug-in changed anything (every\n"
    "plug-in starts switched off), disclist says so on standard error.\n"
    "Exit status: 0 success (warnings included), 1 failure, 2 usage error.\n"
    "  --plugin NAME|PATH     a plug-in: NAME is NAME.so (NAME.dll on Windows) in the\n"
    "                         plug-in directory; a path (with a separator) is that file\n"
    "  --plugin-dir DIR       where NAMEs are looked up (default: the plug-in folder,\n"
    "                         below)\n"
    "  --settings FILE        the settings file (default: $XDG_CONFIG_HOME/disclist/\n"
    "                         settings.reg, else ~/.config/disclist/settings.reg); on\n"
    "                         Windows the file is imported into the registry\n"
    "  --set PLUGIN:VALUE=DATA  store a value under the plug-in's key before it starts\n"
    "                         (the plug-in must be given with --plugin); DATA as in a\n"
    "                         registry export: dword:00000001, hex:01,00,00,00,\n"
    "                         hex(1):41,00 or \"text\" (quoted for the shell:\n"
    "                         --set 'brenvo:string=\"%track% - %title%\"')\n"
    "  --no-save              leave the settings file as it was\n"
    "  --sort none|name|size  sort every listing after the plug-ins ran (default none)\n"
    "  --scan-order name|disk the order in which each directory's entries are taken, and\n"
    "                         so numbered: name (letter case aside, as Windows and discs\n"
    "                         list them; the default) or disk (the file system's own)\n"
    "  --format text|json|html  output format (default text); html is a printable page\n"
    "  --output FILE          write the listing to FILE instead of standard output (- is\n"
    "                         standard output): a file is replaced whole, only when the\n"
    "                         run succeeds; a symbolic link's target is replaced; a\n"
    "                         device, FIFO or socket is written to, never replaced\n"
    "  --quiet                no progress display on a terminal's standard error\n"
    "  --read-ahead N         threads that read the tree's directories and bring the\n"
    "                         files' heads and tails into the system's cache just ahead\n"
    "                         of the plug-ins (0: none; default 8, 32 on a network\n"
    "                         share, 1 on an optical disc or a disc image)\n";

const char usageTrailerText[] =
    "  --help                 this text\n"
    "  --version              the version of disclist\n"
    "The settings command shows the plug-in's settings dialog (disclist settings --help).\n"
    "The plug-in folder is lib/disclist beside the folder of disclist where that exists\n"
    "(an installed disclist), else the folder of disclist itself.\n";

namespace {

bool parseReadAhead(const std::string &argument, int *threads) {
    if (argument.empty() || argument.size() > 2 ||
        argument.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *threads = std::stoi(argument);
    return *threads <= 64;
}

} // namespace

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
        bool taken = false;
        if (!known && takeListingOption(argc, argv, &i, &option, &options->listing, &taken, error))
            continue;
        if (taken) return false;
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
            // "-" is standard output, as for other tools; ./- names a file of that name.
            options->outputFile = argument == "-" ? std::string() : argument;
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
    return checkListingOptions(options->listing, options->format == OutputFormat::html, error);
}
