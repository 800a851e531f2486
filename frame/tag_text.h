// Tag text into the host's 8-bit text: the ANSI code page on Windows, UTF-8 elsewhere. Every
// reader converts what it stores here, and every cut of host text to a byte limit goes through
// hostTextCut, so that no limit splits a character.
#pragma once

#include <stddef.h>

enum TagTextEncoding {
    tagTextLatin1,         // ISO-8859-1: each byte is the character of that number
    tagTextUtf16,          // UTF-16 after a byte-order mark; little-endian without one
    tagTextUtf16BigEndian, // UTF-16 big-endian; a leading mark FE FF is stepped over
    tagTextUtf8,
};

// The encoding an ID3v2 text frame declares in its first byte: 0 Latin-1, 1 UTF-16 with a mark,
// 2 UTF-16 big-endian, 3 UTF-8; any other value is read as Latin-1.
TagTextEncoding id3v2TextEncoding(unsigned char encodingByte);

// Converts the text in bytes[0, length) into host text in output, which holds limit + 1 bytes:
// at most limit bytes and a NUL. The text ends at its terminator (a zero byte; in UTF-16 a zero
// unit on a two-byte boundary) or at length; a trailing odd byte of UTF-16 is dropped. A lone
// surrogate, each maximal invalid UTF-8 sequence and every character that the host text cannot
// hold become "?". The output stops before the first character that does not fit whole.
// Returns the output's length.
size_t convertTagText(char *output, size_t limit, const unsigned char *bytes, size_t length,
                      TagTextEncoding encoding);

// The length of the longest start of the NUL-terminated host text that holds at most limit
// bytes and ends on a character boundary.
size_t hostTextCut(const char *text, size_t limit);
