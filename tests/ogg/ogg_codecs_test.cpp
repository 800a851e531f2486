// Streams of the other codecs that the Ogg reader reads (Opus, FLAC, Speex), byte-built: what
// their headers give, where they are refused, and the bitrate and duration they come to.
#include "ogg/ogg_builder.h"
#include "ogg/vorbis_reader.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class OggCodecs : public ::testing::Test {
  protected:
    ScratchDirectory dir{"ogg-codecs"};
    int serial = 0;

    VorbisRead read(const Bytes &file) {
        return readVorbisFile(dir.write("file" + std::to_string(++serial) + ".ogg", file).string());
    }
};

Bytes cut(Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// The bitrate text of a file's average: its bits over its seconds, in kilobits rounded up.
std::string averageText(size_t fileSize, uint64_t samples, uint32_t rate) {
    uint64_t bitsPerSecond = uint64_t(fileSize) * 8 * rate / samples;
    return std::to_string((bitsPerSecond + 1023) / 1024) + "Kbps";
}

const std::vector<std::string> tags = {"TITLE=Song", "ARTIST=Band", "ALBUM=Disc", "DATE=2004-05-06",
                                       "TRACKNUMBER=3/12"};

TEST_F(OggCodecs, EachCodecGivesItsCommentsAndTimes) {
    struct Case {
        const char *label;
        Bytes file;
        uint64_t samples; // played samples at rate, for the average
        uint32_t rate;
        const char *bitrate; // null: the file's average
        const char *duration;
    };
    const Bytes flacComments = flacBlock(4, commentList(tags));
    const Case cases[] = {
        // 65 s after the pre-skip of 312 samples; granules count 48 kHz samples.
        {"Opus", oggStream(opusHead(312), {opusTags(tags)}, 312 + 48000 * 65), 48000 * 65, 48000,
         nullptr, "1:05"},
        {"Opus of a version whose upper nibble is 0",
         oggStream(opusHead(0, 0x0F), {opusTags(tags)}, 48000 * 9), 48000 * 9, 48000, nullptr,
         "0:09"},
        {"FLAC, the comment block second",
         oggStream(flacFirstPacket(44100, 0), {flacComments}, 44100 * 216), 44100 * 216, 44100,
         nullptr, "3:36"},
        {"FLAC, the comment block after padding and a seek table",
         oggStream(flacFirstPacket(8000, 0, 3),
                   {flacBlock(1, Bytes(300, 0)), flacBlock(3, Bytes(18, 1)),
                    flacBlock(0x84, commentList(tags))},
                   8000 * 62 * 60 + 8000 * 5),
         8000 * 3725, 8000, nullptr, "62:05"},
        {"Speex with a nominal bitrate",
         oggStream(speexHeader(16000, 24600), {commentList(tags)}, 16000 * 10), 16000 * 10, 16000,
         "25Kbps", "0:10"},
        {"Speex without one (-1)", oggStream(speexHeader(8000, -1), {commentList(tags)}, 8000 * 65),
         8000 * 65, 8000, nullptr, "1:05"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        VorbisRead got = read(c.file);
        EXPECT_EQ(got.result, 1);
        EXPECT_EQ(got.title, "Song");
        EXPECT_EQ(got.artist, "Band");
        EXPECT_EQ(got.album, "Disc");
        EXPECT_EQ(got.year, "2004");
        EXPECT_EQ(got.track, 3);
        EXPECT_EQ(got.bitrate, c.bitrate ? std::string(c.bitrate)
                                         : averageText(c.file.size(), c.samples, c.rate));
        EXPECT_EQ(got.duration, c.duration);
    }
}

// What is not one of the four codecs' streams as they lay it out gives 0 and nothing.
TEST_F(OggCodecs, HeadersCutShortOrOfOtherKindsAreRefused) {
    struct Case {
        std::string label;
        Bytes file;
    };
    std::vector<Case> cases;
    const Bytes opusTagsPacket = opusTags(tags), flacComments = flacBlock(4, commentList(tags)),
                speexComments = commentList(tags);
    // Each first header cut before the end of each of its fields.
    for (size_t size : {1, 8, 9, 10, 12, 16, 18})
        cases.push_back({"OpusHead cut to " + std::to_string(size),
                         oggStream(cut(opusHead(312), size), {opusTagsPacket}, 48000)});
    for (size_t size : {1, 5, 6, 7, 9, 13, 17, 27, 30, 35, 50})
        cases.push_back({"FLAC first packet cut to " + std::to_string(size),
                         oggStream(cut(flacFirstPacket(44100, 0), size), {flacComments}, 44100)});
    for (size_t size : {8, 28, 36, 48, 52, 56, 79})
        cases.push_back({"Speex header cut to " + std::to_string(size),
                         oggStream(cut(speexHeader(16000, -1), size), {speexComments}, 16000)});
    // RFC 7845: a version with a non-zero upper nibble is incompatible.
    cases.push_back({"Opus version 0x10", oggStream(opusHead(312, 0x10), {opusTagsPacket}, 48000)});
    cases.push_back({"Opus without OpusTags on page 2",
                     oggStream(opusHead(312), {commentHeader(tags)}, 48000)});
    cases.push_back({"OpusTags cut inside its magic",
                     oggStream(opusHead(312), {cut(opusTagsPacket, 5)}, 48000)});
    {
        Bytes wrong = flacFirstPacket(44100, 0);
        wrong[5] = 2; // a mapping major version other than 1
        cases.push_back({"FLAC mapping version 2", oggStream(wrong, {flacComments}, 44100)});
        wrong = flacFirstPacket(44100, 0);
        wrong[13] = 4; // the first block is no STREAMINFO
        cases.push_back({"FLAC without STREAMINFO first", oggStream(wrong, {flacComments}, 44100)});
        wrong = flacFirstPacket(44100, 0);
        wrong[10] = 'X';
        cases.push_back({"FLAC without fLaC", oggStream(wrong, {flacComments}, 44100)});
    }
    {
        Bytes theora = {0x80, 't', 'h', 'e', 'o', 'r', 'a'};
        theora.resize(42, 0);
        cases.push_back({"a Theora stream", oggStream(theora, {Bytes{0x81, 't'}}, 100)});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        VorbisRead got = read(c.file);
        EXPECT_EQ(got.result, 0);
        EXPECT_EQ(got.title, "");
        EXPECT_EQ(got.bitrate, "");
        EXPECT_EQ(got.duration, "");
    }
}

// Comment headers that end early, or a FLAC stream whose comments lie elsewhere or nowhere:
// the stream is still read, with the comments found before the end.
TEST_F(OggCodecs, CommentsWhereverTheStreamHoldsThem) {
    struct Case {
        const char *label;
        Bytes file;
        const char *title, *artist;
    };
    const std::string forty(40, 'a');
    const Bytes list = commentList({"TITLE=Kept", "ARTIST=" + forty});
    const Bytes flacComments = flacBlock(4, list);
    const Case cases[] = {
        {"OpusTags cut inside the second comment",
         oggStream(opusHead(312), {cut(opusTags({"TITLE=Kept", "ARTIST=Lost"}), 60)}, 48000),
         "Kept", ""},
        {"OpusTags of nothing but its magic",
         oggStream(opusHead(312), {cut(opusTags({}), 8)}, 48000), "", ""},
        {"Speex comments cut inside the vendor",
         oggStream(speexHeader(16000, -1), {cut(list, 10)}, 16000), "", ""},
        {"FLAC comment block on page 3, after a picture that fills page 2",
         [&] {
             Bytes file = page({flacFirstPacket(44100, 0, 2)}, 0, 0, false, 2);
             Bytes picture = flacBlock(6, Bytes(255 * 300 - 4, 'p'));
             append(file, rawPage(lacing(255 * 255, true),
                                  Bytes(picture.begin(), picture.begin() + 255 * 255), 0, 1));
             Bytes rest(picture.begin() + 255 * 255, picture.end());
             Bytes segments = lacing(rest.size());
             append(segments, lacing(flacComments.size()));
             append(rest, flacComments);
             append(file, rawPage(segments, rest, 0, 2, 1));
             append(file, page({Bytes(100, 0x55)}, 44100, 3, false, 4));
             return file;
         }(),
         "Kept", forty.c_str()},
        {"FLAC without a comment block",
         oggStream(flacFirstPacket(44100, 0, 1), {flacBlock(0x81, Bytes(10, 0))}, 44100), "", ""},
        {"FLAC comment block beyond the header count",
         oggStream(flacFirstPacket(44100, 0, 1), {flacBlock(1, Bytes(10, 0)), flacComments}, 44100),
         "", ""},
        {"FLAC comment block after the block flagged last",
         oggStream(flacFirstPacket(44100, 0, 0), {flacBlock(0x81, Bytes(10, 0)), flacComments},
                   44100),
         "", ""},
        {"FLAC header count unknown: the comment block is looked for up to the last block",
         oggStream(flacFirstPacket(44100, 0, 0), {flacBlock(1, Bytes(10, 0)), flacComments}, 44100),
         "Kept", forty.c_str()},
        {"FLAC audio where a header was expected",
         oggStream(flacFirstPacket(44100, 0, 0), {Bytes{0xFF, 0xF8, 0x69, 0x08}, flacComments},
                   44100),
         "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        VorbisRead got = read(c.file);
        EXPECT_EQ(got.result, 1);
        EXPECT_EQ(got.title, c.title);
        EXPECT_EQ(got.artist, c.artist);
        EXPECT_NE(got.duration, "");
    }
}

// Lengths the tail window does not give, and lengths of nothing: no division by zero, no text
// beyond its buffer.
TEST_F(OggCodecs, DurationsWithoutAPageOrWithoutSamples) {
    struct Case {
        const char *label;
        Bytes file;
        const char *bitrate, *duration;
    };
    const auto headersOnly = [](const Bytes &first, const Bytes &second, size_t size) {
        Bytes file = page({first}, 0, 0, false, 2);
        append(file, page({second}, 0, 1));
        file.resize(size, 0x55);
        return file;
    };
    const Case cases[] = {
        {"Opus granule below its pre-skip", oggStream(opusHead(3840), {opusTags({"TITLE=t"})}, 312),
         "0Kbps", "0:00"},
        {"Opus granule -1: no page ends a packet",
         oggStream(opusHead(312), {opusTags({"TITLE=t"})}, UINT64_MAX), "0Kbps", "0:00"},
        {"Opus without a page in the window", headersOnly(opusHead(312), opusTags({}), 40000),
         "0Kbps", "0:00"},
        // 32384 bytes over 10 s: 25907 bits per second, 26 kilobits rounded up.
        {"FLAC without a page: STREAMINFO's total samples",
         headersOnly(flacFirstPacket(1000, 10000), flacBlock(4, commentList({})), 16000 + 16384),
         "26Kbps", "0:10"},
        {"FLAC without a page or total samples",
         headersOnly(flacFirstPacket(1000, 0), flacBlock(4, commentList({})), 40000), "0Kbps",
         "0:00"},
        {"FLAC sample rate 0", oggStream(flacFirstPacket(0, 0), {}, 1000), "0Kbps", "0:00"},
        // 40000 bytes at 16000 bits per second: 20 seconds.
        {"Speex without a page: estimate from its bitrate",
         headersOnly(speexHeader(8000, 16000), commentList({}), 40000), "16Kbps", "0:20"},
        {"Speex sample rate 0", oggStream(speexHeader(0, -1), {commentList({})}, 1000), "0Kbps",
         "0:00"},
        // 12 KB over one 48 kHz sample: held at the longest bitrate text.
        {"one sample of Opus", oggStream(opusHead(312), {opusTags({})}, 313, 12000), "4194303Kbps",
         "0:00"},
        {"a granule beyond 32 bits seconds",
         oggStream(speexHeader(1, -1), {commentList({})}, 0x100000000ull * 3), "0Kbps",
         "71582788:15"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        VorbisRead got = read(c.file);
        EXPECT_EQ(got.result, 1);
        EXPECT_EQ(got.bitrate, c.bitrate);
        EXPECT_EQ(got.duration, c.duration);
    }
}

} // namespace
