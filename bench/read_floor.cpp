// The read floor: the least that any program reading the same tags must do. It walks a tree
// and, for every ".mp3" and ".ogg" file, opens it, reads its first and last 16 KiB and closes
// it, the files spread over THREADS threads: read_floor DIR [THREADS].
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool isAudio(const fs::path &path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".mp3" || extension == ".ogg";
}

void readHeadAndTail(const fs::path &path) {
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return;
    struct stat status;
    static thread_local char buffer[16384];
    if (fstat(descriptor, &status) == 0) {
        if (pread(descriptor, buffer, sizeof buffer, 0) < 0) std::perror(path.c_str());
        if (status.st_size > off_t(sizeof buffer) &&
            pread(descriptor, buffer, sizeof buffer, status.st_size - off_t(sizeof buffer)) < 0)
            std::perror(path.c_str());
    }
    close(descriptor);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: read_floor DIR [THREADS]\n");
        return 2;
    }
    unsigned threads = argc == 3 ? unsigned(std::max(1, std::atoi(argv[2]))) : 1;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator walk(argv[1], ec), end; !ec && walk != end;
         walk.increment(ec))
        if (walk->is_regular_file(ec) && isAudio(walk->path())) files.push_back(walk->path());
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i)
        pool.emplace_back([&] {
            for (size_t index; (index = next++) < files.size();) readHeadAndTail(files[index]);
        });
    for (auto &thread : pool) thread.join();
    std::printf("%zu files\n", files.size());
    return 0;
}
