#include "plugin_folder.h"

#include "host_path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <windows.h>

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
const char pluginSuffix[] = ".dll";
const char separators[] = "\\/";
const char separator = '\\';
#else
const char pluginSuffix[] = ".so";
const char separators[] = "/";
const char separator = '/';
#endif

// From the build (cmake/install_layout.cmake): the plug-in folder relative to the program's.
#if !defined(DISCLIST_PLUGINDIR_FROM_BINDIR)
#define DISCLIST_PLUGINDIR_FROM_BINDIR "../lib/disclist"
#endif

std::string joined(std::string directory, const std::string &name) {
    if (!directory.empty() && directory.find_last_of(separators) != directory.size() - 1)
        directory += separator;
    return directory + name;
}

std::string nativeSeparators(std::string path) {
    std::replace(path.begin(), path.end(), '/', separator);
    return path;
}

} // namespace

std::string programDirectory() {
    std::vector<char> buffer(4096);
    for (;;) {
        DWORD length =
            GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return ".";
        if (length < buffer.size() - 1) {
            std::string file(buffer.data(), length);
            size_t cut = file.find_last_of(separators);
            return cut == std::string::npos ? std::string(".") : file.substr(0, cut);
        }
        // Cut to size: try a larger buffer.
        if (buffer.size() >= 65536) return ".";
        buffer.resize(buffer.size() * 2);
    }
}

std::string defaultPluginDirectory() {
    std::string program = programDirectory();
    std::string installed = joined(program, nativeSeparators(DISCLIST_PLUGINDIR_FROM_BINDIR));
    std::error_code ec;
    if (!fs::is_directory(hostPath(installed), ec)) return program;
    // Shown in messages and --help: the folder itself, without "bin/../".
    fs::path canonical = fs::weakly_canonical(hostPath(installed), ec);
    return ec ? installed : hostText(canonical);
}

std::vector<std::string> pluginsIn(const std::string &directory) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(hostPath(directory), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const fs::path &file = it->path();
        std::string stem = hostText(file.stem());
        if (hostText(file.extension()) != pluginSuffix || stem.empty() ||
            stem.compare(0, 3, "lib") == 0)
            continue;
        names.push_back(stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string pluginNotFoundMessage(const std::string &argument, const std::string &file) {
    std::string message = "plug-in not found: " + file;
    if (argument.find_first_of(separators) != std::string::npos) return message;
    size_t cut = file.find_last_of(separators);
    std::string directory = cut == std::string::npos ? std::string(".") : file.substr(0, cut);
    std::vector<std::string> names = pluginsIn(directory);
    if (names.empty()) return message + " (" + directory + " holds no plug-ins)";
    message += " (the plug-ins in " + directory + ":";
    for (size_t i = 0; i < names.size(); ++i) message += (i ? ", " : " ") + names[i];
    return message + ")";
}
