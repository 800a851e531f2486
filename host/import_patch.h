// Watching a loaded plug-in's calls into a system DLL without changing the plug-in: the slot of
// its import address table through which it calls the function is pointed at a recorder of the
// host's for a while, and restored afterwards. Windows only: elsewhere the Win32 subset reports
// the calls itself.
#pragma once

#include <windows.h>

#if defined(_WIN32)
struct ImportPatch {
    void **slot = nullptr; // null: nothing patched
    void *original = nullptr;
};

// Points the slot through which module calls function (by name) of dll at replacement; the
// function that the loader bound goes to *real. False, with nothing changed, when module imports
// no such function by name or the slot cannot be written.
bool patchImport(HMODULE module, const char *dll, const char *function, void *replacement,
                 ImportPatch *patch, void **real);

// Puts back what patchImport replaced; nothing when nothing was patched.
void restoreImport(ImportPatch *patch);
#endif
