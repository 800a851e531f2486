/*
 * Draws a live dialog into a grid of character cells, reading texts, styles, check states,
 * selections and focus through Win32 calls. drawDialog clears the canvas, draws the frame, then
 * sends each visible control to a drawer chosen by its window class. Labels pass through labelOf,
 * which applies mnemonics and masks unprintable bytes, and static texts are then wrapped. Each
 * edit keeps its scroll position and caret side in the caller's EditScroll map between draws, so
 * the same map must be passed to every draw. Canvas writes outside the grid land in a throwaway
 * cell, and Canvas::text renders frame glyphs as ASCII.
 */
#include "dialog_canvas.h"

#include <string.h>

#include <algorithm>

namespace {

// Allocates one byte more than the length so GetWindowTextA has room for its terminating zero,
// then trims to the count actually copied; a zero or negative length gives an empty string.
std::string windowText(HWND window) {
    int length = GetWindowTextLengthA(window);
    std::string text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    int got = GetWindowTextA(window, &text[0], static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

std::string className(HWND window) {
    // If GetClassNameA fails the name stays empty and the control matches no kind, so drawDialog
    // skips it; longer names are cut to 31 bytes.
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

DWORD styleOf(HWND window) {
    return static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
}

// One visible character of a label: its byte and whether it is the mnemonic.
struct LabelChar {
    char character;
    bool mnemonic;
};

// A control's text as shown: "&x" underlines x, "&&" shows one '&'. Bytes outside ASCII
// take one cell each and show as '?', so that every byte of the text keeps its column.
std::vector<LabelChar> labelOf(const std::string &text, bool prefixes) {
    std::vector<LabelChar> label;
    bool underlined = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool mnemonic = false;
        // A trailing '&' with nothing after it stays a plain '&'. Only the first mnemonic is
        // underlined, so "&a&b" underlines a but not b, and "&&" yields a plain '&'.
        if (prefixes && c == '&' && i + 1 < text.size()) {
            c = text[++i];
            mnemonic = c != '&' && !underlined;
            underlined = underlined || mnemonic;
        }
        unsigned char byte = static_cast<unsigned char>(c);
        // '\n' is kept because wrap breaks lines on it; other control bytes become spaces, and DEL
        // and every byte above it become '?'.
        if (byte < 0x20 && c != '\n') c = ' ';
        if (byte >= 0x7F) c = '?';
        label.push_back(LabelChar{c, mnemonic});
    }
    return label;
}

void putLabel(Canvas *canvas, int col, int row, const std::vector<LabelChar> &label, size_t from,
              size_t count, int maxCol, unsigned char attributes) {
    // Stops at `count`, at the end of the label or at `maxCol`, whichever comes first; cells left
    // of or below the canvas are dropped by Canvas::at.
    for (size_t i = 0; i < count && from + i < label.size() && col < maxCol; ++i, ++col) {
        const LabelChar &c = label[from + i];
        canvas->put(col, row, c.character,
                    attributes | (c.mnemonic ? static_cast<unsigned char>(cellUnderline) : 0));
    }
}

// Greedy word wrap into lines of at most `width` characters; '\n' breaks a line. A word longer
// than a line is cut.
std::vector<std::pair<size_t, size_t>> wrap(const std::vector<LabelChar> &label, int width) {
    std::vector<std::pair<size_t, size_t>> lines; // start, length
    size_t w = static_cast<size_t>(std::max(width, 1));
    size_t start = 0;
    // `<=` lets an empty label yield one empty line, and a label ending in '\n' yields a final
    // empty line: "ab\n" gives (0,2) and (3,0).
    while (start <= label.size()) {
        size_t end = start;
        while (end < label.size() && label[end].character != '\n') ++end;
        // [start, end) is one paragraph.
        size_t at = start;
        do {
            // Width 5 on "ab cdefg": lineEnd 5 falls on 'e', the scan back stops at the space at
            // 2, giving line (0,2); the space is skipped and (3,5) follows. Checking
            // label[lineEnd] first lets a space just past the width keep a full line; with no
            // space at all the word is cut at the width.
            size_t lineEnd = std::min(end, at + w);
            if (lineEnd < end) {
                size_t space = lineEnd;
                while (space > at && label[space].character != ' ') --space;
                if (space > at) lineEnd = space;
            }
            lines.emplace_back(at, lineEnd - at);
            at = lineEnd;
            while (at < end && label[at].character == ' ') ++at;
        } while (at < end);
        if (end >= label.size()) break;
        start = end + 1;
    }
    return lines;
}

void drawStatic(Canvas *canvas, HWND control, const CellRect &cells, unsigned char attributes) {
    DWORD style = styleOf(control);
    std::vector<LabelChar> label = labelOf(windowText(control), !(style & SS_NOPREFIX));
    std::vector<std::pair<size_t, size_t>> lines = wrap(label, cells.width);
    DWORD align = style & SS_TYPEMASK;
    // Lines beyond the control's height are dropped.
    for (size_t i = 0; i < lines.size() && static_cast<int>(i) < cells.height; ++i) {
        int length = static_cast<int>(lines[i].second);
        int col = cells.col;
        // Wrapped lines never exceed the width, so these offsets are never negative; width 10 with
        // a 4-character centred line starts 3 cells in.
        if (align == SS_RIGHT) col += std::max(0, cells.width - length);
        if (align == SS_CENTER) col += std::max(0, (cells.width - length) / 2);
        putLabel(canvas, col, cells.row + static_cast<int>(i), label, lines[i].first,
                 lines[i].second, cells.col + cells.width, attributes);
    }
}

void drawButton(Canvas *canvas, HWND control, const CellRect &cells, unsigned char attributes,
                bool focused) {
    DWORD type = styleOf(control) & BS_TYPEMASK;
    std::vector<LabelChar> label = labelOf(windowText(control), true);
    int end = cells.col + cells.width;
    unsigned char focus = focused ? static_cast<unsigned char>(cellReverse) : 0;
    // Check boxes draw "[x]", "[-]" or "[ ]" and the label from the fifth cell; focus reverses
    // only the label.
    if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
        type == BS_AUTO3STATE) {
        LRESULT check = SendMessageA(control, BM_GETCHECK, 0, 0);
        char mark = check == BST_CHECKED ? 'x' : check == BST_INDETERMINATE ? '-' : ' ';
        const char box[] = {'[', mark, ']'};
        for (int i = 0; i < 3 && cells.col + i < end; ++i)
            canvas->put(cells.col + i, cells.row, box[i], attributes);
        putLabel(canvas, cells.col + 4, cells.row, label, 0, label.size(), end, attributes | focus);
        return;
    }
    // A push button: its label in brackets, centred; the default button in angle brackets.
    bool isDefault = type == BS_DEFPUSHBUTTON;
    if (isDefault) attributes |= cellBold;
    int length = static_cast<int>(label.size());
    // Width 10 and label "OK": 2 + 4 <= 10 gives padding 1, shown = min(2, 6) = 2, total 6, so "[
    // OK ]" starts 2 cells in. When the padded label does not fit, the padding goes and the label
    // is cut to width - 2.
    int padding = length + 4 <= cells.width ? 1 : 0;
    int shown = std::min(length, std::max(0, cells.width - 2 - 2 * padding));
    int total = shown + 2 + 2 * padding;
    int col = cells.col + std::max(0, (cells.width - total) / 2);
    canvas->put(col, cells.row, isDefault ? '<' : '[', attributes);
    for (int i = 0; i < padding; ++i) canvas->put(col + 1 + i, cells.row, ' ', attributes | focus);
    putLabel(canvas, col + 1 + padding, cells.row, label, 0, static_cast<size_t>(shown), end,
             attributes | focus);
    for (int i = 0; i < padding; ++i)
        canvas->put(col + 1 + padding + shown + i, cells.row, ' ', attributes | focus);
    canvas->put(col + total - 1, cells.row, isDefault ? '>' : ']', attributes);
}

void drawEdit(Canvas *canvas, HWND control, const CellRect &cells, unsigned char attributes,
              bool focused, EditScroll *scroll) {
    std::string text = windowText(control);
    DWORD start = 0, end = 0;
    SendMessageA(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    CellRect inside = editInterior(cells);
    size_t width = static_cast<size_t>(std::max(inside.width, 1));
    EditView &view = (*scroll)[control];
    // EM_GETSEL returns the selection in order, so the caret is put at whichever end changed since
    // the last draw: 3..3 followed by 2..3 moves the caret to 2. The old ends must be compared
    // before being stored.
    if (start == end) {
        view.caretAtStart = false;
    } else if (start != view.start && end == view.end) {
        view.caretAtStart = true;
    } else if (end != view.end && start == view.start) {
        view.caretAtStart = false;
    }
    view.start = start;
    view.end = end;
    size_t caret = view.caretAtStart ? start : end;
    size_t &first = view.first;
    // Keeps the caret inside the interior: width 8, caret 10 and first 0 give first 3, with the
    // caret in the last cell.
    if (caret < first) first = caret;
    if (caret >= first + width) first = caret - width + 1;
    // When the text shrinks, scroll back so that the field stays filled.
    if (first > 0 && text.size() < first + width - 1)
        first = text.size() >= width - 1 ? text.size() - (width - 1) : 0;
    if (first > text.size()) first = text.size();

    canvas->put(cells.col, cells.row, '[', attributes);
    canvas->put(cells.col + cells.width - 1, cells.row, ']', attributes);
    for (size_t i = 0; i < width; ++i) {
        size_t index = first + i;
        char c = index < text.size() ? text[index] : ' ';
        unsigned char byte = static_cast<unsigned char>(c);
        // Unprintable bytes show as '?', cells past the text stay blank, and the selection is
        // shown only while the edit has focus.
        if (byte < 0x20 || byte >= 0x7F) c = '?';
        if (index >= text.size()) c = ' ';
        bool selected = focused && index >= start && index < end && index < text.size();
        canvas->put(inside.col + static_cast<int>(i), cells.row, c,
                    attributes | (selected ? static_cast<unsigned char>(cellReverse) : 0));
    }
    if (focused) {
        canvas->cursorVisible = true;
        canvas->cursorCol = inside.col + static_cast<int>(caret - first);
        canvas->cursorRow = cells.row;
    }
}

void drawFrame(Canvas *canvas, HWND dialog, const DialogLayout &layout) {
    const CellRect &f = layout.frame;
    int right = f.col + f.width - 1, bottom = f.row + f.height - 1;
    // The whole caption row is reversed; the caption stops two cells before the close box's
    // column, so a space always separates them.
    for (int col = f.col; col <= right; ++col) canvas->put(col, f.row, ' ', cellReverse);
    std::vector<LabelChar> caption = labelOf(windowText(dialog), false);
    putLabel(canvas, f.col + 1, f.row, caption, 0, caption.size(), layout.closeBox.col - 1,
             cellReverse);
    const char closeBox[] = "[x]";
    for (int i = 0; i < layout.closeBox.width; ++i)
        canvas->put(layout.closeBox.col + i, f.row, closeBox[i], cellReverse);
    for (int row = f.row + 1; row < bottom; ++row) {
        for (int col = f.col + 1; col < right; ++col) canvas->put(col, row, ' ', 0);
        // Glyphs are set after put, which clears them; the frame has no top edge, since the
        // caption row takes its place.
        canvas->at(f.col, row)->glyph = glyphVertical;
        canvas->at(right, row)->glyph = glyphVertical;
    }
    canvas->at(f.col, bottom)->glyph = glyphLowerLeft;
    canvas->at(right, bottom)->glyph = glyphLowerRight;
    for (int col = f.col + 1; col < right; ++col) canvas->at(col, bottom)->glyph = glyphHorizontal;
}

void drawTooSmall(Canvas *canvas, const DialogLayout &layout) {
    // snprintf cuts either message at 127 characters; only the first two rows are used, clipped to
    // the canvas width.
    char line[2][128];
    snprintf(line[0], sizeof line[0], "This dialog needs a terminal of %d by %d;",
             layout.frame.width, layout.frame.height);
    snprintf(line[1], sizeof line[1], "this one is %d by %d. Please make it larger.", canvas->cols,
             canvas->rows);
    for (int i = 0; i < 2 && i < canvas->rows; ++i)
        for (int col = 0; line[i][col] && col < canvas->cols; ++col)
            canvas->put(col, i, line[i][col], 0);
}

} // namespace

void Canvas::reset(int newCols, int newRows) {
    // Negative sizes become 0, giving an empty grid.
    cols = std::max(newCols, 0);
    rows = std::max(newRows, 0);
    cells.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), Cell());
    cursorVisible = false;
    cursorCol = cursorRow = 0;
}

Cell *Canvas::at(int col, int row) {
    // Every out-of-range call resets and returns one static cell shared by all canvases, so
    // callers can write without bounds checks and whatever lands there is discarded.
    static Cell outside;
    if (col < 0 || row < 0 || col >= cols || row >= rows) {
        outside = Cell();
        return &outside;
    }
    return &cells[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)];
}

void Canvas::put(int col, int row, char character, unsigned char attributes) {
    Cell *cell = at(col, row);
    cell->character = character;
    cell->glyph = glyphNone;
    cell->attributes = attributes;
}

std::string Canvas::text() const {
    std::string out;
    for (int row = 0; row < rows; ++row) {
        std::string line;
        for (int col = 0; col < cols; ++col) {
            const Cell &cell = cells[static_cast<size_t>(row * cols + col)];
            switch (cell.glyph) {
            case glyphVertical:
                line += '|';
                break;
            case glyphHorizontal:
                line += '-';
                break;
            case glyphLowerLeft:
            case glyphLowerRight:
                line += '+';
                break;
            default:
                line += cell.character;
            }
        }
        // find_last_not_of gives npos on an all-space row, and npos + 1 wraps to 0, erasing the
        // row entirely.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + "\n";
    }
    return out;
}

void drawDialog(HWND dialog, const DialogLayout &layout, EditScroll *scroll, Canvas *canvas) {
    // Clears the cells but keeps the canvas size, so the canvas must already be reset to the
    // screen size.
    for (Cell &cell : canvas->cells) cell = Cell();
    canvas->cursorVisible = false;
    if (!layout.fits) {
        drawTooSmall(canvas, layout);
        return;
    }
    drawFrame(canvas, dialog, layout);
    HWND focus = GetFocus();
    for (const DialogLayout::Control &control : layout.controls) {
        HWND window = control.window;
        if (!IsWindowVisible(window)) continue;
        // Disabled controls are dimmed; only visible controls are drawn, and focus is matched
        // against GetFocus per control.
        unsigned char attributes = IsWindowEnabled(window) ? 0 : cellDim;
        std::string kind = className(window);
        // Class names are compared without case; controls of any other class are not drawn.
        if (strcasecmp(kind.c_str(), "Static") == 0) {
            drawStatic(canvas, window, control.cells, attributes);
        } else if (strcasecmp(kind.c_str(), "Button") == 0) {
            drawButton(canvas, window, control.cells, attributes, window == focus);
        } else if (strcasecmp(kind.c_str(), "Edit") == 0) {
            drawEdit(canvas, window, control.cells, attributes, window == focus, scroll);
        }
    }
}
