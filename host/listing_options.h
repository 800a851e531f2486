// The options that shape what the listing shows and how it is printed: the title, the totals,
// which names the scan leaves out, and the printed layout and paper of --format html. They are
// parsed apart from the rest of the command line (options.cpp hands every word it does not know
// to takeListingOption first).
#pragma once

#include "option_word.h"

#include <string>
#include <vector>

enum class PrintLayout { page, insert, tray };
enum class Paper { none, a4, letter };

struct ListingOptions {
    std::string title; // --title; only when titleGiven
    bool titleGiven = false;
    // --totals (1), --no-totals (0), or neither (-1): on in the printed layouts, off in text
    // and JSON, whose output stays as it was unless asked.
    int totals = -1;
    std::vector<std::string> excludes; // --exclude GLOB, in order
    std::vector<std::string> includes; // --include GLOB, in order
    bool all = false;                  // --all: names starting with "." (hidden files) too
    PrintLayout layout = PrintLayout::page;
    bool layoutGiven = false;
    Paper paper = Paper::none;
};

extern const char listingUsageText[];

// Takes the option of argv[*i] when it is one of the listing's (with its argument, moving *i past
// it). Returns false with *taken false when the word is none of them, false with *taken true and
// a one-line *error when it is one but is malformed, true when it was taken.
bool takeListingOption(int argc, char **argv, int *i, OptionWord *option, ListingOptions *listing,
                       bool *taken, std::string *error);

// The checks across options, once the whole command line is read: the layout and the paper
// belong to the printed page. False with a one-line *error.
bool checkListingOptions(const ListingOptions &listing, bool html, std::string *error);

// Whether totals are printed, by the option or else by the format.
inline bool totalsWanted(const ListingOptions &listing, bool html) {
    return listing.totals < 0 ? html : listing.totals == 1;
}
