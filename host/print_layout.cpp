#include "print_layout.h"

#include "host_text.h"

#include <algorithm>
#include <cstring>

namespace {

// Advance widths of DejaVu Sans (units of 1/2048 em) for ' ' to '~'; its bold is about a tenth
// wider.
const unsigned short asciiWidths[95] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};

// A safety margin over the table: other fonts' hinting and kerning, rounding in the browser.
const double widthMargin = 1.03;
const double boldFactor = 1.10;
const double mmPerPoint = 25.4 / 72;

bool eastAsian(unsigned long c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

unsigned long codePoint(const TextCharacter &character) {
    const unsigned char *u = reinterpret_cast<const unsigned char *>(character.utf8);
    switch (character.utf8Length) {
    case 1:
        return u[0];
    case 2:
        return ((u[0] & 0x1F) << 6) | (u[1] & 0x3F);
    case 3:
        return ((u[0] & 0x0F) << 12) | ((u[1] & 0x3F) << 6) | (u[2] & 0x3F);
    case 4:
        return ((u[0] & 0x07UL) << 18) | ((u[1] & 0x3F) << 12) | ((u[2] & 0x3F) << 6) |
               (u[3] & 0x3F);
    }
    return 0xFFFD;
}

double characterWidthEm(unsigned long c) {
    if (c >= 0x20 && c < 0x7F) return asciiWidths[c - 0x20] / 2048.0;
    if (c < 0x20 || c == 0x7F) return 1.0; // written as a control picture
    if (eastAsian(c)) return 1.0;
    return 0.8; // accented Latin, Greek, Cyrillic and the rest
}

struct Word {
    double width; // em
    std::vector<double> characters;
};

const char continuedMark[] = " (continued)";

} // namespace

double textWidthEm(const char *text, size_t length, bool bold) {
    double width = 0;
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text);
    for (size_t i = 0; i < length;) {
        TextCharacter character = readCharacter(bytes + i, length - i, hostEncoding());
        width += characterWidthEm(character.utf8Length ? codePoint(character) : 0xFFFD);
        i += character.length;
    }
    return width * widthMargin * (bold ? boldFactor : 1.0);
}

unsigned wrappedLines(const std::string &text, double width, double fontSize, bool bold) {
    double em = fontSize * mmPerPoint;
    double limit = width / em; // in ems
    if (limit <= 0) return 1;
    double space = textWidthEm(" ", 1, bold);
    unsigned lines = 1;
    double used = 0;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        double word = textWidthEm(text.data() + at, end - at, bold);
        double needed = used > 0 ? used + space + word : word;
        if (needed <= limit) {
            used = needed;
        } else if (word <= limit) {
            ++lines;
            used = word;
        } else {
            // A word wider than the line breaks anywhere, character by character.
            if (used > 0) ++lines;
            used = 0;
            const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text.data());
            for (size_t i = at; i < end;) {
                size_t step = readCharacter(bytes + i, end - i, hostEncoding()).length;
                double w = textWidthEm(text.data() + i, step, bold);
                if (used + w > limit && used > 0) {
                    ++lines;
                    used = 0;
                }
                used += w;
                i += step;
            }
        }
        at = end + 1;
    }
    return lines;
}

std::string headingTotalsText(const ListingTotals &totals, const FileList *list) {
    return totalsText(totals.of(list));
}

std::string wholeTotalsText(const ListingTotals &totals) {
    return "Total: " + totalsText(totals.whole);
}

namespace {

std::string field(const char *bytes, size_t size) {
    return std::string(bytes, strnlen(bytes, size));
}

// The listing as lines in order, before they are measured: headings, rows, and after each
// directory's last line a marker (kind total with no entry) that closes it.
struct Item {
    enum Kind { heading, row, close, total } kind;
    const FileEntry *entry;
    const FileList *list;
    unsigned depth;
};

std::vector<Item> itemsOf(const FileList *root, const ListingTotals *totals) {
    std::vector<Item> items;
    struct Position {
        const FileList *list;
        uint32_t next;
    };
    std::vector<Position> stack;
    if (root) stack.push_back({root, 0});
    while (!stack.empty()) {
        Position &top = stack.back();
        if (top.next >= top.list->count || !top.list->entries) {
            stack.pop_back();
            if (!stack.empty()) items.push_back({Item::close, nullptr, nullptr, 0});
            continue;
        }
        const FileEntry &entry = top.list->entries[top.next++];
        unsigned depth = static_cast<unsigned>(stack.size() - 1);
        if (entry.children) {
            items.push_back({Item::heading, &entry, entry.children, depth});
            stack.push_back({entry.children, 0});
        } else {
            items.push_back({Item::row, &entry, nullptr, depth});
        }
    }
    if (totals) items.push_back({Item::total, nullptr, nullptr, 0});
    return items;
}

struct Measure {
    const Geometry &g;
    const ListingTotals *totals;

    double columnWidth() const { return (g.areaWidth - g.columnGap * (g.columns - 1)) / g.columns; }
    double em() const { return g.fontSize * mmPerPoint; }
    double indentOf(unsigned depth) const { return g.indent * std::min(depth, 6u); }

    unsigned height(LineKind kind, const FileEntry *entry, const FileList *list,
                    unsigned depth) const {
        double width = columnWidth() - indentOf(depth);
        double gap = em(); // between a name and what stands on its right
        if (kind == LineKind::total) {
            std::string text = wholeTotalsText(*totals);
            return wrappedLines(text, width, g.fontSize, true);
        }
        std::string name = field(entry->name, sizeof entry->name);
        std::string comment = field(entry->comment, sizeof entry->comment);
        if (kind == LineKind::row) {
            double right = comment.empty()
                               ? 0
                               : textWidthEm(comment.data(), comment.size(), false) * em() + gap;
            return wrappedLines(name, std::max(width - right, width * 0.3), g.fontSize, false);
        }
        // A heading: its name (bold), and on the right its comment and totals, which go to a
        // line of their own where they do not fit beside the name.
        if (kind == LineKind::continued) name += continuedMark;
        std::string right = comment;
        if (kind == LineKind::heading && totals) {
            if (!right.empty()) right += "  ";
            right += headingTotalsText(*totals, list);
        }
        double nameWidth = textWidthEm(name.data(), name.size(), true) * em();
        double rightWidth = textWidthEm(right.data(), right.size(), false) * em();
        if (right.empty()) return wrappedLines(name, width, g.fontSize, true);
        if (nameWidth + gap + rightWidth <= width) return 1;
        return wrappedLines(name, width, g.fontSize, true) +
               wrappedLines(right, width, g.fontSize, false);
    }
};

// Fills columns and sheets with the items. maxSheets: stop (and return false) beyond it.
bool paginate(const std::vector<Item> &items, const Geometry &g, const ListingTotals *totals,
              size_t maxSheets, std::vector<LayoutSheet> *sheets) {
    Measure measure{g, totals};
    sheets->clear();
    unsigned firstCapacity =
        static_cast<unsigned>((g.areaHeight - g.titleHeight) / g.lineHeight + 1e-6);
    unsigned capacity = static_cast<unsigned>(g.areaHeight / g.lineHeight + 1e-6);
    if (capacity < 2) return false;
    unsigned used = 0;
    unsigned columnCapacity = firstCapacity;
    sheets->push_back({});
    sheets->back().columns.push_back({});
    std::vector<const FileEntry *> open; // directories whose heading has been written
    std::vector<const FileList *> openLists;

    auto newColumn = [&]() -> bool {
        LayoutSheet &sheet = sheets->back();
        if (sheet.columns.size() >= g.columns) {
            if (sheets->size() >= maxSheets) return false;
            sheets->push_back({});
        }
        sheets->back().columns.push_back({});
        used = 0;
        columnCapacity = sheets->size() == 1 ? firstCapacity : capacity;
        // The directories still open here, each marked continued.
        for (size_t i = 0; i < open.size(); ++i) {
            unsigned h = measure.height(LineKind::continued, open[i], openLists[i], unsigned(i));
            if (used + h + 1 > columnCapacity) break; // never more than the column holds
            sheets->back().columns.back().lines.push_back(
                {LineKind::continued, open[i], openLists[i], unsigned(i), h});
            used += h;
        }
        return true;
    };
    auto place = [&](LayoutLine line) { sheets->back().columns.back().lines.push_back(line); };
    auto columnHasOwnLines = [&]() {
        for (const auto &line : sheets->back().columns.back().lines)
            if (line.kind != LineKind::continued) return true;
        return false;
    };

    for (size_t i = 0; i < items.size(); ++i) {
        const Item &item = items[i];
        if (item.kind == Item::close) {
            open.pop_back();
            openLists.pop_back();
            continue;
        }
        LineKind kind = item.kind == Item::heading ? LineKind::heading
                        : item.kind == Item::row   ? LineKind::row
                                                   : LineKind::total;
        unsigned h = measure.height(kind, item.entry, item.list, item.depth);
        // A heading keeps the lines up to the first row after it (the headings of nested
        // directories that open at once, then a row) in its column.
        unsigned keep = h;
        if (kind == LineKind::heading) {
            for (size_t j = i + 1; j < items.size(); ++j) {
                const Item &next = items[j];
                if (next.kind == Item::close || next.kind == Item::total) break;
                keep +=
                    measure.height(next.kind == Item::heading ? LineKind::heading : LineKind::row,
                                   next.entry, next.list, next.depth);
                if (next.kind == Item::row) break;
            }
        }
        // A column that holds nothing of its own yet takes the line whatever its height, so
        // that a line taller than a column cannot stop the listing.
        if (used + keep > columnCapacity && columnHasOwnLines() && !newColumn()) return false;
        place({kind, item.entry, item.list, item.depth, h});
        used += h;
        if (kind == LineKind::heading) {
            open.push_back(item.entry);
            openLists.push_back(item.list);
        }
    }
    return true;
}

Geometry baseGeometry(PrintLayout layout, Paper paper) {
    Geometry g{};
    double paperWidth = paper == Paper::a4 ? card::a4Width : card::letterWidth;
    double paperHeight = paper == Paper::a4 ? card::a4Height : card::letterHeight;
    if (layout == PrintLayout::page) {
        // Without a paper, an area that A4 and Letter both hold: A4's width, Letter's height.
        g.sheetWidth = paper == Paper::none ? 0 : paperWidth;
        g.sheetHeight = paper == Paper::none ? 0 : paperHeight;
        g.cardWidth = paper == Paper::none ? card::a4Width : paperWidth;
        g.cardHeight = paper == Paper::none ? card::letterHeight : paperHeight;
        g.areaLeft = 14;
        g.areaTop = 13;
        g.areaWidth = g.cardWidth - 2 * g.areaLeft;
        g.areaHeight = g.cardHeight - 2 * g.areaTop;
        g.columns = 2;
        g.columnGap = 8;
        g.fontSize = 8;
        g.titleFontSize = 12;
        return g;
    }
    bool insert = layout == PrintLayout::insert;
    g.cardWidth = insert ? card::insertWidth : card::trayWidth;
    g.cardHeight = insert ? card::insertHeight : card::trayHeight;
    if (paper == Paper::none) {
        g.sheetWidth = g.cardWidth;
        g.sheetHeight = g.cardHeight;
    } else {
        g.sheetWidth = paperWidth;
        g.sheetHeight = paperHeight;
        g.cardLeft = (paperWidth - g.cardWidth) / 2;
        g.cardTop = 25;
    }
    // A margin of 5 mm inside the cut, where a cut a little off takes nothing away; on the tray
    // card the listing stands between the spines.
    double side = insert ? 0 : card::traySpine;
    g.areaLeft = side + 5;
    g.areaTop = 5;
    g.areaWidth = g.cardWidth - 2 * side - 10;
    g.areaHeight = g.cardHeight - 10;
    g.columnGap = 4;
    return g;
}

void setType(Geometry *g, double fontSize, const std::string &title) {
    g->fontSize = fontSize;
    g->lineHeight = fontSize * 1.25 * mmPerPoint;
    g->indent = fontSize * 1.1 * mmPerPoint;
    if (g->titleFontSize == 0 || g->cardWidth < 200)
        g->titleFontSize = std::max(fontSize * 1.5, 9.0);
    unsigned titleLines = wrappedLines(title, g->areaWidth, g->titleFontSize, true);
    // The title's lines, the rule under it and the space after.
    g->titleHeight = titleLines * g->titleFontSize * 1.2 * mmPerPoint + 3;
    // The columns' heights are a whole number of lines: what is left over goes below.
}

} // namespace

PrintLayoutResult layOut(const FileList *root, const std::string &title, PrintLayout layout,
                         Paper paper, const ListingTotals *totals) {
    PrintLayoutResult result;
    std::vector<Item> items = itemsOf(root, totals);
    Geometry g = baseGeometry(layout, paper);
    if (layout == PrintLayout::page) {
        setType(&g, g.fontSize, title);
        paginate(items, g, totals, SIZE_MAX, &result.sheets);
        result.geometry = g;
        return result;
    }
    // A card: the largest type and the fewest columns that hold the listing on one card, the
    // columns no narrower than 30 mm.
    unsigned maxColumns = static_cast<unsigned>((g.areaWidth + g.columnGap) / (30 + g.columnGap));
    for (double size : {8.0, 7.5, 7.0, 6.5, 6.0}) {
        for (unsigned columns = 1; columns <= maxColumns; ++columns) {
            g.columns = columns;
            g.titleFontSize = 0;
            setType(&g, size, title);
            if (paginate(items, g, totals, 1, &result.sheets)) {
                result.geometry = g;
                return result;
            }
        }
    }
    // Longer than one card: the type and columns that take the fewest cards, the larger type
    // where two take as many.
    size_t fewest = SIZE_MAX;
    Geometry best = g;
    for (double size : {8.0, 7.5, 7.0, 6.5, 6.0}) {
        for (unsigned columns = 1; columns <= maxColumns; ++columns) {
            g.columns = columns;
            g.titleFontSize = 0;
            setType(&g, size, title);
            std::vector<LayoutSheet> sheets;
            if (paginate(items, g, totals, fewest, &sheets) && sheets.size() < fewest) {
                fewest = sheets.size();
                best = g;
                result.sheets = std::move(sheets);
            }
        }
    }
    g = best;
    result.geometry = g;
    return result;
}
