#include "print_listing.h"

#include "print_html.h"
#include "print_json.h"
#include "print_text.h"
#include "volume_label.h"

void printListing(std::string &out, const FileList *root, const Options &options,
                  const ListingTotals &totals) {
    const ListingOptions &listing = options.listing;
    bool html = options.format == OutputFormat::html;
    const ListingTotals *shownTotals = totalsWanted(listing, html) ? &totals : nullptr;
    if (html) {
        HtmlListing page;
        page.title = listing.titleGiven ? listing.title : defaultTitle(options.directory);
        page.totals = shownTotals;
        page.layout = listing.layout;
        page.paper = listing.paper;
        printHtml(out, root, page);
        return;
    }
    // Text and JSON print the path as given, as they always did, unless a title is asked for.
    PrintDetails details;
    details.title = listing.titleGiven ? &listing.title : nullptr;
    details.totals = shownTotals;
    if (options.format == OutputFormat::json)
        printJson(out, root, options.directory, details);
    else
        printText(out, root, options.directory, details);
}
