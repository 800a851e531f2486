#include "loader_reason.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

std::string loaderReason(const std::string &file) {
#if defined(_WIN32)
    DWORD code = GetLastError();
    char *text = nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<char *>(&text), 0, nullptr);
    std::string reason = length && text ? std::string(text, length) : std::string();
    if (text) LocalFree(text);
    // The messages end in a full stop and a line break, and some name the file as "%1".
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.'))
        reason.pop_back();
    size_t insert = reason.find("%1");
    if (insert != std::string::npos) reason.replace(insert, 2, file);
    if (reason.empty()) reason = "the loader refused it";
    return reason + " (error " + std::to_string(code) + ")";
#else
    (void)file; // dlerror() names it itself
    const char *reason = dlerror();
    return reason ? reason : "the loader refused it";
#endif
}
