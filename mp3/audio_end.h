// Where an MP3 file's audio ends: tags that players and taggers append (an ID3v1 tag, an APE
// tag before it or alone) are not audio.
#pragma once

#include <stdint.h>

struct ByteSource;

// The file's last bytes that hold both trailing tags' markers: the 32-byte APE footer right
// before the 128-byte ID3v1 tag.
enum { audioTailSize = 160 };

// The offset where the audio ends: the file's size less an ID3v1 tag at the end and an APE tag
// ending there or right before the ID3v1 tag. One request for the file's last audioTailSize
// bytes, which the ID3v1 reader then finds in the window.
uint64_t audioEndOf(ByteSource *source);
