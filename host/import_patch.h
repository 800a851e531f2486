// Watching or serving a loaded plug-in's calls into a system library without changing the
// plug-in: the slot through which it calls the function (a Windows module's import address
// table, an ELF module's global offset table) is pointed at a function of the host's for a
// while, and restored afterwards.
#pragma once

#include <windows.h>

#include <cstdint>

struct ImportPatch {
    void **slot = nullptr; // null: nothing patched
    void *original = nullptr;
    // ELF: the part of the module that the loader made read-only once bound (PT_GNU_RELRO); a
    // slot in it is made writable for the write and read-only again after.
    uintptr_t readOnlyFrom = 0, readOnlyTo = 0;
};

// Points the slot through which module calls function (by name) of dll at replacement; the
// function that the loader bound goes to *real. False, with nothing changed, when module imports
// no such function by name or the slot cannot be written. An ELF module's imports name no
// library: dll is not asked there, and the module must have been loaded with every symbol bound
// (the subset's LoadLibraryA does so).
bool patchImport(HMODULE module, const char *dll, const char *function, void *replacement,
                 ImportPatch *patch, void **real);

// Puts back what patchImport replaced; nothing when nothing was patched.
void restoreImport(ImportPatch *patch);
