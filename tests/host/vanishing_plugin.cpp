// A plug-in for the hostile-tree tests, run before the renamers: it deletes from the disk every
// file of the root listing whose name starts with "vanish", so that those entries name files
// that are gone by the time the next plug-in's pass opens them.
#include "frame/filefilter.h"

#include <stdio.h>
#include <string.h>

#include <string>

extern "C" int32_t __cdecl FileFilterInitialize(FileFilterInfo *info) {
    if (!info || info->version != 2) return 0;
    strcpy(info->displayName, "Vanisher");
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
#if defined(_WIN32)
    const char separator = '\\';
#else
    const char separator = '/';
#endif
    for (uint32_t index = 0; index < list->count; ++index) {
        const FileEntry &entry = list->entries[index];
        if (!entry.children && strncmp(entry.name, "vanish", 6) == 0)
            remove((std::string(path) + separator + entry.name).c_str());
    }
    return list;
}
extern "C" int32_t __cdecl FileFilterUninitialize(FileFilterInfo *info) {
    (void)info;
    return 0;
}
