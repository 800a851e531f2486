#include "frame/entry_text.h"
#include "frame/expand_template.h"
#include "frame/tag_text.h"

#include "support/host_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes bytesOf(const std::string &text) {
    return Bytes(text.begin(), text.end());
}

Bytes operator+(Bytes a, const Bytes &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// UTF-16 units, little- or big-endian, with no mark.
Bytes utf16(std::initializer_list<uint16_t> units, bool bigEndian = false) {
    Bytes bytes;
    for (uint16_t unit : units) {
        unsigned char high = static_cast<unsigned char>(unit >> 8);
        unsigned char low = static_cast<unsigned char>(unit & 0xFF);
        bytes.push_back(bigEndian ? high : low);
        bytes.push_back(bigEndian ? low : high);
    }
    return bytes;
}

const Bytes markLittle = {0xFF, 0xFE};
const Bytes markBig = {0xFE, 0xFF};

std::string as(size_t count) {
    return std::string(count, 'a');
}

// One tag text on its way into an entry: converted into at most 126 bytes of host text as a
// reader stores it, then copied into an entry field of fieldSize bytes as the renaming pass
// does (127: no cut beyond the reader's). The expectations are the field's bytes on POSIX
// (UTF-8) and under the Windows code pages 1252 and 932 (Shift JIS, where a character takes one
// or two bytes).
struct TextCase {
    const char *what;
    TagTextEncoding encoding;
    Bytes text;
    size_t fieldSize;
    std::string utf8, windows1252, windows932;
};

TEST(TagText, IntoTheEntryFields) {
    const std::string nichi = "\xE6\x97\xA5", hon = "\xE6\x9C\xAC"; // 日 本 in UTF-8
    const std::string nichi932 = "\x93\xFA", hon932 = "\x96\x7B";   // in code page 932
    const TextCase cases[] = {
        {"Latin-1", tagTextLatin1, bytesOf("Caf\xE9 au lait"), 127, "Caf\xC3\xA9 au lait",
         "Caf\xE9 au lait", "Caf? au lait"},
        {"Latin-1 ends at a zero byte", tagTextLatin1, bytesOf(std::string("Ab\0cd", 5)), 127, "Ab",
         "Ab", "Ab"},
        {"UTF-16 with a little-endian mark", tagTextUtf16,
         markLittle + utf16({'C', 'a', 'f', 0xE9}), 127, "Caf\xC3\xA9", "Caf\xE9", "Caf?"},
        {"UTF-16 with a big-endian mark", tagTextUtf16, markBig + utf16({'C', 0xE9}, true), 127,
         "C\xC3\xA9", "C\xE9", "C?"},
        {"UTF-16 without a mark is little-endian", tagTextUtf16, utf16({'M', 0xF6, 'r'}), 127,
         "M\xC3\xB6r", "M\xF6r", "M?r"},
        {"UTF-16 big-endian (encoding 2)", tagTextUtf16BigEndian,
         utf16({'M', 'o', 't', 0xF6, 'r', 0x65E5}, true), 127, "Mot\xC3\xB6r" + nichi, "Mot\xF6r?",
         "Mot?r" + nichi932},
        {"UTF-16 big-endian steps over a mark", tagTextUtf16BigEndian,
         markBig + utf16({'O', 'k'}, true), 127, "Ok", "Ok", "Ok"},
        {"UTF-16: a trailing odd byte is dropped", tagTextUtf16,
         markLittle + utf16({'A', 'b'}) + Bytes{'C'}, 127, "Ab", "Ab", "Ab"},
        {"UTF-16 ends at a two-byte zero", tagTextUtf16,
         markLittle + utf16({'T', 'i', 0, 't', 'l', 'e'}), 127, "Ti", "Ti", "Ti"},
        // U+0100 is 00 01 little-endian: its zero byte is no terminator.
        {"UTF-16: a zero byte inside a unit", tagTextUtf16, markLittle + utf16({'A', 0x100, 'B'}),
         127,
         "A\xC4\x80"
         "B",
         "A?B", "A?B"},
        // 'A' 00 | 00 30 (U+3000, the ideographic space) | 00 00: the first zero pair straddles
        // two units.
        {"UTF-16: the terminator lies on a two-byte boundary", tagTextUtf16,
         markLittle + Bytes{'A', 0, 0, 0x30, 0, 0, 0}, 127, "A\xE3\x80\x80", "A?", "A\x81\x40"},
        {"UTF-16 surrogate pair", tagTextUtf16, markLittle + utf16({'x', 0xD83D, 0xDE00, 'y'}), 127,
         "x\xF0\x9F\x98\x80y", "x?y", "x?y"},
        {"UTF-16 lone high surrogate", tagTextUtf16, markLittle + utf16({0xD83D, 'A'}), 127, "?A",
         "?A", "?A"},
        {"UTF-16 lone low surrogate", tagTextUtf16, markLittle + utf16({'B', 0xDE00}), 127, "B?",
         "B?", "B?"},
        {"UTF-16 high surrogate at the end", tagTextUtf16, markLittle + utf16({'C', 0xD83D}), 127,
         "C?", "C?", "C?"},
        {"UTF-8", tagTextUtf8, bytesOf("Caf\xC3\xA9 \xE2\x82\xAC " + nichi), 127,
         "Caf\xC3\xA9 \xE2\x82\xAC " + nichi, "Caf\xE9 \x80 ?", "Caf? ? " + nichi932},
        {"UTF-8 without a best-fit look-alike", tagTextUtf8, bytesOf("\xC4\x81"), 127, "\xC4\x81",
         "?", "?"},
        {"invalid UTF-8: a byte that starts nothing", tagTextUtf8,
         bytesOf("a\xFF"
                 "b\x80"
                 "c"),
         127, "a?b?c", "a?b?c", "a?b?c"},
        {"invalid UTF-8: a sequence broken off is one ?", tagTextUtf8,
         bytesOf("a\xE2\x82z\xF0\x9F\x98"), 127, "a?z?", "a?z?", "a?z?"},
        {"invalid UTF-8: overlong and surrogate forms", tagTextUtf8,
         bytesOf("\xC0\xAF|\xED\xA0\x80|\xF4\x90\x80\x80"), 127, "??|???|????", "??|???|????",
         "??|???|????"},
        {"UTF-8 ends at a zero byte", tagTextUtf8, bytesOf(std::string("ok\0no", 5)), 127, "ok",
         "ok", "ok"},
        {"the reader's 126 bytes of a longer ASCII text", tagTextUtf8, bytesOf(as(200)), 127,
         as(126), as(126), as(126)},
        {"the reader's 126 bytes end before a character that does not fit", tagTextLatin1,
         bytesOf(as(125) + "\xE9"), 127, as(125), as(125) + "\xE9", as(125) + "?"},
        {"the reader's 126 bytes end before a double-byte character", tagTextUtf8,
         bytesOf(as(125) + nichi), 127, as(125), as(125) + "?", as(125)},
        {"name: 63 bytes, a two-byte character at 62", tagTextUtf8, bytesOf(as(62) + "\xC3\xA9z"),
         64, as(62), as(62) + "\xE9", as(62) + "?"},
        {"name: 63 bytes, a three-byte character at 61", tagTextUtf8,
         bytesOf(as(61) + "\xE2\x82\xACz"), 64, as(61), as(61) + "\x80z", as(61) + "?z"},
        {"name: 63 bytes, a three-byte character at 62, two bytes in code page 932", tagTextUtf8,
         bytesOf(as(62) + nichi + "z"), 64, as(62), as(62) + "?", as(62)},
        {"name: 63 bytes, a four-byte character at 60", tagTextUtf8,
         bytesOf(as(60) + "\xF0\x9F\x98\x80z"), 64, as(60), as(60) + "?z", as(60) + "?z"},
        {"comment: 15 bytes, a two-byte character at 14", tagTextUtf8,
         bytesOf(as(14) + "\xC3\xA9z"), 16, as(14), as(14) + "\xE9", as(14) + "?"},
        {"comment: 15 bytes, a three-byte character at 13", tagTextUtf8,
         bytesOf(as(13) + "\xE2\x82\xACz"), 16, as(13), as(13) + "\x80z", as(13) + "?z"},
        {"comment: 15 bytes, a four-byte character at 12", tagTextUtf8,
         bytesOf(as(12) + "\xF0\x9F\x98\x80z"), 16, as(12), as(12) + "?z", as(12) + "?z"},
        // 0xFA, the second byte of 日 in code page 932, is also a lead byte there: the cut must
        // count characters from the start.
        {"comment: 15 bytes of double-byte characters", tagTextUtf8,
         bytesOf(nichi + hon + nichi + hon + nichi + hon + nichi + hon), 16,
         nichi + hon + nichi + hon + nichi, "????????",
         nichi932 + hon932 + nichi932 + hon932 + nichi932 + hon932 + nichi932},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.what);
        char converted[127];
        size_t length = convertTagText(converted, 126, c.text.data(), c.text.size(), c.encoding);
        EXPECT_LE(length, 126u);
        EXPECT_EQ(length, strlen(converted));
        std::vector<char> field(c.fieldSize, 'x');
        copyToField(field.data(), field.size(), converted);
        EXPECT_EQ(field.back(), '\0');
        EXPECT_EQ(std::string(field.data()), hostText(c.utf8, c.windows1252, c.windows932.c_str()));
    }
}

TEST(TagText, EncodingBytes) {
    EXPECT_EQ(id3v2TextEncoding(0), tagTextLatin1);
    EXPECT_EQ(id3v2TextEncoding(1), tagTextUtf16);
    EXPECT_EQ(id3v2TextEncoding(2), tagTextUtf16BigEndian);
    EXPECT_EQ(id3v2TextEncoding(3), tagTextUtf8);
    EXPECT_EQ(id3v2TextEncoding(4), tagTextLatin1);
    EXPECT_EQ(id3v2TextEncoding(0xFF), tagTextLatin1);
}

// An expansion longer than its 255 bytes is cut before a character that would not fit whole;
// the template and the values stay bytes.
TEST(TagText, ExpansionCutKeepsCharactersWhole) {
    const std::string title = as(254) + hostText("\xC3\xA9", "\xE9", "\x93\xFA");
    const TagFields fields = {title.c_str(), "", "", "", 0, "", ""};
    char output[256];
    expandTemplate("x", "%title%", output, sizeof output, &fields);
    // The two-byte character at 254 (UTF-8, code page 932) does not fit; in 1252 it is one byte.
    EXPECT_EQ(std::string(output), hostText(as(254), as(254) + "\xE9", as(254).c_str()));
}

} // namespace
