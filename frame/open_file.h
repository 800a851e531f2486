// Opening an entry's file for the readers.
#pragma once

#include <stdint.h>

// Opens path for reading when it names a regular file and returns its descriptor, with the
// file's length in *size; -1 otherwise, with nothing left open. The test is made on the opened
// file itself, so a path replaced in between is no gap; on POSIX the open never waits (a named
// pipe without a writer opens at once, non-blocking, and is then refused) and takes on no
// controlling terminal.
int openRegularFileDescriptor(const char *path, uint64_t *size);

// Closes a descriptor that openRegularFileDescriptor gave.
void closeFileDescriptor(int descriptor);
