#include "cli/chipsize.h"

#include <cstdlib>

#include "platform/checked.h"

namespace vantle::cli {

Extended ratioFromText(const std::string& text) { return Real48(std::strtold(text.c_str(), nullptr)); }

std::pair<int32_t, int32_t> chipSizeFromArea(int32_t areaMm2, Extended ratio)
{
    const Extended p = checkedMul(areaMm2, 1000000);
    return {roundInt(fsqrt(fdiv(p, ratio))), roundInt(fsqrt(ratio * p))};
}

} // namespace vantle::cli
