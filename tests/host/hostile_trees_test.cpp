// Hostile trees through disclist with both renamers, as a user's years of downloads may hold
// them. Each case builds its tree in a scratch directory beside two witnesses, a tagged MP3
// and a tagged Ogg file at the top; whatever the case holds, disclist must end normally (no
// crash, no hang), print the listing and still rename the witnesses.
#include "host/json_reader.h"
#include "host/run_disclist.h"
#include "support/page_cache.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// What the renamers make of the witnesses with their default templates.
const std::string mp3Renamed = "Version One Title - Version One Artist";
const std::string oggRenamed = "Song Title - The Band";

const std::string mp3Witness = readFileBytes(fs::path(DISCLIST_TEST_DATA) / "id3v1-only.mp3");
const std::string oggWitness =
    readFileBytes(fs::path(DISCLIST_TEST_DATA) / "vorbis_upper_case.ogg");

// The listing as disclist printed it: every entry's name by its path of names.
struct Listing {
    JsonValue root;
    // Two files of one directory may be renamed to the same name: a multimap.
    std::multimap<std::string, const JsonValue *> byPath;
    size_t depth = 0;

    void index(const JsonValue &entries, const std::string &prefix, size_t level) {
        depth = std::max(depth, level);
        for (const auto &entry : entries.items) {
            std::string path = prefix + entry["name"].text;
            byPath.emplace(path, &entry);
            if (entry["isDirectory"].flag) index(entry["children"], path + "/", level + 1);
        }
    }
    bool has(const std::string &path) const { return byPath.count(path) != 0; }
    size_t countNamed(const std::string &name) const {
        size_t count = 0;
        for (const auto &item : byPath) {
            size_t slash = item.first.rfind('/');
            count += item.first.substr(slash == std::string::npos ? 0 : slash + 1) == name;
        }
        return count;
    }
};

// A path that opens whatever its length: on Windows paths of more than MAX_PATH characters open
// only in their "\\?\" form (absolute, backslashes only).
fs::path openable(const fs::path &path) {
#if defined(_WIN32)
    return fs::path(L"\\\\?\\" + fs::absolute(path).make_preferred().wstring());
#else
    return path;
#endif
}

struct HostileTrees : ::testing::Test {
    ScratchDirectory scratch{"hostile"};
    fs::path tree = scratch.directory("tree");

    // Directories and files of the tree, made whatever the length of their paths.
    void directories(const std::string &relative) {
        fs::create_directories(openable(tree / fs::u8path(relative)));
    }
    void write(const std::string &relative, const std::string &bytes) {
        fs::path file = tree / fs::u8path(relative);
        fs::create_directories(openable(file.parent_path()));
        std::ofstream(openable(file), std::ios::binary) << bytes;
    }
    // A file of the tree with the MP3 witness's bytes (renamed by brenvo when it is read).
    void mp3(const std::string &relative) { write(relative, mp3Witness); }

    // Runs disclist with the vanisher (which deletes "vanish*" files after the scan), brenvo and
    // tesmer over the tree, in JSON, with four threads reading ahead (which must never open a
    // pipe or a device, nor trip over what vanishes); POSIX runs are killed after five minutes,
    // a hang.
    DisclistRun run(const std::string &prefix = std::string()) {
        std::vector<std::string> arguments = {"--settings",
                                              (scratch.path() / "none.reg").string(),
                                              "--no-save",
                                              "--set",
                                              "brenvo:enabled=dword:00000001",
                                              "--set",
                                              "tesmer:enabled=dword:00000001",
                                              "--plugin",
                                              "test_vanisher",
                                              "--plugin",
                                              "brenvo",
                                              "--plugin",
                                              "tesmer",
                                              "--format",
                                              "json",
                                              "--read-ahead",
                                              "4",
                                              tree.string()};
#if defined(_WIN32)
        return runDisclist(arguments, scratch.path(), prefix);
#else
        // Cold where the system lets the files go, as the pool leaves a tree that is cached
        // whole to the system.
        dropTreeFromPageCache(tree);
        return runDisclist(arguments, scratch.path(), "timeout -s KILL 300 " + prefix);
#endif
    }

    // The run ended normally with a listing in which both witnesses are renamed; every line on
    // standard error is a warning.
    Listing expectListing(const DisclistRun &result) {
        Listing listing;
        EXPECT_EQ(0, result.status) << result.err.substr(0, 2000);
        size_t where = 0;
        EXPECT_TRUE(JsonReader::parse(result.out, &listing.root, &where))
            << "not JSON at " << where << ": " << result.out.substr(0, 200);
        listing.index(listing.root["entries"], "", 0);
        EXPECT_TRUE(listing.has(mp3Renamed)) << result.out.substr(0, 2000);
        EXPECT_TRUE(listing.has(oggRenamed)) << result.out.substr(0, 2000);
        size_t line = 0;
        while (line < result.err.size()) {
            size_t end = result.err.find('\n', line);
            EXPECT_EQ(0u, result.err.compare(line, 18, "disclist: warning:"))
                << result.err.substr(line, end - line);
            if (end == std::string::npos) break;
            line = end + 1;
        }
        return listing;
    }

    void SetUp() override {
        scratch.write("tree/aa witness.mp3", mp3Witness);
        scratch.write("tree/zz witness.ogg", oggWitness);
    }
};

#if !defined(_WIN32)
// POSIX runs as root are made as the user "nobody" where the case needs permissions to count
// (root reads every file whatever its mode): setpriv drops to uid and gid 65534 before
// disclist starts; the scratch tree is readable by all but for what the case locks.
std::string asUserWithoutRoot() {
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}
#endif

} // namespace

// Each case builds its part of the tree, then checks the listing beyond the witnesses.
TEST_F(HostileTrees, DisclistEndsNormallyAndRenamesEveryOtherEntry) {
    struct Case {
        const char *label;
        std::function<void()> build;
        std::function<void(const Listing &, const DisclistRun &)> check;
        std::string prefix;
    };
    const std::string name63 = std::string(59, 'a') + ".mp3";
    const std::string directory63(63, 'd');
    const std::string name255 = std::string(251, 'b') + ".mp3";
    const std::string directory255(255, 'e');
    // Names of 60 bytes: five levels make a path of more than 300 bytes.
    const std::string level(60, 'l');
    const std::string longPath = level + "/" + level + "/" + level + "/" + level + "/" + level;

    std::vector<Case> cases = {
        {"a directory nested 1,000 deep",
         [&] {
             std::string path;
             for (int depth = 0; depth < 1000; ++depth) path += "n/";
             directories(path);
             mp3("n/n/shallow.mp3");
             mp3(path + "bottom.mp3");
         },
         [&](const Listing &listing, const DisclistRun &result) {
             // Renamed where its path fits the renamers' 260 bytes, kept below.
             EXPECT_TRUE(listing.has("n/n/" + mp3Renamed));
             EXPECT_EQ("", result.err);
             EXPECT_EQ(1000u, listing.depth);
             std::string bottom;
             for (int depth = 0; depth < 1000; ++depth) bottom += "n/";
             EXPECT_TRUE(listing.has(bottom + "bottom.mp3"));
         },
         ""},
        {"a directory of 100,000 entries",
         [&] {
             fs::path wide = tree / "wide";
#if defined(_WIN32)
             // Under Wine a file made in a large directory costs a look through all of it, so
             // the CTest run makes the directory beforehand (make-wide-directory) and it is
             // moved here, one rename.
             if (const char *made = std::getenv("DISCLIST_WIDE_DIRECTORY")) {
                 ASSERT_TRUE(MoveFileExA(made, wide.string().c_str(), MOVEFILE_COPY_ALLOWED))
                     << made << ": error " << GetLastError();
             }
#endif
             fs::create_directory(wide);
             if (!fs::exists(wide / "f099999.txt")) {
                 char name[32];
                 for (int index = 0; index < 100000; ++index) {
                     std::snprintf(name, sizeof name, "f%06d.txt", index);
                     std::ofstream((wide / name).string());
                 }
             }
             mp3("wide/w.mp3");
         },
         [&](const Listing &listing, const DisclistRun &) {
             ASSERT_TRUE(listing.has("wide"));
             EXPECT_EQ(100001u, (*listing.byPath.find("wide")->second)["children"].items.size());
             EXPECT_TRUE(listing.has("wide/" + mp3Renamed));
             EXPECT_TRUE(listing.has("wide/f099999.txt"));
         },
         ""},
        {"names of 63 and of 255 bytes",
         [&] {
             mp3(name63);
             mp3(directory63 + "/w.mp3");
             mp3(name255);
             mp3(directory255 + "/w.mp3");
         },
         [&](const Listing &listing, const DisclistRun &result) {
             // 63 bytes fit the entry: renamed, in a directory of that name too.
             EXPECT_FALSE(listing.has(name63));
             EXPECT_TRUE(listing.has(directory63 + "/" + mp3Renamed));
             // 255 bytes are cut to 63 with a warning; the cut name names no file on disk, so
             // the file and the directory's file keep their texts.
             EXPECT_TRUE(listing.has(name255.substr(0, 63)));
             EXPECT_TRUE(listing.has(directory255.substr(0, 63) + "/w.mp3"));
             EXPECT_NE(std::string::npos, result.err.find("name longer than 63 bytes cut"));
         },
         ""},
        {"paths longer than 260 bytes",
         [&] {
             mp3(level + "/w.mp3");
             mp3(longPath + "/deep.mp3");
             write(longPath + "/other.txt", "0123456789");
         },
         [&](const Listing &listing, const DisclistRun &) {
             EXPECT_TRUE(listing.has(level + "/" + mp3Renamed));
             // Beyond the renamers' 260-byte paths the file keeps its texts, and is listed.
             EXPECT_TRUE(listing.has(longPath + "/deep.mp3"));
             EXPECT_TRUE(listing.has(longPath + "/other.txt"));
         },
         ""},
        {"files that disappear between the scan and the pass",
         [&] {
             mp3("vanish 1.mp3");
             write("vanish 2.ogg", oggWitness);
             mp3("stays.mp3");
         },
         [&](const Listing &listing, const DisclistRun &) {
             EXPECT_TRUE(listing.has("vanish 1.mp3"));
             EXPECT_TRUE(listing.has("vanish 2.ogg"));
             EXPECT_FALSE(listing.has("stays.mp3"));
             EXPECT_EQ(2u, listing.countNamed(mp3Renamed));
             EXPECT_FALSE(fs::exists(tree / "vanish 1.mp3"));
         },
         ""},
#if !defined(_WIN32)
        // POSIX only. Windows names are UTF-16, and the one kind of name that is valid in no
        // encoding there, an unpaired surrogate, Wine cannot make (its files are UTF-8 names);
        // nor does Wine keep file permissions beyond read-only, make symbolic links (it
        // reports success and makes nothing), pipes or devices in a directory. The Windows
        // build's own hostile names are the device names below.
        {"names with bytes that are not valid in any encoding",
         [&] {
             mp3("\xff\xfe\x80.mp3");
             mp3("\xc3(\xff/w.mp3");
             scratch.file("tree/bad\xe9\xc0.txt", 3);
         },
         [&](const Listing &listing, const DisclistRun &) {
             EXPECT_FALSE(listing.has("\xff\xfe\x80.mp3"));
             EXPECT_TRUE(listing.has("\xc3(\xff/" + mp3Renamed));
             EXPECT_TRUE(listing.has("bad\xe9\xc0.txt"));
             EXPECT_EQ(3u, listing.countNamed(mp3Renamed));
         },
         ""},
        {"files and a directory without read permission",
         [&] {
             mp3("locked.mp3");
             fs::permissions(tree / "locked.mp3", fs::perms::none);
             mp3("closed/w.mp3");
             fs::permissions(tree / "closed", fs::perms::none);
             mp3("open.mp3");
         },
         [&](const Listing &listing, const DisclistRun &result) {
             EXPECT_TRUE(listing.has("locked.mp3"));
             EXPECT_TRUE(listing.has("closed"));
             EXPECT_FALSE(listing.has("closed/w.mp3"));
             EXPECT_NE(std::string::npos, result.err.find("cannot read directory")) << result.err;
             EXPECT_FALSE(listing.has("open.mp3"));
             fs::permissions(tree / "closed", fs::perms::owner_all);
         },
         asUserWithoutRoot()},
        {"a named pipe and a device named .mp3",
         [&] {
             ASSERT_EQ(0, mkfifo((tree / "pipe.mp3").c_str(), 0666));
             ASSERT_EQ(0, mkfifo((tree / "pipe.ogg").c_str(), 0666));
             // The zero device (1, 5) where a device can be made; else a link to it.
             if (mknod((tree / "zero.mp3").c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0)
                 fs::create_symlink("/dev/zero", tree / "zero.mp3");
             fs::create_symlink("/dev/zero", tree / "zero link.ogg");
             mp3("after.mp3");
         },
         [&](const Listing &listing, const DisclistRun &) {
             for (const char *name : {"pipe.mp3", "pipe.ogg", "zero.mp3", "zero link.ogg"})
                 EXPECT_TRUE(listing.has(name)) << name;
             EXPECT_FALSE(listing.has("after.mp3"));
         },
         ""},
        {"symbolic-link loops",
         [&] {
             fs::create_symlink("self.mp3", tree / "self.mp3");
             fs::create_symlink("pong.mp3", tree / "ping.mp3");
             fs::create_symlink("ping.mp3", tree / "pong.mp3");
             fs::create_symlink(".", tree / "around");
             mp3("up/w.mp3");
             fs::create_symlink("../..", tree / "up/up");
         },
         [&](const Listing &listing, const DisclistRun &) {
             for (const char *name : {"self.mp3", "ping.mp3", "pong.mp3", "around", "up/up"})
                 EXPECT_TRUE(listing.has(name)) << name;
             EXPECT_TRUE(listing.has("up/" + mp3Renamed));
         },
         ""},
#endif
#if defined(_WIN32)
        {"files named as devices (CON.mp3, NUL.ogg)",
         [&] {
             // Only a path of the "\\?\" form makes such a file; a plain path opens the device.
             write("CON.mp3", mp3Witness);
             write("NUL.ogg", oggWitness);
             mp3("after.mp3");
         },
         [&](const Listing &listing, const DisclistRun &) {
             for (const char *name : {"CON.mp3", "NUL.ogg"}) EXPECT_TRUE(listing.has(name)) << name;
             EXPECT_FALSE(listing.has("after.mp3"));
         },
         ""},
#endif
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        c.build();
        if (::testing::Test::HasFatalFailure()) return;
        DisclistRun result = run(c.prefix);
        Listing listing = expectListing(result);
        c.check(listing, result);
        // The next case starts from the witnesses alone.
        for (const auto &item : fs::directory_iterator(tree)) {
            std::string name = item.path().filename().string();
            if (name == "aa witness.mp3" || name == "zz witness.ogg") continue;
            removeTree(item.path());
        }
    }
}

// A file that grows and shrinks while the renamers read it: a thread rewrites it without
// pause (a tagged file, cut to a few bytes, grown with zeros, cut in its tag) while disclist
// runs again and again. Whatever each read sees, the run ends normally and the rest is renamed.
// (On Windows a rewrite or a cut fails while a reader holds the file without sharing it for
// writing; the rounds that do get through are the test.)
TEST_F(HostileTrees, FilesThatGrowAndShrinkWhileTheyAreRead) {
    fs::path mp3File = tree / "changing.mp3";
    fs::path oggFile = tree / "changing.ogg";
    std::atomic<bool> stop{false};
    std::thread churn([&] {
        std::string zeros(200000, '\0');
        for (unsigned round = 0; !stop; ++round) {
            for (const auto &file : {mp3File, oggFile}) {
                const std::string &witness = file == mp3File ? mp3Witness : oggWitness;
                std::ofstream out(file, std::ios::binary | std::ios::trunc);
                switch (round % 4) {
                case 0:
                    out << witness;
                    break;
                case 1:
                    out << witness.substr(0, 7);
                    break;
                case 2:
                    out << witness << zeros;
                    break;
                default:
                    out << witness.substr(0, witness.size() - 60);
                    break;
                }
                out.flush();
                std::error_code ignored;
                fs::resize_file(file, (round * 7919) % (witness.size() + 1), ignored);
            }
        }
    });
    for (int attempt = 0; attempt < 15; ++attempt) {
        SCOPED_TRACE(attempt);
        Listing listing = expectListing(run());
        EXPECT_EQ(4u, listing.root["entries"].items.size());
    }
    stop = true;
    churn.join();
}
