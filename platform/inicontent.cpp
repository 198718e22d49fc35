/*
 * Finds and changes keys in INI text held as a list of lines. The constructor splits the text and
 * takes off carriage returns and a byte-order mark, which text() puts back from two flags. Reading
 * and writing a key both go through locate(), so they agree on the line it stands on. Nothing is
 * indexed: each call scans the lines anew.
 */
#include "platform/inicontent.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "platform/intparse.h"

namespace vantle {

namespace {

const std::string kByteOrderMark = "\xEF\xBB\xBF";

std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool sameName(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<std::string> sectionName(const std::string& line)
{
    // What follows the closing bracket (a comment) is no part of the name, so
    // that such a header is found and never written a second time.
    const std::string t = trim(line);
    const auto close = t.find(']');
    if (t.empty() || t.front() != '[' || close == std::string::npos) return std::nullopt;
    return trim(t.substr(1, close - 1));
}

// Index of the key's line inside the section, and the section's bounds.
struct Place {
    std::optional<size_t> header, key;
    size_t end = 0;  // one past the section's last non-blank line
};

// Only the first section of that name counts, as the scan stops at the next header. With "[a]",
// "x=1", "", "[b]" and section a, header is 0 and end is 2, so a new key goes in before the blank
// line.
Place locate(const std::vector<std::string>& lines, const std::string& section, const std::string& key)
{
    Place place;
    bool inside = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (auto name = sectionName(line)) {
            if (inside) break;
            inside = sameName(*name, section);
            if (inside) {
                place.header = i;
                place.end = i + 1;
            }
            continue;
        }
        if (!inside) continue;
        if (!trim(line).empty()) place.end = i + 1;
        const auto eq = line.find('=');
        // The first of several equal keys wins. A line "; x=1" has the name "; x" and so does not
        // match x.
        if (!place.key && eq != std::string::npos && sameName(trim(line.substr(0, eq)), key)) place.key = i;
    }
    return place;
}

std::string unquote(std::string v)
{
    // The length check keeps a lone quote from counting as both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

} // namespace

IniContent::IniContent(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            // One such line is enough for text() to end each line with CRLF.
            line.pop_back();
            crlf_ = true;
        }
        lines_.push_back(line);
    }
    // Left in place, the mark would hide a header on the first line, which must start with "[".
    if (!lines_.empty() && lines_.front().rfind(kByteOrderMark, 0) == 0) {
        lines_.front().erase(0, kByteOrderMark.size());
        byteOrderMark_ = true;
    }
}

std::string IniContent::readString(const std::string& section, const std::string& key, const std::string& def) const
{
    const Place place = locate(lines_, section, key);
    if (!place.key) return def;
    const std::string& line = lines_[*place.key];
    // Cut at the first "=", so "a=b=c" gives "b=c". A key with nothing after it gives an empty
    // text, not the default.
    return unquote(trim(line.substr(line.find('=') + 1)));
}

int32_t IniContent::readInteger(const std::string& section, const std::string& key, int32_t def) const
{
    std::string text = readString(section, key, "");
    // "0x1F" becomes "$1F", the hexadecimal form that parseInteger takes.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = "$" + text.substr(2);
    return parseInteger(text).value_or(def);
}

void IniContent::writeInteger(const std::string& section, const std::string& key, int32_t value)
{
    writeString(section, key, std::to_string(value));
}

void IniContent::writeString(const std::string& section, const std::string& key, const std::string& value)
{
    const Place place = locate(lines_, section, key);
    const std::string entry = key + "=" + value;
    if (place.key) {
        lines_[*place.key] = entry;
    } else if (place.header) {
        lines_.insert(lines_.begin() + ptrdiff_t(place.end), entry);
    } else {
        // A blank line sets the new section apart, unless the text is empty or already ends in
        // one.
        if (!lines_.empty() && !trim(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back("[" + section + "]");
        lines_.push_back(entry);
    }
}

std::string IniContent::text() const
{
    std::string text = byteOrderMark_ ? kByteOrderMark : "";
    for (const auto& line : lines_) text += line + (crlf_ ? "\r\n" : "\n");
    return text;
}

size_t IniContent::longestLine() const
{
    size_t longest = 0;
    for (const auto& line : lines_) longest = std::max(longest, line.size());
    return longest;
}

} // namespace vantle
