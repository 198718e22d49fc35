#pragma once
// The runtime's whole-number grammar: leading blanks, an optional sign, decimal
// digits or "$" and hexadecimal digits, nothing after; 32 bits.
#include <cstdint>
#include <optional>
#include <string_view>

namespace vantle {

struct IntSyntax {
    bool signBeforeHex = true;  // "-$10"; the spin edit's grammar refuses it
};

std::optional<int32_t> parseInteger(std::string_view text, IntSyntax syntax = {});

} // namespace vantle
