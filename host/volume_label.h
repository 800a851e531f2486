// The label of the volume whose root a directory is, for the listing's default title.
//
// Linux: the mount table names the volume mounted at the directory, its type and its source;
// the label is read from the volume's own bytes where the source can be read (an image file, or
// a device the user may read), from the fuseiso process that serves an ISO image mounted with
// fuseiso, and else from the links that udev keeps in /dev/disk/by-label. ISO 9660 (the Joliet
// name where there is one), UDF and FAT volumes are read. Windows: GetVolumeInformationW.
#pragma once

#include <string>

// The listing's default title: the label of the volume whose root directory is, else the name
// of directory (its last component, "." and ".." resolved: never "." or empty). Host text.
std::string defaultTitle(const std::string &directory);

// The label of the volume whose root directory is; empty when it is no volume's root or has no
// label that can be read.
std::string volumeLabel(const std::string &directory);

#if !defined(_WIN32)
// The same against a mount table in the format of /proc/self/mounts ("SOURCE MOUNTPOINT TYPE
// OPTIONS 0 0", with "\040" for a space and the other octal escapes), for the tests.
// directory must be absolute and normal (as realpath gives it).
std::string volumeLabelFromMounts(const std::string &directory, const std::string &mountTable);
#endif

// The label in the first bytes of a volume (a device or an image file) of the given type
// (Linux's names: "iso9660", "udf", "vfat", "msdos"); empty when it holds none. As UTF-8.
std::string readVolumeLabel(const std::string &source, const std::string &type);
