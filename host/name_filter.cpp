#include "name_filter.h"

#include "host_text.h"

namespace {

unsigned char folded(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// One character of text at [at, end): its bytes as one number, so that a range of "[...]"
// compares characters beyond ASCII in their UTF-8 (or code page) order.
struct Character {
    size_t length;
    unsigned long value;
};

Character characterAt(const std::string &text, size_t at) {
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(text.data()) + at;
    size_t length = readCharacter(bytes, text.size() - at, hostEncoding()).length;
    unsigned long value = 0;
    for (size_t i = 0; i < length; ++i)
        value = (value << 8) | (i == 0 ? folded(bytes[0]) : bytes[i]);
    return {length, value};
}

// Matches the set that starts at pattern[at] ('[') against c. *end is set past the set's ']';
// false from the return value with *end == at when the bracket is never closed.
bool setMatches(const std::string &pattern, size_t at, unsigned long c, size_t *end) {
    size_t i = at + 1;
    bool negated = i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^');
    if (negated) ++i;
    bool matched = false;
    bool first = true;
    while (i < pattern.size() && (first || pattern[i] != ']')) {
        first = false;
        Character low = characterAt(pattern, i);
        i += low.length;
        unsigned long high = low.value;
        if (i + 1 < pattern.size() && pattern[i] == '-' && pattern[i + 1] != ']') {
            Character upper = characterAt(pattern, i + 1);
            high = upper.value;
            i += 1 + upper.length;
        }
        if (c >= low.value && c <= high) matched = true;
    }
    if (i >= pattern.size()) {
        *end = at;
        return false;
    }
    *end = i + 1;
    return matched != negated;
}

} // namespace

bool globMatches(const std::string &pattern, const std::string &name) {
    // Iterative, with one point to go back to: the last '*' and where in name it stood, so
    // that no pattern costs more than length(pattern) x length(name) steps.
    size_t p = 0, n = 0;
    size_t starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size()) {
            char token = pattern[p];
            if (token == '*') {
                starP = ++p;
                starN = n;
                continue;
            }
            Character c = characterAt(name, n);
            if (token == '?') {
                ++p;
                n += c.length;
                continue;
            }
            if (token == '[') {
                size_t end;
                bool matched = setMatches(pattern, p, c.value, &end);
                if (end != p) {
                    if (matched) {
                        p = end;
                        n += c.length;
                        continue;
                    }
                } else if (c.length == 1 && name[n] == '[') {
                    ++p; // a '[' never closed is the character itself
                    ++n;
                    continue;
                }
            } else {
                Character wanted = characterAt(pattern, p);
                if (wanted.value == c.value) {
                    p += wanted.length;
                    n += c.length;
                    continue;
                }
            }
        }
        if (starP == std::string::npos) return false;
        // Let the last '*' take one more character of name, and try again from there.
        starN += characterAt(name, starN).length;
        n = starN;
        p = starP;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool nameListed(const NameFilter &filter, const std::string &name, bool isDirectory, bool hidden) {
    if (!filter.all && (hidden || (!name.empty() && name[0] == '.'))) return false;
    for (const auto &pattern : filter.excludes)
        if (globMatches(pattern, name)) return false;
    if (isDirectory || filter.includes.empty()) return true;
    for (const auto &pattern : filter.includes)
        if (globMatches(pattern, name)) return true;
    return false;
}
