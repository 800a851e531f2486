#include "mp3_rename_step.h"

#include "frame/byte_source.h"
#include "mp3/audio_end.h"
#include "mp3/id3_tags.h"
#include "mp3/mpeg_stream_info.h"

#include <stdio.h>
#include <string.h>

const RenamerPass mp3RenamePass = {".mp3", false, renameMp3File};

namespace {

enum { tagTextSize = 128 };

// A missing title, or the single space that a blank ID3v1 title leaves, becomes the entry's
// name as found on disk, extension included.
void applyTitleFallback(char *title, const FileEntry *entry) {
    if (title[0] == '\0' || strcmp(title, " ") == 0) {
        strncpy(title, entry->name, tagTextSize - 1);
        title[tagTextSize - 1] = '\0';
    }
}

} // namespace

void renameMp3File(FileEntry *entry, const char *filePath, const RenamerSettings *settings) {
    // One open, and one buffer that all three readers read through: what one has read, the
    // next finds there.
    unsigned char buffer[mpegSourceBufferSize];
    ByteSource file;
    if (!openByteSource(&file, filePath, buffer, sizeof buffer)) return;

    // The file's end first (where the audio ends, the ID3v1 tag), then its start (the ID3v2 tag,
    // the frames): two reads at most for a file without a large tag.
    uint64_t audioEnd = audioEndOf(&file);
    char title[tagTextSize], artist[tagTextSize], album[tagTextSize], year[tagTextSize];
    int32_t track = 0;
    bool tagged = readId3Tags(&file, title, artist, album, year, &track);
    MpegHeaderInfo stream;
    bool measured = readMpegStreamInfoFromSource(&file, audioEnd, &stream);
    closeByteSource(&file);
    // Without a tag the texts are empty and the track 0, and the name stays; the title falls
    // back to the name only after both tags had their say.
    if (!tagged && !measured) return;
    if (tagged) applyTitleFallback(title, entry);
    // On a tag path whose stream was not measured, both stream texts are empty.
    const TagFields fields = {
        title, artist, album, year, track, stream.bitrateText, stream.durationText};
    if (tagged) rewriteEntryText(entry->name, sizeof entry->name, settings->nameTemplate, &fields);
    rewriteEntryText(entry->comment, sizeof entry->comment, settings->commentTemplate, &fields);
}
