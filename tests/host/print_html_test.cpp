// The printable page, as text: what it holds and how names and comments are escaped. How a
// browser lays it out and prints it is checked by tests/host/check-html.
#include "print_html.h"

#include "support/listing_builder.h"

#include <gtest/gtest.h>

#include <string>

TEST(PrintHtml, TextIsEscapedAndBytesThatAreNotUtf8BecomeTheReplacementCharacter) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    } cases[] = {
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"Tom & Jerry", "Tom &amp; Jerry"},
        {"\"quoted\" 'single'", "&quot;quoted&quot; &#39;single&#39;"},
        {"&amp;", "&amp;amp;"}, // a reference in a name is text, not a reference
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5"},
        {"bad\xFFname", "bad" + fffd + "name"},
        {"\xE9t\xE9", fffd + "t" + fffd},       // Latin-1, not UTF-8
        {"cut \xE2\x82", "cut " + fffd + fffd}, // a sequence cut short
        {"\xC0\xAF", fffd + fffd},              // an overlong '/'
        {"\xED\xA0\x80", fffd + fffd + fffd},   // a UTF-16 surrogate
        {"a\tb\nc", "a\xE2\x90\x89"
                    "b\xE2\x90\x8A"
                    "c"},               // control pictures
        {"del\x7F", "del\xE2\x90\xA1"}, //
        {"c1\xC2\x85", "c1" + fffd},    // a C1 control character
        {"back\\slash/", "back\\slash/"},
        {"", ""},
    };
    for (const auto &c : cases) {
        std::string out;
        appendHtmlText(out, c.in.data(), c.in.size(), TextEncoding::utf8);
        EXPECT_EQ(c.out, out) << c.in;
    }
    // A NUL within the length is a control character too.
    std::string out;
    appendHtmlText(out, "a\0b", 3, TextEncoding::utf8);
    EXPECT_EQ("a\xE2\x90\x80"
              "b",
              out);
}

namespace {

std::string printed(const FileList *root, const std::string &title,
                    PrintLayout layout = PrintLayout::page, Paper paper = Paper::none,
                    const ListingTotals *totals = nullptr) {
    HtmlListing listing;
    listing.title = title;
    listing.layout = layout;
    listing.paper = paper;
    listing.totals = totals;
    std::string page;
    printHtml(page, root, listing);
    return page;
}

size_t count(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

} // namespace

TEST(PrintHtml, OnePageWithItsStyleAndNothingThatLoadsOrRuns) {
    Listing root;
    root.file("<script>x</script>", "&");
    FileList *list = root.finish();
    std::string page = printed(list, "/music & <more>");

    EXPECT_EQ(0u,
              page.find("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">"));
    EXPECT_NE(page.find("<title>/music &amp; &lt;more&gt;</title>"), std::string::npos);
    EXPECT_NE(page.find("&lt;script&gt;x&lt;/script&gt;</span><span class=\"comment\">&amp;<"),
              std::string::npos);
    EXPECT_NE(page.find(">/music &amp; &lt;more&gt;</h1>"), std::string::npos);
    // The fonts end in generic families, so the browser may fall back to any installed font.
    EXPECT_NE(page.find("sans-serif, system-ui; }"), std::string::npos);
    for (const char *loads :
         {"<script", "src=", "href=", "url(", "@import", "<link", "<img", "@font-face"})
        EXPECT_EQ(std::string::npos, page.find(loads)) << loads;
    const std::string end = "</body>\n</html>\n";
    EXPECT_EQ(page.size() - end.size(), page.find(end));
}

// The sheet's size for the printer: none for a page without paper (it fits A4 and Letter), the
// paper's when named, the card's own for a card without paper; cut marks only on paper.
TEST(PrintHtml, EachLayoutNamesItsSheetAndMarksTheCardOnPaper) {
    Listing root;
    root.file("a.mp3", "0:02");
    FileList *list = root.finish();
    struct Case {
        PrintLayout layout;
        Paper paper;
        const char *page;
        size_t marks;
        size_t spines;
    } cases[] = {
        {PrintLayout::page, Paper::none, "@page { margin: 0; }", 0, 0},
        {PrintLayout::page, Paper::a4, "@page { size: 210.00mm 297.00mm; margin: 0; }", 0, 0},
        {PrintLayout::page, Paper::letter, "@page { size: 215.90mm 279.40mm; margin: 0; }", 0, 0},
        {PrintLayout::insert, Paper::none, "@page { size: 120.00mm 120.00mm; margin: 0; }", 0, 0},
        {PrintLayout::insert, Paper::a4, "@page { size: 210.00mm 297.00mm; margin: 0; }", 8, 0},
        {PrintLayout::tray, Paper::none, "@page { size: 150.00mm 118.00mm; margin: 0; }", 0, 2},
        // Two more marks above and below: the spines' folds.
        {PrintLayout::tray, Paper::letter, "@page { size: 215.90mm 279.40mm; margin: 0; }", 12, 2},
    };
    for (const auto &c : cases) {
        std::string page = printed(list, "Disc", c.layout, c.paper);
        EXPECT_NE(page.find(c.page), std::string::npos) << c.page;
        EXPECT_EQ(c.marks, count(page, "<div class=\"mark\"")) << c.page;
        EXPECT_EQ(c.spines, count(page, "<div class=\"spine ")) << c.page;
        EXPECT_EQ(1u, count(page, "<div class=\"sheet\">")) << c.page;
    }
}

TEST(PrintHtml, HeadingsCarryTheirTotalsAndTheListingEndsWithTheWhole) {
    Listing root;
    root.file("a.mp3", "", 1000);
    Listing &album = root.directory("Album");
    album.file("01.mp3", "3:36", 2048);
    album.directory("Disc 2").file("x.ogg", "", 1);
    FileList *list = root.finish();
    ListingTotals totals = countTotals(list);
    std::string page = printed(list, "t", PrintLayout::page, Paper::none, &totals);
    EXPECT_NE(page.find("<h2 class=\"heading\" style=\"min-height:3.53mm\"><span "
                        "class=\"name\">Album</span><span class=\"comment\">2 files, 2.00KB"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<h3 class=\"heading\" style=\"min-height:3.53mm;margin-left:3.10mm\">"
                        "<span class=\"name\">Disc 2</span><span class=\"comment\">1 file, 1 "
                        "byte</span></h3>"),
              std::string::npos);
    EXPECT_NE(page.find(">Total: 3 files, 2.98KB</div>"), std::string::npos);
    EXPECT_EQ(std::string::npos, printed(list, "t").find("Total:"));
}

TEST(PrintHtml, HeadingLevelsStopAtSix) {
    Listing root;
    Listing *level = &root;
    for (int depth = 0; depth < 7; ++depth) level = &level->directory("d" + std::to_string(depth));
    level->file("deep", "");
    std::string page = printed(root.finish(), "r");
    EXPECT_NE(page.find("<span class=\"name\">d4</span>"), std::string::npos);
    EXPECT_NE(page.find("<h6 class=\"heading\""), std::string::npos);
    EXPECT_EQ(std::string::npos, page.find("<h7"));
    EXPECT_NE(page.find("<span class=\"name\">deep</span>"), std::string::npos);
}
