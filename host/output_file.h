// Writing a file whole: a temporary file beside it is written, flushed and closed, then renamed
// over it, so that the file is at every moment either the old one or the new one, never a part.
#pragma once

#include <string>

// A temporary file that holds the new contents of target until it is committed or discarded.
struct PendingFile {
    std::string target;
    std::string temporary; // empty once committed or discarded
};

// Writes bytes to a new temporary file in target's directory. With textMode, line ends are
// those of the platform's text files (CR LF on Windows), as on standard output. On failure
// (a target that is a directory among them) nothing is left behind and *error says why.
bool writePendingFile(const std::string &target, const std::string &bytes, bool textMode,
                      PendingFile *pending, std::string *error);

// Renames the temporary file over the target (replacing it when it exists). On failure the
// temporary file is removed and the target is as it was.
bool commitPendingFile(PendingFile *pending, std::string *error);

// Removes the temporary file; the target stays as it was.
void discardPendingFile(PendingFile *pending);
