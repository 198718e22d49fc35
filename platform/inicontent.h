#pragma once
// The lines of an INI file held in memory: looked up and changed as often as
// needed, every other section, key and line kept as it was. A UTF-8
// byte-order mark at its start is kept and otherwise ignored.
#include <cstdint>
#include <string>
#include <vector>

namespace vantle {

class IniContent {
public:
    IniContent() = default;
    explicit IniContent(const std::string& text);

    // The default for a missing key or a text that is not an integer; "0x"
    // reads as hex.
    int32_t readInteger(const std::string& section, const std::string& key, int32_t def) const;
    std::string readString(const std::string& section, const std::string& key, const std::string& def) const;

    // Creates the section when needed.
    void writeInteger(const std::string& section, const std::string& key, int32_t value);
    void writeString(const std::string& section, const std::string& key, const std::string& value);

    // The file's bytes, in the line ends it came with.
    std::string text() const;
    size_t longestLine() const;

private:
    std::vector<std::string> lines_;
    bool crlf_ = false;
    bool byteOrderMark_ = false;
};

} // namespace vantle
