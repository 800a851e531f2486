#include "open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

int openRegularFileDescriptor(const char *path, uint64_t *size) {
#if defined(_WIN32)
    int descriptor = _open(path, _O_RDONLY | _O_BINARY);
    if (descriptor < 0) return -1;
    struct _stati64 status;
    if (_fstati64(descriptor, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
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
