// Why the system's loader refused a library, in its own words: dlerror() on POSIX (the Win32
// subset's LoadLibraryA is dlopen, and leaves its message unread), the system's message for
// GetLastError() on Windows, whose "%1" is file. Call it right after the LoadLibraryA that
// failed.
#pragma once

#include <string>

std::string loaderReason(const std::string &file);
