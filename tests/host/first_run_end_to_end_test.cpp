// disclist as a new user meets it, through the process: a first run that says why nothing was
// renamed, --set values checked against what the plug-ins read, plug-ins in the wrong order,
// plug-ins that cannot be loaded, settings files from a registry editor, and --output to
// whatever the user names. Each case: the listing, the lines on standard error, the status and
// the settings file after the run.
#include "host/run_disclist.h"
#include "support/plugin_module.h"
#include "support/scratch_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

const fs::path music = fs::path(DISCLIST_SOURCE_DIR) / "examples" / "music";
const std::string header = "Windows Registry Editor Version 5.00\r\n\r\n";
const std::string numbering = "quorrel:prefs=hex:01,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00";

std::vector<std::string> linesOf(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string withoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

struct FirstRun : ::testing::Test {
    ScratchDirectory scratch{"first-run"};
    fs::path tree = scratch.path() / "Album";
    fs::path settings = scratch.path() / "settings.reg";

    void SetUp() override {
        // Two real files: an MP3 with an ID3v1 tag and an Ogg Vorbis file with comments.
        scratch.directory("Album");
        fs::copy_file(music / "01-morning.mp3", tree / "01-morning.mp3");
        fs::copy_file(music / "cave_song.ogg", tree / "cave_song.ogg");
        forgetSettings();
    }

    // No settings at all, as before a first run: no file, and on Windows, where the registry
    // keeps the plug-ins' settings between runs and the file is only read, no key either.
    void forgetSettings() {
        fs::remove(settings);
#if defined(_WIN32)
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\disclist");
#endif
    }

    DisclistRun run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--settings", settings.string()});
        arguments.push_back(tree.string());
        return runDisclist(arguments, scratch.path());
    }
    std::string listing(const std::vector<std::string> &entries) {
        std::string text = tree.string() + "\n";
        for (const auto &entry : entries) text += "  " + entry + "\n";
        return text;
    }
};

// Standard error: exactly these lines, each holding its fragment.
void expectErrorLines(const DisclistRun &run, const std::vector<std::string> &fragments) {
    std::vector<std::string> lines = linesOf(run.err);
    ASSERT_EQ(fragments.size(), lines.size()) << run.err;
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(0u, lines[i].rfind("disclist: ", 0)) << lines[i];
        EXPECT_NE(std::string::npos, lines[i].find(fragments[i])) << lines[i];
    }
}

} // namespace

TEST_F(FirstRun, EachRunSaysWhatItDidAndKeepsTheSettingsItShould) {
    const std::string plain[] = {"01-morning.mp3  8.14KB", "cave_song.ogg  15.09KB"};
    const std::string renamed[] = {"1. Morning Light - The Quiet Rooms  0:02",
                                   "2. Cave Song - The Ogglodytes  0:12"};
    const std::vector<std::string> all = {"--plugin", "brenvo",   "--plugin",
                                          "tesmer",   "--plugin", "quorrel"};
    const std::vector<std::string> switchedOn = {"--set", "brenvo:enabled=dword:00000001",
                                                 "--set", "tesmer:enabled=dword:00000001",
                                                 "--set", numbering};
    auto with = [](std::vector<std::string> a, const std::vector<std::string> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::string longText = "\"" + std::string(300, 'x') + "\"";
    const std::string notice = "disclist: note: brenvo, tesmer and quorrel changed no entry; a "
                               "plug-in does nothing until it is switched on (disclist settings "
                               "brenvo, disclist settings tesmer, disclist settings quorrel; or "
                               "--set, see \"Your own music folder\" in the README)";
    fs::path fake = scratch.write(std::string("fake") + pluginSuffix,
                                  "this is a text file, not a library, long enough to have a "
                                  "header that the loader reads and refuses\n");
    struct Case {
        const char *name;
        std::vector<std::string> arguments;
        int status;
        std::vector<std::string> listing; // empty: nothing on standard output
        std::vector<std::string> errors;  // a fragment of each line of standard error
        std::vector<std::string> saved;   // in the settings file afterwards (none: no file)
    } cases[] = {
        {"a first run: all off, and said so after the listing, --quiet or not",
         with(all, {"--quiet"}),
         0,
         {plain[0], plain[1]},
         {notice},
         {"[HKEY_CURRENT_USER\\Software\\disclist\\brenvo]\r\n", "\"enabled\"=dword:00000000\r\n"}},
        {"switched on by --set, as the README says: renamed and numbered, nothing said",
         with(all, switchedOn),
         0,
         {renamed[0], renamed[1]},
         {},
         {"\"enabled\"=dword:00000001\r\n", "\"prefs\"=hex:01,00,00,00,"}},
        {"a misspelt value name: a warning naming the values the plug-in uses",
         with(all, {"--set", "tesmer:enabeld=dword:00000001"}),
         0,
         {plain[0], plain[1]},
         {"warning: --set tesmer:enabeld: tesmer neither reads nor writes a value \"enabeld\"; "
          "it uses string, commstring, position, enabled",
          "note: brenvo, tesmer and quorrel changed no entry"},
         {"\"enabeld\"=dword:00000001\r\n"}},
        {"a text longer than the plug-in's field",
         with(all,
              {"--set", "brenvo:enabled=dword:00000001", "--set", "brenvo:string=" + longText}),
         0,
         {"Morning Light - The Quiet Rooms  0:02", plain[1]},
         {"warning: --set brenvo:string: 301 bytes, but brenvo reads at most 256 for \"string\""},
         {"\"string\"=hex(1):25,74,69,74,6c,65,25,"}}, // its own template, written back
        {"the numberer before the renamers: numbered, and the order that works named",
         with({"--plugin", "quorrel", "--plugin", "brenvo", "--plugin", "tesmer"}, switchedOn),
         0,
         {"1. 01-morning.mp3  8.14KB", "2. cave_song.ogg  15.09KB"},
         {"warning: brenvo and tesmer changed nothing because quorrel had changed the entry names "
          "first (they find files by their names on disk); the plug-ins run in the order given, "
          "and this one works: --plugin brenvo --plugin tesmer --plugin quorrel"},
         {"\"enabled\"=dword:00000001\r\n"}},
        {"--set for a plug-in not given",
         with({"--plugin", "brenvo"}, switchedOn),
         2,
         {},
         {"--set tesmer:enabled: tesmer is not given with --plugin"},
         {}},
        {"a file that is no library as a plug-in",
         {"--plugin", fake.string(), "--set", "fake:enabled=dword:00000001"},
         1,
         {},
#if defined(_WIN32)
         // The system's message for ERROR_BAD_EXE_FORMAT (in Wine's words), its "%1" the file.
         {"cannot load plug-in " + fake.string() + ": " + "Bad EXE format for " + fake.string() +
          " (error 193)"},
#else
         {"cannot load plug-in " + fake.string() + ": " + fake.string() + ": invalid ELF header"},
#endif
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        forgetSettings();
        DisclistRun result = run(c.arguments);
        EXPECT_EQ(c.status, result.status) << result.err;
        EXPECT_EQ(c.listing.empty() ? std::string() : listing(c.listing),
                  withoutCarriageReturns(result.out));
        expectErrorLines(result, c.errors);
#if defined(_WIN32)
        // The registry keeps the settings; a file is only ever read.
        EXPECT_FALSE(fs::exists(settings));
#else
        std::string saved = readFileBytes(settings);
        EXPECT_EQ(c.saved.empty(), saved.empty()) << saved;
        for (const auto &fragment : c.saved)
            EXPECT_NE(std::string::npos, saved.find(fragment)) << fragment << "\n" << saved;
#endif
    }

    // Data that is not in a registry export's forms is refused before anything runs; before,
    // "0" and "no" were stored as texts and switched renaming on, "true" switched it off.
    scratch.write("settings.reg", header);
    for (const char *data : {"0", "no", "true", "1", "%title%", ""}) {
        SCOPED_TRACE(data);
        DisclistRun result = run(with(all, {"--set", std::string("tesmer:enabled=") + data}));
        EXPECT_EQ(2, result.status);
        EXPECT_EQ("", result.out);
        expectErrorLines(result, {"DATA must be dword:00000001, hex:01,00,00,00, hex(1):41,00 or "
                                  "a text in double quotes, e.g. --set"});
        EXPECT_EQ(header, readFileBytes(settings));
    }
}

// A registry editor exports UTF-16LE with a byte order mark by default: read with either line
// end, written back in the same form, its comment lines kept; a save that changes nothing
// leaves every byte as it was.
TEST_F(FirstRun, RegistryEditorFilesInUtf16AreReadAndWrittenBackInTheirForm) {
    // The file as a save writes it, with comments and a text beyond ASCII.
    const std::string text = "Windows Registry Editor Version 5.00\r\n\r\n"
                             "; numbering on, from the registry editor\r\n"
                             "[HKEY_CURRENT_USER\\Software\\disclist\\quorrel]\r\n"
                             "\"prefs\"=hex:01,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00\r\n"
                             "; the dialog's place\r\n"
                             "\"position\"=hex:00,00,00,00,00,00,00,00\r\n\r\n"
                             "[HKEY_CURRENT_USER\\Software\\Elsewhere]\r\n"
                             "\"title\"=\"Caf\xC3\xA9 \xE2\x82\xAC\"\r\n\r\n"
                             "; the end\r\n";
    auto utf16 = [](const std::string &utf8, bool lineFeeds) {
        std::string out = "\xFF\xFE";
        for (size_t i = 0; i < utf8.size(); ++i) {
            unsigned c = static_cast<unsigned char>(utf8[i]);
            if (c == '\r' && lineFeeds) continue;
            if (c >= 0xE0) {
                c = (c & 0x0F) << 12 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6 |
                    (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
                i += 2;
            } else if (c >= 0xC0) {
                c = (c & 0x1F) << 6 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
                i += 1;
            }
            out += static_cast<char>(c & 0xFF);
            out += static_cast<char>(c >> 8);
        }
        return out;
    };
    for (bool lineFeeds : {false, true}) {
        SCOPED_TRACE(lineFeeds ? "LF" : "CRLF");
        std::string bytes = utf16(text, lineFeeds);
        scratch.write("settings.reg", bytes);
        DisclistRun result = run({"--plugin", "quorrel"});
        ASSERT_EQ(0, result.status) << result.err;
        EXPECT_EQ(listing({"1. 01-morning.mp3  8.14KB", "2. cave_song.ogg  15.09KB"}),
                  withoutCarriageReturns(result.out));
        EXPECT_EQ("", result.err);
        EXPECT_EQ(bytes, readFileBytes(settings));
#if !defined(_WIN32)
        // A save that changes something keeps the form and the comments too.
        result = run({"--plugin", "quorrel", "--set",
                      "quorrel:prefs=hex:01,01,00,00,00,00,00,00,00,00,00,00,00,00,00,00"});
        ASSERT_EQ(0, result.status) << result.err;
        std::string changed = text;
        changed.replace(changed.find("hex:01,00"), 9, "hex:01,01");
        EXPECT_EQ(utf16(changed, lineFeeds), readFileBytes(settings));
#endif
    }
}

// --output names a file to replace whole, a link to follow, or something to write to: standard
// output ("-"), a device, a FIFO. Nothing but a regular file is ever replaced.
TEST_F(FirstRun, OutputWritesToWhatItNamesAndReplacesOnlyRegularFiles) {
    const std::string expected = listing({"01-morning.mp3  8.14KB", "cave_song.ogg  15.09KB"});
    fs::path regular = scratch.write("listing.txt", "the old listing\n");
    DisclistRun toFile = run({"--output", regular.string()});
    ASSERT_EQ(0, toFile.status) << toFile.err;
    EXPECT_EQ("", toFile.out);
    EXPECT_EQ(expected, withoutCarriageReturns(readFileBytes(regular)));

    // "-" is standard output; no file of that name appears.
    DisclistRun dash = run({"--output", "-"});
    ASSERT_EQ(0, dash.status) << dash.err;
    EXPECT_EQ(expected, withoutCarriageReturns(dash.out));
    EXPECT_FALSE(fs::exists(fs::current_path() / "-"));

#if defined(_WIN32)
    // The device names: NUL takes the listing and stays a device. (CON is the console, which a
    // test under Wine has none of to read back.)
    DisclistRun toNull = run({"--output", "NUL"});
    EXPECT_EQ(0, toNull.status) << toNull.err;
    EXPECT_EQ("", toNull.out);
    EXPECT_EQ("", toNull.err);
    // Symbolic links and FIFOs are POSIX cases: Wine makes no symbolic links (its
    // CreateSymbolicLinkW succeeds and makes nothing), and Windows has no FIFOs in the file
    // system.
#else
    // A symbolic link: followed, the file it points to replaced, the link still a link.
    fs::path target = scratch.write("target.txt", "old\n");
    fs::path link = scratch.path() / "link.txt";
    fs::create_symlink("target.txt", link);
    DisclistRun toLink = run({"--output", link.string()});
    ASSERT_EQ(0, toLink.status) << toLink.err;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(expected, readFileBytes(target));

    // A FIFO with a reader: written to, still a FIFO.
    fs::path fifo = scratch.path() / "fifo";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    std::string read;
    std::thread reader([&] { read = readFileBytes(fifo); });
    DisclistRun toFifo = run({"--output", fifo.string()});
    reader.join();
    EXPECT_EQ(0, toFifo.status) << toFifo.err;
    EXPECT_EQ(expected, read);
    EXPECT_TRUE(fs::is_fifo(fifo));

    // Devices, on private nodes (never the system's /dev): "null" is a node of /dev/null's
    // numbers, "stdout" a link to one, as /dev/stdout is a link. Both stay what they were.
    if (geteuid() != 0) GTEST_SKIP() << "making device nodes needs root (CI runs as root)";
    fs::path null = scratch.path() / "null";
    ASSERT_EQ(0, mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3))) << std::strerror(errno);
    fs::path standardOutput = scratch.path() / "stdout";
    fs::create_symlink(null, standardOutput);
    for (const fs::path &device : {null, standardOutput}) {
        SCOPED_TRACE(device.string());
        DisclistRun toDevice = run({"--output", device.string()});
        EXPECT_EQ(0, toDevice.status) << toDevice.err;
        EXPECT_EQ("", toDevice.out);
        EXPECT_EQ("", toDevice.err);
        EXPECT_TRUE(fs::is_character_file(fs::symlink_status(null)));
    }
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(standardOutput)));
#endif
}
