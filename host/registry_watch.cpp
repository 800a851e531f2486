#include "registry_watch.h"

#include "import_patch.h"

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

ImportPatch patchedQuery, patchedSet;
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
    bool queried = patchImport(module, "advapi32.dll", "RegQueryValueExA",
                               reinterpret_cast<void *>(&watchedQuery), &patchedQuery, &query);
    if (queried) realQuery = reinterpret_cast<QueryProc>(query);
    bool setting = patchImport(module, "advapi32.dll", "RegSetValueExA",
                               reinterpret_cast<void *>(&watchedSet), &patchedSet, &set);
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
    restoreImport(&patchedQuery);
    restoreImport(&patchedSet);
#else
    w32WatchRegistry(nullptr);
#endif
    std::lock_guard<std::mutex> lock(watch.lock);
    watch.on = false;
    std::vector<ValueUse> uses;
    uses.swap(watch.uses);
    return uses;
}
