#include "directory_reads.h"

#if !defined(_WIN32)
#include <condition_variable>
#include <algorithm>
#include <cerrno>
#include <cstring>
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
ItemStatus recordedStatus(unsigned char type) {
    if (type == DT_DIR) return {ItemKind::directory, 0};
    if (type == DT_LNK) return {ItemKind::link, 0};
    return {ItemKind::file, 0};
}

ItemStatus statusOf(int directory, const char *name, unsigned char type) {
    if (type != DT_REG && type != DT_UNKNOWN) return recordedStatus(type);
    struct stat status;
    if (fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) != 0) return {ItemKind::file, 0};
    if (S_ISDIR(status.st_mode)) return {ItemKind::directory, 0};
    if (S_ISLNK(status.st_mode)) return {ItemKind::link, 0};
    return {ItemKind::file, S_ISREG(status.st_mode) ? uintmax_t(status.st_size) : 0};
}

// Entries stated by one claim: enough to keep a claim's cost above its locking, few enough
// to spread a large directory over the pool.
constexpr size_t chunkSize = 16;

// Directories held open for their entries' stats while the scan lists on: beyond these the
// scan stats the oldest itself rather than hold a descriptor for every directory of the tree.
constexpr size_t openDirectoriesMax = 64;

// Chunks that the sizer waits for and then claims at once: a directory holds a few entries, and
// a wake-up and a lock taken per directory would cost more than its stats.
constexpr size_t sizerBatch = 8;

} // namespace

struct DirectoryReads::State {
    struct Slot {
        std::filesystem::path path;
        enum { queued, listing, listed } stage = queued;
        DirectoryRead read; // its items, until the scan takes them
        // What the stats need of the items, theirs alone once the scan has taken the items:
        // the names, each ended by a NUL, and by position where each starts and its d_type.
        std::string names;
        std::vector<std::pair<uint32_t, unsigned char>> nameAt;
        std::vector<ItemStatus> status; // by position, as stated
        bool unknownKinds = false;      // an item whose kind only a stat tells
        DIR *opened = nullptr;
        size_t chunks = 0;     // of its items' stats
        size_t claimed = 0;    // chunks taken by a thread
        size_t unfinished = 0; // chunks not yet done

        // Once the scan has what it needs.
        void forget() {
            names = std::string();
            nameAt = {};
            status = {};
        }
    };
    std::atomic<uint64_t> *scanned;
    std::mutex mutex;
    // The pool waits on work, the scan on done: one wake-up for all would switch every thread
    // in and out at each directory, which on a warm cache costs more than the listing.
    std::condition_variable work, done, sizing;
    std::deque<Slot> slots;
    std::deque<size_t> toList; // queued directories, in order
    std::deque<size_t> toStat; // listed directories with chunks unclaimed, in order
    size_t unclaimed = 0;      // their chunks
    bool stopping = false;
    unsigned wanted = 0; // threads to start
    bool sizer = false;  // the thread that only stats is running
    size_t openDirectories = 0;
    std::vector<std::thread> threads;

    // Whether the storage took long over work done here alone: from the system's cache a
    // directory takes microseconds, an entry about one; a disk's or a share's answer takes a
    // tenth of a millisecond and more.
    static bool slow(std::chrono::steady_clock::duration took, size_t entries) {
        return took > std::chrono::microseconds(200 + 20 * entries);
    }

    void startPool() {
        for (unsigned i = 0; i < wanted; ++i) threads.emplace_back([this] { serve(); });
        wanted = 0;
    }

    // One thread that stats the directories listed, in order, behind a scan that lists on: on
    // a warm cache the stats are half the scan's work, and a second processor halves that.
    void startSizer() {
        sizer = true;
        threads.emplace_back([this] {
            std::unique_lock<std::mutex> lock(mutex);
            struct Claim {
                size_t index, chunk;
                Slot *slot; // found under the lock: the deque grows meanwhile
            };
            std::vector<Claim> claims;
            for (;;) {
                sizing.wait(lock, [&] { return stopping || unclaimed >= sizerBatch; });
                if (stopping) return;
                claims.clear();
                while (!toStat.empty() && claims.size() < 2 * sizerBatch) {
                    size_t index = toStat.front();
                    claims.push_back({index, claim(index), &slots[index]});
                }
                lock.unlock();
                auto started = std::chrono::steady_clock::now();
                size_t stated = 0;
                for (const Claim &claimed : claims)
                    stated += statItems(*claimed.slot, claimed.chunk);
                auto took = std::chrono::steady_clock::now() - started;
                lock.lock();
                // Entries whose directory was quick to list but not their stats (a tree half in
                // the cache) call for the pool as much as a slow directory.
                if (wanted > 0 && !stopping && slow(took, stated)) startPool();
                std::vector<DIR *> finished;
                for (const auto &claimed : claims)
                    if (DIR *closing = finishChunk(claimed.index)) finished.push_back(closing);
                if (finished.empty()) continue;
                // Closed without the lock, which the scan may be waiting for.
                lock.unlock();
                for (DIR *closing : finished) closedir(closing);
                lock.lock();
            }
        });
    }

    // Lists slot index (not under the lock), then offers its stats to every thread. Returns how
    // long the listing took, waits for the lock left out.
    std::chrono::steady_clock::duration list(std::unique_lock<std::mutex> &lock, size_t index) {
        Slot &slot = slots[index];
        slot.stage = Slot::listing;
        std::filesystem::path path = slot.path;
        lock.unlock();
        auto started = std::chrono::steady_clock::now();
        DirectoryRead read;
        std::string names;
        std::vector<std::pair<uint32_t, unsigned char>> nameAt;
        DIR *opened = opendir(path.c_str());
        if (!opened) read.openError = errno;
        bool unknownKinds = false;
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
            read.items.push_back(
                {name, entry->d_type, {ItemKind::file, 0}, uint32_t(read.items.size())});
            nameAt.emplace_back(uint32_t(names.size()), entry->d_type);
            names.append(name, std::strlen(name) + 1);
            unknownKinds |= entry->d_type == DT_UNKNOWN;
            if (scanned) scanned->fetch_add(1, std::memory_order_relaxed);
        }
        auto took = std::chrono::steady_clock::now() - started;
        // An empty directory has no stats to wait for.
        if (opened && read.items.empty()) {
            closedir(opened);
            opened = nullptr;
        }
        lock.lock();
        slot.read = std::move(read);
        slot.names = std::move(names);
        slot.nameAt = std::move(nameAt);
        slot.status.assign(slot.read.items.size(), ItemStatus{ItemKind::file, 0});
        slot.unknownKinds = unknownKinds;
        slot.opened = opened;
        if (opened) ++openDirectories;
        slot.chunks = slot.unfinished = (slot.read.items.size() + chunkSize - 1) / chunkSize;
        slot.stage = Slot::listed;
        if (slot.chunks > 0) toStat.push_back(index);
        unclaimed += slot.chunks;
        if (slot.chunks > 1)
            work.notify_all();
        else if (slot.chunks == 1)
            work.notify_one();
        if (sizer && unclaimed >= sizerBatch) sizing.notify_one();
        done.notify_all();
        return took;
    }

    // The next chunk of slot index's items, now this thread's (the lock held).
    size_t claim(size_t index) {
        Slot &slot = slots[index];
        size_t chunk = slot.claimed++;
        --unclaimed;
        if (slot.claimed == slot.chunks)
            toStat.erase(std::find(toStat.begin(), toStat.end(), index));
        return chunk;
    }

    // Stats a claimed chunk, the lock not held: the names and the chunk's statuses are this
    // thread's alone until finishChunk. Returns how many entries it stated.
    static size_t statItems(Slot &slot, size_t chunk) {
        size_t end = std::min(slot.status.size(), (chunk + 1) * chunkSize);
        for (size_t i = chunk * chunkSize; i < end; ++i)
            slot.status[i] = statusOf(dirfd(slot.opened), slot.names.data() + slot.nameAt[i].first,
                                      slot.nameAt[i].second);
        return end - chunk * chunkSize;
    }

    // The directory to close once the lock is let go, when its last chunk is done.
    DIR *finishChunk(size_t index) {
        Slot &slot = slots[index];
        if (--slot.unfinished > 0) return nullptr;
        done.notify_all();
        DIR *opened = slot.opened;
        slot.opened = nullptr;
        if (opened) --openDirectories;
        return opened;
    }

    // Claims and stats one chunk of slot index's items (the lock held on entry and exit).
    void statChunk(std::unique_lock<std::mutex> &lock, size_t index) {
        size_t chunk = claim(index);
        Slot &slot = slots[index];
        lock.unlock();
        statItems(slot, chunk);
        lock.lock();
        if (DIR *closing = finishChunk(index)) closedir(closing);
    }

    // Until every chunk of slot index is stated, stats what no thread has claimed and waits for
    // the rest (the lock held).
    void finishStats(std::unique_lock<std::mutex> &lock, size_t index) {
        Slot &slot = slots[index];
        for (;;) {
            if (slot.claimed < slot.chunks) {
                statChunk(lock, index);
                continue;
            }
            if (slot.unfinished == 0) return;
            done.wait(lock);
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
    state->sizing.notify_all();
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
    std::unique_lock<std::mutex> lock(s.mutex);
    State::Slot &slot = s.slots[index];
    std::chrono::steady_clock::duration listing{};
    if (slot.stage == State::Slot::queued) {
        s.toList.erase(std::find(s.toList.begin(), s.toList.end(), index));
        listing = s.list(lock, index);
    }
    while (slot.stage != State::Slot::listed) s.done.wait(lock);
    // Every kind known from the directory: the sizes are left to the threads, which stat from
    // the slot's own copy of the names.
    bool sized = s.threads.empty() || slot.unknownKinds;
    if (sized) {
        // What no thread has taken yet is done here rather than waited for.
        s.finishStats(lock, index);
    } else {
        while (s.openDirectories > openDirectoriesMax && !s.toStat.empty())
            s.statChunk(lock, s.toStat.front());
    }
    DirectoryRead read = std::move(slot.read);
    slot.read = DirectoryRead();
    read.sized = sized;
    for (DirectoryItem &item : read.items)
        item.status = sized ? slot.status[item.position] : recordedStatus(item.type);
    if (sized) slot.forget();
    if (s.wanted > 0) {
        if (s.slow(listing, read.items.size()))
            s.startPool();
        else if (!s.sizer)
            s.startSizer();
    }
    return read;
}

std::vector<ItemStatus> DirectoryReads::sizes(size_t index) {
    State &s = *state;
    std::unique_lock<std::mutex> lock(s.mutex);
    s.finishStats(lock, index);
    State::Slot &slot = s.slots[index];
    std::vector<ItemStatus> status = std::move(slot.status);
    slot.forget();
    return status;
}
#endif
