// The order in which the scan takes a directory's entries. The plug-ins walk a listing in array
// order (the numberer numbers it so), so this order is what a user sees numbered.
#pragma once

#include <string>

enum class ScanOrder {
    // Name order as the Windows host's file system hands out plain names and as a disc lists
    // them: the same on every machine and on both builds.
    name,
    // Whatever order the file system yields (hash order on many POSIX file systems).
    disk,
};

// The one comparison of names for ScanOrder::name, on both builds: the 8-bit names (the bytes on
// disk on POSIX, the ANSI names on Windows) compared with the ASCII letters a-z folded to A-Z,
// byte by byte as unsigned values, a name that is a prefix of the other first; names that are
// equal so compared then fall back to plain byte order, so that two different names never tie
// ("ABC" before "abc"). Negative, zero or positive, as strcmp.
int compareScanNames(const std::string &a, const std::string &b);

inline bool scanNameBefore(const std::string &a, const std::string &b) {
    return compareScanNames(a, b) < 0;
}
