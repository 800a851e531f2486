#include "import_patch.h"

#if defined(_WIN32)
#include <cstring>

namespace {

bool writeSlot(void **slot, void *value) {
    DWORD old = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old)) return false;
    *slot = value;
    VirtualProtect(slot, sizeof *slot, old, &old);
    return true;
}

// The import address table slot through which module calls name of dll, or null. The slots are
// found by name through the import lookup table, as the loader bound them. IMAGE_NT_HEADERS and
// IMAGE_THUNK_DATA are the module's own width: the host loads only plug-ins of its own.
void **importSlot(HMODULE module, const char *dll, const char *name) {
    BYTE *base = reinterpret_cast<BYTE *>(module);
    auto *dos = reinterpret_cast<IMAGE_DOS_HEADER *>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
    auto *headers = reinterpret_cast<IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &directory =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return nullptr;
    for (auto *import =
             reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + directory.VirtualAddress);
         import->Name != 0; ++import) {
        if (_stricmp(reinterpret_cast<const char *>(base + import->Name), dll) != 0) continue;
        if (import->OriginalFirstThunk == 0) continue; // bound by ordinal only: no names
        auto *names = reinterpret_cast<IMAGE_THUNK_DATA *>(base + import->OriginalFirstThunk);
        auto *slots = reinterpret_cast<IMAGE_THUNK_DATA *>(base + import->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto *byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char *>(byName->Name), name) == 0)
                return reinterpret_cast<void **>(&slots->u1.Function);
        }
    }
    return nullptr;
}

} // namespace

bool patchImport(HMODULE module, const char *dll, const char *function, void *replacement,
                 ImportPatch *patch, void **real) {
    void **slot = importSlot(module, dll, function);
    if (!slot) return false;
    void *original = *slot;
    if (!writeSlot(slot, replacement)) return false;
    patch->slot = slot;
    patch->original = original;
    *real = original;
    return true;
}

void restoreImport(ImportPatch *patch) {
    if (patch->slot) writeSlot(patch->slot, patch->original);
    patch->slot = nullptr;
}
#endif
