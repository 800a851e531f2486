// The comment list that Vorbis, Opus, Speex and FLAC streams in Ogg all write in the same
// layout: a 32-bit little-endian vendor length, the vendor string, a 32-bit comment count, then
// each comment as a 32-bit length and that many bytes of "NAME=value" in UTF-8. Names are
// compared without regard to ASCII letter case.
#pragma once

#include "ogg_packets.h"

#include <stdint.h>

struct OggCommentFields {
    char *title; // at least 65 bytes each: 64 bytes of host text are kept
    char *artist;
    char *album;
    char *year;
    int32_t *track;
};

// Walks the list from the reader's position on, in packet order; a later comment of a field
// replaces an earlier one, "YEAR=" and "DATE=" alike (a date gives its first 4 characters).
// Lengths and counts come from the file: the walk ends where the packet ends, keeping what was
// stored before. Of each comment the first 255 bytes are read, the rest is stepped over.
void readCommentList(OggPacketReader &reader, const OggCommentFields &fields);
