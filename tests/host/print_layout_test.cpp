// The printed listing's layout: every line in order, once; a continued heading for each
// directory still open wherever a column starts; no heading at a column's foot; columns within
// their height; the type and columns that a card takes.
#include "print_layout.h"

#include "support/listing_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The entries of the tree, parent before children, as the layout must hold them.
void walk(const FileList *list, std::vector<const FileEntry *> *order) {
    for (uint32_t i = 0; i < list->count; ++i) {
        order->push_back(&list->entries[i]);
        if (list->entries[i].children) walk(list->entries[i].children, order);
    }
}

// Checks a layout against the tree; *open follows the directories open at each line.
void expectSound(const FileList *root, const PrintLayoutResult &result, const ListingTotals *totals,
                 const std::string &what) {
    std::vector<const FileEntry *> order;
    walk(root, &order);
    const Geometry &g = result.geometry;
    size_t next = 0;
    bool totalSeen = false;
    // The headings written and not yet closed, by depth: the continued headings at a column's
    // top must be exactly these.
    std::vector<const FileEntry *> open;
    for (size_t s = 0; s < result.sheets.size(); ++s) {
        const auto &sheet = result.sheets[s];
        ASSERT_LE(sheet.columns.size(), g.columns) << what;
        double height = g.areaHeight - (s == 0 ? g.titleHeight : 0);
        for (size_t c = 0; c < sheet.columns.size(); ++c) {
            const auto &lines = sheet.columns[c].lines;
            SCOPED_TRACE(what + ": sheet " + std::to_string(s) + " column " + std::to_string(c));
            ASSERT_FALSE(lines.empty());
            unsigned used = 0;
            for (const auto &line : lines) used += line.height;
            EXPECT_LE(used * g.lineHeight, height + 1e-6);
            size_t i = 0;
            // The directories open where this column starts (the next entry's ancestors).
            if (s + c > 0) {
                std::vector<const FileEntry *> expected;
                const FileEntry *nextEntry = next < order.size() ? order[next] : nullptr;
                for (const FileEntry *dir : open) {
                    std::vector<const FileEntry *> under;
                    walk(dir->children, &under);
                    bool ancestor = false;
                    for (const FileEntry *e : under) ancestor = ancestor || e == nextEntry;
                    if (ancestor) expected.push_back(dir);
                }
                for (size_t d = 0; d < expected.size(); ++d, ++i) {
                    ASSERT_LT(i, lines.size());
                    EXPECT_EQ(LineKind::continued, lines[i].kind);
                    EXPECT_EQ(expected[d], lines[i].entry);
                    EXPECT_EQ(d, lines[i].depth);
                }
            }
            for (; i < lines.size(); ++i) {
                const LayoutLine &line = lines[i];
                if (line.kind == LineKind::total) {
                    totalSeen = true;
                    continue;
                }
                ASSERT_NE(LineKind::continued, line.kind) << "a continued heading mid-column";
                ASSERT_LT(next, order.size());
                EXPECT_EQ(order[next], line.entry) << line.entry->name;
                ++next;
                if (line.kind == LineKind::heading) {
                    while (open.size() > line.depth) open.pop_back();
                    open.push_back(line.entry);
                }
            }
            const LayoutLine &last = lines.back();
            if (last.kind == LineKind::heading) {
                EXPECT_EQ(0u, last.entry->children->count)
                    << "heading " << last.entry->name << " alone at a column's foot";
            }
        }
    }
    EXPECT_EQ(order.size(), next) << what;
    EXPECT_EQ(totals != nullptr, totalSeen) << what;
}

// Many directories of a few entries, nested two deep, so that column ends fall everywhere.
void fill(Listing &root, int albums) {
    for (int a = 0; a < albums; ++a) {
        Listing &album = root.directory("Album " + std::to_string(a));
        for (int t = 0; t < a % 7 + 1; ++t)
            album.file("Track " + std::to_string(t) + " of the album number " + std::to_string(a),
                       "3:36", 1000);
        if (a % 4 == 0) {
            Listing &disc = album.directory("Disc 2");
            for (int t = 0; t < 3; ++t) disc.file("Bonus " + std::to_string(t), "", 10);
            album.file("after the disc", "1:00", 1);
        }
        if (a % 5 == 0) album.directory("Empty");
    }
}

} // namespace

TEST(PrintLayout, LinesInOrderWithContinuedHeadingsOnEveryLayout) {
    Listing root;
    fill(root, 60);
    FileList *list = root.finish();
    ListingTotals totals = countTotals(list);
    struct Case {
        PrintLayout layout;
        Paper paper;
        const ListingTotals *totals;
    } cases[] = {{PrintLayout::page, Paper::none, &totals},
                 {PrintLayout::page, Paper::a4, nullptr},
                 {PrintLayout::insert, Paper::none, &totals},
                 {PrintLayout::insert, Paper::a4, nullptr},
                 {PrintLayout::tray, Paper::letter, &totals}};
    for (const auto &c : cases) {
        PrintLayoutResult result = layOut(list, "A title", c.layout, c.paper, c.totals);
        std::string what =
            "layout " + std::to_string(int(c.layout)) + " paper " + std::to_string(int(c.paper));
        EXPECT_GT(result.sheets.size(), 1u) << what;
        expectSound(list, result, c.totals, what);
    }
}

TEST(PrintLayout, ACardTakesTheLargestTypeThatHoldsItOnOne) {
    Listing small;
    fill(small, 3);
    PrintLayoutResult few = layOut(small.finish(), "t", PrintLayout::insert, Paper::none, nullptr);
    EXPECT_EQ(1u, few.sheets.size());
    EXPECT_EQ(8.0, few.geometry.fontSize);
    EXPECT_EQ(1u, few.geometry.columns);

    Listing more;
    fill(more, 8);
    PrintLayoutResult many = layOut(more.finish(), "t", PrintLayout::insert, Paper::none, nullptr);
    EXPECT_EQ(1u, many.sheets.size());
    EXPECT_GE(many.geometry.fontSize, 6.0);
    EXPECT_TRUE(many.geometry.fontSize < 8.0 || many.geometry.columns > 1);

    // The card's area: inside a 5 mm margin, between the tray card's spines.
    PrintLayoutResult tray = layOut(more.finish(), "t", PrintLayout::tray, Paper::a4, nullptr);
    EXPECT_DOUBLE_EQ(card::traySpine + 5, tray.geometry.areaLeft);
    EXPECT_DOUBLE_EQ(137.0 - 10, tray.geometry.areaWidth);
    EXPECT_DOUBLE_EQ((210.0 - 150) / 2, tray.geometry.cardLeft);
}

TEST(PrintLayout, TextIsMeasuredWrappedAtSpacesOrAnywhereInALongWord) {
    // At 10 pt an em is 3.53 mm.
    EXPECT_EQ(1u, wrappedLines("short", 50, 10, false));
    EXPECT_EQ(2u, wrappedLines("a few words that need two lines here", 50, 10, false));
    EXPECT_EQ(3u, wrappedLines(std::string(30, 'W'), 50, 10, false));
    // CJK characters are a whole em each; bold is wider.
    EXPECT_GT(textWidthEm("\xE5\x8C\x97\xE3\x81\xAE\xE6\xB5\xB7", 9, false), 2.9);
    EXPECT_GT(textWidthEm("Album", 5, true), textWidthEm("Album", 5, false));
}
