// The settings file under faults, through disclist as a process: killed at each step of the
// save and at random moments, two runs saving at once, and files it cannot read. Whatever
// happens, the file is the old one or the new one, whole, and a file that cannot be read is
// reported and never replaced. POSIX only: on Windows the registry keeps the settings and
// disclist never writes the file.
#include "host/run_disclist.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string header = "Windows Registry Editor Version 5.00\r\n\r\n";

// The line that each run changes; all versions of it have the same length.
std::string probeLine(unsigned value) {
    char line[40];
    std::snprintf(line, sizeof line, "\"v\"=dword:%08x\r\n", value);
    return line;
}

// A settings file as disclist writes it, with the probe value and `filler` keys of another
// program, so that a save takes long enough for a kill to land inside it.
std::string settingsWith(unsigned value, int filler) {
    std::string text = header;
    for (int key = 0; key < filler; ++key) {
        char section[80];
        std::snprintf(section, sizeof section, "[HKEY_CURRENT_USER\\Software\\Filler\\Key%05d]\r\n",
                      key);
        text += section;
        text += "\"data\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\"
                "\r\n  16,17,18,19,1a,1b,1c,1d,1e,1f\r\n";
        text += "\"name\"=\"some text of another program\"\r\n\r\n";
    }
    text += "[HKEY_CURRENT_USER\\Software\\disclist\\test_probe]\r\n" + probeLine(value) + "\r\n";
    return text;
}

std::string setProbe(unsigned value) {
    char argument[40];
    std::snprintf(argument, sizeof argument, "test_probe:v=dword:%08x", value);
    return argument;
}

// Files beside the settings file other than itself (temporary files that a killed run left).
std::vector<std::string> othersIn(const fs::path &directory, const fs::path &settings) {
    std::vector<std::string> names;
    for (const auto &item : fs::directory_iterator(directory))
        if (item.path() != settings) names.push_back(item.path().filename().string());
    return names;
}

// bin/disclist started directly (no shell), so that the test can kill it at a moment of its
// choosing; output goes to /dev/null, or to the files given.
struct Child {
    pid_t pid = -1;

    // asNobody: the child drops root's rights before it starts disclist (see below).
    Child(const std::vector<std::string> &arguments, const char *killAt = nullptr, int out = -1,
          int err = -1, bool asNobody = false) {
        std::vector<std::string> all = {"./disclist"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        pid = fork();
        if (pid != 0) return;
        int null = open("/dev/null", O_WRONLY);
        dup2(out >= 0 ? out : null, 1);
        dup2(err >= 0 ? err : null, 2);
        if (killAt) setenv("DISCLIST_TEST_KILL_AT", killAt, 1);
        if (asNobody && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(126);
        std::vector<char *> argv;
        for (auto &argument : all) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The exit status, or -signal when a signal ended it.
    int wait() {
        int raw = 0;
        while (waitpid(pid, &raw, 0) < 0) {
        }
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
    }
};

struct SettingsFaults : ::testing::Test {
    ScratchDirectory scratch{"settings-faults"};
    fs::path tree = scratch.directory("tree");
    fs::path folder = scratch.directory("config");
    fs::path settings = folder / "settings.reg";

    void SetUp() override { scratch.file("tree/a.txt", 3); }
    std::string settingsText() { return readFileBytes(settings); }
    std::vector<std::string> save(unsigned value) {
        return {"--settings", settings.string(), "--plugin",   "test_probe",
                "--set",      setProbe(value),   tree.string()};
    }
};

} // namespace

TEST_F(SettingsFaults, AKillAtAnyStepOfTheSaveLeavesTheOldOrTheNewFileWhole) {
    // The steps of replacing the file, in order, and which file a kill there leaves.
    struct Case {
        const char *step;
        bool newFile;
    } cases[] = {
        {"created", false}, {"half-written", false}, {"written", false},
        {"synced", false},  {"renamed", true},       {"done", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.step);
        scratch.write("config/settings.reg", settingsWith(1, 3));
        fs::permissions(settings, fs::perms(0600));
        Child run(save(2), c.step);
        EXPECT_EQ(-SIGKILL, run.wait());
        EXPECT_EQ(settingsWith(c.newFile ? 2 : 1, 3), settingsText());
        // The next run reads whichever file it finds and saves over it, whatever the killed
        // run left beside it; the file stays private.
        Child next(save(3));
        EXPECT_EQ(0, next.wait());
        EXPECT_EQ(settingsWith(3, 3), settingsText());
        EXPECT_EQ(fs::perms(0600), fs::status(settings).permissions() & fs::perms::all);
        for (const auto &name : othersIn(folder, settings)) fs::remove(folder / name);
    }
}

TEST_F(SettingsFaults, SigkillAtRandomMomentsNeverLeavesAHalfWrittenFile) {
    // A file of about 170 KB, so that a run spends a good part of its life saving.
    const int filler = 1000;
    scratch.write("config/settings.reg", settingsWith(0, filler));
    auto start = std::chrono::steady_clock::now();
    Child timed(save(0x10000));
    ASSERT_EQ(0, timed.wait());
    auto runTime = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(settingsWith(0x10000, filler), settingsText());

    std::mt19937 random(20240611);
    std::uniform_int_distribution<long long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(runTime).count() * 5 / 4);
    unsigned current = 0x10000;
    int killedBeforeSave = 0, savedBeforeKill = 0;
    for (unsigned attempt = 1; attempt <= 100; ++attempt) {
        Child run(save(attempt));
        long long micros = moment(random);
        timespec pause = {time_t(micros / 1000000), long(micros % 1000000) * 1000};
        nanosleep(&pause, nullptr);
        kill(run.pid, SIGKILL);
        run.wait();
        std::string text = settingsText();
        if (text == settingsWith(attempt, filler)) {
            current = attempt;
            ++savedBeforeKill;
        } else {
            ASSERT_EQ(settingsWith(current, filler), text)
                << "attempt " << attempt << " killed after " << micros << " us";
            ++killedBeforeSave;
        }
    }
    // Both outcomes happened, or the kills did not land where they should.
    EXPECT_GT(killedBeforeSave, 0);
    EXPECT_GT(savedBeforeKill, 0);
}

TEST_F(SettingsFaults, RunsSavingAtOnceLeaveOneOfTheirFilesWhole) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        scratch.write("config/settings.reg", settingsWith(0, 200));
        std::vector<Child> runs;
        for (unsigned value = 1; value <= 6; ++value) runs.emplace_back(save(value));
        for (auto &run : runs) EXPECT_EQ(0, run.wait());
        std::string text = settingsText();
        bool oneOfThem = false;
        for (unsigned value = 1; value <= 6; ++value) oneOfThem |= text == settingsWith(value, 200);
        EXPECT_TRUE(oneOfThem) << text.substr(text.size() - 80);
        EXPECT_TRUE(othersIn(folder, settings).empty());
    }
}

// Files that cannot be read: each run fails with one line naming the file, and the file is
// left exactly as it was (never replaced by the defaults). A file without read permission is
// unreadable only to a user other than root (root reads it anyway), so when the tests run as
// root that run is made as the user "nobody" (uid 65534), which may enter the scratch
// directory and run disclist but not read the file.
TEST_F(SettingsFaults, AFileThatCannotBeReadIsReportedAndLeftAlone) {
    struct Case {
        const char *label;
        std::function<fs::path()> make;
        std::string message; // after "cannot read FILE", or after "FILE" for a malformed file
        bool asNobody;
        bool malformed;
    } cases[] = {
        {"no read permission",
         [&] {
             fs::path file = scratch.write("config/locked.reg", settingsWith(1, 2));
             fs::permissions(file, fs::perms(0200));
             return file;
         },
         ": Permission denied", geteuid() == 0, false},
        {"a named pipe (a read would block)",
         [&] {
             fs::path file = folder / "pipe.reg";
             mkfifo(file.c_str(), 0666);
             return file;
         },
         ": not a regular file", false, false},
        {"a directory", [&] { return scratch.directory("config/dir.reg"); }, ": it is a directory",
         false, false},
        {"malformed on line 4",
         [&] {
             return scratch.write("config/bad.reg",
                                  header + "[HKEY_CURRENT_USER\\K]\r\n\"v\"=dwrd:1\r\n");
         },
         ":4: value data must be", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        fs::path file = c.make();
        auto statusBefore = fs::symlink_status(file);
        std::string before =
            fs::is_regular_file(statusBefore) && !c.asNobody ? readFileBytes(file) : std::string();
        fs::path outPath = scratch.path() / "out.txt", errPath = scratch.path() / "err.txt";
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        Child run({"--settings", file.string(), "--plugin", "test_probe", "--set", setProbe(9),
                   tree.string()},
                  nullptr, out, err, c.asNobody);
        int status = run.wait();
        close(out);
        close(err);
        EXPECT_EQ(1, status);
        std::string message = readFileBytes(errPath);
        std::string expected = "disclist: " + (c.malformed ? "" : std::string("cannot read ")) +
                               file.string() + c.message;
        EXPECT_EQ(expected, message.substr(0, expected.size())) << message;
        EXPECT_EQ(1, std::count(message.begin(), message.end(), '\n')) << message;
        EXPECT_EQ("", readFileBytes(outPath));
        EXPECT_EQ(statusBefore.type(), fs::symlink_status(file).type());
        EXPECT_EQ(statusBefore.permissions(), fs::symlink_status(file).permissions());
        if (!before.empty()) {
            EXPECT_EQ(before, readFileBytes(file));
        }
        if (c.asNobody) {
            fs::permissions(file, fs::perms(0600));
            EXPECT_EQ(settingsWith(1, 2), readFileBytes(file));
        }
    }
    // Nothing was written beside them.
    std::vector<std::string> names = othersIn(folder, fs::path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::vector<std::string>({"bad.reg", "dir.reg", "locked.reg", "pipe.reg"}), names);
}

TEST_F(SettingsFaults, ASettingsFileReachedThroughALinkStaysALink) {
    fs::path real = scratch.write("dotfiles/settings.reg", settingsWith(1, 1));
    fs::create_symlink(real, settings);
    Child run(save(2));
    EXPECT_EQ(0, run.wait());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(settings)));
    EXPECT_EQ(settingsWith(2, 1), readFileBytes(real));
}

#endif
