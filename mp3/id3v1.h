// The ID3 version 1 tag: the last 128 bytes of an MP3 file.
#pragma once

#include <stdint.h>
#include <stdio.h>

// Fills title, artist and album (30 bytes of the tag each) and year (4 bytes) of the caller's
// 128-byte buffers, and track, from the version 1 tag of the stream opened "rb"; the Latin-1
// bytes are converted whole into host text (frame/tag_text.h), which may be longer than the
// tag's field (up to 60 bytes of UTF-8 for 30 accented letters).
// False, with all five left untouched, when file is null or ends in no tag. Moves the file
// position freely.
bool readId3v1(FILE *file, char *title, char *artist, char *album, char *year, int32_t *track);

struct ByteSource;

// A version 1 tag is the file's last 128 bytes when they start with "TAG".
enum { id3v1TagSize = 128 };
bool isId3v1Tag(const unsigned char *lastBytes);

// The same from a byte source (frame/byte_source.h): one request for the file's last 128 bytes.
bool readId3v1FromSource(ByteSource *source, char *title, char *artist, char *album, char *year,
                         int32_t *track);
