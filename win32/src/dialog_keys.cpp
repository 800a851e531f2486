// The dialog manager's keyboard interface, applied to every message of a modal dialog's loop
// before it is dispatched: Tab moves to the next tab stop (with Shift held, the previous one),
// Escape is Cancel, Enter is the focused push button or else the default button, unless the
// control with the focus asks for these keys (WM_GETDLGCODE).
//
// Mnemonics: the character after a single '&' in the text of a button or a static text
// ("&&" shows one '&'). Alt with that character (WM_SYSCHAR), or the character alone
// (WM_CHAR) when the focused control does not take characters, acts on the first visible,
// enabled control with that mnemonic, searching from the focused control onwards in z-order
// and wrapping around: a button is clicked (BM_CLICK); a static text passes the focus to the
// tab stop that follows it, as if the focus had been on the text and Tab was pressed.
//
// The messages that a front end posts stand for the keyboard itself, so they also keep the
// state of the Shift key that GetKeyState reports.
#include "window_table.h"

#include <ctype.h>

#include <algorithm>

namespace {

bool shiftDown = false;

int mnemonicOf(const std::string &text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return static_cast<unsigned char>(text[i + 1]);
        ++i; // "&&" is a literal '&'
    }
    return -1;
}

bool pressMnemonic(HWND dialog, HWND from, WPARAM key) {
    if (key == 0 || key > 0xFF) return false;
    int wanted = toupper(static_cast<int>(key));
    W32Window *window = w32Window(dialog);
    if (!window || window->children.empty()) return false;
    std::vector<HWND> children = window->children;
    size_t count = children.size();
    auto at = std::find(children.begin(), children.end(), from);
    size_t start = at == children.end() ? 0 : static_cast<size_t>(at - children.begin());
    for (size_t step = 0; step < count; ++step) {
        HWND control = children[(start + step) % count];
        W32Window *candidate = w32Window(control);
        if (!candidate || (candidate->style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) continue;
        LRESULT code = SendMessageA(control, WM_GETDLGCODE, 0, 0);
        bool isStatic = (code & DLGC_STATIC) != 0;
        if (!isStatic && !(code & DLGC_BUTTON)) continue;
        candidate = w32Window(control);
        if (!candidate) continue;
        if (candidate->kind == W32Kind::Static && (candidate->style & SS_NOPREFIX)) continue;
        int mnemonic = mnemonicOf(candidate->text);
        if (mnemonic < 0 || toupper(mnemonic) != wanted) continue;
        if (isStatic) {
            SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
            SendMessageA(dialog, WM_NEXTDLGCTL, 0, FALSE);
        } else {
            SendMessageA(control, BM_CLICK, 0, 0);
        }
        return true;
    }
    return false;
}

void pressEnter(HWND dialog) {
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus) &&
        (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                     reinterpret_cast<LPARAM>(focus));
        return;
    }
    LRESULT defaultId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(defaultId) == DC_HASDEFID) {
        HWND button = GetDlgItem(dialog, LOWORD(defaultId));
        if (!button || IsWindowEnabled(button)) {
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(LOWORD(defaultId), BN_CLICKED),
                         reinterpret_cast<LPARAM>(button));
        }
        return;
    }
    SendMessageA(dialog, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

} // namespace

SHORT GetKeyState(int key) {
    return key == VK_SHIFT && shiftDown ? static_cast<SHORT>(0x8000) : 0;
}

bool w32IsDialogMessage(HWND dialog, MSG *message) {
    if (!message->hwnd || !w32IsSelfOrDescendant(dialog, message->hwnd)) return false;
    if ((message->message == WM_KEYDOWN || message->message == WM_KEYUP) &&
        message->wParam == VK_SHIFT) {
        shiftDown = message->message == WM_KEYDOWN;
    }
    if (message->message == WM_SYSCHAR && pressMnemonic(dialog, message->hwnd, message->wParam))
        return true;
    if (message->message == WM_KEYDOWN || message->message == WM_CHAR) {
        LRESULT code = SendMessageA(message->hwnd, WM_GETDLGCODE, message->wParam,
                                    reinterpret_cast<LPARAM>(message));
        bool wantsAll = (code & DLGC_WANTMESSAGE) != 0;
        if (message->message == WM_KEYDOWN && !wantsAll) {
            switch (message->wParam) {
            case VK_TAB:
                if (code & DLGC_WANTTAB) break;
                SendMessageA(dialog, WM_NEXTDLGCTL, shiftDown ? 1 : 0, 0);
                return true;
            case VK_ESCAPE:
                SendMessageA(dialog, WM_COMMAND, IDCANCEL,
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
                return true;
            case VK_RETURN:
                pressEnter(dialog);
                return true;
            }
        }
        // The characters of Tab, Enter and Escape are no text for a control that does not want
        // them.
        if (message->message == WM_CHAR && !wantsAll && !(code & DLGC_WANTCHARS) &&
            (message->wParam == '\t' || message->wParam == '\r' || message->wParam == 0x1B)) {
            return true;
        }
        if (message->message == WM_CHAR && !wantsAll && !(code & DLGC_WANTCHARS) &&
            pressMnemonic(dialog, message->hwnd, message->wParam)) {
            return true;
        }
    }
    w32DispatchMessage(message);
    return true;
}
