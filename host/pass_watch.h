// Where the plug-ins' pass is: on Linux, inotify reports every read of a file in the watched
// directories (IN_ACCESS), from any thread, by the file's name. The read-ahead pool paces itself
// by the last file that a plug-in read. Elsewhere no such report exists and the watch is
// unavailable.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

class PassWatch {
  public:
    // reported(directory, name) is called on the watch's own thread (or in reportQueued) for
    // each read of the file name in the directory that watch(directory, ...) named.
    using Reported = std::function<void(size_t directory, const std::string &name)>;

    // Null where the platform or the system's limits allow no watch.
    static std::unique_ptr<PassWatch> start(Reported reported);
    ~PassWatch();

    // Reports, before it returns, every read made before it was called: a read queues its
    // event before it returns.
    void reportQueued();

    // Watches the directory at path (in the host's text) from now on, as number directory.
    // False when it cannot be watched (gone, or the system's limit on watches reached).
    bool watch(size_t directory, const std::string &path);

    struct State;

  private:
    explicit PassWatch(std::unique_ptr<State> state);
    std::unique_ptr<State> state;
};
