// libFuzzer target for tesmer's whole renaming pass: the input is the content of the one .ogg
// file of a small tree, walked through the plug-in's own FileFilterExecute.
#include "pass_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    return runPassOn("song.ogg", data, size);
}
