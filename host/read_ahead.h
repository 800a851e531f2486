// Reading ahead for the plug-ins: while they run on the main thread, a small pool of threads
// brings into the system's cache the bytes that the renamers will read of each file (its head,
// its tail, and the start of the audio after a leading ID3v2 tag), in the order in which the
// plug-ins walk the listing and a bounded distance ahead of them, so that each of their reads
// finds its bytes there instead of waiting on the storage. The plug-ins still read every file
// themselves, as it is then; on Linux the pool's descriptor of a file serves the plug-in's open
// of it while the path still names the same file, unchanged, so that the open's round trip to
// a share is not made on the plug-ins' thread.
#pragma once

#include "frame/filefilter.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// What the renamers read of a file, from the readers' 16 KiB windows: the head, the last window
// (ID3v1 and the Ogg tail search), and one at the end of a leading ID3v2 tag, where the MPEG
// frames start. The head is two windows: the Ogg reader's second window starts after its first
// read of a page (564 bytes), so that its header packets end past the first 16 KiB.
enum : uint64_t { readAheadWindow = 16384, readAheadHead = 2 * readAheadWindow };

struct ReadAheadLimits {
    unsigned threads = 0;      // 0: no read-ahead
    size_t files = 64;         // files read ahead beyond the plug-ins' pass, at most
    uint64_t bytes = 8u << 20; // and bytes
    // On a network share each of the plug-ins' opens is a round trip that the pool's
    // descriptors save, however much of the tree is cached: the pool then always starts and
    // never stops working (isNetworkShare).
    bool networkShare = false;
};

// The pool's size when --read-ahead is not given, for the tree at directory: one thread on an
// optical disc or a disc image (isSingleHeadMedium), where more were measured to gain nothing
// or to slow the run; 32 on a network share (isNetworkShare), where each waits on round trips;
// else eight.
unsigned defaultReadAheadThreads(const std::string &directory);

class ReadAhead {
  public:
    // Starts reading ahead for every regular file of the listing under root (root's path is
    // directory, in the host's text), in the order of the plug-ins' walk: each listing in array
    // order, a directory's listing right after its entry. The paths are taken now, before any
    // plug-in renames an entry. With no threads in limits, does nothing.
    ReadAhead(const FileList *root, const std::string &directory, const ReadAheadLimits &limits);
    // Stops the pool; reads under way end first.
    ~ReadAhead();

    // The pass of the plug-in in module over the listing begins: the pool goes back to the first
    // file and works ahead of this pass as it did of the last. A file that it has read ahead
    // already is only looked up again, shortly before the plug-in opens it, so that on a share
    // whose cached names expire within a second or so the plug-in finds its name still cached;
    // where the module's opens are served (Linux), it is opened again instead, for the plug-in.
    // The tree started with no pool when the files were all in the cache already. A pass that
    // cannot be watched (pass_watch.h) is not followed: the pool goes on through
    // the list as far as a quarter of the memory that was free when it started.
    void passStarts(HMODULE module);
    // The pass has ended; before the module is unloaded.
    void passEnds();

    ReadAhead(const ReadAhead &) = delete;
    ReadAhead &operator=(const ReadAhead &) = delete;

    struct State;

  private:
    std::unique_ptr<State> state;
};
