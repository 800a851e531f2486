// The bytes of a settings file and the text the parser reads. A registry editor exports in
// UTF-16 little-endian with a byte order mark by default, and in UTF-8 (or its 8-bit code page)
// otherwise; line ends are CR LF or LF. The form a file was read in is the form it is written
// back in, so that a file keeps its encoding, its byte order mark and its line ends.
#pragma once

#include <string>

enum class SettingsEncoding { utf8, utf8WithMark, utf16le };

struct SettingsFileForm {
    SettingsEncoding encoding = SettingsEncoding::utf8;
    bool lineFeedsOnly = false; // LF line ends, not CR LF
};

// The form of the bytes and their text in the host's encoding (UTF-8 on POSIX, the ANSI code
// page on Windows), the byte order mark taken off. False, with *error, for UTF-16 that is cut
// in the middle of a character.
bool decodeSettingsBytes(const std::string &bytes, std::string *text, SettingsFileForm *form,
                         std::string *error);

// The bytes of text (CR LF line ends, host text) in form. UTF-16 carries any byte that is not
// UTF-8 as U+DC80..U+DCFF, which the decoder turns back into that byte, so every byte survives.
std::string encodeSettingsText(const std::string &text, const SettingsFileForm &form);
