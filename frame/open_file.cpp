#include "open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <windows.h>

#include <io.h>
#else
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
#endif

int openRegularFileDescriptor(const char *path, uint64_t *size) {
#if defined(_WIN32)
    // Asked through a handle without read access first, so that a device is never opened for
    // reading.
    HANDLE query = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (query == INVALID_HANDLE_VALUE) return -1;
    bool regular = isDiskFile(query);
    CloseHandle(query);
    if (!regular) return -1;
    int descriptor = _open(path, _O_RDONLY | _O_BINARY);
    if (descriptor < 0) return -1;
    // The path may have been replaced in between.
    struct _stati64 status;
    if (!isDiskFile(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor))) ||
        _fstati64(descriptor, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        _close(descriptor);
        return -1;
    }
#else
    // O_NONBLOCK makes the open of a named pipe return at once instead of waiting for a writer;
    // it changes nothing for a regular file.
    int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return -1;
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return -1;
    }
#endif
    *size = status.st_size > 0 ? uint64_t(status.st_size) : 0;
    return descriptor;
}

void closeFileDescriptor(int descriptor) {
#if defined(_WIN32)
    _close(descriptor);
#else
    close(descriptor);
#endif
}
