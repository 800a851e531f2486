// The listing in the format and with the details that the options ask for: the one place that
// chooses the printer, the title and whether totals are shown.
#pragma once

#include "listing_totals.h"
#include "options.h"

#include <string>

void printListing(std::string &out, const FileList *root, const Options &options,
                  const ListingTotals &totals);
