// Writing the listing to a file. A regular file is written whole: a temporary file beside it is
// written, flushed and closed, then renamed over it, so that the file is at every moment either
// the old one or the new one, never a part. A symbolic link is followed and the file it points to
// is replaced, the link staying a link. A target that exists and is no regular file (a device
// such as /dev/null or /dev/stdout, CON or NUL on Windows, a FIFO, a socket) is written through,
// never replaced: the bytes are kept until the commit and then written to it.
#pragma once

#include <string>

// A temporary file that holds the new contents of target until it is committed or discarded.
struct PendingFile {
    std::string target;    // the file replaced or written (a link's target)
    std::string temporary; // empty once committed or discarded
    bool through = false;  // written through at the commit: no temporary file
    std::string bytes;     // what is written through, line ends as the platform's
};

// Writes bytes to a new temporary file in target's directory. With textMode, line ends are
// those of the platform's text files (CR LF on Windows), as on standard output. On failure
// (a target that is a directory among them) nothing is left behind and *error says why.
bool writePendingFile(const std::string &target, const std::string &bytes, bool textMode,
                      PendingFile *pending, std::string *error);

// Renames the temporary file over the target (replacing it when it exists), or writes the bytes
// through. On failure the temporary file is removed and a replaced target is as it was.
bool commitPendingFile(PendingFile *pending, std::string *error);

// Removes the temporary file; the target stays as it was.
void discardPendingFile(PendingFile *pending);
