// The totals of a listing: for each directory, the files under it (at any depth) and the sum of
// their sizes, and the same for the whole tree. Counted from the scan's sizes before any plug-in
// runs, since a plug-in may write other numbers into the sizes (the numberer writes its order).
// A link counts as a file of size 0, as the scan lists it.
#pragma once

#include "frame/filefilter.h"

#include <cstdint>
#include <string>
#include <unordered_map>

struct Totals {
    uint64_t files = 0;
    uint64_t bytes = 0;
};

struct ListingTotals {
    Totals whole;
    std::unordered_map<const FileList *, Totals> directories; // by the directory's listing

    // A directory's totals, by its listing; zero for one not counted.
    Totals of(const FileList *list) const {
        auto found = directories.find(list);
        return found == directories.end() ? Totals() : found->second;
    }
};

ListingTotals countTotals(const FileList *root);

// "1 file, 5 bytes", "17 files, 1.43MB": the count and the size as the scan writes sizes.
std::string totalsText(const Totals &totals);
