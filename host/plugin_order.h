// The plug-ins run in the order given. A plug-in that changes entry names before one that finds
// its files by those names (as the renamers do) leaves the later one nothing to find. The host
// knows no plug-in's habits, so it finds this out: a plug-in that changed nothing after another
// had changed names is run once more over the names on disk, and when it changes something
// there, the order cost it its work. The warning names an order that works: each such plug-in
// moved before the first plug-in that changed names ahead of it.
#pragma once

#include <string>
#include <vector>

struct PluginPass {
    std::string name;
    bool changedNames = false;
    bool changedAnything = false;
    bool lostToOrder = false; // set by the host after the second run
};

// Whether pass i is one to run again over the names on disk: it changed nothing, and a plug-in
// before it changed names.
bool worthRunningAgain(const std::vector<PluginPass> &passes, size_t i);

// The order that works, as --plugin options; empty when no pass lost its work to the order.
std::vector<std::string> orderThatWorks(const std::vector<PluginPass> &passes);

// The one-line warning for the passes that lost their work; empty when none did.
std::string orderWarning(const std::vector<PluginPass> &passes);

// The one-line notice when no plug-in changed any entry (as on a first run, when every plug-in
// is still switched off); empty when one did or none was given.
std::string nothingChangedNotice(const std::vector<PluginPass> &passes);
