// The directories of a scan read ahead of it (POSIX): a pool of threads lists each directory
// that the scan has queued and stats its entries, many at once, so that on a slow file system
// (a network share) the round trips overlap instead of following one another. The scan takes
// each directory's result in its own order and makes the listing and its warnings from it
// exactly as it would from reading the directory itself.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// What the scan needs of one directory entry: its kind, without following a link, and a
// file's size.
enum class ItemKind { file, directory, link };

struct ItemStatus {
    ItemKind kind;
    uintmax_t size; // a regular file's size; 0 for anything else
};

#if !defined(_WIN32)
struct DirectoryItem {
    std::string name;   // whole, as the plug-ins see it
    unsigned char type; // the kind that the directory records (d_type), or DT_UNKNOWN
    ItemStatus status;
    uint32_t position; // where the directory yielded it, from 0
};

// One directory as read: its items in the order the file system yields them.
struct DirectoryRead {
    std::vector<DirectoryItem> items;
    int openError = 0; // errno of opening it; 0 when it opened
    int readError = 0; // errno of a read that stopped part way; 0 when it was read to its end
    // False while the regular files' sizes are still being read: every item's kind is final,
    // but a regular file's size is 0 until sizes() gives it.
    bool sized = true;
};

class DirectoryReads {
  public:
    // On a warm cache the caller reads a directory faster alone than by handing it to a pool and
    // waiting: whenSlow starts the threads only when a directory that take() read itself turned
    // out slow to read, atOnce at once. Until then one thread reads the sizes of the files
    // already listed, behind the scan, which meanwhile lists the next directories.
    enum PoolStart { whenSlow, atOnce };

    // threads 0: every directory is read by take(), on the caller's thread. scanned, when set,
    // counts every item as it is listed.
    DirectoryReads(unsigned threads, std::atomic<uint64_t> *scanned, PoolStart start = atOnce);
    ~DirectoryReads();
    DirectoryReads(const DirectoryReads &) = delete;
    DirectoryReads &operator=(const DirectoryReads &) = delete;

    // Queues the directory at path; its number is the count of directories added before.
    void add(const std::filesystem::path &path);
    // How many directories were added.
    size_t count() const;
    // The directory numbered index, listed: what the pool has not done yet is done here. While
    // threads are running, the sizes of the files whose kind the directory records are left to
    // them (read.sized false), so that the scan lists the next directories meanwhile.
    DirectoryRead take(size_t index);
    // The statuses of a directory taken unsized, by position, every size read: what no thread
    // has taken yet is done here.
    std::vector<ItemStatus> sizes(size_t index);

    struct State;

  private:
    std::unique_ptr<State> state;
};
#endif
