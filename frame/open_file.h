// Opening an entry's file for the readers.
#pragma once

#include <stdint.h>
#include <stdio.h>

// Opens path for reading when it names a regular file and returns its descriptor, with the
// file's length in *size; -1 otherwise, with nothing left open. The test is made on the opened
// file itself, so a path replaced in between is no gap; on POSIX the open never waits (a named
// pipe without a writer opens at once, non-blocking, and is then refused) and takes on no
// controlling terminal.
int openRegularFileDescriptor(const char *path, uint64_t *size);

// Closes a descriptor that openRegularFileDescriptor gave.
void closeFileDescriptor(int descriptor);

// Opens path for binary reading ("rb") when it names a regular file; null otherwise. On Windows
// opening a directory fails by itself; elsewhere fopen succeeds on one, and blocks on a named
// pipe, so anything but a regular file is refused by the open above.
FILE *openRegularFile(const char *path);
