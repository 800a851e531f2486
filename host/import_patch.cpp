#include "import_patch.h"

#if defined(_WIN32)
#include <cstring>

namespace {

bool writeSlot(void **slot, void *value, const ImportPatch &) {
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
#else
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace {

// The relocations through which a module's code calls a function of another object: its
// procedure linkage table's slots, and (built without one) the global offset table's.
#if defined(__x86_64__)
enum { callSlot = R_X86_64_JUMP_SLOT, dataSlot = R_X86_64_GLOB_DAT };
#elif defined(__i386__)
enum { callSlot = R_386_JMP_SLOT, dataSlot = R_386_GLOB_DAT };
#elif defined(__aarch64__)
enum { callSlot = R_AARCH64_JUMP_SLOT, dataSlot = R_AARCH64_GLOB_DAT };
#else
enum { callSlot = -1, dataSlot = -1 };
#endif

// A relocation's info word: its symbol's number and its type, packed by the width.
#if UINTPTR_MAX > 0xffffffffu
size_t relocationSymbol(uint64_t info) {
    return size_t(ELF64_R_SYM(info));
}
int relocationType(uint64_t info) {
    return int(ELF64_R_TYPE(info));
}
#else
size_t relocationSymbol(uint32_t info) {
    return size_t(ELF32_R_SYM(info));
}
int relocationType(uint32_t info) {
    return int(ELF32_R_TYPE(info));
}
#endif

struct Found {
    dev_t device;
    ino_t inode;
    dl_phdr_info info;
    bool found;
};

// The loaded object mapped from the file of module (compared by device and inode, whatever the
// spelling of its path).
int findObject(dl_phdr_info *info, size_t, void *data) {
    Found *wanted = static_cast<Found *>(data);
    struct stat status;
    if (!info->dlpi_name || !info->dlpi_name[0] || stat(info->dlpi_name, &status) != 0) return 0;
    if (status.st_dev != wanted->device || status.st_ino != wanted->inode) return 0;
    wanted->info = *info;
    wanted->found = true;
    return 1;
}

// The loader rewrites most addresses of a shared object's dynamic section to where the object
// lies; where it does not (some machines), they are offsets from its base.
uintptr_t loadedAddress(uintptr_t base, uintptr_t address) {
    return address < base ? base + address : address;
}

template <typename Relocation>
void **slotIn(uintptr_t base, const Relocation *relocations, size_t bytes,
              const ElfW(Sym) * symbols, const char *names, const char *name, int type) {
    for (size_t i = 0; i < bytes / sizeof(Relocation); ++i) {
        const Relocation &relocation = relocations[i];
        if (relocationType(relocation.r_info) != type) continue;
        const ElfW(Sym) &symbol = symbols[relocationSymbol(relocation.r_info)];
        if (std::strcmp(names + symbol.st_name, name) == 0)
            return reinterpret_cast<void **>(base + relocation.r_offset);
    }
    return nullptr;
}

void **importSlot(HMODULE module, const char *name, ImportPatch *patch) {
    if (callSlot < 0) return nullptr;
    char path[4096];
    DWORD length = GetModuleFileNameA(module, path, sizeof path);
    if (length == 0 || length >= sizeof path) return nullptr;
    struct stat status;
    if (stat(path, &status) != 0) return nullptr;
    Found object{status.st_dev, status.st_ino, {}, false};
    dl_iterate_phdr(findObject, &object);
    if (!object.found) return nullptr;
    uintptr_t base = object.info.dlpi_addr;
    const ElfW(Dyn) *dynamic = nullptr;
    for (int i = 0; i < object.info.dlpi_phnum; ++i) {
        const ElfW(Phdr) &header = object.info.dlpi_phdr[i];
        if (header.p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn) *>(base + header.p_vaddr);
        if (header.p_type == PT_GNU_RELRO) {
            patch->readOnlyFrom = base + header.p_vaddr;
            patch->readOnlyTo = patch->readOnlyFrom + header.p_memsz;
        }
    }
    if (!dynamic) return nullptr;
    uintptr_t symbols = 0, names = 0, plt = 0, rel = 0;
    size_t pltBytes = 0, relBytes = 0;
    bool pltIsRela = sizeof(void *) == 8;
    for (const ElfW(Dyn) *entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
        switch (entry->d_tag) {
        case DT_SYMTAB:
            symbols = loadedAddress(base, entry->d_un.d_ptr);
            break;
        case DT_STRTAB:
            names = loadedAddress(base, entry->d_un.d_ptr);
            break;
        case DT_JMPREL:
            plt = loadedAddress(base, entry->d_un.d_ptr);
            break;
        case DT_PLTRELSZ:
            pltBytes = entry->d_un.d_val;
            break;
        case DT_PLTREL:
            pltIsRela = entry->d_un.d_val == DT_RELA;
            break;
        case DT_RELA:
        case DT_REL:
            rel = loadedAddress(base, entry->d_un.d_ptr);
            break;
        case DT_RELASZ:
        case DT_RELSZ:
            relBytes = entry->d_un.d_val;
            break;
        default:
            break;
        }
    }
    if (!symbols || !names) return nullptr;
    const auto *symbolTable = reinterpret_cast<const ElfW(Sym) *>(symbols);
    const char *nameTable = reinterpret_cast<const char *>(names);
    void **slot = nullptr;
    if (plt && pltIsRela)
        slot = slotIn(base, reinterpret_cast<const ElfW(Rela) *>(plt), pltBytes, symbolTable,
                      nameTable, name, callSlot);
    else if (plt)
        slot = slotIn(base, reinterpret_cast<const ElfW(Rel) *>(plt), pltBytes, symbolTable,
                      nameTable, name, callSlot);
    if (!slot && rel && sizeof(void *) == 8)
        slot = slotIn(base, reinterpret_cast<const ElfW(Rela) *>(rel), relBytes, symbolTable,
                      nameTable, name, dataSlot);
    else if (!slot && rel)
        slot = slotIn(base, reinterpret_cast<const ElfW(Rel) *>(rel), relBytes, symbolTable,
                      nameTable, name, dataSlot);
    return slot;
}

bool writeSlot(void **slot, void *value, const ImportPatch &patch) {
    uintptr_t at = reinterpret_cast<uintptr_t>(slot);
    uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    void *start = reinterpret_cast<void *>(at & ~(page - 1));
    bool guarded = at >= patch.readOnlyFrom && at < patch.readOnlyTo;
    if (guarded && mprotect(start, page, PROT_READ | PROT_WRITE) != 0) return false;
    __atomic_store_n(slot, value, __ATOMIC_SEQ_CST);
    if (guarded) mprotect(start, page, PROT_READ);
    return true;
}

} // namespace
#endif

bool patchImport(HMODULE module, const char *dll, const char *function, void *replacement,
                 ImportPatch *patch, void **real) {
#if defined(_WIN32)
    void **slot = importSlot(module, dll, function);
#else
    (void)dll;
    void **slot = importSlot(module, function, patch);
#endif
    if (!slot) return false;
    void *original = *slot;
    if (!writeSlot(slot, replacement, *patch)) return false;
    patch->slot = slot;
    patch->original = original;
    *real = original;
    return true;
}

void restoreImport(ImportPatch *patch) {
    if (patch->slot) writeSlot(patch->slot, patch->original, *patch);
    patch->slot = nullptr;
}
