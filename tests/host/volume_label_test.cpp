// The volume label behind the default title: the labels of FAT images made by mkfs.fat, of ISO
// 9660 (with and without Joliet) and UDF images built here, and the lookup through a made-up
// mount table.
#include "volume_label.h"

#include "host/run_disclist.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string image(size_t sectors) {
    return std::string(sectors * 2048, '\0');
}

void put(std::string &bytes, size_t at, const std::string &what) {
    bytes.replace(at, what.size(), what);
}

// A volume descriptor of ISO 9660 at sector.
void descriptor(std::string &bytes, size_t sector, int type, const std::string &identifier,
                const std::string &escape = "") {
    size_t at = sector * 2048;
    bytes[at] = char(type);
    put(bytes, at + 1, "CD001");
    bytes[at + 6] = 1;
    if (!identifier.empty()) put(bytes, at + 40, identifier);
    if (!escape.empty()) put(bytes, at + 88, escape);
}

std::string ucs2(const std::string &ascii, size_t characters) {
    std::string out;
    for (size_t i = 0; i < characters; ++i) {
        out += '\0';
        out += i < ascii.size() ? ascii[i] : ' ';
    }
    return out;
}

} // namespace

TEST(VolumeLabel, Iso9660PrefersTheJolietName) {
    ScratchDirectory scratch("label");
    std::string plain = image(20);
    descriptor(plain, 16, 1, "MY_DISC" + std::string(25, ' '));
    descriptor(plain, 17, 255, "");
    EXPECT_EQ("MY_DISC", readVolumeLabel(scratch.write("plain.iso", plain).string(), "iso9660"));

    std::string joliet = plain;
    descriptor(joliet, 17, 2, ucs2("My Disc", 16), "%/E");
    // "\u5317\u306E\u6D77" in UCS-2 after the ASCII part.
    put(joliet, 17 * 2048 + 40 + 14, std::string("\x53\x17\x30\x6E\x6D\x77", 6));
    descriptor(joliet, 18, 255, "");
    EXPECT_EQ("My Disc\xE5\x8C\x97\xE3\x81\xAE\xE6\xB5\xB7",
              readVolumeLabel(scratch.write("joliet.iso", joliet).string(), "iso9660"));

    EXPECT_EQ("", readVolumeLabel(scratch.write("none.iso", image(20)).string(), "iso9660"));
    EXPECT_EQ("", readVolumeLabel(scratch.write("short.iso", "CD001").string(), "iso9660"));
}

TEST(VolumeLabel, UdfLogicalVolumeName) {
    ScratchDirectory scratch("label");
    std::string udf = image(300);
    // The anchor at sector 256: tag 2, the main sequence of 4 sectors at sector 32.
    udf[256 * 2048] = 2;
    udf[256 * 2048 + 16] = char(4 * 2048 & 0xFF);
    udf[256 * 2048 + 17] = char((4 * 2048) >> 8);
    udf[256 * 2048 + 20] = 32;
    // A primary descriptor (tag 1), then the logical volume descriptor (tag 6).
    udf[32 * 2048] = 1;
    size_t lvd = 33 * 2048;
    udf[lvd] = 6;
    std::string name = "\x08Sommer 2024";
    put(udf, lvd + 84, name);
    udf[lvd + 84 + 127] = char(name.size());
    EXPECT_EQ("Sommer 2024", readVolumeLabel(scratch.write("disc.udf", udf).string(), "udf"));
    // In UTF-16 (compression 16).
    std::string wide = std::string("\x10", 1) + ucs2("Wide", 4);
    put(udf, lvd + 84, wide);
    udf[lvd + 84 + 127] = char(wide.size());
    EXPECT_EQ("Wide", readVolumeLabel(scratch.write("wide.udf", udf).string(), "udf"));
}

#if !defined(_WIN32)
TEST(VolumeLabel, FatImagesAndTheMountTable) {
    if (std::system("command -v mkfs.fat >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "mkfs.fat is missing (Debian dosfstools)";
    ScratchDirectory scratch("label");
    std::string fat12 = (scratch.path() / "floppy.img").string();
    std::string fat32 = (scratch.path() / "big disk.img").string();
    ASSERT_EQ(
        0,
        std::system(
            ("mkfs.fat -C -n 'SUMMER 24' " + quoteArgument(fat12) + " 1440 >/dev/null").c_str()));
    ASSERT_EQ(0, std::system(
                     ("mkfs.fat -F 32 -C -n ROADTRIP " + quoteArgument(fat32) + " 40000 >/dev/null")
                         .c_str()));
    EXPECT_EQ("SUMMER 24", readVolumeLabel(fat12, "vfat"));
    EXPECT_EQ("ROADTRIP", readVolumeLabel(fat32, "vfat"));
    std::string unlabelled = (scratch.path() / "plain.img").string();
    ASSERT_EQ(
        0, std::system(("mkfs.fat -C " + quoteArgument(unlabelled) + " 1440 >/dev/null").c_str()));
    EXPECT_EQ("", readVolumeLabel(unlabelled, "vfat"));

    std::string escapedFat32 = fat32;
    escapedFat32.replace(escapedFat32.find(' '), 1, "\\040");
    // A made-up mount table: the image mounted at a directory with a space in its name (escaped
    // as the kernel writes it), another volume at a directory below it, a later mount over an
    // earlier one, and types whose labels are not read.
    std::string table = "proc /proc proc rw 0 0\n"
                        "/dev/old /media/usb\\040stick ext4 rw 0 0\n" +
                        fat12 + " /media/usb\\040stick vfat rw 0 0\n" + "\\057big\\040disk " +
                        "/media/usb\\040stick/inner vfat rw 0 0\n" + escapedFat32 +
                        " /mnt/big\\040disk msdos rw 0 0\n" + fat12 + " /mnt/other ext4 rw 0 0\n";
    struct Case {
        const char *directory, *label;
    } cases[] = {
        {"/media/usb stick", "SUMMER 24"},
        {"/mnt/big disk", "ROADTRIP"},
        {"/media/usb stick/Album", ""},
        {"/media/usb stick/inner", ""},
        {"/mnt/other", ""},
        {"/", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.label, volumeLabelFromMounts(c.directory, table)) << c.directory;
}
#endif

TEST(VolumeLabel, TheDefaultTitleIsTheDirectorysName) {
    ScratchDirectory scratch("label");
    scratch.directory("Album/Disc 2");
    std::string album = (scratch.path() / "Album").string();
    EXPECT_EQ("Album", defaultTitle(album));
    EXPECT_EQ("Album", defaultTitle(album + "/"));
    EXPECT_EQ("Album", defaultTitle(album + "/Disc 2/.."));
    EXPECT_EQ("Disc 2", defaultTitle(album + "/Disc 2/."));
}
