// A plug-in for the host's settings tests: it changes no entry, reads the values "v" (a dword)
// and "t" (a text of at most 31 bytes and its NUL) from its key and writes back those it found,
// as a plug-in keeps its settings. The host's --set checks see which values it uses and how
// large a buffer it reads "t" with.
#include "frame/filefilter.h"

#include <windows.h>

namespace {
DWORD number = 0;
char text[32];
bool hasNumber = false, hasText = false;
DWORD textSize = 0;
} // namespace

extern "C" int32_t __cdecl FileFilterInitialize(FileFilterInfo *info) {
    if (!info || info->version != FILEFILTER_VERSION) return 0;
    DWORD size = sizeof number;
    hasNumber = RegQueryValueExA(info->settingsKey, "v", nullptr, nullptr,
                                 reinterpret_cast<BYTE *>(&number), &size) == ERROR_SUCCESS;
    textSize = sizeof text;
    hasText = RegQueryValueExA(info->settingsKey, "t", nullptr, nullptr,
                               reinterpret_cast<BYTE *>(text), &textSize) == ERROR_SUCCESS;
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
    (void)path;
    return list;
}
extern "C" int32_t __cdecl FileFilterUninitialize(FileFilterInfo *info) {
    if (hasNumber)
        RegSetValueExA(info->settingsKey, "v", 0, REG_DWORD, reinterpret_cast<BYTE *>(&number),
                       sizeof number);
    if (hasText)
        RegSetValueExA(info->settingsKey, "t", 0, REG_SZ, reinterpret_cast<BYTE *>(text), textSize);
    return 0;
}
