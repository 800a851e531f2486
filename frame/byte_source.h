// A file's bytes as the readers reach them: the file opened once, its length known from the
// open, and a window of the caller's buffer that holds the bytes read last. A request that the
// window already holds costs nothing; one that overlaps it reads only the bytes it lacks; a
// file no longer than the buffer is read whole by its first request; the file's first bytes are
// kept aside. Reads are positioned, so moving about the file costs no seek of its own.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

struct ByteSource {
    FILE *stream;          // a stream that the caller opened and closes, or null
    int descriptor;        // else the descriptor that openByteSource opened; -1 when none
    uint64_t size;         // the file's length in bytes
    unsigned char *buffer; // the caller's buffer, which holds the window
    size_t capacity;       // its size in bytes
    uint64_t windowStart;  // the file offset of buffer[0]
    size_t windowLength;   // how many bytes of the buffer the window holds
    uint64_t position;     // where the next plain read of the file reads; UINT64_MAX unknown
    uint64_t readAheadEnd; // a read fills the buffer up to here at most, unless the request
                           // itself reaches further; no bound at first
    uint32_t reads;        // read calls made so far (seeks not counted)
    uint64_t bytesRead;    // bytes that those calls delivered
    // The file's first bytes, which more than one reader looks at (an ID3v2 header), kept
    // aside from the first read that covers them, so that a window moved on need not come back.
    unsigned char head[16];
    size_t headLength;
};

// Opens path for reading when it names a regular file (openRegularFileDescriptor of
// frame/open_file.h); false, with nothing left open, otherwise. The window starts empty.
bool openByteSource(ByteSource *source, const char *path, unsigned char *buffer, size_t capacity);

// Reads from a stream that the caller opened "rb" and keeps; its length is found by seeking to
// its end. False, with an empty source of size 0, for a null stream or one that cannot seek.
bool streamByteSource(ByteSource *source, FILE *stream, unsigned char *buffer, size_t capacity);

// Bytes already in memory, as a source that never reads: the buffer is the whole "file".
void memoryByteSource(ByteSource *source, unsigned char *bytes, size_t length);

// Closes what openByteSource opened; a stream is left to its owner.
void closeByteSource(ByteSource *source);

// Bounds what later reads take beyond their requests: a reader that knows where the structure
// it walks ends (a page of the file) reads no further. A file no longer than the buffer is
// still read whole.
void sourceReadAheadTo(ByteSource *source, uint64_t end);

// Copies length bytes from offset on into to, straight from the file for what the window does
// not hold, however many that is; the window stays as it was. Returns how many were copied:
// fewer at the end of the file or after a read error.
size_t sourceCopy(ByteSource *source, uint64_t offset, unsigned char *to, size_t length);

// The bytes from offset on that the window already holds, read by earlier requests: sets *bytes
// to the first of them and returns how many, 0 when the window does not hold offset. Never
// reads; a reader uses it to make the most of what it has read without reading more.
size_t sourceHeldBytes(const ByteSource *source, uint64_t offset, const unsigned char **bytes);

// Makes the bytes from offset on available, as many as length asks for but at most the buffer's
// capacity, and sets *bytes to the first of them. Returns how many there are: fewer than asked
// at the end of the file or after a read error, 0 from the end of the file on. What the window
// held stays valid only until the next request.
size_t sourceBytes(ByteSource *source, uint64_t offset, size_t length, const unsigned char **bytes);
