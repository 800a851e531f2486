#include "audio_end.h"

#include "frame/byte_source.h"
#include "mp3/id3v1.h"

#include <string.h>

namespace {

// APE tag footer, the tag's last 32 bytes: "APETAGEX", version, the size of the tag without its
// header (items and footer), item count, flags, 8 reserved bytes; numbers 32-bit little-endian.
// Flags bit 31: a 32-byte header precedes the items.
enum {
    apeFooterSize = 32,
    apeSizeOffset = 12,
    apeFlagsOffset = 20,
    apeHeaderSize = 32,
};
const uint32_t apeHasHeader = 0x80000000u;

uint32_t littleEndian32(const unsigned char *bytes) {
    return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
           (uint32_t(bytes[3]) << 24);
}

// The start of an APE tag whose footer ends at end (tail holds the bytes before end); end itself
// when there is none or its size does not fit in the file.
uint64_t beforeApeTag(const unsigned char *tail, size_t tailLength, uint64_t end) {
    if (tailLength < apeFooterSize) return end;
    const unsigned char *footer = tail + tailLength - apeFooterSize;
    if (memcmp(footer, "APETAGEX", 8) != 0) return end;
    uint64_t size = littleEndian32(footer + apeSizeOffset);
    if (littleEndian32(footer + apeFlagsOffset) & apeHasHeader) size += apeHeaderSize;
    if (size < apeFooterSize || size > end) return end;
    return end - size;
}

} // namespace

uint64_t audioEndOf(ByteSource *source) {
    uint64_t size = source->size;
    size_t wanted = size < audioTailSize ? size_t(size) : size_t(audioTailSize);
    const unsigned char *tail = nullptr;
    size_t got = sourceBytes(source, size - wanted, wanted, &tail);
    if (got != wanted) return size;
    uint64_t end = size;
    if (got >= id3v1TagSize && isId3v1Tag(tail + got - id3v1TagSize)) {
        end -= id3v1TagSize;
        got -= id3v1TagSize;
    }
    return beforeApeTag(tail, got, end);
}
