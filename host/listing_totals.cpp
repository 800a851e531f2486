#include "listing_totals.h"

#include "size_text.h"

#include <vector>

ListingTotals countTotals(const FileList *root) {
    ListingTotals totals;
    // Depth first with an explicit stack; a directory's totals are added to its parent's when
    // its listing is done.
    struct Position {
        const FileList *list;
        uint32_t next;
        Totals sum;
    };
    std::vector<Position> stack;
    if (root) stack.push_back({root, 0, {}});
    while (!stack.empty()) {
        Position &top = stack.back();
        if (top.next >= top.list->count || !top.list->entries) {
            Position done = top;
            stack.pop_back();
            totals.directories[done.list] = done.sum;
            if (stack.empty()) {
                totals.whole = done.sum;
            } else {
                stack.back().sum.files += done.sum.files;
                stack.back().sum.bytes += done.sum.bytes;
            }
            continue;
        }
        const FileEntry &entry = top.list->entries[top.next++];
        if (entry.children) {
            stack.push_back({entry.children, 0, {}});
        } else if (!entry.isDirectory) {
            top.sum.files += 1;
            top.sum.bytes += entry.size > 0 ? uint64_t(entry.size) : 0;
        }
    }
    return totals;
}

std::string totalsText(const Totals &totals) {
    char size[32];
    formatSizeText(static_cast<int64_t>(totals.bytes), size, sizeof size);
    return std::to_string(totals.files) + (totals.files == 1 ? " file, " : " files, ") + size;
}
