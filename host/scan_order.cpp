#include "scan_order.h"

namespace {

// Only ASCII is folded: the bytes above 0x7F mean different letters in different code pages
// (and are parts of sequences in UTF-8), so they compare as they stand.
unsigned folded(unsigned char byte) {
    return byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte;
}

} // namespace

int compareScanNames(const std::string &a, const std::string &b) {
    size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        unsigned x = folded(static_cast<unsigned char>(a[i]));
        unsigned y = folded(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // Equal but for the case of ASCII letters: upper case (the smaller byte) first.
    int plain = a.compare(b);
    return plain < 0 ? -1 : plain > 0 ? 1 : 0;
}
