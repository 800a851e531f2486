#include "page_residency.h"

#if !defined(_WIN32)
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <vector>

namespace {

// cachestat(2): the same number on every architecture; glibc 2.36 has no wrapper for it.
#if !defined(__NR_cachestat)
#define __NR_cachestat 451
#endif
struct CachestatRange {
    uint64_t offset, length;
};
struct Cachestat {
    uint64_t cached, dirty, writeback, evicted, recentlyEvicted;
};
std::atomic<bool> noCachestat{false}; // the kernel has none (ENOSYS): not asked again

uint64_t pageSize() {
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? uint64_t(size) : 4096;
}

// Whether the pages of [from, to) are all cached: 1 or 0, or -1 when cachestat gives no answer.
// It counts the pages that the range touches, the first and last in part too.
int countedCached(int descriptor, uint64_t from, uint64_t to, uint64_t page) {
    if (from >= to) return 1;
    CachestatRange range{from, to - from};
    Cachestat counts{};
    if (syscall(__NR_cachestat, descriptor, &range, &counts, 0) != 0) {
        if (errno == ENOSYS) noCachestat = true;
        return -1;
    }
    return counts.cached >= (to - 1) / page - from / page + 1;
}

// Whether every page of [from, to) of the mapped file is in the cache.
bool pagesCached(const unsigned char *mapping, uint64_t from, uint64_t to, uint64_t page) {
    if (from >= to) return true;
    uint64_t first = from / page * page;
    std::vector<unsigned char> pages(size_t((to - first + page - 1) / page));
    if (mincore(const_cast<unsigned char *>(mapping) + first, size_t(to - first), pages.data()) !=
        0)
        return false;
    return std::all_of(pages.begin(), pages.end(), [](unsigned char bits) { return bits & 1; });
}

} // namespace

bool bytesCached(int descriptor, uint64_t size, uint64_t headBytes, uint64_t tailBytes) {
    if (size == 0) return false;
    if (!noCachestat) {
        uint64_t page = pageSize();
        int head = countedCached(descriptor, 0, std::min(size, headBytes), page);
        if (head == 0) return false;
        int tail =
            head < 0 ? -1 : countedCached(descriptor, size - std::min(size, tailBytes), size, page);
        if (tail >= 0) return tail == 1;
    }
    return bytesCachedByMapping(descriptor, size, headBytes, tailBytes);
}

bool bytesCachedByMapping(int descriptor, uint64_t size, uint64_t headBytes, uint64_t tailBytes) {
    if (size == 0 || size > SIZE_MAX) return false;
    void *mapping = mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, descriptor, 0);
    if (mapping == MAP_FAILED) return false;
    const unsigned char *bytes = static_cast<const unsigned char *>(mapping);
    uint64_t page = pageSize();
    bool cached = pagesCached(bytes, 0, std::min(size, headBytes), page) &&
                  pagesCached(bytes, size - std::min(size, tailBytes), size, page);
    munmap(mapping, size_t(size));
    return cached;
}
#endif
