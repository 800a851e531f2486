#include "ogg_packets.h"

#include "byte_source.h"

#include <stdlib.h>
#include <string.h>

namespace {

enum {
    headerTypeOffset = 5,
    granuleOffset = 6,
    serialOffset = 14,
    segmentCountOffset = 26,
    maxPageHead = oggPageHeaderSize + oggMaxSegments, // a header and the longest segment table
    // Header type flag: the page's first packet continues one from the page before.
    continuedPacket = 0x01,
    // The search for a page in the tail window starts here: the last 31 bytes are not tested.
    lastSearchPosition = oggTailWindowSize - 32,
};

// Reads up to count bytes into bytes; fewer at the end of the file or after a read error.
size_t readBytes(OggCursor &cursor, unsigned char *bytes, size_t count) {
    size_t done = 0;
    while (done < count) {
        const unsigned char *held = nullptr;
        size_t got = sourceBytes(cursor.source, cursor.position, count - done, &held);
        if (got == 0) break;
        memcpy(bytes + done, held, got);
        done += got;
        cursor.position += got;
    }
    return done;
}

uint64_t readLittleEndian64(const unsigned char *bytes) {
    return uint64_t(readLittleEndian32(bytes)) | uint64_t(readLittleEndian32(bytes + 4)) << 32;
}

// Reads a page header and tests its capture pattern. The header is cleared first, so a read
// that ends early never leaves stale bytes (a segment count among them) behind.
bool readPageHeader(OggCursor &file, unsigned char *header, uint64_t readAhead = maxPageHead) {
    // What is read for a page header goes no further than its longest segment table, unless
    // the caller knows more.
    sourceReadAheadTo(file.source, file.position + readAhead);
    memset(header, 0, oggPageHeaderSize);
    size_t got = readBytes(file, header, oggPageHeaderSize);
    (void)got; // a short header fails the test below or names no segments
    return memcmp(header, "OggS", 4) == 0;
}

// Reads of the page whose segment table was just read go no further than its data.
void endReadAheadWithPage(OggCursor &file, uint64_t pageData) {
    sourceReadAheadTo(file.source, file.position + pageData);
}

// The size of the page's first packet from its segment table, leaving the file at the first
// byte of the page's data. False when the file ends inside the segment table.
bool readFirstPacketSize(OggCursor &file, unsigned segmentCount, uint32_t *size) {
    *size = 0;
    unsigned char lacing[oggMaxSegments];
    if (readBytes(file, lacing, segmentCount) < segmentCount)
        return false; // the file ends inside the segment table
    bool ended = false;
    uint64_t pageData = 0;
    for (unsigned read = 0; read < segmentCount; ++read) {
        pageData += lacing[read];
        if (!ended) *size += lacing[read];
        ended = ended || lacing[read] < 255;
    }
    endReadAheadWithPage(file, pageData);
    return true;
}

// Reads the first packet of the page whose header was just read, into a heap block exactly as
// large as the segment table says. A file that ends inside the packet gives a shorter packet.
bool readPagesFirstPacket(OggCursor &file, const unsigned char *header, OggPacket *packet) {
    uint32_t size = 0;
    if (!readFirstPacketSize(file, header[segmentCountOffset], &size)) return false; // cut short
    if (size == 0) return true; // an empty packet: nothing to allocate, and no codec's header
    packet->bytes = static_cast<unsigned char *>(malloc(size));
    if (!packet->bytes) return false; // no memory for the packet
    packet->length = readBytes(file, packet->bytes, size);
    return true;
}

// Reads the segment table of the page whose header was just read.
void startPage(OggPacketReader &reader, const unsigned char *header) {
    reader.segmentCount =
        unsigned(readBytes(*reader.file, reader.lacing, header[segmentCountOffset]));
    reader.nextSegment = 0;
    if (reader.segmentCount < header[segmentCountOffset]) reader.broken = true; // the file ends
    uint64_t pageData = 0;
    for (unsigned index = 0; index < reader.segmentCount; ++index) pageData += reader.lacing[index];
    endReadAheadWithPage(*reader.file, pageData);
}

// The next page of this stream; it must continue the packet when continuing is set, and must
// not when a new packet starts. False where the stream breaks off.
bool nextStreamPage(OggPacketReader &reader, bool continuing) {
    unsigned char header[oggPageHeaderSize];
    for (;;) {
        if (!readPageHeader(*reader.file, header)) return false; // the file ends, or no page
        if (readLittleEndian32(header + serialOffset) == reader.serial) break;
        // Another stream's page: step over its segment table and data.
        unsigned char lacing[oggMaxSegments];
        size_t count = readBytes(*reader.file, lacing, header[segmentCountOffset]);
        if (count < header[segmentCountOffset]) return false;
        uint64_t dataSize = 0;
        for (size_t index = 0; index < count; ++index) dataSize += lacing[index];
        reader.file->position += dataSize;
    }
    if (bool(header[headerTypeOffset] & continuedPacket) != continuing) return false;
    startPage(reader, header);
    return !reader.broken;
}

// Makes bytes of the packet ready: the segments of a page up to the first below 255, or to the
// page's end, make one run of bytes that lie together in the file. False at the packet's end.
bool packetBytesReady(OggPacketReader &reader) {
    while (!reader.ended && reader.leftInRun == 0) {
        if (reader.broken) {
            reader.ended = true;
        } else if (reader.lastRun) {
            reader.ended = true;
        } else if (reader.nextSegment < reader.segmentCount) {
            unsigned char value = 255;
            while (value == 255 && reader.nextSegment < reader.segmentCount) {
                value = reader.lacing[reader.nextSegment++];
                reader.leftInRun += value;
            }
            reader.lastRun = value < 255;
        } else if (!nextStreamPage(reader, true)) {
            reader.broken = reader.ended = true;
        }
    }
    return !reader.ended;
}

// Whether any of the eight bytes of word is value: the word with every such byte turned to zero,
// put through the usual test for a zero byte (exact as a yes or no, whatever the byte order).
bool wordHoldsByte(uint64_t word, unsigned char value) {
    const uint64_t ones = 0x0101010101010101u;
    uint64_t bytes = word ^ (ones * value);
    return ((bytes - ones) & ~bytes & (ones << 7)) != 0;
}

bool isCapturePattern(const unsigned char *bytes) {
    return bytes[0] == 'O' && memcmp(bytes, "OggS", 4) == 0;
}

// The last offset from last down to 1 at which "OggS" starts (last + 4 bytes must be there);
// 0 when there is none. Eight offsets at a time, at - 7 to at, are passed over together when no
// 'O' stands among them.
size_t lastCapturePattern(const unsigned char *bytes, size_t last) {
    size_t at = last;
    while (at >= 8) {
        uint64_t word = 0;
        memcpy(&word, bytes + at - 7, sizeof word);
        if (!wordHoldsByte(word, 'O')) {
            at -= 8;
            continue;
        }
        for (size_t below = at - 8; at > below; --at)
            if (isCapturePattern(bytes + at)) return at;
    }
    for (; at >= 1; --at)
        if (isCapturePattern(bytes + at)) return at;
    return 0;
}

} // namespace

uint32_t readLittleEndian32(const unsigned char *bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

bool readFirstPacket(OggCursor &file, OggPacket *first, unsigned char *page2Header) {
    unsigned char header[oggPageHeaderSize];
    // Page 1 holds only the first header packet (a few dozen bytes), and page 2 is longer, so
    // the first read takes in the head of page 2 as well.
    if (!readPageHeader(file, header, 2 * maxPageHead))
        return false; // not an Ogg file, or an empty one
    if (!readPagesFirstPacket(file, header, first)) return false; // cut short, or no memory
    // More than one packet on page 1, a packet that spills onto page 2, or the file ends.
    return readPageHeader(file, page2Header);
}

void startPacketReader(OggPacketReader &reader, OggCursor &file, const unsigned char *page2Header) {
    reader.file = &file;
    reader.serial = readLittleEndian32(page2Header + serialOffset);
    reader.leftInRun = 0;
    reader.lastRun = false;
    reader.ended = false;
    reader.broken = false;
    startPage(reader, page2Header);
}

bool takePacketBytes(OggPacketReader &reader, unsigned char *bytes, uint64_t count) {
    while (count > 0) {
        if (!packetBytesReady(reader)) return false;
        uint32_t take = count < reader.leftInRun ? uint32_t(count) : reader.leftInRun;
        // Stepping over moves the position alone: a later read past the end of the file gives
        // nothing, and the packet ends there.
        bool taken = true;
        if (bytes)
            taken = readBytes(*reader.file, bytes, take) == take;
        else
            reader.file->position += take;
        if (!taken) {
            reader.broken = reader.ended = true; // the file ends inside the packet
            return false;
        }
        if (bytes) bytes += take;
        reader.leftInRun -= take;
        count -= take;
    }
    return true;
}

bool takeLittleEndian32(OggPacketReader &reader, uint32_t *value) {
    unsigned char bytes[4];
    if (!takePacketBytes(reader, bytes, 4)) return false;
    *value = readLittleEndian32(bytes);
    return true;
}

bool startNextPacket(OggPacketReader &reader) {
    while (packetBytesReady(reader)) takePacketBytes(reader, nullptr, reader.leftInRun);
    if (reader.broken) return false;
    reader.ended = reader.lastRun = false;
    // A packet that ended with its page's segment table begins the next page of the stream.
    if (reader.nextSegment >= reader.segmentCount && !nextStreamPage(reader, false)) {
        reader.broken = reader.ended = true;
        return false;
    }
    return true;
}

OggTailWindow readTailWindow(OggCursor &file, unsigned char *spare, uint64_t *fileSize) {
    sourceReadAheadTo(file.source, UINT64_MAX);
    uint64_t length = file.source->size;
    file.position = length >= oggTailWindowSize ? length - oggTailWindowSize : 0;
    OggTailWindow tail = {nullptr, 0};
    tail.length = sourceBytes(file.source, file.position, oggTailWindowSize, &tail.bytes);
    file.position += tail.length;
    // Came in part: the rest is read on as far as the file gives it, and the pieces gathered.
    if (tail.length > 0 && tail.length < oggTailWindowSize && file.position < length) {
        memcpy(spare, tail.bytes, tail.length);
        tail.length += readBytes(file, spare + tail.length, oggTailWindowSize - tail.length);
        tail.bytes = spare;
    }
    *fileSize = file.position;
    return tail;
}

bool findLastGranule(const OggTailWindow &tail, uint64_t *granule) {
    // A page header whose capture pattern lies wholly within the bytes read; the zero bytes
    // that stand for the rest hold none.
    if (tail.length < 5) return false;
    size_t last =
        tail.length - 4 < size_t(lastSearchPosition) ? tail.length - 4 : size_t(lastSearchPosition);
    size_t at = lastCapturePattern(tail.bytes, last);
    if (at == 0) return false;
    unsigned char position[8] = {0};
    size_t from = at + granuleOffset;
    size_t held = from < tail.length ? tail.length - from : 0;
    memcpy(position, tail.bytes + from, held < sizeof position ? held : sizeof position);
    *granule = readLittleEndian64(position);
    return true;
}
