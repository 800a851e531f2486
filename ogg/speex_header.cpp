// Speex in Ogg: the 80-byte header "Speex   " (the version text at 8, then 32-bit
// little-endian fields: version id at 28, header size at 32, sample rate at 36, mode at 40,
// bitstream version at 44, channel count at 48, nominal bitrate at 52 or -1 when the encoder
// stored none, frame size at 56, ...) on page 1, and a packet that is the comment list alone
// (no magic, no framing bit) beginning page 2. Granule positions count samples at the rate.
#include "ogg_codecs.h"

#include <string.h>

namespace {

enum {
    headerLength = 80,
    sampleRateOffset = 36,
    bitrateOffset = 52,
};

} // namespace

bool readSpeexHeader(const OggPacket &packet, OggStreamHeader *header) {
    if (packet.length < headerLength || memcmp(packet.bytes, "Speex   ", 8) != 0) return false;
    header->codec = oggSpeex;
    header->sampleRate = readLittleEndian32(packet.bytes + sampleRateOffset);
    // A signed field: -1 (or any value that is no bitrate) means the encoder stored none.
    int32_t bitrate = int32_t(readLittleEndian32(packet.bytes + bitrateOffset));
    header->hasNominalBitrate = bitrate > 0;
    header->nominalBitrate = header->hasNominalBitrate ? uint32_t(bitrate) : 0;
    return true;
}

OggCommentStart startSpeexComments(OggPacketReader &, const OggStreamHeader &) {
    return oggCommentsFollow;
}
