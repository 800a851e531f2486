// Each time the modal loop waits, the dialog is drawn again from its windows and one key or
// mouse event is read from the terminal and posted to the windows as the messages that the
// platform's keyboard and mouse would make, so that the dialog manager and the controls do
// the rest: Tab, Shift-Tab, Enter, Escape and mnemonics in the dialog manager, Space in the
// buttons, the arrows, Home, End, Backspace and Delete (with Shift, selecting) in the edits.
#include "terminal_front_end.h"

#include "dialog_canvas.h"

#include <windows.h>

#include <curses.h>
#include <errno.h>
#include <locale.h>
#include <poll.h>
#include <unistd.h>

#include <climits>
#include <vector>

namespace {

struct Terminal {
    SCREEN *screen = nullptr;
    Canvas canvas;
    EditScroll scroll;
    DialogLayout layout;
    // The control that a mouse button went down on, while it is held.
    HWND pressed = nullptr;
    size_t selectionAnchor = 0;
    bool closeBoxPressed = false;
};
Terminal terminal;

const DWORD waitForever = 0xFFFFFFFF;
const LPARAM keyUpFlags = static_cast<LPARAM>(0xC0000001u);

void takeScreenSize() {
    w32SetScreenSize(COLS * cellWidthPixels, LINES * cellHeightPixels);
}

chtype glyphCharacter(unsigned char glyph) {
    switch (glyph) {
    case glyphVertical:
        return ACS_VLINE;
    case glyphHorizontal:
        return ACS_HLINE;
    case glyphLowerLeft:
        return ACS_LLCORNER;
    case glyphLowerRight:
        return ACS_LRCORNER;
    }
    return ' ';
}

attr_t cursesAttributes(unsigned char attributes) {
    attr_t result = A_NORMAL;
    if (attributes & cellDim) result |= A_DIM;
    if (attributes & cellReverse) result |= A_REVERSE;
    if (attributes & cellUnderline) result |= A_UNDERLINE;
    if (attributes & cellBold) result |= A_BOLD;
    return result;
}

void draw(HWND dialog) {
    terminal.layout = layoutDialog(dialog, COLS, LINES);
    terminal.canvas.reset(COLS, LINES);
    drawDialog(dialog, terminal.layout, &terminal.scroll, &terminal.canvas);
    erase();
    const Canvas &canvas = terminal.canvas;
    for (int row = 0; row < canvas.rows; ++row) {
        for (int col = 0; col < canvas.cols; ++col) {
            const Cell &cell = canvas.cells[static_cast<size_t>(row * canvas.cols + col)];
            chtype character =
                cell.glyph ? glyphCharacter(cell.glyph)
                           : static_cast<chtype>(static_cast<unsigned char>(cell.character));
            // The bottom right cell cannot be written without scrolling on some terminals;
            // the write fails there and nothing is lost.
            mvaddch(row, col, character | cursesAttributes(cell.attributes));
        }
    }
    if (canvas.cursorVisible) {
        curs_set(1);
        move(canvas.cursorRow, canvas.cursorCol);
    } else {
        curs_set(0);
        move(0, 0);
    }
    refresh();
}

HWND keyboardTarget(HWND dialog) {
    HWND focus = GetFocus();
    return focus && IsChild(dialog, focus) ? focus : dialog;
}

// A key as the keyboard makes it: down, its character, up; with Shift around it when held.
void pressKey(HWND dialog, WPARAM key, char character, bool shift) {
    HWND target = keyboardTarget(dialog);
    if (shift) PostMessageA(target, WM_KEYDOWN, VK_SHIFT, 1);
    PostMessageA(target, WM_KEYDOWN, key, 1);
    if (character) PostMessageA(target, WM_CHAR, static_cast<unsigned char>(character), 1);
    PostMessageA(target, WM_KEYUP, key, keyUpFlags);
    if (shift) PostMessageA(target, WM_KEYUP, VK_SHIFT, keyUpFlags);
}

void typeCharacter(HWND dialog, int character) {
    PostMessageA(keyboardTarget(dialog), WM_CHAR, static_cast<WPARAM>(character), 1);
}

// Alt held with a key: ESC and the key's character at once.
void pressAlt(HWND dialog, int character) {
    PostMessageA(keyboardTarget(dialog), WM_SYSCHAR, static_cast<WPARAM>(character), 1 << 29);
}

const DialogLayout::Control *controlAt(int col, int row) {
    // Buttons and edits before static texts, which may overlap them.
    const DialogLayout::Control *found = nullptr;
    for (const DialogLayout::Control &control : terminal.layout.controls) {
        if (!control.cells.contains(col, row) || !IsWindowVisible(control.window) ||
            !IsWindowEnabled(control.window))
            continue;
        LRESULT code = SendMessageA(control.window, WM_GETDLGCODE, 0, 0);
        if (!(code & DLGC_STATIC)) return &control;
        if (!found) found = &control;
    }
    return found;
}

bool isEdit(HWND window) {
    return SendMessageA(window, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL;
}

void selectInEdit(HWND edit, size_t anchor, size_t caret) {
    PostMessageA(edit, EM_SETSEL, static_cast<WPARAM>(anchor), static_cast<LPARAM>(caret));
}

void mouseEvent(HWND dialog, const MEVENT &event) {
    const DialogLayout::Control *control = controlAt(event.x, event.y);
    HWND pressed = terminal.pressed;
    if (pressed && !IsWindow(pressed)) pressed = terminal.pressed = nullptr;
    bool onCloseBox = terminal.layout.closeBox.contains(event.x, event.y);
    if (event.bstate & BUTTON1_PRESSED) {
        terminal.pressed = nullptr;
        terminal.closeBoxPressed = onCloseBox;
        if (!control) return;
        PostMessageA(control->window, WM_LBUTTONDOWN, 0, 0);
        if (isEdit(control->window)) {
            size_t position =
                editPositionAt(control->window, control->cells, terminal.scroll, event.x);
            selectInEdit(control->window, position, position);
            terminal.selectionAnchor = position;
        }
        terminal.pressed = control->window;
        return;
    }
    bool released = (event.bstate & BUTTON1_RELEASED) != 0;
    if (released && terminal.closeBoxPressed) {
        // The close box, like a button, acts when the mouse is let go over it.
        terminal.closeBoxPressed = false;
        if (onCloseBox) PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    if (!pressed) return;
    if (isEdit(pressed)) {
        // Dragging selects from where the button went down.
        for (const DialogLayout::Control &edit : terminal.layout.controls) {
            if (edit.window != pressed) continue;
            selectInEdit(pressed, terminal.selectionAnchor,
                         editPositionAt(pressed, edit.cells, terminal.scroll, event.x));
        }
    } else if (released) {
        // A button clicks only when the mouse is let go over it.
        if (!control || control->window != pressed) PostMessageA(pressed, BM_SETSTATE, FALSE, 0);
        PostMessageA(pressed, WM_LBUTTONUP, 0, 0);
    }
    if (released) terminal.pressed = nullptr;
}

// Events that came in together (a quick click: the press and the release in one read) are
// all in ncurses' queue behind one KEY_MOUSE, and getmouse gives the latest first: they are
// taken out and handled oldest first. A release whose press was never seen still clicks.
void handleMouse(HWND dialog) {
    std::vector<MEVENT> events;
    MEVENT event;
    while (events.size() < 16 && getmouse(&event) == OK) events.push_back(event);
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        bool pressSeen = terminal.pressed || terminal.closeBoxPressed;
        if ((it->bstate & BUTTON1_RELEASED) && !pressSeen) {
            MEVENT press = *it;
            press.bstate = BUTTON1_PRESSED;
            mouseEvent(dialog, press);
        }
        mouseEvent(dialog, *it);
    }
}

void handleKey(HWND dialog, int key) {
    if (key == KEY_RESIZE) {
        takeScreenSize();
        return;
    }
    if (key == 12) { // Ctrl+L: draw the whole screen again
        clearok(curscr, TRUE);
        return;
    }
    if (!terminal.layout.fits) {
        // Nothing of the dialog is seen: only Escape, to give up, is taken.
        if (key == 27) pressKey(dialog, VK_ESCAPE, 0x1B, false);
        return;
    }
    switch (key) {
    case '\t':
        pressKey(dialog, VK_TAB, '\t', false);
        return;
    case KEY_BTAB:
        pressKey(dialog, VK_TAB, '\t', true);
        return;
    case '\r':
    case '\n':
    case KEY_ENTER:
        pressKey(dialog, VK_RETURN, '\r', false);
        return;
    case ' ':
        pressKey(dialog, VK_SPACE, ' ', false);
        return;
    case 27: {
        // Alt+key arrives as ESC followed at once by the key; ESC alone is Escape.
        nodelay(stdscr, TRUE);
        int next = getch();
        nodelay(stdscr, FALSE);
        if (next == ERR || next == 27) {
            pressKey(dialog, VK_ESCAPE, 0x1B, false);
        } else if (next >= 0x20 && next < 0x7F) {
            pressAlt(dialog, next);
        }
        return;
    }
    case KEY_BACKSPACE:
    case 127:
    case 8:
        pressKey(dialog, VK_BACK, '\b', false);
        return;
    case KEY_DC:
        pressKey(dialog, VK_DELETE, 0, false);
        return;
    case KEY_MOUSE:
        handleMouse(dialog);
        return;
    }
    struct Move {
        int key;
        WPARAM virtualKey;
        bool shift;
    };
    static const Move moves[] = {
        {KEY_LEFT, VK_LEFT, false}, {KEY_RIGHT, VK_RIGHT, false}, {KEY_UP, VK_UP, false},
        {KEY_DOWN, VK_DOWN, false}, {KEY_HOME, VK_HOME, false},   {KEY_END, VK_END, false},
        {KEY_SLEFT, VK_LEFT, true}, {KEY_SRIGHT, VK_RIGHT, true}, {KEY_SHOME, VK_HOME, true},
        {KEY_SEND, VK_END, true},
    };
    for (const Move &move : moves) {
        if (move.key == key) {
            pressKey(dialog, move.virtualKey, 0, move.shift);
            return;
        }
    }
    // Text: printable ASCII and the bytes of other characters as they come.
    if ((key >= 0x20 && key < 0x7F) || (key >= 0x80 && key <= 0xFF)) typeCharacter(dialog, key);
}

// A terminal that hung up, or input that cannot be read any more.
bool terminalGone() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) < 0) return errno != EINTR;
    return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

BOOL waitForInput(void *, HWND dialog, DWORD waitMilliseconds) {
    draw(dialog);
    int timeout = waitMilliseconds == waitForever
                      ? -1
                      : static_cast<int>(waitMilliseconds > INT_MAX ? INT_MAX : waitMilliseconds);
    for (int dropped = 0;; ++dropped) {
        wtimeout(stdscr, timeout);
        errno = 0;
        int key = wgetch(stdscr);
        if (key == ERR) {
            if (timeout >= 0) return TRUE; // a timer is due
            // ncurses also gives ERR for input it drops (a mouse event outside the mask):
            // only a terminal that hung up ends the wait.
            if (dropped < 1000 && (errno == EINTR || !terminalGone())) continue;
            return FALSE;
        }
        handleKey(dialog, key);
        return TRUE;
    }
}

} // namespace

bool startTerminalFrontEnd(std::string *error) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        *error = "standard input and output must be a terminal";
        return false;
    }
    setlocale(LC_CTYPE, "");
    set_escdelay(25);
    terminal = Terminal();
    terminal.screen = newterm(nullptr, stdout, stdin);
    if (!terminal.screen) {
        const char *term = getenv("TERM");
        *error = std::string("cannot use the terminal of type \"") + (term ? term : "") + "\"";
        return false;
    }
    set_term(terminal.screen);
    cbreak();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    intrflush(stdscr, FALSE);
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | REPORT_MOUSE_POSITION, nullptr);
    mouseinterval(0);
    takeScreenSize();
    W32FrontEnd frontEnd{waitForInput, nullptr, nullptr};
    w32SetFrontEnd(&frontEnd);
    return true;
}

void stopTerminalFrontEnd() {
    w32SetFrontEnd(nullptr);
    if (!terminal.screen) return;
    endwin();
    delscreen(terminal.screen);
    terminal = Terminal();
}
