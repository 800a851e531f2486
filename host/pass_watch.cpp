#include "pass_watch.h"

#if defined(_WIN32)
#include "import_patch.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#else
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <unordered_map>
#endif

#if !defined(_WIN32)
struct PassWatch::State {
    Reported reported;
    int notify = -1;
    int stopPipe[2] = {-1, -1};
    std::mutex mutex;
    std::unordered_map<int, size_t> directories; // by watch descriptor
    std::mutex reporting; // held while events are read and reported, so that they keep order
    std::thread thread;

    void run() {
        pollfd waits[2] = {{notify, POLLIN, 0}, {stopPipe[0], POLLIN, 0}};
        for (;;) {
            if (poll(waits, 2, -1) < 0) continue;
            if (waits[1].revents) return;
            {
                std::lock_guard<std::mutex> lock(reporting);
                reportQueued();
            }
            // A plug-in reads a file a few times; woken for every read, this thread would cost
            // more on a warm cache than the reads. The reads of a millisecond come together:
            // on a cold storage that is a few files, well inside the pool's lead.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Reports every event queued now (the descriptor does not block).
    void reportQueued() {
        alignas(inotify_event) char buffer[64 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (;;) {
            ssize_t length = read(notify, buffer, sizeof buffer);
            if (length <= 0) return;
            for (ssize_t at = 0; at < length;) {
                const inotify_event *event = reinterpret_cast<const inotify_event *>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                if (!(event->mask & IN_ACCESS) || event->len == 0) continue;
                size_t directory;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    auto found = directories.find(event->wd);
                    if (found == directories.end()) continue;
                    directory = found->second;
                }
                reported(directory, event->name);
            }
        }
    }
};

PassWatch::PassWatch(std::unique_ptr<State> state) : state(std::move(state)) {}

std::unique_ptr<PassWatch> PassWatch::start(Reported reported) {
    auto state = std::make_unique<State>();
    state->reported = std::move(reported);
    state->notify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (state->notify < 0) return nullptr;
    if (pipe2(state->stopPipe, O_CLOEXEC) != 0) {
        close(state->notify);
        return nullptr;
    }
    State *running = state.get();
    state->thread = std::thread([running] { running->run(); });
    return std::unique_ptr<PassWatch>(new PassWatch(std::move(state)));
}

PassWatch::~PassWatch() {
    char stop = 0;
    if (write(state->stopPipe[1], &stop, 1) != 1) {
        // The pipe is empty and ours: a write of one byte cannot fail short of a broken system.
    }
    state->thread.join();
    close(state->notify);
    close(state->stopPipe[0]);
    close(state->stopPipe[1]);
}

void PassWatch::reportQueued() {
    std::lock_guard<std::mutex> lock(state->reporting);
    state->reportQueued();
}

// Every read is reported, whichever module makes it.
bool PassWatch::passStarts(HMODULE) {
    return true;
}

void PassWatch::passEnds() {}

bool PassWatch::watch(size_t directory, const std::string &path) {
    // Under the lock from before the watch is added: an event that comes before the
    // descriptor is in the map would be dropped.
    std::lock_guard<std::mutex> lock(state->mutex);
    // IN_ONLYDIR: a directory replaced by a file since the scan is not watched.
    int descriptor = inotify_add_watch(state->notify, path.c_str(), IN_ACCESS | IN_ONLYDIR);
    if (descriptor < 0) return false;
    state->directories[descriptor] = directory;
    return true;
}
#else
namespace {

// A directory's path as the host and the plug-ins may spell it: either separator, doubled or
// not, with a trailing one or none.
std::string directoryKey(const char *path, size_t length) {
    std::string key;
    key.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        char c = path[i] == '/' ? '\\' : path[i];
        if (c == '\\' && !key.empty() && key.back() == '\\') continue;
        key += c;
    }
    while (!key.empty() && key.back() == '\\') key.pop_back();
    return key;
}

} // namespace

struct PassWatch::State {
    Reported reported;
    std::mutex mutex; // the pool adds directories while the plug-in opens files
    std::unordered_map<std::string, size_t> directories; // by directoryKey
    ImportPatch patch;

    void opened(const char *path) {
        if (!path) return;
        const char *slash = nullptr;
        for (const char *at = path; *at; ++at)
            if (*at == '\\' || *at == '/') slash = at;
        if (!slash || slash[1] == '\0') return;
        std::string key = directoryKey(path, size_t(slash - path));
        size_t directory;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto found = directories.find(key);
            if (found == directories.end()) return;
            directory = found->second;
        }
        // Outside the lock: the pool calls watch() under its own.
        reported(directory, slash + 1);
    }
};

namespace {

typedef HANDLE(WINAPI *CreateFileAProc)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD,
                                        HANDLE);
CreateFileAProc realCreateFileA = nullptr;
// The watch whose plug-in runs now, set and cleared on the plug-in's thread around its pass.
std::atomic<PassWatch::State *> following{nullptr};

HANDLE WINAPI watchedCreateFileA(LPCSTR path, DWORD access, DWORD share,
                                 LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                                 HANDLE pattern) {
    HANDLE handle = realCreateFileA(path, access, share, security, disposition, flags, pattern);
    DWORD error = GetLastError(); // the plug-in's to see, whatever the recording does
    if (PassWatch::State *state = following.load()) state->opened(path);
    SetLastError(error);
    return handle;
}

} // namespace

PassWatch::PassWatch(std::unique_ptr<State> state) : state(std::move(state)) {}

std::unique_ptr<PassWatch> PassWatch::start(Reported reported) {
    auto state = std::make_unique<State>();
    state->reported = std::move(reported);
    return std::unique_ptr<PassWatch>(new PassWatch(std::move(state)));
}

PassWatch::~PassWatch() {
    passEnds();
}

// Opens are reported as they happen: none waits.
void PassWatch::reportQueued() {}

bool PassWatch::passStarts(HMODULE module) {
    passEnds();
    void *real = nullptr;
    if (!patchImport(module, "kernel32.dll", "CreateFileA",
                     reinterpret_cast<void *>(&watchedCreateFileA), &state->patch, &real))
        return false;
    realCreateFileA = reinterpret_cast<CreateFileAProc>(real);
    following.store(state.get());
    return true;
}

void PassWatch::passEnds() {
    restoreImport(&state->patch);
    following.store(nullptr);
}

bool PassWatch::watch(size_t directory, const std::string &path) {
    std::string key = directoryKey(path.data(), path.size());
    std::lock_guard<std::mutex> lock(state->mutex);
    state->directories[key] = directory;
    return true;
}
#endif
