// The read-ahead seen from a plug-in (Linux only): test_cache_recorder notes, for each file it
// opens, whether the bytes that a renamer reads are already in the system's cache. The tree's
// files are dropped from the cache before each run.
#include "host/run_disclist.h"
#include "support/page_cache.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

size_t countOf(const std::string &text, const std::string &what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

struct ReadAheadForPlugins : ::testing::Test {
    ScratchDirectory scratch{"read-ahead"};
    fs::path tree = scratch.path() / "tree";
    std::vector<fs::path> files;
    static constexpr size_t fileCount = 150;

    void SetUp() override {
        // Files larger than the head and tail windows together, in nested directories, with
        // an empty file and a pipe among them (neither is read ahead).
        for (size_t i = 0; i < fileCount; ++i) {
            std::string directory = i < 50 ? "" : i < 100 ? "b/" : "b/c/";
            files.push_back(scratch.file("tree/" + directory + "f" + std::to_string(i), 70000));
        }
        scratch.file("tree/b/empty", 0);
        ASSERT_EQ(0, mkfifo((tree / "b" / "pipe").c_str(), 0600));
    }

    // Drops the files from the cache: true when the system let every one go.
    bool dropFromCache() { return dropFromPageCache(files); }

    // How many of the files have their first page in the cache.
    size_t filesCached() {
        size_t count = 0;
        long pageSize = sysconf(_SC_PAGESIZE);
        for (const auto &file : files) {
            int descriptor = open(file.c_str(), O_RDONLY);
            if (descriptor < 0) continue;
            void *mapping = mmap(nullptr, size_t(pageSize), PROT_READ, MAP_SHARED, descriptor, 0);
            unsigned char page = 0;
            if (mapping != MAP_FAILED) {
                if (mincore(mapping, size_t(pageSize), &page) == 0 && (page & 1)) ++count;
                munmap(mapping, size_t(pageSize));
            }
            close(descriptor);
        }
        return count;
    }

    DisclistRun run(const std::string &threads, const char *plugin = "test_cache_recorder") {
        return runDisclist({"--settings", (scratch.path() / "none.reg").string(), "--no-save",
                            "--plugin", plugin, "--read-ahead", threads, "--format", "json",
                            tree.string()},
                           scratch.path());
    }
};

TEST_F(ReadAheadForPlugins, NearlyEveryFileIsCachedWhenThePluginOpensIt) {
    ASSERT_TRUE(dropFromCache());
    DisclistRun off = run("0");
    ASSERT_EQ(0, off.status) << off.err;
    ASSERT_EQ(fileCount, countOf(off.out, "\"cold\"") + countOf(off.out, "\"cached\"")) << off.out;
    // Where the system keeps the files in memory whatever is asked (tmpfs), nothing shows.
    if (countOf(off.out, "\"cold\"") < fileCount * 9 / 10)
        GTEST_SKIP() << "the files stay cached when dropped (tmpfs?): nothing to see";

    ASSERT_TRUE(dropFromCache());
    DisclistRun on = run("4");
    ASSERT_EQ(0, on.status) << on.err;
    EXPECT_EQ(0u, countOf(on.out, "/other")) << "a plug-in was called off the main thread";
    size_t cached = countOf(on.out, "\"cached\"");
    EXPECT_GE(cached, fileCount * 9 / 10) << on.out;
    EXPECT_EQ(off.err, on.err);
}

// A tree cached in part, as after a run stopped part-way: over the cached files the pool finds
// nothing to do and only probes now and then, and it reads ahead again where the files are not
// cached. In name order the walk begins with b/c (f100 to f149): those are cached, the rest not.
TEST_F(ReadAheadForPlugins, ThePoolReadsAheadAgainWhereTheCachedFilesEnd) {
    ASSERT_TRUE(dropFromCache());
    if (filesCached() > fileCount / 10)
        GTEST_SKIP() << "the files stay cached when dropped (tmpfs?): nothing to see";
    for (size_t i = 100; i < fileCount; ++i) {
        std::ifstream file(files[i], std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
    }

    DisclistRun on = run("4");
    ASSERT_EQ(0, on.status) << on.err;
    // Each file's line: {"name": "fN", "comment": "cached" or "cold", ...}.
    size_t seen = 0, coldOnesCached = 0;
    const std::string key = "{\"name\": \"f";
    for (size_t at = on.out.find(key); at != std::string::npos; at = on.out.find(key, at + 1)) {
        size_t number = std::stoul(on.out.substr(at + key.size()));
        std::string entry = on.out.substr(at, on.out.find('\n', at) - at);
        ++seen;
        if (number < 100) coldOnesCached += entry.find("\"cached\"") != std::string::npos;
    }
    ASSERT_EQ(fileCount, seen) << on.out;
    EXPECT_GE(coldOnesCached, 100u * 9 / 10) << on.out;
}

// The pool hands the plug-in its descriptor of a file it read ahead only when the path still
// names that file unchanged: test_replacer replaces or removes files after the pool has opened
// them and before it opens them itself, and must find each as it is then.
TEST_F(ReadAheadForPlugins, APluginOpensEachFileAsItIsThen) {
    ASSERT_TRUE(dropFromCache());
    DisclistRun on = run("4", "test_replacer");
    ASSERT_EQ(0, on.status) << on.err;
    // The plug-in's walk is the listing's: in name order, b/c (f100 to f149), b (f50 to f99),
    // then the top (f0 to f49), each directory's files in name order ("f0", "f1", "f10", ...).
    std::vector<std::string> walk;
    for (const char *directory : {"b/c/", "b/", ""}) {
        std::vector<std::string> names;
        for (size_t i = 0; i < fileCount; ++i) {
            std::string name = "f" + std::to_string(i);
            std::string relative = fs::relative(files[i], tree).generic_string();
            if (relative == directory + name) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        walk.insert(walk.end(), names.begin(), names.end());
    }
    ASSERT_EQ(fileCount, walk.size());
    for (size_t position = 0; position < walk.size(); ++position) {
        const char *expected = position >= 8 && position % 3 == 1   ? "new"
                               : position >= 8 && position % 3 == 2 ? "gone"
                                                                    : "old";
        std::string line = "{\"name\": \"" + walk[position] + "\", \"comment\": \"";
        size_t at = on.out.find(line);
        ASSERT_NE(std::string::npos, at) << walk[position] << "\n" << on.out;
        EXPECT_EQ(expected, on.out.substr(at + line.size(), std::strlen(expected)))
            << walk[position] << " at " << position;
    }
}

// The pool keeps close to the pass: while a plug-in reads nothing (test_sleeper only sleeps),
// it reads ahead a bounded number of files, not the whole tree.
TEST_F(ReadAheadForPlugins, ThePoolStaysCloseToAPassThatReadsNothing) {
    ASSERT_TRUE(dropFromCache());
    if (filesCached() > fileCount / 10)
        GTEST_SKIP() << "the files stay cached when dropped (tmpfs?): nothing to see";
    DisclistRun result = run("4", "test_sleeper");
    ASSERT_EQ(0, result.status) << result.err;
    size_t cached = filesCached();
    EXPECT_GT(cached, 0u) << "nothing was read ahead";
    EXPECT_LT(cached, fileCount / 2) << "the pool ran ahead through the whole tree";
}

} // namespace
