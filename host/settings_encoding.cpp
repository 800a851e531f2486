#include "settings_encoding.h"

#if defined(_WIN32)
#include <windows.h>
#endif

#include <cstdint>
#include <vector>

namespace {

const char utf8Mark[] = "\xEF\xBB\xBF";
const char utf16Mark[] = "\xFF\xFE";

void appendUnit(std::string &out, uint32_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

// On Windows the system converts between UTF-16 and the ANSI code page; here, our own UTF-8.
#if !defined(_WIN32)
void appendUtf8(std::string &out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The length of the well-formed UTF-8 character at s[at], or 0.
size_t utf8Length(const std::string &s, size_t at, uint32_t *c) {
    unsigned char lead = static_cast<unsigned char>(s[at]);
    size_t length = lead < 0x80                   ? 1
                    : lead >= 0xC2 && lead < 0xE0 ? 2
                    : lead >= 0xE0 && lead < 0xF0 ? 3
                    : lead >= 0xF0 && lead < 0xF5 ? 4
                                                  : 0;
    if (length == 0 || at + length > s.size()) return 0;
    uint32_t value = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; ++i) {
        unsigned char next = static_cast<unsigned char>(s[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        value = value << 6 | (next & 0x3F);
    }
    static const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) return 0;
    *c = value;
    return length;
}

#endif

} // namespace

bool decodeSettingsBytes(const std::string &bytes, std::string *text, SettingsFileForm *form,
                         std::string *error) {
    *form = SettingsFileForm{};
    text->clear();
    if (bytes.compare(0, 2, utf16Mark) == 0) {
        form->encoding = SettingsEncoding::utf16le;
        if (bytes.size() % 2 != 0) {
            *error = "UTF-16 text of an odd number of bytes";
            return false;
        }
        std::vector<wchar_t> wide;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            uint32_t unit = static_cast<unsigned char>(bytes[i]) |
                            static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
#if defined(_WIN32)
            wide.push_back(static_cast<wchar_t>(unit));
#else
            if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
                uint32_t low = static_cast<unsigned char>(bytes[i + 2]) |
                               static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 3])) << 8;
                if (low >= 0xDC00 && low < 0xE000) {
                    appendUtf8(*text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                    i += 2;
                    continue;
                }
            }
            if (unit >= 0xDC80 && unit < 0xDD00)
                *text += static_cast<char>(unit - 0xDC00); // a byte that was not UTF-8
            else
                appendUtf8(*text, unit);
#endif
        }
#if defined(_WIN32)
        if (!wide.empty()) {
            int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
            text->resize(static_cast<size_t>(size));
            WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), &(*text)[0],
                                size, nullptr, nullptr);
        }
#endif
    } else if (bytes.compare(0, 3, utf8Mark) == 0) {
        form->encoding = SettingsEncoding::utf8WithMark;
        *text = bytes.substr(3);
    } else {
        *text = bytes;
    }
    form->lineFeedsOnly =
        text->find('\n') != std::string::npos && text->find("\r\n") == std::string::npos;
    return true;
}

std::string encodeSettingsText(const std::string &text, const SettingsFileForm &form) {
    std::string lines;
    if (form.lineFeedsOnly) {
        for (size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
    } else {
        lines = text;
    }
    if (form.encoding == SettingsEncoding::utf8) return lines;
    if (form.encoding == SettingsEncoding::utf8WithMark) return utf8Mark + lines;
    std::string out = utf16Mark;
#if defined(_WIN32)
    int size =
        MultiByteToWideChar(CP_ACP, 0, lines.data(), static_cast<int>(lines.size()), nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(size > 0 ? size : 0));
    if (size > 0)
        MultiByteToWideChar(CP_ACP, 0, lines.data(), static_cast<int>(lines.size()), wide.data(),
                            size);
    for (wchar_t unit : wide) appendUnit(out, static_cast<uint32_t>(unit));
#else
    for (size_t at = 0; at < lines.size();) {
        uint32_t c = 0;
        size_t length = utf8Length(lines, at, &c);
        if (length == 0) {
            appendUnit(out, 0xDC00 + static_cast<unsigned char>(lines[at]));
            ++at;
            continue;
        }
        if (c >= 0x10000) {
            appendUnit(out, 0xD800 + ((c - 0x10000) >> 10));
            appendUnit(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            appendUnit(out, c);
        }
        at += length;
    }
#endif
    return out;
}
