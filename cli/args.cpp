/*
 * Splits a command's arguments into valued options and flags, guided by the command's option list.
 * parseArgs walks them once from left to right and throws EUsage at the first one that does not
 * fit. Values stay plain text here; their meaning and the conflicts between options are left to
 * the caller.
 */
#include "cli/args.h"

#include <algorithm>

#include "cli/echo.h"
#include "cli/usageerror.h"

namespace vantle::cli {

// An option given as a bare flag has no entry here, so has() is true while this returns nothing.
std::optional<std::string> ParsedArgs::value(const std::string& name) const
{
    const auto it = values_.find(name);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

ParsedArgs parseArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs,
                     const std::string& command)
{
    const std::string seeHelp = " (see vantle-cli " + command + " --help)";
    ParsedArgs parsed;
    bool options = true;  // until "--"
    for (size_t k = 0; k < args.size(); ++k) {
        const std::string& arg = args[k];
        if (options && arg == "--") {
            options = false;
            continue;
        }
        // No command takes operands; after "--" everything is one. A dash
        // starts an option, if one the command lacks; "-" alone names a file.
        if (!options || !arg.starts_with("-") || arg == "-")
            throw EUsage("unexpected argument " + inQuotes(arg) + seeHelp);
        // Cut at the first "=", so a value may contain more of them. Without one, substr takes the
        // whole argument as the name.
        const size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const auto known = std::find_if(specs.begin(), specs.end(), [&](const OptionSpec& s) { return s.name == name; });
        if (known == specs.end()) throw EUsage("unknown option " + inQuotes(name) + " for " + command + seeHelp);
        if (!known->takesValue) {
            if (eq != std::string::npos) throw EUsage(name + " takes no value");
            parsed.setFlag(name);
        } else if (eq != std::string::npos) {
            // "--name=" stores an empty value and does not reach for the next argument.
            parsed.setValue(name, arg.substr(eq + 1));
        } else if (known->valueOptional && (k + 1 == args.size() || args[k + 1].starts_with("--"))) {
            // A single dash does not end the option, so a following "-5" is still its value.
            parsed.setFlag(name);
        } else {
            if (k + 1 == args.size()) throw EUsage(name + " needs a value" + seeHelp);
            // Taken whatever it begins with, so "-" and negative numbers work. The increment keeps
            // the loop from reading it again as an option.
            parsed.setValue(name, args[++k]);
        }
    }
    return parsed;
}

} // namespace vantle::cli
