// Vorbis I: the identification header (packet type 1, "vorbis", the sample rate at 12 and the
// nominal bitrate at 20, little-endian) on page 1, and the comment header (packet type 3,
// "vorbis", then the comment list and a framing bit) beginning page 2.
#include "ogg_codecs.h"

#include <string.h>

namespace {

enum {
    identificationType = 1,
    commentType = 3,
    headerTagLength = 7,
    sampleRateOffset = 12,
    nominalBitrateOffset = 20,
    identificationFieldsEnd = 24,
};

} // namespace

bool readVorbisHeader(const OggPacket &packet, OggStreamHeader *header) {
    if (packet.length < identificationFieldsEnd || packet.bytes[0] != identificationType ||
        memcmp(packet.bytes + 1, "vorbis", 6) != 0)
        return false;
    header->codec = oggVorbis;
    header->sampleRate = readLittleEndian32(packet.bytes + sampleRateOffset);
    // Taken as unsigned: the values that mean "no nominal bitrate" (-1 and its neighbours) come
    // out as 0 in the bitrate text.
    header->hasNominalBitrate = true;
    header->nominalBitrate = readLittleEndian32(packet.bytes + nominalBitrateOffset);
    return true;
}

OggCommentStart startVorbisComments(OggPacketReader &reader, const OggStreamHeader &) {
    unsigned char type[headerTagLength];
    if (!takePacketBytes(reader, type, sizeof type) || type[0] != commentType ||
        memcmp(type + 1, "vorbis", 6) != 0)
        return oggNotTheCodec; // page 2 holds no comment header
    return oggCommentsFollow;
}
