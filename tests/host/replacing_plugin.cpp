// A plug-in for the read-ahead tests (Linux only): it walks the listing as the renamers do and,
// before it opens each file, replaces the file eight places further on (every third of them:
// a new file renamed over it, starting "new") or removes it (every third, one on), so that the
// read-ahead has opened the old file before it is replaced. It opens each file as a renamer
// does and notes in its comment what it found: "new", "old" (anything else) or "gone". A 3 ms
// pause a file lets the pool go ahead.
#include "frame/filefilter.h"

#include <windows.h>

#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

struct Walked {
    FileEntry *entry;
    std::string path;
};

void walk(FileList *list, const std::string &path, std::vector<Walked> *files) {
    for (uint32_t i = 0; i < list->count; ++i) {
        FileEntry *entry = &list->entries[i];
        std::string entryPath = path + "/" + entry->name;
        if (entry->children)
            walk(entry->children, entryPath, files);
        else if (!entry->isDirectory && entry->size > 0)
            files->push_back({entry, entryPath});
    }
}

void replace(const std::string &path) {
    std::string part = path + ".part";
    FILE *file = fopen(part.c_str(), "wb");
    if (!file) return;
    fputs("new", file);
    fclose(file);
    rename(part.c_str(), path.c_str());
}

} // namespace

extern "C" int32_t __cdecl FileFilterInitialize(FileFilterInfo *info) {
    return info && info->version == FILEFILTER_VERSION ? 1 : 0;
}
extern "C" int32_t __cdecl FileFilterUserInterface(FileFilterInfo *, HWND) {
    return 0;
}
extern "C" FileList *__cdecl FileFilterExecute(FileFilterInfo *, FileList *list, uint32_t, uint32_t,
                                               const char *path) {
    std::vector<Walked> files;
    walk(list, path, &files);
    for (size_t i = 0; i < files.size(); ++i) {
        size_t ahead = i + 8;
        if (ahead < files.size() && ahead % 3 == 1) replace(files[ahead].path);
        if (ahead < files.size() && ahead % 3 == 2) unlink(files[ahead].path.c_str());
        // As the renamers open a file (frame/open_file.cpp).
        int descriptor = open(files[i].path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        char bytes[3] = {0, 0, 0};
        const char *found = "gone";
        if (descriptor >= 0) {
            found = read(descriptor, bytes, 3) == 3 && memcmp(bytes, "new", 3) == 0 ? "new" : "old";
            close(descriptor);
        }
        strcpy(files[i].entry->comment, found);
        timespec pause = {0, 3000000};
        nanosleep(&pause, nullptr);
    }
    return list;
}
extern "C" int32_t __cdecl FileFilterUninitialize(FileFilterInfo *) {
    return 0;
}
