#include "host_text.h"

#include "utf8_escape.h"

#include <string.h>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

TextCharacter invalidByte() {
    TextCharacter character = {1, 0, {}};
    return character;
}

TextCharacter readUtf8(const unsigned char *bytes, size_t available) {
    size_t length = utf8SequenceLength(bytes, available);
    if (length == 0) return invalidByte();
    TextCharacter character = {length, length, {}};
    memcpy(character.utf8, bytes, length);
    return character;
}

#if defined(_WIN32)

// Through UTF-16: the code page's table gives the character, the UTF-8 form follows from it.
// MB_ERR_INVALID_CHARS makes a byte that the code page leaves undefined, or a lead byte
// whose trail byte is no trail, fail instead of turning into a default character.
TextCharacter readAnsi(const unsigned char *bytes, size_t available) {
    if (bytes[0] < 0x80) {
        TextCharacter ascii = {1, 1, {char(bytes[0])}};
        return ascii;
    }
    size_t length = IsDBCSLeadByte(bytes[0]) && available >= 2 ? 2 : 1;
    WCHAR units[2];
    int unitCount = MultiByteToWideChar(
        CP_ACP, MB_ERR_INVALID_CHARS, reinterpret_cast<const char *>(bytes), int(length), units, 2);
    if (unitCount <= 0) return invalidByte(); // the trail byte, if any, is read again alone
    TextCharacter character = {length, 0, {}};
    int written = WideCharToMultiByte(CP_UTF8, 0, units, unitCount, character.utf8,
                                      sizeof character.utf8, nullptr, nullptr);
    if (written <= 0) return invalidByte();
    character.utf8Length = size_t(written);
    return character;
}

#endif

} // namespace

TextEncoding hostEncoding() {
#if defined(_WIN32)
    return GetACP() == CP_UTF8 ? TextEncoding::utf8 : TextEncoding::ansiCodePage;
#else
    return TextEncoding::utf8;
#endif
}

TextCharacter readCharacter(const unsigned char *bytes, size_t available, TextEncoding encoding) {
#if defined(_WIN32)
    if (encoding == TextEncoding::ansiCodePage) return readAnsi(bytes, available);
#endif
    (void)encoding;
    return readUtf8(bytes, available);
}
