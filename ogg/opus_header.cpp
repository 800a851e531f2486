// Opus in Ogg (RFC 7845): the identification header "OpusHead" (19 bytes at least: version at
// 8, channel count at 9, pre-skip at 10 as 16 bits, the input's sample rate at 12 as 32 bits,
// output gain at 16, mapping family at 18, all little-endian) on page 1, and the comment header
// "OpusTags" followed by the comment list (no framing bit) beginning page 2. Granule positions
// count 48 kHz samples whatever the input's rate, the first pre-skip of them not played.
#include "ogg_codecs.h"

#include <string.h>

namespace {

enum {
    identificationLength = 19,
    versionOffset = 8,
    preSkipOffset = 10,
    // The upper four bits of the version name incompatible versions, which are refused.
    incompatibleVersions = 0xF0,
    granuleRate = 48000,
    tagsMagicLength = 8,
};

} // namespace

bool readOpusHeader(const OggPacket &packet, OggStreamHeader *header) {
    if (packet.length < identificationLength || memcmp(packet.bytes, "OpusHead", 8) != 0 ||
        (packet.bytes[versionOffset] & incompatibleVersions) != 0)
        return false;
    header->codec = oggOpus;
    header->sampleRate = granuleRate;
    header->preSkip =
        uint32_t(packet.bytes[preSkipOffset]) | uint32_t(packet.bytes[preSkipOffset + 1]) << 8;
    return true; // no nominal bitrate: the bitrate is the file's average
}

OggCommentStart startOpusComments(OggPacketReader &reader, const OggStreamHeader &) {
    unsigned char magic[tagsMagicLength];
    if (!takePacketBytes(reader, magic, sizeof magic) || memcmp(magic, "OpusTags", 8) != 0)
        return oggNotTheCodec;
    return oggCommentsFollow;
}
