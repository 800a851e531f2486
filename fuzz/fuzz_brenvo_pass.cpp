// libFuzzer target for brenvo's whole renaming pass: the input is the content of the one .mp3
// file of a small tree, walked through the plug-in's own FileFilterExecute.
#include "pass_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static FileFilterInfo info;
    static bool initialized = (initializeRenamer(&info), true);
    (void)initialized;
    // Removed with its directory when the fuzzer exits.
    static PassTree tree("song.mp3");
    tree.store(data, size);
    FileList *list = tree.fresh();
    if (FileFilterExecute(&info, list, 1, 2, tree.path()) != list) __builtin_trap();
    tree.check();
    return 0;
}
