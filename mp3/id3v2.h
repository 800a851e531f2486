// The ID3 version 2 tag at the start of an MP3 file: the five text frames that name a song.
#pragma once

#include <stdint.h>
#include <stdio.h>

// Empties title, artist, album and year (the caller's 128-byte buffers) and sets track to 0,
// then fills them from the version 2 tag of the stream opened "rb", converted into host text
// (frame/tag_text.h): title, artist, album and year at most 126 bytes each (a "TDRC" year its
// first 4), track from a text of at most 7 bytes. Unsynchronisation and an extended header are
// undone and stepped over. True when the file starts with a version 2 header that can be read
// (all but a compressed version 2.2 tag), whether or not any of the frames is there. Moves the
// file position freely.
bool readId3v2(FILE *file, char *title, char *artist, char *album, char *year, int32_t *track);
