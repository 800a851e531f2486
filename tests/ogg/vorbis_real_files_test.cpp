// Files made by real encoders (tests/data/README.md says how), checked against what peer tools
// report for them (tests/data/ogg_peer.tsv).
#include "ogg/vorbis_reader.h"
#include "support/host_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string dataDir = DISCLIST_TEST_DATA;

struct PeerRecord {
    std::string file, codec;
    double seconds = 0;
};

std::vector<PeerRecord> peerRecords() {
    std::vector<PeerRecord> records;
    std::ifstream in(dataDir + "/ogg_peer.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        PeerRecord record;
        fields >> record.file >> record.codec >> record.seconds;
        records.push_back(record);
    }
    return records;
}

// The peer's duration in the reader's form: whole minutes and seconds, rounded down.
std::string minutesAndSeconds(double seconds) {
    long whole = static_cast<long>(std::floor(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

TEST(VorbisRealFiles, DurationMatchesThePeerTool) {
    std::vector<PeerRecord> records = peerRecords();
    ASSERT_EQ(records.size(), 16u) << "tests/data/ogg_peer.tsv not found or incomplete";
    // Every codec of the table is one that the reader reads.
    for (const PeerRecord &record : records) {
        SCOPED_TRACE(record.file);
        VorbisRead got = readVorbisFile(dataDir + "/" + record.file);
        EXPECT_EQ(got.result, 1);
        EXPECT_EQ(got.duration, minutesAndSeconds(record.seconds));
    }
}

struct TagCase {
    const char *file;
    std::string title, artist, album, year;
    int32_t track;
    const char *bitrate;
};

TEST(VorbisRealFiles, CommentsAndBitrate) {
    const TagCase cases[] = {
        {"vorbis_upper_case.ogg", "Song Title", "The Band", "Red Album", "2002", 3, "16Kbps"},
        // oggenc writes its own options' names in lower case; its -d is "date=".
        {"vorbis_lower_case.ogg", "lower case", "quiet band", "small", "2001", 7, "63Kbps"},
        {"vorbis_date.ogg", "Dated", "The Band", "", "2004", 0, "16Kbps"},
        {"vorbis_space_title.ogg", " ", "The Band", "", "", 0, "16Kbps"},
        {"vorbis_untitled.ogg", "", "The Band", "Red Album", "", 0, "16Kbps"},
        // The 70000-byte comment fills page 2 and goes on to page 3, where the artist is.
        {"vorbis_long_comment.ogg", "Long Comment", "After The Long One", "", "", 0, "16Kbps"},
        {"vorbis_title_after_large_comment.ogg", "After The Large Comment",
         hostText("Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m", "Zo\xEB \xC5ngstr\xF6m"), "", "", 0,
         "16Kbps"},
        // vorbiscomment's UTF-8, as mutagen reads it, in host text.
        {"vorbis_non_ascii.ogg",
         hostText("\xC3\x87"
                  "a ira, Stra\xC3\x9F"
                  "e",
                  "\xC7"
                  "a ira, Stra\xDF"
                  "e"),
         hostText("Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m", "Zo\xEB \xC5ngstr\xF6m"),
         hostText("\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE\xE6\xAD\x8C", "????"), "", 4, "16Kbps"},
        // Opus, FLAC and a Speex header holding -1 have no nominal bitrate: the file's size in
        // bits over its duration (after the pre-skip), in kilobits rounded up.
        {"opusenc_picture.opus",
         hostText("\xC3\x9C"
                  "ber den Wolken",
                  "\xDC"
                  "ber den Wolken"),
         hostText("Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m", "Zo\xEB \xC5ngstr\xF6m"),
         hostText("\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE\xE6\xAD\x8C", "????"), "2004", 5, "19Kbps"},
        {"ffmpeg_libopus.ogg",
         hostText("\xC3\x87"
                  "a ira, Stra\xC3\x9F"
                  "e",
                  "\xC7"
                  "a ira, Stra\xDF"
                  "e"),
         hostText("J\xC3\xB6rg \xC3\x96lmann", "J\xF6rg \xD6lmann"), "", "2011", 2, "13Kbps"},
        {"opus_tagged.ogg", "Not Vorbis", "The Band", "", "", 0, "43Kbps"},
        {"upper_case_name.OPUS", "Upper Case Name", "The Band", "", "", 0, "13Kbps"},
        // 4 ms of audio in 1163 bytes.
        {"opus_shorter_than_preskip.opus", "Shorter Than Its Pre-skip", "", "", "", 0, "2272Kbps"},
        // The 70 KB comment header runs from page 2 onto page 3, where the title is; it counts
        // in the file's average.
        {"opus_comment_spans_pages.opus", "After The Long Comment",
         hostText("Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m", "Zo\xEB \xC5ngstr\xF6m"), "", "", 0,
         "213Kbps"},
        {"flac_tagged.oga", hostText("Fl\xC3\xBCsse", "Fl\xFCsse"), "The Band", "Lossless", "1999",
         7, "107Kbps"},
        // speexenc writes the artist as "author=", which names no field.
        {"speex_tagged.ogg", "Speech", "", "", "2007", 0, "31Kbps"},
    };
    for (const TagCase &c : cases) {
        SCOPED_TRACE(c.file);
        VorbisRead got = readVorbisFile(dataDir + "/" + c.file);
        EXPECT_EQ(got.result, 1);
        EXPECT_EQ(got.title, c.title);
        EXPECT_EQ(got.artist, c.artist);
        EXPECT_EQ(got.album, c.album);
        EXPECT_EQ(got.year, c.year);
        EXPECT_EQ(got.track, c.track);
        EXPECT_EQ(got.bitrate, c.bitrate);
    }
}

} // namespace
