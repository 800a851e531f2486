// What a test expects of non-ASCII host text: the host's 8-bit text is UTF-8 on POSIX and the
// ANSI code page on Windows, so a test gives its expectation for each code page it knows.
#pragma once

#include <string>

#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>
#endif

// utf8 on POSIX and under the UTF-8 code page, windows1252 under code page 1252 (Western
// European: the ANSI code page of an English or Western European Windows, and Wine's in an
// English or C locale), windows932 under code page 932 (Japanese, a double-byte code page; Wine's
// in a Japanese locale). A test that gives no text for the code page it runs under fails.
inline std::string hostText(const std::string &utf8, const std::string &windows1252,
                            const char *windows932 = nullptr) {
#ifdef _WIN32
    const UINT codePage = GetACP();
    if (codePage == CP_UTF8) return utf8;
    if (codePage == 1252) return windows1252;
    if (codePage == 932 && windows932) return windows932;
    ADD_FAILURE() << "this test has no expectations for the ANSI code page " << codePage;
    return std::string();
#else
    (void)windows1252;
    (void)windows932;
    return utf8;
#endif
}
