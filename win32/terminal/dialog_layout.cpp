// Where a dialog and its controls are on the terminal, in cells, from their rectangles in
// pixels (dialog_canvas.h says how cells and pixels meet).
#include "dialog_canvas.h"

#include <algorithm>

DialogLayout layoutDialog(HWND dialog, int cols, int rows) {
    DialogLayout layout;
    RECT window{}, client{};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    // The frame's width at the sides and the bottom is the same; the rest is the caption.
    int frameSide = ((window.right - window.left) - client.right) / 2;
    int frameTop = (window.bottom - window.top) - client.bottom - frameSide;
    int width = client.right / cellWidthPixels;
    int height = client.bottom / cellHeightPixels + 2;
    // The saved position is a place on the screen; a dialog is kept on it whole when it fits.
    auto nearest = [](LONG pixels, int cell) {
        return static_cast<int>(pixels >= 0 ? (pixels + cell / 2) / cell
                                            : -((-pixels + cell / 2) / cell));
    };
    int col = nearest(window.left, cellWidthPixels);
    int row = nearest(window.top, cellHeightPixels);
    layout.fits = width <= cols && height <= rows;
    col = std::max(0, std::min(col, cols - width));
    row = std::max(0, std::min(row, rows - height));
    layout.frame = CellRect{col, row, width, height};
    // The close box comes with the system menu; without it the caption row has none.
    if (GetWindowLongA(dialog, GWL_STYLE) & WS_SYSMENU)
        layout.closeBox = CellRect{col + width - 4, row, 3, 1};
    else
        layout.closeBox = CellRect{col + width - 1, row, 0, 0};

    POINT origin{window.left + frameSide, window.top + frameTop};
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect{};
        GetWindowRect(child, &rect);
        auto offset = [](LONG value, LONG from) {
            return static_cast<int>(std::max<LONG>(value - from, 0));
        };
        int left = offset(rect.left, origin.x), right = offset(rect.right, origin.x);
        int top = offset(rect.top, origin.y), bottom = offset(rect.bottom, origin.y);
        CellRect cells;
        cells.col = col + left / cellWidthPixels;
        cells.width = std::max(1, right / cellWidthPixels - left / cellWidthPixels);
        if (bottom - top >= 2 * cellHeightPixels) {
            // Several rows: a static text that wraps.
            cells.row = row + 1 + top / cellHeightPixels;
            cells.height = (bottom - 1) / cellHeightPixels - top / cellHeightPixels + 1;
        } else {
            // One row: the row of its middle, where a single line of text sits.
            cells.row = row + 1 + (top + bottom) / 2 / cellHeightPixels;
            cells.height = 1;
        }
        layout.controls.push_back(DialogLayout::Control{child, cells});
    }
    return layout;
}

CellRect editInterior(const CellRect &edit) {
    return CellRect{edit.col + 1, edit.row, std::max(1, edit.width - 2), 1};
}

size_t editPositionAt(HWND edit, const CellRect &cells, const EditScroll &scroll, int col) {
    auto found = scroll.find(edit);
    size_t first = found == scroll.end() ? 0 : found->second.first;
    CellRect inside = editInterior(cells);
    int offset = std::max(0, std::min(col - inside.col, inside.width - 1));
    size_t position = first + static_cast<size_t>(offset);
    size_t length = static_cast<size_t>(std::max(GetWindowTextLengthA(edit), 0));
    return std::min(position, length);
}
