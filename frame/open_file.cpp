#include "open_file.h"

#if defined(_WIN32)
#include <windows.h>

#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#if defined(_WIN32)

namespace {

// A handle of a file on a disk, not a directory. The device names (CON, NUL, COM1, ... with any
// extension: "CON.mp3") open the device, whose reads wait for the keyboard or never end.
bool isDiskFile(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION information;
    return GetFileType(handle) == FILE_TYPE_DISK &&
           GetFileInformationByHandle(handle, &information) &&
           (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

} // namespace

FILE *openRegularFile(const char *path) {
    // Asked through a handle without read access first, so that a device is never opened for
    // reading.
    HANDLE query = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (query == INVALID_HANDLE_VALUE) return nullptr;
    bool regular = isDiskFile(query);
    CloseHandle(query);
    if (!regular) return nullptr;
    FILE *file = fopen(path, "rb");
    // The path may have been replaced in between.
    if (file && !isDiskFile(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))))) {
        fclose(file);
        return nullptr;
    }
    return file;
}

#else

FILE *openRegularFile(const char *path) {
    // Asked before the open: opening a named pipe waits for a writer, and a device may block
    // or answer without end.
    struct stat status;
    if (stat(path, &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
    // The path may be replaced by a pipe in between: the open does not wait (O_NONBLOCK), and
    // what it opened is asked again before anything is read.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    FILE *file = fdopen(fd, "rb");
    if (!file) close(fd);
    return file;
}

#endif
