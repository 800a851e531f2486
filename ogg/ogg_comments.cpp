#include "ogg_comments.h"

#include "tag_text.h"

#include <string.h>

namespace {

enum {
    commentCopySize = 256,
    fieldLength = 64,
    // A date ("2004-05-06") names its year in its first four characters.
    dateYearLength = 4,
};

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// True when text starts with prefix, ASCII letters compared without regard to case.
bool startsWithIgnoringCase(const char *text, const char *prefix) {
    for (; *prefix; ++text, ++prefix)
        if (lowerAscii(*text) != lowerAscii(*prefix)) return false;
    return true;
}

bool isFormatSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The integer at the start of text as a "%d" conversion reads it: leading white space, an
// optional sign, decimal digits. A number beyond the 32-bit range is held at its limit. False,
// with *value untouched, when no digit follows.
bool readLeadingInteger(const char *text, int32_t *value) {
    while (isFormatSpace(*text)) ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    if (*text < '0' || *text > '9') return false;
    int64_t magnitude = 0;
    const int64_t limit = negative ? -int64_t(INT32_MIN) : int64_t(INT32_MAX);
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        if (magnitude > limit) magnitude = limit;
    }
    *value = int32_t(negative ? -magnitude : magnitude);
    return true;
}

// Stores one comment, copied into a NUL-terminated text, into the field its name selects. Values
// are UTF-8, converted into host text.
void storeComment(const char *comment, const OggCommentFields &fields) {
    struct TextField {
        const char *prefix;
        char *field;
        size_t limit;
    };
    const TextField texts[] = {{"TITLE=", fields.title, fieldLength},
                               {"ARTIST=", fields.artist, fieldLength},
                               {"ALBUM=", fields.album, fieldLength},
                               {"YEAR=", fields.year, fieldLength},
                               {"DATE=", fields.year, dateYearLength}};
    for (const TextField &text : texts) {
        if (startsWithIgnoringCase(comment, text.prefix)) {
            const char *value = comment + strlen(text.prefix);
            convertTagText(text.field, text.limit, reinterpret_cast<const unsigned char *>(value),
                           strlen(value), tagTextUtf8);
            return;
        }
    }
    static const char trackPrefix[] = "TRACKNUMBER=";
    if (startsWithIgnoringCase(comment, trackPrefix))
        readLeadingInteger(comment + sizeof trackPrefix - 1, fields.track);
}

} // namespace

void readCommentList(OggPacketReader &reader, const OggCommentFields &fields) {
    uint32_t vendorLength = 0, count = 0;
    if (!takeLittleEndian32(reader, &vendorLength) ||
        !takePacketBytes(reader, nullptr, vendorLength) || !takeLittleEndian32(reader, &count))
        return; // no comments
    // Each comment takes at least its 4-byte length, so a huge count ends with the packet.
    for (uint32_t index = 0; index < count; ++index) {
        uint32_t commentLength = 0;
        if (!takeLittleEndian32(reader, &commentLength)) break;
        uint32_t copyLength =
            commentLength < commentCopySize - 1 ? commentLength : commentCopySize - 1;
        unsigned char copy[commentCopySize];
        if (!takePacketBytes(reader, copy, copyLength)) break; // cut off by the packet's end
        copy[copyLength] = 0; // a NUL inside the comment ends it earlier
        storeComment(reinterpret_cast<const char *>(copy), fields);
        if (!takePacketBytes(reader, nullptr, commentLength - copyLength)) break;
    }
}
