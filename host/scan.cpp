#include "scan.h"

#include "host_path.h"
#include "size_text.h"
#include "utf8_escape.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

struct PendingDirectory {
    fs::path path;
    DirectoryListing *listing;
};

// One item of a directory as read, before it becomes an entry.
struct Item {
    std::string name; // whole, as the plug-ins see it
    NameForm form;
    fs::directory_entry entry;
};

} // namespace

bool copyEntryName(char (&field)[64], const std::string &name, TextEncoding encoding) {
    const size_t limit = sizeof field - 1;
    size_t length = name.size();
    bool cut = length > limit;
    if (cut) {
        // Back up to the start of a character that ends within the limit: a character
        // straddling the limit is left out whole; bytes that start none count one by one.
        const unsigned char *bytes = reinterpret_cast<const unsigned char *>(name.data());
        size_t at = 0;
        while (at < limit) {
            size_t step = readCharacter(bytes + at, name.size() - at, encoding).length;
            if (at + step > limit) break;
            at += step;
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
    fs::path rootPath = hostPath(directory);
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
                *error = "cannot read directory " + describePath(path) + ": " + ec.message();
                return false;
            }
            warnings->push_back("cannot read directory " + describePath(path) + ": " +
                                ec.message() + "; it is listed empty");
        }
        // The whole directory is read before any entry is made, so that its items can be
        // ordered; a read that stops part way keeps what it got.
        std::vector<Item> items;
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            NameForm form;
            std::string name = hostName(it->path(), &form);
            items.push_back({std::move(name), form, *it});
            if (settings.scanned) settings.scanned->fetch_add(1, std::memory_order_relaxed);
        }
        if (ec && !items.empty())
            warnings->push_back("reading directory " + describePath(path) +
                                " stopped: " + ec.message());
        if (settings.order == ScanOrder::name)
            std::sort(items.begin(), items.end(),
                      [](const Item &a, const Item &b) { return scanNameBefore(a.name, b.name); });
        listing.entries.reserve(items.size());
        for (const Item &item : items) {
            FileEntry entry;
            std::memset(&entry, 0, sizeof entry);
            if (item.form == NameForm::shortName)
                warnings->push_back("the ANSI code page cannot write the name of " +
                                    describePath(item.entry.path()) +
                                    "; listed by its short name " +
                                    escaped(item.name, EscapeStyle::message));
            else if (item.form == NameForm::lossy)
                warnings->push_back(
                    "the ANSI code page cannot write the name of " +
                    describePath(item.entry.path()) + " and it has no short name; listed as " +
                    escaped(item.name, EscapeStyle::message) + ", which the plug-ins cannot open");
            if (!copyEntryName(entry.name, item.name))
                warnings->push_back("name longer than 63 bytes cut: " +
                                    describePath(item.entry.path()));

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
