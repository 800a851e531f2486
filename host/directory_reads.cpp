#include "directory_reads.h"

#if !defined(_WIN32)
#include <condition_variable>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace {

// The entry's kind from the directory itself where the file system records it, so that a
// directory or a link costs no stat; a regular file (or an entry of unrecorded kind) gets one
// stat, relative to its open directory.
ItemStatus statusOf(int directory, const DirectoryItem &item) {
    if (item.type == DT_DIR) return {ItemKind::directory, 0};
    if (item.type == DT_LNK) return {ItemKind::link, 0};
    if (item.type != DT_REG && item.type != DT_UNKNOWN) return {ItemKind::file, 0};
    struct stat status;
    if (fstatat(directory, item.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return {ItemKind::file, 0};
    if (S_ISDIR(status.st_mode)) return {ItemKind::directory, 0};
    if (S_ISLNK(status.st_mode)) return {ItemKind::link, 0};
    return {ItemKind::file, S_ISREG(status.st_mode) ? uintmax_t(status.st_size) : 0};
}

// Entries stated by one claim: enough to keep a claim's cost above its locking, few enough
// to spread a large directory over the pool.
constexpr size_t chunkSize = 16;

} // namespace

struct DirectoryReads::State {
    struct Slot {
        std::filesystem::path path;
        enum { queued, listing, listed } stage = queued;
        DirectoryRead read;
        DIR *opened = nullptr;
        size_t chunks = 0;     // of its items' stats
        size_t claimed = 0;    // chunks taken by a thread
        size_t unfinished = 0; // chunks not yet done
    };
    std::atomic<uint64_t> *scanned;
    std::mutex mutex;
    // The pool waits on work, the scan on done: one wake-up for all would switch every thread
    // in and out at each directory, which on a warm cache costs more than the listing.
    std::condition_variable work, done;
    std::deque<Slot> slots;
    std::deque<size_t> toList; // queued directories, in order
    std::deque<size_t> toStat; // listed directories with chunks unclaimed, in order
    bool stopping = false;
    unsigned wanted = 0; // threads to start
    std::vector<std::thread> threads;

    void startPool() {
        for (unsigned i = 0; i < wanted; ++i) threads.emplace_back([this] { serve(); });
        wanted = 0;
    }

    // Lists slot index (not under the lock), then offers its stats to every thread.
    void list(std::unique_lock<std::mutex> &lock, size_t index) {
        Slot &slot = slots[index];
        slot.stage = Slot::listing;
        std::filesystem::path path = slot.path;
        lock.unlock();
        DirectoryRead read;
        DIR *opened = opendir(path.c_str());
        if (!opened) read.openError = errno;
        while (opened) {
            errno = 0;
            const struct dirent *entry = readdir(opened);
            if (!entry) {
                read.readError = errno;
                break;
            }
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            read.items.push_back({name, entry->d_type, {ItemKind::file, 0}});
            if (scanned) scanned->fetch_add(1, std::memory_order_relaxed);
        }
        lock.lock();
        slot.read = std::move(read);
        slot.opened = opened;
        slot.chunks = slot.unfinished = (slot.read.items.size() + chunkSize - 1) / chunkSize;
        slot.stage = Slot::listed;
        if (slot.chunks > 0) toStat.push_back(index);
        finishIfDone(slot);
        if (slot.chunks > 1)
            work.notify_all();
        else if (slot.chunks == 1)
            work.notify_one();
        done.notify_all();
    }

    // Claims and stats one chunk of slot index's items (the lock held on entry and exit).
    void statChunk(std::unique_lock<std::mutex> &lock, size_t index) {
        Slot &slot = slots[index];
        size_t chunk = slot.claimed++;
        if (slot.claimed == slot.chunks)
            toStat.erase(std::find(toStat.begin(), toStat.end(), index));
        lock.unlock();
        size_t end = std::min(slot.read.items.size(), (chunk + 1) * chunkSize);
        for (size_t i = chunk * chunkSize; i < end; ++i)
            slot.read.items[i].status = statusOf(dirfd(slot.opened), slot.read.items[i]);
        lock.lock();
        --slot.unfinished;
        finishIfDone(slot);
        if (slot.unfinished == 0) done.notify_all();
    }

    static void finishIfDone(Slot &slot) {
        if (slot.unfinished == 0 && slot.opened) {
            closedir(slot.opened);
            slot.opened = nullptr;
        }
    }

    void serve() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            work.wait(lock, [&] { return stopping || !toStat.empty() || !toList.empty(); });
            if (stopping) return;
            // The stats of a listed directory first: the scan takes the directories in order.
            if (!toStat.empty()) {
                statChunk(lock, toStat.front());
            } else {
                size_t index = toList.front();
                toList.pop_front();
                list(lock, index);
            }
        }
    }
};

DirectoryReads::DirectoryReads(unsigned threads, std::atomic<uint64_t> *scanned, PoolStart start)
    : state(std::make_unique<State>()) {
    state->scanned = scanned;
    state->wanted = threads;
    if (start == atOnce) state->startPool();
}

DirectoryReads::~DirectoryReads() {
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->stopping = true;
    }
    state->work.notify_all();
    for (auto &thread : state->threads) thread.join();
    for (auto &slot : state->slots)
        if (slot.opened) closedir(slot.opened);
}

void DirectoryReads::add(const std::filesystem::path &path) {
    std::lock_guard<std::mutex> lock(state->mutex);
    state->slots.emplace_back();
    state->slots.back().path = path;
    state->toList.push_back(state->slots.size() - 1);
    state->work.notify_one();
}

size_t DirectoryReads::count() const {
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->slots.size();
}

DirectoryRead DirectoryReads::take(size_t index) {
    State &s = *state;
    auto started = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(s.mutex);
    State::Slot &slot = s.slots[index];
    if (slot.stage == State::Slot::queued) {
        s.toList.erase(std::find(s.toList.begin(), s.toList.end(), index));
        s.list(lock, index);
    }
    // What no thread has taken yet is done here rather than waited for.
    for (;;) {
        if (slot.stage == State::Slot::listed && slot.claimed < slot.chunks) {
            s.statChunk(lock, index);
            continue;
        }
        if (slot.stage == State::Slot::listed && slot.unfinished == 0) break;
        s.done.wait(lock);
    }
    DirectoryRead read = std::move(slot.read);
    slot.read = DirectoryRead();
    // Read here alone: from the system's cache a directory takes microseconds, an entry about
    // one; a disk's or a share's answer takes a tenth of a millisecond and more.
    if (s.wanted > 0) {
        auto took = std::chrono::steady_clock::now() - started;
        if (took > std::chrono::microseconds(200 + 20 * read.items.size())) s.startPool();
    }
    return read;
}
#endif
