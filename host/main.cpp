// disclist: scans a directory tree into the host records, runs the plug-ins over it, sorts and
// prints the listing, and keeps the plug-ins' settings.
//
// Exit status: 0 success (warnings included), 1 failure (the settings file is then left as it
// was), 2 usage.
#include "listing.h"
#include "options.h"
#include "output_file.h"
#include "plugin_folder.h"
#include "plugin_passes.h"
#include "plugins.h"
#include "print_listing.h"
#include "progress.h"
#include "read_ahead.h"
#include "storage_medium.h"
#include "registry_tree.h"
#include "replace_file.h"
#include "scan.h"
#include "set_checks.h"
#include "settings_command.h"
#include "settings_file.h"
#include "sort.h"
#include "version.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

int fail(const std::string &message) {
    std::fprintf(stderr, "disclist: %s\n", message.c_str());
    return 1;
}

#if !defined(_WIN32)
// For the tests of the settings file: DISCLIST_TEST_KILL_AT names a step of replacing it
// (replace_file.h) at which the process kills itself, as a crash or a power cut would stop it.
const char *killStep = nullptr;

void killAtStep(const char *step) {
    if (std::strcmp(step, killStep) == 0) std::raise(SIGKILL);
}
#endif

void unloadAll(std::vector<Plugin> &plugins) {
    for (auto &plugin : plugins) unloadPlugin(&plugin);
}

} // namespace

int main(int argc, char **argv) {
    if (isSettingsCommand(argc, argv)) return settingsCommandMain(argc, argv);
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, &options, &error)) {
        std::fprintf(stderr, "disclist: %s (see disclist --help)\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usageText, stdout);
        std::fputs(listingUsageText, stdout);
        std::fputs(usageTrailerText, stdout);
        std::printf("The plug-in folder here: %s\n", defaultPluginDirectory().c_str());
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", versionText());
        return 0;
    }

#if !defined(_WIN32)
    killStep = std::getenv("DISCLIST_TEST_KILL_AT");
    if (killStep) setReplaceCheckpoint(killAtStep);
#endif

    // Settings first: everything below works on the registry, which on POSIX is the file's.
    std::string settingsFile =
        options.settingsFileGiven ? options.settingsFile : defaultSettingsFile();
    if (!settingsFile.empty() && !loadSettingsFile(settingsFile, &error)) return fail(error);

    // Every plug-in is found and checked before the scan, so a missing one costs no scan.
    std::vector<Plugin> plugins;
    for (const auto &argument : options.plugins) {
        Plugin plugin;
        if (!loadPlugin(argument, options.pluginDirectory, &plugin, &error)) {
            unloadAll(plugins);
            return fail(error);
        }
        plugins.push_back(plugin);
    }
    std::vector<std::string> pluginNames;
    for (const auto &plugin : plugins) pluginNames.push_back(plugin.name);
    if (!assignmentsHavePlugins(options.assignments, pluginNames, &error)) {
        unloadAll(plugins);
        std::fprintf(stderr, "disclist: %s\n", error.c_str());
        return 2;
    }
    for (const auto &assignment : options.assignments) {
        if (!storeRegistryValue(pluginKeyPath(assignment.plugin), assignment.value, &error)) {
            unloadAll(plugins);
            return fail(error);
        }
    }

    // From here until the listing is made, standard error may carry the progress line: every
    // message goes through it, and it is gone before anything else is written.
    Progress progress(!options.quiet && standardErrorIsTerminal());
    auto stop = [&](const std::string &message) {
        progress.finish();
        unloadAll(plugins);
        return fail(message);
    };

    ScannedTree tree;
    std::vector<std::string> warnings;
    ScanSettings scan;
    scan.order = options.scanOrder;
    scan.scanned = progress.scannedCounter();
    // One pool size for the scan's directory reads and the plug-ins' read-ahead.
    unsigned threads = options.readAhead >= 0 ? unsigned(options.readAhead)
                                              : defaultReadAheadThreads(options.directory);
    scan.threads = threads;
    NameFilter filter{options.listing.excludes, options.listing.includes, options.listing.all};
    scan.filter = &filter;
    if (!scanTree(options.directory, &tree, &warnings, &error, scan)) return stop(error);
    for (const auto &warning : warnings) progress.message("disclist: warning: " + warning);
    // Before the plug-ins, which may write other numbers into the sizes.
    ListingTotals totals = countTotals(tree.root());

    // From the scan's end until the last plug-in has run; gone before the tree is sorted.
    ReadAheadLimits limits;
    limits.threads = plugins.empty() ? 0u : threads;
    limits.networkShare = isNetworkShare(options.directory);
    auto readAhead = std::make_unique<ReadAhead>(tree.root(), options.directory, limits);
    std::vector<PluginPass> passes;
    if (!runPluginPasses(
            plugins, tree, options.directory, options.assignments, progress, &passes, &error,
            [&](HMODULE module) { readAhead->passStarts(module); }, [&] { readAhead->passEnds(); }))
        return stop(error);
    unloadAll(plugins);
    readAhead.reset();
    progress.finish();

    sortTree(tree.root(), options.sort);

    std::string out;
    printListing(out, tree.root(), options, totals);

    // A listing for a file is written beside it first and takes its place only when the run
    // has succeeded, settings included: a failed run leaves the old file as it was.
    PendingFile listingFile;
    if (!options.outputFile.empty() &&
        !writePendingFile(options.outputFile, out, true, &listingFile, &error))
        return fail(error);

#if !defined(_WIN32)
    // On Windows the registry keeps the settings itself; here the file is the registry's store.
    if (!options.noSave && !settingsFile.empty() && !saveSettingsFile(settingsFile, &error)) {
        discardPendingFile(&listingFile);
        return fail(error);
    }
#endif

    if (!options.outputFile.empty()) {
        if (!commitPendingFile(&listingFile, &error)) return fail(error);
    } else if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() ||
               std::fflush(stdout) != 0) {
        return fail("cannot write the listing to standard output");
    }
    // After the listing, so that it is the last thing a puzzled user sees; not progress, so
    // --quiet keeps it. Only when the tree held something that a plug-in could have changed.
    std::string notice = nothingChangedNotice(passes);
    if (!notice.empty() && treeHasEntries(tree))
        std::fprintf(stderr, "disclist: note: %s\n", notice.c_str());
    return 0;
}
