// Paths and names between the file system and the host's 8-bit text. On POSIX both are the same
// bytes. On Windows the file system's names are UTF-16 and the host's text is the ANSI code
// page: the plug-ins open files by the 8-bit names they are given (fopen), and the command line
// reaches disclist in that code page, so every conversion goes through the code page here
// (the standard library's own narrow conversions take UTF-8 instead).
#pragma once

#include <filesystem>
#include <string>

// A path that the host's 8-bit text names (a command-line argument).
std::filesystem::path hostPath(const std::string &text);

// A path (or a part of one) in the host's 8-bit text; on Windows a character that the ANSI code
// page lacks becomes "?". For names that come from the host's text in the first place.
std::string hostText(const std::filesystem::path &path);

// How an entry's name reached the host's text.
enum class NameForm {
    exact, // the name itself
    // Windows: the name has a character that the ANSI code page lacks, and this is its short
    // (8.3) name, which opens the same file.
    shortName,
    // Windows: neither the name nor a short name has an ANSI form (the volume keeps no short
    // names): each missing character is "?", which no file name holds, so a plug-in's open of
    // it fails instead of finding another file, and the entry keeps the name it was listed by.
    lossy,
};

// A directory entry's name in the host's 8-bit text. On Windows, name is the entry's UTF-16
// name and shortName its 8.3 name as the directory reports it (empty where it has none); POSIX
// names are the host's text already, and shortName is not used.
std::string hostName(const std::filesystem::path &name, const std::filesystem::path &shortName,
                     NameForm *form);

// The form of path that opens whatever its length: on Windows the absolute "\\?\" form (or
// "\\?\UNC\" for a share), which the plain form's MAX_PATH (260 characters) does not bound;
// on POSIX path itself.
std::filesystem::path longPathForm(const std::filesystem::path &path);

// The path for messages, as UTF-8 (whatever the host's text is), escaped for one line.
std::string describePath(const std::filesystem::path &path);
