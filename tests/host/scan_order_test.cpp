// The name order of the scan: the one comparison that both builds use.
#include "scan_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

TEST(ScanOrder, NamesCompareWithAsciiLettersFoldedToUpperCaseThenByBytes) {
    struct Case {
        std::string before, after;
    } cases[] = {
        {"a", "B"},               // letters fold: not "B" before "a" as bytes
        {"B", "c"},               //
        {"ABC", "abc"},           // equal when folded: upper case, the smaller byte, first
        {"aBc", "abc"},           //
        {"Z", "_"},               // folded to upper case, '_' (0x5F) follows the letters,
        {"z", "_"},               // the lower-case ones too, and so does '['; folded to
        {"a", "["},               // lower case both would come first
        {"10", "2"},              // digits compare as bytes, not as numbers
        {"1", "10"},              // a prefix first
        {"", "a"},                //
        {"a b.mp3", "a.mp3"},     // ' ' (0x20) before '.' (0x2E)
        {"zz", "\xC3\xA9"},       // bytes above 0x7F after every ASCII byte
        {"\xC3\x89", "\xC3\xA9"}, // "\u00C9" before "\u00E9": only ASCII letters fold
        {"\x7F", "\x80"},         // compared as unsigned bytes
        {"\xE9", "\xFF"},         // 8-bit ANSI names the same way
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before + " < " + c.after);
        EXPECT_LT(compareScanNames(c.before, c.after), 0);
        EXPECT_GT(compareScanNames(c.after, c.before), 0);
        EXPECT_TRUE(scanNameBefore(c.before, c.after));
        EXPECT_FALSE(scanNameBefore(c.after, c.before));
    }
    for (const char *name : {"", "a", "ABC", "\xFF"}) EXPECT_EQ(0, compareScanNames(name, name));
}

TEST(ScanOrder, SortingGivesOneOrderWhateverTheStart) {
    const std::vector<std::string> ordered = {
        "01 intro.mp3", "1", "10", "2",    "a",       "A.txt",  "a.txt",    "ab",       "Abc",
        "AB_",          "b", "B1", "Zeta", "_hidden", "~tilde", "\xC3\x84", "\xC3\xA4", "\xC3\xA9",
    };
    std::vector<std::string> names = ordered;
    std::reverse(names.begin(), names.end());
    std::sort(names.begin(), names.end(), scanNameBefore);
    EXPECT_EQ(ordered, names);
    std::rotate(names.begin(), names.begin() + 7, names.end());
    std::sort(names.begin(), names.end(), scanNameBefore);
    EXPECT_EQ(ordered, names);
}
