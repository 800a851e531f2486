// Running the plug-ins over the scanned tree, one pass each in the order given, and watching
// every pass: what it changed in the listing (for the first-run notice and the order check,
// plugin_order.h) and which settings values it used (for the --set checks, set_checks.h).
#pragma once

#include "listing.h"
#include "plugin_order.h"
#include "plugins.h"
#include "progress.h"
#include "set_assignment.h"

#include <functional>
#include <string>
#include <vector>

// Runs each plug-in over tree (directory is its path), then once more over the names on disk
// each plug-in that another's renaming may have left idle; warnings go through progress.
// *passes says what each pass did. False, with *error, when a plug-in refuses its record.
// passStarts, when set, is called right before each pass with the plug-in's module, and passEnds
// right after it (the read-ahead follows the pass).
bool runPluginPasses(std::vector<Plugin> &plugins, ScannedTree &tree, const std::string &directory,
                     const std::vector<SettingAssignment> &assignments, Progress &progress,
                     std::vector<PluginPass> *passes, std::string *error,
                     const std::function<void(HMODULE)> &passStarts = {},
                     const std::function<void()> &passEnds = {});

// Whether the tree holds any entry that a plug-in could have changed.
bool treeHasEntries(const ScannedTree &tree);
