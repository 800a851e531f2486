// libFuzzer target for the tag text conversion and the cuts of host text. The input's first
// byte chooses the encoding, the second the byte limit; the rest is the tag text.
#include "frame/tag_text.h"

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2) return 0;
    const TagTextEncoding encoding = TagTextEncoding(data[0] & 3);
    const size_t limit = data[1];
    // Exactly limit + 1 bytes, so that a write past the output is caught.
    std::vector<char> output(limit + 1, 'x');
    size_t length = convertTagText(output.data(), limit, data + 2, size - 2, encoding);
    if (length > limit || output[length] != '\0' || strlen(output.data()) != length)
        __builtin_trap();

    // The output is host text: on POSIX valid UTF-8, which converts to itself, and so does
    // every cut of it.
    std::vector<char> again(limit + 1);
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(output.data());
    if (convertTagText(again.data(), limit, bytes, length, tagTextUtf8) != length ||
        memcmp(again.data(), output.data(), length) != 0)
        __builtin_trap();
    for (size_t cutAt = 0; cutAt <= length; ++cutAt) {
        size_t cut = hostTextCut(output.data(), cutAt);
        if (cut > cutAt) __builtin_trap();
        if (convertTagText(again.data(), limit, bytes, cut, tagTextUtf8) != cut ||
            memcmp(again.data(), output.data(), cut) != 0)
            __builtin_trap();
    }
    return 0;
}
