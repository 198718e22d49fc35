#pragma once
// An INI file on disk. Every read takes the whole file once, every write
// replaces it whole, so that a source that can be read only once (a pipe) is
// read once and a failed write leaves the old file.
#include <cstdint>
#include <string>

#include "platform/inicontent.h"

namespace vantle {

class IniFile {
public:
    explicit IniFile(std::string fileName) : fileName_(std::move(fileName)) {}
    const std::string& fileName() const { return fileName_; }

    static constexpr int64_t kMaxLine = 64 * 1024;
    static constexpr int64_t kMaxSize = 1024 * 1024;

    // Empty for a missing file. A file that is there but cannot be read, holds
    // a line longer than kMaxLine or more than kMaxSize bytes raises
    // EIniReadError; so does a FIFO with no writer, or a source that sends
    // nothing for kPipePatience: reading never waits for ever.
    IniContent read() const;
    // The content to change and write back: raises "Unable to write to
    // <file>" when the file could not be replaced, as a file that cannot be
    // read (its other lines would be lost) or one that is not a regular file.
    IniContent readForWriting() const;
    // One replacement of the whole file; "Unable to write to <file>: <reason>"
    // when that fails, or the content is more than read() would take.
    void write(const IniContent& content);

    int32_t readInteger(const std::string& section, const std::string& key, int32_t def) const
    {
        return read().readInteger(section, key, def);
    }
    std::string readString(const std::string& section, const std::string& key, const std::string& def) const
    {
        return read().readString(section, key, def);
    }
    void writeInteger(const std::string& section, const std::string& key, int32_t value);
    void writeString(const std::string& section, const std::string& key, const std::string& value);

private:
    std::string fileName_;
};

} // namespace vantle
