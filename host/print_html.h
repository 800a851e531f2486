// The listing as printable HTML: one self-contained page (the style sheet is in the page; no
// script, no image, no link to any other file) of sheets to print and keep with the disc:
//
//   - page: A4 or US Letter pages (the sheets fit either when no paper is named), two columns;
//   - insert: the front insert of a jewel case, 120 x 120 mm, in as many columns as the
//     listing needs at 8 pt down to 6 pt, on further inserts (a booklet's pages) beyond one;
//   - tray: the tray card, 150 x 118 mm, the title on its two 6.5 mm spines and the listing on
//     the 137 mm between them.
//
// A card is printed on a sheet of its own size, or placed on the paper named, with cut marks
// outside it (and fold marks at the tray card's spines). The title heads the first sheet; every
// directory is a heading (its name, its comment, its totals) over its entries, each a row with
// its name on the left and its comment on the right; where a directory's entries go on in
// another column, on another page or card, its heading is repeated there, "(continued)", and no
// column ends with a heading (print_layout.h).
//
// The page is UTF-8; texts are the host's (host_text.h), each character written as UTF-8: a
// byte that starts no character of the text's encoding shows as U+FFFD, a control
// character as its picture (U+2400 and on, U+2421 for DEL), and "&<>\"'" as character
// references, so that no name or comment is ever taken for markup.
#pragma once

#include "frame/filefilter.h"
#include "host_text.h"
#include "listing_options.h"
#include "listing_totals.h"

#include <string>

struct HtmlListing {
    std::string title;
    const ListingTotals *totals = nullptr; // null: no totals
    PrintLayout layout = PrintLayout::page;
    Paper paper = Paper::none;
};

void printHtml(std::string &out, const FileList *root, const HtmlListing &listing);

// Appends bytes[0, length), text in encoding, as HTML text, escaped as described above.
void appendHtmlText(std::string &out, const char *bytes, size_t length,
                    TextEncoding encoding = hostEncoding());
