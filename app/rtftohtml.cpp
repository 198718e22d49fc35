/*
 * Turns RTF into an HTML page in one pass over the input. Converter::body() takes a character at a
 * time and sends it to the group stack, the control word reader, the colour table or the text.
 * Formatting words only change the current Format; text() copies what applies into styled runs,
 * and endParagraph() writes the collected runs out as one paragraph. Colours must be read before
 * the text that uses them, since each run's style is settled as its characters arrive.
 */
#include "app/rtftohtml.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantle {

namespace {

struct Colour { int red = 0, green = 0, blue = 0; };

// What a group keeps and gives back at its end. Lengths in twips, the font
// size in half points, as RTF counts them.
struct Format {
    bool bold = false;
    int halfPoints = 24;
    int colour = 0;
    int indent = 0, spaceBefore = 0, spaceAfter = 0;
    bool skipped = false;   // inside a destination that holds no text
    // Both flags end with the group that set them, because closeGroup() puts the whole Format
    // back.
    bool colourTable = false;
};

// Twips as points, with no more digits than needed: 360 is "18", 250 "12.5".
std::string points(int twips)
{
    // The sign is set apart because division drops it for small values: -10 / 20 is 0, yet the
    // result must be "-0.5".
    const int magnitude = twips < 0 ? -twips : twips;
    std::string result = (twips < 0 ? "-" : "") + std::to_string(magnitude / 20);
    // A twip is five hundredths of a point. 250 leaves 10, so ".50" is added and its last zero
    // dropped: "12.5". 1 leaves 5, which needs the padding zero: "0.05".
    if (const int hundredths = magnitude % 20 * 5) {
        result += (hundredths < 10 ? ".0" : ".") + std::to_string(hundredths);
        if (result.back() == '0') result.pop_back();
    }
    return result;
}

// Twips as whole CSS pixels, 96 to the inch: Qt's rich text takes margins in
// pixels only.
std::string pixels(int twips) { return std::to_string((twips * 2 + (twips < 0 ? -15 : 15)) / 30); }

std::string hex2(int value)
{
    static constexpr char digits[] = "0123456789abcdef";
    return {digits[(value >> 4) & 15], digits[value & 15]};
}

// Code page 1252's characters 0x80 to 0x9f; the rest is Latin-1.
char32_t fromCp1252(unsigned char byte)
{
    static constexpr std::array<char16_t, 32> high = {
        0x20ac, 0xfffd, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xfffd, 0x017d, 0xfffd, 0xfffd, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
        0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0xfffd, 0x017e, 0x0178};
    return byte >= 0x80 && byte < 0xa0 ? high[byte - 0x80] : byte;
}

// Characters beyond ASCII become numeric references, so 0x20ac gives "&#8364;" and the body stays
// plain ASCII.
std::string escaped(char32_t c)
{
    switch (c) {
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '&': return "&amp;";
    case '"': return "&quot;";
    default: break;
    }
    if (c < 0x80) return std::string(1, static_cast<char>(c));
    return "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ";";
}

class Converter {
public:
    explicit Converter(std::string_view rtf) : rtf_(rtf) {}

    // Moves pos_ past each character before acting on it, so control() starts just after the
    // backslash. Call it once per Converter, as pos_ and html_ are not reset.
    std::string body()
    {
        while (pos_ < rtf_.size()) {
            const char c = rtf_[pos_++];
            if (c == '{') groups_.push_back(format_);
            else if (c == '}') closeGroup();
            else if (c == '\\') control();
            else if (c == '\r' || c == '\n') continue;
            else if (format_.colourTable) colourTableText(c);
            else text(fromCp1252(static_cast<unsigned char>(c)));
        }
        // The last paragraph may end with the input instead of a \par.
        if (!runs_.empty()) endParagraph();
        return html_;
    }

private:
    void closeGroup()
    {
        // A closing brace without an opening one is ignored.
        if (groups_.empty()) return;
        format_ = groups_.back();
        groups_.pop_back();
    }

    void control()
    {
        if (pos_ >= rtf_.size()) return;
        const char c = rtf_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            symbol(c);
            return;
        }
        std::string word;
        while (pos_ < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[pos_]))) word += rtf_[pos_++];
        std::optional<int> parameter;
        const std::size_t start = pos_;
        if (pos_ < rtf_.size() && rtf_[pos_] == '-') ++pos_;
        while (pos_ < rtf_.size() && std::isdigit(static_cast<unsigned char>(rtf_[pos_]))) ++pos_;
        // A minus sign without digits is no parameter: pos_ goes back and the hyphen becomes text.
        // A number too large for int makes std::stoi throw, which ends the conversion.
        if (pos_ > start && rtf_[pos_ - 1] != '-') parameter = std::stoi(std::string(rtf_.substr(start, pos_ - start)));
        else pos_ = start;
        // One space belongs to the control word as its delimiter; a second one is text.
        if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;
        controlWord(word, parameter);
    }

    void symbol(char c)
    {
        if (c == '\\' || c == '{' || c == '}') text(static_cast<unsigned char>(c));
        else if (c == '~') text(0xa0);
        else if (c == '_') text(0x2011);
        else if (c == '*') format_.skipped = true;
        else if (c == '\r' || c == '\n') endParagraph();
        else if (c == '\'' && pos_ + 2 <= rtf_.size()) {
            text(fromCp1252(static_cast<unsigned char>(std::stoi(std::string(rtf_.substr(pos_, 2)), nullptr, 16))));
            pos_ += 2;
        }
    }

    // Words not listed here are ignored, while the text around them is kept.
    void controlWord(const std::string& word, std::optional<int> parameter)
    {
        // A bare word counts as 1, so \b turns bold on and \b0 turns it off.
        const int value = parameter.value_or(1);
        if (word == "fonttbl" || word == "stylesheet" || word == "info" || word == "pict") format_.skipped = true;
        else if (word == "colortbl") format_.colourTable = true;
        else if (word == "red") pending_.red = value;
        else if (word == "green") pending_.green = value;
        else if (word == "blue") pending_.blue = value;
        else if (word == "par") endParagraph();
        else if (word == "line") text(U'\n');
        else if (word == "tab") text(U'\t');
        else if (word == "pard") format_.indent = format_.spaceBefore = format_.spaceAfter = 0;
        else if (word == "plain") format_.bold = false, format_.halfPoints = 24, format_.colour = 0;
        else if (word == "b") format_.bold = value != 0;
        else if (word == "fs") format_.halfPoints = value;
        else if (word == "cf") format_.colour = value;
        else if (word == "li") format_.indent = value;
        else if (word == "sb") format_.spaceBefore = value;
        else if (word == "sa") format_.spaceAfter = value;
        else if (word == "u" && parameter) {
            // RTF writes this parameter as a signed 16-bit number, so codes above 32767 arrive
            // negative: -3913 stands for 61623.
            text(static_cast<char32_t>(*parameter < 0 ? *parameter + 65536 : *parameter));
            if (pos_ < rtf_.size() && rtf_[pos_] != '\\' && rtf_[pos_] != '{' && rtf_[pos_] != '}') ++pos_;
        }
    }

    void colourTableText(char c)
    {
        if (c != ';') return;
        // Each semicolon ends an entry, even an empty one. In "\colortbl ;\red255;" the empty
        // entry takes index 0, so \cf1 finds the red.
        colours_.push_back(pending_);
        pending_ = {};
    }

    void text(char32_t c)
    {
        if (format_.skipped || format_.colourTable) return;
        // The first character fixes the paragraph's margins; a group closing before \par no longer
        // changes them.
        if (runs_.empty()) paragraph_ = format_;
        const std::string style = runStyle();
        // Neighbouring characters of equal style share one span.
        if (runs_.empty() || runs_.back().style != style) runs_.push_back({style, {}});
        runs_.back().text += c == U'\n' ? "<br>" : c == U'\t' ? "&emsp;" : escaped(c);
    }

    std::string runStyle() const
    {
        // Ten twips make a half point: 21 becomes 210 twips, written "10.5pt".
        std::string style = "font-size:" + points(format_.halfPoints * 10) + "pt";
        if (format_.bold) style += ";font-weight:bold";
        // Index 0 is the automatic colour and gets no style, nor does an index outside the table.
        if (format_.colour > 0 && format_.colour < static_cast<int>(colours_.size())) {
            const Colour& c = colours_[format_.colour];
            style += ";color:#" + hex2(c.red) + hex2(c.green) + hex2(c.blue);
        }
        return style;
    }

    void endParagraph()
    {
        if (format_.skipped) return;
        // An empty paragraph had no character to set its format, so it takes the current one and
        // still adds its margins.
        if (runs_.empty()) paragraph_ = format_;
        html_ += "<p style=\"margin-top:" + pixels(paragraph_.spaceBefore) + "px;margin-bottom:" +
                 pixels(paragraph_.spaceAfter) + "px;margin-left:" + pixels(paragraph_.indent) + "px\">";
        for (const Run& run : runs_) html_ += "<span style=\"" + run.style + "\">" + run.text + "</span>";
        html_ += "</p>\n";
        // Empty runs_ is the sign by which text() knows that a new paragraph begins.
        runs_.clear();
    }

    // The text is already HTML, so endParagraph() must not escape it again.
    struct Run { std::string style, text; };

    // Only a view: the caller's buffer must outlive the Converter.
    std::string_view rtf_;
    std::size_t pos_ = 0;
    Format format_;
    Format paragraph_;
    std::vector<Format> groups_;
    std::vector<Colour> colours_;
    Colour pending_;
    std::vector<Run> runs_;
    std::string html_;
};

} // namespace

std::string rtfToHtml(std::string_view rtf, std::string_view title)
{
    std::string page = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    for (const char c : title) page += escaped(static_cast<unsigned char>(c));
    page += "</title>\n</head>\n<body>\n";
    page += Converter(rtf).body();
    return page + "</body>\n</html>\n";
}

} // namespace vantle
