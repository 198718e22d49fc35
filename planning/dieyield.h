#pragma once
// Die yield from the defect density on the die area, by the models of the
// yield-modelling literature, and the good dies and cost per die that follow.
// With A the die area (cm2), D0 the defect density (per cm2) and AD = A x D0:
//   poisson            Y = exp(-AD)
//   murphy             Y = ((1 - exp(-AD)) / AD)^2          (1 at AD = 0)
//   seeds              Y = 1 / (1 + AD)
//   moore              Y = exp(-sqrt(AD))
//   negative-binomial  Y = (1 + AD / alpha)^-alpha           (alpha: clustering)
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/numeric.h"

namespace vantle::planning {

enum class YieldModel { Poisson, Murphy, Seeds, Moore, NegativeBinomial };

std::optional<YieldModel> yieldModelNamed(std::string_view name);
const char* yieldModelName(YieldModel model);

struct DefectYield {
    YieldModel model = YieldModel::Poisson;
    Extended defectsPerCm2 = 0;
    Extended cluster = 1;  // alpha, for the negative binomial only
    bool operator==(const DefectYield&) const = default;
};

// The die's area from its size in micrometres, in square centimetres.
Extended dieAreaCm2(int32_t dieXUm, int32_t dieYUm);

// The fraction of dies without a killing defect, 0..1; exactly 1 for D0 = 0.
Extended dieYield(const DefectYield& yield, Extended areaCm2);

// The whole dies less the flat yield (per cent, as the window applies it)
// and the die yield, truncated as the window truncates its shown count:
// Trunc(whole x percent x 0.01 x die yield). A die yield of 1 gives the
// window's shown number.
int32_t goodDies(int32_t whole, int32_t yieldPercent, Extended dieYield);

} // namespace vantle::planning
