// What a test expects of non-ASCII host text: the host's 8-bit text is UTF-8 on POSIX and the
// ANSI code page on Windows, so a test gives its expectation for each code page it knows.
#pragma once

#include <string>

#ifdef _WIN32
#include <gtest/gtest.h>
#include <windows.h>
#endif

// utf8 on POSIX and under the UTF-8 code page; windows1252 under code page 1252 (Western
// European, the ANSI code page of an English or Western European Windows, and Wine's).
inline std::string hostText(const std::string &utf8, const std::string &windows1252) {
#ifdef _WIN32
    switch (GetACP()) {
    case CP_UTF8:
        return utf8;
    case 1252:
        return windows1252;
    default:
        ADD_FAILURE() << "this test has no expectations for the ANSI code page " << GetACP();
        return std::string();
    }
#else
    (void)windows1252;
    return utf8;
#endif
}
