// The scan, in process: records as the plug-ins expect them.
#include "scan.h"

#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace fs = std::filesystem;

namespace {

const FileEntry *findEntry(const FileList *list, const std::string &name) {
    for (uint32_t i = 0; i < list->count; ++i)
        if (name == list->entries[i].name) return &list->entries[i];
    return nullptr;
}

std::vector<std::string> namesOf(const FileList *list) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < list->count; ++i) names.push_back(list->entries[i].name);
    return names;
}

} // namespace

TEST(Scan, EveryDirectoryBecomesAListing) {
    ScratchDirectory scratch("scan");
    scratch.file("a.mp3", 1500000);
    scratch.file("Album/01.ogg", 2048);
    scratch.file("Album/Disc 2/02.ogg", 1);
    scratch.directory("Empty");
    for (int i = 0; i < 20; ++i) scratch.file("Album/many" + std::to_string(i), i);

    ScannedTree tree;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(scanTree(scratch.path().string(), &tree, &warnings, &error)) << error;
    EXPECT_TRUE(warnings.empty());

    const FileList *root = tree.root();
    ASSERT_EQ(3u, root->count);
    const FileEntry *album = findEntry(root, "Album");
    ASSERT_NE(nullptr, album);
    EXPECT_EQ(22u, album->children->count); // 01.ogg, Disc 2 and many0 to many19

    const FileEntry *file = findEntry(root, "a.mp3");
    ASSERT_NE(nullptr, file);
    EXPECT_EQ(1500000, file->size);
    EXPECT_STREQ("1.43MB", file->comment);
    EXPECT_EQ(0, file->isDirectory);
    EXPECT_EQ(nullptr, file->children);

    EXPECT_EQ(1, album->isDirectory);
    EXPECT_EQ(0, album->size);
    EXPECT_STREQ("", album->comment);
    const FileEntry *disc = findEntry(album->children, "Disc 2");
    ASSERT_NE(nullptr, disc);
    ASSERT_EQ(1u, disc->children->count);
    EXPECT_STREQ("1 byte", disc->children->entries[0].comment);

    const FileEntry *empty = findEntry(root, "Empty");
    ASSERT_NE(nullptr, empty);
    ASSERT_NE(nullptr, empty->children); // an empty directory still has a listing
    EXPECT_EQ(0u, empty->children->count);
}

// Names that differ in letter case, digits and punctuation; on POSIX also in bytes above 0x7F
// (UTF-8 and not). By name, every directory is in the same order on every machine; by disk, in
// the directory's own.
TEST(Scan, EachDirectoryIsTakenInNameOrderOrInTheDirectorysOwn) {
    ScratchDirectory scratch("scan-order");
    std::vector<std::string> byName = {
        "01 Intro.mp3",
        "1.ogg",
        "10.ogg",
        "2.ogg",
        "a",
        "a b",
        "a.txt",
        "Album",
        "B.txt",
        "b1",
        "Zeta.iso",
        "[x]",
        "_notes",
#if !defined(_WIN32)
        "\xC3\x84rger",
        "\xC3\xA4rger",
        "\xC3\xA9t\xC3\xA9",
        "\xFF",
#endif
    };
    for (auto it = byName.rbegin(); it != byName.rend(); ++it) {
        if (*it == "Album")
            scratch.directory("Album");
        else
            scratch.write(*it, "x");
    }
    // Inside a subdirectory as well: the order is per listing, and the subdirectory's entries
    // come in its own order.
    for (const char *name : {"track 9", "Track 10", "track 1"})
        scratch.write("Album/" + std::string(name), "");

    std::atomic<uint64_t> scanned{0};
    ScanSettings settings;
    settings.scanned = &scanned;
    ScannedTree tree;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(scanTree(scratch.path().string(), &tree, &warnings, &error, settings)) << error;
    EXPECT_EQ(byName, namesOf(tree.root()));
    const FileEntry *album = findEntry(tree.root(), "Album");
    ASSERT_NE(nullptr, album);
    EXPECT_EQ((std::vector<std::string>{"track 1", "Track 10", "track 9"}),
              namesOf(album->children));
    EXPECT_EQ(byName.size() + 3, scanned.load());

    std::vector<std::string> onDisk;
    for (const auto &item : fs::directory_iterator(scratch.path()))
        onDisk.push_back(item.path().filename().string());
    settings.order = ScanOrder::disk;
    ASSERT_TRUE(scanTree(scratch.path().string(), &tree, &warnings, &error, settings)) << error;
    EXPECT_EQ(onDisk, namesOf(tree.root()));
    EXPECT_TRUE(warnings.empty());
}

TEST(Scan, AMissingDirectoryOrAFileIsAnError) {
    ScratchDirectory scratch("scan-errors");
    fs::path file = scratch.file("plain.txt", 3);
    ScannedTree tree;
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_FALSE(scanTree((scratch.path() / "nothing").string(), &tree, &warnings, &error));
    EXPECT_EQ("no such directory: " + (scratch.path() / "nothing").string(), error);
    EXPECT_FALSE(scanTree(file.string(), &tree, &warnings, &error));
    EXPECT_EQ("not a directory: " + file.string(), error);
}

TEST(Scan, LongNamesAreCutOnACharacterBoundaryAndKeepTheirListing) {
    ScratchDirectory scratch("scan-long");
    std::string longDirectory(80, 'd');
    scratch.file(longDirectory + "/inside.txt", 5);
    ScannedTree tree;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(scanTree(scratch.path().string(), &tree, &warnings, &error)) << error;
    ASSERT_EQ(1u, tree.root()->count);
    const FileEntry &entry = tree.root()->entries[0];
    EXPECT_EQ(std::string(63, 'd'), entry.name);
    ASSERT_NE(nullptr, entry.children);
    ASSERT_EQ(1u, entry.children->count);
    EXPECT_STREQ("inside.txt", entry.children->entries[0].name);
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(warnings[0].find(longDirectory), std::string::npos) << warnings[0];
}

TEST(Scan, CopyEntryNameNeverSplitsACharacter) {
    struct Case {
        std::string name;
        std::string stored;
        bool whole;
    } cases[] = {
        {std::string(63, 'a'), std::string(63, 'a'), true},
        {std::string(64, 'a'), std::string(63, 'a'), false},
        {std::string(62, 'a') + "\xC3\xA9", std::string(62, 'a'), false},
        {std::string(61, 'a') + "\xC3\xA9", std::string(61, 'a') + "\xC3\xA9", true},
        {std::string(61, 'a') + "\xE2\x82\xAC", std::string(61, 'a'), false},
        // Bytes that are not UTF-8 count one by one.
        {std::string(62, 'a') + "\xFF\xFF", std::string(62, 'a') + "\xFF", false},
        {"", "", true},
    };
    for (const auto &c : cases) {
        char field[64];
        std::memset(field, '#', sizeof field);
        EXPECT_EQ(c.whole, copyEntryName(field, c.name, TextEncoding::utf8)) << c.name;
        EXPECT_EQ(c.stored, std::string(field)) << c.name;
        EXPECT_EQ('\0', field[63]);
    }
}

#if !defined(_WIN32)
TEST(Scan, SymbolicLinksAreListedButNotFollowed) {
    ScratchDirectory scratch("scan-links");
    scratch.file("target.txt", 2000);
    fs::create_symlink("target.txt", scratch.path() / "to-file");
    fs::create_directory_symlink(".", scratch.path() / "loop"); // would never end if followed
    fs::create_symlink("nowhere", scratch.path() / "dangling");
    ScannedTree tree;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(scanTree(scratch.path().string(), &tree, &warnings, &error)) << error;
    EXPECT_EQ(4u, tree.root()->count);
    for (const char *name : {"to-file", "loop", "dangling"}) {
        const FileEntry *link = findEntry(tree.root(), name);
        ASSERT_NE(nullptr, link) << name;
        EXPECT_EQ(0, link->isDirectory) << name;
        EXPECT_EQ(nullptr, link->children) << name;
        EXPECT_EQ(0, link->size) << name;
        EXPECT_STREQ("link", link->comment) << name;
    }
    EXPECT_EQ(1u, tree.directories.size());
}
#endif

namespace {

// Every entry of the tree, depth first in listing order, as one text.
void dump(const FileList *list, const std::string &indent, std::string *out) {
    for (uint32_t i = 0; i < list->count; ++i) {
        const FileEntry &entry = list->entries[i];
        *out += indent + entry.name + "|" + std::to_string(entry.size) + "|" + entry.comment + "|" +
                std::to_string(entry.isDirectory) + "\n";
        if (entry.children) dump(entry.children, indent + "  ", out);
    }
}

} // namespace

// Threads that read the directories ahead of the scan, or the sizes behind it, change nothing:
// the same entries with the same sizes in the same order (the file system's own too) and the
// same warnings, over directories of many entries (their stats spread over the threads),
// nested ones, more than the scan holds open for their stats, links and cut names.
TEST(Scan, DirectoriesReadAheadListTheSame) {
    ScratchDirectory scratch("scan-threads");
    for (int d = 0; d < 6; ++d)
        for (int f = 0; f < 40; ++f)
            scratch.file("d" + std::to_string(d) + "/sub/f" + std::to_string(f), size_t(f * d));
    for (int d = 0; d < 100; ++d) scratch.file("many/k" + std::to_string(d) + "/f", size_t(d + 1));
    scratch.file(std::string(70, 'n') + ".mp3", 3);
    scratch.directory("empty");
#if !defined(_WIN32)
    fs::create_symlink("d0", scratch.path() / "link");
#endif
    struct Threads {
        unsigned count;
        bool atOnce;
    };
    const Threads runs[] = {{0, false}, {4, true}, {4, false}};
    for (ScanOrder order : {ScanOrder::name, ScanOrder::disk}) {
        std::string listings[3];
        std::vector<std::string> warnings[3];
        for (size_t run = 0; run < 3; ++run) {
            ScannedTree tree;
            std::string error;
            ScanSettings settings;
            settings.order = order;
            settings.threads = runs[run].count;
            settings.threadsAtOnce = runs[run].atOnce;
            ASSERT_TRUE(scanTree(scratch.path().string(), &tree, &warnings[run], &error, settings))
                << error;
            dump(tree.root(), "", &listings[run]);
        }
        EXPECT_NE(std::string::npos, listings[0].find("f39|195|195 bytes|0")) << listings[0];
        for (size_t run = 1; run < 3; ++run) {
            EXPECT_EQ(listings[0], listings[run]) << "threads " << runs[run].count;
            EXPECT_EQ(warnings[0], warnings[run]) << "threads " << runs[run].count;
        }
        EXPECT_EQ(1u, warnings[0].size());
    }
}

#if !defined(_WIN32)
// A tree of more directories than the process may hold open: the directories whose sizes are
// still being read are bounded, so none fails to open.
TEST(Scan, DirectoriesAwaitingTheirSizesAreBounded) {
    ScratchDirectory scratch("scan-open");
    for (int d = 0; d < 300; ++d)
        scratch.file("a" + std::to_string(d / 20) + "/b" + std::to_string(d) + "/f", 7);
    struct rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_NOFILE, &saved));
    struct rlimit low = saved;
    low.rlim_cur = 120;
    ASSERT_EQ(0, setrlimit(RLIMIT_NOFILE, &low));
    ScannedTree tree;
    std::vector<std::string> warnings;
    std::string error;
    ScanSettings settings;
    settings.threads = 2;
    bool scanned = scanTree(scratch.path().string(), &tree, &warnings, &error, settings);
    setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_TRUE(scanned) << error;
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    const FileEntry *a0 = findEntry(tree.root(), "a0");
    ASSERT_NE(nullptr, a0);
    ASSERT_EQ(20u, a0->children->count);
    EXPECT_EQ(7, a0->children->entries[0].children->entries[0].size);
}
#endif
