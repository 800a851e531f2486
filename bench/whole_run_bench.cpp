// The whole run against TagLib: disclist with brenvo, tesmer and quorrel over a 5,000-file
// library tree, and taglib_lister reading the same tags and audio properties of the same tree,
// in turn, on a warm cache. Prints both medians and the median of the ratios; the target is a
// disclist at least 3 times as fast.
//
//   whole_run_bench [--tree DIR] [--runs N] [--disclist PATH]
//
// Without --tree the tree is made in the temporary directory and removed at the end.
// --disclist times another build's disclist (its plug-ins are taken from beside it).
#include "bench_tree.h"
#include "paired_timing.h"
#include "run_process.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char **argv) {
    std::string tree, disclist = programDirectory() + "/disclist";
    int runs = 11;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--tree") == 0)
            tree = argv[i + 1];
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--disclist") == 0)
            disclist = argv[i + 1];
        else {
            std::fprintf(stderr,
                         "usage: whole_run_bench [--tree DIR] [--runs N] [--disclist PATH]\n");
            return 2;
        }
    }
    fs::path scratch = fs::temp_directory_path() /
                       ("disclist-whole-run-" + std::to_string(std::random_device()()));
    fs::create_directories(scratch);
    if (tree.empty()) {
        tree = (scratch / "library").string();
        if (!buildLibraryTree(tree, "whole_run_bench")) return 1;
    }
    const std::string settings = (scratch / "settings.reg").string();
    const auto disclistRun = disclistCommand(disclist, settings, tree);
    const std::vector<std::string> taglibRun = {programDirectory() + "/taglib_lister", tree};
    bool failed = false;
    PairedTiming timing = timePaired([&] { failed |= runProcess(disclistRun) != 0; },
                                     [&] { failed |= runProcess(taglibRun) != 0; }, runs);
    fs::remove_all(scratch);
    if (failed) {
        std::fprintf(stderr, "whole_run_bench: a run failed\n");
        return 1;
    }
    std::printf("whole run over %s, %d pairs, warm cache\n", tree.c_str(), runs);
    std::printf("  disclist --plugin brenvo --plugin tesmer --plugin quorrel: median %.1f ms\n",
                timing.medianA * 1000);
    std::printf("  taglib_lister (baseline):                               median %.1f ms\n",
                timing.medianB * 1000);
    return reportTarget("disclist's speed as a multiple of TagLib's", timing.medianRatio, ">=", 3,
                        timing.medianRatio >= 3)
               ? 0
               : 1;
}
