// A whole renaming pass over a small tree whose one file holds the fuzzer's input. The passes
// open files by path, so each process keeps a private directory on /dev/shm (memory, not disk)
// holding the input as NAME, and "sub", a link to the directory itself, so the same file is also
// reached through a subdirectory walk.
#pragma once

#include "frame/filefilter.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

class PassTree {
  public:
    explicit PassTree(const char *fileName) : fileName_(fileName) {
        char pattern[] = "/dev/shm/disclist-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) abort();
        directory_ = pattern;
        if (symlink(".", (directory_ + "/sub").c_str()) != 0) abort();
    }
    ~PassTree() {
        unlink((directory_ + "/sub").c_str());
        unlink((directory_ + "/" + fileName_).c_str());
        rmdir(directory_.c_str());
    }

    const char *path() const { return directory_.c_str(); }

    void store(const uint8_t *data, size_t size) const {
        FILE *file = fopen((directory_ + "/" + fileName_).c_str(), "wb");
        if (!file || fwrite(data, 1, size, file) != size || fclose(file) != 0) abort();
    }

    // root: NAME, sub/ { NAME }.
    FileList *fresh() {
        memset(entries_, 0, sizeof entries_);
        strcpy(entries_[0].name, fileName_.c_str());
        strcpy(entries_[0].comment, "1.43MB");
        strcpy(entries_[1].name, "sub");
        entries_[1].isDirectory = 1;
        entries_[1].children = &subList_;
        strcpy(entries_[2].name, fileName_.c_str());
        strcpy(entries_[2].comment, "old");
        root_ = {2, &entries_[0]};
        subList_ = {1, &entries_[2]};
        return &root_;
    }

    // Every text the pass may have rewritten still ends within its field.
    void check() const {
        for (const FileEntry &entry : entries_) {
            if (!memchr(entry.name, 0, sizeof entry.name)) __builtin_trap();
            if (!memchr(entry.comment, 0, sizeof entry.comment)) __builtin_trap();
        }
        if (root_.count != 2 || subList_.count != 1 || entries_[1].children != &subList_)
            __builtin_trap();
    }

  private:
    std::string fileName_;
    std::string directory_;
    FileEntry entries_[3];
    FileList root_{}, subList_{};
};

// Initializes the plug-in linked into the target once, renaming on, with templates that name
// every placeholder, on a key of its own.
inline void initializeRenamer(FileFilterInfo *info) {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\disclist\\fuzz", 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &key, nullptr);
    DWORD on = 1;
    RegSetValueExA(key, "enabled", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&on), sizeof on);
    static const char name[] = "%track%. %title% - %artist% (%album%, %year%) %bitrate%";
    static const char comment[] = "%duration% %bitrate%";
    RegSetValueExA(key, "string", 0, REG_SZ, reinterpret_cast<const BYTE *>(name), sizeof name);
    RegSetValueExA(key, "commstring", 0, REG_SZ, reinterpret_cast<const BYTE *>(comment),
                   sizeof comment);
    info->version = 2;
    info->settingsKey = key;
    if (FileFilterInitialize(info) != 1) abort();
}

// One fuzz input through the pass of the plug-in linked into the target, its file named
// fileName (which gives the extension that the pass looks for).
inline int runPassOn(const char *fileName, const uint8_t *data, size_t size) {
    static FileFilterInfo info;
    static bool initialized = (initializeRenamer(&info), true);
    (void)initialized;
    // Removed with its directory when the fuzzer exits.
    static PassTree tree(fileName);
    tree.store(data, size);
    FileList *list = tree.fresh();
    if (FileFilterExecute(&info, list, 1, 2, tree.path()) != list) __builtin_trap();
    tree.check();
    return 0;
}
