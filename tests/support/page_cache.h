// Dropping files from the system's cache (POSIX), so that a run reads them from the storage as
// a cold run would: a file just written is in the cache, and the host's read-ahead leaves a tree
// that is cached whole to the system.
#pragma once

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

// Writes the file's pages out and lets them go: false when the system keeps them.
inline bool dropFromPageCache(const std::filesystem::path &file) {
    int descriptor = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return false;
    fdatasync(descriptor);
    int result = posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
    close(descriptor);
    return result == 0;
}

inline bool dropFromPageCache(const std::vector<std::filesystem::path> &files) {
    for (const auto &file : files)
        if (!dropFromPageCache(file)) return false;
    return true;
}

// Every regular file under root (links not followed); false when one could not be dropped.
inline bool dropTreeFromPageCache(const std::filesystem::path &root) {
    std::error_code error;
    bool dropped = true;
    for (std::filesystem::recursive_directory_iterator walk(root, error), end;
         !error && walk != end; walk.increment(error))
        if (walk->symlink_status(error).type() == std::filesystem::file_type::regular)
            dropped &= dropFromPageCache(walk->path());
    return dropped && !error;
}
#endif
