#include "version.h"

#include "version_info.h" // made at build time: cmake/version_info.cmake

#include <string>

const char *versionText() {
    static const std::string text =
        std::string("disclist " DISCLIST_VERSION) +
        (DISCLIST_GIT_COMMIT[0] ? " (git " DISCLIST_GIT_COMMIT ")" : "");
    return text.c_str();
}
