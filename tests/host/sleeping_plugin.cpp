// A plug-in for the host's progress tests: its pass takes a while (it sleeps), as a renamer's
// pass over a large tree does, and then marks each entry of the root listing with the comment
// "slept" (a run that changes nothing would end in the host's notice). With its value "stranger"
// set to a non-zero dword it then returns a listing of its own, on which the host warns.
#include "frame/filefilter.h"

#include <windows.h>

#include <string.h>

#include <chrono>
#include <thread>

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
    (void)path;
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));
    for (uint32_t i = 0; i < list->count; ++i) strcpy(list->entries[i].comment, "slept");
    DWORD stranger = 0, size = sizeof stranger;
    if (RegQueryValueExA(info->settingsKey, "stranger", nullptr, nullptr,
                         reinterpret_cast<BYTE *>(&stranger), &size) == ERROR_SUCCESS &&
        stranger != 0) {
        static FileList own{};
        return &own;
    }
    return list;
}
extern "C" int32_t __cdecl FileFilterUninitialize(FileFilterInfo *info) {
    (void)info;
    return 0;
}
