// Scanning a directory tree into the host records.
#pragma once

#include "host_text.h"
#include "listing.h"
#include "name_filter.h"
#include "scan_order.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct ScanSettings {
    ScanOrder order = ScanOrder::name;
    // When set, counts every entry as it is listed, for a progress display on another thread.
    std::atomic<uint64_t> *scanned = nullptr;
    // POSIX: threads that list the queued directories and stat their entries ahead of the
    // scan (0: the scan reads each directory itself when it comes to it). They start once a
    // directory is found slow to read (the storage is not answering from the system's cache),
    // or at once with threadsAtOnce.
    unsigned threads = 0;
    bool threadsAtOnce = false;
    // When set, the names it leaves out are not listed (nor, for a directory, read); null
    // lists everything.
    const NameFilter *filter = nullptr;
};

// Scans directory (a path in the host's text) into tree, each entry named in the host's text as
// hostName gives it (on Windows, the ANSI name, or the short name with a warning where the code
// page lacks a character): one listing per directory, entries in settings.order (by
// compareScanNames on the whole name, before any cut, or as the directory yields them). A file gets
// its size in bytes and a size text as comment; a directory gets size 0, an empty comment and its
// own listing; a symbolic link is listed as a file with size 0 and the comment "link", and is never
// followed. A name longer than 63 bytes is cut (on a character boundary) and gets a warning; a
// subdirectory that cannot be read is listed empty and gets a warning. Returns false with *error
// when directory itself cannot be listed.
bool scanTree(const std::string &directory, ScannedTree *tree, std::vector<std::string> *warnings,
              std::string *error, const ScanSettings &settings = ScanSettings());

// Copies name, text in encoding, into an entry's 64-byte name field: at most 63 bytes, cut
// before a character that would not fit whole, and terminated. Returns false when the name was
// cut.
bool copyEntryName(char (&field)[64], const std::string &name,
                   TextEncoding encoding = hostEncoding());
