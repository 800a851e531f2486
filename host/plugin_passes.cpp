#include "plugin_passes.h"

#include "registry_watch.h"
#include "set_checks.h"
#include "tree_changes.h"

bool runPluginPasses(std::vector<Plugin> &plugins, ScannedTree &tree, const std::string &directory,
                     const std::vector<SettingAssignment> &assignments, Progress &progress,
                     std::vector<PluginPass> *passes, std::string *error,
                     const std::function<void(HMODULE)> &passStarts,
                     const std::function<void()> &passEnds) {
    passes->clear();
    ScannedTree onDisk; // the names on disk, for a plug-in that another's renaming left idle
    if (plugins.size() > 1) copyTree(tree, &onDisk);
    std::vector<EntryPrint> prints = fingerprintTree(tree.root());
    for (size_t i = 0; i < plugins.size(); ++i) {
        Plugin &plugin = plugins[i];
        progress.runningPlugin(plugin.name, i + 1, plugins.size());
        std::string warning;
        if (passStarts) passStarts(plugin.module);
        bool watched = startRegistryWatch(plugin.module);
        bool ran = runPlugin(plugin, tree.root(), directory, error, &warning);
        std::vector<ValueUse> uses = stopRegistryWatch();
        if (passEnds) passEnds();
        if (!warning.empty()) progress.message("disclist: warning: " + warning);
        if (!ran) return false;
        if (watched)
            for (const auto &message : assignmentWarnings(assignments, plugin.name, uses))
                progress.message("disclist: warning: " + message);
        std::vector<EntryPrint> after = fingerprintTree(tree.root());
        TreeChange change = compareTrees(prints, after);
        prints.swap(after);
        passes->push_back(PluginPass{plugin.name, change.names, change.anything, false});
    }

    std::vector<EntryPrint> onDiskPrints;
    for (size_t i = 0; i < plugins.size(); ++i) {
        if (!worthRunningAgain(*passes, i)) continue;
        if (onDiskPrints.empty()) onDiskPrints = fingerprintTree(onDisk.root());
        ScannedTree trial;
        copyTree(onDisk, &trial);
        progress.runningPlugin(plugins[i].name, i + 1, plugins.size());
        std::string warning; // said on the pass that counts
        if (passStarts) passStarts(plugins[i].module);
        bool ran = runPlugin(plugins[i], trial.root(), directory, error, &warning);
        if (passEnds) passEnds();
        if (!ran) return false;
        (*passes)[i].lostToOrder =
            compareTrees(onDiskPrints, fingerprintTree(trial.root())).anything;
    }
    std::string order = orderWarning(*passes);
    if (!order.empty()) progress.message("disclist: warning: " + order);
    return true;
}

bool treeHasEntries(const ScannedTree &tree) {
    return tree.root() && tree.root()->count > 0;
}
