#include "registry_watch.h"

#include <cstring>
#include <mutex>

namespace {

struct Watch {
    std::mutex lock;
    bool on = false;
    std::vector<ValueUse> uses;
} watch;

bool sameNameNoCase(const std::string &a, const char *b) {
    size_t length = std::strlen(b);
    if (a.size() != length) return false;
    for (size_t i = 0; i < length; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

void record(LPCSTR valueName, bool isSet, DWORD buffer, LSTATUS status) {
    std::lock_guard<std::mutex> lock(watch.lock);
    if (!watch.on) return;
    const char *name = valueName ? valueName : "";
    ValueUse *use = nullptr;
    for (auto &existing : watch.uses)
        if (sameNameNoCase(existing.name, name)) use = &existing;
    if (!use) {
        watch.uses.push_back(ValueUse{});
        use = &watch.uses.back();
        use->name = name;
    }
    if (isSet) {
        use->written = true;
        return;
    }
    use->read = true;
    if (buffer > use->buffer) use->buffer = buffer;
    if (status == ERROR_MORE_DATA) use->tooSmall = true;
}

#if defined(_WIN32)
typedef LSTATUS(WINAPI *QueryProc)(HKEY, LPCSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
typedef LSTATUS(WINAPI *SetProc)(HKEY, LPCSTR, DWORD, DWORD, const BYTE *, DWORD);
QueryProc realQuery = nullptr;
SetProc realSet = nullptr;

LSTATUS WINAPI watchedQuery(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                            LPDWORD dataSize) {
    DWORD offered = data != nullptr && dataSize != nullptr ? *dataSize : 0;
    LSTATUS status = realQuery(key, valueName, reserved, type, data, dataSize);
    record(valueName, false, offered, status);
    return status;
}

LSTATUS WINAPI watchedSet(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE *data,
                          DWORD dataSize) {
    LSTATUS status = realSet(key, valueName, reserved, type, data, dataSize);
    record(valueName, true, 0, status);
    return status;
}

struct Patched {
    void **slot = nullptr;
    void *original = nullptr;
};
Patched patchedQuery, patchedSet;

bool writeSlot(void **slot, void *value) {
    DWORD old = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old)) return false;
    *slot = value;
    VirtualProtect(slot, sizeof *slot, old, &old);
    return true;
}

// The import address table slot through which module calls name of advapi32, or null. The
// slots are found by name through the import lookup table, as the loader bound them.
void **importSlot(HMODULE module, const char *name) {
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
        if (_stricmp(reinterpret_cast<const char *>(base + import->Name), "advapi32.dll") != 0)
            continue;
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

bool patch(HMODULE module, const char *name, void *replacement, Patched *patched, void **real) {
    patched->slot = importSlot(module, name);
    if (!patched->slot) return false;
    patched->original = *patched->slot;
    *real = patched->original;
    if (writeSlot(patched->slot, replacement)) return true;
    patched->slot = nullptr;
    return false;
}

void unpatch(Patched *patched) {
    if (patched->slot) writeSlot(patched->slot, patched->original);
    patched->slot = nullptr;
}
#else
void watcher(HKEY, LPCSTR valueName, BOOL isSet, DWORD buffer, LSTATUS status) {
    record(valueName, isSet != FALSE, buffer, status);
}
#endif

} // namespace

bool startRegistryWatch(HMODULE module) {
    {
        std::lock_guard<std::mutex> lock(watch.lock);
        watch.on = true;
        watch.uses.clear();
    }
#if defined(_WIN32)
    void *query = nullptr, *set = nullptr;
    bool queried = patch(module, "RegQueryValueExA", reinterpret_cast<void *>(&watchedQuery),
                         &patchedQuery, &query);
    if (queried) realQuery = reinterpret_cast<QueryProc>(query);
    bool setting =
        patch(module, "RegSetValueExA", reinterpret_cast<void *>(&watchedSet), &patchedSet, &set);
    if (setting) realSet = reinterpret_cast<SetProc>(set);
    return queried || setting;
#else
    (void)module;
    w32WatchRegistry(watcher);
    return true;
#endif
}

std::vector<ValueUse> stopRegistryWatch() {
#if defined(_WIN32)
    unpatch(&patchedQuery);
    unpatch(&patchedSet);
#else
    w32WatchRegistry(nullptr);
#endif
    std::lock_guard<std::mutex> lock(watch.lock);
    watch.on = false;
    std::vector<ValueUse> uses;
    uses.swap(watch.uses);
    return uses;
}
