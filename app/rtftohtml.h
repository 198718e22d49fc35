#pragma once
// The help document as a web page, so that the program's own help window can
// show it where the desktop has no program for rich text. Reads the part of
// RTF the document uses: paragraphs with indent and spacing, bold, font size,
// colours of the colour table, escaped characters and code page 1252.
#include <string>
#include <string_view>

namespace vantle {

// A whole HTML page with the given title; the RTF's text, HTML-escaped.
std::string rtfToHtml(std::string_view rtf, std::string_view title);

} // namespace vantle
