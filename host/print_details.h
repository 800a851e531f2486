// What the printers add to the tree when asked: a title in place of the path, and totals.
#pragma once

#include "listing_totals.h"

#include <string>

struct PrintDetails {
    const std::string *title = nullptr;    // the listing's title; null: the path, as given
    const ListingTotals *totals = nullptr; // null: no totals
};
