#include "print_html.h"

#include "utf8_escape.h"

#include <cstring>
#include <vector>

namespace {

const char replacementCharacter[] = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

// The style sheet. Sizes in points and millimetres, as on paper. A row is a flex box: the name
// takes what is left and wraps anywhere (a long name without spaces must not push the comment
// off the column); the comment never wraps and stands flush right.
const char styleSheet[] = R"(
* { box-sizing: border-box; }
body { margin: 1.5em; color: #000; background: #fff;
  font: 10pt/1.3 "DejaVu Sans", "Liberation Sans", Arial, sans-serif; }
h1 { font-size: 13pt; margin: 0 0 0.6em; padding-bottom: 0.2em; border-bottom: 1pt solid #000;
  overflow-wrap: anywhere; }
.listing { max-width: 60em; }
.row, .heading { display: flex; align-items: baseline; margin: 0; }
.row { border-bottom: 0.5pt dotted #bbb; }
.heading { font-size: 1em; font-weight: bold; margin-top: 0.35em; break-after: avoid;
  page-break-after: avoid; }
.name { flex: 1 1 auto; min-width: 0; overflow-wrap: anywhere; }
.comment { flex: none; padding-left: 1em; white-space: nowrap; text-align: right;
  font-variant-numeric: tabular-nums; }
.dir > .row, .dir > .keep > .row, .dir > .dir { margin-left: 1.2em; }
.keep { break-inside: avoid; page-break-inside: avoid; }
.row { break-inside: avoid; page-break-inside: avoid; }
@media print, screen and (min-width: 44em) {
  .listing { max-width: none; columns: 2; column-gap: 8mm; column-rule: 0.5pt solid #999; }
}
@media print {
  @page { margin: 12mm 11mm; }
  body { margin: 0; font-size: 8pt; line-height: 1.2; }
  h1 { font-size: 11pt; }
}
)";

// How many of a directory's first rows share one unbreakable block with its heading, so that no
// page or column ends right after a heading.
const uint32_t rowsKeptWithHeading = 2;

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

void appendField(std::string &out, const char *field, size_t size) {
    appendHtmlText(out, field, strnlen(field, size));
}

// One entry's name and comment as the two cells of a row or a heading.
void appendCells(std::string &out, const FileEntry &entry) {
    out += "<span class=\"name\">";
    appendField(out, entry.name, sizeof entry.name);
    out += "</span><span class=\"comment\">";
    appendField(out, entry.comment, sizeof entry.comment);
    out += "</span>";
}

// Where the walk stands in one directory: its listing, the next entry, and whether the block
// that keeps the heading with the first rows is still open.
struct Position {
    const FileList *list;
    uint32_t next;
    bool keepOpen;
};

} // namespace

void appendHtmlText(std::string &out, const char *bytes, size_t length) {
    const unsigned char *at = reinterpret_cast<const unsigned char *>(bytes);
    size_t i = 0;
    while (i < length) {
        unsigned char byte = at[i];
        if (byte >= 0x80) {
            size_t sequence = utf8SequenceLength(at + i, length - i);
            if (sequence == 0) {
                out += replacementCharacter; // one for each byte that starts no sequence
                ++i;
            } else if (sequence == 2 && byte == 0xC2 && at[i + 1] < 0xA0) {
                out += replacementCharacter; // a C1 control character, which HTML forbids
                i += 2;
            } else {
                out.append(bytes + i, sequence);
                i += sequence;
            }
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

void printHtml(std::string &out, const FileList *root, const std::string &directory) {
    out += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<meta name=\"generator\" content=\"disclist\">\n<title>";
    appendHtmlText(out, directory.data(), directory.size());
    out += "</title>\n<style>";
    out += styleSheet;
    out += "</style>\n</head>\n<body>\n<h1>";
    appendHtmlText(out, directory.data(), directory.size());
    out += "</h1>\n<div class=\"listing\">\n";

    // Depth first, parent before children, with an explicit stack: a directory's section is
    // open while its entries are written, and closed when its listing is done.
    std::vector<Position> stack;
    if (root) stack.push_back({root, 0, false});
    while (!stack.empty()) {
        Position &top = stack.back();
        bool done = top.next >= top.list->count || !top.list->entries;
        // The heading's block ends after its first rows, or before the first subdirectory.
        if (top.keepOpen &&
            (done || top.next >= rowsKeptWithHeading || top.list->entries[top.next].children)) {
            out += "</div>\n";
            top.keepOpen = false;
        }
        if (done) {
            stack.pop_back();
            if (!stack.empty()) out += "</section>\n";
            continue;
        }
        const FileEntry &entry = top.list->entries[top.next++];
        if (!entry.children) {
            out += "<div class=\"row\">";
            appendCells(out, entry);
            out += "</div>\n";
            continue;
        }
        // h2 for the root's directories, one level more per level down, to h6 at most.
        char level = static_cast<char>('0' + (stack.size() < 5 ? stack.size() + 1 : 6));
        out += "<section class=\"dir\"><div class=\"keep\"><h";
        out += level;
        out += " class=\"heading\">";
        appendCells(out, entry);
        out += "</h";
        out += level;
        out += ">\n";
        stack.push_back({entry.children, 0, true});
    }
    out += "</div>\n</body>\n</html>\n";
}
