/*
 * Checks the HTML page that rtfToHtml makes of short RTF texts. One test looks at the doctype and
 * the escaped title. The other puts a shared RTF header before each case and compares the whole
 * body, which body() cuts out so that the page's head cannot disturb the cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/rtftohtml.h"

using namespace vantle;

namespace {

// Returns what stands between the body tags. The 7 is the opening tag's six characters and its
// line end, so the result starts at the first paragraph.
std::string body(const std::string& rtf)
{
    const std::string page = rtfToHtml(rtf, "T");
    const std::size_t start = page.find("<body>\n") + 7;
    return page.substr(start, page.find("</body>") - start);
}

TEST(RtfToHtml, ThePageHasTheTitleEscaped)
{
    const std::string page = rtfToHtml("{\\rtf1 x\\par}", "A <b> & \"c\"");
    EXPECT_NE(page.find("<title>A &lt;b&gt; &amp; &quot;c&quot;</title>"), std::string::npos) << page;
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
}

TEST(RtfToHtml, ParagraphsKeepTheirSpacingIndentBoldSizeAndColour)
{
    // Opens a group that each case closes with its last brace. The first entry of the colour table
    // is empty, so \cf1 is the blue 0,0,128 and \cf0 leaves the span without a colour.
    const std::string header = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                               "{\\colortbl;\\red0\\green0\\blue128;}\\fs20 ";
    struct Case { const char* name; std::string rtf; std::string html; };
    // Distances are twips, 15 to the pixel: 240 gives 16px, and 250 / 15 = 16.67 is rounded to
    // 17px. Sizes are half points, so \fs25 is 12.5pt. One space after a control word belongs to
    // it: of the two after \b0, the second is text.
    const Case cases[] = {
        {"a heading in the table's colour",
         "\\pard\\sb240\\sa120\\cf1\\b\\fs28 Inputs\\b0\\fs20\\cf0\\par}",
         "<p style=\"margin-top:16px;margin-bottom:8px;margin-left:0px\">"
         "<span style=\"font-size:14pt;font-weight:bold;color:#000080\">Inputs</span></p>\n"},
        {"bold then plain, indented",
         "\\pard\\li360\\sa250\\fs25\\b Step\\b0  X\\par}",
         "<p style=\"margin-top:0px;margin-bottom:17px;margin-left:24px\">"
         "<span style=\"font-size:12.5pt;font-weight:bold\">Step</span>"
         "<span style=\"font-size:12.5pt\"> X</span></p>\n"},
        {"pard resets the paragraph, not the characters",
         "\\li360\\b A\\par\\pard B\\par}",
         "<p style=\"margin-top:0px;margin-bottom:0px;margin-left:24px\">"
         "<span style=\"font-size:10pt;font-weight:bold\">A</span></p>\n"
         "<p style=\"margin-top:0px;margin-bottom:0px;margin-left:0px\">"
         "<span style=\"font-size:10pt;font-weight:bold\">B</span></p>\n"},
        {"a group gives its format back",
         "{\\b bold} plain\\par}",
         "<p style=\"margin-top:0px;margin-bottom:0px;margin-left:0px\">"
         "<span style=\"font-size:10pt;font-weight:bold\">bold</span>"
         "<span style=\"font-size:10pt\"> plain</span></p>\n"},
        {"escapes, code page 1252 and HTML's own characters",
         "\\{a\\} \\\\ <&> \\'e9\\'93\\u8364?x\\~y\\line z{\\*\\generator skipped;}\\par}",
         "<p style=\"margin-top:0px;margin-bottom:0px;margin-left:0px\">"
         "<span style=\"font-size:10pt\">{a} \\ &lt;&amp;&gt; &#233;&#8220;&#8364;x&#160;y<br>z</span></p>\n"},
        {"line breaks of the file are no text",
         "one\r\ntwo\\\npar two\\par}",
         "<p style=\"margin-top:0px;margin-bottom:0px;margin-left:0px\">"
         "<span style=\"font-size:10pt\">onetwo</span></p>\n"
         "<p style=\"margin-top:0px;margin-bottom:0px;margin-left:0px\">"
         "<span style=\"font-size:10pt\">par two</span></p>\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(body(header + c.rtf), c.html) << c.name;
}

} // namespace
