#include "scan.h"

#include "size_text.h"
#include "utf8_escape.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The file name as the plug-ins see it: on POSIX the bytes on disk; on Windows the name in the
// narrow (ANSI) encoding that the plug-ins open files with, or UTF-8 when it has no such form.
std::string narrowName(const fs::path &path) {
#if defined(_WIN32)
    try {
        return path.string();
    } catch (...) {
        std::string utf8;
        for (auto c : path.u8string()) utf8 += static_cast<char>(c);
        return utf8;
    }
#else
    return path.native();
#endif
}

std::string describe(const fs::path &path) {
    return escaped(narrowName(path), EscapeStyle::message);
}

struct PendingDirectory {
    fs::path path;
    DirectoryListing *listing;
};

// One item of a directory as read, before it becomes an entry.
struct Item {
    std::string name; // whole, as the plug-ins see it
    fs::directory_entry entry;
};

} // namespace

bool copyEntryName(char (&field)[64], const std::string &name) {
    const size_t limit = sizeof field - 1;
    size_t length = name.size();
    bool cut = length > limit;
    if (cut) {
        // Back up to the start of a sequence that ends within the limit: a valid sequence
        // straddling the limit is left out whole; invalid bytes count one by one.
        const unsigned char *bytes = reinterpret_cast<const unsigned char *>(name.data());
        size_t at = 0;
        while (at < limit) {
            size_t sequence = utf8SequenceLength(bytes + at, name.size() - at);
            if (sequence == 0) sequence = 1;
            if (at + sequence > limit) break;
            at += sequence;
        }
        length = at;
    }
    std::memcpy(field, name.data(), length);
    std::memset(field + length, 0, sizeof field - length);
    return !cut;
}

bool scanTree(const std::string &directory, ScannedTree *tree, std::vector<std::string> *warnings,
              std::string *error, const ScanSettings &settings) {
    tree->directories.clear();
    fs::path rootPath(directory);
    std::error_code ec;
    fs::file_status rootStatus = fs::status(rootPath, ec);
    if (ec || !fs::exists(rootStatus)) {
        *error = "no such directory: " + escaped(directory, EscapeStyle::message);
        return false;
    }
    if (!fs::is_directory(rootStatus)) {
        *error = "not a directory: " + escaped(directory, EscapeStyle::message);
        return false;
    }

    // Breadth first with a queue instead of recursion, so that a deep tree cannot exhaust the
    // stack; the order within each directory is settings.order all the same.
    tree->directories.emplace_back();
    std::vector<PendingDirectory> queue;
    queue.push_back({rootPath, &tree->directories.front()});
    for (size_t next = 0; next < queue.size(); ++next) {
        fs::path path = std::move(queue[next].path);
        DirectoryListing &listing = *queue[next].listing;
        fs::directory_iterator it(path, ec);
        if (ec) {
            if (next == 0) {
                *error = "cannot read directory " + describe(path) + ": " + ec.message();
                return false;
            }
            warnings->push_back("cannot read directory " + describe(path) + ": " + ec.message() +
                                "; it is listed empty");
        }
        // The whole directory is read before any entry is made, so that its items can be
        // ordered; a read that stops part way keeps what it got.
        std::vector<Item> items;
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            items.push_back({narrowName(it->path().filename()), *it});
            if (settings.scanned) settings.scanned->fetch_add(1, std::memory_order_relaxed);
        }
        if (ec && !items.empty())
            warnings->push_back("reading directory " + describe(path) +
                                " stopped: " + ec.message());
        if (settings.order == ScanOrder::name)
            std::sort(items.begin(), items.end(),
                      [](const Item &a, const Item &b) { return scanNameBefore(a.name, b.name); });
        listing.entries.reserve(items.size());
        for (const Item &item : items) {
            FileEntry entry;
            std::memset(&entry, 0, sizeof entry);
            if (!copyEntryName(entry.name, item.name))
                warnings->push_back("name longer than 63 bytes cut: " +
                                    describe(item.entry.path()));

            std::error_code statusError;
            fs::file_status status = item.entry.symlink_status(statusError);
            if (fs::is_symlink(status)) {
                std::strcpy(entry.comment, "link");
            } else if (fs::is_directory(status)) {
                entry.isDirectory = 1;
                tree->directories.emplace_back();
                DirectoryListing &child = tree->directories.back();
                entry.children = &child.list;
                queue.push_back({item.entry.path(), &child});
            } else {
                std::error_code sizeError;
                uintmax_t size = fs::is_regular_file(status) ? item.entry.file_size(sizeError) : 0;
                if (sizeError) size = 0;
                entry.size = static_cast<int64_t>(size);
                formatSizeText(entry.size, entry.comment, sizeof entry.comment);
            }
            listing.entries.push_back(entry);
        }
        ec.clear();
        listing.list.count = static_cast<uint32_t>(listing.entries.size());
        listing.list.entries = listing.entries.empty() ? nullptr : listing.entries.data();
    }
    return true;
}
