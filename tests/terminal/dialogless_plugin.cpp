// A plug-in for the settings command's error test: it accepts the record and keeps a value
// under its key, but has no dialog resource, so its dialog cannot be shown (-1).
#include "frame/filefilter.h"
#include "frame/module_instance.h"

namespace {

INT_PTR CALLBACK noDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

} // namespace

extern "C" int32_t __cdecl FileFilterInitialize(FileFilterInfo *info) {
    if (!info || info->version != 2) return 0;
    return 1;
}
extern "C" int32_t __cdecl FileFilterUserInterface(FileFilterInfo *info, HWND parent) {
    return static_cast<int32_t>(DialogBoxParamA(moduleInstance, MAKEINTRESOURCEA(101), parent,
                                                noDialogProc, reinterpret_cast<LPARAM>(info)));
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
    // Written whether or not anything changed, as every plug-in does.
    DWORD one = 1;
    return RegSetValueExA(info->settingsKey, "written", 0, REG_DWORD,
                          reinterpret_cast<const BYTE *>(&one), sizeof one);
}
