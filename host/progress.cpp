#include "progress.h"

#include "utf8_escape.h"

#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace {

const std::chrono::milliseconds quietStart(500); // no line for work shorter than this
const std::chrono::milliseconds redrawPeriod(100);

// The terminal's width in characters; 80 when it cannot be told.
size_t terminalColumns() {
#if defined(_WIN32)
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info) &&
        info.srWindow.Right > info.srWindow.Left)
        return static_cast<size_t>(info.srWindow.Right - info.srWindow.Left + 1);
#else
    struct winsize size {};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
#endif
    return 80;
}

// Characters of valid UTF-8 text, one column each (the text is escaped, so it is valid).
size_t columnsOf(const std::string &text) {
    size_t columns = 0;
    for (unsigned char byte : text) columns += (byte & 0xC0) != 0x80;
    return columns;
}

std::string elapsedText(std::chrono::milliseconds elapsed) {
    long long seconds = elapsed.count() / 1000;
    char text[32];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

void writeError(const std::string &bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
    std::fflush(stderr);
}

} // namespace

bool standardErrorIsTerminal() {
#if defined(_WIN32)
    // Only a console: _isatty() also says yes for the NUL device.
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
#else
    return isatty(STDERR_FILENO) == 1;
#endif
}

std::string progressText(uint64_t scanned, const std::string &plugin,
                         std::chrono::milliseconds elapsed, size_t columns) {
    std::string text =
        "disclist: " + std::to_string(scanned) +
        (plugin.empty() ? " entries, scanning" : " entries scanned, running " + plugin) + ", " +
        elapsedText(elapsed);
    if (columns == 0) return std::string();
    // Cut at a character's start so that the line stays within columns - 1.
    size_t keep = 0, at = 0;
    for (; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
        if (keep == columns - 1) break;
        ++keep;
    }
    text.resize(at);
    return text;
}

Progress::Progress(bool enabled) : start_(Clock::now()) {
    if (enabled) thread_ = std::thread(&Progress::run, this);
}

Progress::~Progress() {
    finish();
}

void Progress::runningPlugin(const std::string &name, size_t index, size_t total) {
    std::lock_guard<std::mutex> lock(mutex_);
    plugin_ = escaped(name, EscapeStyle::message) + " (" + std::to_string(index) + " of " +
              std::to_string(total) + ")";
}

void Progress::message(const std::string &line) {
    std::lock_guard<std::mutex> lock(mutex_);
    eraseLocked(); // the thread draws it again at its next tick
    writeError(line + "\n");
}

void Progress::finish() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    eraseLocked();
}

void Progress::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_until(lock, start_ + quietStart, [this] { return stopping_; })) return;
    do drawLocked();
    while (!wake_.wait_for(lock, redrawPeriod, [this] { return stopping_; }));
}

void Progress::drawLocked() {
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_);
    std::string text =
        progressText(scanned_.load(std::memory_order_relaxed), plugin_, elapsed, terminalColumns());
    if (text == shown_ || text.empty()) return;
    size_t columns = columnsOf(text);
    // Spaces over what the longer old text leaves; the cursor stays at the end of the line.
    std::string line = "\r" + text;
    if (shownColumns_ > columns) line.append(shownColumns_ - columns, ' ');
    writeError(line);
    shown_ = text;
    shownColumns_ = columns;
}

void Progress::eraseLocked() {
    if (shown_.empty()) return;
    writeError("\r" + std::string(shownColumns_, ' ') + "\r");
    shown_.clear();
    shownColumns_ = 0;
}
