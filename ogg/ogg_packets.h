// The Ogg pages and packets that the stream reader reads: the first packet of page 1, a packet
// read (or stepped over) in order across as many pages as it spans, and the tail window with the
// granule position of the last page in it. Reads go through a byte source
// (frame/byte_source.h) and stay within the pages that are walked.
#pragma once

#include <stddef.h>
#include <stdint.h>

struct ByteSource;

// Ogg page header (27 bytes): "OggS" at 0, version at 4, header type at 5, granule position
// (64-bit little-endian) at 6, serial number at 14, sequence number at 18, checksum at 22, and
// the number of segments at 26. A segment table of that many lacing values follows; a packet
// ends at the first lacing value below 255.
enum {
    oggPageHeaderSize = 27,
    oggMaxSegments = 255,
    oggTailWindowSize = 16384,
};

// Where the reader stands in the file, read in order through a byte source whose window holds
// what lies near; stepping forward reads nothing.
struct OggCursor {
    ByteSource *source;
    uint64_t position;
};

struct OggPacket {
    unsigned char *bytes; // null for an empty packet
    size_t length;        // the bytes the file held, at most what the segment table gave
};

uint32_t readLittleEndian32(const unsigned char *bytes);

// The first packet of page 1, which must be the page's only packet, in a heap block that the
// caller frees, and the header of page 2, which must follow it directly. False when the file
// is laid out otherwise, ends first, or no memory is left.
bool readFirstPacket(OggCursor &file, OggPacket *first, unsigned char *page2Header);

// A packet read in order straight from the file, across as many pages as it spans: a cover
// picture makes a comment packet hundreds of KB, so what no field needs is stepped over, not
// kept. The packet ends at its first lacing value below 255, and where the stream breaks off: at
// the end of the file, or at a page that does not continue it. Pages of other logical streams
// (another serial number) are stepped over.
struct OggPacketReader {
    OggCursor *file;
    uint32_t serial;
    unsigned char lacing[oggMaxSegments];
    unsigned segmentCount, nextSegment;
    uint32_t leftInRun; // bytes not read yet of the current run of segments on this page
    bool lastRun;       // the current run ends the packet
    bool ended;         // the packet has ended
    bool broken;        // the stream has broken off: no packet follows
};

// Starts at the first packet of page 2, whose header was just read.
void startPacketReader(OggPacketReader &reader, OggCursor &file, const unsigned char *page2Header);

// Reads (into bytes) or steps over (bytes null) the next count bytes of the packet. False when
// the packet or the file ends first.
bool takePacketBytes(OggPacketReader &reader, unsigned char *bytes, uint64_t count);
bool takeLittleEndian32(OggPacketReader &reader, uint32_t *value);

// Steps over the rest of the packet and starts the next one of the stream. False when the
// stream breaks off first.
bool startNextPacket(OggPacketReader &reader);

// The tail window: the file's last 16384 bytes, or all of a shorter file, where the byte source
// holds them. Bytes beyond length (a read that came up short) count as zero bytes.
struct OggTailWindow {
    const unsigned char *bytes;
    size_t length; // at most oggTailWindowSize
};

// Reads the tail window, and the file size, taken as the position after reading it. The bytes
// are used where the source's buffer holds them, so a buffer of oggTailWindowSize bytes or more
// takes them in one read and nothing is copied; only a window that comes in pieces (a smaller
// buffer, a short read) is gathered in spare, which holds oggTailWindowSize bytes. The window
// stays valid until the source's next request.
OggTailWindow readTailWindow(OggCursor &file, unsigned char *spare, uint64_t *fileSize);

// The granule position of the page nearest the end of the tail window. Position 0 is not
// tested, nor any of the last 31 bytes of a whole window; any "OggS" is taken for a page, even
// one inside a page's data.
bool findLastGranule(const OggTailWindow &tail, uint64_t *granule);
