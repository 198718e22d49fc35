#pragma once
// An INI file read and written in place: every write updates the file on disk
// at once and keeps every other section, key and line as it was. A UTF-8
// byte-order mark at its start is kept and otherwise ignored.
#include <cstdint>
#include <string>

namespace vantle {

class IniFile {
public:
    explicit IniFile(std::string fileName) : fileName_(std::move(fileName)) {}
    const std::string& fileName() const { return fileName_; }

    // The default for a missing file or key or a text that is not an integer;
    // "0x" reads as hex. A file that is there but cannot be read, or holds a
    // line longer than kMaxLine, raises EIniReadError.
    int32_t readInteger(const std::string& section, const std::string& key, int32_t def) const;
    std::string readString(const std::string& section, const std::string& key, const std::string& def) const;

    static constexpr int64_t kMaxLine = 64 * 1024;
    static constexpr int64_t kMaxSize = 1024 * 1024;

    // Raise "Unable to write to <file>" when the file cannot be written (or
    // read, as its other lines would be lost).
    void writeInteger(const std::string& section, const std::string& key, int32_t value);
    void writeString(const std::string& section, const std::string& key, const std::string& value);

private:
    std::string fileName_;
};

} // namespace vantle
