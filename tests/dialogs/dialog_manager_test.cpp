// The dialog manager itself, under a dialog procedure of the test's own over brenvo's
// template: the default focus, the edits' notifications, and the keyboard interface. The same
// expectations hold for the platform and for the subset.
#include "dialog_fixture.h"

namespace {

const int nameEdit = 1000, enableBox = 1007, commentEdit = 1013, titleButton = 1003,
          trackButton = 1010;

struct Recorder {
    BOOL initResult = FALSE;
    std::function<void(HWND)> onInit;
    std::vector<std::pair<int, int>> commands; // control id, notification code
};
Recorder recorder;

INT_PTR CALLBACK recordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        if (recorder.onInit) recorder.onInit(dialog);
        return recorder.initResult;
    }
    if (message == WM_COMMAND) {
        recorder.commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == titleButton)
            EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

class DialogManager : public DialogTest {
  protected:
    PluginModule brenvo{"brenvo"};

    void SetUp() override {
        DialogTest::SetUp();
        ASSERT_TRUE(brenvo.loaded());
        recorder = Recorder();
    }
    void TearDown() override { recorder = Recorder(); }
    INT_PTR open(std::vector<DialogStep> steps) {
        return runDialog(
            [&] {
                return static_cast<int32_t>(DialogBoxParamA(brenvo.module, MAKEINTRESOURCEA(101),
                                                            nullptr, recordingProc, 0));
            },
            std::move(steps));
    }
    // The notifications of one control since the last call.
    std::vector<int> takeNotifications(int id) {
        std::vector<int> codes;
        for (const auto &command : recorder.commands)
            if (command.first == id) codes.push_back(command.second);
        recorder.commands.clear();
        return codes;
    }
};

TEST_F(DialogManager, NonZeroFromInitDialogFocusesTheFirstTabStopAndSelectsAnEdit) {
    recorder.initResult = TRUE;
    recorder.onInit = [](HWND dialog) {
        SetDlgItemTextA(dialog, nameEdit, "abc");
        EnableWindow(GetDlgItem(dialog, enableBox), FALSE); // the first tab stop is the edit
    };
    EXPECT_EQ(open({[](HWND dialog) {
                  EXPECT_EQ(GetFocus(), item(dialog, nameEdit));
                  EXPECT_EQ(selection(dialog, nameEdit), (std::pair<DWORD, DWORD>{0, 3}));
                  click(dialog, IDCANCEL);
              }}),
              IDCANCEL);
}

TEST_F(DialogManager, EditsNotifyEveryChangeOfTextAndOfFocus) {
    const std::vector<int> changed = {EN_UPDATE, EN_CHANGE};
    EXPECT_EQ(open({[&](HWND dialog) {
                  takeNotifications(nameEdit);
                  SetDlgItemTextA(dialog, nameEdit, "abc");
                  EXPECT_EQ(takeNotifications(nameEdit), changed) << "SetDlgItemTextA";
                  SetDlgItemTextA(dialog, nameEdit, "abc");
                  EXPECT_EQ(takeNotifications(nameEdit), changed) << "the same text again";
                  select(dialog, nameEdit, 1, 2);
                  EXPECT_EQ(takeNotifications(nameEdit), std::vector<int>{}) << "EM_SETSEL";
                  SendDlgItemMessageA(dialog, nameEdit, EM_REPLACESEL, 0,
                                      reinterpret_cast<LPARAM>("XY"));
                  EXPECT_EQ(text(dialog, nameEdit), "aXYc");
                  EXPECT_EQ(selection(dialog, nameEdit), (std::pair<DWORD, DWORD>{3, 3}));
                  EXPECT_EQ(takeNotifications(nameEdit), changed) << "EM_REPLACESEL";
                  SetFocus(item(dialog, nameEdit));
                  EXPECT_EQ(takeNotifications(nameEdit), std::vector<int>{EN_SETFOCUS});
                  type("z");
                  EXPECT_EQ(text(dialog, nameEdit), "aXYzc");
                  EXPECT_EQ(takeNotifications(nameEdit), changed) << "a typed character";
                  type("\b\b");
                  EXPECT_EQ(text(dialog, nameEdit), "aXc");
                  EXPECT_EQ(takeNotifications(nameEdit),
                            (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
                  SetFocus(item(dialog, commentEdit));
                  EXPECT_EQ(takeNotifications(nameEdit), std::vector<int>{EN_KILLFOCUS});
                  click(dialog, IDOK);
              }}),
              IDOK);
}

TEST_F(DialogManager, KeyboardEnterEscapeAndTabToAPushButton) {
    // Enter in an edit is the default button; Escape is Cancel; Enter on a push button that
    // Tab moved to is that button.
    struct Case {
        const char *name;
        std::vector<WPARAM> keys;
        INT_PTR result;
    } cases[] = {
        {"Enter", {VK_RETURN}, IDOK},
        {"Escape", {VK_ESCAPE}, IDCANCEL},
        {"Tab, Enter", {VK_TAB, VK_RETURN}, titleButton},
    };
    for (const Case &c : cases) {
        std::vector<DialogStep> steps = {[](HWND dialog) { SetFocus(item(dialog, commentEdit)); }};
        for (WPARAM key : c.keys) steps.push_back([key](HWND) { pressKey(key); });
        EXPECT_EQ(open(steps), c.result) << c.name;
    }
}

// Alt with a letter, as the keyboard delivers it to the focused control.
void pressAlt(char letter) {
    PostMessageA(GetFocus(), WM_SYSCHAR, static_cast<unsigned char>(letter), 1 << 29);
}
// A character typed on the keyboard, through the modal loop like a key.
void postChar(char character) {
    PostMessageA(GetFocus(), WM_CHAR, static_cast<unsigned char>(character), 1);
}
// The Shift key held or let go, as the controls read it with GetKeyState.
void holdShift(bool down) {
#if defined(_WIN32)
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_SHIFT] = down ? 0x80 : 0;
    SetKeyboardState(keys);
#else
    PostMessageA(GetFocus(), down ? WM_KEYDOWN : WM_KEYUP, VK_SHIFT,
                 down ? 1 : static_cast<LPARAM>(0xC0000001u));
#endif
}

TEST_F(DialogManager, MnemonicsClickButtonsAndPassTheFocusOnFromStaticTexts) {
    // The template's mnemonics: "&Enable...", "&Name:", "C&omment:", "&Title", "Trac&k",
    // "&OK", "&Cancel". Alt+letter always looks for one; the letter alone only when the focus
    // is on a control that takes no characters (not an edit).
    struct Case {
        const char *name;
        int focus;    // the control that has the focus first
        int disabled; // a control disabled first, or 0
        std::function<void()> keys;
        int focusAfter;       // 0: not checked
        int clicked;          // the control whose BN_CLICKED reaches the dialog, or 0
        const char *nameText; // the name edit's text afterwards
    } cases[] = {
        {"Alt+K in an edit clicks Trac&k", nameEdit, 0, [] { pressAlt('k'); }, 0, trackButton,
         "abc"},
        {"Alt+K, upper case", commentEdit, 0, [] { pressAlt('K'); }, 0, trackButton, "abc"},
        {"K alone in an edit is typed", nameEdit, 0, [] { postChar('k'); }, nameEdit, 0, "k"},
        {"K alone on the check box clicks Trac&k", enableBox, 0, [] { postChar('k'); }, 0,
         trackButton, "abc"},
        {"Alt+N passes the focus from &Name: to the name edit", commentEdit, 0,
         [] { pressAlt('n'); }, nameEdit, 0, "abc"},
        {"N alone on the check box does the same", enableBox, 0, [] { postChar('n'); }, nameEdit, 0,
         "abc"},
        {"Alt+O from the name edit reaches C&omment: first", nameEdit, 0, [] { pressAlt('o'); },
         commentEdit, 0, "abc"},
        {"Alt+E ticks the check box", nameEdit, 0, [] { pressAlt('e'); }, enableBox, enableBox,
         "abc"},
        {"a disabled Trac&k is skipped", nameEdit, trackButton, [] { pressAlt('k'); }, nameEdit, 0,
         "abc"},
        {"Alt with no mnemonic does nothing", nameEdit, 0, [] { pressAlt('z'); }, nameEdit, 0,
         "abc"},
    };
    for (const Case &c : cases) {
        recorder = Recorder();
        bool wasChecked = true;
        EXPECT_EQ(open({[&](HWND dialog) {
                            SetDlgItemTextA(dialog, nameEdit, "abc");
                            if (c.disabled) EnableWindow(item(dialog, c.disabled), FALSE);
                            SetFocus(item(dialog, c.focus));
                            select(dialog, nameEdit, 0, -1);
                            wasChecked = checked(dialog, enableBox);
                            recorder.commands.clear();
                            c.keys();
                        },
                        [&](HWND dialog) {
                            if (c.focusAfter) {
                                EXPECT_EQ(GetFocus(), item(dialog, c.focusAfter));
                            }
                            std::vector<int> clicks;
                            for (const auto &command : recorder.commands)
                                if (command.second == BN_CLICKED) clicks.push_back(command.first);
                            EXPECT_EQ(clicks,
                                      c.clicked ? std::vector<int>{c.clicked} : std::vector<int>{});
                            EXPECT_EQ(checked(dialog, enableBox),
                                      c.clicked == enableBox ? !wasChecked : wasChecked);
                            EXPECT_EQ(text(dialog, nameEdit), c.nameText);
                            click(dialog, IDCANCEL);
                        }}),
                  IDCANCEL)
            << c.name;
    }
}

TEST_F(DialogManager, ShiftWithArrowsHomeAndEndSelectsInAnEdit) {
    using Selection = std::pair<DWORD, DWORD>;
    EXPECT_EQ(open({[](HWND dialog) {
                        SetDlgItemTextA(dialog, nameEdit, "abcdef");
                        SetFocus(item(dialog, nameEdit));
                        select(dialog, nameEdit, 6, 6);
                        holdShift(true);
                        pressKey(VK_LEFT);
                        pressKey(VK_LEFT);
                    },
                    [](HWND dialog) {
                        EXPECT_EQ(selection(dialog, nameEdit), (Selection{4, 6}));
                        pressKey(VK_HOME);
                    },
                    [](HWND dialog) {
                        EXPECT_EQ(selection(dialog, nameEdit), (Selection{0, 6}));
                        pressKey(VK_RIGHT);
                    },
                    [](HWND dialog) {
                        EXPECT_EQ(selection(dialog, nameEdit), (Selection{1, 6}));
                        holdShift(false);
                        pressKey(VK_END);
                    },
                    [](HWND dialog) {
                        EXPECT_EQ(selection(dialog, nameEdit), (Selection{6, 6}));
                        EXPECT_EQ(text(dialog, nameEdit), "abcdef");
                        click(dialog, IDCANCEL);
                    }}),
              IDCANCEL);
}

} // namespace
