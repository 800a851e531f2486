// The whole run where the storage is slow: disclist with brenvo, tesmer and quorrel (its
// read-ahead as chosen by default, and off) beside TagLib and the read floor (every audio file
// opened, its first and last 16 KiB read; one thread and eight), over the library tree:
//   - cold: the page cache dropped before every run (root only; skipped otherwise);
//   - warm: everything cached, every file that has lost a page read again before every run (the
//     cache of one machine here lost a page of a hundred of the tree's files within fifteen
//     seconds, without any memory pressure: a tree read once is not all cached for long);
//   - a share 1 ms away: the tree seen through latency_fs (FUSE), cold; skipped where
//     latency_fs was not built or FUSE cannot mount;
//   - a disc: an ISO 9660 image of the tree (genisoimage or xorriso) seen through fuseiso, and
//     the tree itself on the disk that holds the image, cold, disclist's read-ahead off, on one
//     thread and on eight: whether reading ahead in scan order slows a single-head medium;
//     skipped where a tool is missing.
// Every round runs each contestant once, in turn; the figures are medians over the rounds, and
// each ratio the median of the ratios within a round.
//
//   cold_run_bench [--tree DIR] [--runs N] [--share-files N] [--latency MS] [--only
//   cold|warm|share|disc]
#include "bench_tree.h"
#include "page_residency.h"
#include "paired_timing.h"
#include "run_process.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool dropPageCache() {
    sync();
    std::ofstream drop("/proc/sys/vm/drop_caches");
    drop << "3\n";
    drop.close();
    return bool(drop);
}

// Brings every regular file under tree whole into the page cache: a file that has lost a page
// is read again, and only such a file, since reading the whole tree before every run would
// also push the file system's own records out of the processor's caches, which the contestants
// that look at every file (disclist's scan) feel more than those that open only the audio.
void warmTree(const std::string &tree) {
    static std::vector<char> buffer(1 << 20);
    std::error_code ec;
    for (fs::recursive_directory_iterator walk(tree, ec), end; !ec && walk != end;
         walk.increment(ec)) {
        if (!walk->is_regular_file(ec)) continue;
        int descriptor = open(walk->path().c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) continue;
        struct stat status;
        if (fstat(descriptor, &status) == 0 && status.st_size > 0 &&
            !bytesCached(descriptor, uint64_t(status.st_size), uint64_t(status.st_size),
                         uint64_t(status.st_size)))
            while (read(descriptor, buffer.data(), buffer.size()) > 0) {
            }
        close(descriptor);
    }
}

struct Contestant {
    std::string label;
    std::vector<std::string> command;
    std::vector<double> times;
};

enum { disclistDefault, disclistEight, disclistOff, taglib, floor1, floor8 };

std::vector<Contestant> contestants(const std::string &tree, const std::string &settings) {
    const std::string bin = programDirectory();
    std::vector<std::string> disclist = disclistCommand(bin + "/disclist", settings, tree);
    std::vector<std::string> off = disclist, eight = disclist;
    off.insert(off.end() - 1, {"--read-ahead", "0"});
    eight.insert(eight.end() - 1, {"--read-ahead", "8"});
    return {{"disclist (read-ahead as by default)", disclist, {}},
            {"disclist --read-ahead 8", eight, {}},
            {"disclist --read-ahead 0", off, {}},
            {"taglib_lister", {bin + "/taglib_lister", tree}, {}},
            {"read floor, 1 thread", {bin + "/read_floor", tree, "1"}, {}},
            {"read floor, 8 threads", {bin + "/read_floor", tree, "8"}, {}}};
}

// Before each run: the page cache dropped (cold), or what the tree lost of it read again (warm).
enum class Cache { cold, warm };

// Runs every contestant once a round; false when a run failed.
bool runRounds(std::vector<Contestant> &all, int rounds, Cache cache, const std::string &tree) {
    for (int round = 0; round < rounds; ++round)
        for (auto &contestant : all) {
            if (cache == Cache::cold)
                dropPageCache();
            else
                warmTree(tree);
            int status = 0;
            contestant.times.push_back(secondsOf([&] { status = runProcess(contestant.command); }));
            if (status != 0) {
                std::fprintf(stderr, "cold_run_bench: %s failed\n", contestant.label.c_str());
                return false;
            }
        }
    return true;
}

// The median over the rounds of a's time over b's.
double ratio(const Contestant &a, const Contestant &b) {
    std::vector<double> ratios;
    for (size_t i = 0; i < a.times.size() && i < b.times.size(); ++i)
        ratios.push_back(b.times[i] > 0 ? a.times[i] / b.times[i] : 0);
    return medianOf(ratios);
}

void printTimes(const char *title, const std::vector<Contestant> &all) {
    std::printf("%s\n", title);
    for (const auto &contestant : all)
        std::printf("  %-38s median %8.1f ms\n", contestant.label.c_str(),
                    medianOf(contestant.times) * 1000);
    for (int which : {disclistDefault, disclistEight})
        std::printf("  %s: %.2f x TagLib's speed, %.2f x the time of the floor on 1 thread, "
                    "%.2f x on 8; read-ahead off takes %.2f x its time\n",
                    all[which].label.c_str(), ratio(all[taglib], all[which]),
                    ratio(all[which], all[floor1]), ratio(all[which], all[floor8]),
                    ratio(all[disclistOff], all[which]));
}

// A FUSE view of source, latencyMs away, at mountPoint, served by latency_fs in a child
// process; unmounted when this goes.
struct LatencyShare {
    pid_t server = -1;
    std::string mountPoint;
    std::string why; // why there is no share, when there is none

    // counts, when given, is where latency_fs writes the requests it served when unmounted.
    LatencyShare(const std::string &source, const std::string &mount, double latencyMs,
                 const std::string &counts = "")
        : mountPoint(mount) {
        std::string program = programDirectory() + "/latency_fs";
        if (!fs::exists(program)) {
            why = "latency_fs was not built (Debian libfuse3-dev)";
            return;
        }
        if (access("/dev/fuse", R_OK | W_OK) != 0) {
            why = "no /dev/fuse to use";
            return;
        }
        fs::create_directories(mount);
        struct stat before;
        stat(mount.c_str(), &before);
        server = fork();
        if (server == 0) {
            std::string latency = std::to_string(latencyMs);
            execl(program.c_str(), program.c_str(), source.c_str(), mount.c_str(), latency.c_str(),
                  counts.empty() ? static_cast<char *>(nullptr) : counts.c_str(),
                  static_cast<char *>(nullptr));
            _exit(127);
        }
        for (int wait = 0; wait < 100; ++wait) {
            struct stat now;
            if (stat(mount.c_str(), &now) == 0 && now.st_dev != before.st_dev) return;
            int status;
            if (waitpid(server, &status, WNOHANG) == server) {
                server = -1;
                why = "latency_fs could not mount (FUSE not allowed here?)";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        why = "latency_fs did not mount within 5 s";
    }
    ~LatencyShare() {
        if (server <= 0) return;
        umount2(mountPoint.c_str(), MNT_DETACH);
        int status;
        waitpid(server, &status, 0);
    }
    bool ready() const { return why.empty(); }
};

// Lookups of distinct names in one directory, from eight threads at once, the directory
// itself looked up already: on a kernel that serialises them (no parallel directory
// operations) they take eight round trips instead of about one. Returns the time over the
// latency.
double concurrentLookups(const fs::path &directory, const fs::path &source, double latencyMs) {
    // The names come from the source: a listing of the share's directory would bring their
    // status with it, and the lookups would wait on nothing.
    std::vector<fs::path> names;
    for (const auto &item : fs::directory_iterator(source)) {
        names.push_back(directory / item.path().filename());
        if (names.size() == 8) break;
    }
    struct stat status;
    lstat(directory.c_str(), &status);
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (const auto &name : names)
        threads.emplace_back([name] {
            struct stat status;
            lstat(name.c_str(), &status);
        });
    for (auto &thread : threads) thread.join();
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return ms / latencyMs;
}

// The full path of program on PATH, or empty.
std::string onPath(const char *program) {
    const char *path = std::getenv("PATH");
    std::string directories = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= directories.size();) {
        size_t end = directories.find(':', start);
        if (end == std::string::npos) end = directories.size();
        fs::path candidate = fs::path(directories.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return {};
}

// An ISO 9660 image of tree (Rock Ridge and Joliet names) at image, seen through fuseiso at
// mountPoint; unmounted when this goes.
struct DiscImage {
    std::string mountPoint;
    std::string why; // why there is none, when there is none

    DiscImage(const std::string &tree, const std::string &image, const std::string &mount)
        : mountPoint(mount) {
        std::string fuseiso = onPath("fuseiso"), maker = onPath("genisoimage");
        std::vector<std::string> make = {maker};
        if (maker.empty()) {
            maker = onPath("xorriso");
            make = {maker, "-as", "mkisofs"};
        }
        if (maker.empty() || fuseiso.empty() || onPath("fusermount").empty()) {
            why = "needs genisoimage or xorriso, and fuseiso (Debian packages)";
            return;
        }
        if (access("/dev/fuse", R_OK | W_OK) != 0) {
            why = "no /dev/fuse to use";
            return;
        }
        make.insert(make.end(),
                    {"-quiet", "-R", "-J", "-joliet-long", "-iso-level", "3", "-o", image, tree});
        if (runProcess(make) != 0) {
            why = "could not make the image";
            return;
        }
        fs::create_directories(mount);
        if (runProcess({fuseiso, image, mount}) != 0) {
            why = "fuseiso could not mount the image";
            mountPoint.clear();
        }
    }
    ~DiscImage() {
        if (why.empty()) runProcess({onPath("fusermount"), "-u", mountPoint});
    }
    bool ready() const { return why.empty(); }
};

// disclist's read-ahead off, on one thread, on eight and as by default, over the tree seen
// through a disc image and over the tree on the disk that holds the image, cold; each
// contestant's time over the same place's run with read-ahead off.
bool runDisc(const std::string &tree, const std::string &settings, const fs::path &scratch,
             int runs) {
    DiscImage disc(tree, (scratch / "tree.iso").string(), (scratch / "disc").string());
    if (!disc.ready()) {
        std::printf("disc runs skipped: %s\n", disc.why.c_str());
        return true;
    }
    const std::string bin = programDirectory();
    std::vector<Contestant> all;
    for (const auto &[place, root] :
         {std::pair<const char *, std::string>{"disc", disc.mountPoint}, {"disk", tree}})
        for (const char *threads : {"0", "1", "8", ""}) {
            std::vector<std::string> command = disclistCommand(bin + "/disclist", settings, root);
            if (*threads) command.insert(command.end() - 1, {"--read-ahead", threads});
            std::string label = std::string(place) + ": disclist " +
                                (*threads ? std::string("--read-ahead ") + threads
                                          : std::string("(read-ahead by default)"));
            all.push_back({label, command, {}});
        }
    bool ran = runRounds(all, runs, Cache::cold, "");
    std::printf("cold disc image through fuseiso, and the tree on the image's disk, %d rounds\n",
                runs);
    for (size_t i = 0; i < all.size(); ++i)
        std::printf("  %-45s median %8.1f ms, %.2f x the time with read-ahead off\n",
                    all[i].label.c_str(), medianOf(all[i].times) * 1000,
                    ratio(all[i], all[i / 4 * 4]));
    return ran;
}

} // namespace

int main(int argc, char **argv) {
    std::string tree, only;
    int runs = 5, shareFiles = 1000;
    double latencyMs = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--tree") == 0)
            tree = argv[i + 1];
        else if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--share-files") == 0)
            shareFiles = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--latency") == 0)
            latencyMs = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--only") == 0)
            only = argv[i + 1];
        else {
            std::fprintf(stderr, "usage: cold_run_bench [--tree DIR] [--runs N] [--share-files N] "
                                 "[--latency MS] [--only cold|warm|share|disc]\n");
            return 2;
        }
    }
    fs::path scratch =
        fs::temp_directory_path() / ("disclist-cold-run-" + std::to_string(std::random_device()()));
    fs::create_directories(scratch);
    if (tree.empty()) {
        tree = (scratch / "library").string();
        if (!buildLibraryTree(tree, "cold_run_bench")) return 1;
    }
    const std::string settings = (scratch / "settings.reg").string();
    bool met = true, failed = false;
    bool canDrop = dropPageCache();

    if (only.empty() || only == "cold") {
        if (!canDrop) {
            std::printf("cold runs skipped: cannot drop the page cache (needs root)\n");
        } else {
            auto all = contestants(tree, settings);
            failed |= !runRounds(all, runs, Cache::cold, tree);
            char title[512];
            std::snprintf(title, sizeof title, "cold local disk, %s, %d rounds", tree.c_str(),
                          runs);
            printTimes(title, all);
            met &= reportTarget("cold: disclist's speed as a multiple of TagLib's",
                                ratio(all[taglib], all[disclistDefault]), ">=", 4,
                                ratio(all[taglib], all[disclistDefault]) >= 4);
            met &= reportTarget("cold: disclist's time over the 8-thread floor's",
                                ratio(all[disclistDefault], all[floor8]), "<=", 1.5,
                                ratio(all[disclistDefault], all[floor8]) <= 1.5);
        }
    }
    if (only.empty() || only == "warm") {
        auto all = contestants(tree, settings);
        failed |= !runRounds(all, runs * 2 + 1, Cache::warm, tree);
        printTimes("warm cache", all);
        met &= reportTarget("warm: disclist's speed as a multiple of TagLib's",
                            ratio(all[taglib], all[disclistDefault]), ">=", 4,
                            ratio(all[taglib], all[disclistDefault]) >= 4);
        met &= reportTarget("warm: disclist's time over the 1-thread floor's",
                            ratio(all[disclistDefault], all[floor1]), "<=", 1.15,
                            ratio(all[disclistDefault], all[floor1]) <= 1.15);
    }
    if (only.empty() || only == "share") {
        std::string source = (scratch / "share-source").string();
        BenchTreeCounts counts;
        std::string error;
        if (!canDrop) {
            std::printf("share runs skipped: cannot drop the page cache (needs root)\n");
        } else if (!buildBenchTree(source, shareFiles, BenchTreeMix::library, DISCLIST_TEST_DATA,
                                   &counts, &error)) {
            std::fprintf(stderr, "cold_run_bench: %s\n", error.c_str());
            failed = true;
        } else {
            LatencyShare share(source, (scratch / "share").string(), latencyMs);
            if (!share.ready()) {
                std::printf("share runs skipped: %s\n", share.why.c_str());
            } else {
                // A directory without subdirectories, found in the source, not listed on the share.
                fs::path directory = source;
                while (true) {
                    fs::path deeper;
                    for (const auto &item : fs::directory_iterator(directory))
                        if (item.is_directory()) deeper = item.path();
                    if (deeper.empty()) break;
                    directory = deeper;
                }
                double lookups =
                    concurrentLookups(fs::path(share.mountPoint) / fs::relative(directory, source),
                                      directory, latencyMs);
                std::printf("8 lookups at once in one directory of the share: %.1f round trips "
                            "(%s)\n",
                            lookups, lookups < 4 ? "concurrent" : "SERIALISED by the kernel");
                auto all = contestants(share.mountPoint, settings);
                int shareRuns = std::max(1, runs / 2);
                failed |= !runRounds(all, shareRuns, Cache::cold, "");
                char title[512];
                std::snprintf(title, sizeof title,
                              "cold share %.1f ms away (latency_fs), %d files, %d rounds",
                              latencyMs, shareFiles, shareRuns);
                printTimes(title, all);
                met &= reportTarget("share: disclist's speed as a multiple of TagLib's",
                                    ratio(all[taglib], all[disclistDefault]), ">=", 4,
                                    ratio(all[taglib], all[disclistDefault]) >= 4);
            }
            if (share.ready()) {
                // Where disclist's time goes: one more cold run over a share that counts the
                // requests, those of the plug-ins' thread apart from the pool's.
                std::string countsPath = (scratch / "share-counts").string();
                {
                    LatencyShare counted(source, (scratch / "counted").string(), latencyMs,
                                         countsPath);
                    if (counted.ready()) {
                        dropPageCache();
                        runProcess(
                            contestants(counted.mountPoint, settings)[disclistDefault].command);
                    }
                }
                std::ifstream served(countsPath);
                int audio = counts.mp3 + counts.ogg;
                std::printf("requests over the share in one cold run of disclist, per audio "
                            "file (%d), by kind and thread (main: the plug-ins'):\n",
                            audio);
                std::string kind, thread;
                unsigned long number;
                while (served >> kind >> thread >> number)
                    std::printf("  %-12s %-4s %6.2f\n", kind.c_str(), thread.c_str(),
                                double(number) / std::max(1, audio));
            }
        }
    }
    if (only.empty() || only == "disc") {
        if (!canDrop)
            std::printf("disc runs skipped: cannot drop the page cache (needs root)\n");
        else
            failed |= !runDisc(tree, settings, scratch, runs);
    }
    fs::remove_all(scratch);
    if (failed) return 1;
    return met ? 0 : 1;
}
