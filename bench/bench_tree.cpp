#include "bench_tree.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

typedef std::vector<unsigned char> Bytes;

bool readWhole(const fs::path &path, Bytes *bytes, std::string *error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read " + path.string();
        return false;
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeWhole(const fs::path &path, const Bytes &bytes, std::string *error) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

void append(Bytes &bytes, const void *data, size_t length) {
    const unsigned char *from = static_cast<const unsigned char *>(data);
    bytes.insert(bytes.end(), from, from + length);
}

void appendText(Bytes &bytes, const std::string &text) {
    append(bytes, text.data(), text.size());
}

// Four 7-bit groups, most significant first: the sizes of a version 2 tag header and of a
// version 2.4 frame header.
void appendSyncsafe(Bytes &bytes, uint32_t value) {
    for (int shift = 21; shift >= 0; shift -= 7) bytes.push_back((value >> shift) & 0x7F);
}

void appendBigEndian(Bytes &bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back((value >> shift) & 0xFF);
}

// One frame: a 4-letter identifier, the size of the body (plain 32 bits in version 2.3,
// syncsafe in 2.4), two flag bytes, the body.
void appendFrame(Bytes &tag, int major, const char *id, const Bytes &body) {
    append(tag, id, 4);
    if (major == 4)
        appendSyncsafe(tag, uint32_t(body.size()));
    else
        appendBigEndian(tag, uint32_t(body.size()));
    tag.push_back(0);
    tag.push_back(0);
    append(tag, body.data(), body.size());
}

// A text frame: encoding byte 0 (Latin-1; the texts here are ASCII), then the text.
void appendTextFrame(Bytes &tag, int major, const char *id, const std::string &text) {
    Bytes body{0};
    appendText(body, text);
    appendFrame(tag, major, id, body);
}

struct SongTags {
    std::string title, artist, album, year;
    int track;
};

// A picture frame: encoding 0, MIME type, picture type 3 (front cover), an empty
// description, then the picture: a JPEG start marker and noise, which does not compress.
void appendPictureFrame(Bytes &tag, int major, size_t pictureSize, std::mt19937 &random) {
    Bytes body{0};
    appendText(body, "image/jpeg");
    body.push_back(0);
    body.push_back(3);
    body.push_back(0);
    const unsigned char jpegStart[] = {0xFF, 0xD8, 0xFF, 0xE0};
    append(body, jpegStart, sizeof jpegStart);
    size_t start = body.size();
    body.resize(start + pictureSize - sizeof jpegStart);
    for (size_t at = start; at < body.size(); ++at) body[at] = (unsigned char)(random() >> 24);
    appendFrame(tag, major, "APIC", body);
}

// A version 2 tag as common taggers write it: the song's text frames among a comment, a
// genre, an encoder setting and private data, an optional picture before or after the texts,
// then padding.
Bytes makeId3v2(int major, const SongTags &song, size_t pictureSize, bool pictureFirst,
                std::mt19937 &random) {
    Bytes frames;
    if (pictureSize && pictureFirst) appendPictureFrame(frames, major, pictureSize, random);
    appendTextFrame(frames, major, "TIT2", song.title);
    appendTextFrame(frames, major, "TPE1", song.artist);
    appendTextFrame(frames, major, "TALB", song.album);
    appendTextFrame(frames, major, major == 4 ? "TDRC" : "TYER", song.year);
    appendTextFrame(frames, major, "TRCK", std::to_string(song.track) + "/14");
    appendTextFrame(frames, major, "TCON", "Rock");
    Bytes comment{0};
    appendText(comment, "eng");
    comment.push_back(0);
    appendText(comment, "Ripped for the benchmark library, track " + std::to_string(song.track));
    appendFrame(frames, major, "COMM", comment);
    appendTextFrame(frames, major, "TSSE", "LAME 64bits version 3.100");
    Bytes privateData;
    appendText(privateData, "WM/MediaClassPrimaryID");
    privateData.push_back(0);
    for (int i = 0; i < 16; ++i) privateData.push_back((unsigned char)(random() >> 24));
    appendFrame(frames, major, "PRIV", privateData);
    if (pictureSize && !pictureFirst) appendPictureFrame(frames, major, pictureSize, random);
    frames.resize(frames.size() + 1024); // padding

    Bytes tag;
    appendText(tag, "ID3");
    tag.push_back((unsigned char)major);
    tag.push_back(0);
    tag.push_back(0);
    appendSyncsafe(tag, uint32_t(frames.size()));
    append(tag, frames.data(), frames.size());
    return tag;
}

// The 128-byte version 1.1 tag: "TAG", title, artist, album (30 bytes each), year (4),
// comment (28), a zero byte, the track, the genre.
Bytes makeId3v1(const SongTags &song) {
    Bytes tag(128, 0);
    std::memcpy(tag.data(), "TAG", 3);
    auto put = [&](size_t offset, size_t width, const std::string &text) {
        std::memcpy(tag.data() + offset, text.data(), text.size() < width ? text.size() : width);
    };
    put(3, 30, song.title);
    put(33, 30, song.artist);
    put(63, 30, song.album);
    put(93, 4, song.year);
    put(97, 28, "benchmark library");
    tag[126] = (unsigned char)song.track;
    tag[127] = 17;
    return tag;
}

struct Sources {
    std::vector<Bytes> mp3Audio; // untagged streams
    std::vector<Bytes> ogg;
};

bool loadSources(const fs::path &data, Sources *sources, std::string *error) {
    const char *const mp3Names[] = {"cbr-mpeg1.mp3", "vbr-xing-mpeg1.mp3",
                                    "mpeg2-22khz-padding.mp3", "mono-mpeg1.mp3",
                                    "vbr-xing-mpeg2.mp3"};
    // The long comment runs its header onto a third page; the untitled file yields no title.
    const char *const oggNames[] = {"vorbis_upper_case.ogg", "vorbis_lower_case.ogg",
                                    "vorbis_upper_case.ogg", "vorbis_long_comment.ogg",
                                    "vorbis_lower_case.ogg", "vorbis_untitled.ogg"};
    for (const char *name : mp3Names) {
        sources->mp3Audio.emplace_back();
        if (!readWhole(data / name, &sources->mp3Audio.back(), error)) return false;
    }
    for (const char *name : oggNames) {
        sources->ogg.emplace_back();
        if (!readWhole(data / name, &sources->ogg.back(), error)) return false;
    }
    return true;
}

enum class FileKind { mp3, ogg, other };

// Out of every 20 files of the library mix: 12 MP3, 5 Ogg, 3 others.
FileKind kindOf(int index, BenchTreeMix mix) {
    switch (mix) {
    case BenchTreeMix::mp3Plain:
    case BenchTreeMix::mp3Picture:
        return FileKind::mp3;
    case BenchTreeMix::ogg:
        return FileKind::ogg;
    case BenchTreeMix::library:
        break;
    }
    int slot = index % 20;
    if (slot < 12) return FileKind::mp3;
    if (slot < 17) return FileKind::ogg;
    return FileKind::other;
}

} // namespace

bool buildBenchTree(const std::string &rootText, int fileCount, BenchTreeMix mix,
                    const std::string &dataDirectory, BenchTreeCounts *counts, std::string *error) {
    *counts = BenchTreeCounts();
    fs::path root(rootText);
    std::error_code ec;
    if (fs::exists(root, ec) && !fs::is_empty(root, ec)) {
        *error = rootText + " exists and is not empty";
        return false;
    }
    fs::create_directories(root, ec);
    Sources sources;
    if (!loadSources(dataDirectory, &sources, error)) return false;

    std::mt19937 random(20261212);
    const int filesPerAlbum = 14, albumsPerArtist = 4;
    int mp3Index = 0, oggIndex = 0;
    for (int index = 0; index < fileCount; ++index) {
        int album = index / filesPerAlbum, inAlbum = index % filesPerAlbum;
        int artist = album / albumsPerArtist;
        char artistName[64], albumName[64];
        std::snprintf(artistName, sizeof artistName, "Artist %03d", artist);
        std::snprintf(albumName, sizeof albumName, "Album %02d (%d)", album % albumsPerArtist,
                      1990 + album % 30);
        fs::path folder = root / artistName / albumName;
        // Every third album comes on two discs.
        if (album % 3 == 2) folder /= (inAlbum < filesPerAlbum / 2) ? "CD1" : "CD2";
        fs::create_directories(folder, ec);
        if (ec) {
            *error = "cannot make " + folder.string() + ": " + ec.message();
            return false;
        }

        SongTags song;
        song.track = inAlbum + 1;
        song.title = "Song " + std::to_string(index) + " of the Library";
        song.artist = artistName;
        song.album = albumName;
        song.year = std::to_string(1990 + album % 30);
        char fileName[96];
        Bytes bytes;
        switch (kindOf(index, mix)) {
        case FileKind::mp3: {
            const Bytes &audio = sources.mp3Audio[mp3Index % sources.mp3Audio.size()];
            // Tag layout by turn: version 1 only, 2.3, 2.4, 2.3 and version 1; a fifth carry a
            // picture in a version 2 tag (a version 1 only file gets a 2.4 tag for it).
            int layout = mp3Index % 4;
            bool picture = mix == BenchTreeMix::mp3Picture ||
                           (mix == BenchTreeMix::library && mp3Index % 5 == 4);
            if (mix == BenchTreeMix::mp3Picture) layout = 1 + mp3Index % 2; // no version 1
            size_t pictureSize = 0;
            if (picture) {
                pictureSize = 100 * 1024 + random() % (900 * 1024);
                if (layout == 0) layout = 2;
            }
            bool pictureFirst = (mp3Index / 5) % 2 == 0;
            if (layout != 0) {
                int major = (layout == 2) ? 4 : 3;
                bytes = makeId3v2(major, song, pictureSize, pictureFirst, random);
            }
            append(bytes, audio.data(), audio.size());
            if (layout == 0 || layout == 3) {
                Bytes v1 = makeId3v1(song);
                append(bytes, v1.data(), v1.size());
            }
            std::snprintf(fileName, sizeof fileName, "%02d %s.mp3", song.track, song.title.c_str());
            ++counts->mp3;
            if (picture) ++counts->mp3Picture;
            ++mp3Index;
            break;
        }
        case FileKind::ogg: {
            bytes = sources.ogg[oggIndex % sources.ogg.size()];
            std::snprintf(fileName, sizeof fileName, "%02d %s.ogg", song.track, song.title.c_str());
            ++counts->ogg;
            ++oggIndex;
            break;
        }
        case FileKind::other: {
            // Cover pictures, notes and playlists, none of them opened by a renamer.
            int which = index % 3;
            size_t size = which == 0 ? 20000 + random() % 180000 : 200 + random() % 4000;
            bytes.resize(size);
            for (unsigned char &byte : bytes) byte = (unsigned char)(random() >> 24);
            const char *const names[] = {"folder.jpg", "notes.txt", "playlist.m3u"};
            std::snprintf(fileName, sizeof fileName, "%s", names[which]);
            // One of each per folder at most: number the later ones.
            if (fs::exists(folder / fileName))
                std::snprintf(fileName, sizeof fileName, "%d %s", index, names[which]);
            ++counts->other;
            break;
        }
        }
        if (!writeWhole(folder / fileName, bytes, error)) return false;
    }
    return true;
}

bool buildLibraryTree(const std::string &root, const char *program) {
    BenchTreeCounts counts;
    std::string error;
    if (buildBenchTree(root, 5000, BenchTreeMix::library, DISCLIST_TEST_DATA, &counts, &error))
        return true;
    std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    return false;
}
