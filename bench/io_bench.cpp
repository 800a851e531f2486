// What a run costs the file system, per audio file, for MP3 files without a picture, MP3 files
// whose version 2 tag holds a picture of 100 KB to 1 MB, Ogg Vorbis files, and the library
// mix:
//   - system calls of a whole disclist run (strace -f -c), less those of a run over an empty
//     directory, divided by the audio files: the scan's share included, the read-ahead pool
//     off (--read-ahead 0: the plug-ins' side); the pool's own calls are printed apart, as the
//     difference that a run with the pool on (8 threads) makes;
//   - bytes read by the renaming passes (rchar of /proc/self/io), in this process through the
//     real brenvo and tesmer, file by file: the mean and the largest.
// The baseline beside each figure is taglib_lister's over the same files. Targets: at most 8
// system calls per audio file; at most 64 KiB read per MP3 file; for an Ogg file no more than
// the pages of its two header packets and the 16 KiB tail window.
//
//   io_bench [--count N] [--library DIR] [--disclist PATH]
#include "bench_tree.h"
#include "paired_timing.h"
#include "run_process.h"
#include "support/plugin_module.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct StraceCounts {
    long total = 0;
    std::map<std::string, long> bySyscall;
};

// The summary table of strace -c: "% time  seconds  usecs/call  calls  [errors]  syscall",
// closed by a "total" row.
bool readStraceSummary(const std::string &path, StraceCounts *counts) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;) words.push_back(word);
        if (words.size() < 5 || !std::isdigit((unsigned char)words[0][0])) continue;
        long calls = std::atol(words[3].c_str());
        const std::string &name = words.back();
        if (name == "total") {
            counts->total = calls;
            return true;
        }
        counts->bySyscall[name] = calls;
    }
    return false;
}

bool straceRun(const std::vector<std::string> &command, const fs::path &scratch,
               StraceCounts *counts) {
    std::vector<std::string> traced = {"/usr/bin/strace", "-f", "-c", "-o",
                                       (scratch / "strace.txt").string()};
    traced.insert(traced.end(), command.begin(), command.end());
    if (runProcess(traced) != 0) return false;
    return readStraceSummary((scratch / "strace.txt").string(), counts);
}

uint64_t readCharacters() {
    std::ifstream in("/proc/self/io");
    std::string name;
    uint64_t value = 0;
    while (in >> name >> value)
        if (name == "rchar:") return value;
    return 0;
}

bool isAudio(const fs::path &path) {
    std::string extension = path.extension().string();
    for (char &c : extension) c = char(std::tolower((unsigned char)c));
    return extension == ".mp3" || extension == ".ogg";
}

std::vector<fs::path> audioFiles(const std::string &tree) {
    std::vector<fs::path> files;
    for (const auto &entry : fs::recursive_directory_iterator(tree))
        if (entry.is_regular_file() && isAudio(entry.path())) files.push_back(entry.path());
    return files;
}

// The bytes of the pages that hold an Ogg stream's first two packets: page by page, a packet
// ends at a lacing value below 255.
uint64_t headerPagesSize(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    uint64_t at = 0;
    int packets = 0;
    while (packets < 2 && at + 27 <= bytes.size() && std::memcmp(&bytes[at], "OggS", 4) == 0) {
        unsigned segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size()) break;
        uint64_t body = 0;
        for (unsigned s = 0; s < segments; ++s) {
            unsigned lacing = bytes[at + 27 + s];
            body += lacing;
            if (lacing < 255) ++packets;
        }
        at += 27 + segments + body;
    }
    return at;
}

struct PassBytes {
    double mean = 0;
    uint64_t largest = 0;
    double largestOverBound = 0; // Ogg: the largest of bytes read less the file's bound
};

// Runs brenvo and tesmer on each file alone, as a one-entry listing of its directory, and
// measures what each run read. bound gives a file's own limit (0: none).
struct Renamers {
    PluginModule brenvo{"brenvo"}, tesmer{"tesmer"};
    FileFilterInfo brenvoInfo{}, tesmerInfo{};
    HKEY key = nullptr;

    bool start() {
        if (!brenvo.loaded() || !tesmer.loaded()) return false;
        RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\disclist-io-bench", 0, nullptr, 0,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr);
        const DWORD on = 1;
        RegSetValueExA(key, "enabled", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&on),
                       sizeof on);
        brenvoInfo.version = tesmerInfo.version = 2;
        brenvoInfo.settingsKey = tesmerInfo.settingsKey = key;
        return brenvo.initialize(&brenvoInfo) && tesmer.initialize(&tesmerInfo);
    }
    ~Renamers() {
        if (brenvo.loaded()) brenvo.uninitialize(&brenvoInfo);
        if (tesmer.loaded()) tesmer.uninitialize(&tesmerInfo);
        if (key) RegCloseKey(key);
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\disclist-io-bench");
    }

    uint64_t bytesFor(const fs::path &file) {
        FileEntry entry;
        std::memset(&entry, 0, sizeof entry);
        std::snprintf(entry.name, sizeof entry.name, "%s", file.filename().c_str());
        FileList list{1, &entry};
        std::string directory = file.parent_path().string();
        uint64_t before = readCharacters();
        brenvo.execute(&brenvoInfo, &list, 0, 0, directory.c_str());
        tesmer.execute(&tesmerInfo, &list, 0, 0, directory.c_str());
        return readCharacters() - before;
    }
};

struct KindResult {
    std::string name;
    size_t audio = 0;
    double callsPerFile = 0, taglibCallsPerFile = 0;
    double poolCallsPerFile = 0; // the read-ahead pool's, apart
    std::map<std::string, double> topCalls;
    PassBytes bytes;
    double taglibBytesPerFile = 0;
    double meanFileSize = 0;
};

} // namespace

int main(int argc, char **argv) {
    int count = 300;
    std::string library, disclist = programDirectory() + "/disclist";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--count") == 0)
            count = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--library") == 0)
            library = argv[i + 1];
        else if (std::strcmp(argv[i], "--disclist") == 0)
            disclist = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: io_bench [--count N] [--library DIR] [--disclist PATH]\n");
            return 2;
        }
    }
    fs::path scratch =
        fs::temp_directory_path() / ("disclist-io-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(scratch / "empty");
    struct Kind {
        const char *name;
        BenchTreeMix mix;
        int files;
    };
    const Kind kinds[] = {{"mp3-plain", BenchTreeMix::mp3Plain, count},
                          {"mp3-picture", BenchTreeMix::mp3Picture, count},
                          {"ogg", BenchTreeMix::ogg, count},
                          {"library", BenchTreeMix::library, 5000}};
    Renamers renamers;
    if (!renamers.start()) {
        std::fprintf(stderr, "io_bench: the renamers could not be loaded from %s\n",
                     programDirectory().c_str());
        return 1;
    }
    const std::string settings = (scratch / "settings.reg").string();
    const std::string lister = programDirectory() + "/taglib_lister";
    // The plug-ins' side: the pool off. pooled: the same run with 8 threads.
    auto plain = [&](const std::string &tree) {
        std::vector<std::string> command = disclistCommand(disclist, settings, tree);
        command.insert(command.end() - 1, {"--read-ahead", "0"});
        return command;
    };
    auto pooled = [&](const std::string &tree) {
        std::vector<std::string> command = disclistCommand(disclist, settings, tree);
        command.insert(command.end() - 1, {"--read-ahead", "8"});
        return command;
    };
    StraceCounts emptyRun, emptyTaglib;
    if (!straceRun(plain((scratch / "empty").string()), scratch, &emptyRun) ||
        !straceRun({lister, (scratch / "empty").string()}, scratch, &emptyTaglib)) {
        std::fprintf(stderr, "io_bench: strace over an empty directory failed\n");
        return 1;
    }

    bool allMet = true;
    for (const Kind &kind : kinds) {
        std::string tree = (scratch / kind.name).string();
        if (kind.mix == BenchTreeMix::library && !library.empty()) {
            tree = library;
        } else {
            BenchTreeCounts counts;
            std::string error;
            if (!buildBenchTree(tree, kind.files, kind.mix, DISCLIST_TEST_DATA, &counts, &error)) {
                std::fprintf(stderr, "io_bench: %s\n", error.c_str());
                return 1;
            }
        }
        KindResult result;
        result.name = kind.name;
        std::vector<fs::path> files = audioFiles(tree);
        result.audio = files.size();
        // A run to warm the cache, then the traced runs.
        runProcess(plain(tree));
        StraceCounts run, taglib, withPool;
        if (!straceRun(plain(tree), scratch, &run) ||
            !straceRun({lister, tree}, scratch, &taglib) ||
            !straceRun(pooled(tree), scratch, &withPool)) {
            std::fprintf(stderr, "io_bench: strace over %s failed\n", tree.c_str());
            return 1;
        }
        double audio = double(result.audio);
        result.callsPerFile = (run.total - emptyRun.total) / audio;
        result.poolCallsPerFile = (withPool.total - run.total) / audio;
        result.taglibCallsPerFile = (taglib.total - emptyTaglib.total) / audio;
        for (const auto &call : run.bySyscall) {
            double perFile = (call.second - emptyRun.bySyscall[call.first]) / audio;
            if (perFile >= 0.05) result.topCalls[call.first] = perFile;
        }

        uint64_t sum = 0, fileBytes = 0;
        for (const fs::path &file : files) {
            uint64_t read = renamers.bytesFor(file);
            sum += read;
            fileBytes += fs::file_size(file);
            if (read > result.bytes.largest) result.bytes.largest = read;
            if (kind.mix == BenchTreeMix::ogg) {
                double over = double(read) - double(headerPagesSize(file) + 16384);
                if (over > result.bytes.largestOverBound || file == files.front())
                    result.bytes.largestOverBound = over;
            }
        }
        result.bytes.mean = double(sum) / audio;
        result.meanFileSize = double(fileBytes) / audio;
        // taglib_lister's own count: rchar at its end, over its audio files.
        std::string errors = (scratch / "lister.err").string();
        runProcess({lister, "--io", tree}, "/dev/null", errors);
        std::ifstream listed(errors);
        std::string word;
        double taglibRead = 0;
        while (listed >> word)
            if (word == "rchar") listed >> taglibRead;
        result.taglibBytesPerFile = taglibRead / audio;

        std::printf("%s: %zu audio files, mean size %.0f bytes\n", kind.name, result.audio,
                    result.meanFileSize);
        std::printf("  system calls per audio file, scan included: %.2f (taglib_lister %.2f); "
                    "the read-ahead pool's, apart: %.2f\n",
                    result.callsPerFile, result.taglibCallsPerFile, result.poolCallsPerFile);
        std::printf("   ");
        for (const auto &call : result.topCalls)
            std::printf(" %s %.2f", call.first.c_str(), call.second);
        std::printf("\n");
        std::printf("  bytes read per audio file by the renamers: mean %.0f, largest %llu "
                    "(taglib_lister mean %.0f)\n",
                    result.bytes.mean, (unsigned long long)result.bytes.largest,
                    result.taglibBytesPerFile);
        allMet &= reportTarget("  system calls per audio file", result.callsPerFile, "<=", 8,
                               result.callsPerFile <= 8);
        if (kind.mix == BenchTreeMix::mp3Plain || kind.mix == BenchTreeMix::mp3Picture)
            allMet &=
                reportTarget("  largest read of an MP3 file, KiB", result.bytes.largest / 1024.0,
                             "<=", 64, result.bytes.largest <= 65536);
        if (kind.mix == BenchTreeMix::ogg)
            allMet &= reportTarget(
                "  largest read of an Ogg file beyond its header pages and 16 KiB, bytes",
                result.bytes.largestOverBound, "<=", 0, result.bytes.largestOverBound <= 0);
        if (kind.mix != BenchTreeMix::library || library.empty()) fs::remove_all(tree);
    }
    fs::remove_all(scratch);
    return allMet ? 0 : 1;
}
