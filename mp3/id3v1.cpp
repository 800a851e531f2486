#include "id3v1.h"

#include "frame/byte_source.h"

#include "frame/tag_text.h"

#include <string.h>

namespace {

// Tag layout: "TAG", title (30 bytes), artist (30), album (30), year (4), comment (28), a zero
// byte when a track number follows (version 1.1), the track number, the genre.
enum {
    tagSize = id3v1TagSize,
    titleOffset = 3,
    artistOffset = 33,
    albumOffset = 63,
    yearOffset = 93,
    textLength = 30,
    yearLength = 4,
    trackMarkerOffset = 125,
    trackOffset = 126,
};

// Host text of one field, whatever its conversion gives: 30 Latin-1 bytes make at most 60 bytes
// of UTF-8, and an ANSI code page never needs more bytes than the field has.
enum { fieldLimit = 127 };

// Takes a fixed-width field up to its first zero byte and clears the trailing spaces that the
// format pads with: from the last index down, stopping at the first other character. Index 0
// stays, so an all-space field becomes one space; spaces before zero bytes inside the field stay
// too. The limit is the field's width in the tag's bytes: the trimmed Latin-1 bytes are then
// converted whole into host text, zero-filled at least up to index length.
void copyField(char *destination, const unsigned char *source, size_t length) {
    unsigned char raw[textLength + 1];
    memset(raw, 0, sizeof raw);
    memcpy(raw, source, length);
    for (size_t index = length - 1; index >= 1 && raw[index] == ' '; --index) raw[index] = 0;
    size_t written = convertTagText(destination, fieldLimit, raw, length, tagTextLatin1);
    if (written < length) memset(destination + written, 0, length + 1 - written);
}

} // namespace

bool isId3v1Tag(const unsigned char *lastBytes) {
    return memcmp(lastBytes, "TAG", 3) == 0;
}

bool readId3v1(FILE *file, char *title, char *artist, char *album, char *year, int32_t *track) {
    unsigned char buffer[tagSize];
    ByteSource source;
    if (!streamByteSource(&source, file, buffer, sizeof buffer)) return false;
    return readId3v1FromSource(&source, title, artist, album, year, track);
}

bool readId3v1FromSource(ByteSource *source, char *title, char *artist, char *album, char *year,
                         int32_t *track) {
    const unsigned char *tag = nullptr;
    if (source->size < tagSize ||
        sourceBytes(source, source->size - tagSize, tagSize, &tag) != tagSize)
        return false;
    if (!isId3v1Tag(tag)) return false;

    *track = (tag[trackMarkerOffset] == 0) ? tag[trackOffset] : 0;
    copyField(title, tag + titleOffset, textLength);
    copyField(artist, tag + artistOffset, textLength);
    copyField(album, tag + albumOffset, textLength);
    copyField(year, tag + yearOffset, yearLength);
    return true;
}
