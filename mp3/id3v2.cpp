#include "id3v2.h"

#include "frame/byte_source.h"

#include "frame/tag_text.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Tag header, 10 bytes: "ID3", major version, revision, flags, then the size of what follows
// the header as 7-bit groups. The tag is read as far as bytes 7 to 9 give it (at most
// 2^21 - 1 bytes), which bounds the buffer that holds it.
enum {
    headerSize = 10,
    majorVersionOffset = 3,
    flagsOffset = 5,
    // Every 0xFF of the tag is followed by an inserted 0x00 (versions 2.2 and 2.3; in version
    // 2.4 each frame says so in its own flags).
    unsynchronisationFlag = 0x80,
    // An extended header follows the header; in version 2.2 the bit means compression instead.
    extendedHeaderFlag = 0x40,
};

// Byte limits of the converted texts.
enum { textLimit = 126, trackTextLimit = 7, recordingTimeYearLimit = 4 };

// Frame format flags (byte 9 of a frame header). Version 2.3: compressed 0x80 (a 4-byte size
// follows the header), encrypted 0x40 (a method byte follows), grouped 0x20 (a group byte
// follows). Version 2.4: grouped 0x40 (a group byte), compressed 0x08, encrypted 0x04 (a method
// byte), unsynchronised 0x02, data-length indicator 0x01 (4 bytes), in that order.
struct FrameFlags {
    unsigned char unreadable; // compressed or encrypted: the text cannot be read as it lies
    unsigned char grouped;
    unsigned char unsynchronised;
    unsigned char dataLength;
};

// How a major version writes its frame headers. Version 2.2: a 3-letter identifier and a
// 3-byte big-endian size, 6 bytes in all, no flags. Version 2.3: a 4-letter identifier, a
// 32-bit big-endian size and 2 flag bytes. Version 2.4: the same with the size as four 7-bit
// groups. recordingTime names the frame whose first four characters are the year.
struct FrameLayout {
    size_t identifierLength;
    size_t headerLength;
    const char *track, *year, *recordingTime, *album, *artist, *title;
    FrameFlags flags;
};

const FrameLayout version22 = {3, 6, "TRK", "TYE", nullptr, "TAL", "TP1", "TT2", {0, 0, 0, 0}};
const FrameLayout version23 = {
    4, 10, "TRCK", "TYER", "TDRC", "TALB", "TPE1", "TIT2", {0xC0, 0x20, 0, 0}};
const FrameLayout version24 = {
    4, 10, "TRCK", "TYER", "TDRC", "TALB", "TPE1", "TIT2", {0x0C, 0x40, 0x02, 0x01}};

const FrameLayout &layoutOf(int majorVersion) {
    if (majorVersion == 2) return version22;
    if (majorVersion == 3) return version23;
    return version24;
}

uint32_t bigEndian32(const unsigned char *bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
           uint32_t(bytes[3]);
}

uint32_t syncsafe32(const unsigned char *bytes) {
    return (uint32_t(bytes[0] & 0x7F) << 21) | (uint32_t(bytes[1] & 0x7F) << 14) |
           (uint32_t(bytes[2] & 0x7F) << 7) | uint32_t(bytes[3] & 0x7F);
}

uint32_t frameSize(const unsigned char *frame, int majorVersion) {
    if (majorVersion == 2)
        return (uint32_t(frame[3]) << 16) | (uint32_t(frame[4]) << 8) | uint32_t(frame[5]);
    if (majorVersion == 3) return bigEndian32(frame + 4);
    return syncsafe32(frame + 4);
}

// Undoes unsynchronisation in place: every 0xFF 0x00 pair becomes 0xFF. Returns the new length.
size_t resynchronise(unsigned char *bytes, size_t length) {
    size_t out = 0;
    for (size_t in = 0; in < length; ++in) {
        unsigned char byte = bytes[in];
        bytes[out++] = byte;
        if (byte == 0xFF && in + 1 < length && bytes[in + 1] == 0x00) ++in;
    }
    return out;
}

// Converts a text frame's body (the encoding byte, then the text) into field.
void convertFrameText(char *field, size_t limit, const unsigned char *body, size_t bodyLength) {
    if (bodyLength == 0) {
        field[0] = '\0';
        return;
    }
    convertTagText(field, limit, body + 1, bodyLength - 1, id3v2TextEncoding(body[0]));
}

// Compared byte by byte: most frames differ from an identifier in its first letter.
bool isFrame(const unsigned char *frame, const char *identifier, const FrameLayout &layout) {
    if (!identifier) return false;
    for (size_t index = 0; index < layout.identifierLength; ++index)
        if (frame[index] != static_cast<unsigned char>(identifier[index])) return false;
    return true;
}

// The fields that text frames fill.
enum FrameField {
    noField,
    trackField,
    yearField,
    recordingTimeField,
    albumField,
    artistField,
    titleField
};

// The field that the frame whose header this is fills; noField for any other frame.
FrameField fieldOf(const unsigned char *frame, const FrameLayout &layout) {
    if (isFrame(frame, layout.track, layout)) return trackField;
    if (isFrame(frame, layout.year, layout)) return yearField;
    if (isFrame(frame, layout.recordingTime, layout)) return recordingTimeField;
    if (isFrame(frame, layout.album, layout)) return albumField;
    if (isFrame(frame, layout.artist, layout)) return artistField;
    if (isFrame(frame, layout.title, layout)) return titleField;
    return noField;
}

// Fills a field from its text frame's body.
void storeFrame(FrameField field, const unsigned char *body, size_t bodyLength, char *title,
                char *artist, char *album, char *year, int32_t *track) {
    switch (field) {
    case trackField: {
        char number[trackTextLimit + 1];
        convertFrameText(number, trackTextLimit, body, bodyLength);
        int value = 0;
        if (sscanf(number, "%d", &value) == 1) *track = value;
        break;
    }
    case yearField:
        convertFrameText(year, textLimit, body, bodyLength);
        break;
    case recordingTimeField:
        // "yyyy-MM-ddTHH:mm:ss" or any start of it.
        convertFrameText(year, recordingTimeYearLimit, body, bodyLength);
        break;
    case albumField:
        convertFrameText(album, textLimit, body, bodyLength);
        break;
    case artistField:
        convertFrameText(artist, textLimit, body, bodyLength);
        break;
    case titleField:
        convertFrameText(title, textLimit, body, bodyLength);
        break;
    case noField:
        break;
    }
}

// The length bytes at offset of the tag's bytes: where the window holds them all (the usual
// case), as they lie there; else as sourceBytes makes them available, and where the file ends
// first, copied into spare with the rest zero, as the rest of a tag cut short by the end of the
// file. Valid until the next request of tagBytes.
const unsigned char *tagBytesAt(ByteSource *tagBytes, uint64_t offset, size_t length,
                                unsigned char *spare) {
    const unsigned char *bytes = nullptr;
    size_t held = sourceHeldBytes(tagBytes, offset, &bytes);
    if (held != 0 && held >= length) return bytes;
    size_t got = sourceBytes(tagBytes, offset, length, &bytes);
    if (got == length) return bytes;
    memcpy(spare, bytes, got);
    memset(spare + got, 0, length - got);
    return spare;
}

// How many zero bytes, at most `most`, the window holds from offset on: padding, which the walk
// passes over as frames of size 0.
size_t heldZeroBytes(const ByteSource *tagBytes, uint64_t offset, uint64_t most) {
    const unsigned char *bytes = nullptr;
    size_t held = sourceHeldBytes(tagBytes, offset, &bytes);
    size_t length = held < most ? held : size_t(most);
    // 32 bytes at a time, as four words, while they are all zero; then byte by byte.
    size_t zeros = 0;
    for (; zeros + 32 <= length; zeros += 32) {
        uint64_t first, second, third, fourth;
        memcpy(&first, bytes + zeros, 8);
        memcpy(&second, bytes + zeros + 8, 8);
        memcpy(&third, bytes + zeros + 16, 8);
        memcpy(&fourth, bytes + zeros + 24, 8);
        if ((first | second | third | fourth) != 0) break;
    }
    while (zeros < length && bytes[zeros] == 0) ++zeros;
    return zeros;
}

// Where the frames start: after the extended header when the tag has one. Version 2.3 gives
// its size as a 32-bit big-endian number that leaves out those 4 bytes, version 2.4 as four
// 7-bit groups that count them.
uint64_t firstFrameOffset(ByteSource *tagBytes, uint64_t base, uint64_t tagSize, int majorVersion,
                          unsigned char flags) {
    if (!(flags & extendedHeaderFlag)) return 0;
    if (tagSize < 4) return tagSize;
    unsigned char spare[4];
    const unsigned char *size = tagBytesAt(tagBytes, base, sizeof spare, spare);
    if (majorVersion == 3) return 4 + uint64_t(bigEndian32(size));
    return syncsafe32(size);
}

// How much of a text frame's body is read. A character takes at most 4 bytes of the tag and
// gives at least one byte of host text, so a field of 126 bytes is full after 2 + 4 x 127 bytes
// of text (a byte-order mark first); this is that, with the encoding byte, a group byte and a
// data-length indicator, twice over for unsynchronisation, which may halve the bytes. What lies
// further never reaches a field.
enum { frameBodyReach = 2048 };

// Walks the frames of the tag whose bytes start at base in tagBytes, tagSize bytes long.
// Frames that fill no field (pictures, comments, private data) are stepped over by their
// sizes without being read; of the others the body is read, up to frameBodyReach bytes. A
// later frame of an identifier replaces what an earlier one stored.
void walkFrames(ByteSource *tagBytes, uint64_t base, uint64_t tagSize, uint64_t offset,
                int majorVersion, char *title, char *artist, char *album, char *year,
                int32_t *track) {
    const FrameLayout &layout = layoutOf(majorVersion);
    const FrameFlags &known = layout.flags;
    // A frame header that does not fit in what is left of the tag ends the walk: nothing of its
    // text could lie inside the tag.
    while (offset + layout.headerLength <= tagSize) {
        // A run of padding that the window holds is passed over at once, header by header:
        // a header of zero bytes is a frame of size 0.
        size_t zeros = heldZeroBytes(tagBytes, base + offset, tagSize - offset);
        if (zeros >= layout.headerLength) {
            offset += zeros - zeros % layout.headerLength;
            continue;
        }
        unsigned char spare[10];
        const unsigned char *frame =
            tagBytesAt(tagBytes, base + offset, layout.headerLength, spare);
        uint32_t size = frameSize(frame, majorVersion);
        unsigned char flags = layout.headerLength > 9 ? frame[9] : 0;
        // A frame that declares more than the tag holds gives what the tag holds of it.
        uint64_t bodyStart = offset + layout.headerLength;
        uint64_t bodyLength = size < tagSize - bodyStart ? size : tagSize - bodyStart;
        offset = bodyStart + uint64_t(size);
        if (size == 0 || (flags & known.unreadable)) continue;
        // Known before the body is read, which may move the window that holds the header.
        FrameField field = fieldOf(frame, layout);
        if (field == noField) continue;

        unsigned char body[frameBodyReach];
        size_t length = bodyLength < sizeof body ? size_t(bodyLength) : sizeof body;
        const unsigned char *text = tagBytesAt(tagBytes, base + bodyStart, length, body);
        // Resynchronised within a copy of the frame's own bytes; the walk goes on by the stored
        // size.
        if (flags & known.unsynchronised) {
            if (text != body) memcpy(body, text, length);
            length = resynchronise(body, length);
            text = body;
        }
        size_t extra = ((flags & known.grouped) ? 1 : 0) + ((flags & known.dataLength) ? 4 : 0);
        if (extra > length) extra = length;
        storeFrame(field, text + extra, length - extra, title, artist, album, year, track);
    }
}

} // namespace

bool readId3v2(FILE *file, char *title, char *artist, char *album, char *year, int32_t *track) {
    title[0] = artist[0] = album[0] = year[0] = '\0';
    *track = 0;
    unsigned char buffer[2 * frameBodyReach];
    ByteSource source;
    if (!streamByteSource(&source, file, buffer, sizeof buffer)) return false;
    return readId3v2FromSource(&source, title, artist, album, year, track);
}

bool readId3v2FromSource(ByteSource *source, char *title, char *artist, char *album, char *year,
                         int32_t *track) {
    title[0] = artist[0] = album[0] = year[0] = '\0';
    *track = 0;

    const unsigned char *header = nullptr;
    if (sourceBytes(source, 0, headerSize, &header) != headerSize) return false;
    if (memcmp(header, "ID3", 3) != 0) return false;
    const int majorVersion = header[majorVersionOffset];
    const unsigned char flags = header[flagsOffset];
    // In version 2.2 the bit means compression, for which no method was ever defined: such a tag
    // is not read.
    if (majorVersion == 2 && (flags & extendedHeaderFlag)) return false;

    uint32_t tagSize = (uint32_t(header[7] & 0x7F) << 14) | (uint32_t(header[8] & 0x7F) << 7) |
                       uint32_t(header[9] & 0x7F);
    if (tagSize == 0) return true;
    if (!((flags & unsynchronisationFlag) && majorVersion <= 3)) {
        walkFrames(source, headerSize, tagSize,
                   firstFrameOffset(source, headerSize, tagSize, majorVersion, flags), majorVersion,
                   title, artist, album, year, track);
        return true;
    }

    // Unsynchronised as a whole: frame sizes count the resynchronised bytes, so the tag is read
    // whole and resynchronised before the walk.
    unsigned char *tag = static_cast<unsigned char *>(calloc(tagSize, 1));
    if (!tag) return false;
    // What a short file (or a read error) leaves unread stays zero.
    sourceCopy(source, headerSize, tag, tagSize);
    size_t length = resynchronise(tag, tagSize);
    ByteSource resynchronised;
    memoryByteSource(&resynchronised, tag, length);
    walkFrames(&resynchronised, 0, length,
               firstFrameOffset(&resynchronised, 0, length, majorVersion, flags), majorVersion,
               title, artist, album, year, track);
    free(tag);
    return true;
}
