#include "print_html.h"

#include "host_text.h"
#include "print_layout.h"

#include <cstdio>
#include <cstring>

namespace {

const char replacementCharacter[] = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

// The style sheet's fixed part; the sizes of sheets, cards, columns and type are written after
// it for each listing. Every box has its place in millimetres (print_layout fixed them), so the
// browser breaks nothing itself. The fonts end in the generic families, so that a character the
// first fonts lack is drawn by any installed font that has it (Noto CJK, for one); none is
// embedded or fetched.
const char styleSheet[] = R"(
* { box-sizing: border-box; margin: 0; padding: 0; }
html { color: #000; background: #fff; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, "Noto Sans", "Noto Sans CJK JP",
  sans-serif, system-ui; }
.sheet { position: relative; overflow: hidden; background: #fff; break-after: page;
  page-break-after: always; }
.sheet:last-child { break-after: auto; page-break-after: auto; }
.card, .area, .column, .rule, .mark, .spine { position: absolute; }
h1 { font-weight: bold; line-height: 1.2; border-bottom: 0.75pt solid #000;
  overflow-wrap: anywhere; }
.row, .heading { display: flex; align-items: baseline; font-size: 1em; }
.row { border-bottom: 0.4pt dotted #aaa; }
.heading { font-weight: bold; flex-wrap: wrap; }
.name { flex: 1 1 auto; min-width: 0; overflow-wrap: anywhere; }
.heading .name { flex: 0 1 auto; margin-right: 1em; }
.comment { flex: none; padding-left: 1em; white-space: nowrap; text-align: right;
  font-variant-numeric: tabular-nums; }
.heading .comment { margin-left: auto; padding-left: 0; font-weight: normal; }
.total { font-weight: bold; border-top: 0.75pt solid #000; }
.rule { border-left: 0.5pt solid #999; }
.mark { border: 0 solid #000; }
.spine { writing-mode: vertical-rl; text-align: center; white-space: nowrap; overflow: hidden;
  font-weight: bold; border: 0 dotted #999; }
.spine.left { transform: rotate(180deg); border-left-width: 0.4pt; }
.spine.right { border-left-width: 0.4pt; }
@media screen {
  html { background: #d8d8d8; }
  body { padding: 8mm 0; }
  .sheet { margin: 0 auto 8mm; box-shadow: 0 1mm 4mm rgba(0, 0, 0, 0.35); }
}
)";

void appendCodePoint(std::string &out, unsigned value) {
    char bytes[4];
    size_t length;
    if (value < 0x80) {
        bytes[0] = static_cast<char>(value);
        length = 1;
    } else if (value < 0x800) {
        bytes[0] = static_cast<char>(0xC0 | (value >> 6));
        bytes[1] = static_cast<char>(0x80 | (value & 0x3F));
        length = 2;
    } else {
        bytes[0] = static_cast<char>(0xE0 | (value >> 12));
        bytes[1] = static_cast<char>(0x80 | ((value >> 6) & 0x3F));
        bytes[2] = static_cast<char>(0x80 | (value & 0x3F));
        length = 3;
    }
    out.append(bytes, length);
}

// A length in millimetres for the style sheet.
std::string mm(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fmm", value);
    return text;
}

std::string pt(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2fpt", value);
    return text;
}

std::string box(double left, double top, double width, double height) {
    return "left:" + mm(left) + ";top:" + mm(top) + ";width:" + mm(width) + ";height:" + mm(height);
}

void appendField(std::string &out, const char *field, size_t size) {
    appendHtmlText(out, field, strnlen(field, size));
}

void appendText(std::string &out, const std::string &text) {
    appendHtmlText(out, text.data(), text.size());
}

// A cut mark: a hairline from (x, y), length long, across or down. Marks stand 2 mm off the card
// so that none shows on it when the cut is a little off.
void appendMark(std::string &out, double x, double y, double length, bool across) {
    out += "<div class=\"mark\" style=\"";
    if (across)
        out +=
            "left:" + mm(x) + ";top:" + mm(y) + ";width:" + mm(length) + ";border-top-width:0.25pt";
    else
        out += "left:" + mm(x) + ";top:" + mm(y) + ";height:" + mm(length) +
               ";border-left-width:0.25pt";
    out += "\"></div>\n";
}

void appendCutMarks(std::string &out, const Geometry &g, bool tray) {
    const double off = 2, length = 6;
    double left = g.cardLeft, top = g.cardTop;
    double right = left + g.cardWidth, bottom = top + g.cardHeight;
    for (double y : {top, bottom}) {
        appendMark(out, left - off - length, y, length, true);
        appendMark(out, right + off, y, length, true);
    }
    std::vector<double> xs{left, right};
    if (tray) { // the spines' folds
        xs.push_back(left + card::traySpine);
        xs.push_back(right - card::traySpine);
    }
    for (double x : xs) {
        appendMark(out, x, top - off - length, length, false);
        appendMark(out, x, bottom + off, length, false);
    }
}

void appendLine(std::string &out, const LayoutLine &line, const Geometry &g,
                const ListingTotals *totals) {
    double height = line.height * g.lineHeight;
    std::string style = " style=\"min-height:" + mm(height);
    if (line.depth > 0) style += ";margin-left:" + mm(g.indent * (line.depth < 6 ? line.depth : 6));
    style += "\"";
    if (line.kind == LineKind::total) {
        out += "<div class=\"total\"" + style + ">";
        appendText(out, wholeTotalsText(*totals));
        out += "</div>\n";
        return;
    }
    const FileEntry &entry = *line.entry;
    if (line.kind == LineKind::row) {
        out += "<div class=\"row\"" + style + "><span class=\"name\">";
        appendField(out, entry.name, sizeof entry.name);
        out += "</span><span class=\"comment\">";
        appendField(out, entry.comment, sizeof entry.comment);
        out += "</span></div>\n";
        return;
    }
    // h2 for the root's directories, one level more per level down, to h6 at most.
    char level = static_cast<char>('0' + (line.depth < 4 ? line.depth + 2 : 6));
    bool continued = line.kind == LineKind::continued;
    out += std::string("<h") + level +
           (continued ? " class=\"heading continued\"" : " class=\"heading\"") + style +
           "><span class=\"name\">";
    appendField(out, entry.name, sizeof entry.name);
    if (continued) out += " (continued)";
    out += "</span><span class=\"comment\">";
    appendField(out, entry.comment, sizeof entry.comment);
    if (!continued && totals) {
        if (entry.comment[0]) out += "&#160; ";
        appendText(out, headingTotalsText(*totals, line.list));
    }
    out += "</span></h";
    out += level;
    out += ">\n";
}

} // namespace

void appendHtmlText(std::string &out, const char *bytes, size_t length, TextEncoding encoding) {
    const unsigned char *at = reinterpret_cast<const unsigned char *>(bytes);
    size_t i = 0;
    while (i < length) {
        unsigned char byte = at[i];
        if (byte >= 0x80) {
            TextCharacter character = readCharacter(at + i, length - i, encoding);
            const unsigned char *utf8 = reinterpret_cast<const unsigned char *>(character.utf8);
            if (character.utf8Length == 0)
                out += replacementCharacter; // one for each byte that starts no character
            else if (character.utf8Length == 2 && utf8[0] == 0xC2 && utf8[1] < 0xA0)
                out += replacementCharacter; // a C1 control character, which HTML forbids
            else
                out.append(character.utf8, character.utf8Length);
            i += character.length;
            continue;
        }
        ++i;
        switch (byte) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            if (byte < 0x20)
                appendCodePoint(out, 0x2400 + byte);
            else if (byte == 0x7F)
                appendCodePoint(out, 0x2421);
            else
                out += static_cast<char>(byte);
        }
    }
}

void printHtml(std::string &out, const FileList *root, const HtmlListing &listing) {
    PrintLayoutResult laidOut =
        layOut(root, listing.title, listing.layout, listing.paper, listing.totals);
    const Geometry &g = laidOut.geometry;
    bool tray = listing.layout == PrintLayout::tray;
    bool onPaper = listing.layout != PrintLayout::page && listing.paper != Paper::none;

    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"generator\" content=\"disclist\">\n<title>";
    appendText(out, listing.title);
    out += "</title>\n<style>";
    out += styleSheet;
    // The sizes of this listing. A page without a paper leaves the sheet to the printer: its
    // sheet box fits on A4 and Letter alike.
    out += "@page { ";
    if (g.sheetWidth > 0) out += "size: " + mm(g.sheetWidth) + " " + mm(g.sheetHeight) + "; ";
    out += "margin: 0; }\n";
    double sheetWidth = g.sheetWidth > 0 ? g.sheetWidth : g.cardWidth;
    double sheetHeight = g.sheetHeight > 0 ? g.sheetHeight : g.cardHeight;
    out += ".sheet { width: " + mm(sheetWidth) + "; height: " + mm(sheetHeight) + "; }\n";
    out += ".area { font-size: " + pt(g.fontSize) + "; line-height: " + mm(g.lineHeight) + "; }\n";
    out += "h1 { font-size: " + pt(g.titleFontSize) + "; }\n";
    out += ".spine { font-size: " + pt(g.fontSize < 8 ? 8 : g.fontSize) +
           "; line-height: " + mm(card::traySpine) + "; }\n";
    out += "</style>\n</head>\n<body class=\"";
    out += listing.layout == PrintLayout::page     ? "page"
           : listing.layout == PrintLayout::insert ? "insert"
                                                   : "tray";
    out += "\">\n";

    double columnWidth = (g.areaWidth - g.columnGap * (g.columns - 1)) / g.columns;
    for (size_t s = 0; s < laidOut.sheets.size(); ++s) {
        const LayoutSheet &sheet = laidOut.sheets[s];
        out += "<div class=\"sheet\">\n";
        if (onPaper) appendCutMarks(out, g, tray);
        out += "<div class=\"card\" style=\"" +
               box(g.cardLeft, g.cardTop, g.cardWidth, g.cardHeight) + "\">\n";
        if (tray) {
            for (const char *side : {"left", "right"}) {
                bool left = side[0] == 'l';
                out += std::string("<div class=\"spine ") + side + "\" style=\"" +
                       box(left ? 0 : g.cardWidth - card::traySpine, 0, card::traySpine,
                           g.cardHeight) +
                       "\">";
                appendText(out, listing.title);
                out += "</div>\n";
            }
        }
        out += "<div class=\"area\" style=\"" +
               box(g.areaLeft, g.areaTop, g.areaWidth, g.areaHeight) + "\">\n";
        double columnsTop = 0;
        if (s == 0) {
            out += "<h1 style=\"max-height:" + mm(g.titleHeight - 2) + "\">";
            appendText(out, listing.title);
            out += "</h1>\n";
            columnsTop = g.titleHeight;
        }
        unsigned lines = static_cast<unsigned>((g.areaHeight - columnsTop) / g.lineHeight + 1e-6);
        for (size_t c = 0; c < sheet.columns.size(); ++c) {
            double left = c * (columnWidth + g.columnGap);
            if (c > 0)
                out += "<div class=\"rule\" style=\"" +
                       box(left - g.columnGap / 2, columnsTop, 0, lines * g.lineHeight) +
                       "\"></div>\n";
            out += "<div class=\"column\" style=\"" +
                   box(left, columnsTop, columnWidth, lines * g.lineHeight) + "\">\n";
            for (const LayoutLine &line : sheet.columns[c].lines)
                appendLine(out, line, g, listing.totals);
            out += "</div>\n";
        }
        out += "</div>\n</div>\n</div>\n";
    }
    out += "</body>\n</html>\n";
}
