// A dialog drawn into a grid of character cells, read through Win32 calls only (window
// rectangles, texts, styles, checks, selections, focus), so that it draws whatever dialog the
// subset runs. The terminal front end copies the grid to the screen; the tests read it.
//
// Cells and pixels: one cell is one average character of the dialog font, 6 by 12 pixels,
// that is 4 horizontal and 8 vertical dialog units. The screen is the terminal's size in cells
// times that cell, so a dialog's saved position in pixels is a place on the terminal.
//
// The dialog's frame takes the outer cells of its client area at the sides (templates keep a
// margin there) and a row of its own for the caption at the top and for the bottom edge. A
// 321 by 154 unit dialog is then 80 cells wide and 21 rows high.
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

const int cellWidthPixels = 6;
const int cellHeightPixels = 12;

enum CellAttribute : unsigned char {
    cellDim = 1,       // a disabled control
    cellReverse = 2,   // the focus, a selection, the caption
    cellUnderline = 4, // a mnemonic
    cellBold = 8,      // the default push button
};

// Line-drawing glyphs of the frame, kept apart from text bytes.
enum CellGlyph : unsigned char {
    glyphNone = 0,
    glyphVertical,
    glyphHorizontal,
    glyphLowerLeft,
    glyphLowerRight,
};

struct Cell {
    char character = ' ';
    unsigned char glyph = glyphNone;
    unsigned char attributes = 0;
};

struct CellRect {
    int col = 0, row = 0, width = 0, height = 0;
    bool contains(int c, int r) const {
        return c >= col && c < col + width && r >= row && r < row + height;
    }
};

struct Canvas {
    int cols = 0, rows = 0;
    std::vector<Cell> cells;
    // Where the terminal's cursor goes: the caret of the focused edit, if any.
    bool cursorVisible = false;
    int cursorCol = 0, cursorRow = 0;

    void reset(int newCols, int newRows);
    Cell *at(int col, int row);
    void put(int col, int row, char character, unsigned char attributes);
    // The rows as plain text, glyphs as ASCII ('|', '-', '+'); for tests and captures.
    std::string text() const;
};

// Where each part of a dialog is on the screen, in cells.
struct DialogLayout {
    CellRect frame;    // the whole dialog
    CellRect closeBox; // "[x]" on the caption row (empty without WS_SYSMENU)
    struct Control {
        HWND window;
        CellRect cells;
    };
    std::vector<Control> controls; // in z-order
    bool fits = true;              // false: the screen is too small for the dialog
};

// What the front end keeps per edit: the index of its first visible character (an edit
// scrolls so that its caret stays in view, as ES_AUTOHSCROLL does), and the selection last
// seen. EM_GETSEL gives a selection in order, so the caret is taken to be at the end that
// moved last.
struct EditView {
    size_t first = 0;
    DWORD start = 0, end = 0;
    bool caretAtStart = false;
};
typedef std::map<HWND, EditView> EditScroll;

DialogLayout layoutDialog(HWND dialog, int cols, int rows);

// Draws the dialog into the canvas, which must be `cols` by `rows`; a dialog that does not fit
// leaves a message that asks for a larger terminal.
void drawDialog(HWND dialog, const DialogLayout &layout, EditScroll *scroll, Canvas *canvas);

// The interior of an edit, inside its brackets.
CellRect editInterior(const CellRect &edit);

// The character of a window's text that a click at `col` of the edit's row lands on.
size_t editPositionAt(HWND edit, const CellRect &cells, const EditScroll &scroll, int col);
