#include "scan.h"

#include "directory_reads.h"
#include "host_path.h"
#include "size_text.h"
#include "utf8_escape.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

struct PendingDirectory {
    fs::path path;
    DirectoryListing *listing;
};

// One item of a directory as read, before it becomes an entry.
#if defined(_WIN32)
struct Item {
    std::string name; // whole, as the plug-ins see it
    NameForm form;
    fs::path path;     // the directory's path and the item's own (UTF-16) name
    ItemStatus status; // from the directory's own record of the item
    bool hidden;       // marked hidden or system
};
#else
// POSIX: the items as DirectoryReads lists and stats them.
using Item = DirectoryItem;
#endif

#if defined(_WIN32)
// A directory's items on Windows, read with FindFirstFileExW in the "\\?\" form of its path,
// which opens paths of any length (the plain form ends at MAX_PATH); each item's find data
// brings its kind, size and short name, so no item costs a call of its own. A reparse point
// that is a symbolic link or a junction is a link, never followed (a junction may loop); other
// reparse points (deduplicated or cloud files) are what their attributes say. Sets *ec when
// the directory cannot be read, or not to its end; the items read before that stay.
void readDirectory(const fs::path &path, std::vector<Item> *items, std::error_code *ec,
                   std::atomic<uint64_t> *scanned) {
    std::wstring pattern = longPathForm(path).native();
    if (!pattern.empty() && pattern.back() != L'\\') pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoStandard, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // No item at all, not even "." (a drive's empty root).
        if (error != ERROR_FILE_NOT_FOUND) ec->assign(int(error), std::system_category());
        return;
    }
    do {
        const wchar_t *name = found.cFileName;
        if (name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0))) continue;
        Item item;
        item.name = hostName(fs::path(name), fs::path(found.cAlternateFileName), &item.form);
        item.path = path / name;
        item.hidden = found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        bool reparse = found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT;
        if (reparse && (found.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
                        found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT))
            item.status = {ItemKind::link, 0};
        else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            item.status = {ItemKind::directory, 0};
        else
            item.status = {ItemKind::file,
                           (uintmax_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow};
        items->push_back(std::move(item));
        if (scanned) scanned->fetch_add(1, std::memory_order_relaxed);
    } while (FindNextFileW(search, &found));
    DWORD error = GetLastError();
    FindClose(search);
    if (error != ERROR_NO_MORE_FILES) ec->assign(int(error), std::system_category());
}
#endif

// Appends the entry name of directory to listing; a subdirectory also gets its own listing in
// tree and waits in queue to be read. itemPath is the entry's path where the caller has it,
// else null and made from directory and name when needed.
void addEntry(const fs::path &directory, const std::string &name, const fs::path *itemPath,
              const ItemStatus &status, DirectoryListing &listing, ScannedTree *tree,
              std::vector<PendingDirectory> &queue, std::vector<std::string> *warnings) {
    FileEntry entry;
    std::memset(&entry, 0, sizeof entry);
    if (!copyEntryName(entry.name, name))
        warnings->push_back("name longer than 63 bytes cut: " +
                            describePath(itemPath ? *itemPath : directory / name));

    if (status.kind == ItemKind::link) {
        std::strcpy(entry.comment, "link");
    } else if (status.kind == ItemKind::directory) {
        entry.isDirectory = 1;
        tree->directories.emplace_back();
        DirectoryListing &child = tree->directories.back();
        entry.children = &child.list;
        queue.push_back({itemPath ? *itemPath : directory / name, &child});
    } else {
        entry.size = static_cast<int64_t>(status.size);
        formatSizeText(entry.size, entry.comment, sizeof entry.comment);
    }
    listing.entries.push_back(entry);
}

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
#if !defined(_WIN32)
    DirectoryReads reads(settings.threads, settings.scanned,
                         settings.threadsAtOnce ? DirectoryReads::atOnce
                                                : DirectoryReads::whenSlow);
    reads.add(rootPath);
    // The files whose sizes the threads were still reading when their directory was listed.
    struct UnsizedEntry {
        DirectoryListing *listing;
        size_t entry;
        size_t directory;
        uint32_t position;
    };
    std::vector<UnsizedEntry> unsized;
#endif
    for (size_t next = 0; next < queue.size(); ++next) {
        fs::path path = std::move(queue[next].path);
        DirectoryListing &listing = *queue[next].listing;
        std::vector<Item> items;
#if !defined(_WIN32)
        DirectoryRead read = reads.take(next);
        items = std::move(read.items);
        if (read.openError) ec.assign(read.openError, std::generic_category());
#else
        readDirectory(path, &items, &ec, settings.scanned);
#endif
        if (ec && items.empty()) {
            if (next == 0) {
                *error = "cannot read directory " + describePath(path) + ": " + ec.message();
                return false;
            }
            warnings->push_back("cannot read directory " + describePath(path) + ": " +
                                ec.message() + "; it is listed empty");
        }
        // The whole directory is read before any entry is made, so that its items can be
        // ordered; a read that stops part way keeps what it got.
#if !defined(_WIN32)
        if (read.readError) ec.assign(read.readError, std::generic_category());
#endif
        if (ec && !items.empty())
            warnings->push_back("reading directory " + describePath(path) +
                                " stopped: " + ec.message());
        if (settings.order == ScanOrder::name)
            std::sort(items.begin(), items.end(),
                      [](const Item &a, const Item &b) { return scanNameBefore(a.name, b.name); });
        listing.entries.reserve(items.size());
        for (const Item &item : items) {
#if !defined(_WIN32)
            if (settings.filter && !nameListed(*settings.filter, item.name,
                                               item.status.kind == ItemKind::directory, false))
                continue;
            addEntry(path, item.name, nullptr, item.status, listing, tree, queue, warnings);
            if (!read.sized && item.type == DT_REG)
                unsized.push_back({&listing, listing.entries.size() - 1, next, item.position});
#else
            if (settings.filter &&
                !nameListed(*settings.filter, item.name, item.status.kind == ItemKind::directory,
                            item.hidden))
                continue;
            if (item.form == NameForm::shortName)
                warnings->push_back("the ANSI code page cannot write the name of " +
                                    describePath(item.path) + "; listed by its short name " +
                                    escaped(item.name, EscapeStyle::message));
            else if (item.form == NameForm::lossy)
                warnings->push_back(
                    "the ANSI code page cannot write the name of " + describePath(item.path) +
                    " and it has no short name; listed as " +
                    escaped(item.name, EscapeStyle::message) + ", which the plug-ins cannot open");
            addEntry(path, item.name, &item.path, item.status, listing, tree, queue, warnings);
#endif
        }
#if !defined(_WIN32)
        // The subdirectories just queued are read ahead from here on.
        for (size_t added = reads.count(); added < queue.size(); ++added)
            reads.add(queue[added].path);
#endif
        ec.clear();
        listing.list.count = static_cast<uint32_t>(listing.entries.size());
        listing.list.entries = listing.entries.empty() ? nullptr : listing.entries.data();
    }
#if !defined(_WIN32)
    // A file that became something else between its listing and its stat keeps the kind
    // listed, with no size.
    std::vector<ItemStatus> sizes;
    size_t sized = 0;
    for (size_t i = 0; i < unsized.size(); ++i) {
        const UnsizedEntry &file = unsized[i];
        if (i == 0 || file.directory != sized) sizes = reads.sizes(sized = file.directory);
        const ItemStatus &status = sizes[file.position];
        FileEntry &entry = file.listing->entries[file.entry];
        entry.size = status.kind == ItemKind::file ? static_cast<int64_t>(status.size) : 0;
        formatSizeText(entry.size, entry.comment, sizeof entry.comment);
    }
#endif
    return true;
}
