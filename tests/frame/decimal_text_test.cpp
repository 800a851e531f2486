#include "frame/decimal_text.h"

#include <gtest/gtest.h>

#include <stdio.h>

#include <string>

namespace {

// Every digit count, the ends of the range and the two-digit pads, against what the C formatter
// writes for "%u" and "%02u".
TEST(DecimalText, WritesAsTheFormatterDoes) {
    const uint32_t values[] = {0,        1,         9,         10,         59,
                               99,       100,       1000,      65535,      1234567,
                               99999999, 100000000, 999999999, 1000000000, 4294967295u};
    for (uint32_t value : values) {
        SCOPED_TRACE(value);
        for (int minimumDigits : {1, 2}) {
            char expected[16];
            snprintf(expected, sizeof expected, minimumDigits == 1 ? "%u" : "%02u", value);
            char text[16] = "~~~~~~~~~~~~~~~";
            char *end = putDecimal(text, value, minimumDigits);
            EXPECT_EQ(std::string(text, size_t(end - text)), expected);
            EXPECT_EQ(*end, '~'); // nothing written past the end
        }
    }
}

} // namespace
