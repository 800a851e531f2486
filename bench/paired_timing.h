// Timing two pieces of work side by side: A, B, A, B, ... after one warm-up of each, so that a
// drift of the machine's speed hits both alike. The figure to read is the median of the
// ratios of the pairs; the medians of each side are printed beside it.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

struct PairedTiming {
    double medianA = 0; // seconds
    double medianB = 0;
    double medianRatio = 0; // B's time over A's: how many times faster A is
};

inline double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline double secondsOf(const std::function<void()> &work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline PairedTiming timePaired(const std::function<void()> &a, const std::function<void()> &b,
                               int rounds) {
    a();
    b();
    std::vector<double> timesA, timesB, ratios;
    for (int round = 0; round < rounds; ++round) {
        double timeA = secondsOf(a), timeB = secondsOf(b);
        timesA.push_back(timeA);
        timesB.push_back(timeB);
        ratios.push_back(timeA > 0 ? timeB / timeA : 0);
    }
    return PairedTiming{medianOf(timesA), medianOf(timesB), medianOf(ratios)};
}

// One line per target, for a reader and for a script: "PASS" or "FAIL", the figure, the target.
inline bool reportTarget(const char *what, double figure, const char *comparison, double target,
                         bool met) {
    std::printf("%s %s: %.3g (target %s %.3g)\n", met ? "PASS" : "FAIL", what, figure, comparison,
                target);
    return met;
}
