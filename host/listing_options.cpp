#include "listing_options.h"

const char listingUsageText[] =
    "What is listed and how (each of these may change the text and JSON output):\n"
    "  --title TEXT           the listing's title (default: the volume's label when DIR is\n"
    "                         the root of a mounted disc or FAT volume, else DIR's name;\n"
    "                         text and JSON print the path as given unless --title is set)\n"
    "  --totals, --no-totals  each directory's count of files and their size, and the\n"
    "                         disc's at the end (default: on for html, off otherwise)\n"
    "  --exclude GLOB         leave out files and directories whose names match (*, ?,\n"
    "                         [...]; letter case aside); may be repeated\n"
    "  --include GLOB         list only the files whose names match one of these GLOBs\n"
    "                         (directories are always listed); may be repeated\n"
    "  --all                  also list names that start with \".\" (and on Windows hidden\n"
    "                         and system files), which are left out by default\n"
    "  --layout page|insert|tray  for --format html: a page (default), a jewel case's\n"
    "                         front insert (120 x 120 mm), or its tray card with spines\n"
    "  --paper a4|letter      the sheet to print on; an insert or a tray card is then\n"
    "                         placed on it with cut marks (default: the card's own size;\n"
    "                         a page fits either paper)\n";

namespace {

bool takeFlag(const OptionWord &option, std::string *error) {
    if (option.hasArgument) {
        *error = option.name + " takes no argument";
        return false;
    }
    return true;
}

} // namespace

bool takeListingOption(int argc, char **argv, int *i, OptionWord *option, ListingOptions *listing,
                       bool *taken, std::string *error) {
    const std::string &name = option->name;
    *taken = true;
    if (name == "--all" || name == "--totals" || name == "--no-totals") {
        if (!takeFlag(*option, error)) return false;
        if (name == "--all")
            listing->all = true;
        else
            listing->totals = name == "--totals" ? 1 : 0;
        return true;
    }
    if (name != "--title" && name != "--exclude" && name != "--include" && name != "--layout" &&
        name != "--paper") {
        *taken = false;
        return false;
    }
    if (!takeOptionArgument(argc, argv, i, option, error)) return false;
    const std::string &argument = option->argument;
    if (name == "--title") {
        listing->title = argument;
        listing->titleGiven = true;
    } else if (name == "--exclude" || name == "--include") {
        if (argument.empty()) {
            *error = name + " needs a pattern";
            return false;
        }
        (name == "--exclude" ? listing->excludes : listing->includes).push_back(argument);
    } else if (name == "--layout") {
        if (argument == "page")
            listing->layout = PrintLayout::page;
        else if (argument == "insert")
            listing->layout = PrintLayout::insert;
        else if (argument == "tray")
            listing->layout = PrintLayout::tray;
        else {
            *error = "--layout takes page, insert or tray, not \"" + argument + "\"";
            return false;
        }
        listing->layoutGiven = true;
    } else {
        if (argument == "a4" || argument == "A4")
            listing->paper = Paper::a4;
        else if (argument == "letter")
            listing->paper = Paper::letter;
        else {
            *error = "--paper takes a4 or letter, not \"" + argument + "\"";
            return false;
        }
    }
    return true;
}

bool checkListingOptions(const ListingOptions &listing, bool html, std::string *error) {
    if (!html && listing.layoutGiven) {
        *error = "--layout is for --format html";
        return false;
    }
    if (!html && listing.paper != Paper::none) {
        *error = "--paper is for --format html";
        return false;
    }
    return true;
}
