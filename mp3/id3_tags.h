// Both ID3 tags of an MP3 file, read the way tag readers everywhere show them: the version 2
// tag first, and each field that it leaves empty taken from the version 1 tag.
#pragma once

#include <stdint.h>

struct ByteSource;

// Fills title, artist, album and year (the caller's 128-byte buffers) and track from the
// version 2 tag (mp3/id3v2.h), then each text that is still empty and a track of 0 from the
// version 1 tag (mp3/id3v1.h). True when the file has either tag; with neither, the texts are
// empty and the track is 0. The version 1 tag is read first: the file's end, where audioEndOf
// (mp3/audio_end.h) leaves the window.
bool readId3Tags(ByteSource *source, char *title, char *artist, char *album, char *year,
                 int32_t *track);
