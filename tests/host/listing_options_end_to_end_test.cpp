// disclist's listing options as a user gives them: the names the scan leaves out (and so the
// numbers the numberer gives), the title in every format, the totals. Both builds run it; on
// Windows a file marked hidden is left out like a name starting with ".".
#include "host/json_reader.h"
#include "host/run_disclist.h"
#include "support/plugin_module.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ListingOptionsEndToEnd : ::testing::Test {
    ScratchDirectory scratch{"listing-options"};
    fs::path tree = scratch.path() / "tree";
    fs::path settings = scratch.path() / "settings.reg";

    DisclistRun run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--settings", settings.string(), "--no-save"});
        arguments.push_back(tree.string());
        return runDisclist(arguments, scratch.path());
    }
};

// The text listing without its first line, Windows' CR LF and backslash made LF and '/'.
std::string body(const DisclistRun &run) {
    std::string text;
    for (char c : run.out.substr(run.out.find('\n') + 1))
        if (c != '\r') text += c == '\\' ? '/' : c;
    return text;
}

} // namespace

TEST_F(ListingOptionsEndToEnd, NamesLeftOutAreNeitherListedNorNumbered) {
    if (!fs::exists(std::string("quorrel") + pluginSuffix)) GTEST_SKIP() << "quorrel not built";
    for (const char *name :
         {"a.mp3", "b.OGG", "cover.jpg", "list.m3u", "Thumbs.db", ".DS_Store", ".git/config",
          "Album/01.mp3", "Album/Cover.JPG", "Album/.hidden.mp3", "Album/notes.txt", "marked.mp3"})
        scratch.file(std::string("tree/") + name, 3);
    bool markedHidden = false;
#if defined(_WIN32)
    // A file marked hidden (on a Unix file system Wine keeps the mark in an extended attribute).
    fs::path marked = tree / "marked.mp3";
    markedHidden = SetFileAttributesW(marked.c_str(), FILE_ATTRIBUTE_HIDDEN) &&
                   (GetFileAttributesW(marked.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(markedHidden) << "cannot mark a file hidden here";
#endif
    const std::string numbering =
        "quorrel:prefs=hex:01,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00";
    struct Case {
        std::vector<std::string> options;
        std::string listing;
    } cases[] = {
        // By default names starting with "." are left out, and on Windows hidden files.
        {{},
         "  1. a.mp3  3 bytes\n"
         "  Album/\n"
         "    2. 01.mp3  3 bytes\n"
         "    3. Cover.JPG  3 bytes\n"
         "    4. notes.txt  3 bytes\n"
         "  5. b.OGG  3 bytes\n"
         "  6. cover.jpg  3 bytes\n"
         "  7. list.m3u  3 bytes\n" +
             std::string(markedHidden ? "" : "  8. marked.mp3  3 bytes\n") +
             (markedHidden ? "  8. Thumbs.db  3 bytes\n" : "  9. Thumbs.db  3 bytes\n")},
        {{"--all"},
         "  1. .DS_Store  3 bytes\n"
         "  .git/\n"
         "    2. config  3 bytes\n"
         "  3. a.mp3  3 bytes\n"
         "  Album/\n"
         "    4. .hidden.mp3  3 bytes\n"
         "    5. 01.mp3  3 bytes\n"
         "    6. Cover.JPG  3 bytes\n"
         "    7. notes.txt  3 bytes\n"
         "  8. b.OGG  3 bytes\n"
         "  9. cover.jpg  3 bytes\n"
         "  10. list.m3u  3 bytes\n"
         "  11. marked.mp3  3 bytes\n"
         "  12. Thumbs.db  3 bytes\n"},
        // Patterns fold letter case; a pattern may leave out a directory with all it holds.
        {{"--exclude", "cover.jpg", "--exclude=thumbs.*", "--exclude", "*.[mt][3x][ut]"},
         "  1. a.mp3  3 bytes\n"
         "  Album/\n"
         "    2. 01.mp3  3 bytes\n"
         "  3. b.OGG  3 bytes\n" +
             std::string(markedHidden ? "" : "  4. marked.mp3  3 bytes\n")},
        {{"--include", "*.mp3", "--include", "*.ogg"},
         "  1. a.mp3  3 bytes\n"
         "  Album/\n"
         "    2. 01.mp3  3 bytes\n"
         "  3. b.OGG  3 bytes\n" +
             std::string(markedHidden ? "" : "  4. marked.mp3  3 bytes\n")},
        {{"--include", "*.mp3", "--exclude", "album", "--all"},
         "  .git/\n"
         "  1. a.mp3  3 bytes\n"
         "  2. marked.mp3  3 bytes\n"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> arguments = {"--plugin", "quorrel", "--set", numbering};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        DisclistRun result = run(arguments);
        std::string shown;
        for (const auto &option : c.options) shown += option + " ";
        ASSERT_EQ(0, result.status) << shown << result.err;
        EXPECT_EQ(c.listing, body(result)) << shown;
    }
}

TEST_F(ListingOptionsEndToEnd, TitleAndTotalsInEveryFormat) {
    scratch.file("tree/a.txt", 5);
    scratch.file("tree/Album/01 Intro.mp3", 1500000);
    scratch.file("tree/Album/Disc 2/x.ogg", 2048);
    scratch.directory("tree/Empty");

    // Without the new options text and JSON are as they always were: the path as given.
    DisclistRun plain = run({});
    ASSERT_EQ(0, plain.status) << plain.err;
    EXPECT_EQ(0u, plain.out.find(tree.string() +
                                 (plain.out.find('\r') != std::string::npos ? "\r\n" : "\n")));
    EXPECT_EQ(std::string::npos, plain.out.find("Total"));

    DisclistRun text = run({"--title", "Summer \"24\"", "--totals"});
    ASSERT_EQ(0, text.status) << text.err;
    EXPECT_EQ("  a.txt  5 bytes\n"
              "  Album/  (2 files, 1.43MB)\n"
              "    01 Intro.mp3  1.43MB\n"
              "    Disc 2/  (1 file, 2.00KB)\n"
              "      x.ogg  2.00KB\n"
              "  Empty/  (0 files, 0 bytes)\n"
              "Total: 3 files, 1.43MB\n",
              body(text));
    EXPECT_EQ(0u, text.out.find("Summer \"24\""));

    DisclistRun json = run({"--format", "json", "--title=Summer \"24\"", "--totals"});
    ASSERT_EQ(0, json.status) << json.err;
    JsonValue listing;
    size_t where = 0;
    ASSERT_TRUE(JsonReader::parse(json.out, &listing, &where)) << json.out;
    EXPECT_EQ("Summer \"24\"", listing["title"].text);
    EXPECT_EQ(3, listing["files"].integer);
    EXPECT_EQ(5 + 1500000 + 2048, listing["bytes"].integer);
    const JsonValue &album = listing["entries"].items[1];
    EXPECT_EQ(2, album["files"].integer);
    EXPECT_EQ(1500000 + 2048, album["bytes"].integer);
    EXPECT_EQ(0, listing["entries"].items[2]["files"].integer);

    // HTML: the title given, else the directory's name; totals unless asked not to.
    DisclistRun html = run({"--format", "html", "--title", "Summer <24>"});
    ASSERT_EQ(0, html.status) << html.err;
    EXPECT_NE(html.out.find("<title>Summer &lt;24&gt;</title>"), std::string::npos);
    EXPECT_NE(html.out.find("Total: 3 files, 1.43MB"), std::string::npos);
    DisclistRun named = run({"--format", "html", "--no-totals"});
    ASSERT_EQ(0, named.status) << named.err;
    EXPECT_NE(named.out.find("<title>tree</title>"), std::string::npos);
    EXPECT_EQ(std::string::npos, named.out.find("Total:"));

    // The layout and the paper belong to the printed page.
    DisclistRun wrong = run({"--layout", "insert"});
    EXPECT_EQ(2, wrong.status);
    EXPECT_NE(wrong.err.find("--layout is for --format html"), std::string::npos) << wrong.err;
}
