// Which files the read-ahead takes for cached: only those whose head and tail windows are in the
// system's cache whole. Each case drops a file from the cache and reads ranges of it back with
// the kernel's own readahead turned off, so that exactly those pages are cached.
#include "host/page_residency.h"
#include "support/page_cache.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

struct Range {
    uint64_t from, to;
};

struct ResidencyCase {
    const char *what;
    uint64_t size;
    std::vector<Range> read;
    bool cached;
};

const uint64_t kib = 1024;

TEST(PageResidency, OnlyWholeHeadAndTailWindowsCount) {
    const uint64_t head = 32 * kib, tail = 16 * kib;
    const std::vector<ResidencyCase> cases = {
        {"nothing cached", 200 * kib, {}, false},
        {"the whole file", 200 * kib, {{0, 200 * kib}}, true},
        {"both windows, not the middle",
         200 * kib,
         {{0, head}, {200 * kib - tail, 200 * kib}},
         true},
        {"the head only", 200 * kib, {{0, head}}, false},
        {"the tail only", 200 * kib, {{200 * kib - tail, 200 * kib}}, false},
        // A first and a last byte in the cache say nothing of the pages between them.
        {"the first and last page", 200 * kib, {{0, 1}, {200 * kib - 1, 200 * kib}}, false},
        {"the head but one page",
         200 * kib,
         {{0, 16 * kib}, {20 * kib, head}, {184 * kib, 200 * kib}},
         false},
        {"a file shorter than a page", 100, {{0, 100}}, true},
        {"a file shorter than the windows", 40 * kib, {{0, 40 * kib}}, true},
        {"half of a short file", 40 * kib, {{0, 20 * kib}}, false},
    };
    ScratchDirectory scratch{"residency"};
    for (const ResidencyCase &test : cases) {
        SCOPED_TRACE(test.what);
        std::filesystem::path path = scratch.file(std::string("f-") + test.what, size_t(test.size));
        ASSERT_TRUE(dropFromPageCache(path));
        int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(descriptor, 0);
        if (bytesCached(descriptor, test.size, test.size, 0) && test.size > 0) {
            close(descriptor);
            GTEST_SKIP() << "the files stay cached when dropped (tmpfs?): nothing to see";
        }
        // Only the pages asked for: no readahead around them.
        ASSERT_EQ(0, posix_fadvise(descriptor, 0, 0, POSIX_FADV_RANDOM));
        std::vector<char> buffer(size_t(test.size));
        for (const Range &range : test.read)
            ASSERT_EQ(
                ssize_t(range.to - range.from),
                pread(descriptor, buffer.data(), size_t(range.to - range.from), off_t(range.from)));
        // Asked twice, both ways: asking reads nothing, so the answer stays.
        for (int ask = 0; ask < 2; ++ask) {
            EXPECT_EQ(test.cached, bytesCached(descriptor, test.size, head, tail));
            EXPECT_EQ(test.cached, bytesCachedByMapping(descriptor, test.size, head, tail));
        }
        close(descriptor);
    }
}

} // namespace
#endif
