// What kind of storage holds a tree, for how many reads to keep in flight at once.
#pragma once

#include <string>

// True when directory lies on a medium with a single head, where reads in parallel only move
// the head about: a spinning disk (the block device's queue/rotational), an optical disc (its
// file system: ISO 9660 or UDF; a CD or DVD drive on Windows).
bool isSingleHeadMedium(const std::string &directory);
