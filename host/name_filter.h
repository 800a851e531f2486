// Which names the scan lists: files and directories that match an --exclude pattern are left out
// (a directory with everything under it); with --include patterns, only the files that match one
// are listed (directories always are); names that start with "." are left out unless --all, as
// ls and tree leave them, and on Windows so are hidden and system files. What is left out never
// reaches the plug-ins, so the numberer numbers only what is listed.
#pragma once

#include <string>
#include <vector>

struct NameFilter {
    std::vector<std::string> excludes;
    std::vector<std::string> includes;
    bool all = false;
};

// Whether name (host text) matches pattern: '*' any run of characters, '?' one character,
// "[...]" one character of a set ("[a-z]" ranges, "[!...]" or "[^...]" for any other; a ']'
// right after the opening bracket or its '!' stands for itself; a '[' that is never closed
// stands for itself). ASCII letters are compared with their case folded, as the scan order
// folds them; other characters as they are.
bool globMatches(const std::string &pattern, const std::string &name);

// Whether the scan lists an item named name. hidden: the file system marks it hidden or
// system (Windows); a leading "." counts the same on every system.
bool nameListed(const NameFilter &filter, const std::string &name, bool isDirectory, bool hidden);
