#include "vorbis_info.h"

#include "byte_source.h"
#include "decimal_text.h"
#include "ogg_codecs.h"
#include "ogg_comments.h"
#include "ogg_packets.h"

#include <stdlib.h>
#include <string.h>

namespace {

enum {
    textSize = 12,
    // The largest bitrate text: the kilobits that a 32-bit bitrate gives, in 11 characters.
    maxKilobits = 0xFFFFFFFFu / 1024,
};

struct OggCodecReader {
    bool (*readHeader)(const OggPacket &, OggStreamHeader *);
    OggCommentStart (*startComments)(OggPacketReader &, const OggStreamHeader &);
};

// The first header packet says which codec the stream holds.
const OggCodecReader codecReaders[] = {
    {readVorbisHeader, startVorbisComments},
    {readOpusHeader, startOpusComments},
    {readFlacHeader, startFlacComments},
    {readSpeexHeader, startSpeexComments},
};

// The sample count estimated from the file size and the nominal bitrate, the division made
// first. Computed in 64 bits, so files of 512 MiB and more are not cut short, and held at the
// 32-bit maximum that a granule read from a page can have.
uint32_t estimateSampleCount(uint64_t fileSize, uint32_t nominalBitrate, uint32_t sampleRate) {
    if (nominalBitrate == 0) return 0; // no bitrate to estimate with
    uint64_t seconds = fileSize * 8 / nominalBitrate;
    if (sampleRate != 0 && seconds > UINT32_MAX / sampleRate) return UINT32_MAX;
    return uint32_t(seconds * sampleRate);
}

// The samples that the stream plays. Vorbis takes the low 32 bits of the last granule position
// and estimates from its nominal bitrate when the window holds no page, as it always has. The
// other codecs take the whole granule less what is not played (never below 0) or, without a
// page, what the header says: FLAC's total samples, Speex's estimate; an Opus file without a page
// has no length. A granule of -1 says that no packet ends on its page, so it gives no length.
uint64_t streamSamples(const OggStreamHeader &header, const OggTailWindow &tail,
                       uint64_t fileSize) {
    uint64_t granule = 0;
    bool found = findLastGranule(tail, &granule);
    if (header.codec == oggVorbis)
        return found ? uint32_t(granule)
                     : estimateSampleCount(fileSize, header.nominalBitrate, header.sampleRate);
    if (found && granule != UINT64_MAX)
        return granule > header.preSkip ? granule - header.preSkip : 0;
    if (header.codec == oggFlac) return header.totalSamples;
    if (header.hasNominalBitrate)
        return estimateSampleCount(fileSize, header.nominalBitrate, header.sampleRate);
    return 0;
}

// The file's average: its size in bits over the stream's length, in kilobits of 1024 bits
// rounded up. A stream without a length has no average.
uint32_t averageKilobits(uint64_t fileSize, uint64_t samples, uint32_t sampleRate) {
    if (samples == 0 || sampleRate == 0) return 0;
    const uint64_t bits = fileSize * 8;
    uint64_t bitsPerSecond;
    if (bits <= UINT64_MAX / sampleRate)
        bitsPerSecond = bits * sampleRate / samples;
    else if (bits / samples <= UINT64_MAX / sampleRate)
        bitsPerSecond = bits / samples * sampleRate;
    else
        return maxKilobits;
    uint64_t kilobits = bitsPerSecond / 1024 + (bitsPerSecond % 1024 != 0);
    return kilobits < maxKilobits ? uint32_t(kilobits) : uint32_t(maxKilobits);
}

// Bitrate and duration texts from the first header and the tail window.
void formatStreamTexts(const OggStreamHeader &header, const OggTailWindow &tail, uint64_t fileSize,
                       char *bitrate, char *duration) {
    uint64_t samples = streamSamples(header, tail, fileSize);
    // The nominal bitrate in kilobits of 1024 bits, rounded up; the sum is taken in 32 bits, so
    // the values that mean "no nominal bitrate" in a Vorbis header (-1 and its neighbours) come
    // out as 0.
    uint32_t kilobits = header.hasNominalBitrate
                            ? (header.nominalBitrate + 1023) / 1024
                            : averageKilobits(fileSize, samples, header.sampleRate);
    // "%uKbps": at most 7 digits (maxKilobits), 11 characters.
    memcpy(putDecimal(bitrate, kilobits), "Kbps", 5);
    // Minutes and seconds, "%u:%02u"; no hours part. A sample rate of 0 gives no time at all.
    uint64_t seconds = header.sampleRate != 0 ? samples / header.sampleRate : 0;
    if (seconds > UINT32_MAX) seconds = UINT32_MAX; // the longest text: 11 characters
    char *end = putDecimal(duration, uint32_t(seconds / 60));
    *end++ = ':';
    *putDecimal(end, uint32_t(seconds % 60), 2) = '\0';
}

// The codec of the stream whose first header packet this is; false for any other.
bool readStreamHeader(const OggPacket &first, OggStreamHeader *header,
                      const OggCodecReader **codec) {
    if (first.length == 0) return false;
    for (const OggCodecReader &reader : codecReaders) {
        *header = OggStreamHeader{};
        if (reader.readHeader(first, header)) {
            *codec = &reader;
            return true;
        }
    }
    return false;
}

// Everything after the file is open: the header packets, the comments, the tail window.
int32_t readOpenStream(OggCursor &file, OggPacket *first, unsigned char *tailSpare,
                       const OggCommentFields &fields, char *bitrate, char *duration) {
    unsigned char page2Header[oggPageHeaderSize];
    if (!readFirstPacket(file, first, page2Header)) return 0;
    OggStreamHeader header;
    const OggCodecReader *codec = nullptr;
    if (!readStreamHeader(*first, &header, &codec)) return 0; // no codec that is read here
    OggPacketReader comments;
    startPacketReader(comments, file, page2Header);
    OggCommentStart start = codec->startComments(comments, header);
    if (start == oggNotTheCodec) return 0;
    if (start == oggCommentsFollow) readCommentList(comments, fields);
    uint64_t fileSize = 0;
    OggTailWindow tail = readTailWindow(file, tailSpare, &fileSize);
    formatStreamTexts(header, tail, fileSize, bitrate, duration);
    return 1;
}

static_assert(int(vorbisSourceBufferSize) >= int(oggTailWindowSize),
              "the tail window comes in one read");

} // namespace

int32_t readVorbisFromSource(ByteSource *source, char *title, char *artist, char *album, char *year,
                             int32_t *track, char *bitrate, char *duration) {
    *track = 0;
    title[0] = artist[0] = album[0] = year[0] = bitrate[0] = duration[0] = '\0';

    OggPacket first = {nullptr, 0};
    unsigned char tailSpare[oggTailWindowSize]; // used only when the tail comes in pieces
    const OggCommentFields fields = {title, artist, album, year, track};
    OggCursor file = {source, 0};
    int32_t result = readOpenStream(file, &first, tailSpare, fields, bitrate, duration);
    free(first.bytes);
    return result;
}

int32_t readVorbisStream(FILE *file, char *title, char *artist, char *album, char *year,
                         int32_t *track, char *bitrate, char *duration) {
    unsigned char buffer[vorbisSourceBufferSize];
    ByteSource source;
    streamByteSource(&source, file, buffer, sizeof buffer);
    // The stream was positioned at its first byte.
    int32_t result =
        readVorbisFromSource(&source, title, artist, album, year, track, bitrate, duration);
    fclose(file);
    return result;
}

int32_t readVorbisInfo(const char *path, char *title, char *artist, char *album, char *year,
                       int32_t *track, char *bitrate, char *duration) {
    unsigned char buffer[vorbisSourceBufferSize];
    ByteSource source;
    if (!openByteSource(&source, path, buffer, sizeof buffer))
        return 0; // cannot be opened: the outputs keep what they held
    int32_t result =
        readVorbisFromSource(&source, title, artist, album, year, track, bitrate, duration);
    closeByteSource(&source);
    return result;
}
