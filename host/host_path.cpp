#include "host_path.h"

#include "utf8_escape.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace fs = std::filesystem;

#if defined(_WIN32)

namespace {

// The ANSI form of UTF-16 text; false when a character has none. No best-fit look-alikes: "Ł"
// as "L" would name another file.
bool toAnsi(const std::wstring &wide, std::string *ansi) {
    ansi->clear();
    if (wide.empty()) return true;
    bool utf8 = GetACP() == CP_UTF8; // takes neither the flag nor a default character
    BOOL usedDefault = FALSE;
    DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int size = WideCharToMultiByte(CP_ACP, flags, wide.data(), int(wide.size()), nullptr, 0,
                                   nullptr, nullptr);
    if (size <= 0) return false;
    ansi->resize(size_t(size));
    WideCharToMultiByte(CP_ACP, flags, wide.data(), int(wide.size()), &(*ansi)[0], size,
                        utf8 ? nullptr : "?", utf8 ? nullptr : &usedDefault);
    return !usedDefault;
}

std::string utf8Of(const fs::path &path) {
    std::string text;
    for (auto c : path.u8string()) text += static_cast<char>(c);
    return text;
}

} // namespace

fs::path hostPath(const std::string &text) {
    if (text.empty()) return fs::path();
    int size = MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(size > 0 ? size_t(size) : 0, L'\0');
    if (size > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), int(text.size()), &wide[0], size);
    return fs::path(wide);
}

std::string hostText(const fs::path &path) {
    std::string text;
    toAnsi(path.native(), &text);
    return text;
}

std::string hostName(const fs::path &name, const fs::path &shortName, NameForm *form) {
    std::string text;
    *form = NameForm::exact;
    if (toAnsi(name.native(), &text)) return text;
    // The short name, where the volume keeps one, is ASCII (or ANSI) and opens the same file.
    std::string shortText;
    if (!shortName.empty() && toAnsi(shortName.native(), &shortText)) {
        *form = NameForm::shortName;
        return shortText;
    }
    *form = NameForm::lossy;
    return text;
}

fs::path longPathForm(const fs::path &path) {
    const std::wstring &given = path.native();
    if (given.rfind(L"\\\\?\\", 0) == 0) return path;
    // GetFullPathNameW makes the path absolute and plain: backslashes only, no "." or ".."
    // parts, which the "\\?\" form takes literally.
    DWORD size = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    size = GetFullPathNameW(given.c_str(), size, &full[0], nullptr);
    if (size == 0 || size >= full.size()) return path;
    full.resize(size);
    if (full.rfind(L"\\\\", 0) == 0) return fs::path(L"\\\\?\\UNC\\" + full.substr(2));
    return fs::path(L"\\\\?\\" + full);
}

std::string describePath(const fs::path &path) {
    return escaped(utf8Of(path), EscapeStyle::message, TextEncoding::utf8);
}

#else

fs::path hostPath(const std::string &text) {
    return fs::path(text);
}

std::string hostText(const fs::path &path) {
    return path.native();
}

std::string hostName(const fs::path &name, const fs::path &, NameForm *form) {
    *form = NameForm::exact;
    return name.native();
}

fs::path longPathForm(const fs::path &path) {
    return path;
}

std::string describePath(const fs::path &path) {
    return escaped(path.native(), EscapeStyle::message);
}

#endif
