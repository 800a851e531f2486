// Replacing a file so that a crash, a kill or a power cut at any moment leaves either the old
// file or the new one, whole: the new bytes go into a temporary file of a unique name beside
// it, which is flushed to the disk and then renamed over the old one; the directory is flushed
// too, so the rename itself survives a power cut.
#pragma once

#include <string>

// Writes bytes as the new content of file, whose directory must exist. A file that is a
// symbolic link is replaced where the link points, and the link is kept. The new file keeps the
// old one's permission bits. On failure *error says what failed; the old file is then as it
// was, and no temporary file is left behind (unless the process is killed meanwhile).
bool replaceFile(const std::string &file, const std::string &bytes, std::string *error);

// The file that is really replaced: the target of a symbolic link (of a chain of them), so that
// a file linked from elsewhere stays a link; file itself when it is no link.
std::string resolvedTarget(const std::string &file);

// For tests of the above: called with the name of each step as the replacement reaches it
// ("created", "half-written", "written", "synced", "renamed", "done"), so that a test can stop
// the process there. None by default.
typedef void (*ReplaceCheckpoint)(const char *step);
void setReplaceCheckpoint(ReplaceCheckpoint checkpoint);
