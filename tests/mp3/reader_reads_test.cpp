// What the MP3 readers read of a file through one byte source: frames that fill no field
// (pictures, comments, private data) are stepped over, not read, however large; the frames that
// do are read as before, a later one of an identifier replacing an earlier one; and what one
// reader has read, the next finds in the window.
#include "frame/byte_source.h"
#include "mp3/audio_end.h"
#include "mp3/id3_tags.h"
#include "mp3/id3v2.h"
#include "mp3/mpeg_stream_info.h"
#include "mpeg_fixtures.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A frame of a version 2.3 (plain 32-bit size) or 2.4 (syncsafe size) tag.
Bytes frame(int major, const char *id, const Bytes &body) {
    Bytes bytes(id, id + 4);
    uint32_t size = uint32_t(body.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(major == 4 ? uint8_t((size >> (shift / 8 * 7)) & 0x7F)
                                   : uint8_t((size >> shift) & 0xFF));
    bytes.push_back(0);
    bytes.push_back(0);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// A Latin-1 text frame.
Bytes textFrame(int major, const char *id, const std::string &text) {
    Bytes body{0};
    body.insert(body.end(), text.begin(), text.end());
    return frame(major, id, body);
}

// A frame of size bytes that no field uses, its body all 0xAA.
Bytes bulkyFrame(int major, const char *id, size_t size) {
    return frame(major, id, Bytes(size, 0xAA));
}

// The tag of frames, then two MPEG-1 Layer III frame headers 417 bytes apart and audio to
// 4000 bytes beyond the tag.
Bytes mp3File(int major, const std::vector<Bytes> &frames) {
    Bytes all;
    for (const Bytes &one : frames) all.insert(all.end(), one.begin(), one.end());
    Bytes file = id3v2ZeroTag(uint32_t(all.size()));
    file[3] = uint8_t(major);
    putBytes(file, 10, all);
    Bytes audio = twoFrames(mpeg1Layer3At128, mpeg1Layer3At128, 0, 417, 4000);
    file.insert(file.end(), audio.begin(), audio.end());
    return file;
}

struct Fields {
    char title[128], artist[128], album[128], year[128];
    int32_t track;
};

// What the three readers give for a file, read as the renamer reads it: through one source.
struct ThreeReads {
    unsigned char buffer[mpegSourceBufferSize];
    ByteSource source;
    Fields got;
    MpegHeaderInfo stream;
    bool measured;
};

// False when the file does not open or has no tag.
bool readAllThree(const std::string &path, ThreeReads *reads) {
    ByteSource *source = &reads->source;
    Fields &got = reads->got;
    if (!openByteSource(source, path.c_str(), reads->buffer, sizeof reads->buffer)) return false;
    uint64_t audioEnd = audioEndOf(source);
    bool tagged = readId3Tags(source, got.title, got.artist, got.album, got.year, &got.track);
    reads->measured = readMpegStreamInfoFromSource(source, audioEnd, &reads->stream);
    closeByteSource(source);
    return tagged;
}

struct PictureCase {
    const char *name;
    Bytes file;
    const char *title, *artist, *album;
};

TEST(ReaderReads, FramesThatFillNoFieldAreSteppedOver) {
    const PictureCase cases[] = {
        {"a 1 MB picture before the texts (2.3)",
         mp3File(3, {bulkyFrame(3, "APIC", 1000000), textFrame(3, "TIT2", "After Picture"),
                     textFrame(3, "TPE1", "Band")}),
         "After Picture", "Band", ""},
        {"a later title behind a 600 KB picture replaces the first (2.4)",
         mp3File(4, {textFrame(4, "TIT2", "First"), bulkyFrame(4, "APIC", 600000),
                     textFrame(4, "TIT2", "Second"), textFrame(4, "TALB", "Album")}),
         "Second", "", "Album"},
        {"comments and private data before the album (2.4)",
         mp3File(4, {bulkyFrame(4, "COMM", 300000), bulkyFrame(4, "PRIV", 300000),
                     textFrame(4, "TALB", "Kept")}),
         "", "", "Kept"},
    };
    ScratchDirectory scratch("reader-reads");
    for (const PictureCase &test : cases) {
        SCOPED_TRACE(test.name);
        const std::string path = scratch.write("song.mp3", test.file).string();
        ThreeReads reads;
        ASSERT_TRUE(readAllThree(path, &reads));
        EXPECT_STREQ(reads.got.title, test.title);
        EXPECT_STREQ(reads.got.artist, test.artist);
        EXPECT_STREQ(reads.got.album, test.album);
        EXPECT_TRUE(reads.measured);
        EXPECT_STREQ(reads.stream.bitrateText, "128Kbps");
        EXPECT_LE(reads.source.bytesRead, 64u * 1024u);

        // The stream interface reads the same fields.
        OpenedBytes opened(test.file);
        Fields streamGot;
        ASSERT_TRUE(readId3v2(opened.file(), streamGot.title, streamGot.artist, streamGot.album,
                              streamGot.year, &streamGot.track));
        EXPECT_STREQ(streamGot.title, test.title);
        EXPECT_STREQ(streamGot.album, test.album);
    }
}

// A file that fits the buffer is read once, by the first reader; the others read nothing.
TEST(ReaderReads, ReadersShareOneReadOfASmallFile) {
    const Bytes file = mp3File(3, {textFrame(3, "TIT2", "Small"), textFrame(3, "TRCK", "4/9")});
    ScratchDirectory scratch("reader-reads-small");
    const std::string path = scratch.write("small.mp3", file).string();
    ThreeReads reads;
    ASSERT_TRUE(readAllThree(path, &reads));
    EXPECT_TRUE(reads.measured);
    EXPECT_STREQ(reads.got.title, "Small");
    EXPECT_EQ(reads.got.track, 4);
    EXPECT_EQ(reads.source.reads, 1u);
    EXPECT_EQ(reads.source.bytesRead, file.size());
}

// A file larger than the buffer, with both tags and frames of differing bitrates but no VBR
// header, costs two reads: its end (ID3v1 and APE tags), then its start (ID3v2 tag, frames,
// the frames that time it).
TEST(ReaderReads, BothTagsAndAVariableBitrateInTwoReads) {
    Bytes file = mp3File(3, {textFrame(3, "TIT2", "Two")});
    const size_t audioStart = file.size() - 4000; // the tag, without mp3File's audio
    file.resize(audioStart + 95999);
    putFrames(file, audioStart, audioStart + 17000,
              {{mpeg1Layer3At128, 417}, {mpeg1Layer3At64, 208}});
    putBytes(file, file.size(), apeTag(200, true));
    putBytes(file, file.size(), id3v1Tag("One"));
    putText(file, file.size() - 128 + 33, "Artist One");
    ScratchDirectory scratch("reader-reads-both");
    const std::string path = scratch.write("both.mp3", file).string();
    ThreeReads reads;
    ASSERT_TRUE(readAllThree(path, &reads));
    EXPECT_STREQ(reads.got.title, "Two");
    EXPECT_STREQ(reads.got.artist, "Artist One");
    EXPECT_TRUE(reads.measured);
    EXPECT_STREQ(reads.stream.bitrateText, "VBR");
    EXPECT_STREQ(reads.stream.durationText, "0:07"); // 95999 bytes at 96 kbps
    EXPECT_EQ(reads.source.reads, 2u);
    EXPECT_LE(reads.source.bytesRead, uint64_t(audioTailSize + mpegSourceBufferSize));
}

} // namespace
