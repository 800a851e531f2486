// A library tree for the benchmarks: music folders of MP3 and Ogg Vorbis files with the usual
// companions (cover pictures, text files, playlists), made from the small real files under
// tests/data/. The same count always gives the same tree, byte for byte.
#pragma once

#include <string>

struct BenchTreeCounts {
    int mp3 = 0;        // every MP3 file
    int mp3Picture = 0; // those whose version 2 tag holds a cover picture of 100 KB to 1 MB
    int ogg = 0;
    int other = 0;
};

// Which files a tree holds. A mix of every kind, or a tree of one kind only, for the
// figures per kind of file.
enum class BenchTreeMix {
    library,    // 60% MP3 (a fifth with a picture), 25% Ogg Vorbis, 15% other files
    mp3Plain,   // MP3 with version 1 and version 2 tags, no picture
    mp3Picture, // MP3 whose version 2 tag (and no version 1 tag) holds a large picture
    ogg,        // Ogg Vorbis
};

// Makes fileCount files below root, which must not exist yet or be empty, in nested folders
// (artist, album, sometimes a disc folder). dataDirectory holds the source files. False with
// *error when a source is missing or a file cannot be written.
bool buildBenchTree(const std::string &root, int fileCount, BenchTreeMix mix,
                    const std::string &dataDirectory, BenchTreeCounts *counts, std::string *error);

// The benchmarks' default: a 5,000-file library tree at root, from the files under tests/data/.
// False, with a line on standard error that starts with program, when it cannot be made.
bool buildLibraryTree(const std::string &root, const char *program);
