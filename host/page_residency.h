// Whether a file's bytes are in the system's cache (POSIX), asked without reading them.
#pragma once

#if !defined(_WIN32)
#include <cstdint>

// True when every page of the file's first headBytes and last tailBytes (of size bytes in all)
// is in the system's cache. Neither question reads or starts a read, and neither raises an
// inotify report. A read with RWF_NOWAIT is no such question: it starts the read it cannot
// serve and, on a fast device, may find it done, so that a cold file passes for a cached one.
//
// Asked with cachestat (Linux 6.5 and later; refused for a file that the caller neither owns
// nor may write, as on a read-only disc), else with mincore on a mapping, which costs about
// ten times as much: the mapping is made and unmade under the process's lock on its memory map.
bool bytesCached(int descriptor, uint64_t size, uint64_t headBytes, uint64_t tailBytes);

// The same question asked with mincore only (what bytesCached falls back to).
bool bytesCachedByMapping(int descriptor, uint64_t size, uint64_t headBytes, uint64_t tailBytes);
#endif
