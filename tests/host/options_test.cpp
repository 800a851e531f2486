#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool parse(std::vector<std::string> words, Options *options, std::string *error) {
    words.insert(words.begin(), "disclist");
    std::vector<char *> argv;
    for (auto &word : words) argv.push_back(&word[0]);
    return parseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

} // namespace

TEST(Options, EveryOptionInBothSpellings) {
    Options options;
    std::string error;
    ASSERT_TRUE(parse({"--plugin", "brenvo", "--plugin=/x/quorrel.so", "--plugin-dir", "pd",
                       "--settings=s.reg", "--set", "quorrel:prefs=hex:01,00", "--no-save",
                       "--sort", "size", "--format=json", "--scan-order", "disk",
                       "--output=list.html", "--quiet", "--read-ahead", "0", "music"},
                      &options, &error))
        << error;
    EXPECT_EQ((std::vector<std::string>{"brenvo", "/x/quorrel.so"}), options.plugins);
    EXPECT_EQ("pd", options.pluginDirectory);
    EXPECT_EQ("s.reg", options.settingsFile);
    EXPECT_TRUE(options.settingsFileGiven);
    ASSERT_EQ(1u, options.assignments.size());
    EXPECT_EQ("quorrel", options.assignments[0].plugin);
    EXPECT_EQ("prefs", options.assignments[0].value.name);
    EXPECT_EQ(DWORD(REG_BINARY), options.assignments[0].value.type);
    EXPECT_EQ((std::vector<BYTE>{1, 0}), options.assignments[0].value.data);
    EXPECT_TRUE(options.noSave);
    EXPECT_EQ(SortOrder::size, options.sort);
    EXPECT_EQ(OutputFormat::json, options.format);
    EXPECT_EQ(ScanOrder::disk, options.scanOrder);
    EXPECT_EQ("list.html", options.outputFile);
    EXPECT_TRUE(options.quiet);
    EXPECT_EQ(0, options.readAhead);
    EXPECT_EQ("music", options.directory);

    Options defaults;
    ASSERT_TRUE(parse({"--", "--odd-directory-name"}, &defaults, &error)) << error;
    EXPECT_EQ("--odd-directory-name", defaults.directory);
    EXPECT_EQ(SortOrder::none, defaults.sort);
    EXPECT_EQ(OutputFormat::text, defaults.format);
    EXPECT_EQ(ScanOrder::name, defaults.scanOrder);
    EXPECT_EQ("", defaults.outputFile);
    EXPECT_FALSE(defaults.quiet);
    EXPECT_FALSE(defaults.settingsFileGiven);
    EXPECT_EQ(-1, defaults.readAhead); // chosen for the storage

    Options html;
    ASSERT_TRUE(
        parse({"--format", "html", "--scan-order=name", "--read-ahead=64", "music"}, &html, &error))
        << error;
    EXPECT_EQ(64, html.readAhead);
    EXPECT_EQ(OutputFormat::html, html.format);
    EXPECT_EQ(ScanOrder::name, html.scanOrder);
}

TEST(Options, UsageErrorsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> words;
        const char *message;
    } cases[] = {
        {{}, "no directory"},
        {{"a", "b"}, "one directory only"},
        {{"--bogus", "a"}, "unknown option --bogus"},
        {{"a", "--plugin"}, "--plugin needs an argument"},
        {{"--sort", "date", "a"}, "--sort takes none, name or size"},
        {{"--format", "xml", "a"}, "--format takes text, json or html"},
        {{"--scan-order", "inode", "a"}, "--scan-order takes name or disk"},
        {{"--output", "", "a"}, "--output needs a file"},
        {{"--read-ahead", "65", "a"}, "--read-ahead takes a number of threads from 0 to 64"},
        {{"--read-ahead", "-1", "a"}, "--read-ahead takes a number"},
        {{"--read-ahead", "", "a"}, "--read-ahead takes a number"},
        {{"--read-ahead", "4x", "a"}, "--read-ahead takes a number"},
        {{"a", "--output"}, "--output needs an argument"},
        {{"--no-save=yes", "a"}, "--no-save takes no argument"},
        {{"--quiet=yes", "a"}, "--quiet takes no argument"},
        {{"--set", "quorrel", "a"}, "PLUGIN:VALUE=DATA"},
        {{"--set", "quorrel:prefs", "a"}, "PLUGIN:VALUE=DATA"},
        {{"--set", ":prefs=dword:1", "a"}, "plug-in name"},
        {{"--set", "a/b:prefs=dword:1", "a"}, "plug-in name"},
        {{"--set", "quorrel:=dword:1", "a"}, "value name"},
        {{"--set", "quorrel:prefs=hex:01,zz", "a"}, "bad hex byte"},
        {{"--set", "quorrel:prefs=dword:123456789", "a"}, "dword"},
        {{"--set", "quorrel:s=\"unclosed", "a"}, "closing quote"},
        // Untyped data would be stored as text and read as bytes ("0" as the dword 0x30).
        {{"--set", "tesmer:enabled=0", "a"}, "DATA must be dword:00000001, hex:"},
        {{"--set", "tesmer:enabled=no", "a"}, "DATA must be"},
        {{"--set", "tesmer:enabled=true", "a"}, "DATA must be"},
        {{"--set", "tesmer:enabled=", "a"}, "DATA must be"},
        // What a shell passes on for --set brenvo:string="%track%": the quotes are gone.
        {{"--set", "brenvo:string=%track%", "a"}, "a text in double quotes, e.g. --set"},
    };
    for (const auto &c : cases) {
        Options options;
        std::string error;
        EXPECT_FALSE(parse(c.words, &options, &error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(Options, SetTakesTheFormsOfARegistryExport) {
    struct Case {
        const char *argument;
        const char *name;
        DWORD type;
        std::vector<BYTE> data;
    } cases[] = {
        {"brenvo:enabled=dword:00000001", "enabled", REG_DWORD, {1, 0, 0, 0}},
        {"brenvo:string=\"%track% - %title%\"",
         "string",
         REG_SZ,
         {'%', 't', 'r', 'a', 'c', 'k', '%', ' ', '-', ' ', '%', 't', 'i', 't', 'l', 'e', '%', 0}},
        {"brenvo:string=\"\"", "string", REG_SZ, {0}},
        {"brenvo:@=\"d\"", "", REG_SZ, {'d', 0}},
        {"brenvo:a=\"b=c\"", "a", REG_SZ, {'b', '=', 'c', 0}},
        {"brenvo:enabled=DWORD:1", "enabled", REG_DWORD, {1, 0, 0, 0}},
        {"brenvo:position=hex:01,02", "position", REG_BINARY, {1, 2}},
        {"brenvo:string=hex(1):41,00", "string", REG_SZ, {'A', 0}},
    };
    for (const auto &c : cases) {
        SettingAssignment assignment;
        std::string error;
        ASSERT_TRUE(parseAssignment(c.argument, &assignment, &error)) << c.argument << error;
        EXPECT_EQ("brenvo", assignment.plugin);
        EXPECT_EQ(c.name, assignment.value.name) << c.argument;
        EXPECT_EQ(c.type, assignment.value.type) << c.argument;
        EXPECT_EQ(c.data, assignment.value.data) << c.argument;
    }
}

TEST(Options, HelpNeedsNoDirectory) {
    Options options;
    std::string error;
    ASSERT_TRUE(parse({"--help"}, &options, &error));
    EXPECT_TRUE(options.help);
}

TEST(Options, ListingOptions) {
    Options options;
    std::string error;
    ASSERT_TRUE(
        parse({"--title", "Summer", "--totals", "--exclude", "*.jpg", "--exclude=.*", "--include",
               "*.mp3", "--all", "--format", "html", "--layout=tray", "--paper", "letter", "music"},
              &options, &error))
        << error;
    const ListingOptions &listing = options.listing;
    EXPECT_EQ("Summer", listing.title);
    EXPECT_TRUE(listing.titleGiven);
    EXPECT_EQ(1, listing.totals);
    EXPECT_EQ((std::vector<std::string>{"*.jpg", ".*"}), listing.excludes);
    EXPECT_EQ((std::vector<std::string>{"*.mp3"}), listing.includes);
    EXPECT_TRUE(listing.all);
    EXPECT_EQ(PrintLayout::tray, listing.layout);
    EXPECT_EQ(Paper::letter, listing.paper);
    EXPECT_TRUE(totalsWanted(listing, false));

    Options defaults;
    ASSERT_TRUE(parse({"music"}, &defaults, &error)) << error;
    EXPECT_FALSE(defaults.listing.titleGiven);
    EXPECT_FALSE(totalsWanted(defaults.listing, false));
    EXPECT_TRUE(totalsWanted(defaults.listing, true));
    Options off;
    ASSERT_TRUE(parse({"--no-totals", "--format=html", "music"}, &off, &error)) << error;
    EXPECT_FALSE(totalsWanted(off.listing, true));

    struct Case {
        std::vector<std::string> words;
        const char *error;
    } cases[] = {
        {{"--layout", "booklet", "--format", "html", "m"}, "--layout takes page, insert or tray"},
        {{"--paper", "a5", "m"}, "--paper takes a4 or letter"},
        {{"--layout", "insert", "m"}, "--layout is for --format html"},
        {{"--paper", "a4", "--format", "json", "m"}, "--paper is for --format html"},
        {{"--exclude", "", "m"}, "--exclude needs a pattern"},
        {{"--all=yes", "m"}, "--all takes no argument"},
        {{"m", "--title"}, "--title needs an argument"},
    };
    for (const auto &c : cases) {
        Options bad;
        EXPECT_FALSE(parse(c.words, &bad, &error)) << c.error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}
