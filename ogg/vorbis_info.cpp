#include "vorbis_info.h"

#include "open_file.h"
#include "tag_text.h"

#include <stdlib.h>
#include <string.h>

namespace {

// Ogg page header (27 bytes): "OggS" at 0, version at 4, header type at 5, granule position
// (64-bit little-endian) at 6, serial number at 14, sequence number at 18, checksum at 22, and
// the number of segments at 26. A segment table of that many lacing values follows; a packet
// ends at the first lacing value below 255.
enum {
    pageHeaderSize = 27,
    headerTypeOffset = 5,
    granuleOffset = 6,
    serialOffset = 14,
    segmentCountOffset = 26,
    maxSegments = 255,
    // Header type flag: the page's first packet continues one from the page before.
    continuedPacket = 0x01,
    tailWindowSize = 16384,
    // The search for a page in the tail window starts here: the last 31 bytes are not tested.
    lastSearchPosition = tailWindowSize - 32,
    commentCopySize = 256,
    fieldLength = 64,
    textSize = 12,
};

// Vorbis header packets start with the packet type and "vorbis". The identification header
// (type 1) holds the sample rate at 12 and the nominal bitrate at 20; the comment header
// (type 3) holds the vendor string length at 7, the vendor string, the comment count and the
// comments, each a 32-bit length and that many bytes of "NAME=value".
enum {
    identificationType = 1,
    commentType = 3,
    headerTagLength = 7,
    sampleRateOffset = 12,
    nominalBitrateOffset = 20,
    identificationFieldsEnd = 24,
};

struct Packet {
    unsigned char *bytes; // null for an empty packet
    size_t length;        // the bytes the file held, at most what the segment table gave
};

uint32_t readLittleEndian32(const unsigned char *bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

// Reads a page header and tests its capture pattern. The header is cleared first, so a read
// that ends early never leaves stale bytes (a segment count among them) behind.
bool readPageHeader(FILE *file, unsigned char *header) {
    memset(header, 0, pageHeaderSize);
    size_t got = fread(header, 1, pageHeaderSize, file);
    (void)got; // a short header fails the test below or names no segments
    return memcmp(header, "OggS", 4) == 0;
}

// The size of the page's first packet from its segment table, leaving the file at the first
// byte of the page's data. False when the file ends inside the segment table.
bool readFirstPacketSize(FILE *file, unsigned segmentCount, uint32_t *size) {
    *size = 0;
    unsigned read = 0;
    while (read < segmentCount) {
        int lacing = fgetc(file);
        if (lacing == EOF) return false; // the file ends inside the segment table
        ++read;
        *size += uint32_t(lacing);
        if (lacing < 255) break;
    }
    for (; read < segmentCount; ++read)
        if (fgetc(file) == EOF) return false; // the file ends inside the segment table
    return true;
}

// Reads the first packet of the page whose header was just read, into a heap block exactly as
// large as the segment table says. A file that ends inside the packet gives a shorter packet.
bool readFirstPacket(FILE *file, const unsigned char *header, Packet *packet) {
    uint32_t size = 0;
    if (!readFirstPacketSize(file, header[segmentCountOffset], &size)) return false; // cut short
    if (size == 0) return true; // an empty packet: nothing to allocate, and no Vorbis header
    packet->bytes = static_cast<unsigned char *>(malloc(size));
    if (!packet->bytes) return false; // no memory for the packet
    packet->length = fread(packet->bytes, 1, size, file);
    return true;
}

// The first packet of page 1, which must be the page's only packet, and the header of page 2,
// which must follow it directly.
bool readIdentificationPacket(FILE *file, Packet *identification, unsigned char *page2Header) {
    unsigned char header[pageHeaderSize];
    if (!readPageHeader(file, header)) return false; // not an Ogg file, or an empty one
    if (!readFirstPacket(file, header, identification)) return false; // cut short, or no memory
    // More than one packet on page 1, a packet that spills onto page 2, or the file ends.
    return readPageHeader(file, page2Header);
}

// The comment packet, read in order straight from the file, across as many pages as it spans:
// a cover picture makes it hundreds of KB, so what no field needs is stepped over, not kept.
// The packet ends at its first lacing value below 255, and where the stream breaks off: at
// the end of the file, or at a page that does not continue it. Pages of other logical streams
// (another serial number) are stepped over.
struct PacketReader {
    FILE *file;
    uint32_t serial;
    unsigned char lacing[maxSegments];
    unsigned segmentCount, nextSegment;
    uint32_t leftInRun; // bytes not read yet of the current run of segments on this page
    bool lastRun;       // the current run ends the packet
    bool ended;
};

// Reads the segment table of the page whose header was just read.
void startPage(PacketReader &reader, const unsigned char *header) {
    reader.segmentCount =
        unsigned(fread(reader.lacing, 1, header[segmentCountOffset], reader.file));
    reader.nextSegment = 0;
    if (reader.segmentCount < header[segmentCountOffset]) reader.ended = true; // the file ends
}

void startPacketReader(PacketReader &reader, FILE *file, const unsigned char *page2Header) {
    reader.file = file;
    reader.serial = readLittleEndian32(page2Header + serialOffset);
    reader.leftInRun = 0;
    reader.lastRun = false;
    reader.ended = false;
    startPage(reader, page2Header);
}

// The next page of this stream that continues the packet; false where the stream breaks off.
bool nextContinuationPage(PacketReader &reader) {
    unsigned char header[pageHeaderSize];
    for (;;) {
        if (!readPageHeader(reader.file, header)) return false; // the file ends, or no page
        if (readLittleEndian32(header + serialOffset) == reader.serial) break;
        // Another stream's page: step over its segment table and data.
        unsigned char lacing[maxSegments];
        size_t count = fread(lacing, 1, header[segmentCountOffset], reader.file);
        if (count < header[segmentCountOffset]) return false;
        long dataSize = 0;
        for (size_t index = 0; index < count; ++index) dataSize += lacing[index];
        if (fseek(reader.file, dataSize, SEEK_CUR) != 0) return false;
    }
    if (!(header[headerTypeOffset] & continuedPacket)) return false; // a new packet begins
    startPage(reader, header);
    return !reader.ended;
}

// Makes bytes of the packet ready: the segments of a page up to the first below 255, or to the
// page's end, make one run of bytes that lie together in the file. False at the packet's end.
bool packetBytesReady(PacketReader &reader) {
    while (!reader.ended && reader.leftInRun == 0) {
        if (reader.lastRun) {
            reader.ended = true;
        } else if (reader.nextSegment < reader.segmentCount) {
            unsigned char value = 255;
            while (value == 255 && reader.nextSegment < reader.segmentCount) {
                value = reader.lacing[reader.nextSegment++];
                reader.leftInRun += value;
            }
            reader.lastRun = value < 255;
        } else if (!nextContinuationPage(reader)) {
            reader.ended = true;
        }
    }
    return !reader.ended;
}

// Reads (into bytes) or steps over (bytes null) the next count bytes of the packet. False when
// the packet or the file ends first.
bool takePacketBytes(PacketReader &reader, unsigned char *bytes, uint64_t count) {
    while (count > 0) {
        if (!packetBytesReady(reader)) return false;
        uint32_t take = count < reader.leftInRun ? uint32_t(count) : reader.leftInRun;
        bool taken = bytes ? fread(bytes, 1, take, reader.file) == take
                           : fseek(reader.file, long(take), SEEK_CUR) == 0;
        if (!taken) {
            reader.ended = true; // the file ends inside the packet
            return false;
        }
        if (bytes) bytes += take;
        reader.leftInRun -= take;
        count -= take;
    }
    return true;
}

bool takeLittleEndian32(PacketReader &reader, uint32_t *value) {
    unsigned char bytes[4];
    if (!takePacketBytes(reader, bytes, 4)) return false;
    *value = readLittleEndian32(bytes);
    return true;
}

// The last 16384 bytes of the file (all of a shorter file, the rest left zero) and the file
// size, taken as the position after reading them.
void readTailWindow(FILE *file, unsigned char *tail, uint64_t *fileSize) {
    memset(tail, 0, tailWindowSize);
    fseek(file, 0, SEEK_END);
    long length = ftell(file);
    fseek(file, length >= long(tailWindowSize) ? length - long(tailWindowSize) : 0L, SEEK_SET);
    size_t got = fread(tail, 1, tailWindowSize, file);
    (void)got; // a short read leaves zeros, in which no page is found
    long end = ftell(file);
    *fileSize = end > 0 ? uint64_t(end) : 0;
}

bool isVorbisHeader(const Packet &packet, unsigned char type) {
    return packet.length >= headerTagLength && packet.bytes[0] == type &&
           memcmp(packet.bytes + 1, "vorbis", 6) == 0;
}

// The low 32 bits of the granule position of the page nearest the end of the window. Position
// 0 is not tested, nor any of the last 31 bytes; any "OggS" is taken for a page, even one
// inside a page's data.
bool findLastGranule(const unsigned char *tail, uint32_t *granule) {
    for (size_t at = lastSearchPosition; at >= 1; --at) {
        if (memcmp(tail + at, "OggS", 4) == 0) {
            *granule = readLittleEndian32(tail + at + granuleOffset);
            return true;
        }
    }
    return false;
}

// The sample count estimated from the file size and the nominal bitrate, the division made
// first. Computed in 64 bits, so files of 512 MiB and more are not cut short, and held at the
// 32-bit maximum that a granule read from a page can have.
uint32_t estimateSampleCount(uint64_t fileSize, uint32_t nominalBitrate, uint32_t sampleRate) {
    if (nominalBitrate == 0) return 0; // no bitrate to estimate with
    uint64_t seconds = fileSize * 8 / nominalBitrate;
    if (sampleRate != 0 && seconds > UINT32_MAX / sampleRate) return UINT32_MAX;
    return uint32_t(seconds * sampleRate);
}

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

struct VorbisFields {
    char *title;
    char *artist;
    char *album;
    char *year;
    int32_t *track;
};

// Stores one comment, copied into a NUL-terminated text, into the field its name selects. Values
// are UTF-8, converted into host text.
void storeComment(const char *comment, const VorbisFields &fields) {
    struct TextField {
        const char *prefix;
        char *field;
    };
    const TextField texts[] = {{"TITLE=", fields.title},
                               {"ARTIST=", fields.artist},
                               {"ALBUM=", fields.album},
                               {"YEAR=", fields.year}};
    for (const TextField &text : texts) {
        if (startsWithIgnoringCase(comment, text.prefix)) {
            const char *value = comment + strlen(text.prefix);
            convertTagText(text.field, fieldLength, reinterpret_cast<const unsigned char *>(value),
                           strlen(value), tagTextUtf8);
            return;
        }
    }
    static const char trackPrefix[] = "TRACKNUMBER=";
    if (startsWithIgnoringCase(comment, trackPrefix))
        readLeadingInteger(comment + sizeof trackPrefix - 1, fields.track);
}

// Walks the comments of the comment header in packet order; a later comment of a name replaces
// an earlier one. Lengths and counts come from the file: the walk ends where the packet ends,
// keeping what was stored before. Of each comment the first 255 bytes are read, the rest is
// stepped over. False when the packet is no comment header.
bool readComments(PacketReader &reader, const VorbisFields &fields) {
    unsigned char type[headerTagLength];
    if (!takePacketBytes(reader, type, sizeof type) || type[0] != commentType ||
        memcmp(type + 1, "vorbis", 6) != 0)
        return false; // page 2 holds no comment header
    uint32_t vendorLength = 0, count = 0;
    if (!takeLittleEndian32(reader, &vendorLength) ||
        !takePacketBytes(reader, nullptr, vendorLength) || !takeLittleEndian32(reader, &count))
        return true; // no comments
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
    return true;
}

// Bitrate and duration texts from the identification header and the tail window.
void formatStreamTexts(const Packet &identification, const unsigned char *tail, uint64_t fileSize,
                       char *bitrate, char *duration) {
    uint32_t sampleRate = readLittleEndian32(identification.bytes + sampleRateOffset);
    uint32_t nominalBitrate = readLittleEndian32(identification.bytes + nominalBitrateOffset);

    uint32_t sampleCount = 0;
    if (!findLastGranule(tail, &sampleCount))
        sampleCount = estimateSampleCount(fileSize, nominalBitrate, sampleRate);

    // Kilobits of 1024 bits, rounded up; the sum is taken in 32 bits, so the values that mean
    // "no nominal bitrate" (-1 and its neighbours) come out as 0.
    uint32_t kilobits = (nominalBitrate + 1023) / 1024;
    snprintf(bitrate, textSize, "%uKbps", unsigned(kilobits));
    // Minutes and seconds; no hours part. A sample rate of 0 gives no time at all.
    uint32_t seconds = sampleRate != 0 ? sampleCount / sampleRate : 0;
    snprintf(duration, textSize, "%u:%02u", unsigned(seconds / 60), unsigned(seconds % 60));
}

// Everything after the file is open: the two header packets, the comments, the tail window.
int32_t readOpenStream(FILE *file, Packet *identification, unsigned char *tail,
                       const VorbisFields &fields, char *bitrate, char *duration) {
    unsigned char page2Header[pageHeaderSize];
    if (!readIdentificationPacket(file, identification, page2Header)) return 0;
    if (!isVorbisHeader(*identification, identificationType)) return 0; // not a Vorbis stream
    if (identification->length < identificationFieldsEnd) return 0;     // too short for its rates
    PacketReader comment;
    startPacketReader(comment, file, page2Header);
    if (!readComments(comment, fields)) return 0;
    uint64_t fileSize = 0;
    readTailWindow(file, tail, &fileSize);
    formatStreamTexts(*identification, tail, fileSize, bitrate, duration);
    return 1;
}

} // namespace

int32_t readVorbisStream(FILE *file, char *title, char *artist, char *album, char *year,
                         int32_t *track, char *bitrate, char *duration) {
    *track = 0;
    title[0] = artist[0] = album[0] = year[0] = bitrate[0] = duration[0] = '\0';

    Packet identification = {nullptr, 0};
    unsigned char tail[tailWindowSize];
    const VorbisFields fields = {title, artist, album, year, track};
    int32_t result = readOpenStream(file, &identification, tail, fields, bitrate, duration);
    fclose(file);
    free(identification.bytes);
    return result;
}

int32_t readVorbisInfo(const char *path, char *title, char *artist, char *album, char *year,
                       int32_t *track, char *bitrate, char *duration) {
    FILE *file = openRegularFile(path);
    if (!file) return 0; // cannot be opened: the outputs keep what they held
    return readVorbisStream(file, title, artist, album, year, track, bitrate, duration);
}
