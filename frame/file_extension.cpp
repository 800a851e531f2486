#include "file_extension.h"

#include <string.h>

namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool hasExtension(const char *name, const char *extensions) {
    const char *dot = strrchr(name, '.');
    if (!dot) return false;
    for (const char *extension = extensions; *extension;) {
        const char *text = dot;
        for (; *text && *extension && *extension != ';'; ++text, ++extension)
            if (lowerAscii(*text) != lowerAscii(*extension)) break;
        if (*text == '\0' && (*extension == '\0' || *extension == ';')) return true;
        while (*extension && *extension != ';') ++extension; // on to the next in the list
        if (*extension == ';') ++extension;
    }
    return false;
}
