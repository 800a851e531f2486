#include "output_file.h"

#include "host_path.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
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

} // namespace

bool writePendingFile(const std::string &target, const std::string &bytes, bool textMode,
                      PendingFile *pending, std::string *error) {
    pending->target = target;
    pending->temporary.clear();
    // Caught here rather than at the rename, before anything else (the settings) is saved.
    std::error_code ec;
    if (std::filesystem::is_directory(hostPath(target), ec)) {
        *error = "cannot write " + target + ": it is a directory";
        return false;
    }
    pending->temporary = temporaryName(target);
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
    if (pending->temporary.empty()) return;
    std::remove(pending->temporary.c_str());
    pending->temporary.clear();
}
