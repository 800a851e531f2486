// Reads what a renamer template can name from an Ogg file whose stream is Vorbis, Opus, FLAC or
// Speex (the first packet says which; ogg_codecs.h): the comment list's title, artist, album,
// year and track number (read across every page it spans, its UTF-8 values converted into host
// text, frame/tag_text.h), a bitrate text from the first header's nominal bitrate (or, where it
// has none, the file's average), and a duration text from the granule position of the last page
// in the file's final 16384 bytes (or, when no page is found there, from what the header says).
#pragma once

#include <stdint.h>
#include <stdio.h>

// 1 when the fields have been filled, 0 when the file holds no stream of those codecs.
// title, artist, album and year need at least 65 bytes (64 bytes of text are kept), bitrate and
// duration at least 12 (neither exceeds 11 characters). When the file cannot be opened the
// outputs are left as they were; on every other path track is set to 0 and the six texts are
// emptied before anything is read.
int32_t readVorbisInfo(const char *path, char *title, char *artist, char *album, char *year,
                       int32_t *track, char *bitrate, char *duration);

// The same reading from a stream that is already open at its first byte; it takes the stream
// over and closes it.
int32_t readVorbisStream(FILE *file, char *title, char *artist, char *album, char *year,
                         int32_t *track, char *bitrate, char *duration);

struct ByteSource;

// The same reading through a byte source (frame/byte_source.h) that the caller opened and
// closes; readVorbisInfo opens one and hands it here. Its buffer should hold
// vorbisSourceBufferSize bytes, so that the tail window comes in one read. Only the pages of the
// header packets up to the comment list and the tail window are read: a comment value that
// fills no field, and a header packet that holds no comments, are stepped over.
enum { vorbisSourceBufferSize = 16384 };
int32_t readVorbisFromSource(ByteSource *source, char *title, char *artist, char *album, char *year,
                             int32_t *track, char *bitrate, char *duration);
