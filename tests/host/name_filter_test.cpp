// The names the scan leaves out: the patterns of --exclude and --include, and hidden names.
#include "name_filter.h"

#include <gtest/gtest.h>

TEST(NameFilter, GlobsMatchWholeNamesWithLetterCaseFolded) {
    // Names are the host's text: UTF-8 here, the ANSI code page (1252 in the tests) on Windows.
#if defined(_WIN32)
    const std::string eAcute = "\xE9", capitalEAcute = "\xC9";
#else
    const std::string eAcute = "\xC3\xA9", capitalEAcute = "\xC3\x89";
#endif
    struct Case {
        std::string pattern, name;
        bool matches;
    } cases[] = {
        {"*.mp3", "song.mp3", true},
        {"*.mp3", "SONG.MP3", true},
        {"*.MP3", "song.mp3", true},
        {"*.mp3", "song.mp3.txt", false},
        {"*.mp3", ".mp3", true},
        {"cover.jpg", "Cover.JPG", true},
        {"cover.jpg", "cover.jpeg", false},
        {"?.ogg", "a.ogg", true},
        {"?.ogg", "ab.ogg", false},
        {"?.ogg", eAcute + ".ogg", true}, // '?' takes a whole character
        {"track[0-9].mp3", "track7.mp3", true},
        {"track[0-9].mp3", "trackx.mp3", false},
        {"track[!0-9].mp3", "trackx.mp3", true},
        {"track[^0-9].mp3", "track7.mp3", false},
        {"[a-c]*", "Banana", true}, // folded like the scan order
        {"[]x]", "]", true},
        {"[x", "[x", true}, // a bracket never closed is itself
        {"*", "", true},
        {"", "", true},
        {"", "a", false},
        {"*a*b*c*", "xxaxxbxxcxx", true},
        {"*a*b*c*", "xxaxxcxxbxx", false},
        {eAcute + "*", capitalEAcute + "t" + eAcute, false}, // beyond ASCII: not folded
        {"Thumbs.db", "thumbs.db", true},
        {"*.[mM]3u", "list.m3u", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.matches, globMatches(c.pattern, c.name)) << c.pattern << " " << c.name;
    // Many stars against a long name cost no more than their product.
    EXPECT_FALSE(globMatches("*a*a*a*a*a*a*a*a*b", std::string(60, 'a')));
}

TEST(NameFilter, ExcludeIncludeAndHiddenNames) {
    NameFilter filter;
    filter.excludes = {"cover.*", "Extras"};
    filter.includes = {"*.mp3", "*.ogg"};
    struct Case {
        const char *name;
        bool directory, hidden, listed, listedWithAll;
    } cases[] = {
        {"a.mp3", false, false, true, true},       {"b.OGG", false, false, true, true},
        {"notes.txt", false, false, false, false}, {"Album", true, false, true, true},
        {"cover.jpg", false, false, false, false}, {"cover.mp3", false, false, false, false},
        {"Extras", true, false, false, false},     {".hidden.mp3", false, false, false, true},
        {".git", true, false, false, true},        {"sys.mp3", false, true, false, true},
    };
    for (const auto &c : cases) {
        filter.all = false;
        EXPECT_EQ(c.listed, nameListed(filter, c.name, c.directory, c.hidden)) << c.name;
        filter.all = true;
        EXPECT_EQ(c.listedWithAll, nameListed(filter, c.name, c.directory, c.hidden)) << c.name;
    }
}
