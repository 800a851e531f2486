#include "volume_label.h"

#include "host_path.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <climits>
#include <cstdlib>
#endif

namespace fs = std::filesystem;

namespace {

// size bytes of the file at offset; fewer (or none) where it ends.
std::vector<unsigned char> readAt(std::ifstream &in, uint64_t offset, size_t size) {
    std::vector<unsigned char> bytes(size);
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(size));
    bytes.resize(in ? size : static_cast<size_t>(in.gcount()));
    return bytes;
}

unsigned little16(const unsigned char *p) {
    return p[0] | (p[1] << 8);
}
uint32_t little32(const unsigned char *p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

void appendUtf8(std::string &out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// UCS-2 or UTF-16, big-endian (Joliet, UDF), as UTF-8; a lone surrogate becomes U+FFFD.
std::string fromUtf16BigEndian(const unsigned char *p, size_t bytes) {
    std::string out;
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        uint32_t c = (p[i] << 8) | p[i + 1];
        if (c == 0) break;
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes) {
            uint32_t low = (p[i + 2] << 8) | p[i + 3];
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

// Latin-1 (a UDF dstring of 8-bit characters) as UTF-8.
std::string fromLatin1(const unsigned char *p, size_t bytes) {
    std::string out;
    for (size_t i = 0; i < bytes && p[i]; ++i) appendUtf8(out, p[i]);
    return out;
}

// A FAT label's bytes in the volume's OEM code page: ASCII as it stands, any other byte as
// U+FFFD, since the code page is not recorded on the volume.
std::string fromOem(const unsigned char *p, size_t bytes) {
    std::string out;
    for (size_t i = 0; i < bytes; ++i) {
        if (p[i] >= 0x80)
            out += "\xEF\xBF\xBD";
        else
            out += char(p[i]);
    }
    return out;
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

// ISO 9660: volume descriptors of 2048 bytes from sector 16 on, each "TYPE CD001 ...", up to
// the terminator (type 255). The primary descriptor (type 1) holds the volume identifier at
// byte 40, 32 characters padded with spaces; a Joliet descriptor (type 2 with the escape
// sequence "%/@", "%/C" or "%/E" at byte 88) holds it in UCS-2 big-endian, which keeps the
// letter case and characters beyond ASCII, and is preferred.
std::string iso9660Label(std::ifstream &in) {
    std::string primary;
    for (uint64_t sector = 16; sector < 16 + 64; ++sector) {
        std::vector<unsigned char> d = readAt(in, sector * 2048, 2048);
        if (d.size() < 2048 || std::string(d.begin() + 1, d.begin() + 6) != "CD001") break;
        if (d[0] == 255) break;
        if (d[0] == 1 && primary.empty())
            primary = trimmed(std::string(d.begin() + 40, d.begin() + 72));
        if (d[0] == 2 && d[88] == '%' && d[89] == '/' &&
            (d[90] == '@' || d[90] == 'C' || d[90] == 'E')) {
            std::string joliet = trimmed(fromUtf16BigEndian(&d[40], 32));
            if (!joliet.empty()) return joliet;
        }
    }
    return primary;
}

// UDF: the anchor volume descriptor pointer (tag 2) at sector 256 points to the main volume
// descriptor sequence (its length at byte 16, its first sector at byte 20); there the logical
// volume descriptor (tag 6) holds the volume's name at byte 84, a 128-byte dstring: a
// compression byte (8: Latin-1, 16: UTF-16 big-endian), the characters, and at byte 127 the
// length used, compression byte included. Sectors are 2048 bytes on discs, 512 on disks.
std::string udfLabel(std::ifstream &in) {
    for (uint64_t sectorSize : {2048u, 512u, 4096u}) {
        std::vector<unsigned char> anchor = readAt(in, 256 * sectorSize, 512);
        if (anchor.size() < 512 || little16(&anchor[0]) != 2) continue;
        uint64_t length = little32(&anchor[16]);
        uint64_t first = little32(&anchor[20]);
        for (uint64_t i = 0; i < length / sectorSize && i < 64; ++i) {
            std::vector<unsigned char> d = readAt(in, (first + i) * sectorSize, 512);
            if (d.size() < 512) break;
            unsigned tag = little16(&d[0]);
            if (tag == 8) break; // terminating descriptor
            if (tag != 6) continue;
            const unsigned char *name = &d[84];
            size_t used = name[127];
            if (used < 1 || used > 127) return std::string();
            if (name[0] == 8) return trimmed(fromLatin1(name + 1, used - 1));
            if (name[0] == 16) return trimmed(fromUtf16BigEndian(name + 1, used - 1));
            return std::string();
        }
    }
    return std::string();
}

// FAT: the label is the root directory's entry with the volume-label attribute (0x08, not a
// long-name part, 0x0F), which is what systems change; else the boot sector's copy (FAT12/16
// at byte 43, FAT32 at byte 71, each after the extended signature 0x29). "NO NAME" is none.
// Boot sector: bytes per sector at 11, sectors per cluster at 13, reserved sectors at 14,
// number of FATs at 16, root entries at 17, sectors per FAT at 22 (0 on FAT32: then at 36, and
// the root directory's first cluster at 44).
std::string fatLabel(std::ifstream &in) {
    std::vector<unsigned char> boot = readAt(in, 0, 512);
    if (boot.size() < 512 || boot[510] != 0x55 || boot[511] != 0xAA) return std::string();
    unsigned bytesPerSector = little16(&boot[11]);
    unsigned sectorsPerCluster = boot[13];
    unsigned reserved = little16(&boot[14]);
    unsigned fats = boot[16];
    unsigned rootEntries = little16(&boot[17]);
    uint32_t fatSectors = little16(&boot[22]);
    bool fat32 = fatSectors == 0;
    if (fat32) fatSectors = little32(&boot[36]);
    if (bytesPerSector < 512 || sectorsPerCluster == 0 || fats == 0) return std::string();

    uint64_t rootStart = uint64_t(reserved + uint64_t(fats) * fatSectors) * bytesPerSector;
    size_t rootBytes = size_t(rootEntries) * 32;
    if (fat32) {
        uint32_t cluster = little32(&boot[44]);
        rootStart += uint64_t(cluster - 2) * sectorsPerCluster * bytesPerSector;
        rootBytes = size_t(sectorsPerCluster) * bytesPerSector;
    }
    std::vector<unsigned char> root = readAt(in, rootStart, rootBytes < 65536 ? rootBytes : 65536);
    for (size_t at = 0; at + 32 <= root.size(); at += 32) {
        const unsigned char *entry = &root[at];
        if (entry[0] == 0) break;
        if (entry[0] == 0xE5 || entry[11] == 0x0F || !(entry[11] & 0x08)) continue;
        return trimmed(fromOem(entry, 11));
    }
    size_t signature = fat32 ? 66 : 38;
    if (boot[signature] != 0x29) return std::string();
    std::string label = trimmed(fromOem(&boot[signature + 5], 11));
    return label == "NO NAME" ? std::string() : label;
}

} // namespace

std::string readVolumeLabel(const std::string &source, const std::string &type) {
    std::ifstream in(hostPath(source), std::ios::binary);
    if (!in) return std::string();
    if (type == "iso9660" || type == "fuse.fuseiso") return iso9660Label(in);
    if (type == "udf") return udfLabel(in);
    if (type == "vfat" || type == "msdos" || type == "fat") return fatLabel(in);
    return std::string();
}

#if !defined(_WIN32)
namespace {

// A mount table's field with its octal escapes ("\040" for a space) undone.
std::string unescapedField(const std::string &field) {
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        bool octal = field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' &&
                     field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
                     field[i + 3] >= '0' && field[i + 3] <= '7';
        if (octal) {
            out +=
                char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::string readWhole(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The image that a fuseiso process serves at mountPoint: fuseiso is started as
// "fuseiso [-n] [-p] [-c CHARSET] [-o OPTIONS] IMAGE MOUNTPOINT", often with relative paths,
// and keeps IMAGE open, so the process whose mount-point operand names mountPoint gives the
// image by its open file of that name.
std::string fuseisoImage(const std::string &mountPoint) {
    std::error_code ec;
    for (const auto &process : fs::directory_iterator("/proc", ec)) {
        std::string pid = process.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string commandLine = readWhole(process.path() / "cmdline");
        std::vector<std::string> words;
        for (size_t at = 0; at < commandLine.size();) {
            size_t end = commandLine.find('\0', at);
            if (end == std::string::npos) end = commandLine.size();
            words.push_back(commandLine.substr(at, end - at));
            at = end + 1;
        }
        if (words.empty() || fs::path(words[0]).filename() != "fuseiso") continue;
        std::vector<std::string> operands;
        for (size_t i = 1; i < words.size(); ++i) {
            if (words[i] == "-c" || words[i] == "-o")
                ++i;
            else if (!words[i].empty() && words[i][0] != '-')
                operands.push_back(words[i]);
        }
        if (operands.size() < 2) continue;
        fs::path image = fs::path(operands[0]).lexically_normal();
        fs::path named = fs::path(operands[1]).lexically_normal();
        if (named.filename().empty()) named = named.parent_path();
        std::string where = named.string();
        bool same = named.is_absolute()
                        ? where == mountPoint
                        : mountPoint.size() > where.size() &&
                              mountPoint.compare(mountPoint.size() - where.size(), where.size(),
                                                 where) == 0 &&
                              mountPoint[mountPoint.size() - where.size() - 1] == '/';
        if (!same) continue;
        for (const auto &open : fs::directory_iterator(process.path() / "fd", ec)) {
            fs::path target = fs::read_symlink(open.path(), ec);
            if (ec) continue;
            std::string t = target.string(), i = image.string();
            if (t == i ||
                (t.size() > i.size() && t.compare(t.size() - i.size(), i.size(), i) == 0 &&
                 t[t.size() - i.size() - 1] == '/'))
                return open.path().string(); // opens the image itself
        }
    }
    return std::string();
}

// The label that udev's /dev/disk/by-label gives the device source, names escaped as "\x20".
std::string labelByUdev(const std::string &source) {
    std::error_code ec;
    fs::path device = fs::canonical(source, ec);
    if (ec) return std::string();
    for (const auto &link : fs::directory_iterator("/dev/disk/by-label", ec)) {
        std::error_code ignored;
        if (fs::canonical(link.path(), ignored) != device) continue;
        std::string name = link.path().filename().string(), label;
        for (size_t i = 0; i < name.size(); ++i) {
            if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
                label += char(std::stoi(name.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else {
                label += name[i];
            }
        }
        return label;
    }
    return std::string();
}

} // namespace

std::string volumeLabelFromMounts(const std::string &directory, const std::string &mountTable) {
    std::string source, type;
    std::istringstream lines(mountTable);
    std::string line;
    // The last mount at the directory is the one that shows there.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string fieldSource, fieldMountPoint, fieldType;
        if (!(fields >> fieldSource >> fieldMountPoint >> fieldType)) continue;
        if (unescapedField(fieldMountPoint) != directory) continue;
        source = unescapedField(fieldSource);
        type = fieldType;
    }
    if (type.empty()) return std::string();
    if (type == "fuse.fuseiso") {
        std::string image = fuseisoImage(directory);
        return image.empty() ? std::string() : readVolumeLabel(image, type);
    }
    if (type != "iso9660" && type != "udf" && type != "vfat" && type != "msdos")
        return std::string();
    std::string label = readVolumeLabel(source, type);
    return label.empty() ? labelByUdev(source) : label;
}

std::string volumeLabel(const std::string &directory) {
    char resolved[PATH_MAX];
    if (!realpath(directory.c_str(), resolved)) return std::string();
    return volumeLabelFromMounts(resolved, readWhole("/proc/self/mounts"));
}
#else
std::string volumeLabel(const std::string &directory) {
    std::error_code ec;
    fs::path path = fs::absolute(hostPath(directory), ec);
    if (ec) return std::string();
    std::wstring wanted = path.lexically_normal().native();
    if (wanted.empty() || wanted.back() != L'\\') wanted += L'\\';
    wchar_t root[MAX_PATH + 1];
    if (!GetVolumePathNameW(wanted.c_str(), root, MAX_PATH + 1)) return std::string();
    if (lstrcmpiW(root, wanted.c_str()) != 0) return std::string();
    wchar_t label[MAX_PATH + 1];
    if (!GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0))
        return std::string();
    return hostText(fs::path(label));
}
#endif

std::string defaultTitle(const std::string &directory) {
    std::string label = volumeLabel(directory);
    if (!label.empty()) return label;
    std::error_code ec;
    fs::path path = fs::absolute(hostPath(directory), ec);
    if (ec) path = hostPath(directory);
    path = path.lexically_normal();
    fs::path name = path.filename();
    if (name.empty()) name = path.parent_path().filename();
    if (name.empty() || name == "." || name == "..") return directory; // a root: as typed
    return hostText(name);
}
