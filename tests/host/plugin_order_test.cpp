// The order that the host names when a plug-in lost its work to another's renaming: each such
// plug-in moved just before the first plug-in that changed names ahead of it, the others kept
// in their order.
#include "host/plugin_order.h"

#include <gtest/gtest.h>

namespace {

// "N" changed names, "L" lost its work to the order, "c" changed something else, "-" nothing.
std::vector<PluginPass> passes(const std::vector<std::pair<std::string, char>> &given) {
    std::vector<PluginPass> result;
    for (const auto &pass : given) {
        PluginPass p;
        p.name = pass.first;
        p.changedNames = pass.second == 'N';
        p.changedAnything = pass.second == 'N' || pass.second == 'c';
        p.lostToOrder = pass.second == 'L';
        result.push_back(p);
    }
    return result;
}

} // namespace

TEST(PluginOrder, LostPluginsMoveBeforeTheFirstRenamingOneAheadOfThem) {
    struct Case {
        std::vector<std::pair<std::string, char>> given;
        std::vector<std::string> order; // empty: nothing to say
    } cases[] = {
        {{{"q", 'N'}, {"b", 'L'}, {"t", 'L'}}, {"b", "t", "q"}},
        {{{"b", 'c'}, {"q", 'N'}, {"t", 'L'}}, {"b", "t", "q"}},
        {{{"x", '-'}, {"q", 'N'}, {"y", 'N'}, {"t", 'L'}}, {"x", "t", "q", "y"}},
        {{{"q", 'N'}, {"b", 'L'}, {"r", 'N'}, {"t", 'L'}}, {"b", "t", "q", "r"}},
        {{{"b", 'N'}, {"t", 'N'}, {"q", 'N'}}, {}},
        {{}, {}},
    };
    for (const auto &c : cases) {
        std::vector<PluginPass> p = passes(c.given);
        EXPECT_EQ(c.order, orderThatWorks(p));
        EXPECT_EQ(c.order.empty(), orderWarning(p).empty());
    }
}

TEST(PluginOrder, OnlyIdlePassesAfterARenamingOneAreRunAgain) {
    std::vector<PluginPass> p = passes({{"b", '-'}, {"q", 'N'}, {"t", '-'}, {"u", 'c'}});
    EXPECT_FALSE(worthRunningAgain(p, 0));
    EXPECT_FALSE(worthRunningAgain(p, 1));
    EXPECT_TRUE(worthRunningAgain(p, 2));
    EXPECT_FALSE(worthRunningAgain(p, 3));
    // The notice is for runs where nothing changed at all.
    EXPECT_EQ("", nothingChangedNotice(p));
    EXPECT_NE("", nothingChangedNotice(passes({{"b", '-'}, {"t", '-'}})));
    EXPECT_EQ("", nothingChangedNotice({}));
}
