#include "storage_medium.h"

#include "host_path.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fstream>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#endif

#if !defined(_WIN32)
namespace {

// File system magic numbers from statfs (linux/magic.h).
constexpr long iso9660Magic = 0x9660;
constexpr long udfMagic = 0x15013346;

// The block device's queue/rotational: 1 for a spinning disk. A partition has no queue of its
// own; its disk's is one directory up. Anything else (no block device: tmpfs, a network file
// system, FUSE) has no head to move.
bool isRotational(dev_t device) {
    std::string base =
        "/sys/dev/block/" + std::to_string(major(device)) + ":" + std::to_string(minor(device));
    for (const char *queue : {"/queue/rotational", "/../queue/rotational"}) {
        std::ifstream flag(base + queue);
        int rotational = 0;
        if (flag >> rotational) return rotational == 1;
    }
    return false;
}

} // namespace

bool isSingleHeadMedium(const std::string &directory) {
    struct statfs system;
    if (statfs(directory.c_str(), &system) == 0 &&
        (long(system.f_type) == iso9660Magic || long(system.f_type) == udfMagic))
        return true;
    struct stat status;
    return stat(directory.c_str(), &status) == 0 && isRotational(status.st_dev);
}
#else
bool isSingleHeadMedium(const std::string &directory) {
    // The root of the volume that holds the directory ("C:\", "\\server\share\").
    std::filesystem::path absolute = std::filesystem::absolute(hostPath(directory));
    wchar_t root[MAX_PATH];
    if (!GetVolumePathNameW(absolute.c_str(), root, MAX_PATH)) return false;
    return GetDriveTypeW(root) == DRIVE_CDROM;
}
#endif
