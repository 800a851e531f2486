// FLAC in Ogg: the first packet is 0x7F, "FLAC", the mapping's major and minor version at 5 and
// 6, the number of header packets that follow at 7 (16 bits, big-endian; 0 when unknown),
// "fLaC" at 9, then the STREAMINFO metadata block: its 4-byte block header at 13 (type 0) and
// its 34 bytes at 17, which hold the sample rate in 20 bits from byte 27 on and the total
// samples in 36 bits from the low nibble of byte 30 on (big-endian bit fields). Each header
// packet after it is one metadata block: a byte of last-block flag (0x80) and type (7 bits), a
// 24-bit big-endian length, the block's data; a VORBIS_COMMENT block (type 4) holds the comment
// list (no framing bit). Granule positions count samples at the sample rate.
#include "ogg_codecs.h"

#include <string.h>

namespace {

enum {
    firstPacketLength = 51,
    mappingMajorVersion = 1,
    versionOffset = 5,
    headerPacketsOffset = 7,
    streamMarkerOffset = 9,
    streamInfoTypeOffset = 13,
    sampleRateOffset = 27,
    totalSamplesOffset = 30,
    blockHeaderLength = 4,
    blockTypeMask = 0x7F,
    lastBlock = 0x80,
    streamInfoType = 0,
    vorbisCommentType = 4,
    // No metadata block has this type byte: it is the first byte of an audio frame's sync code.
    frameSyncByte = 0xFF,
};

} // namespace

bool readFlacHeader(const OggPacket &packet, OggStreamHeader *header) {
    const unsigned char *bytes = packet.bytes;
    if (packet.length < firstPacketLength ||
        memcmp(bytes,
               "\x7F"
               "FLAC",
               5) != 0 ||
        bytes[versionOffset] != mappingMajorVersion ||
        memcmp(bytes + streamMarkerOffset, "fLaC", 4) != 0 ||
        (bytes[streamInfoTypeOffset] & blockTypeMask) != streamInfoType)
        return false;
    header->codec = oggFlac;
    header->headerPackets =
        uint32_t(bytes[headerPacketsOffset]) << 8 | uint32_t(bytes[headerPacketsOffset + 1]);
    const unsigned char *rate = bytes + sampleRateOffset;
    header->sampleRate = uint32_t(rate[0]) << 12 | uint32_t(rate[1]) << 4 | uint32_t(rate[2]) >> 4;
    const unsigned char *total = bytes + totalSamplesOffset;
    header->totalSamples = uint64_t(total[0] & 0x0F) << 32 | uint64_t(total[1]) << 24 |
                           uint64_t(total[2]) << 16 | uint64_t(total[3]) << 8 | uint64_t(total[4]);
    return true; // no nominal bitrate: the bitrate is the file's average
}

// The comment block is usually the first after STREAMINFO, but any header packet may hold it:
// the blocks before it are stepped over, up to the number of header packets the first packet
// gives, the block flagged last, or the first audio frame.
OggCommentStart startFlacComments(OggPacketReader &reader, const OggStreamHeader &header) {
    for (uint32_t packet = 0; header.headerPackets == 0 || packet < header.headerPackets;
         ++packet) {
        unsigned char blockHeader[blockHeaderLength];
        if (!takePacketBytes(reader, blockHeader, sizeof blockHeader)) return oggNoComments;
        if (blockHeader[0] == frameSyncByte) return oggNoComments;
        if ((blockHeader[0] & blockTypeMask) == vorbisCommentType) return oggCommentsFollow;
        if ((blockHeader[0] & lastBlock) || !startNextPacket(reader)) return oggNoComments;
    }
    return oggNoComments;
}
