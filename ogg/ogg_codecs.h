// The codecs whose streams the Ogg reader reads: each reads its first header packet (page 1's
// only packet) into an OggStreamHeader and finds where its comment list starts in the header
// packets that follow (from page 2 on). One codec to a file: vorbis_header.cpp,
// opus_header.cpp, flac_header.cpp, speex_header.cpp.
#pragma once

#include "ogg_packets.h"

#include <stdint.h>

enum OggCodec { oggVorbis, oggOpus, oggFlac, oggSpeex };

// What the first header packet says, in the terms the duration and the bitrate need.
struct OggStreamHeader {
    OggCodec codec;
    uint32_t sampleRate; // granule positions count samples at this rate
    bool hasNominalBitrate;
    uint32_t nominalBitrate; // bits per second, when the header holds one
    uint32_t preSkip;        // granules before the first sample to play (Opus)
    uint64_t totalSamples;   // the stream's length in samples; 0 when the header has none
    uint32_t headerPackets;  // header packets after the first; 0 when the header does not say
};

// Where the comment list is, once the reader has looked for it.
enum OggCommentStart {
    oggNotTheCodec,    // the second packet is not what the codec writes there: no stream read
    oggCommentsFollow, // the reader stands at the list's vendor length
    oggNoComments,     // the stream holds no comment list
};

// True when packet is the codec's first header packet, with the header filled from it.
bool readVorbisHeader(const OggPacket &packet, OggStreamHeader *header);
bool readOpusHeader(const OggPacket &packet, OggStreamHeader *header);
bool readFlacHeader(const OggPacket &packet, OggStreamHeader *header);
bool readSpeexHeader(const OggPacket &packet, OggStreamHeader *header);

// Steps through the codec's header packets from the first packet of page 2 up to its comment
// list.
OggCommentStart startVorbisComments(OggPacketReader &reader, const OggStreamHeader &header);
OggCommentStart startOpusComments(OggPacketReader &reader, const OggStreamHeader &header);
OggCommentStart startFlacComments(OggPacketReader &reader, const OggStreamHeader &header);
OggCommentStart startSpeexComments(OggPacketReader &reader, const OggStreamHeader &header);
