#include "output_file.h"

#include "host_path.h"
#include "replace_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// A name beside the file that no other run picks at the same time; in the same directory, so
// that the rename stays within one file system.
std::string temporaryName(const std::string &file) {
    std::random_device random;
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".tmp-%08x%08x", static_cast<unsigned>(random()),
                  static_cast<unsigned>(random()));
    return file + suffix;
}

// Whether target exists as something other than a regular file or a directory, which is written
// through rather than replaced.
bool writtenThrough(const std::string &target) {
#if defined(_WIN32)
    // Device names (CON, NUL, COM1, also with an extension) and pipes open as such anywhere; a
    // handle without access asks nothing of the device.
    HANDLE handle = CreateFileA(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    DWORD type = GetFileType(handle);
    CloseHandle(handle);
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
#else
    struct stat status;
    if (stat(target.c_str(), &status) != 0) return false;
    return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
#endif
}

std::string withPlatformLineEnds(const std::string &bytes, bool textMode) {
#if defined(_WIN32)
    if (textMode) {
        std::string converted;
        converted.reserve(bytes.size() + bytes.size() / 32);
        for (char c : bytes) {
            if (c == '\n') converted += '\r';
            converted += c;
        }
        return converted;
    }
#else
    (void)textMode;
#endif
    return bytes;
}

#if defined(_WIN32)
bool writeThrough(const std::string &target, const std::string &bytes, std::string *error) {
    HANDLE handle = CreateFileA(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        *error = "cannot write " + target + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 20));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            *error = "cannot write " + target + " (error " + std::to_string(GetLastError()) + ")";
            CloseHandle(handle);
            return false;
        }
        done += written;
    }
    CloseHandle(handle);
    return true;
}
#else
// A socket file cannot be opened; it is connected to, as a stream or else as datagrams.
int connectSocket(const std::string &target) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (target.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, target.c_str(), target.size() + 1);
    for (int type : {SOCK_STREAM, SOCK_DGRAM}) {
        int fd = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) return fd;
        int failure = errno;
        close(fd);
        errno = failure;
        if (failure != EPROTOTYPE) return -1;
    }
    return -1;
}

bool writeThrough(const std::string &target, const std::string &bytes, std::string *error) {
    // No O_CREAT and no O_TRUNC: whatever is there is written to, nothing is made or emptied.
    int fd = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENXIO) fd = connectSocket(target);
    if (fd < 0) {
        *error = "cannot write " + target + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            *error = "cannot write " + target + ": " + std::strerror(written < 0 ? errno : EIO);
            close(fd);
            return false;
        }
        done += static_cast<size_t>(written);
    }
    close(fd);
    return true;
}
#endif

} // namespace

bool writePendingFile(const std::string &target, const std::string &bytes, bool textMode,
                      PendingFile *pending, std::string *error) {
    pending->target = resolvedTarget(target);
    pending->temporary.clear();
    pending->through = false;
    pending->bytes.clear();
    if (writtenThrough(pending->target)) {
        pending->through = true;
        pending->bytes = withPlatformLineEnds(bytes, textMode);
        return true;
    }
    // Caught here rather than at the rename, before anything else (the settings) is saved.
    std::error_code ec;
    if (std::filesystem::is_directory(hostPath(target), ec)) {
        *error = "cannot write " + target + ": it is a directory";
        return false;
    }
    pending->temporary = temporaryName(pending->target);
    FILE *out = std::fopen(pending->temporary.c_str(), textMode ? "w" : "wb");
    if (!out) {
        *error = "cannot write " + target + ": " + std::strerror(errno);
        pending->temporary.clear();
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    int writeErrno = errno;
    written = std::fflush(out) == 0 && written;
    if (!written) writeErrno = errno;
    written = std::fclose(out) == 0 && written;
    if (!written) {
        *error = "cannot write " + target + ": " + std::strerror(writeErrno);
        discardPendingFile(pending);
        return false;
    }
    return true;
}

bool commitPendingFile(PendingFile *pending, std::string *error) {
    if (pending->through) {
        pending->through = false;
        std::string bytes;
        bytes.swap(pending->bytes);
        return writeThrough(pending->target, bytes, error);
    }
#if defined(_WIN32)
    // rename() on Windows refuses to replace an existing file.
    bool renamed = MoveFileExA(pending->temporary.c_str(), pending->target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    const char *reason = "the file cannot be replaced";
#else
    bool renamed = std::rename(pending->temporary.c_str(), pending->target.c_str()) == 0;
    const char *reason = std::strerror(errno);
#endif
    if (!renamed) {
        *error = "cannot replace " + pending->target + ": " + reason;
        discardPendingFile(pending);
        return false;
    }
    pending->temporary.clear();
    return true;
}

void discardPendingFile(PendingFile *pending) {
    pending->through = false;
    pending->bytes.clear();
    if (pending->temporary.empty()) return;
    std::remove(pending->temporary.c_str());
    pending->temporary.clear();
}
