// What the Ogg reader reads of a file: the pages of its header packets, stepping over a comment
// value that fills no field, and the tail window.
#include "frame/byte_source.h"
#include "support/host_text.h"
#include "vorbis_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

struct ReadCase {
    const char *file;
    std::string title;
    uint64_t mostBytes; // the header pages (less a stepped-over value) and the tail window
    uint32_t mostReads;
};

TEST(VorbisReads, HeaderPagesAndTheTailWindowOnly) {
    const ReadCase cases[] = {
        // 76499 bytes: a 70008-byte comment value fills page 2 and runs onto page 3, where the
        // title is. Read: page 1 with the head of page 2, one buffer of page 2, page 3's head
        // and data, and the tail window around page 3 (what it holds already is not read again).
        {"vorbis_title_after_large_comment.ogg", "After The Large Comment", 16384 + 16384 + 8192,
         6},
        // 68832 bytes, header pages of a few KB: the two pages, then the tail window.
        {"vorbis_upper_case.ogg", "Song Title", 8192 + 16384, 4},
        // 6164 bytes: read whole, once.
        {"vorbis_untitled.ogg", "", 6164, 1},
        // The same for Opus: a 70 KB OpusTags packet over pages 2 and 3 (74669 bytes in all).
        {"opus_comment_spans_pages.opus", "After The Long Comment", 16384 + 16384 + 8192, 6},
        // 13603 bytes of FLAC: read whole, once.
        {"flac_tagged.oga", hostText("Fl\xC3\xBCsse", "Fl\xFCsse"), 13603, 1},
    };
    for (const ReadCase &test : cases) {
        SCOPED_TRACE(test.file);
        const std::string path = std::string(DISCLIST_TEST_DATA) + "/" + test.file;
        unsigned char buffer[vorbisSourceBufferSize];
        ByteSource source;
        ASSERT_TRUE(openByteSource(&source, path.c_str(), buffer, sizeof buffer));
        char title[65], artist[65], album[65], year[65], bitrate[12], duration[12];
        int32_t track = 0;
        EXPECT_EQ(
            readVorbisFromSource(&source, title, artist, album, year, &track, bitrate, duration),
            1);
        EXPECT_EQ(title, test.title);
        EXPECT_LE(source.bytesRead, test.mostBytes);
        EXPECT_LE(source.reads, test.mostReads);
        closeByteSource(&source);
    }
}

} // namespace
