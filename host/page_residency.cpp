#include "page_residency.h"

#if !defined(_WIN32)
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Whether every page of [from, to) of the mapped file is in the cache.
bool pagesCached(const unsigned char *mapping, uint64_t from, uint64_t to, uint64_t pageSize) {
    if (from >= to) return true;
    uint64_t first = from / pageSize * pageSize;
    std::vector<unsigned char> pages(size_t((to - first + pageSize - 1) / pageSize));
    if (mincore(const_cast<unsigned char *>(mapping) + first, size_t(to - first), pages.data()) !=
        0)
        return false;
    return std::all_of(pages.begin(), pages.end(), [](unsigned char page) { return page & 1; });
}

} // namespace

bool bytesCached(int descriptor, uint64_t size, uint64_t headBytes, uint64_t tailBytes) {
    long pageSize = sysconf(_SC_PAGESIZE);
    if (pageSize <= 0 || size == 0 || size > SIZE_MAX) return false;
    void *mapping = mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED, descriptor, 0);
    if (mapping == MAP_FAILED) return false;
    const unsigned char *bytes = static_cast<const unsigned char *>(mapping);
    uint64_t page = uint64_t(pageSize);
    bool cached = pagesCached(bytes, 0, std::min(size, headBytes), page) &&
                  pagesCached(bytes, size - std::min(size, tailBytes), size, page);
    munmap(mapping, size_t(size));
    return cached;
}
#endif
