#include "tag_text.h"

#include <stdint.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

const uint32_t replacement = '?';

// Walks a tag text character by character, from its encoding to code points.
struct Decoder {
    const unsigned char *bytes;
    size_t length;
    size_t at;
    TagTextEncoding encoding;
    bool bigEndian; // UTF-16 only
};

Decoder startDecoder(const unsigned char *bytes, size_t length, TagTextEncoding encoding) {
    Decoder decoder = {bytes, length, 0, encoding, encoding == tagTextUtf16BigEndian};
    if (length >= 2 && (encoding == tagTextUtf16 || encoding == tagTextUtf16BigEndian)) {
        if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
            decoder.bigEndian = true;
            decoder.at = 2;
        } else if (bytes[0] == 0xFF && bytes[1] == 0xFE && encoding == tagTextUtf16) {
            decoder.at = 2;
        }
    }
    return decoder;
}

// One UTF-16 unit, or false at the end (an odd byte left over is no unit).
bool nextUnit(Decoder &decoder, uint32_t *unit) {
    if (decoder.length - decoder.at < 2) return false;
    const unsigned char *pair = decoder.bytes + decoder.at;
    *unit =
        decoder.bigEndian ? (uint32_t(pair[0]) << 8 | pair[1]) : (uint32_t(pair[1]) << 8 | pair[0]);
    decoder.at += 2;
    return true;
}

bool isHighSurrogate(uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool nextUtf16(Decoder &decoder, uint32_t *character) {
    uint32_t unit = 0;
    if (!nextUnit(decoder, &unit) || unit == 0) return false;
    *character = unit;
    if (isLowSurrogate(unit)) {
        *character = replacement; // a low surrogate with no high one before it
    } else if (isHighSurrogate(unit)) {
        size_t pairAt = decoder.at;
        uint32_t low = 0;
        if (nextUnit(decoder, &low) && isLowSurrogate(low)) {
            *character = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        } else {
            *character = replacement; // the unit after it is read again on its own
            decoder.at = pairAt;
        }
    }
    return true;
}

// UTF-8 lead bytes: how many continuation bytes follow, and the range of the first of them
// (which excludes overlong forms, surrogates and code points above U+10FFFF); every further
// continuation byte lies in 0x80 to 0xBF.
struct Utf8Lead {
    unsigned continuations;
    unsigned char firstLow, firstHigh;
};

bool utf8Lead(unsigned char lead, Utf8Lead *shape) {
    if (lead >= 0xC2 && lead <= 0xDF)
        *shape = {1, 0x80, 0xBF};
    else if (lead == 0xE0)
        *shape = {2, 0xA0, 0xBF};
    else if (lead == 0xED)
        *shape = {2, 0x80, 0x9F};
    else if (lead >= 0xE1 && lead <= 0xEF)
        *shape = {2, 0x80, 0xBF};
    else if (lead == 0xF0)
        *shape = {3, 0x90, 0xBF};
    else if (lead == 0xF4)
        *shape = {3, 0x80, 0x8F};
    else if (lead >= 0xF1 && lead <= 0xF3)
        *shape = {3, 0x80, 0xBF};
    else
        return false;
    return true;
}

// A valid sequence gives its code point; the longest start of one that breaks off (the maximal
// invalid sequence) gives a single "?", and the byte that broke it is read again.
bool nextUtf8(Decoder &decoder, uint32_t *character) {
    if (decoder.at >= decoder.length || decoder.bytes[decoder.at] == 0) return false;
    unsigned char lead = decoder.bytes[decoder.at++];
    if (lead < 0x80) {
        *character = lead;
        return true;
    }
    Utf8Lead shape;
    if (!utf8Lead(lead, &shape)) {
        *character = replacement;
        return true;
    }
    uint32_t value = lead & (0x3F >> shape.continuations);
    for (unsigned index = 0; index < shape.continuations; ++index) {
        unsigned char low = index == 0 ? shape.firstLow : 0x80;
        unsigned char high = index == 0 ? shape.firstHigh : 0xBF;
        if (decoder.at >= decoder.length || decoder.bytes[decoder.at] < low ||
            decoder.bytes[decoder.at] > high) {
            *character = replacement;
            return true;
        }
        value = value << 6 | (decoder.bytes[decoder.at++] & 0x3F);
    }
    *character = value;
    return true;
}

bool nextCharacter(Decoder &decoder, uint32_t *character) {
    switch (decoder.encoding) {
    case tagTextUtf16:
    case tagTextUtf16BigEndian:
        return nextUtf16(decoder, character);
    case tagTextUtf8:
        return nextUtf8(decoder, character);
    default:
        if (decoder.at >= decoder.length || decoder.bytes[decoder.at] == 0) return false;
        *character = decoder.bytes[decoder.at++];
        return true;
    }
}

// Copies the run of ASCII characters at the decoder's position as it stands, as far as limit
// allows, and returns the output's new length: in Latin-1 and UTF-8 each is one byte, which host
// text holds as that same byte. What follows (another character, the terminator, the end) is
// left to the decoder.
size_t copyAsciiRun(Decoder &decoder, char *output, size_t written, size_t limit) {
    if (decoder.encoding != tagTextLatin1 && decoder.encoding != tagTextUtf8) return written;
    while (decoder.at < decoder.length && written < limit) {
        unsigned char byte = decoder.bytes[decoder.at];
        if (byte == 0 || byte >= 0x80) break;
        output[written++] = char(byte);
        ++decoder.at;
    }
    return written;
}

enum { longestHostCharacter = 8 };

// The start of a UTF-8 text of at most limit bytes that splits no sequence: when the byte at
// limit continues a sequence whose lead lies before it, the cut moves back to that lead.
// Stray continuation bytes of invalid text do not move it.
size_t utf8Cut(const char *text, size_t limit) {
    size_t length = strnlen(text, limit + 1);
    if (length <= limit) return length;
    size_t lead = limit;
    while (lead > 0 && limit - lead < 3 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80)
        --lead;
    Utf8Lead shape;
    if (lead < limit && utf8Lead(static_cast<unsigned char>(text[lead]), &shape) &&
        lead + shape.continuations >= limit)
        return lead;
    return limit;
}

#ifdef _WIN32

// One character in the ANSI code page; one "?" where the code page has none (no best-fit
// look-alikes). The UTF-8 code page takes neither the flag nor a default character.
size_t encodeHost(uint32_t character, char *out) {
    if (character < 0x80) {
        out[0] = char(character);
        return 1;
    }
    WCHAR units[2];
    int unitCount = 1;
    if (character >= 0x10000) {
        units[0] = WCHAR(0xD800 + ((character - 0x10000) >> 10));
        units[1] = WCHAR(0xDC00 + ((character - 0x10000) & 0x3FF));
        unitCount = 2;
    } else {
        units[0] = WCHAR(character);
    }
    bool utf8 = GetACP() == CP_UTF8;
    BOOL usedDefault = FALSE;
    int written = WideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, units, unitCount,
                                      out, longestHostCharacter, utf8 ? nullptr : "?",
                                      utf8 ? nullptr : &usedDefault);
    // A surrogate pair that the code page lacks comes back as one "?" per unit: one character,
    // one "?".
    if (written <= 0 || usedDefault) {
        out[0] = '?';
        return 1;
    }
    return size_t(written);
}

#else

// One character in UTF-8.
size_t encodeUtf8(uint32_t character, char *out) {
    if (character < 0x80) {
        out[0] = char(character);
        return 1;
    }
    if (character < 0x800) {
        out[0] = char(0xC0 | character >> 6);
        out[1] = char(0x80 | (character & 0x3F));
        return 2;
    }
    if (character < 0x10000) {
        out[0] = char(0xE0 | character >> 12);
        out[1] = char(0x80 | (character >> 6 & 0x3F));
        out[2] = char(0x80 | (character & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | character >> 18);
    out[1] = char(0x80 | (character >> 12 & 0x3F));
    out[2] = char(0x80 | (character >> 6 & 0x3F));
    out[3] = char(0x80 | (character & 0x3F));
    return 4;
}

size_t encodeHost(uint32_t character, char *out) {
    return encodeUtf8(character, out);
}

#endif

} // namespace

TagTextEncoding id3v2TextEncoding(unsigned char encodingByte) {
    switch (encodingByte) {
    case 1:
        return tagTextUtf16;
    case 2:
        return tagTextUtf16BigEndian;
    case 3:
        return tagTextUtf8;
    default:
        return tagTextLatin1;
    }
}

size_t convertTagText(char *output, size_t limit, const unsigned char *bytes, size_t length,
                      TagTextEncoding encoding) {
    Decoder decoder = startDecoder(bytes, length, encoding);
    size_t written = 0;
    uint32_t character = 0;
    for (;;) {
        written = copyAsciiRun(decoder, output, written, limit);
        if (!nextCharacter(decoder, &character)) break;
        char encoded[longestHostCharacter];
        size_t size = encodeHost(character, encoded);
        if (size > limit - written) break; // the character does not fit whole
        memcpy(output + written, encoded, size);
        written += size;
    }
    output[written] = '\0';
    return written;
}

#ifdef _WIN32

// Double-byte code pages are walked from the start: a trail byte may look like a lead byte.
size_t hostTextCut(const char *text, size_t limit) {
    if (GetACP() == CP_UTF8) return utf8Cut(text, limit);
    size_t at = 0;
    while (at < limit && text[at] != '\0') {
        size_t step = (IsDBCSLeadByte(BYTE(text[at])) && text[at + 1] != '\0') ? 2 : 1;
        if (step > limit - at) break;
        at += step;
    }
    return at;
}

#else

size_t hostTextCut(const char *text, size_t limit) {
    return utf8Cut(text, limit);
}

#endif
