// The read-ahead's bound, seen from outside on both builds: the pool keeps a bounded number of
// files ahead of the last file that the plug-in opened (test_staller opens the first files and
// then stalls), instead of reading the whole tree. A file read by anyone gets a new access time;
// each file's is set two days back before the run and compared after it. Where the system does
// not keep access times (noatime, or Windows with their updates off) the test is skipped.
#include "host/run_disclist.h"
#include "support/page_cache.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The file's last access time (100 ns or 1 ns units), or 0 when it cannot be read.
uint64_t accessTime(const fs::path &path) {
#if defined(_WIN32)
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return uint64_t(data.ftLastAccessTime.dwHighDateTime) << 32 |
           data.ftLastAccessTime.dwLowDateTime;
#else
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return 0;
    return uint64_t(status.st_atim.tv_sec) * 1000000000u + uint64_t(status.st_atim.tv_nsec);
#endif
}

// Sets the file's access time two days back (past the system's daily update of it), leaving
// its modification time; false when it cannot.
bool ageAccessTime(const fs::path &path) {
#if defined(_WIN32)
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    uint64_t old =
        (uint64_t(now.dwHighDateTime) << 32 | now.dwLowDateTime) - uint64_t(2 * 86400) * 10000000u;
    FILETIME aged{DWORD(old), DWORD(old >> 32)};
    bool set = SetFileTime(file, nullptr, &aged, nullptr) != 0;
    CloseHandle(file);
    return set;
#else
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 2 * 86400;
    times[1].tv_nsec = UTIME_OMIT;
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
#endif
}

struct ReadAheadBound : ::testing::Test {
    ScratchDirectory scratch{"read-ahead-bound"};
    fs::path tree = scratch.path() / "tree";
    std::vector<fs::path> files;
    std::vector<uint64_t> aged; // each file's access time once set back
    // Beyond the pool's bound of 64 files, whatever the 40 files that test_staller opens.
    static constexpr size_t fileCount = 200;

    void SetUp() override {
        // Larger than a head and a tail window together, all in one directory.
        for (size_t i = 0; i < fileCount; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "f%03u", unsigned(i));
            files.push_back(scratch.file("tree/" + std::string(name), 70000));
        }
    }

    // Whether a read shows in the access time here.
    bool accessTimesKept() {
        fs::path probe = scratch.file("probe", 100);
        if (!ageAccessTime(probe)) return false;
        uint64_t before = accessTime(probe);
        char byte = 0;
        std::ifstream(probe, std::ios::binary).read(&byte, 1);
        return accessTime(probe) > before;
    }

    void ageAll() {
        aged.clear();
        for (const auto &file : files) {
            ASSERT_TRUE(ageAccessTime(file)) << file;
            aged.push_back(accessTime(file));
        }
    }

    size_t filesRead() {
        size_t count = 0;
        for (size_t i = 0; i < files.size(); ++i) count += accessTime(files[i]) > aged[i];
        return count;
    }

    DisclistRun run(const std::string &threads) {
#if !defined(_WIN32)
        // Cold, as the pool leaves a tree that is cached whole to the system.
        EXPECT_TRUE(dropFromPageCache(files));
#endif
        return runDisclist({"--settings", (scratch.path() / "none.reg").string(), "--no-save",
                            "--plugin", "test_staller", "--read-ahead", threads, "--format", "json",
                            tree.string()},
                           scratch.path());
    }
};

TEST_F(ReadAheadBound, ThePoolStaysABoundedDistanceBeyondTheLastFileOpened) {
    if (!accessTimesKept()) GTEST_SKIP() << "reads leave the access times as they were";

    // Without read-ahead only the plug-in's own reads show: the 40 files it opened.
    ASSERT_NO_FATAL_FAILURE(ageAll());
    DisclistRun off = run("0");
    ASSERT_EQ(0, off.status) << off.err;
    ASSERT_EQ(40u, filesRead());

    // With it, the pool stops 64 files beyond the 40th: 104 of the 200.
    ASSERT_NO_FATAL_FAILURE(ageAll());
    DisclistRun on = run("4");
    ASSERT_EQ(0, on.status) << on.err;
    size_t read = filesRead();
    EXPECT_LE(read, 104u + 4u) << "the pool ran ahead through the tree";
    // It has followed the plug-in past its first 64 files: each open is reported on the
    // plug-in's thread before the open returns (Windows: its CreateFileA; Linux: its open()).
    EXPECT_GT(read, 64u) << "the pool did not follow the plug-in's opens";
    EXPECT_EQ(off.out, on.out);
}

} // namespace
