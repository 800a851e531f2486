// The readers on small files made by real encoders and taggers (tests/data/README.md says how),
// checked against what those tools wrote and what a peer tool measures.
#include "frame/byte_source.h"
#include "mp3/audio_end.h"
#include "mp3/id3_tags.h"
#include "mp3/mpeg_stream_info.h"

#include "support/host_text.h"

#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

namespace {

// Whatever tags a file holds, it reads the fields of version 2 first, the empty ones from
// version 1.
enum TagKind { noTag, version1, version2, bothTags };

struct RealFile {
    const char *name;
    TagKind tag;
    std::string title, artist, album, year;
    int32_t track;
    const char *bitrateText;
    double peerSeconds; // ffprobe's duration, or a full decode's where ffprobe estimates
};

// "m:ss" or "h:mm:ss" back into seconds.
long secondsOf(const char *durationText) {
    long seconds = 0;
    for (const char *at = durationText; *at;) {
        char *end = nullptr;
        seconds = seconds * 60 + strtol(at, &end, 10);
        at = (*end == ':') ? end + 1 : end;
        if (end == at && *at) return -1;
    }
    return seconds;
}

TEST(RealFiles, TagsAndStreams) {
    const RealFile files[] = {
        {"cbr-mpeg1.mp3", noTag, "", "", "", "", 0, "48Kbps", 2.052},
        {"vbr-xing-mpeg1.mp3", noTag, "", "", "", "", 0, "VBR", 2.052},
        {"mpeg2-22khz-padding.mp3", noTag, "", "", "", "", 0, "32Kbps", 2.06375},
        {"vbr-xing-mpeg2.mp3", noTag, "", "", "", "", 0, "VBR", 2.063673},
        {"mono-mpeg1.mp3", noTag, "", "", "", "", 0, "32Kbps", 2.052},
        {"id3v1-only.mp3", version1, "Version One Title", "Version One Artist", "Version One Album",
         "1999", 7, "32Kbps", 2.084},
        {"id3v23-long-frame.mp3", version2, "Title After Comment", "Long Frame Artist",
         "Album Three", "2003", 4, "32Kbps", 2.06375},
        // Version 2.4 keeps the year in "TDRC".
        {"id3v24.mp3", version2, std::string(126, 'T'), "Four Artist", "Four Album", "2004", 9,
         "48Kbps", 2.052},
        {"id3v2-picture.mp3", version2, "Picture Title", "Picture Artist", "", "", 0, "VBR", 2.052},
        // Non-ASCII texts as mutagen reads them, in host text.
        {"id3v23-utf16.mp3", version2, hostText("Caf\xC3\xA9", "Caf\xE9"),
         hostText("J\xC3\xB6rg \xC3\x96lmann", "J\xF6rg \xD6lmann"),
         hostText("\xC3\x87"
                  "a ira",
                  "\xC7"
                  "a ira"),
         "2005", 3, "48Kbps", 2.052},
        {"id3v24-utf8.mp3", version2,
         hostText("Na\xC3\xAFve Stra\xC3\x9F"
                  "e \xE6\x97\xA5\xE6\x9C\xAC",
                  "Na\xEFve Stra\xDF"
                  "e ??"),
         hostText("Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m", "Zo\xEB \xC5ngstr\xF6m"),
         hostText("\xC3\x9Cn\xC3\xAF"
                  "code",
                  "\xDCn\xEF"
                  "code"),
         "2011", 6, "48Kbps", 2.052},
        {"lame-utf16.mp3", version2,
         hostText("\xC3\x9C"
                  "ber Caf\xC3\xA9",
                  "\xDC"
                  "ber Caf\xE9"),
         hostText("J\xC3\xB6rg \xC3\x96lmann", "J\xF6rg \xD6lmann"),
         hostText("\xC3\x87"
                  "a ira",
                  "\xC7"
                  "a ira"),
         "2006", 5, "48Kbps", 2.052},
        {"id3v1-latin1.mp3", version1, hostText("Caf\xC3\xA9 au lait", "Caf\xE9 au lait"),
         hostText("J\xC3\xB6rg \xC3\x96lmann", "J\xF6rg \xD6lmann"),
         hostText("\xC3\x87"
                  "a ira",
                  "\xC7"
                  "a ira"),
         "2009", 2, "48Kbps", 2.052},
        // id3lib: an unsynchronised tag (0xFF 0xE8 in the title), and an extended header.
        {"id3lib-unsync.mp3", version2,
         hostText("Na\xC3\xAFvet\xC3\xA9 \xC3\xBF\xC3\xA8", "Na\xEFvet\xE9 \xFF\xE8"),
         "Unsync Artist", "Unsync Album", "2007", 0, "48Kbps", 2.052},
        {"id3lib-extended.mp3", version2, "Extended Title",
         hostText("J\xC3\xB6rg \xC3\x96lmann", "J\xF6rg \xD6lmann"), "Extended Album", "2008", 0,
         "48Kbps", 2.052},
        // Both tags: version 2 wins each field it has, version 1 fills the others.
        {"both-tags-merged.mp3", bothTags, "Version Two Title", "Version Two Artist",
         "Version One Album", "1987", 9, "48Kbps", 2.052},
        // The whole 40-character title of version 2 (its en dash is in code page 1252), not the
        // 30 bytes of version 1.
        {"lame-both-tags.mp3", bothTags,
         hostText("Stra\xC3\x9F"
                  "e der Sehnsucht \xE2\x80\x93 Caf\xC3\xA9 del Mar Edit",
                  "Stra\xDF"
                  "e der Sehnsucht \x96 Caf\xE9 del Mar Edit"),
         hostText("J\xC3\xB6rg \xC3\x96lmann", "J\xF6rg \xD6lmann"),
         hostText("\xC3\x87"
                  "a ira",
                  "\xC7"
                  "a ira"),
         "2006", 5, "48Kbps", 2.052},
        // 30 Latin-1 letters of version 1, converted whole: 60 bytes of UTF-8.
        {"id3v1-accents.mp3", version1,
         hostText("\xC3\x80\xC3\x81\xC3\x82\xC3\x83\xC3\x84\xC3\x85\xC3\x86\xC3\x87\xC3\x88"
                  "\xC3\x89\xC3\x8A\xC3\x8B\xC3\x8C\xC3\x8D\xC3\x8E\xC3\x8F\xC3\x90\xC3\x91"
                  "\xC3\x92\xC3\x93\xC3\x94\xC3\x95\xC3\x96\xC3\x98\xC3\x99\xC3\x9A\xC3\x9B"
                  "\xC3\x9C\xC3\x9D\xC3\x9E",
                  "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD0\xD1"
                  "\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xDE"),
         hostText("\xC3\x85ngstr\xC3\xB6m", "\xC5ngstr\xF6m"), "", "2010", 1, "48Kbps", 2.052},
        // The first of two version 2 tags names the song; the audio lies behind the second,
        // more than 6000 bytes behind the first.
        {"two-id3v2-tags.mp3", version2, "Outer Tag Title", "Outer Tag Artist", "", "", 0, "VBR",
         2.052},
        // Frames of differing bitrates and no VBR header: 5.43 seconds by a full decode (ffprobe
        // estimates 5.338185, mutagen 1.81 from the first frame alone).
        {"vbr-no-header.mp3", noTag, "", "", "", "", 0, "VBR", 5.433},
    };
    for (const RealFile &f : files) {
        std::string path = std::string(DISCLIST_TEST_DATA) + "/" + f.name;
        // Read as the renamer reads: the end, then the tags, then the frames, through one source.
        unsigned char buffer[mpegSourceBufferSize];
        ByteSource source;
        ASSERT_TRUE(openByteSource(&source, path.c_str(), buffer, sizeof buffer)) << path;
        uint64_t audioEnd = audioEndOf(&source);
        char title[128], artist[128], album[128], year[128];
        int32_t track = -1;
        EXPECT_EQ(readId3Tags(&source, title, artist, album, year, &track), f.tag != noTag)
            << f.name;
        MpegHeaderInfo fromSource;
        EXPECT_TRUE(readMpegStreamInfoFromSource(&source, audioEnd, &fromSource)) << f.name;
        closeByteSource(&source);
        EXPECT_EQ(title, f.title) << f.name;
        EXPECT_EQ(artist, f.artist) << f.name;
        EXPECT_EQ(album, f.album) << f.name;
        EXPECT_EQ(year, f.year) << f.name;
        EXPECT_EQ(track, f.track) << f.name;

        EXPECT_STREQ(fromSource.bitrateText, f.bitrateText) << f.name;
        EXPECT_LE(fabs(double(secondsOf(fromSource.durationText)) - f.peerSeconds), 1.0)
            << f.name << ": " << fromSource.durationText;

        // The stream interface measures the same.
        FILE *file = fopen(path.c_str(), "rb");
        ASSERT_TRUE(file) << path;
        MpegHeaderInfo info;
        EXPECT_TRUE(readMpegStreamInfo(file, &info)) << f.name;
        EXPECT_STREQ(info.bitrateText, fromSource.bitrateText) << f.name;
        EXPECT_STREQ(info.durationText, fromSource.durationText) << f.name;
        fclose(file);
    }
}

} // namespace
