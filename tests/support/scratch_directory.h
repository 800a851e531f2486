// A directory of its own for one test, below the system's temporary directory, removed with
// everything in it when the test ends. Relative names are UTF-8 (u8path); on POSIX they are
// taken byte for byte, so names that are not UTF-8 work there too.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

// Removes the tree at path with everything in it, whatever the length of its paths. On Windows
// the C++ library's remove_all goes no further than MAX_PATH (under Wine it may then not
// return), so the tree is removed with the system's calls in the "\\?\" form of its path;
// a link or junction is removed, never followed.
inline void removeTree(const std::filesystem::path &path) {
#if defined(_WIN32)
    struct Walk {
        static void remove(const std::wstring &directory) {
            WIN32_FIND_DATAW found;
            HANDLE search = FindFirstFileW((directory + L"\\*").c_str(), &found);
            if (search != INVALID_HANDLE_VALUE) {
                do {
                    const wchar_t *name = found.cFileName;
                    if (name[0] == L'.' && (!name[1] || (name[1] == L'.' && !name[2]))) continue;
                    std::wstring child = directory + L"\\" + name;
                    SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                        DeleteFileW(child.c_str());
                    else if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                        RemoveDirectoryW(child.c_str());
                    else
                        remove(child);
                } while (FindNextFileW(search, &found));
                FindClose(search);
            }
            RemoveDirectoryW(directory.c_str());
        }
    };
    std::wstring full = std::filesystem::absolute(path).make_preferred().wstring();
    if (full.rfind(L"\\\\?\\", 0) != 0) full = L"\\\\?\\" + full;
    DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        Walk::remove(full);
    else
        DeleteFileW(full.c_str());
#else
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
#endif
}

class ScratchDirectory {
  public:
    // The name is "disclist-<label>-<clock>-<serial>"; create_directory fails on a name another
    // test (in this process or another) already holds, and the next serial is tried.
    explicit ScratchDirectory(const std::string &label) {
        static std::atomic<unsigned> serial{0};
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        for (;;) {
            path_ = std::filesystem::temp_directory_path() /
                    ("disclist-" + label + "-" + std::to_string(stamp) + "-" +
                     std::to_string(++serial));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~ScratchDirectory() { removeTree(path_); }
    ScratchDirectory(const ScratchDirectory &) = delete;
    ScratchDirectory &operator=(const ScratchDirectory &) = delete;

    const std::filesystem::path &path() const { return path_; }

    // Writes bytes to the file at path() / relative, making its directories; returns its path.
    std::filesystem::path write(const std::string &relative, const std::string &bytes) const {
        return store(relative, bytes.data(), bytes.size());
    }
    std::filesystem::path write(const std::string &relative,
                                const std::vector<unsigned char> &bytes) const {
        return store(relative, reinterpret_cast<const char *>(bytes.data()), bytes.size());
    }
    // A file of size bytes, holding 'x's.
    std::filesystem::path file(const std::string &relative, size_t size = 0) const {
        return write(relative, std::string(size, 'x'));
    }
    std::filesystem::path directory(const std::string &relative) const {
        std::filesystem::path made = path_ / std::filesystem::u8path(relative);
        std::filesystem::create_directories(made);
        return made;
    }

  private:
    std::filesystem::path path_;

    std::filesystem::path store(const std::string &relative, const char *bytes, size_t size) const {
        std::filesystem::path file = path_ / std::filesystem::u8path(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes, static_cast<std::streamsize>(size));
        return file;
    }
};
