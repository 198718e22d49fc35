#pragma once
// An INI file read and written in place: every write updates the file on disk
// at once and keeps every other section, key and line as it was.
#include <cstdint>
#include <string>

namespace vantle {

class IniFile {
public:
    explicit IniFile(std::string fileName) : fileName_(std::move(fileName)) {}
    const std::string& fileName() const { return fileName_; }

    // The default for a missing key or a text that is not an integer; "0x" reads as hex.
    int32_t readInteger(const std::string& section, const std::string& key, int32_t def) const;
    std::string readString(const std::string& section, const std::string& key, const std::string& def) const;

    // Raise "Unable to write to <file>" when the file cannot be written.
    void writeInteger(const std::string& section, const std::string& key, int32_t value);
    void writeString(const std::string& section, const std::string& key, const std::string& value);

private:
    std::string fileName_;
};

} // namespace vantle
