// Opening an entry's file for the readers.
#pragma once

#include <stdio.h>

// Opens path for binary reading ("rb") when it names a regular file; null otherwise. A named
// pipe, a device (on Windows also the device names such as "CON.mp3") or a directory is refused
// before it is opened for reading: a read of one may block, or never end.
FILE *openRegularFile(const char *path);
