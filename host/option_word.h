// The words of a command line: operands, and option words. "--name=ARGUMENT" carries its
// argument; "--name" (or a short "-n") alone may take the next word as its argument.
#pragma once

#include <string>
#include <vector>

// A word that is no option: an operand (a word that does not start with '-', a lone "-", or
// any word after "--"), or "--" itself, which ends the options. True when the word was taken
// so.
bool takeOperand(const std::string &word, bool *optionsEnded, std::vector<std::string> *operands);

struct OptionWord {
    std::string name;
    std::string argument;
    bool hasArgument = false;
};

OptionWord splitOptionWord(const std::string &word);

// Gives the option its argument: its own after '=', else argv[*i + 1] (and *i moves past it).
// False, with "NAME needs an argument" in *error, when the command line ends first.
bool takeOptionArgument(int argc, char **argv, int *i, OptionWord *option, std::string *error);
