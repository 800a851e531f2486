// disclist with brenvo, tesmer and quorrel on the sample tree of examples/, as the examples'
// README runs it: every tagged MP3 file renamed from its tag, every MP3 file with frames showing
// its duration, every titled Ogg Vorbis file renamed from its comments, then every file numbered
// in scan order.
#include "host/json_reader.h"
#include "host/run_disclist.h"
#include "support/page_cache.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path examples = fs::path(DISCLIST_SOURCE_DIR) / "examples";

// disclist with the demo's settings, as scripts/demo runs it, with options on directory.
DisclistRun runDemo(std::vector<std::string> options, const fs::path &directory,
                    const ScratchDirectory &scratch) {
    std::vector<std::string> arguments = {"--settings", (examples / "demo-settings.reg").string(),
                                          "--no-save"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(directory.string());
    return runDisclist(arguments, scratch.path());
}

TEST(ExamplesEndToEnd, RenamersThenQuorrelRenameAndNumberTheSampleTree) {
    ScratchDirectory scratch("examples");
    DisclistRun result = runDemo(
        {"--plugin", "brenvo", "--plugin", "tesmer", "--plugin", "quorrel", "--format", "json"},
        examples / "music", scratch);
    ASSERT_EQ(0, result.status) << result.err;
    JsonValue listing;
    ASSERT_TRUE(JsonReader::parse(result.out, &listing)) << result.out;

    // Every file in printed (scan) order, its number taken off: name -> comment, by folder.
    std::map<std::string, std::string> files;
    int number = 0;
    std::function<void(const JsonValue &, const std::string &)> walk =
        [&](const JsonValue &entries, const std::string &folder) {
            for (const auto &entry : entries.items) {
                const std::string &name = entry["name"].text;
                if (entry["isDirectory"].flag) {
                    walk(entry["children"], folder + name + "/");
                    continue;
                }
                std::string prefix = std::to_string(++number) + ". ";
                ASSERT_EQ(0u, name.rfind(prefix, 0)) << name;
                files[folder + name.substr(prefix.size())] = entry["comment"].text;
            }
        };
    walk(listing["entries"], "");

    // Numbered in name order, as on a disc: the numbers follow the files' names on disk.
    const std::vector<std::string> firstEntries = {"1. Morning Light - The Quiet Rooms",
                                                   "2. Second Street - The Quiet Rooms",
                                                   "3. Paper Boats - The Quiet Rooms"};
    ASSERT_LE(firstEntries.size(), listing["entries"].items.size());
    for (size_t i = 0; i < firstEntries.size(); ++i)
        EXPECT_EQ(firstEntries[i], listing["entries"].items[i]["name"].text);

    // Tags in other alphabets than ASCII: their texts reach the names converted into host text
    // (the ANSI code page on Windows), and every listing shows them as the same UTF-8.
    const std::string cafe = "Caf\xC3\xA9 du Port - Zo\xC3\xAB et les Mouettes";
    const std::string strasse = "Stra\xC3\x9F"
                                "e im Regen - J\xC3\xB6rg \xC3\x96lmann";
    const std::string cancion = "Canci\xC3\xB3n del Mar - Los A\xC3\xB1os Luz";
    const std::string painting = "H\xC3\xB6hlenmalerei - The Ogglodytes";
    const std::map<std::string, std::string> renamed = {
        {"Morning Light - The Quiet Rooms", "0:02"}, // ID3v1
        {"Second Street - The Quiet Rooms", "0:03"}, // ID3v2.3, VBR
        {"Paper Boats - The Quiet Rooms", "0:02"},   // ID3v2.4, MPEG-2
        {"untagged-demo.mp3", "0:02"},               // frames only: the comment alone
        {"session-notes.mp3", "56 bytes"},           // not audio: both texts kept
        {"Live/Last Call (Live) - The Quiet Rooms", "0:02"},
        {"Cave Song - The Ogglodytes", "0:12"},        // upper-case Vorbis comments
        {"Discovering Fire - The Ogglodytes", "0:08"}, // lower-case Vorbis comments
        {"Live/Encore - The Ogglodytes", "0:06"},      // ".OGG"
        {"Live/Bonus/Hidden Track - The Ogglodytes", "0:04"},
        {cafe, "0:02"},                          // ID3v2.3 in UTF-16
        {strasse, "0:02"},                       // ID3v2.4 in UTF-8
        {cancion, "0:02"},                       // ID3v1 in Latin-1
        {painting, "0:05"},                      // Vorbis comments in UTF-8
        {"Voice Memo - The Ogglodytes", "0:05"}, // Opus
    };
    for (const auto &file : renamed) {
        auto found = files.find(file.first);
        ASSERT_NE(found, files.end()) << file.first << "\n" << result.out;
        EXPECT_EQ(found->second, file.second) << file.first;
    }
    // No tagged file keeps its name on disk.
    for (const char *old :
         {"01-morning.mp3", "02-street.mp3", "03-boats.mp3", "Live/encore.mp3", "cave_song.ogg",
          "fire.ogg", "Live/encore.OGG", "Live/Bonus/hidden_track.ogg", "04-cafe.mp3",
          "05-strasse.mp3", "06-cancion.mp3", "cave_painting.ogg", "voice_memo.ogg"})
        EXPECT_EQ(files.count(old), 0u) << old;
    // A title of one space, no title: tesmer leaves the host's size texts.
    for (const char *kept : {"blank_title.ogg", "no_title.ogg"}) {
        auto found = files.find(kept);
        ASSERT_NE(found, files.end()) << kept << "\n" << result.out;
        EXPECT_NE(found->second.find("KB"), std::string::npos) << kept << ": " << found->second;
    }
}

// The text listing of the same run shows the same names, readable, on every build.
TEST(ExamplesEndToEnd, TheTextListingShowsNonAsciiTagsAsWritten) {
    ScratchDirectory scratch("examples-text");
    DisclistRun result = runDemo(
        {"--plugin", "brenvo", "--plugin", "tesmer", "--plugin", "quorrel", "--sort", "size"},
        examples / "music", scratch);
    ASSERT_EQ(0, result.status) << result.err;
    for (const char *line : {". Caf\xC3\xA9 du Port - Zo\xC3\xAB et les Mouettes  0:02",
                             ". Stra\xC3\x9F"
                             "e im Regen - J\xC3\xB6rg \xC3\x96lmann  0:02",
                             ". Canci\xC3\xB3n del Mar - Los A\xC3\xB1os Luz  0:02",
                             ". H\xC3\xB6hlenmalerei - The Ogglodytes  0:05"})
        EXPECT_NE(result.out.find(line), std::string::npos) << line << "\n" << result.out;
    EXPECT_EQ(result.out.find("\\uDC"), std::string::npos) << result.out;
}

// Files whose names are not ASCII are found by the renamers, which open them by the name the
// host gives them: on Windows its ANSI form ("caf\u00E9" in code page 1252), or for a name
// that the code page cannot write ("\u0141\u00F3d\u017A" has no "\u0141" in 1252) the short
// name, which opens the same file. Both end up named from their tag on every build.
TEST(ExamplesEndToEnd, RenamersFindFilesWhoseNamesAreNotAscii) {
    ScratchDirectory scratch("examples-names");
    std::string tagged = readFileBytes(examples / "music" / "04-cafe.mp3");
    ASSERT_FALSE(tagged.empty());
    scratch.write("tree/caf\xC3\xA9.mp3", tagged);
    scratch.write("tree/\xC5\x81\xC3\xB3"
                  "d\xC5\xBA.mp3",
                  tagged);
    DisclistRun result =
        runDemo({"--plugin", "brenvo", "--format", "json"}, scratch.path() / "tree", scratch);
    ASSERT_EQ(0, result.status) << result.err;
    JsonValue listing;
    ASSERT_TRUE(JsonReader::parse(result.out, &listing)) << result.out;
    const auto &entries = listing["entries"].items;
    ASSERT_EQ(2u, entries.size()) << result.out;
    for (const auto &entry : entries) {
        EXPECT_EQ("Caf\xC3\xA9 du Port - Zo\xC3\xAB et les Mouettes", entry["name"].text)
            << result.out << result.err;
        EXPECT_EQ("0:02", entry["comment"].text);
    }
#if defined(_WIN32)
    // The short name is a fact worth a line; the name in it reads as UTF-8.
    EXPECT_NE(result.err.find("short name"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("\xC5\x81\xC3\xB3"
                              "d\xC5\xBA.mp3"),
              std::string::npos)
        << result.err;
#else
    EXPECT_EQ("", result.err);
#endif
}

} // namespace

// Reading ahead changes nothing that is printed: the sample tree and the test data, with the
// three plug-ins, list byte for byte the same with the pool off and with eight threads.
TEST(ExamplesEndToEnd, ReadAheadLeavesEveryListingAsItWas) {
    ScratchDirectory scratch("examples-read-ahead");
    for (const fs::path &directory : {examples / "music", fs::path(DISCLIST_TEST_DATA)}) {
        SCOPED_TRACE(directory.string());
        std::vector<std::string> options = {"--plugin", "brenvo",   "--plugin",
                                            "tesmer",   "--plugin", "quorrel",
                                            "--format", "json",     "--read-ahead"};
        options.push_back("0");
        DisclistRun without = runDemo(options, directory, scratch);
        options.back() = "8";
#if !defined(_WIN32)
        // Out of the cache where the system lets them go: the pool leaves a tree that is cached
        // whole to the system.
        dropTreeFromPageCache(directory);
#endif
        DisclistRun with = runDemo(options, directory, scratch);
        ASSERT_EQ(0, without.status) << without.err;
        ASSERT_EQ(0, with.status) << with.err;
        EXPECT_EQ(without.out, with.out);
        EXPECT_EQ(without.err, with.err);
    }
}
