// Each plug-in driven through its life many times, as a host that runs for months would: many
// initialize/execute/uninitialize cycles on one loaded library, and many loads and unloads.
// Nothing may be left behind: no heap block (LeakSanitizer in the asan build; the heap's
// in-use total on glibc), no open file (descriptors on POSIX, handles on Windows), no mapping
// or module.
#include "support/plugin_module.h"
#include "support/scratch_key.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#if defined(_WIN32)
#include <tlhelp32.h>
#else
#include <dirent.h>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#endif

namespace {

// What the process holds that a plug-in could leak: open files (descriptors or handles), and
// mapped files (POSIX) or loaded modules (Windows).
struct ProcessHoldings {
    size_t openFiles = 0;
    size_t mappings = 0;
    bool operator==(const ProcessHoldings &other) const {
        return openFiles == other.openFiles && mappings == other.mappings;
    }
};

ProcessHoldings holdings() {
    ProcessHoldings held;
#if defined(_WIN32)
    DWORD handles = 0;
    GetProcessHandleCount(GetCurrentProcess(), &handles);
    held.openFiles = handles;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    MODULEENTRY32 module;
    module.dwSize = sizeof module;
    for (BOOL more = Module32First(snapshot, &module); more; more = Module32Next(snapshot, &module))
        ++held.mappings;
    CloseHandle(snapshot);
#else
    DIR *fds = opendir("/proc/self/fd");
    while (readdir(fds)) ++held.openFiles;
    closedir(fds);
    // Mappings of files (a library left loaded); anonymous ones come and go with the heap,
    // the more so under AddressSanitizer, whose allocator maps memory as it is first used.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) held.mappings += line.find(" /") != std::string::npos;
#endif
    return held;
}

// Whether a module of the given file name is mapped into the process.
bool isMapped(const std::string &fileName) {
#if defined(_WIN32)
    return GetModuleHandleA(fileName.c_str()) != nullptr;
#else
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.size() > fileName.size() &&
            line.compare(line.size() - fileName.size() - 1, std::string::npos, "/" + fileName) == 0)
            return true;
    return false;
#endif
}

// Bytes of the heap in use, where the C library tells; 0 elsewhere (and under AddressSanitizer,
// whose allocator LeakSanitizer watches instead).
size_t heapInUse() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    return mallinfo2().uordblks;
#else
    return 0;
#endif
}

// The plug-ins with a file of their format in tests/data, which the renamers read each cycle.
struct PluginCase {
    const char *stem;
    const char *file;
};
const PluginCase plugins[] = {
    {"brenvo", "id3v24.mp3"},
    {"tesmer", "vorbis_upper_case.ogg"},
    {"quorrel", "id3v24.mp3"},
};

} // namespace

// Under Wine every cycle's registry calls and file open go through the wineserver, so that the
// Windows builds take about ten minutes for these cycles (CTest gives them half an hour).
constexpr int lifeCycles = 100000;

TEST(PluginLifecycleStress, ManyCyclesOnOneLoadedLibraryLeaveNothingBehind) {
    for (const auto &plugin : plugins) {
        SCOPED_TRACE(plugin.stem);
        PluginModule module(plugin.stem);
        ASSERT_TRUE(module.loaded());
        ScratchKey key(plugin.stem);
        key.setDword("enabled", 1);
        key.setBinary("prefs", {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});

        // One directory holding the format's file, and a subdirectory entry.
        FileEntry pristine[2];
        std::memset(pristine, 0, sizeof pristine);
        std::strcpy(pristine[0].name, plugin.file);
        std::strcpy(pristine[0].comment, "1.43MB");
        std::strcpy(pristine[1].name, "sub");
        pristine[1].isDirectory = 1;
        FileEntry entries[2];
        FileList empty = {0, nullptr};
        FileList list = {2, entries};

        auto cycle = [&] {
            FileFilterInfo info{};
            info.version = 2;
            info.settingsKey = key.key;
            ASSERT_EQ(1, module.initialize(&info));
            std::memcpy(entries, pristine, sizeof entries);
            entries[1].children = &empty;
            ASSERT_EQ(&list, module.execute(&info, &list, 0, 0, DISCLIST_TEST_DATA));
            module.uninitialize(&info);
        };
        // The first cycles may allocate what lives as long as the process (the C library's
        // buffers, the registry's values); they are not counted.
        for (int warm = 0; warm < 100; ++warm) cycle();
        // Each cycle does change the listing: the renamers rename, the numberer numbers.
        EXPECT_STRNE(plugin.file, entries[0].name);

        ProcessHoldings before = holdings();
        size_t heapBefore = heapInUse();
        for (int round = 0; round < lifeCycles; ++round) {
            cycle();
            if (::testing::Test::HasFatalFailure()) return;
        }
        ProcessHoldings after = holdings();
        EXPECT_EQ(before.openFiles, after.openFiles);
        EXPECT_EQ(before.mappings, after.mappings);
        // A block kept per cycle would add one block a cycle; a few kilobytes of slack allow for
        // the allocator's own bookkeeping.
        EXPECT_LE(heapInUse(), heapBefore + 16384);
    }
}

TEST(PluginLifecycleStress, LoadingAndUnloadingManyTimesLeavesNoHandleOrMapping) {
    for (const auto &plugin : plugins) {
        SCOPED_TRACE(plugin.stem);
        std::string fileName = std::string(plugin.stem) + pluginSuffix;
        auto cycle = [&] {
            HMODULE module = LoadLibraryA(fileName.c_str());
            ASSERT_NE(nullptr, module);
            EXPECT_NE(nullptr,
                      reinterpret_cast<void *>(GetProcAddress(module, "FileFilterExecute")));
            EXPECT_TRUE(isMapped(fileName));
            ASSERT_TRUE(FreeLibrary(module));
        };
        cycle(); // what a first load sets up for the whole process
        ASSERT_FALSE(isMapped(fileName)) << "still mapped after FreeLibrary";
        ProcessHoldings before = holdings();
        for (int round = 0; round < 1000; ++round) {
            cycle();
            if (::testing::Test::HasFatalFailure()) return;
        }
        EXPECT_FALSE(isMapped(fileName)) << "still mapped after FreeLibrary";
        ProcessHoldings after = holdings();
        EXPECT_EQ(before.openFiles, after.openFiles);
        EXPECT_EQ(before.mappings, after.mappings);
    }
}
