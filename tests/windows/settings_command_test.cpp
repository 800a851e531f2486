// disclist.exe settings PLUGIN on Windows: the plug-in's real dialog, owned by the console
// window. This program starts disclist.exe, finds the dialog with FindWindow, acts in it with
// messages from outside as another program can, and reads what the registry keeps.
//
// The plug-in is brenvo.dll copied under a name of its own, so that its settings key
// (HKEY_CURRENT_USER\Software\disclist\NAME) belongs to this test alone.
#include "support/scratch_directory.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

const char pluginName[] = "brenvo_settings_test";
const char keyPath[] = "Software\\disclist\\brenvo_settings_test";
const int nameEdit = 1000, enableBox = 1007;

struct Stored {
    bool present = false;
    std::vector<BYTE> bytes;
};

Stored readValue(const char *name) {
    Stored stored;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return stored;
    BYTE buffer[1024];
    DWORD size = sizeof buffer, type = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, buffer, &size) == ERROR_SUCCESS) {
        stored.present = true;
        stored.bytes.assign(buffer, buffer + size);
    }
    RegCloseKey(key);
    return stored;
}

std::string storedText(const char *name) {
    Stored stored = readValue(name);
    std::string text(stored.bytes.begin(), stored.bytes.end());
    return text.substr(0, text.find('\0'));
}

DWORD storedDword(const char *name) {
    Stored stored = readValue(name);
    DWORD value = 0xFFFFFFFF;
    if (stored.bytes.size() == 4) std::memcpy(&value, stored.bytes.data(), 4);
    return value;
}

// The "position" value: the dialog's top-left corner when it closed.
std::pair<LONG, LONG> storedPosition() {
    Stored stored = readValue("position");
    LONG xy[2] = {-1, -1};
    if (stored.bytes.size() == 8) std::memcpy(xy, stored.bytes.data(), 8);
    return {xy[0], xy[1]};
}

class SettingsCommand : public ::testing::Test {
  protected:
    ScratchDirectory scratch{"settings-command"};
    PROCESS_INFORMATION process{};

    void SetUp() override {
        RegDeleteKeyA(HKEY_CURRENT_USER, keyPath);
        std::string copy = (scratch.path() / (std::string(pluginName) + ".dll")).string();
        ASSERT_TRUE(CopyFileA("brenvo.dll", copy.c_str(), FALSE)) << GetLastError();
    }
    void TearDown() override {
        if (process.hProcess) {
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
                TerminateProcess(process.hProcess, 99);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
        RegDeleteKeyA(HKEY_CURRENT_USER, keyPath);
    }

    bool start(const std::string &plugin) {
        std::string command =
            "disclist.exe settings " + plugin + " --plugin-dir \"" + scratch.path().string() + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        return CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process) != FALSE;
    }
    // The dialog of the started disclist, once its modal loop shows it.
    HWND findDialog(const char *caption) {
        for (int i = 0; i < 600; ++i) {
            HWND dialog = FindWindowA("#32770", caption);
            DWORD owner = 0;
            if (dialog) GetWindowThreadProcessId(dialog, &owner);
            if (dialog && owner == process.dwProcessId && IsWindowVisible(dialog)) return dialog;
            if (WaitForSingleObject(process.hProcess, 50) != WAIT_TIMEOUT) return nullptr;
        }
        return nullptr;
    }
    DWORD exitCode() {
        if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) return 0xDEAD;
        DWORD code = 0xDEAD;
        GetExitCodeProcess(process.hProcess, &code);
        return code;
    }
    void storeBefore() {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyPath, 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        DWORD off = 0;
        RegSetValueExA(key, "enabled", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&off), 4);
        RegSetValueExA(key, "string", 0, REG_SZ, reinterpret_cast<const BYTE *>("kept"), 5);
        RegCloseKey(key);
    }
};

TEST_F(SettingsCommand, OkKeepsTheDialogsSettingsAndPositionInTheRegistry) {
    ASSERT_TRUE(start(pluginName));
    HWND dialog = findDialog("MP3 ID3 Renamer");
    ASSERT_NE(dialog, nullptr) << "no dialog";
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), GetConsoleWindow()) << "owned by the console window";
    SendMessageA(GetDlgItem(dialog, enableBox), BM_CLICK, 0, 0);
    SendMessageA(GetDlgItem(dialog, nameEdit), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>("%track% %title%"));
    RECT rect{};
    GetWindowRect(dialog, &rect);
    PostMessageA(dialog, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    EXPECT_EQ(exitCode(), 0u);
    EXPECT_EQ(storedDword("enabled"), 1u);
    EXPECT_EQ(storedText("string"), "%track% %title%");
    EXPECT_EQ(storedText("commstring"), "%duration%");
    EXPECT_EQ(storedPosition(), std::make_pair(rect.left, rect.top));
}

TEST_F(SettingsCommand, CancelLeavesTheSettingsButKeepsThePosition) {
    storeBefore();
    ASSERT_TRUE(start(pluginName));
    HWND dialog = findDialog("MP3 ID3 Renamer");
    ASSERT_NE(dialog, nullptr) << "no dialog";
    SendMessageA(GetDlgItem(dialog, enableBox), BM_CLICK, 0, 0);
    SendMessageA(GetDlgItem(dialog, nameEdit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("gone"));
    RECT rect{};
    GetWindowRect(dialog, &rect);
    PostMessageA(dialog, WM_COMMAND, IDCANCEL,
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    EXPECT_EQ(exitCode(), 0u);
    EXPECT_EQ(storedDword("enabled"), 0u);
    EXPECT_EQ(storedText("string"), "kept");
    EXPECT_EQ(storedPosition(), std::make_pair(rect.left, rect.top));
}

TEST_F(SettingsCommand, AMissingPlugInShowsNoDialogAndFails) {
    ASSERT_TRUE(start("no_such_plugin"));
    EXPECT_EQ(exitCode(), 1u);
    EXPECT_FALSE(readValue("enabled").present);
}

} // namespace
