// The renaming passes alone, in this process, through the real brenvo and tesmer: files per
// second over the audio files of a 5,000-file library tree, warm cache, against TagLib reading
// the same tags and audio properties of the same files in the same run. Each round renames a
// freshly scanned tree (the renamers find files by the names they then rewrite); the scan is
// not timed. Target: the passes at least 3 times as fast as TagLib.
//
//   rename_bench [--tree DIR] [--rounds N]
#include "bench_tree.h"
#include "paired_timing.h"
#include "run_process.h"
#include "scan.h"
#include "support/plugin_module.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char **argv) {
    std::string tree;
    int rounds = 9;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--tree") == 0)
            tree = argv[i + 1];
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: rename_bench [--tree DIR] [--rounds N]\n");
            return 2;
        }
    }
    fs::path scratch;
    if (tree.empty()) {
        scratch = fs::temp_directory_path() /
                  ("disclist-rename-" + std::to_string(std::random_device()()));
        tree = (scratch / "library").string();
        if (!buildLibraryTree(tree, "rename_bench")) return 1;
    }

    PluginModule brenvo("brenvo"), tesmer("tesmer");
    if (!brenvo.loaded() || !tesmer.loaded()) {
        std::fprintf(stderr, "rename_bench: the renamers could not be loaded from %s\n",
                     programDirectory().c_str());
        return 1;
    }
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\disclist-rename-bench", 0, nullptr, 0,
                    KEY_ALL_ACCESS, nullptr, &key, nullptr);
    const DWORD on = 1;
    RegSetValueExA(key, "enabled", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&on), sizeof on);
    FileFilterInfo brenvoInfo{}, tesmerInfo{};
    brenvoInfo.version = tesmerInfo.version = 2;
    brenvoInfo.settingsKey = tesmerInfo.settingsKey = key;
    brenvo.initialize(&brenvoInfo);
    tesmer.initialize(&tesmerInfo);

    // The audio files, for TagLib, and a scanned tree for every run of the passes.
    std::vector<std::string> audio;
    for (const auto &entry : fs::recursive_directory_iterator(tree)) {
        std::string extension = entry.path().extension().string();
        for (char &c : extension) c = char(std::tolower((unsigned char)c));
        if (entry.is_regular_file() && (extension == ".mp3" || extension == ".ogg"))
            audio.push_back(entry.path().string());
    }
    std::vector<ScannedTree> scans(size_t(rounds) + 1);
    for (ScannedTree &scan : scans) {
        std::vector<std::string> warnings;
        std::string error;
        if (!scanTree(tree, &scan, &warnings, &error)) {
            std::fprintf(stderr, "rename_bench: %s\n", error.c_str());
            return 1;
        }
    }
    size_t nextScan = 0;
    unsigned long checksum = 0;
    PairedTiming timing = timePaired(
        [&] {
            FileList *root = scans[nextScan++].root();
            brenvo.execute(&brenvoInfo, root, 0, 0, tree.c_str());
            tesmer.execute(&tesmerInfo, root, 0, 0, tree.c_str());
            checksum += root->entries[0].name[0];
        },
        [&] {
            for (const std::string &path : audio) {
                TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Average);
                if (file.isNull() || !file.tag()) continue;
                checksum += file.tag()->title().size() + file.tag()->track();
                if (file.audioProperties()) checksum += file.audioProperties()->lengthInSeconds();
            }
        },
        rounds);

    brenvo.uninitialize(&brenvoInfo);
    tesmer.uninitialize(&tesmerInfo);
    RegCloseKey(key);
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\disclist-rename-bench");
    if (!scratch.empty()) fs::remove_all(scratch);

    double files = double(audio.size());
    std::printf("renaming passes over %zu audio files of %s, %d rounds (checksum %lu)\n",
                audio.size(), tree.c_str(), rounds, checksum);
    std::printf("  brenvo and tesmer:  %.0f files/s (median %.1f ms)\n", files / timing.medianA,
                timing.medianA * 1000);
    std::printf("  TagLib (baseline):  %.0f files/s (median %.1f ms)\n", files / timing.medianB,
                timing.medianB * 1000);
    return reportTarget("the passes' speed as a multiple of TagLib's", timing.medianRatio, ">=", 3,
                        timing.medianRatio >= 3)
               ? 0
               : 1;
}
