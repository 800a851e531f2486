#include "tree_changes.h"

#include <cstring>
#include <unordered_map>

namespace {

// FNV-1a's steps, 64 bits, taken eight bytes at a time (each product folded onto its low half,
// so that every bit of a word reaches every bit of what follows): a change of a name or comment
// that it misses is far less likely than one a user would notice.
uint64_t hashBytes(const void *data, size_t size, uint64_t hash = 14695981039346656037ull) {
    const unsigned char *bytes = static_cast<const unsigned char *>(data);
    const uint64_t prime = 1099511628211ull;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        hash = (hash ^ word) * prime;
        hash ^= hash >> 32;
    }
    for (; i < size; ++i) hash = (hash ^ bytes[i]) * prime;
    return hash;
}

// The text of a fixed field up to its NUL (or the whole field when a plug-in left none).
size_t fieldLength(const char *field, size_t size) {
    const void *end = std::memchr(field, 0, size);
    return end ? static_cast<size_t>(static_cast<const char *>(end) - field) : size;
}

} // namespace

std::vector<EntryPrint> fingerprintTree(const FileList *root) {
    std::vector<EntryPrint> prints;
    // An explicit stack: trees may be deeper than the call stack allows.
    std::vector<std::pair<const FileList *, uint32_t>> stack;
    if (root) stack.push_back({root, 0});
    while (!stack.empty()) {
        auto &top = stack.back();
        if (top.second >= top.first->count) {
            stack.pop_back();
            continue;
        }
        const FileEntry &entry = top.first->entries[top.second++];
        EntryPrint print;
        print.name = hashBytes(entry.name, fieldLength(entry.name, sizeof entry.name));
        print.rest = hashBytes(entry.comment, fieldLength(entry.comment, sizeof entry.comment));
        print.rest = hashBytes(&entry.size, sizeof entry.size, print.rest);
        prints.push_back(print);
        if (entry.children) stack.push_back({entry.children, 0});
    }
    return prints;
}

TreeChange compareTrees(const std::vector<EntryPrint> &before,
                        const std::vector<EntryPrint> &after) {
    TreeChange change;
    if (before.size() != after.size()) {
        change.names = change.anything = true;
        return change;
    }
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i].name != after[i].name) change.names = true;
        if (before[i].rest != after[i].rest) change.anything = true;
    }
    change.anything = change.anything || change.names;
    return change;
}

void copyTree(const ScannedTree &from, ScannedTree *to) {
    std::unordered_map<const FileList *, size_t> places;
    for (size_t i = 0; i < from.directories.size(); ++i) places[&from.directories[i].list] = i;
    to->directories = from.directories;
    for (auto &directory : to->directories) {
        directory.list.entries = directory.entries.data();
        for (auto &entry : directory.entries) {
            if (!entry.children) continue;
            auto place = places.find(entry.children);
            entry.children = place == places.end() ? nullptr : &to->directories[place->second].list;
        }
    }
}
