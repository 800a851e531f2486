#include "pass_watch.h"

#if !defined(_WIN32)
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
            std::lock_guard<std::mutex> lock(reporting);
            reportQueued();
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

bool PassWatch::watch(size_t directory, const std::string &path) {
    // IN_ONLYDIR: a directory replaced by a file since the scan is not watched.
    int descriptor = inotify_add_watch(state->notify, path.c_str(), IN_ACCESS | IN_ONLYDIR);
    if (descriptor < 0) return false;
    std::lock_guard<std::mutex> lock(state->mutex);
    state->directories[descriptor] = directory;
    return true;
}
#else
struct PassWatch::State {};

PassWatch::PassWatch(std::unique_ptr<State> state) : state(std::move(state)) {}

std::unique_ptr<PassWatch> PassWatch::start(Reported) {
    return nullptr;
}

PassWatch::~PassWatch() = default;

void PassWatch::reportQueued() {}

bool PassWatch::watch(size_t, const std::string &) {
    return false;
}
#endif
