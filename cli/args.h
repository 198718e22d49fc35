#pragma once
// The options of one command: "--name VALUE", "--name=VALUE" or a flag.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantle::cli {

struct OptionSpec {
    std::string name;  // with its dashes: "--wafer"
    bool takesValue = true;
    // Given bare (last, or before another option) it is a flag: has(), no value().
    bool valueOptional = false;
};

class ParsedArgs {
public:
    bool has(const std::string& name) const { return values_.count(name) || flags_.count(name); }
    // The last value given for the option, if any.
    std::optional<std::string> value(const std::string& name) const;
    void setValue(const std::string& name, std::string v) { values_[name] = std::move(v); }
    void setFlag(const std::string& name) { flags_.insert(name); }

private:
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
};

// Refuses anything the command does not know, and positional arguments.
ParsedArgs parseArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                     const std::string& command);

} // namespace vantle::cli
