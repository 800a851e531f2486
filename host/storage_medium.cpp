#include "storage_medium.h"

#include "host_path.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#endif

#if !defined(_WIN32)
namespace {

// File system magic numbers from statfs (linux/magic.h, and the client modules' own).
constexpr long iso9660Magic = 0x9660;
constexpr long udfMagic = 0x15013346;
constexpr long fuseMagic = 0x65735546;
constexpr long networkMagics[] = {
    0x6969,     // NFS
    0x517B,     // SMB (the old client)
    0xFF534D42, // CIFS
    0xFE534D42, // SMB2 and 3
    0x01021997, // 9P
    0x00C36400, // Ceph
    0x6B414653, // AFS
    0x47504653, // GPFS
    0x0BD00BD0, // Lustre
};

// The type of the mount that holds device, from /proc/self/mountinfo: each line is "ID PARENT
// MAJOR:MINOR ROOT POINT OPTIONS [TAGS...] - TYPE SOURCE ...". Empty when it is not there.
std::string mountType(dev_t device) {
    std::ifstream mounts("/proc/self/mountinfo");
    const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    for (std::string line; std::getline(mounts, line);) {
        std::istringstream fields(line);
        std::string id, parent, numbers, field;
        if (!(fields >> id >> parent >> numbers) || numbers != wanted) continue;
        while (fields >> field && field != "-") {
        }
        std::string type;
        if (fields >> type) return type;
    }
    return {};
}

} // namespace

bool isSingleHeadMedium(const std::string &directory) {
    struct statfs system;
    if (statfs(directory.c_str(), &system) == 0 &&
        (long(system.f_type) == iso9660Magic || long(system.f_type) == udfMagic))
        return true;
    // A FUSE view of a disc image answers every request from one image file, one request after
    // another: reads ahead only queue before the plug-ins' own.
    struct stat status;
    return stat(directory.c_str(), &status) == 0 && mountType(status.st_dev) == "fuse.fuseiso";
}

bool isNetworkShare(const std::string &directory) {
    struct statfs system;
    if (statfs(directory.c_str(), &system) != 0) return false;
    for (long magic : networkMagics)
        if (long(system.f_type) == magic) return true;
    if (long(system.f_type) != fuseMagic) return false;
    // FUSE: sshfs, rclone and their like reach across a network; a block device's file system
    // (fuseblk: NTFS, exFAT) and a disc image's view do not.
    struct stat status;
    if (stat(directory.c_str(), &status) != 0) return false;
    std::string type = mountType(status.st_dev);
    return type.compare(0, 5, "fuse.") == 0 && type != "fuse.fuseiso";
}
#else
bool isSingleHeadMedium(const std::string &directory) {
    // The root of the volume that holds the directory ("C:\", "\\server\share\").
    std::filesystem::path absolute = std::filesystem::absolute(hostPath(directory));
    wchar_t root[MAX_PATH];
    if (!GetVolumePathNameW(absolute.c_str(), root, MAX_PATH)) return false;
    return GetDriveTypeW(root) == DRIVE_CDROM;
}

bool isNetworkShare(const std::string &directory) {
    std::filesystem::path absolute = std::filesystem::absolute(hostPath(directory));
    wchar_t root[MAX_PATH];
    if (!GetVolumePathNameW(absolute.c_str(), root, MAX_PATH)) return false;
    return GetDriveTypeW(root) == DRIVE_REMOTE;
}
#endif
