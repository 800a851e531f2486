// The listing as JSON:
//   {"path": DIR, "entries": [{"name": ..., "comment": ..., "size": N, "isDirectory": false},
//                             {..., "isDirectory": true, "children": [...]}]}
// "children" is present exactly where an entry has a listing. One entry per line, indented two
// spaces per level. Strings are written as UTF-8 with EscapeStyle::json. With details, a
// "title" follows "path", and with totals every directory's object carries "files" and "bytes"
// (the files under it at any depth and their size) before its "children", and the top object
// the whole tree's after "entries".
#pragma once

#include "frame/filefilter.h"
#include "print_details.h"

#include <string>

void printJson(std::string &out, const FileList *root, const std::string &directory,
               const PrintDetails &details = PrintDetails());
