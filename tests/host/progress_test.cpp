// The progress line's text: what it says, and that it never reaches the terminal's last
// column, where it would wrap and leave a line that a carriage return cannot take back.
#include "progress.h"

#include <gtest/gtest.h>

#include <string>

using std::chrono::milliseconds;

TEST(ProgressText, SaysWhatRunsAndIsCutToTheTerminal) {
    struct Case {
        uint64_t scanned;
        std::string plugin;
        long long elapsed;
        size_t columns;
        std::string text;
    } cases[] = {
        {0, "", 500, 80, "disclist: 0 entries, scanning, 0:00"},
        {18204, "brenvo (1 of 3)", 7900, 80,
         "disclist: 18204 entries scanned, running brenvo (1 of 3), 0:07"},
        {5, "tesmer (2 of 3)", 754000, 80,
         "disclist: 5 entries scanned, running tesmer (2 of 3), 12:34"},
        {5, "", 3723000, 80, "disclist: 5 entries, scanning, 1:02:03"},
        // One column less than the terminal has, counted in characters, not bytes.
        {7, "", 0, 20, "disclist: 7 entries"},
        {7, "caf\xC3\xA9 (1 of 1)", 0, 42, "disclist: 7 entries scanned, running caf\xC3\xA9"},
        {7, "caf\xC3\xA9 (1 of 1)", 0, 41, "disclist: 7 entries scanned, running caf"},
        {7, "", 0, 1, ""},
        {7, "", 0, 0, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.text, progressText(c.scanned, c.plugin, milliseconds(c.elapsed), c.columns))
            << c.columns;
    }
}
