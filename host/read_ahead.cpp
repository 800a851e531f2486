#include "read_ahead.h"

#include "host_path.h"
#include "import_patch.h"
#include "page_residency.h"
#include "pass_watch.h"
#include "storage_medium.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cstdarg>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

enum : size_t {
    wakeBatch = 16,
    // A cache that already holds the files makes reading ahead pure cost: after this many files
    // in a row found there, the pool only probes one file in dormantStride, until a probe finds
    // one that is not.
    dormancyRun = 32,
    dormantStride = 8,
    // Files probed before the pool starts, spread through the list.
    warmProbes = 32,
};

struct Target {
    std::string path; // in the host's text
    size_t directory; // the number of the directory that holds it
    size_t nameAt;    // where its name starts in path
};

// The bytes that reading ahead brings in for a file of size bytes, before its head is known.
uint64_t plannedBytes(uint64_t size) {
    return std::min<uint64_t>(size, readAheadHead + readAheadWindow);
}

// Where a leading ID3v2 tag ends (its 10-byte header, its syncsafe size, a footer when its flag
// is set), or 0 when head starts with none.
uint64_t id3v2End(const unsigned char *head, size_t length) {
    if (length < 10 || std::memcmp(head, "ID3", 3) != 0) return 0;
    uint64_t size = 0;
    for (int i = 6; i < 10; ++i) {
        if (head[i] & 0x80) return 0;
        size = size << 7 | head[i];
    }
    return 10 + size + ((head[5] & 0x10) ? 10 : 0);
}

// Without a pace the pool reads ahead at most a quarter of the memory that is free when it
// starts (never less than the paced bound): what it reads then cannot push out of the cache
// what it read before, however far behind the plug-ins are. Beyond that it reads no more.
uint64_t unpacedBudget(uint64_t pacedBytes) {
    uint64_t available = 0;
#if defined(_WIN32)
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (GlobalMemoryStatusEx(&memory)) available = memory.ullAvailPhys;
#else
    long pages = sysconf(_SC_AVPHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) available = uint64_t(pages) * uint64_t(pageSize);
#endif
    return std::max<uint64_t>(available / 4, pacedBytes);
}

char separator() {
#if defined(_WIN32)
    return '\\';
#else
    return '/';
#endif
}

} // namespace

struct ReadAhead::State {
    ReadAheadLimits limits;
    std::vector<Target> targets;
    std::vector<uint64_t> before;         // planned bytes of the targets before each one
    std::vector<std::string> directories; // their paths
    enum : char { unwatched, watched, unwatchable };
    std::vector<char> coverage; // by directory: whether the pass watch covers it yet
    std::unordered_map<std::string, size_t> byName; // directory number, '/', name: target
    std::vector<uint32_t> ownReads; // by target: the pool's reads not yet reported back
    std::vector<char> readAlready;  // by target: read ahead in an earlier pass
    size_t cachedRun = 0;           // files read ahead in a row that were cached already
    bool dormant = false;           // cachedRun reached dormancyRun: the pool only probes
    size_t skippedFrom = SIZE_MAX;  // the first file passed over unprobed since the last miss

    // Linux: the pool's descriptors of the files it read ahead, kept for the plug-in's open of
    // them while the plug-in's open is served (handOver).
    std::vector<int> held;                          // by target; -1: none
    size_t heldClosedUpTo = 0;                      // those before this target are closed
    bool handOver = false;                          // this pass's opens are served
    std::unordered_map<std::string, size_t> byPath; // the targets by path
    ImportPatch openPatch;

    std::mutex mutex;
    std::condition_variable wake;
    size_t next = 0;   // the next target to take
    size_t passed = 0; // targets before this one the pass has reached
    bool stopping = false;
    bool passStarted = false;         // the first pass has begun
    std::unique_ptr<PassWatch> watch; // null: no pace, the pool runs through the list
    bool paced = false;               // the watch reports this pass's files
    uint64_t unpacedBytes = 0;        // without a pace, the bytes it reads ahead at most
    std::vector<std::thread> threads;

    void collect(const FileList *root, const std::string &directory);
    void prepare();
    void passReached(size_t directory, const std::string &name);
    bool mayTake(size_t index) const;
    bool worthWaking() const;
    void work();
    bool readAheadFile(size_t index);
    bool allCached() const;
    void release(size_t index, int descriptor);
    void closePassedBy();
    int takeHeld(const char *path, int flags);
    bool serveOpens(HMODULE module);
    void stopServing();
    void countOwnRead(size_t index, int change);
    void noteCached(bool cached);
    void lookUp(size_t index);
};

void ReadAhead::State::collect(const FileList *root, const std::string &rootPath) {
    // The plug-ins' walk, with a stack instead of recursion: a listing's entries in order, a
    // directory's own listing right after it.
    struct Level {
        const FileList *list;
        uint32_t index;
        size_t directory;
    };
    std::vector<Level> stack;
    before.assign(1, 0);
    if (!root) return;
    directories.push_back(rootPath);
    stack.push_back({root, 0, 0});
    while (!stack.empty()) {
        Level &level = stack.back();
        if (level.index >= level.list->count) {
            stack.pop_back();
            continue;
        }
        const FileEntry &entry = level.list->entries[level.index++];
        size_t directory = level.directory;
        std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
        std::string path = directories[directory];
        if (!path.empty() && path.back() != separator() && path.back() != '/') path += separator();
        path += name;
        if (entry.children) {
            directories.push_back(path);
            stack.push_back({entry.children, 0, directories.size() - 1});
        } else if (!entry.isDirectory && entry.size > 0 &&
                   std::strcmp(entry.comment, "link") != 0) {
            // Only a regular file has a size; pipes, devices and links are listed with none.
            targets.push_back({path, directory, path.size() - name.size()});
            before.push_back(before.back() + plannedBytes(uint64_t(entry.size)));
        }
    }
}

// What the pool needs once it starts (a tree found cached whole makes none of it).
void ReadAhead::State::prepare() {
    for (size_t i = 0; i < targets.size(); ++i) {
        const Target &target = targets[i];
        byName[std::to_string(target.directory) + '/' + target.path.substr(target.nameAt)] = i;
        byPath[target.path] = i;
    }
    ownReads.assign(targets.size(), 0);
    readAlready.assign(targets.size(), 0);
    held.assign(targets.size(), -1);
    coverage.assign(directories.size(), unwatched);
}

void ReadAhead::State::passReached(size_t directory, const std::string &name) {
    auto found = byName.find(std::to_string(directory) + '/' + name);
    if (found == byName.end()) return;
    std::lock_guard<std::mutex> lock(mutex);
    if (ownReads[found->second] > 0) {
        // The pool's own read of the file's head, not the pass.
        --ownReads[found->second];
        return;
    }
    if (found->second + 1 > passed) {
        passed = found->second + 1;
        // Dormant, one thread does the probing.
        if (worthWaking()) dormant ? wake.notify_one() : wake.notify_all();
    }
}

// Woken for every file that the pass reaches, the pool's threads would be switched in and out
// once a file each, which on a warm cache costs more than the plug-ins' reads: they are woken
// when a batch of files can be taken, or the rest of the list.
bool ReadAhead::State::worthWaking() const {
    size_t from = std::max(next, passed);
    if (from >= targets.size()) return false;
    return mayTake(std::min(targets.size(), from + wakeBatch) - 1);
}

bool ReadAhead::State::mayTake(size_t index) const {
    if (!paced) return before[index + 1] <= unpacedBytes;
    if (index <= passed) return true;
    return index - passed < limits.files && before[index + 1] - before[passed] <= limits.bytes;
}

void ReadAhead::State::work() {
    for (;;) {
        size_t index;
        bool again;
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Files that the pass has gone by are of no use any more.
            next = std::max(next, passed);
            // At the end of the list the pool waits for the next pass, or for its end.
            wake.wait(lock, [&] { return stopping || (next < targets.size() && mayTake(next)); });
            if (stopping) return;
            index = next++;
            if (dormant && index % dormantStride != 0) {
                skippedFrom = std::min(skippedFrom, index);
                continue;
            }
            // Dormant, a file read in an earlier pass is probed again rather than looked up;
            // opened again when this pass's opens are served.
            again = readAlready[index] && !dormant && !handOver;
            readAlready[index] = 1;
            // The directory is watched before any of its files is read ahead, and under the
            // lock: a read of the pool's that the watch reported before the pool counted it
            // would be taken for the pass's and move the pool's bound on.
            size_t directory = targets[index].directory;
            if (watch && coverage[directory] == unwatched)
                coverage[directory] =
                    watch->watch(directory, directories[directory]) ? watched : unwatchable;
        }
        if (again)
            lookUp(index);
        else
            noteCached(readAheadFile(index));
        closePassedBy();
    }
}

void ReadAhead::State::noteCached(bool cached) {
    std::lock_guard<std::mutex> lock(mutex);
    if (!cached) {
        // The files passed over may not be cached either: back to the first of them that the
        // pass has not reached. Not only to the last probe's: the probes run side by side and
        // end in any order, and the first miss to end may be a later probe's.
        if (skippedFrom != SIZE_MAX) {
            next = std::min(next, std::max(passed, skippedFrom));
            skippedFrom = SIZE_MAX;
            wake.notify_all();
        }
        cachedRun = 0;
        dormant = false;
    } else if (++cachedRun >= dormancyRun && !limits.networkShare) {
        dormant = true;
    }
}

// The watch reports the pool's own reads of a file too: each is counted before it is made (and
// taken back when it read nothing, which raises no report), so that none is taken for the pass's.
void ReadAhead::State::countOwnRead(size_t index, int change) {
    if (!watch) return;
    std::lock_guard<std::mutex> lock(mutex);
    if (coverage[targets[index].directory] == watched) ownReads[index] += uint32_t(change);
}

#if !defined(_WIN32)
namespace {

// As the renamers open a file (frame/open_file.cpp): never waiting for a pipe's writer, never
// taking on a controlling terminal. An open of the plug-in's with other flags is not served.
const int readFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Whether the bytes that reading ahead would bring in are all in the cache already.
bool windowsCached(int descriptor, uint64_t size) {
    return bytesCached(descriptor, size, readAheadHead, readAheadWindow);
}

// Whether the file at path, a regular file, has its head and tail windows in the cache.
bool headAndTailCached(const std::string &path) {
    int descriptor = open(path.c_str(), readFlags);
    if (descriptor < 0) return false;
    struct stat status;
    bool cached = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) &&
                  status.st_size > 0 && windowsCached(descriptor, uint64_t(status.st_size));
    close(descriptor);
    return cached;
}

} // namespace

// A tree read lately (the second run over it, or one just written) is in the cache already, and
// the pool would only cost: its threads and the watch compete with the plug-ins for the
// processors. Files spread through the list are probed, in a fraction of a millisecond on a warm
// tree; on a cold one the first probe fails and costs one open that the pool would make anyway.
bool ReadAhead::State::allCached() const {
    size_t probes = std::min<size_t>(targets.size(), warmProbes);
    for (size_t k = 0; k < probes; ++k)
        if (!headAndTailCached(targets[k * targets.size() / probes].path)) return false;
    return true;
}

// Opened as the plug-ins open it (never waiting for a pipe's writer, never a controlling
// terminal) and only read when it is a regular file still. The head is read (its ID3v2 header
// says where the audio starts); the rest is left to the kernel's readahead, which returns
// without waiting for the bytes (posix_fadvise's WILLNEED takes the same path in the kernel;
// plain reads made the pool wait on each window, and a cold run 1.35 times as long, a run over
// a share four times). True when the head and tail windows were in the cache already, and
// nothing was read or asked for.
bool ReadAhead::State::readAheadFile(size_t index) {
    int descriptor = open(targets[index].path.c_str(), readFlags);
    if (descriptor < 0) return false;
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) {
        close(descriptor);
        return false;
    }
    uint64_t size = uint64_t(status.st_size);
    if (windowsCached(descriptor, size)) {
        release(index, descriptor);
        return true;
    }
    // The one read of the pool's that the watch reports for this file: counted before it is
    // made (two reports of one file in a row would reach the watch as one).
    unsigned char head[16];
    countOwnRead(index, 1);
    ssize_t got = pread(descriptor, head, sizeof head, 0);
    if (got <= 0) countOwnRead(index, -1);
    size_t headLength = got > 0 ? size_t(got) : 0;
    readahead(descriptor, 0, size_t(std::min<uint64_t>(size, readAheadHead)));
    uint64_t audio = id3v2End(head, headLength);
    if (audio + readAheadWindow > readAheadHead && audio < size)
        readahead(descriptor, off_t(audio),
                  size_t(std::min<uint64_t>(size - audio, readAheadWindow)));
    if (size > readAheadHead) {
        uint64_t tail = std::max<uint64_t>(readAheadHead, size - readAheadWindow);
        readahead(descriptor, off_t(tail), size_t(size - tail));
    }
    release(index, descriptor);
    return false;
}

// The name looked up again: where the system's cache of it has expired since the file was read
// ahead, the round trip is made here instead of on the plug-in's thread.
void ReadAhead::State::lookUp(size_t index) {
    struct stat status;
    lstat(targets[index].path.c_str(), &status);
}

// Serving the plug-in's opens. On a share every open is a round trip, and the plug-ins open their
// files one after another on the main thread: that round trip is most of what is left of a run
// once the reads come from the cache. The pool's descriptor of a file it read ahead is kept, and
// the plug-in's open of the file (its module's slot for open() points here for its pass) is
// answered with it, after a stat of the path (from the cache of names and attributes, the round
// trip made already by the pool) shows the same file, unchanged since: a file replaced, removed
// or written to since is opened anew. The pool reads with pread and readahead only, so the
// descriptor is at offset 0 as a new one would be, and its flags are those the plug-in asks for.
namespace {

typedef int (*OpenProc)(const char *, int, ...);
OpenProc realOpen = nullptr;
std::atomic<ReadAhead::State *> serving{nullptr};

int servedOpen(const char *path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
        va_list arguments;
        va_start(arguments, flags);
        mode = mode_t(va_arg(arguments, unsigned));
        va_end(arguments);
    }
    if (ReadAhead::State *state = serving.load()) {
        int descriptor = state->takeHeld(path, flags);
        if (descriptor >= 0) return descriptor;
    }
    return realOpen(path, flags, mode);
}

bool sameFile(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

int ReadAhead::State::takeHeld(const char *path, int flags) {
    if (flags != readFlags || !path) return -1;
    auto found = byPath.find(path);
    if (found == byPath.end()) return -1;
    size_t index = found->second;
    int descriptor;
    {
        std::lock_guard<std::mutex> lock(mutex);
        descriptor = held[index];
        held[index] = -1;
        // The open tells where the pass is, as a reported read does.
        if (index + 1 > passed) {
            passed = index + 1;
            if (worthWaking()) dormant ? wake.notify_one() : wake.notify_all();
        }
    }
    if (descriptor < 0) return -1;
    struct stat now, then;
    if (stat(path, &now) != 0 || fstat(descriptor, &then) != 0 || !sameFile(now, then)) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

// Kept for the plug-in while its opens are served and it has not gone by the file; else closed.
void ReadAhead::State::release(size_t index, int descriptor) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        // At most the paced distance ahead: a pool that runs through the list unpaced would
        // otherwise hold a descriptor for every file.
        if (handOver && index >= passed && index < passed + limits.files && held[index] < 0) {
            held[index] = descriptor;
            return;
        }
    }
    close(descriptor);
}

// The descriptors of the files the pass went by without opening them (a picture, a note).
void ReadAhead::State::closePassedBy() {
    std::vector<int> closing;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (; heldClosedUpTo < std::min(passed, targets.size()); ++heldClosedUpTo)
            if (held[heldClosedUpTo] >= 0) {
                closing.push_back(held[heldClosedUpTo]);
                held[heldClosedUpTo] = -1;
            }
    }
    for (int descriptor : closing) close(descriptor);
}

bool ReadAhead::State::serveOpens(HMODULE module) {
    void *real = nullptr;
    if (!patchImport(module, "", "open", reinterpret_cast<void *>(&servedOpen), &openPatch, &real))
        return false;
    realOpen = reinterpret_cast<OpenProc>(real);
    serving.store(this);
    return true;
}

void ReadAhead::State::stopServing() {
    restoreImport(&openPatch);
    serving.store(nullptr);
    std::vector<int> closing;
    {
        std::lock_guard<std::mutex> lock(mutex);
        handOver = false;
        for (int &descriptor : held)
            if (descriptor >= 0) {
                closing.push_back(descriptor);
                descriptor = -1;
            }
        heldClosedUpTo = 0;
    }
    for (int descriptor : closing) close(descriptor);
}

#else
// Read through the system cache: the file's head, the start of the audio after a leading ID3v2
// tag, and its tail. The path is opened in its \\?\ form, which names no device (CON.mp3 is
// the file), and only a file on a disk is read. Windows cannot say cheaply whether the bytes
// were cached: never true.
bool ReadAhead::State::readAheadFile(size_t index) {
    std::filesystem::path path = longPathForm(hostPath(targets[index].path));
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER length;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &length) ||
        length.QuadPart <= 0) {
        CloseHandle(file);
        return false;
    }
    uint64_t size = uint64_t(length.QuadPart);
    std::vector<unsigned char> window(readAheadWindow);
    auto readAt = [&](uint64_t offset) -> size_t {
        OVERLAPPED at{};
        at.Offset = DWORD(offset);
        at.OffsetHigh = DWORD(offset >> 32);
        DWORD got = 0;
        DWORD want = DWORD(std::min<uint64_t>(readAheadWindow, size - offset));
        if (!ReadFile(file, window.data(), want, &got, &at)) return 0;
        return got;
    };
    size_t headLength = readAt(0);
    uint64_t audio = id3v2End(window.data(), headLength);
    if (size > readAheadWindow) readAt(readAheadWindow);
    if (audio + readAheadWindow > readAheadHead && audio < size) readAt(audio);
    if (size > readAheadHead) readAt(std::max<uint64_t>(readAheadHead, size - readAheadWindow));
    CloseHandle(file);
    return false;
}

// Windows cannot say cheaply whether a file's bytes are in the cache.
bool ReadAhead::State::allCached() const {
    return false;
}

// The plug-ins open their files through the C runtime there, whose descriptors are its own: their
// opens are not served, and the pool's handles are closed as it is done with them.
void ReadAhead::State::release(size_t, int) {}
void ReadAhead::State::closePassedBy() {}
int ReadAhead::State::takeHeld(const char *, int) {
    return -1;
}
bool ReadAhead::State::serveOpens(HMODULE) {
    return false;
}
void ReadAhead::State::stopServing() {}

// The name looked up again: where the system's cache of it has expired since the file was read
// ahead, the round trip is made here instead of on the plug-in's thread.
void ReadAhead::State::lookUp(size_t index) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    GetFileAttributesExW(longPathForm(hostPath(targets[index].path)).c_str(), GetFileExInfoStandard,
                         &data);
}
#endif

ReadAhead::ReadAhead(const FileList *root, const std::string &directory,
                     const ReadAheadLimits &limits)
    : state(std::make_unique<State>()) {
    if (limits.threads == 0) return;
    State &s = *state;
    s.limits = limits;
    s.collect(root, directory);
    if (s.targets.empty() || (!limits.networkShare && s.allCached())) return;
    s.prepare();
    s.watch = PassWatch::start(
        [&s](size_t directory, const std::string &name) { s.passReached(directory, name); });
    // The first file's directory is watched before the pass can begin: a pool whose threads
    // start late would otherwise miss the pass's first reads and stay bound to the list's start.
    if (s.watch) {
        size_t first = s.targets[0].directory;
        s.coverage[first] =
            s.watch->watch(first, s.directories[first]) ? State::watched : State::unwatchable;
    }
    s.paced = s.watch != nullptr;
    // For a pass that the watch cannot see (a plug-in on Windows that imports no CreateFileA).
    s.unpacedBytes = unpacedBudget(limits.bytes);
    unsigned threads = unsigned(std::min<size_t>(limits.threads, s.targets.size()));
    for (unsigned i = 0; i < threads; ++i) s.threads.emplace_back([&s] { s.work(); });
}

ReadAhead::~ReadAhead() {
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->stopping = true;
    }
    state->wake.notify_all();
    for (auto &thread : state->threads) thread.join();
    // The watch's thread reports into the state: it stops before the state goes.
    state->watch.reset();
}

void ReadAhead::passStarts(HMODULE module) {
    State &s = *state;
    if (s.threads.empty()) return;
    // The last pass's reads are counted before the pace goes back to the start, or a late
    // report of one would take the pool to the end of the list.
    if (s.watch) s.watch->reportQueued();
    bool seen = s.watch && s.watch->passStarts(module);
    bool served = s.serveOpens(module);
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.handOver = served;
        bool first = !s.passStarted;
        s.passStarted = true;
        // The served opens report the pass as the watch does.
        s.paced = seen || served;
        // Without a pace nothing is followed: the pool's one run through the list, up to the
        // memory bound, stands.
        if (!first && s.paced) {
            s.passed = 0;
            s.next = 0;
        }
    }
    s.wake.notify_all();
}

void ReadAhead::passEnds() {
    if (state->threads.empty()) return;
    state->stopServing();
    if (state->watch) state->watch->passEnds();
}

unsigned defaultReadAheadThreads(const std::string &directory) {
    if (isSingleHeadMedium(directory)) return 1;
    return isNetworkShare(directory) ? 32 : 8;
}
