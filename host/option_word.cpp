#include "option_word.h"

bool takeOperand(const std::string &word, bool *optionsEnded, std::vector<std::string> *operands) {
    if (*optionsEnded || word.size() < 2 || word[0] != '-') {
        operands->push_back(word);
        return true;
    }
    if (word == "--") {
        *optionsEnded = true;
        return true;
    }
    return false;
}

OptionWord splitOptionWord(const std::string &word) {
    OptionWord option;
    option.name = word;
    size_t equals = word.find('=');
    if (word.compare(0, 2, "--") == 0 && equals != std::string::npos) {
        option.name = word.substr(0, equals);
        option.argument = word.substr(equals + 1);
        option.hasArgument = true;
    }
    return option;
}

bool takeOptionArgument(int argc, char **argv, int *i, OptionWord *option, std::string *error) {
    if (option->hasArgument) return true;
    if (*i + 1 >= argc) {
        *error = option->name + " needs an argument";
        return false;
    }
    option->argument = argv[++*i];
    option->hasArgument = true;
    return true;
}
