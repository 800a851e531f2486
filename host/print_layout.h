// The printed listing laid out by disclist itself, so that its breaks are known when the page is
// written: the browser only draws boxes whose places are fixed here. The listing becomes lines
// (a directory's heading, an entry's row, the totals at the end), each as many text lines high
// as its name needs in its column; the lines fill columns, the columns fill sheets (a page, a
// jewel case's insert, a tray card). Wherever a column starts inside a directory, the headings
// of the directories still open there are repeated, marked continued; a heading moves to the
// next column rather than end one without the line that follows it.
//
// Card sizes (mm): the front insert of a jewel case is 120 x 120; the tray card is 150 x 118,
// two spines of 6.5 on its sides and 137 between them.
#pragma once

#include "frame/filefilter.h"
#include "listing_options.h"
#include "listing_totals.h"

#include <cstdint>
#include <string>
#include <vector>

namespace card {
constexpr double insertWidth = 120, insertHeight = 120;
constexpr double trayWidth = 150, trayHeight = 118, traySpine = 6.5;
constexpr double a4Width = 210, a4Height = 297;
constexpr double letterWidth = 215.9, letterHeight = 279.4;
} // namespace card

enum class LineKind { heading, continued, row, total };

struct LayoutLine {
    LineKind kind;
    const FileEntry *entry; // heading, continued, row
    const FileList *list;   // a heading's own listing, for its totals
    unsigned depth;         // 0 for the root's entries
    unsigned height;        // in text lines
};

struct LayoutColumn {
    std::vector<LayoutLine> lines;
};

struct LayoutSheet {
    std::vector<LayoutColumn> columns;
};

// Where the listing goes on a sheet and at which type size, in millimetres and points.
struct Geometry {
    double sheetWidth, sheetHeight; // the sheet the page's @page names (0: left to the printer)
    double cardWidth, cardHeight;   // the card (or the page's printed area) on it
    double cardLeft, cardTop;       // its place on the sheet
    double areaLeft, areaTop;       // the listing's area, within the card
    double areaWidth, areaHeight;
    double titleHeight; // kept for the title on the first sheet, above the listing
    unsigned columns;
    double columnGap;
    double fontSize;      // pt
    double lineHeight;    // mm
    double indent;        // mm per level
    double titleFontSize; // pt
};

struct PrintLayoutResult {
    Geometry geometry;
    std::vector<LayoutSheet> sheets;
};

// Lays the listing out: the geometry of layout on paper (Paper::none: the card's own size, or
// for a page an area that A4 and Letter both hold), the type size and number of columns (for a
// card, the largest type from 8 pt down to 6 pt and the fewest columns that hold the listing on
// one card; else 6 pt in as many columns as fit, on as many cards as it takes), the sheets.
PrintLayoutResult layOut(const FileList *root, const std::string &title, PrintLayout layout,
                         Paper paper, const ListingTotals *totals);

// The estimated width of text (host text) in ems of the page's first font, DejaVu Sans, one of
// the widest of the common sans-serif fonts, so that the listing fits in any of them; bold is
// wider. Characters of East Asian scripts are a full em.
double textWidthEm(const char *text, size_t length, bool bold);

// How many text lines text takes in width (mm) at fontSize (pt) when wrapped at spaces, or
// anywhere in a word wider than width.
unsigned wrappedLines(const std::string &text, double width, double fontSize, bool bold);

// The text of a heading's totals, and of the listing's last line.
std::string headingTotalsText(const ListingTotals &totals, const FileList *list);
std::string wholeTotalsText(const ListingTotals &totals);
