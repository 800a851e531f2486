// The listing as one printable HTML page: self-contained (the style sheet is in the page; no
// script, no image, no link to any other file), laid out as a catalogue kept with the disc.
//
//   - the root path as the page's title and first heading;
//   - every entry on one row, its name on the left and its comment aligned on the right;
//   - every directory as a heading (its entry's name and comment) over an indented block of
//     its entries, nested as deep as the tree goes;
//   - in print (and on a screen wide enough) two compact columns, on whatever paper the
//     printer has (A4 or US Letter: the page fixes no size); a directory's heading is kept
//     together with its first rows, so no page or column ends right after a heading.
//
// Texts are UTF-8: every byte sequence that is not valid UTF-8 shows as U+FFFD, a control
// character as its picture (U+2400 and on, U+2421 for DEL), and "&<>\"'" as character
// references, so that no name or comment is ever taken for markup.
#pragma once

#include "frame/filefilter.h"

#include <string>

void printHtml(std::string &out, const FileList *root, const std::string &directory);

// Appends bytes[0, length) as HTML text, escaped as described above.
void appendHtmlText(std::string &out, const char *bytes, size_t length);
