/*
 * Reads the texts of the area and ratio edits and turns an area and a ratio into the two sides of
 * a chip. The ratio's grammar is checked by hand first, and the C library then only converts. All
 * sizes come from wideChipSizesFor in 64 bits; the other functions narrow its result or feed it
 * from a text.
 */
#include "calc/chipsizecalc.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/checked.h"
#include "platform/intparse.h"

namespace vantle {

std::optional<int32_t> parseAreaText(std::string_view text) { return parseInteger(text); }

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::optional<Extended> parseRatioText(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits before and after the point share one count, so "5." and ".5" pass and "." alone does
    // not.
    size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit(text[i]); ++i) ++digits;
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        size_t expDigits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i) ++expDigits;
        // "2e" is refused as a whole, not read as 2.
        if (expDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;

    // The grammar is checked; strtold in the C locale gives the nearest extended value.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    // strtold_l needs a terminated string, which a view does not promise.
    const std::string number(text.substr(start));
    const Extended value = strtold_l(number.c_str(), nullptr, cLocale);
    if (std::isinf(value)) return std::nullopt;  // beyond the extended range
    return value;
}

WideChipSizes wideChipSizesFor(Extended areaUm2, Extended ratio)
{
    // For 2000000 um2 and ratio 2: X = sqrt(1000000) = 1000 and Y = sqrt(4000000) = 2000.
    return {round64(fsqrt(fdiv(areaUm2, ratio))), round64(fsqrt(ratio * areaUm2))};
}

ChipSizes chipSizesFor(Extended areaUm2, Extended ratio)
{
    const WideChipSizes wide = wideChipSizesFor(areaUm2, ratio);
    return {checkedNarrow(wide.x), checkedNarrow(wide.y)};
}

int32_t areaFromSquareMillimetres(int32_t areaMm2) { return checkedMul(areaMm2, 1000000); }

WideChipSizes chipSizesForArea(int32_t areaMm2, std::string_view ratioText)
{
    // value() throws when the text is no number, hence the precondition.
    const Real48 ratio = parseRatioText(ratioText).value();
    // Multiplied as Extended, so areas too large for a 32-bit product still work.
    return wideChipSizesFor(Extended(areaMm2) * 1000000, ratio);
}

} // namespace vantle
