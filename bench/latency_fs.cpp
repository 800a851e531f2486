// A read-only FUSE pass-through of a directory that waits a fixed time before answering every
// lookup, stat, directory read, open and read, as a share on a network answers after a round
// trip: latency_fs SOURCE MOUNTPOINT MILLISECONDS (as root). It stays in the foreground until
// unmounted (umount MOUNTPOINT). Requests are served by many threads at once, and the kernel is
// asked for parallel directory operations, so that lookups in one directory wait side by side
// instead of one after another. The kernel keeps what it read of a file across opens (the
// files do not change under a benchmark), as a network file system keeps its cache.
//
// latency_fs SOURCE MOUNTPOINT MILLISECONDS COUNTS also counts the requests that the kernel
// sends, by kind and by whether the calling thread is its process's main thread, and writes
// them to the file COUNTS when unmounted: "KIND main|pool COUNT" a line.
#define FUSE_USE_VERSION 312
#include <fuse.h>
#include <fuse_lowlevel.h>
#include <linux/fuse.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

std::string source;
long latencyNanoseconds = 0;

void roundTrip() {
    timespec wait = {latencyNanoseconds / 1000000000, latencyNanoseconds % 1000000000};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

std::string real(const char *path) {
    return source + path;
}

void *start(fuse_conn_info *connection, fuse_config *config) {
    connection->want |= FUSE_CAP_PARALLEL_DIROPS;
    config->kernel_cache = 1;
    config->use_ino = 1;
    return nullptr;
}

int getAttributes(const char *path, struct stat *status, fuse_file_info *file) {
    roundTrip();
    int result = file ? fstat(int(file->fh), status) : lstat(real(path).c_str(), status);
    return result == 0 ? 0 : -errno;
}

int readLink(const char *path, char *buffer, size_t size) {
    roundTrip();
    ssize_t length = readlink(real(path).c_str(), buffer, size - 1);
    if (length < 0) return -errno;
    buffer[length] = 0;
    return 0;
}

// A share's listing carries every entry's attributes (an SMB directory query returns type, size
// and times; NFS has READDIRPLUS), and a network client keeps them for its next stat: when the
// kernel asks for them (readdirplus), each entry comes with its whole status, in the listing's
// one round trip.
// Entries are given with their offsets (telldir's), which libfuse needs to pass the whole
// status on.
int readDirectory(const char *path, void *buffer, fuse_fill_dir_t fill, off_t offset,
                  fuse_file_info *, fuse_readdir_flags flags) {
    roundTrip();
    DIR *directory = opendir(real(path).c_str());
    if (!directory) return -errno;
    if (offset != 0) seekdir(directory, long(offset));
    bool plus = flags & FUSE_READDIR_PLUS;
    while (const dirent *entry = readdir(directory)) {
        struct stat status = {};
        status.st_ino = entry->d_ino;
        status.st_mode = mode_t(entry->d_type) << 12;
        bool whole =
            plus && fstatat(dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0;
        if (fill(buffer, entry->d_name, &status, off_t(telldir(directory)),
                 whole ? FUSE_FILL_DIR_PLUS : fuse_fill_dir_flags(0)))
            break;
    }
    closedir(directory);
    return 0;
}

int openFile(const char *path, fuse_file_info *file) {
    roundTrip();
    if ((file->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
    int descriptor = open(real(path).c_str(), file->flags);
    if (descriptor < 0) return -errno;
    file->fh = uint64_t(descriptor);
    file->keep_cache = 1;
    return 0;
}

int readFile(const char *, char *buffer, size_t size, off_t offset, fuse_file_info *file) {
    roundTrip();
    ssize_t got = pread(int(file->fh), buffer, size, offset);
    return got < 0 ? -errno : int(got);
}

int releaseFile(const char *, fuse_file_info *file) {
    close(int(file->fh));
    return 0;
}

// libfuse 3.14 drops FUSE_CAP_PARALLEL_DIROPS from its answer to the kernel's INIT whatever
// the file system wants, and the kernel then serialises the lookups in each directory. Its
// answer is set right on the way out: the request's unique number is noted as it comes in,
// and the flag (bit 18 of fuse_init_out's flags, at byte 12 after the 16-byte header) added.
uint64_t initUnique = UINT64_MAX;

std::string countsPath; // empty: nothing counted
std::mutex countsMutex;
std::map<std::pair<uint32_t, bool>, uint64_t> counts; // by kind and main thread
std::unordered_map<uint32_t, bool> mainThreads;       // by thread id
std::unordered_map<uint32_t, std::string> kindNames = {{FUSE_LOOKUP, "lookup"},
                                                       {FUSE_FORGET, "forget"},
                                                       {FUSE_GETATTR, "getattr"},
                                                       {FUSE_READLINK, "readlink"},
                                                       {FUSE_OPEN, "open"},
                                                       {FUSE_READ, "read"},
                                                       {FUSE_STATFS, "statfs"},
                                                       {FUSE_RELEASE, "release"},
                                                       {FUSE_GETXATTR, "getxattr"},
                                                       {FUSE_FLUSH, "flush"},
                                                       {FUSE_INIT, "init"},
                                                       {FUSE_OPENDIR, "opendir"},
                                                       {FUSE_READDIR, "readdir"},
                                                       {FUSE_RELEASEDIR, "releasedir"},
                                                       {FUSE_ACCESS, "access"},
                                                       {FUSE_BATCH_FORGET, "batch_forget"},
                                                       {FUSE_READDIRPLUS, "readdirplus"}};

// Whether thread is its process's main thread (its id is the process's): /proc's Tgid.
bool isMainThread(uint32_t thread) {
    std::ifstream status("/proc/" + std::to_string(thread) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 5, "Tgid:") == 0) return std::stoul(line.substr(5)) == thread;
    return false;
}

void count(const fuse_in_header &header) {
    std::lock_guard<std::mutex> lock(countsMutex);
    auto known = mainThreads.find(header.pid);
    if (known == mainThreads.end())
        known = mainThreads.emplace(header.pid, isMainThread(header.pid)).first;
    ++counts[{header.opcode, known->second}];
}

void writeCounts() {
    std::ofstream out(countsPath);
    for (const auto &[key, number] : counts) {
        auto name = kindNames.find(key.first);
        out << (name != kindNames.end() ? name->second : std::to_string(key.first)) << ' '
            << (key.second ? "main" : "pool") << ' ' << number << '\n';
    }
}

ssize_t readRequest(int device, void *buffer, size_t length, void *) {
    ssize_t got = read(device, buffer, length);
    if (got >= ssize_t(sizeof(fuse_in_header))) {
        fuse_in_header header;
        std::memcpy(&header, buffer, sizeof header);
        if (header.opcode == FUSE_INIT) initUnique = header.unique;
        if (!countsPath.empty() && header.pid != 0) count(header);
    }
    return got;
}

ssize_t writeReply(int device, iovec *parts, int count, void *) {
    if (count >= 2 && parts[0].iov_len >= sizeof(fuse_out_header) && parts[1].iov_len >= 16) {
        fuse_out_header header;
        std::memcpy(&header, parts[0].iov_base, sizeof header);
        if (header.unique == initUnique && header.error == 0) {
            uint32_t flags;
            char *init = static_cast<char *>(parts[1].iov_base);
            std::memcpy(&flags, init + 12, sizeof flags);
            flags |= FUSE_PARALLEL_DIROPS;
            std::memcpy(init + 12, &flags, sizeof flags);
        }
    }
    return writev(device, parts, count);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: latency_fs SOURCE MOUNTPOINT MILLISECONDS [COUNTS]\n");
        return 2;
    }
    char *resolved = realpath(argv[1], nullptr);
    if (!resolved) {
        std::perror(argv[1]);
        return 1;
    }
    source = resolved;
    std::free(resolved);
    latencyNanoseconds = long(std::atof(argv[3]) * 1e6);
    if (argc == 5) countsPath = argv[4];

    fuse_operations operations = {};
    operations.init = start;
    operations.getattr = getAttributes;
    operations.readlink = readLink;
    operations.readdir = readDirectory;
    operations.open = openFile;
    operations.read = readFile;
    operations.release = releaseFile;
    // Mounted here rather than by libfuse, so that the device's reads and writes pass through
    // readRequest and writeReply (root only, as the benchmark's dropping of caches is).
    fuse_args arguments = FUSE_ARGS_INIT(0, nullptr);
    fuse_opt_add_arg(&arguments, argv[0]);
    fuse *system = fuse_new(&arguments, &operations, sizeof operations, nullptr);
    if (!system) return 1;
    int device = open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (device < 0) {
        std::perror("/dev/fuse");
        return 1;
    }
    std::string options = "fd=" + std::to_string(device) +
                          ",rootmode=40000,user_id=" + std::to_string(getuid()) +
                          ",group_id=" + std::to_string(getgid()) + ",allow_other";
    if (mount("latency_fs", argv[2], "fuse.latency_fs", MS_RDONLY | MS_NOSUID | MS_NODEV,
              options.c_str()) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    fuse_custom_io io = {};
    io.read = readRequest;
    io.writev = writeReply;
    fuse_session *session = fuse_get_session(system);
    if (fuse_session_custom_io(session, &io, device) != 0 ||
        fuse_set_signal_handlers(session) != 0) {
        umount2(argv[2], MNT_DETACH);
        return 1;
    }
    fuse_loop_config *loop = fuse_loop_cfg_create();
    fuse_loop_cfg_set_idle_threads(loop, 64);
    fuse_loop_cfg_set_max_threads(loop, 64);
    int result = fuse_loop_mt(system, loop);
    fuse_loop_cfg_destroy(loop);
    if (!countsPath.empty()) writeCounts();
    fuse_remove_signal_handlers(session);
    fuse_destroy(system);
    fuse_opt_free_args(&arguments);
    return result == 0 ? 0 : 1;
}
