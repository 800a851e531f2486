// The benchmarks' peer: walks a tree as disclist does and, for every ".mp3" and ".ogg" file,
// reads with TagLib what the renamers use (title, artist, album, year, track, bitrate and
// length), printing one line per file: taglib_lister [--io] DIR; with --io it ends by printing
// to standard error the bytes it read ("rchar N", from /proc/self/io). Linked against TagLib for
// the benchmarks only; nothing of the plug-ins or of disclist uses it.
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

bool endsWithIgnoringCase(const std::string &name, const char *suffix) {
    size_t length = std::char_traits<char>::length(suffix);
    if (name.size() < length) return false;
    for (size_t i = 0; i < length; ++i) {
        char c = name[name.size() - length + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    bool io = argc == 3 && std::strcmp(argv[1], "--io") == 0;
    if (argc != 2 && !io) {
        std::fprintf(stderr, "usage: taglib_lister [--io] DIR\n");
        return 2;
    }
    const char *root = argv[argc - 1];
    long files = 0, audio = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        ++files;
        // Type and size of every entry, as the listing shows them.
        fs::file_status status = it->symlink_status(ec);
        uintmax_t size = fs::is_regular_file(status) ? it->file_size(ec) : 0;
        const std::string name = it->path().filename().string();
        if (!fs::is_regular_file(status) ||
            !(endsWithIgnoringCase(name, ".mp3") || endsWithIgnoringCase(name, ".ogg"))) {
            std::printf("%s\t%ju\n", name.c_str(), size);
            continue;
        }
        TagLib::FileRef file(it->path().c_str(), true, TagLib::AudioProperties::Average);
        if (file.isNull() || !file.tag()) {
            std::printf("%s\t%ju\n", name.c_str(), size);
            continue;
        }
        ++audio;
        const TagLib::Tag *tag = file.tag();
        const TagLib::AudioProperties *properties = file.audioProperties();
        int bitrate = properties ? properties->bitrate() : 0;
        int seconds = properties ? properties->lengthInSeconds() : 0;
        std::printf("%s\t%s\t%s\t%s\t%u\t%u\t%dKbps\t%d:%02d\n", name.c_str(),
                    tag->title().toCString(true), tag->artist().toCString(true),
                    tag->album().toCString(true), tag->year(), tag->track(), bitrate, seconds / 60,
                    seconds % 60);
    }
    std::fprintf(stderr, "taglib_lister: %ld entries, %ld audio files read\n", files, audio);
    if (io) {
        std::ifstream counters("/proc/self/io");
        std::string name;
        unsigned long long value = 0;
        while (counters >> name >> value)
            if (name == "rchar:") std::fprintf(stderr, "rchar %llu\n", value);
    }
    return ec ? 1 : 0;
}
