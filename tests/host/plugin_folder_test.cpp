// The plug-ins that a folder holds, and the message for a plug-in that is not there: it names
// the folder searched and what the folder holds, so that a misspelt name shows the right one.
#include "host/host_path.h"
#include "host/plugin_folder.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

#if defined(_WIN32)
const std::string suffix = ".dll";
#else
const std::string suffix = ".so";
#endif

TEST(PluginFolder, ListsThePluginsOfAFolderAndNothingElse) {
    ScratchDirectory scratch("plugin-folder");
    scratch.file("brenvo" + suffix);
    scratch.file("alpha" + suffix);
    scratch.file("libw32subset" + suffix); // a library the plug-ins use, not a plug-in
    scratch.file("notes.txt");
    scratch.file("quorrel" + suffix + ".old");
    scratch.directory("folder" + suffix);
    EXPECT_EQ((std::vector<std::string>{"alpha", "brenvo"}), pluginsIn(hostText(scratch.path())));
    EXPECT_TRUE(pluginsIn(hostText(scratch.path() / "missing")).empty());
}

TEST(PluginFolder, NotFoundNamesTheFolderAndWhatItHolds) {
    ScratchDirectory scratch("plugin-folder");
    std::string full = hostText(scratch.directory("full"));
    std::string empty = hostText(scratch.directory("empty"));
    scratch.file("full/brenvo" + suffix);
    scratch.file("full/tesmer" + suffix);
    std::string sep = full.substr(full.size() - 5, 1); // the separator before "full"
    struct Case {
        std::string argument, file, message;
    } cases[] = {
        {"brenvoo", full + sep + "brenvoo" + suffix,
         "plug-in not found: " + full + sep + "brenvoo" + suffix + " (the plug-ins in " + full +
             ": brenvo, tesmer)"},
        {"brenvo", empty + sep + "brenvo" + suffix,
         "plug-in not found: " + empty + sep + "brenvo" + suffix + " (" + empty +
             " holds no plug-ins)"},
        // A path names the file itself: no folder was searched.
        {full + sep + "x" + suffix, full + sep + "x" + suffix,
         "plug-in not found: " + full + sep + "x" + suffix},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(c.message, pluginNotFoundMessage(c.argument, c.file));
    }
}

// The build tree has no lib/disclist beside bin/: its plug-ins are beside the programs.
TEST(PluginFolder, TheBuildTreeKeepsThePluginsBesideThePrograms) {
    EXPECT_EQ(programDirectory(), defaultPluginDirectory());
}

} // namespace
