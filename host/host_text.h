// Reading the host's 8-bit text (names, comments, the paths a user types) character by
// character, as UTF-8 for output. The host's text is UTF-8 on POSIX and the ANSI code page on
// Windows (UTF-8 there too when the ANSI code page is UTF-8): the plug-ins write their names and
// comments in it, and Windows hands the command line to disclist in it. Every printer reads the
// text through readCharacter, so that each format shows what was written on both builds.
#pragma once

#include <stddef.h>

enum class TextEncoding {
    utf8,
#if defined(_WIN32)
    ansiCodePage, // CP_ACP: single-byte, or double-byte as code page 932 (Shift JIS)
#endif
};

// The encoding of the host's 8-bit text on this machine.
TextEncoding hostEncoding();

struct TextCharacter {
    size_t length;     // bytes of the text it takes, 1 or more
    size_t utf8Length; // bytes of utf8; 0 when the text's byte starts no character
    char utf8[4];
};

// The character at bytes[0, available), available > 0. A byte that starts no character of the
// encoding (in UTF-8: a stray continuation byte, an overlong form, a surrogate, a value above
// U+10FFFF, a sequence cut short; in a code page: a byte it leaves undefined, a lead byte
// without a valid trail byte) is a character of its own of length 1 with no UTF-8 form, so that
// a printer can show that byte and go on with the next.
TextCharacter readCharacter(const unsigned char *bytes, size_t available, TextEncoding encoding);
