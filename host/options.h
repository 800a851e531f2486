// The command line:
//   disclist [--plugin NAME|PATH]... [--plugin-dir DIR] [--settings FILE]
//            [--set PLUGIN:VALUE=DATA]... [--no-save] [--sort none|name|size]
//            [--scan-order name|disk] [--format text|json|html] [--output FILE] [--quiet]
//            [--read-ahead N] DIR
// and the options of the listing itself (listing_options.h).
// Every option also takes its argument as --option=ARGUMENT; "--" ends the options.
#pragma once

#include "listing_options.h"
#include "scan_order.h"
#include "set_assignment.h"
#include "sort.h"

#include <string>
#include <vector>

enum class OutputFormat { text, json, html };

struct Options {
    std::vector<std::string> plugins; // as given, in order
    std::string pluginDirectory;      // empty: the directory of the running program
    std::string settingsFile;         // empty: the default file
    bool settingsFileGiven = false;
    std::vector<SettingAssignment> assignments;
    bool noSave = false;
    SortOrder sort = SortOrder::none;
    ScanOrder scanOrder = ScanOrder::name;
    OutputFormat format = OutputFormat::text;
    std::string outputFile; // empty: standard output
    bool quiet = false;     // no progress display
    int readAhead = -1;     // threads reading ahead for the plug-ins; -1: chosen for the storage
    std::string directory;
    bool help = false;
    bool version = false;
    ListingOptions listing; // title, totals, names left out, printed layout
};

extern const char usageText[];
// The end of --help, after the listing's options (listing_options.h).
extern const char usageTrailerText[];

// Parses argv[1..argc). False, with a one-line *error, for a usage error: an unknown option, a
// missing or bad argument, a malformed --set, no DIR or more than one.
bool parseOptions(int argc, char **argv, Options *options, std::string *error);
