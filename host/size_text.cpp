#include "size_text.h"

#include <string.h>

namespace {

// The size texts are written digit by digit, as snprintf would write them and cut them to
// outSize: a listing makes one for every file.
struct Text {
    char *out;
    size_t size, at = 0;

    void put(const char *text, size_t length) {
        for (size_t i = 0; i < length; ++i, ++at)
            if (at + 1 < size) out[at] = text[i];
    }
    void putNumber(uint64_t value, int leastDigits) {
        char digits[20];
        int count = 0;
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value > 0 || count < leastDigits);
        while (count > 0) put(&digits[--count], 1);
    }
    void end() { out[at < size ? at : size - 1] = '\0'; }
};

} // namespace

void formatSizeText(int64_t size, char *out, size_t outSize) {
    if (outSize == 0) return;
    uint64_t bytes = size < 0 ? 0 : static_cast<uint64_t>(size);
    Text text{out, outSize};
    if (bytes < 1024) {
        text.putNumber(bytes, 1);
        text.put(bytes == 1 ? " byte" : " bytes", bytes == 1 ? 5 : 6);
        text.end();
        return;
    }
    static const char *const units[] = {"KB", "MB", "GB"};
    uint64_t unit = 1024;
    int index = 0;
    // Whole units and hundredths, rounded to nearest in integers (no overflow: the remainder is
    // below 2^30). Move up a unit when the rounded figure reaches 1024 of this one, so that
    // 1048575 bytes read "1.00MB" rather than "1024.00KB".
    for (;;) {
        uint64_t whole = bytes / unit;
        uint64_t hundredths = ((bytes % unit) * 100 + unit / 2) / unit;
        if (hundredths == 100) {
            ++whole;
            hundredths = 0;
        }
        if (whole >= 1024 && index < 2) {
            unit *= 1024;
            ++index;
            continue;
        }
        // The largest size, 2^63 - 1 bytes, is "8589934592.00GB": 15 characters.
        text.putNumber(whole, 1);
        text.put(".", 1);
        text.putNumber(hundredths, 2);
        text.put(units[index], 2);
        text.end();
        return;
    }
}
