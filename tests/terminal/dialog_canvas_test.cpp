// The dialogs as the terminal front end draws them into cells, from inside the modal loop of
// the headless front end: the edits' horizontal scrolling and caret, selections, and the
// wrapping of a long static text.
#include "dialogs/dialog_fixture.h"

#include "dialog_canvas.h"

#include <sstream>

namespace {

const int nameEdit = 1000, enableBox = 1007, description = 1008;

class DialogCanvas : public ::testing::Test {
  protected:
    // An 80 by 24 terminal.
    void SetUp() override { w32SetScreenSize(80 * cellWidthPixels, 24 * cellHeightPixels); }
};

struct Drawn {
    Canvas canvas;
    DialogLayout layout;
};

Drawn draw(HWND dialog, EditScroll *scroll) {
    Drawn drawn;
    drawn.layout = layoutDialog(dialog, 80, 24);
    drawn.canvas.reset(80, 24);
    drawDialog(dialog, drawn.layout, scroll, &drawn.canvas);
    return drawn;
}

CellRect cellsOf(const Drawn &drawn, HWND window) {
    for (const auto &control : drawn.layout.controls)
        if (control.window == window) return control.cells;
    ADD_FAILURE() << "no such control";
    return CellRect();
}

// The characters of one edit's interior as drawn, and which of them are reversed.
std::string fieldText(Drawn &drawn, const CellRect &edit, std::string *reversed = nullptr) {
    CellRect inside = editInterior(edit);
    std::string text;
    if (reversed) reversed->clear();
    for (int col = inside.col; col < inside.col + inside.width; ++col) {
        Cell *cell = drawn.canvas.at(col, inside.row);
        text += cell->character;
        if (reversed) *reversed += (cell->attributes & cellReverse) ? '^' : ' ';
    }
    return text;
}

TEST_F(DialogCanvas, TheRenamersDialogFitsAnEightyByTwentyFourTerminal) {
    DialogPlugin brenvo("brenvo");
    ASSERT_TRUE(brenvo.initialize());
    brenvo.open(nullptr, {[](HWND dialog) {
                    EditScroll scroll;
                    Drawn drawn = draw(dialog, &scroll);
                    EXPECT_TRUE(drawn.layout.fits);
                    EXPECT_EQ(drawn.layout.frame.width, 80);
                    EXPECT_EQ(drawn.layout.frame.height, 21);
                    for (const auto &control : drawn.layout.controls) {
                        const CellRect &c = control.cells;
                        const CellRect &f = drawn.layout.frame;
                        EXPECT_TRUE(c.col > f.col && c.col + c.width < f.col + f.width &&
                                    c.row > f.row && c.row + c.height < f.row + f.height)
                            << "control " << GetDlgCtrlID(control.window) << " on the frame";
                    }
                    click(dialog, IDCANCEL);
                }});
}

TEST_F(DialogCanvas, AnEditScrollsToKeepItsCaretInView) {
    // The name edit shows 64 characters; a template of 100 scrolls.
    std::string longText;
    for (int i = 0; i < 100; ++i) longText += static_cast<char>('A' + i % 26);
    struct Case {
        const char *name;
        std::function<void(HWND)> act; // after the text is set and the edit has the focus
        size_t firstShown;             // the index of the first character shown
        size_t caret;                  // the caret's character index
    } cases[] = {
        {"caret at the end", [](HWND d) { select(d, nameEdit, 100, 100); }, 100 - 63, 100},
        {"back to the start", [](HWND d) { select(d, nameEdit, 0, 0); }, 0, 0},
        {"caret in view: no scroll", [](HWND d) { select(d, nameEdit, 40, 40); }, 0, 40},
        {"deleted down to 10 characters",
         [](HWND d) {
             select(d, nameEdit, 10, -1);
             SendDlgItemMessageA(d, nameEdit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
         },
         0, 10},
    };
    DialogPlugin brenvo("brenvo");
    ASSERT_TRUE(brenvo.initialize());
    brenvo.open(nullptr, {[&](HWND dialog) {
                    click(dialog, enableBox);
                    SetDlgItemTextA(dialog, nameEdit, longText.c_str());
                    SetFocus(item(dialog, nameEdit));
                    EditScroll scroll;
                    for (const Case &c : cases) {
                        c.act(dialog);
                        Drawn drawn = draw(dialog, &scroll);
                        CellRect edit = cellsOf(drawn, item(dialog, nameEdit));
                        std::string shown = fieldText(drawn, edit);
                        std::string text = windowText(item(dialog, nameEdit));
                        std::string expected = text.substr(c.firstShown, shown.size());
                        expected.resize(shown.size(), ' ');
                        EXPECT_EQ(shown, expected) << c.name;
                        EXPECT_TRUE(drawn.canvas.cursorVisible) << c.name;
                        EXPECT_EQ(drawn.canvas.cursorRow, edit.row) << c.name;
                        EXPECT_EQ(drawn.canvas.cursorCol,
                                  editInterior(edit).col + static_cast<int>(c.caret - c.firstShown))
                            << c.name;
                    }
                    click(dialog, IDCANCEL);
                }});
}

TEST_F(DialogCanvas, ASelectionIsReversedWhileTheEditHasTheFocus) {
    DialogPlugin brenvo("brenvo");
    ASSERT_TRUE(brenvo.initialize());
    brenvo.open(nullptr, {[](HWND dialog) {
                    click(dialog, enableBox);
                    SetDlgItemTextA(dialog, nameEdit, "abcdef");
                    SetFocus(item(dialog, nameEdit));
                    // The caret at 4, then a selection grown leftwards to 1, as Shift+Left
                    // grows it: EM_GETSEL gives the selection in order, and the front end
                    // follows the end that moved.
                    select(dialog, nameEdit, 4, 4);
                    EditScroll scroll;
                    draw(dialog, &scroll);
                    select(dialog, nameEdit, 4, 1);
                    Drawn drawn = draw(dialog, &scroll);
                    CellRect edit = cellsOf(drawn, item(dialog, nameEdit));
                    std::string reversed;
                    EXPECT_EQ(fieldText(drawn, edit, &reversed).substr(0, 6), "abcdef");
                    EXPECT_EQ(reversed.substr(0, 7), " ^^^   ");
                    EXPECT_EQ(drawn.canvas.cursorCol, editInterior(edit).col + 1)
                        << "the caret is where the selection ends, on its left";
                    SetFocus(item(dialog, enableBox));
                    drawn = draw(dialog, &scroll);
                    fieldText(drawn, edit, &reversed);
                    EXPECT_EQ(reversed.find('^'), std::string::npos);
                    EXPECT_FALSE(drawn.canvas.cursorVisible);
                    click(dialog, IDCANCEL);
                }});
}

TEST_F(DialogCanvas, ALongStaticTextWrapsAtWordsWithinItsCells) {
    // The numberer's description: two paragraphs, of 149 and 93 characters.
    DialogPlugin quorrel("quorrel");
    ASSERT_TRUE(quorrel.initialize());
    quorrel.open(nullptr, {[](HWND dialog) {
                     EditScroll scroll;
                     Drawn drawn = draw(dialog, &scroll);
                     CellRect cells = cellsOf(drawn, item(dialog, description));
                     std::vector<std::string> lines;
                     for (int row = cells.row; row < cells.row + cells.height; ++row) {
                         std::string line;
                         for (int col = cells.col; col < cells.col + cells.width; ++col)
                             line += drawn.canvas.at(col, row)->character;
                         line.erase(line.find_last_not_of(' ') + 1);
                         lines.push_back(line);
                     }
                     // Joined again, the lines give the text back, every break at a space or
                     // at the paragraphs' line feeds (an empty line).
                     std::string joined;
                     for (const std::string &line : lines) {
                         if (line.empty()) {
                             joined += "\n";
                             continue;
                         }
                         if (!joined.empty() && joined.back() != '\n') joined += ' ';
                         joined += line;
                     }
                     std::string text = windowText(item(dialog, description));
                     std::string squeezed;
                     for (size_t i = 0; i < text.size(); ++i) {
                         if (text.compare(i, 2, "  ") == 0) continue; // "disk.  This"
                         squeezed += text[i] == '\n' && i + 1 < text.size() && text[i + 1] == '\n'
                                         ? ""
                                         : std::string(1, text[i]);
                     }
                     joined.erase(joined.find_last_not_of(" \n") + 1);
                     EXPECT_EQ(joined, squeezed);
                     std::ostringstream shown;
                     for (const std::string &line : lines) shown << "|" << line << "|\n";
                     EXPECT_GE(lines.size(), 6u) << shown.str();
                     click(dialog, IDCANCEL);
                 }});
}

} // namespace
