// Makes a benchmark tree: make_bench_tree DIR [COUNT] [library|mp3-plain|mp3-picture|ogg]
// (5000 files of the library mix by default), from the files under tests/data/.
#include "bench_tree.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char **argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr,
                     "usage: make_bench_tree DIR [COUNT] [library|mp3-plain|mp3-picture|ogg]\n");
        return 2;
    }
    int count = argc >= 3 ? std::atoi(argv[2]) : 5000;
    BenchTreeMix mix = BenchTreeMix::library;
    if (argc == 4) {
        if (std::strcmp(argv[3], "mp3-plain") == 0)
            mix = BenchTreeMix::mp3Plain;
        else if (std::strcmp(argv[3], "mp3-picture") == 0)
            mix = BenchTreeMix::mp3Picture;
        else if (std::strcmp(argv[3], "ogg") == 0)
            mix = BenchTreeMix::ogg;
        else if (std::strcmp(argv[3], "library") != 0) {
            std::fprintf(stderr, "make_bench_tree: unknown mix %s\n", argv[3]);
            return 2;
        }
    }
    BenchTreeCounts counts;
    std::string error;
    if (count <= 0 || !buildBenchTree(argv[1], count, mix, DISCLIST_TEST_DATA, &counts, &error)) {
        std::fprintf(stderr, "make_bench_tree: %s\n",
                     count <= 0 ? "COUNT must be positive" : error.c_str());
        return 1;
    }
    std::printf("%s: %d MP3 (%d with a picture), %d Ogg, %d other files\n", argv[1], counts.mp3,
                counts.mp3Picture, counts.ogg, counts.other);
    return 0;
}
