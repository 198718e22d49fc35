/*
 * Reads and replaces single values in an INI file, keeping only the file's name between calls.
 * Each call loads the whole file, splits it into lines and locates the key inside its section. A
 * read takes the value from the line found; a write changes or inserts one line in the list, joins
 * the list again and passes it to writeWholeFile. Both use the same search, so the line a write
 * replaces is the one a read would have used.
 */
#include "platform/inifile.h"

#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/errors.h"
#include "platform/filewrite.h"
#include "platform/intparse.h"

namespace vantle {

namespace {

std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    // A text of blanks alone has no first character to keep, and substr would throw on npos.
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool sameName(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // std::tolower is defined only for unsigned char values and EOF; a UTF-8 byte in a signed
        // char would be negative.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The file's text without line endings and byte-order mark; the two flags let writeString put them
// back.
struct Lines {
    std::vector<std::string> items;
    bool crlf = false;
    bool byteOrderMark = false;
};

const std::string kByteOrderMark = "\xEF\xBB\xBF";

std::string tooLong() { return "a line is longer than " + std::to_string(IniFile::kMaxLine) + " bytes"; }

// The whole file, or nothing when there is none; bounded, as the name may
// stand for an endless source.
std::string readText(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A file that does not exist counts as empty: reads then give their default and
        // writeString starts a new file.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        throw EIniReadError(fileName, std::strerror(errno));
    }
    std::string text;
    std::string reason;
    char buffer[65536];
    // lineStart is the offset just after the last newline so far, so text.size() - lineStart is
    // the length of the unfinished line. It is tested after each block, which stops a source
    // without newlines early: 65536 bytes pass, one more is refused.
    for (size_t lineStart = 0;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal came before any data was read; the read is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Kept before close, which may change errno; the throw waits until the descriptor is
            // closed.
            reason = std::strerror(errno);
            break;
        }
        if (n == 0) break;
        text.append(buffer, size_t(n));
        const auto newline = text.rfind('\n');
        // Without a newline in the new block rfind finds an older one, before lineStart, which
        // then stays.
        if (newline != std::string::npos && newline >= lineStart) lineStart = newline + 1;
        if (int64_t(text.size() - lineStart) > IniFile::kMaxLine) {
            reason = tooLong();
            break;
        }
        if (int64_t(text.size()) > IniFile::kMaxSize) {
            reason = "the file is larger than " + std::to_string(IniFile::kMaxSize) + " bytes";
            break;
        }
    }
    ::close(fd);
    if (!reason.empty()) throw EIniReadError(fileName, reason);
    return text;
}

Lines readLines(const std::string& fileName)
{
    Lines lines;
    std::istringstream in(readText(fileName));
    std::string line;
    while (std::getline(in, line)) {
        // readText measures only the text after the last newline, so a line of 70000 bytes whose
        // end arrives in the same block as its excess gets past it and is caught here.
        if (int64_t(line.size()) > IniFile::kMaxLine) throw EIniReadError(fileName, tooLong());
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            lines.crlf = true;
        }
        lines.items.push_back(line);
    }
    // Left in place, the mark would stand before the "[" of a header in the first line, and that
    // section would not be found.
    if (!lines.items.empty() && lines.items.front().rfind(kByteOrderMark, 0) == 0) {
        lines.items.front().erase(0, kByteOrderMark.size());
        lines.byteOrderMark = true;
    }
    return lines;
}

std::optional<std::string> sectionName(const std::string& line)
{
    // What follows the closing bracket (a comment) is no part of the name, so
    // that such a header is found and never written a second time.
    const std::string t = trim(line);
    const auto close = t.find(']');
    if (t.empty() || t.front() != '[' || close == std::string::npos) return std::nullopt;
    // For "[ Plot ] ; note" the bracket is at 7, the six characters between are " Plot ", and the
    // name is "Plot".
    return trim(t.substr(1, close - 1));
}

// Index of the key's line inside the section, and the section's bounds.
struct Place {
    // Both are empty when the section is missing, key alone when only the key is; writeString
    // picks its three cases by this.
    std::optional<size_t> header, key;
    size_t end = 0;  // one past the section's last non-blank line
};

Place locate(const Lines& lines, const std::string& section, const std::string& key)
{
    Place place;
    bool inside = false;
    for (size_t i = 0; i < lines.items.size(); ++i) {
        const std::string& line = lines.items[i];
        if (auto name = sectionName(line)) {
            // The next header of whatever name ends the search, so a second section of the same
            // name further down is not looked at.
            if (inside) break;
            inside = sameName(*name, section);
            if (inside) {
                place.header = i;
                place.end = i + 1;
            }
            continue;
        }
        if (!inside) continue;
        // Blank lines do not move the end, so a new entry lands before the gap to the next
        // section: with the header at 3, entries at 4 and 5 and a blank at 6, end is 6.
        if (!trim(line).empty()) place.end = i + 1;
        const auto eq = line.find('=');
        // The first match wins over later duplicates. A line ";Width=5" has the name ";Width" and
        // so does not match "Width".
        if (!place.key && eq != std::string::npos && sameName(trim(line.substr(0, eq)), key))
            place.key = i;
    }
    return place;
}

std::string unquote(std::string v)
{
    // The size test keeps a lone quote from serving as both ends. One pair is removed, and only
    // when both marks are alike.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

} // namespace

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& def) const
{
    const Lines lines = readLines(fileName_);
    const Place place = locate(lines, section, key);
    if (!place.key) return def;
    const std::string& line = lines.items[*place.key];
    // Splits at the first "=", so later ones belong to the value. Trimming comes before unquoting,
    // so that blanks inside quotes survive.
    return unquote(trim(line.substr(line.find('=') + 1)));
}

int32_t IniFile::readInteger(const std::string& section, const std::string& key, int32_t def) const
{
    std::string text = readString(section, key, "");
    // "0x1F" becomes "$1F" and reads as 31. A bare "0x" is left alone and refused by parseInteger,
    // as is "-0x10", whose sign comes first.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text = "$" + text.substr(2);
    // A missing key arrives here as an empty text, which parseInteger refuses too, so it gives
    // def.
    return parseInteger(text).value_or(def);
}

void IniFile::writeInteger(const std::string& section, const std::string& key, int32_t value)
{
    writeString(section, key, std::to_string(value));
}

void IniFile::writeString(const std::string& section, const std::string& key, const std::string& value)
{
    const QString path = QString::fromStdString(fileName_);
    const QFileInfo info(path);
    // Something other than a regular file is refused before it is opened; a name that does not
    // exist passes and is created.
    if (info.exists() && (!info.isFile() || !info.isWritable())) throw EIniFileException(fileName_);

    Lines lines;
    try {
        lines = readLines(fileName_);
    } catch (const EIniReadError&) {
        throw EIniFileException(fileName_);
    }
    const Place place = locate(lines, section, key);
    const std::string entry = key + "=" + value;
    if (place.key) {
        lines.items[*place.key] = entry;
    } else if (place.header) {
        lines.items.insert(lines.items.begin() + place.end, entry);
    } else {
        // One blank line sets the new section off, unless the file is empty or already ends with
        // one.
        if (!lines.items.empty() && !trim(lines.items.back()).empty()) lines.items.emplace_back();
        lines.items.push_back("[" + section + "]");
        lines.items.push_back(entry);
    }

    std::ostringstream text;
    if (lines.byteOrderMark) text << kByteOrderMark;
    // The last line gets an ending even if it had none. getline yields no extra item for a final
    // newline, so repeated writes do not lengthen the file.
    for (const auto& line : lines.items) text << line << (lines.crlf ? "\r\n" : "\n");
    const std::string bytes = text.str();

    try {
        writeWholeFile(fileName_, bytes.data(), static_cast<int64_t>(bytes.size()));
    } catch (const EStreamError&) {
        throw EIniFileException(fileName_);
    }
}

} // namespace vantle
