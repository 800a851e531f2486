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
        appendHtmlText(out, c.in.data(), c.in.size());
        EXPECT_EQ(c.out, out) << c.in;
    }
    // A NUL within the length is a control character too.
    std::string out;
    appendHtmlText(out, "a\0b", 3);
    EXPECT_EQ("a\xE2\x90\x80"
              "b",
              out);
}

TEST(PrintHtml, OnePageWithItsStyleAndNothingThatLoadsOrRuns) {
    Listing root;
    root.file("<script>x</script>", "&");
    FileList *list = root.finish();
    std::string page;
    printHtml(page, list, "/music & <more>");

    EXPECT_EQ(0u,
              page.find("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">"));
    EXPECT_NE(page.find("<title>/music &amp; &lt;more&gt;</title>"), std::string::npos);
    EXPECT_NE(page.find("<h1>/music &amp; &lt;more&gt;</h1>"), std::string::npos);
    EXPECT_NE(page.find("@media print"), std::string::npos);
    for (const char *loads : {"<script", "src=", "href=", "url(", "@import", "<link", "<img"})
        EXPECT_EQ(std::string::npos, page.find(loads)) << loads;
    const std::string end = "</body>\n</html>\n";
    EXPECT_EQ(page.size() - end.size(), page.find(end));
}

// Rows in order; every directory a section with a heading one level down, which shares its
// block with the directory's first two rows, or with none when a subdirectory comes first.
TEST(PrintHtml, DirectoriesAreHeadingsKeptWithTheirFirstRows) {
    Listing root;
    root.file("a.mp3", "0:02");
    Listing &album = root.directory("Album");
    album.file("01.mp3", "3:36");
    album.file("02.mp3", "");
    album.file("03.mp3", "1 byte");
    Listing &live = root.directory("Live");
    Listing &bonus = live.directory("Bonus");
    bonus.file("x.ogg", "0:04");
    live.file("y.ogg", "0:05");
    root.directory("Empty");
    std::string page;
    printHtml(page, root.finish(), "music");

    std::string body = page.substr(page.find("<div class=\"listing\">"));
    auto row = [](const std::string &name, const std::string &comment) {
        return "<div class=\"row\"><span class=\"name\">" + name +
               "</span><span class=\"comment\">" + comment + "</span></div>\n";
    };
    auto heading = [](int level, const std::string &name) {
        std::string h = std::to_string(level);
        return "<section class=\"dir\"><div class=\"keep\"><h" + h +
               " class=\"heading\"><span class=\"name\">" + name +
               "</span><span class=\"comment\"></span></h" + h + ">\n";
    };
    std::string expected =
        "<div class=\"listing\">\n" + row("a.mp3", "0:02") + heading(2, "Album") +
        row("01.mp3", "3:36") + row("02.mp3", "") + "</div>\n" + row("03.mp3", "1 byte") +
        "</section>\n" + heading(2, "Live") + "</div>\n" + heading(3, "Bonus") +
        row("x.ogg", "0:04") + "</div>\n</section>\n" + row("y.ogg", "0:05") + "</section>\n" +
        heading(2, "Empty") + "</div>\n</section>\n" + "</div>\n</body>\n</html>\n";
    EXPECT_EQ(expected, body);
}

TEST(PrintHtml, HeadingLevelsStopAtSix) {
    Listing root;
    Listing *level = &root;
    for (int depth = 0; depth < 7; ++depth) level = &level->directory("d" + std::to_string(depth));
    level->file("deep", "");
    std::string page;
    printHtml(page, root.finish(), "r");
    EXPECT_NE(page.find("<h6 class=\"heading\"><span class=\"name\">d4<"), std::string::npos);
    EXPECT_NE(page.find("<h6 class=\"heading\"><span class=\"name\">d6<"), std::string::npos);
    EXPECT_EQ(std::string::npos, page.find("<h7"));
    EXPECT_NE(page.find("<span class=\"name\">deep</span>"), std::string::npos);
}
