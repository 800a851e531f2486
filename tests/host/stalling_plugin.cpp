// A plug-in for the read-ahead's bound: it opens the first files of the root listing as the
// renamers do (a byte read from each) and then stalls, as a pass does on a slow file, without
// opening another. The read-ahead pool must stay a bounded distance beyond the last file opened.
#include "frame/filefilter.h"
#include "frame/open_file.h"
#include "frame/path_join.h"

#include <windows.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <chrono>
#include <thread>

enum { stallerOpens = 40 }; // the files opened before the stall

extern "C" int32_t __cdecl FileFilterInitialize(FileFilterInfo *info) {
    if (!info || info->version != FILEFILTER_VERSION) return 0;
    return 1;
}
extern "C" int32_t __cdecl FileFilterUserInterface(FileFilterInfo *info, HWND parent) {
    (void)info;
    (void)parent;
    return 0;
}
extern "C" FileList *__cdecl FileFilterExecute(FileFilterInfo *info, FileList *list, uint32_t passA,
                                               uint32_t passB, const char *path) {
    (void)passA;
    (void)passB;
    (void)info;
    for (uint32_t i = 0; i < list->count && i < stallerOpens; ++i) {
        char file[1024];
        if (!joinPath(file, sizeof file, path, list->entries[i].name, true)) continue;
        uint64_t length = 0;
        int descriptor = openRegularFileDescriptor(file, &length);
        if (descriptor < 0) continue;
        char byte;
#if defined(_WIN32)
        int got = _read(descriptor, &byte, 1);
#else
        int got = int(read(descriptor, &byte, 1));
#endif
        (void)got;
        closeFileDescriptor(descriptor);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return list;
}
extern "C" int32_t __cdecl FileFilterUninitialize(FileFilterInfo *info) {
    (void)info;
    return 0;
}
