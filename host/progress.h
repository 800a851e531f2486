// The progress line: while disclist scans and while each plug-in runs, one line on standard
// error says how many entries have been scanned, which plug-in is running and how long the work
// has lasted, for example
//
//     disclist: 18204 entries scanned, running brenvo (1 of 3), 0:07
//
// A plug-in's pass is one call that reports nothing, so a thread of the host redraws the line:
// not before the work has lasted half a second, then at most ten times a second and only when
// its text changed, in place (a carriage return and the new text, padded with spaces over the
// old), and erases it at the end. Anything else for standard error goes through message(), which
// erases the line first, so that the line never tears a message. Standard output is never
// touched.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// True when standard error is a terminal (a console on Windows): only then is the line shown.
bool standardErrorIsTerminal();

class Progress {
  public:
    // A disabled Progress draws nothing and starts no thread; message() still writes.
    explicit Progress(bool enabled);
    ~Progress();
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // The counter that the scan adds every entry to.
    std::atomic<uint64_t> *scannedCounter() { return &scanned_; }

    // From now on the line names this plug-in, the index-th (from 1) of total.
    void runningPlugin(const std::string &name, size_t index, size_t total);

    // Writes line and a line end to standard error, below no progress line.
    void message(const std::string &line);

    // Stops the thread and erases the line; called by the destructor too. Nothing is drawn
    // after it returns.
    void finish();

  private:
    void run();
    void drawLocked();
    void eraseLocked();

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start_;
    std::atomic<uint64_t> scanned_{0};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::string plugin_; // empty while scanning; under mutex_
    std::string shown_;  // the text on the terminal now, empty when none; under mutex_
    size_t shownColumns_ = 0;
    std::thread thread_;
};

// The line's text for these figures (without the carriage return and padding), cut to at most
// columns - 1 characters so that it never wraps. plugin is empty while scanning.
std::string progressText(uint64_t scanned, const std::string &plugin,
                         std::chrono::milliseconds elapsed, size_t columns);
