// Whether a file's bytes are in the system's cache (POSIX), asked without reading them.
#pragma once

#if !defined(_WIN32)
#include <cstdint>

// True when every page of the file's first headBytes and last tailBytes (of size bytes in all)
// is in the system's cache. Asked with mincore on a mapping, which neither reads nor starts a
// read and raises no inotify report. A read with RWF_NOWAIT is no such question: it starts the
// read it cannot serve and, on a fast device, may find it done, so that a cold file passes for
// a cached one. False where the file cannot be mapped.
bool bytesCached(int descriptor, uint64_t size, uint64_t headBytes, uint64_t tailBytes);
#endif
