// A plug-in for the read-ahead tests (Linux only): for each file of the listing, in the
// renamers' walk, it looks whether the pages that a renamer reads (the first and the last
// 16 KiB) are in the system's cache at the moment it opens the file (mincore on a mapping,
// which reads nothing), then reads a few bytes as a renamer would, and pauses 3 ms,
// as a renamer's work on a file takes a while. Each file's comment becomes "cached" or "cold",
// with "/other" added when the plug-in was called on another thread than the process's first.
#include "frame/filefilter.h"

#include <windows.h>

#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

bool onFirstThread() {
    return syscall(SYS_gettid) == getpid();
}

bool cached(const unsigned char *pages, size_t from, size_t to, size_t pageSize) {
    for (size_t page = from / pageSize; page * pageSize < to; ++page)
        if (!(pages[page] & 1)) return false;
    return true;
}

bool headAndTailCached(int descriptor, size_t size) {
    void *mapping = mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor, 0);
    if (mapping == MAP_FAILED) return false;
    size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> pages((size + pageSize - 1) / pageSize);
    bool whole = mincore(mapping, size, pages.data()) == 0;
    const size_t window = 16384;
    bool result = whole && cached(pages.data(), 0, size < window ? size : window, pageSize) &&
                  cached(pages.data(), size > window ? size - window : 0, size, pageSize);
    munmap(mapping, size);
    return result;
}

void record(FileList *list, const std::string &path, bool firstThread) {
    for (uint32_t i = 0; i < list->count; ++i) {
        FileEntry *entry = &list->entries[i];
        std::string entryPath = path + "/" + entry->name;
        if (entry->children) {
            record(entry->children, entryPath, firstThread);
            continue;
        }
        if (entry->isDirectory || entry->size <= 0) continue;
        int descriptor = open(entryPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) continue;
        struct stat status;
        bool hot = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                   status.st_size > 0 && headAndTailCached(descriptor, size_t(status.st_size));
        char bytes[16];
        if (pread(descriptor, bytes, sizeof bytes, 0) < 0) hot = false;
        close(descriptor);
        strcpy(entry->comment, hot ? "cached" : "cold");
        if (!firstThread || !onFirstThread()) strcat(entry->comment, "/other");
        timespec pause = {0, 3000000};
        nanosleep(&pause, nullptr);
    }
}

} // namespace

extern "C" int32_t __cdecl FileFilterInitialize(FileFilterInfo *info) {
    if (!info || info->version != FILEFILTER_VERSION || !onFirstThread()) return 0;
    return 1;
}
extern "C" int32_t __cdecl FileFilterUserInterface(FileFilterInfo *info, HWND parent) {
    (void)info;
    (void)parent;
    return 0;
}
extern "C" FileList *__cdecl FileFilterExecute(FileFilterInfo *info, FileList *list, uint32_t passA,
                                               uint32_t passB, const char *path) {
    (void)info;
    (void)passA;
    (void)passB;
    record(list, path, onFirstThread());
    return list;
}
extern "C" int32_t __cdecl FileFilterUninitialize(FileFilterInfo *info) {
    (void)info;
    return 0;
}
