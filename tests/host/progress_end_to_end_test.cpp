// The progress line, seen from outside: disclist under a real terminal (a pseudo-terminal that
// `script` sets up) and with standard error caught in a file. test_sleeper's pass sleeps for
// 1.3 s, so a run with it lasts long enough for the line to show.
#include "host/run_disclist.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Progress : ::testing::Test {
    ScratchDirectory scratch{"progress"};
    fs::path tree = scratch.path() / "tree";
    fs::path settings = scratch.path() / "settings.reg";
    void SetUp() override {
        scratch.file("tree/a.txt", 5);
        scratch.file("tree/Album/01 Intro.mp3", 1500);
    }
    std::vector<std::string> slowRun() {
        return {"--settings", settings.string(), "--no-save",
                "--plugin",   "test_sleeper",    tree.string()};
    }
};

// The run that a user watches on a terminal: the slow run with standard error not a terminal
// writes nothing there, and its listing is the one that the terminal run prints.
TEST_F(Progress, NothingIsWrittenWhenStandardErrorIsNotATerminal) {
    DisclistRun result = runDisclist(slowRun(), scratch.path());
    ASSERT_EQ(0, result.status) << result.err;
    EXPECT_EQ("", result.err);
    EXPECT_NE(result.out.find("a.txt"), std::string::npos) << result.out;
}

#if !defined(_WIN32)

struct TerminalRun {
    int status = -1;
    std::string terminal; // every byte that the terminal received (standard error)
    std::string out;      // standard output, redirected to a file inside the terminal
    double seconds = 0;
};

// Runs ./disclist with a pseudo-terminal as its standard error (and standard input), standard
// output going to a file.
TerminalRun runUnderTerminal(const std::vector<std::string> &arguments, const fs::path &scratch) {
    std::string inner = "./disclist";
    for (const auto &argument : arguments) inner += " " + quoteArgument(argument);
    fs::path outFile = scratch / "terminal-stdout.txt";
    fs::path capture = scratch / "terminal.txt";
    inner += " >" + quoteArgument(outFile.string());
    // -q: no notes from script itself; -e: disclist's exit status; /dev/null: no typescript
    // file (script's own standard output carries the same bytes).
    std::string command = "script -q -e -c " + quoteArgument(inner) + " /dev/null >" +
                          quoteArgument(capture.string()) + " 2>&1 </dev/null";
    TerminalRun run;
    auto start = std::chrono::steady_clock::now();
    int raw = std::system(command.c_str());
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.terminal = readFileBytes(capture);
    run.out = readFileBytes(outFile);
    return run;
}

// The screen that those bytes leave on a terminal: a carriage return goes back to the start of
// the line, a line feed to the next line, any other byte is written over what stands there.
std::vector<std::string> screenAfter(const std::string &bytes) {
    std::vector<std::string> lines(1);
    size_t column = 0;
    for (char c : bytes) {
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            lines.emplace_back();
            column = 0;
        } else {
            std::string &line = lines.back();
            if (line.size() <= column) line.resize(column + 1, ' ');
            line[column++] = c;
        }
    }
    for (auto &line : lines) line.erase(line.find_last_not_of(' ') + 1);
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

size_t countOf(const std::string &text, const std::string &part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(Progress, ASlowRunShowsTheLineOnATerminalAndLeavesNoTrace) {
    TerminalRun run = runUnderTerminal(slowRun(), scratch.path());
    ASSERT_EQ(0, run.status) << run.terminal;
    // Drawn in place: each state starts with a carriage return and names the running plug-in
    // and the entries scanned.
    EXPECT_NE(
        run.terminal.find("\rdisclist: 3 entries scanned, running test_sleeper (1 of 1), 0:0"),
        std::string::npos)
        << run.terminal;
    // At most ten drawings a second, and no line end: the line is redrawn, never scrolled.
    size_t drawings = countOf(run.terminal, "\rdisclist: ");
    EXPECT_LE(drawings, static_cast<size_t>(run.seconds * 10) + 1) << run.terminal;
    EXPECT_EQ(std::string::npos, run.terminal.find('\n')) << run.terminal;
    // Erased at the end: the screen is blank again.
    EXPECT_TRUE(screenAfter(run.terminal).empty()) << run.terminal;

    // Standard output is byte for byte that of a run without a terminal.
    DisclistRun plain = runDisclist(slowRun(), scratch.path());
    ASSERT_EQ(0, plain.status) << plain.err;
    EXPECT_EQ(plain.out, run.out);
}

TEST_F(Progress, QuietOrShortWorkShowsNothingOnATerminal) {
    std::vector<std::string> quiet = slowRun();
    quiet.insert(quiet.begin(), "--quiet");
    std::vector<std::string> quick = {"--settings", settings.string(), "--no-save", tree.string()};
    for (const auto &arguments : {quiet, quick}) {
        TerminalRun run = runUnderTerminal(arguments, scratch.path());
        ASSERT_EQ(0, run.status) << run.terminal;
        EXPECT_EQ("", run.terminal);
        EXPECT_NE(run.out.find("a.txt"), std::string::npos) << run.out;
    }
}

// Warnings and errors on a terminal: whole lines, with no trace of the progress line, whether
// they come before it shows (a cut name, after the scan), while it shows (a plug-in that
// returns another listing) or end the run (a plug-in that refuses its record).
TEST_F(Progress, MessagesAreWholeLinesBesideTheProgressLine) {
    std::string longName(70, 'n');
    scratch.file("tree/" + longName, 1);
    TerminalRun run = runUnderTerminal({"--settings", settings.string(), "--no-save", "--set",
                                        "test_sleeper:stranger=dword:1", "--plugin", "test_sleeper",
                                        "--plugin", "test_refuser", tree.string()},
                                       scratch.path());
    ASSERT_EQ(1, run.status) << run.terminal;
    EXPECT_NE(run.terminal.find("running test_sleeper (1 of 2)"), std::string::npos)
        << run.terminal;
    std::vector<std::string> screen = screenAfter(run.terminal);
    ASSERT_EQ(3u, screen.size()) << run.terminal;
    EXPECT_EQ("disclist: warning: name longer than 63 bytes cut: " + (tree / longName).string(),
              screen[0]);
    EXPECT_EQ(0u, screen[1].rfind("disclist: warning: plug-in ", 0)) << screen[1];
    EXPECT_NE(screen[1].find("returned another listing"), std::string::npos) << screen[1];
    EXPECT_EQ(0u, screen[2].rfind("disclist: plug-in ", 0)) << screen[2];
    EXPECT_NE(screen[2].find("refused interface version 2"), std::string::npos) << screen[2];
    EXPECT_EQ("", run.out);
}

#endif

} // namespace
