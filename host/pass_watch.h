// Where the plug-ins' pass is: on Linux, inotify reports every read of a file in the watched
// directories (IN_ACCESS), from any thread, by the file's name. Windows has no such report: there
// the plug-in's import of CreateFileA, through which it opens each file before reading it, is
// pointed at a recorder for the time of its pass (import_patch.h), and each path it opens is
// reported on the plug-in's thread. The read-ahead pool paces itself by the last file that a
// plug-in read or opened.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

class PassWatch {
  public:
    // reported(directory, name) is called on the watch's own thread (or in reportQueued) for
    // each read of the file name in the directory that watch(directory, ...) named; on Windows
    // on the plug-in's thread, for each open.
    using Reported = std::function<void(size_t directory, const std::string &name)>;

    // Null where the platform or the system's limits allow no watch.
    static std::unique_ptr<PassWatch> start(Reported reported);
    ~PassWatch();

    // Reports, before it returns, every read made before it was called: a read queues its
    // event before it returns.
    void reportQueued();

    // The pass of the plug-in in module begins; passEnds() follows it before the next pass
    // begins and before the module is unloaded. True when the pass's files will be reported:
    // on Linux always, on Windows when module imports CreateFileA of KERNEL32 by name.
    bool passStarts(HMODULE module);
    void passEnds();

    // Watches the directory at path (in the host's text) from now on, as number directory.
    // False when it cannot be watched (gone, or the system's limit on watches reached).
    bool watch(size_t directory, const std::string &path);

    struct State;

  private:
    explicit PassWatch(std::unique_ptr<State> state);
    std::unique_ptr<State> state;
};
