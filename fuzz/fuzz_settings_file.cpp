// libFuzzer target for the settings file as disclist reads and writes it: the input is a
// file's text. What the parser accepts goes into the registry as loading does, comes out again
// as saving does, is formatted and parsed once more; the values must survive each step.
#include "host/registry_tree.h"
#include "host/settings_text.h"

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Registry names compare without regard to ASCII case.
std::string folded(std::string name) {
    for (char &c : name)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return name;
}

typedef std::map<std::pair<std::string, std::string>, std::pair<DWORD, std::vector<BYTE>>> Values;

// Every value by key path and name, a later one replacing an earlier one as the import does.
Values valuesOf(const std::vector<RegistryKeyRecord> &keys) {
    Values values;
    for (const auto &key : keys)
        for (const auto &value : key.values)
            values[{folded(key.path), folded(value.name)}] = {value.type, value.data};
    return values;
}

// The first value that one map holds otherwise than the other, for the message.
std::string firstDifference(const Values &a, const Values &b) {
    for (const auto &entry : a) {
        auto other = b.find(entry.first);
        if (other == b.end()) return entry.first.first + " \"" + entry.first.second + "\" lost";
        if (other->second != entry.second)
            return entry.first.first + " \"" + entry.first.second + "\" changed";
    }
    for (const auto &entry : b)
        if (!a.count(entry.first))
            return entry.first.first + " \"" + entry.first.second + "\" added";
    return std::string();
}

bool sameRecords(const std::vector<RegistryKeyRecord> &a, const std::vector<RegistryKeyRecord> &b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k].path != b[k].path || a[k].values.size() != b[k].values.size()) return false;
        for (size_t v = 0; v < a[k].values.size(); ++v) {
            const RegistryValue &x = a[k].values[v], &y = b[k].values[v];
            if (x.name != y.name || x.type != y.type || x.data != y.data) return false;
        }
    }
    return true;
}

// Names the broken promise, so that a finding says which step lost what.
[[noreturn]] void fail(const char *what, const std::string &detail = std::string()) {
    fprintf(stderr, "settings round trip: %s %s\n", what, detail.c_str());
    abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<RegistryKeyRecord> parsed;
    SettingsTextError parseError;
    if (!parseSettingsText(text, &parsed, &parseError)) {
        if (parseError.line < 1) fail("an error without a line:", parseError.message);
        return 0;
    }

    // Loading: a fresh registry, the records imported. A refusal here is reported by disclist
    // like a parse error, which is fine; what was accepted must come back whole.
    RegDeleteTreeA(HKEY_CURRENT_USER, nullptr);
    std::string error;
    if (!importRegistryKeys(parsed, &error)) return 0;

    // Saving: exported and formatted; every accepted name can be written back.
    std::vector<RegistryKeyRecord> exported;
    if (!exportRegistryKeys(&exported, &error)) fail("export failed:", error);
    std::string written;
    if (!formatSettingsText(exported, &written, &error)) fail("format failed:", error);
    if (valuesOf(exported) != valuesOf(parsed))
        fail("the registry changed the values:",
             firstDifference(valuesOf(parsed), valuesOf(exported)));

    // Reading the written file again gives the same records, and writing them the same text.
    std::vector<RegistryKeyRecord> reread;
    if (!parseSettingsText(written, &reread, &parseError))
        fail("the written text does not parse:", parseError.message + "\n" + written);
    if (!sameRecords(reread, exported)) fail("the written text reads back otherwise:", written);
    std::string rewritten;
    if (!formatSettingsText(reread, &rewritten, &error) || rewritten != written)
        fail("the text changes when written again:", written);
    return 0;
}
