// What a plug-in's pass changed in the listing: each entry's name and the rest (comment, size)
// fingerprinted before and after, in walk order, 16 bytes an entry whatever the tree. And a
// copy of a scanned tree, to run a plug-in again over the names on disk.
#pragma once

#include "listing.h"

#include <cstdint>
#include <vector>

struct EntryPrint {
    uint64_t name = 0;
    uint64_t rest = 0; // comment and size
};

// Every entry of the tree, depth first in listing order.
std::vector<EntryPrint> fingerprintTree(const FileList *root);

struct TreeChange {
    bool names = false;    // some entry has another name
    bool anything = false; // some entry has another name, comment or size
};

TreeChange compareTrees(const std::vector<EntryPrint> &before,
                        const std::vector<EntryPrint> &after);

// Makes *to a copy of from, its children pointers pointing into the copy.
void copyTree(const ScannedTree &from, ScannedTree *to);
