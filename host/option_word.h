// One option word of a command line: "--name=ARGUMENT" carries its argument; "--name" (or a
// short "-n") alone may take the next word as its argument.
#pragma once

#include <string>

struct OptionWord {
    std::string name;
    std::string argument;
    bool hasArgument = false;
};

OptionWord splitOptionWord(const std::string &word);

// Gives the option its argument: its own after '=', else argv[*i + 1] (and *i moves past it).
// False, with "NAME needs an argument" in *error, when the command line ends first.
bool takeOptionArgument(int argc, char **argv, int *i, OptionWord *option, std::string *error);
