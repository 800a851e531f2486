// The listing as indented text: the directory on the first line, then one line per entry, two
// spaces of indent per level (the root's entries have two), the name (a directory's with the
// host's separator after it), and the comment two spaces after the name when there is one:
//
//     music
//       Album/
//         01 Intro.mp3  3.21MB
//       cover.jpg  48.00KB
//
// Names and comments are written as UTF-8 with EscapeStyle::text, the directory with
// EscapeStyle::message. With details, a title takes the directory's place on the first line,
// and totals follow each directory's line in parentheses and end the listing:
//
//       Album/  (1 file, 3.21MB)
//     ...
//     Total: 2 files, 3.26MB
#pragma once

#include "frame/filefilter.h"
#include "print_details.h"

#include <string>

void printText(std::string &out, const FileList *root, const std::string &directory,
               const PrintDetails &details = PrintDetails());
