// The command line of `disclist settings PLUGIN`.
#include "settings_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool parse(std::vector<std::string> words, SettingsCommand *command, std::string *error) {
    words.insert(words.begin(), {"disclist", "settings"});
    std::vector<char *> argv;
    for (auto &word : words) argv.push_back(&word[0]);
    return parseSettingsCommand(static_cast<int>(argv.size()), argv.data(), command, error);
}

TEST(SettingsCommandLine, ThePlugInAndBothOptionsInEitherSpelling) {
    struct Case {
        std::vector<std::string> words;
        const char *plugin, *pluginDirectory, *settingsFile;
    } cases[] = {
        {{"brenvo"}, "brenvo", "", ""},
        {{"--settings", "s.reg", "tesmer", "--plugin-dir=pd"}, "tesmer", "pd", "s.reg"},
        {{"--settings=s.reg", "--plugin-dir", "pd", "/x/quorrel.so"},
         "/x/quorrel.so",
         "pd",
         "s.reg"},
        {{"--", "-odd"}, "-odd", "", ""},
    };
    for (const Case &c : cases) {
        SettingsCommand command;
        std::string error;
        ASSERT_TRUE(parse(c.words, &command, &error)) << error;
        EXPECT_EQ(command.plugin, c.plugin);
        EXPECT_EQ(command.pluginDirectory, c.pluginDirectory);
        EXPECT_EQ(command.settingsFile, c.settingsFile);
        EXPECT_EQ(command.settingsFileGiven, *c.settingsFile != '\0');
    }
}

TEST(SettingsCommandLine, UsageErrorsSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> words;
        const char *message; // a part of the error
    } cases[] = {
        {{}, "needs the plug-in"},
        {{"brenvo", "tesmer"}, "one plug-in"},
        {{"brenvo", "--sort", "size"}, "unknown option --sort"},
        {{"brenvo", "--settings"}, "--settings needs an argument"},
        {{"brenvo", "--settings="}, "--settings needs a file"},
    };
    for (const Case &c : cases) {
        SettingsCommand command;
        std::string error;
        EXPECT_FALSE(parse(c.words, &command, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(SettingsCommandLine, OnlySettingsAsTheFirstWordIsTheCommand) {
    std::vector<std::string> yes = {"disclist", "settings", "brenvo"};
    std::vector<std::string> no = {"disclist", "--plugin", "brenvo", "settings"};
    std::vector<char *> argvYes, argvNo;
    for (auto &word : yes) argvYes.push_back(&word[0]);
    for (auto &word : no) argvNo.push_back(&word[0]);
    EXPECT_TRUE(isSettingsCommand(3, argvYes.data()));
    EXPECT_FALSE(isSettingsCommand(4, argvNo.data()));
}

} // namespace
