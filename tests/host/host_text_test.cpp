// The host's 8-bit text as the printers write it: names and comments in the host's encoding
// (UTF-8 on POSIX, the ANSI code page on Windows) come out as the same UTF-8 in every format,
// and the scan's cut of a name keeps its characters whole. The Windows build runs this under
// code page 1252 and again under Wine's Japanese locale (code page 932, double-byte).
#include "host_text.h"
#include "print_html.h"
#include "scan.h"
#include "utf8_escape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

// The same text as each host encoding writes it; nullptr where the code page has no form.
struct Forms {
    const char *utf8, *windows1252, *windows932;
};

// The form for the code page this runs under, or nullptr when the row does not apply.
const char *hostForm(const Forms &forms) {
#if defined(_WIN32)
    switch (GetACP()) {
    case CP_UTF8:
        return forms.utf8;
    case 1252:
        return forms.windows1252;
    case 932:
        return forms.windows932;
    default:
        ADD_FAILURE() << "no expectations for the ANSI code page " << GetACP();
        return nullptr;
    }
#else
    return forms.utf8;
#endif
}

#if defined(_WIN32)
// The second run under Wine's Japanese locale tests code page 932 only if Wine took the locale.
TEST(HostText, AJapaneseLocaleGivesCodePage932) {
    const char *locale = std::getenv("LC_ALL");
    if (locale && std::string(locale).rfind("ja_JP", 0) == 0) {
        EXPECT_EQ(932u, GetACP());
    }
}
#endif

// Each format's view of one host text: the text and JSON escapes, and the HTML text.
void expectPrinted(const std::string &text, const std::string &escapedForm,
                   const std::string &htmlForm) {
    EXPECT_EQ(escapedForm, escaped(text, EscapeStyle::text)) << escapedForm;
    EXPECT_EQ(escapedForm, escaped(text, EscapeStyle::json)) << escapedForm;
    std::string html;
    appendHtmlText(html, text.data(), text.size());
    EXPECT_EQ(htmlForm, html) << escapedForm;
}

TEST(HostText, EveryFormatWritesTheCharactersAsUtf8) {
    struct Case {
        Forms host;
        const char *utf8;
    } cases[] = {
        {{"Caf\xC3\xA9 du Port - Zo\xC3\xAB", "Caf\xE9 du Port - Zo\xEB", nullptr},
         "Caf\xC3\xA9 du Port - Zo\xC3\xAB"},
        {{"Stra\xC3\x9F"
          "e",
          "Stra\xDF"
          "e",
          nullptr},
         "Stra\xC3\x9F"
         "e"},
        {{"\xE2\x82\xAC 5", "\x80 5", nullptr}, "\xE2\x82\xAC 5"}, // cp1252 has the euro at 0x80
        {{"\xE6\x97\xA5\xE6\x9C\xAC", nullptr, "\x93\xFA\x96\x7B"}, "\xE6\x97\xA5\xE6\x9C\xAC"},
        // A double-byte character whose trail byte is '\\' (0x5C) or 'A': part of the
        // character, never a backslash or a letter of its own.
        {{"\xE8\xA1\xA8", nullptr, "\x95\x5C"}, "\xE8\xA1\xA8"},
        {{"\xE3\x82\xA2", nullptr, "\x83\x41"}, "\xE3\x82\xA2"},
        {{"\xEF\xBD\xB6", nullptr, "\xB6"}, "\xEF\xBD\xB6"}, // half-width katakana, one byte
        {{"plain", "plain", "plain"}, "plain"},
    };
    for (const auto &c : cases) {
        const char *host = hostForm(c.host);
        if (!host) continue;
        expectPrinted(host, c.utf8, c.utf8);
    }
}

TEST(HostText, BytesThatStartNoCharacterAreShownAsBytes) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        Forms host;
        std::string escaped, html;
    } cases[] = {
        // Latin-1 in UTF-8 text; a sequence cut short by the end.
        {{"caf\xE9", nullptr, nullptr}, "caf\\uDCE9", "caf" + fffd},
        {{"\xE6\x97", nullptr, nullptr}, "\\uDCE6\\uDC97", fffd + fffd},
        // A lead byte cut short by the end, and one followed by a byte that is no trail: the
        // lead alone, the byte after it read again.
        {{nullptr, nullptr, "x\x93"}, "x\\uDC93", "x" + fffd},
        {{nullptr, nullptr, "\x93 x"}, "\\uDC93 x", fffd + " x"},
    };
    for (const auto &c : cases) {
        const char *host = hostForm(c.host);
        if (!host) continue;
        expectPrinted(host, c.escaped, c.html);
    }
}

// A name with a character of n bytes at its end: cut before that character when it would end
// beyond the field's 63 bytes, whole when it ends there.
TEST(HostText, TheScanCutsNamesBetweenCharacters) {
    const Forms characters[] = {
        {"\xC3\xA9", "\xE9", nullptr},          // two bytes, one
        {"\xE6\x97\xA5", nullptr, "\x93\xFA"},  // three bytes, two
        {"\xE8\xA1\xA8", nullptr, "\x95\x5C"},  // a trail byte that looks like ASCII
        {"\xF0\x9F\x8E\xB5", nullptr, nullptr}, // four bytes
    };
    for (const auto &forms : characters) {
        const char *host = hostForm(forms);
        if (!host) continue;
        std::string character(host);
        std::string fits = std::string(63 - character.size(), 'a') + character;
        std::string over = std::string(64 - character.size(), 'a') + character;
        char field[64];
        std::memset(field, '#', sizeof field);
        EXPECT_TRUE(copyEntryName(field, fits)) << fits;
        EXPECT_EQ(fits, std::string(field));
        std::memset(field, '#', sizeof field);
        EXPECT_FALSE(copyEntryName(field, over)) << over;
        EXPECT_EQ(std::string(64 - character.size(), 'a'), std::string(field)) << over;
        EXPECT_EQ('\0', field[63]);
    }
}

} // namespace
