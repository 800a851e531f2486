#include "mpeg_stream_info.h"

#include "frame/byte_source.h"
#include "frame/decimal_text.h"
#include "mp3/audio_end.h"

#include <stdio.h>
#include <string.h>

namespace {

// Sample rates in Hz by version (0 reserved, 1 MPEG-1, 2 MPEG-2, 3 MPEG-2.5) and the header's
// sample-rate index (bits 11-10; index 3 is reserved).
const uint16_t sampleRates[4][4] = {
    {0, 0, 0, 0},
    {44100, 48000, 32000, 0},
    {22050, 24000, 16000, 0},
    {11025, 12000, 8000, 0},
};

// Bitrates in kbps by version, layer (0 reserved, 1 to 3) and the header's bitrate index
// (bits 15-12). Index 0 (free format) and 15 (forbidden) are 0; MPEG-2.5 uses the MPEG-2 rows.
const uint16_t bitrates[4][4][16] = {
    {},
    {
        {},
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
    },
    {
        {},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    },
    {
        {},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
    },
};

// Header bits 20-19 to version: 00 MPEG-2.5, 01 reserved, 10 MPEG-2, 11 MPEG-1.
const int32_t versionsByBits[4] = {3, 0, 2, 1};

// The first frame is searched for among the words that start in this many bytes: offsets 0 to
// 5996 from where the search starts. A candidate is confirmed by the header one frame length
// on, at most 2881 bytes (MPEG-2.5 Layer II at 160 kbps and 8000 Hz, padded), so the search
// and its confirmations need no more than searchReach bytes from where it starts.
enum { searchWindow = 6000, longestFrame = 2881, searchReach = searchWindow + longestFrame };

// Samples in one frame: 384 in Layer I, 1152 in Layer II; Layer III frames hold 1152 in MPEG-1
// and 576 in MPEG-2 and MPEG-2.5.
int32_t samplesPerFrame(const MpegHeaderInfo &info) {
    if (info.layer == 1) return 384;
    if (info.layer == 3 && info.version != 1) return 576;
    return 1152;
}

uint32_t bigEndian32(const unsigned char *bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
           uint32_t(bytes[3]);
}

// The big-endian word at offset; a byte past the end of the file (or past a read error) counts
// as 0xFF, as readBigEndian32 gives it.
uint32_t wordAt(ByteSource *source, uint64_t offset) {
    const unsigned char *bytes = nullptr;
    size_t available = sourceBytes(source, offset, 4, &bytes);
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i) word = (word << 8) | (i < available ? bytes[i] : 0xFFu);
    return word;
}

// Where the audio may begin: behind every ID3v2 tag at the start of the file, one after another
// (a careless tagger leaves a second tag in front of the first one's audio). ID3v2 header: "ID3",
// major version, revision, flags (0x10: a 10-byte footer follows the tag), then the size of the
// tag after the header as four 7-bit groups, most significant first. A file of nothing but
// empty tags would be read whole, so the steps are bounded.
enum { id3v2HeaderSize = 10, id3v2FooterFlag = 0x10, leadingTagsSteppedOver = 64 };

uint64_t audioSearchStart(ByteSource *source) {
    uint64_t start = 0;
    for (int tags = 0; tags < leadingTagsSteppedOver; ++tags) {
        const unsigned char *header = nullptr;
        if (sourceBytes(source, start, id3v2HeaderSize, &header) != id3v2HeaderSize) break;
        if (memcmp(header, "ID3", 3) != 0) break;
        uint64_t tagSize = (uint64_t(header[6] & 0x7F) << 21) | (uint64_t(header[7] & 0x7F) << 14) |
                           (uint64_t(header[8] & 0x7F) << 7) | uint64_t(header[9] & 0x7F);
        start += id3v2HeaderSize + tagSize + ((header[5] & id3v2FooterFlag) ? id3v2HeaderSize : 0);
    }
    return start;
}

// The VBR header's distance from the frame start: behind the 4-byte header and the Layer III
// side information, which is shorter in mono and in MPEG-2 and MPEG-2.5.
int64_t xingDistance(const MpegHeaderInfo &info) {
    bool mono = info.channelMode == 3;
    if (info.version == 1) return mono ? 21 : 36;
    return mono ? 13 : 21;
}

// "Xing" as encoders write it, and the upper-case form. ("Info", which encoders write into
// constant-bitrate streams, is not a VBR header.)
const uint32_t xingTag = 0x58696E67;      // "Xing"
const uint32_t xingUpperTag = 0x58494E47; // "XING"
// The Fraunhofer header: "VBRI" 32 bytes behind the frame header in every version and mode, then
// version (2 bytes), delay (2), quality (2), stream bytes (4) and the frame count (4), so the
// count lies 14 bytes after the "V".
const uint32_t vbriTag = 0x56425249; // "VBRI"
enum { vbriDistance = 36, vbriFrameCountOffset = 14 };

// Reads the frame count of a VBR header at the first frame (frameStart); false when there is
// none. A "Xing" header without its frame-count flag (bit 0) counts one frame.
bool readVbrFrameCount(ByteSource *source, int64_t frameStart, const MpegHeaderInfo &info,
                       uint32_t *frameCount) {
    uint64_t xing = uint64_t(frameStart + xingDistance(info));
    uint32_t tag = wordAt(source, xing);
    if (tag == xingTag || tag == xingUpperTag) {
        uint32_t flags = wordAt(source, xing + 4);
        *frameCount = (flags & 1) ? wordAt(source, xing + 8) : 1;
        return true;
    }
    if (wordAt(source, uint64_t(frameStart + vbriDistance)) == vbriTag) {
        *frameCount = wordAt(source, uint64_t(frameStart + vbriDistance + vbriFrameCountOffset));
        return true;
    }
    return false;
}

// Finds the first frame: the first word of the search window, counted from searchStart, that
// decodes, whose frame ends within the file (a frame without CRC may lack its last two bytes),
// and that a header one frame length on confirms. A candidate that fails is passed over and the
// search goes on from the next byte. A word that would take a byte past the end of the file, or
// past a read error, is no candidate, so the search ends there as it ends at the end of the file.
// Returns the frame's offset, with info describing the confirming header; -1 when none is found.
int64_t findFirstFrame(ByteSource *source, uint64_t searchStart, MpegHeaderInfo *info) {
    const unsigned char *bytes = nullptr;
    size_t held = sourceBytes(source, searchStart, searchWindow, &bytes);
    const size_t window = searchWindow;
    for (size_t at = 0; at + 4 <= (held < window ? held : window); ++at) {
        if (!decodeMpegHeader(bigEndian32(bytes + at), info)) continue;
        int64_t frameStart = int64_t(searchStart + at);
        if (int64_t(info->fileSize) - frameStart - info->frameLength +
                (info->protectionBit ? 2 : 0) <
            0)
            continue;
        size_t next = at + size_t(info->frameLength);
        // A confirmation beyond the bytes at hand: one request for all that the search may still
        // need, from its start, so that later candidates are confirmed without reading.
        if (next + 4 > held) held = sourceBytes(source, searchStart, searchReach, &bytes);
        uint32_t word = 0;
        if (next + 4 <= held) {
            word = bigEndian32(bytes + next);
        } else {
            // Past the end of the file (0xFF bytes), or a buffer too small for the reach.
            word = wordAt(source, searchStart + next);
            held = sourceBytes(source, searchStart, searchReach, &bytes);
        }
        if (decodeMpegHeader(word, info)) return frameStart;
    }
    return -1;
}

// What the frames at hand say of the bitrate: how many, the sum of their bitrates, and whether
// any differs from the first frame's.
struct HeldFrames {
    uint32_t frames;
    uint64_t kbpsSum;
    bool bitratesDiffer;
};

// A header word decoded, kept so that the frames after it that repeat it need no decoding.
// Words are told apart by their bits 31 to 9 (sync, version, layer, protection, bitrate, sample
// rate, padding): the bits below (private, channel mode and its extension, copyright, original,
// emphasis) change nothing that the walk looks at.
struct DecodedWord {
    bool held;     // a word has been decoded into this
    uint32_t bits; // the word's bits 31 to 9
    bool usable;   // what decodeMpegHeader returned
    MpegHeaderInfo info;
};

// The word decoded, from the two words decoded last when it repeats one of them (a stream of
// constant bitrate alternates between a padded and an unpadded word), else decoded now and kept
// in place of the older of the two.
const DecodedWord &decodeRepeated(DecodedWord *last, uint32_t word) {
    uint32_t bits = word >> 9;
    for (int index = 0; index < 2; ++index)
        if (last[index].held && last[index].bits == bits) return last[index];
    last[1] = last[0];
    last[0].held = true;
    last[0].bits = bits;
    memset(&last[0].info, 0, sizeof last[0].info);
    last[0].usable = decodeMpegHeader(word, &last[0].info);
    return last[0];
}

// Walks the frames that the window already holds from the first frame on, by their lengths, up
// to the first header that does not decode or that belongs to another stream (another version,
// layer or sample rate); only frames that lie wholly within the held bytes count. Reads nothing.
bool walkHeldFrames(const ByteSource *source, int64_t frameStart, HeldFrames *held) {
    const unsigned char *bytes = nullptr;
    size_t length = sourceHeldBytes(source, uint64_t(frameStart), &bytes);
    DecodedWord decoded[2];
    memset(decoded, 0, sizeof decoded);
    MpegHeaderInfo first;
    memset(&first, 0, sizeof first);
    // Counted in a local record, which stays in registers, and handed over at the end.
    HeldFrames counted = {0, 0, false};
    for (size_t at = 0; at + 4 <= length;) {
        const DecodedWord &word = decodeRepeated(decoded, bigEndian32(bytes + at));
        if (!word.usable) break;
        const MpegHeaderInfo &frame = word.info;
        if (counted.frames == 0) first = frame;
        if (frame.version != first.version || frame.layer != first.layer ||
            frame.sampleRate != first.sampleRate || frame.frameLength <= 0 ||
            size_t(frame.frameLength) > length - at)
            break;
        counted.kbpsSum += uint64_t(frame.bitrateKbps);
        counted.frames += 1;
        if (frame.bitrateKbps != first.bitrateKbps) counted.bitratesDiffer = true;
        at += size_t(frame.frameLength);
    }
    *held = counted;
    return counted.frames > 0;
}

// "0:%02u" under a minute, "%u:%02u" under an hour, else "%u:%02u:%02u": 13 characters at most.
void formatDuration(char *text, uint32_t seconds) {
    if (seconds >= 3600) {
        text = putDecimal(text, seconds / 3600);
        *text++ = ':';
        text = putDecimal(text, seconds % 3600 / 60, 2);
    } else {
        text = putDecimal(text, seconds / 60);
    }
    *text++ = ':';
    *putDecimal(text, seconds % 60, 2) = '\0';
}

bool notMeasured(MpegHeaderInfo *info) {
    info->bitrateText[0] = '\0';
    info->durationText[0] = '\0';
    return false;
}

} // namespace

uint32_t readBigEndian32(FILE *file) {
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
        int byte = fgetc(file);
        word = (word << 8) | (byte == EOF ? 0xFFu : uint32_t(byte));
    }
    return word;
}

bool decodeMpegHeader(uint32_t header, MpegHeaderInfo *info) {
    uint32_t fileSize = info->fileSize;
    memset(info, 0, sizeof *info);
    info->fileSize = fileSize;

    // Bits 31-21: frame sync, all ones.
    if ((header & 0xFFE00000u) != 0xFFE00000u) return false;
    info->version = versionsByBits[(header >> 19) & 3];
    if (info->version == 0) return false;
    // Bits 18-17: 11 Layer I, 10 Layer II, 01 Layer III, 00 reserved.
    info->layer = 4 - int32_t((header >> 17) & 3);
    if (info->layer == 4) info->layer = 0;
    info->protectionBit = int32_t((header >> 16) & 1);
    info->bitrateKbps = bitrates[info->version][info->layer][(header >> 12) & 0xF];
    info->sampleRate = sampleRates[info->version][(header >> 10) & 3];
    info->paddingBit = int32_t((header >> 9) & 1);
    info->channelMode = int32_t((header >> 6) & 3);

    // The constant-bitrate estimate over the whole file, at this header's bitrate.
    if (info->bitrateKbps > 0)
        info->durationSeconds =
            uint32_t(uint64_t(fileSize) * 8 / (uint64_t(info->bitrateKbps) * 1000));

    if (info->sampleRate > 0) {
        int64_t bitrate = info->bitrateKbps;
        if (info->layer == 1) {
            // Layer I counts in slots of 4 bytes.
            info->frameLength =
                int32_t((12000 * bitrate / info->sampleRate + info->paddingBit) * 4);
        } else {
            // Bytes per frame = samples per frame / 8 * bitrate / sample rate.
            int64_t factor = samplesPerFrame(*info) * 125;
            info->frameLength = int32_t(factor * bitrate / info->sampleRate + info->paddingBit);
        }
    }
    return info->version != 0 && info->layer != 0 && info->bitrateKbps != 0 &&
           info->sampleRate != 0;
}

bool readMpegStreamInfo(FILE *file, MpegHeaderInfo *info) {
    unsigned char buffer[mpegSourceBufferSize];
    ByteSource source;
    if (!streamByteSource(&source, file, buffer, sizeof buffer)) {
        memset(info, 0, sizeof *info);
        return file ? notMeasured(info) : false;
    }
    uint64_t audioEnd = audioEndOf(&source);
    return readMpegStreamInfoFromSource(&source, audioEnd, info);
}

bool readMpegStreamInfoFromSource(ByteSource *source, uint64_t audioEnd, MpegHeaderInfo *info) {
    memset(info, 0, sizeof *info);
    // A size that does not fit the 32-bit fileSize is not measured.
    if (source->size > 0xFFFFFFFFu) return notMeasured(info);
    info->fileSize = uint32_t(source->size);
    if (info->fileSize <= 5) return notMeasured(info);

    uint64_t searchStart = audioSearchStart(source);
    if (searchStart >= info->fileSize) return notMeasured(info);
    int64_t frameStart = findFirstFrame(source, searchStart, info);
    if (frameStart < 0) return notMeasured(info);

    // The constant-bitrate estimate: the audio from the first frame to the end of the file.
    info->durationSeconds = uint32_t(uint64_t(int64_t(info->fileSize) - frameStart) * 8 /
                                     (uint64_t(info->bitrateKbps) * 1000));

    uint32_t frameCount = 0;
    HeldFrames held;
    if (readVbrFrameCount(source, frameStart, *info, &frameCount)) {
        info->bitrateKbps = -1;
        double secondsPerFrame = double(samplesPerFrame(*info)) / info->sampleRate;
        info->durationSeconds = uint32_t(secondsPerFrame * frameCount);
    } else if (walkHeldFrames(source, frameStart, &held) && held.bitratesDiffer) {
        // A variable bitrate without a VBR header: the frames at hand give the average bitrate
        // (frames of one stream last alike, so it is their bitrates' mean), over the audio bytes
        // only, trailing tags left out.
        info->bitrateKbps = -1;
        if (audioEnd > info->fileSize) audioEnd = info->fileSize;
        uint64_t audioBytes = audioEnd > uint64_t(frameStart) ? audioEnd - uint64_t(frameStart) : 0;
        info->durationSeconds = uint32_t(audioBytes * 8 * held.frames / (held.kbpsSum * 1000));
    }

    // "VBR", or "%dKbps" of a bitrate from the table, which is positive.
    if (info->bitrateKbps == -1)
        memcpy(info->bitrateText, "VBR", 4);
    else
        memcpy(putDecimal(info->bitrateText, uint32_t(info->bitrateKbps)), "Kbps", 5);
    formatDuration(info->durationText, info->durationSeconds);
    return true;
}
