#include "replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

ReplaceCheckpoint checkpoint = nullptr;

void reach(const char *step) {
    if (checkpoint) checkpoint(step);
}

// "FILE.tmp-PID-RANDOM": the process number keeps two running processes apart, the random part
// two tries of one process; creating it exclusively settles any remaining clash.
std::string temporaryName(const std::string &file, std::mt19937 &random) {
    char suffix[48];
#if defined(_WIN32)
    unsigned long process = GetCurrentProcessId();
#else
    unsigned long process = static_cast<unsigned long>(getpid());
#endif
    std::snprintf(suffix, sizeof suffix, ".tmp-%lu-%08x", process, static_cast<unsigned>(random()));
    return file + suffix;
}

std::string systemError(int number) {
    return std::strerror(number);
}

#if defined(_WIN32)

bool writeAndSync(const std::string &temporary, const std::string &bytes, std::string *error) {
    FILE *out = std::fopen(temporary.c_str(), "wbx");
    if (!out) {
        *error = "cannot create " + temporary + ": " + systemError(errno);
        return false;
    }
    reach("created");
    size_t half = bytes.size() / 2;
    bool written = std::fwrite(bytes.data(), 1, half, out) == half;
    reach("half-written");
    written = written &&
              std::fwrite(bytes.data() + half, 1, bytes.size() - half, out) == bytes.size() - half;
    written = std::fflush(out) == 0 && written;
    reach("written");
    written = _commit(_fileno(out)) == 0 && written;
    written = std::fclose(out) == 0 && written;
    if (!written) {
        std::remove(temporary.c_str());
        *error = "cannot write " + temporary;
        return false;
    }
    reach("synced");
    return true;
}

bool moveOver(const std::string &temporary, const std::string &target, std::string *error) {
    if (!MoveFileExA(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        *error = "cannot replace " + target + ": error " + std::to_string(GetLastError());
        return false;
    }
    reach("renamed");
    return true;
}

#else

bool writeAll(int fd, const char *data, size_t size) {
    while (size > 0) {
        ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

bool writeAndSync(const std::string &temporary, const std::string &bytes, const std::string &target,
                  std::string *error) {
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = "cannot create " + temporary + ": " + systemError(errno);
        return false;
    }
    reach("created");
    // The old file's permission bits (a private settings file stays private).
    struct stat old;
    if (::stat(target.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
    size_t half = bytes.size() / 2;
    bool written = writeAll(fd, bytes.data(), half);
    reach("half-written");
    written = written && writeAll(fd, bytes.data() + half, bytes.size() - half);
    int failure = errno;
    reach("written");
    if (written && ::fsync(fd) != 0) {
        written = false;
        failure = errno;
    }
    if (::close(fd) != 0 && written) {
        written = false;
        failure = errno;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        *error = "cannot write " + temporary + ": " + systemError(failure);
        return false;
    }
    reach("synced");
    return true;
}

bool moveOver(const std::string &temporary, const std::string &target, std::string *error) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        *error = "cannot replace " + target + ": " + systemError(errno);
        return false;
    }
    reach("renamed");
    // The rename is an entry of the directory: flushed with it.
    fs::path directory = fs::path(target).parent_path();
    if (directory.empty()) directory = ".";
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        int failure = errno;
        if (fd >= 0) ::close(fd);
        *error = "cannot flush the directory of " + target + ": " + systemError(failure);
        return false;
    }
    ::close(fd);
    return true;
}

#endif

} // namespace

std::string resolvedTarget(const std::string &file) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(fs::path(file), ec))) return file;
    fs::path target = fs::weakly_canonical(fs::path(file), ec);
    return ec ? file : target.string();
}

void setReplaceCheckpoint(ReplaceCheckpoint newCheckpoint) {
    checkpoint = newCheckpoint;
}

bool replaceFile(const std::string &file, const std::string &bytes, std::string *error) {
    std::string target = resolvedTarget(file);
    std::random_device seed;
    std::mt19937 random(seed());
    std::string temporary;
    for (int attempt = 0;; ++attempt) {
        temporary = temporaryName(target, random);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(fs::path(temporary), ec)) || attempt == 16) break;
    }
#if defined(_WIN32)
    bool written = writeAndSync(temporary, bytes, error);
#else
    bool written = writeAndSync(temporary, bytes, target, error);
#endif
    // A temporary file that could not be written is gone already; one that could not be
    // renamed is removed here (after the rename its name is free: it holds our process number).
    if (!written) return false;
    if (!moveOver(temporary, target, error)) {
        std::remove(temporary.c_str());
        return false;
    }
    reach("done");
    return true;
}
