#include "byte_source.h"

#include "open_file.h"

#include <string.h>

#if defined(_WIN32)
#include <io.h>
#else
#include <errno.h>
#include <unistd.h>
#endif

namespace {

const uint64_t unknownPosition = UINT64_MAX;

void resetSource(ByteSource *source, unsigned char *buffer, size_t capacity) {
    source->stream = nullptr;
    source->descriptor = -1;
    source->size = 0;
    source->buffer = buffer;
    source->capacity = capacity;
    source->windowStart = 0;
    source->windowLength = 0;
    source->position = 0;
    source->reads = 0;
    source->bytesRead = 0;
    source->headLength = 0;
    source->readAheadEnd = UINT64_MAX;
}

// Keeps the file's first bytes aside when the window starts with them.
void keepHead(ByteSource *source) {
    if (source->windowStart != 0 || source->headLength == sizeof source->head) return;
    size_t length =
        source->windowLength < sizeof source->head ? source->windowLength : sizeof source->head;
    if (length <= source->headLength) return;
    memcpy(source->head, source->buffer, length);
    source->headLength = length;
}

// Reads length bytes at offset into to, as many as the file gives: one positioned read where
// the platform has it, else a seek (left out when the file already stands there) and a read.
size_t readAt(ByteSource *source, uint64_t offset, unsigned char *to, size_t length) {
    size_t got = 0;
    if (length == 0) return 0;
    if (source->stream) {
        if (source->position != offset) {
#if defined(_WIN32)
            int moved = _fseeki64(source->stream, int64_t(offset), SEEK_SET);
#else
            int moved = fseeko(source->stream, off_t(offset), SEEK_SET);
#endif
            if (moved != 0) {
                source->position = unknownPosition;
                return 0;
            }
        }
        ++source->reads;
        got = fread(to, 1, length, source->stream);
        source->position = ferror(source->stream) ? unknownPosition : offset + got;
    } else {
#if defined(_WIN32)
        if (source->position != offset) {
            if (_lseeki64(source->descriptor, int64_t(offset), SEEK_SET) != int64_t(offset)) {
                source->position = unknownPosition;
                return 0;
            }
        }
        while (got < length) {
            unsigned int chunk = length - got > 0x40000000u ? 0x40000000u : unsigned(length - got);
            ++source->reads;
            int count = _read(source->descriptor, to + got, chunk);
            if (count <= 0) break;
            got += size_t(count);
        }
        source->position = offset + got;
#else
        while (got < length) {
            ++source->reads;
            ssize_t count = pread(source->descriptor, to + got, length - got, off_t(offset + got));
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;
            got += size_t(count);
        }
#endif
    }
    source->bytesRead += got;
    return got;
}

} // namespace

bool openByteSource(ByteSource *source, const char *path, unsigned char *buffer, size_t capacity) {
    resetSource(source, buffer, capacity);
    source->descriptor = openRegularFileDescriptor(path, &source->size);
    return source->descriptor >= 0;
}

bool streamByteSource(ByteSource *source, FILE *stream, unsigned char *buffer, size_t capacity) {
    resetSource(source, buffer, capacity);
    if (!stream) return false;
#if defined(_WIN32)
    int64_t end = (_fseeki64(stream, 0, SEEK_END) == 0) ? _ftelli64(stream) : -1;
#else
    int64_t end = (fseeko(stream, 0, SEEK_END) == 0) ? int64_t(ftello(stream)) : -1;
#endif
    if (end < 0) return false;
    source->stream = stream;
    source->size = uint64_t(end);
    source->position = uint64_t(end);
    return true;
}

void sourceReadAheadTo(ByteSource *source, uint64_t end) {
    source->readAheadEnd = end;
}

void memoryByteSource(ByteSource *source, unsigned char *bytes, size_t length) {
    resetSource(source, bytes, length);
    source->size = length;
    source->windowLength = length;
}

void closeByteSource(ByteSource *source) {
    if (source->descriptor >= 0) closeFileDescriptor(source->descriptor);
    source->descriptor = -1;
    source->stream = nullptr;
    source->windowLength = 0;
}

size_t sourceCopy(ByteSource *source, uint64_t offset, unsigned char *to, size_t length) {
    if (offset >= source->size) return 0;
    if (length > source->size - offset) length = size_t(source->size - offset);
    size_t copied = 0;
    uint64_t heldEnd = source->windowStart + source->windowLength;
    if (offset >= source->windowStart && offset < heldEnd) {
        copied = size_t(heldEnd - offset) < length ? size_t(heldEnd - offset) : length;
        memcpy(to, source->buffer + (offset - source->windowStart), copied);
    }
    if (copied < length && (source->stream || source->descriptor >= 0))
        copied += readAt(source, offset + copied, to + copied, length - copied);
    return copied;
}

size_t sourceHeldBytes(const ByteSource *source, uint64_t offset, const unsigned char **bytes) {
    *bytes = source->buffer;
    uint64_t heldEnd = source->windowStart + source->windowLength;
    if (offset < source->windowStart || offset >= heldEnd) return 0;
    *bytes = source->buffer + (offset - source->windowStart);
    return size_t(heldEnd - offset);
}

size_t sourceBytes(ByteSource *source, uint64_t offset, size_t length,
                   const unsigned char **bytes) {
    *bytes = source->buffer;
    if (offset >= source->size) return 0;
    uint64_t left = source->size - offset;
    size_t wanted = length < source->capacity ? length : source->capacity;
    if (wanted > left) wanted = size_t(left);

    uint64_t heldEnd = source->windowStart + source->windowLength;
    if (offset >= source->windowStart && offset + wanted <= heldEnd) {
        *bytes = source->buffer + (offset - source->windowStart);
        return wanted;
    }
    if (offset + wanted <= source->headLength) {
        *bytes = source->head + offset;
        return wanted;
    }
    if (!source->stream && source->descriptor < 0) return 0; // nothing to read from

    // The new window: the whole file when it fits the buffer, else as much as the buffer takes
    // from offset on. What the old window holds of it is moved into place, not read again.
    uint64_t start = (source->size <= source->capacity) ? 0 : offset;
    uint64_t span = source->size - start;
    size_t newLength = span < source->capacity ? size_t(span) : source->capacity;
    uint64_t end = start + newLength;
    // Read-ahead stops at its bound, but never short of the request.
    if (source->size > source->capacity) {
        uint64_t bound =
            source->readAheadEnd > offset + wanted ? source->readAheadEnd : offset + wanted;
        if (end > bound) end = bound;
        newLength = size_t(end - start);
    }
    uint64_t keepStart = source->windowStart > start ? source->windowStart : start;
    uint64_t keepEnd = heldEnd < end ? heldEnd : end;
    size_t got;
    if (source->windowLength > 0 && keepStart < keepEnd) {
        memmove(source->buffer + (keepStart - start),
                source->buffer + (keepStart - source->windowStart), size_t(keepEnd - keepStart));
        // The bytes before the kept part, then those after it; a short first read ends the
        // window there.
        size_t before = size_t(keepStart - start);
        got = readAt(source, start, source->buffer, before);
        if (got == before) {
            got = size_t(keepEnd - start);
            got += readAt(source, keepEnd, source->buffer + got, size_t(end - keepEnd));
        }
    } else {
        got = readAt(source, start, source->buffer, newLength);
    }
    source->windowStart = start;
    source->windowLength = got;
    keepHead(source);

    uint64_t into = offset - start;
    if (into >= got) return 0;
    *bytes = source->buffer + into;
    size_t available = size_t(got - into);
    return available < wanted ? available : wanted;
}
