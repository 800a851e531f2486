#include "settings_file.h"

#include "host_path.h"
#include "registry_tree.h"
#include "replace_file.h"
#include "settings_encoding.h"
#include "settings_text.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

enum class ReadResult { ok, missing, failed };

// What a save keeps of the file that was loaded: its encoding and line ends, and its comments.
struct LoadedForm {
    std::string file;
    SettingsFileForm form;
    std::vector<SettingsComment> comments;
} loaded;

ReadResult readWholeFile(const std::string &file, std::string *text, std::string *error) {
    std::error_code ec;
    fs::file_status status = fs::status(hostPath(file), ec);
    if (status.type() == fs::file_type::not_found) return ReadResult::missing;
    // A file that may exist but cannot be looked at (a directory on its path that may not be
    // searched) is a failure, never a missing file that a save would then create anew.
    if (ec || !fs::exists(status)) {
        *error = "cannot read " + file + ": " + (ec ? ec.message() : std::string("unknown type"));
        return ReadResult::failed;
    }
    if (fs::is_directory(status)) {
        *error = "cannot read " + file + ": it is a directory";
        return ReadResult::failed;
    }
    // A named pipe or a device would block the read or never end: only plain files are read.
    if (!fs::is_regular_file(status)) {
        *error = "cannot read " + file + ": not a regular file";
        return ReadResult::failed;
    }
    FILE *in = std::fopen(file.c_str(), "rb");
    if (!in) {
        *error = "cannot read " + file + ": " + std::strerror(errno);
        return ReadResult::failed;
    }
    text->clear();
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) text->append(buffer, got);
    bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) {
        *error = "cannot read " + file;
        return ReadResult::failed;
    }
    return ReadResult::ok;
}

} // namespace

std::string defaultSettingsFile() {
#if defined(_WIN32)
    return std::string();
#else
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config) return std::string(config) + "/disclist/settings.reg";
    const char *home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/disclist/settings.reg";
    return std::string();
#endif
}

bool loadSettingsFile(const std::string &file, std::string *error) {
    std::string bytes, text;
    ReadResult read = readWholeFile(file, &bytes, error);
    if (read == ReadResult::missing) return true;
    if (read == ReadResult::failed) return false;
    LoadedForm form;
    form.file = file;
    if (!decodeSettingsBytes(bytes, &text, &form.form, error)) {
        *error = file + ": " + *error;
        return false;
    }
    std::vector<RegistryKeyRecord> keys;
    SettingsTextError parseError;
    if (!parseSettingsText(text, &keys, &parseError, &form.comments)) {
        *error = file + ":" + std::to_string(parseError.line) + ": " + parseError.message;
        return false;
    }
    if (!importRegistryKeys(keys, error)) {
        *error = file + ": " + *error;
        return false;
    }
    loaded = std::move(form);
    return true;
}

bool saveSettingsFile(const std::string &file, std::string *error) {
    std::vector<RegistryKeyRecord> keys;
    std::string text;
    const bool same = file == loaded.file;
    if (!exportRegistryKeys(&keys, error) ||
        !formatSettingsText(keys, &text, error, same ? &loaded.comments : nullptr)) {
        *error = "cannot save " + file + ": " + *error;
        return false;
    }
    text = encodeSettingsText(text, same ? loaded.form : SettingsFileForm());
    std::string old;
    std::string readError;
    ReadResult read = readWholeFile(file, &old, &readError);
    if (read == ReadResult::ok && old == text) return true;
    if (read == ReadResult::missing && keys.empty()) return true;

    fs::path target = hostPath(file);
    std::error_code ec;
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            *error = "cannot create the directory of " + file + ": " + ec.message();
            return false;
        }
    }
    return replaceFile(file, text, error);
}
