/*
 * Maps yield models to and from their names through one table and computes yields by the chosen
 * model. The area from dieAreaCm2 feeds dieYield, whose fraction goodDies applies to the whole
 * dies.
 */
#include "planning/dieyield.h"

#include <cmath>

#include "platform/checked.h"

namespace vantle::planning {

namespace {

struct Named {
    const char* name;
    YieldModel model;
};

constexpr Named kModels[] = {
    {"poisson", YieldModel::Poisson},
    {"murphy", YieldModel::Murphy},
    {"seeds", YieldModel::Seeds},
    {"moore", YieldModel::Moore},
    {"negative-binomial", YieldModel::NegativeBinomial},
};

} // namespace

std::optional<YieldModel> yieldModelNamed(std::string_view name)
{
    for (const Named& n : kModels)
        if (name == n.name) return n.model;
    return std::nullopt;
}

const char* yieldModelName(YieldModel model)
{
    for (const Named& n : kModels)
        if (n.model == model) return n.name;
    return "";
}

// Converted before the product, which could overflow 32 bits; 10000 by 5000 um gives 0.5 cm2.
Extended dieAreaCm2(int32_t dieXUm, int32_t dieYUm) { return Extended(dieXUm) * Extended(dieYUm) / 1e8L; }

Extended dieYield(const DefectYield& y, Extended areaCm2)
{
    const Extended ad = areaCm2 * y.defectsPerCm2;
    // Murphy's formula divides by ad, so zero is answered before the switch.
    if (ad == 0) return 1;
    switch (y.model) {
    case YieldModel::Poisson:
        return std::exp(-ad);
    case YieldModel::Murphy: {
        // expm1 keeps the small products exact enough to stay below 1.
        const Extended q = -std::expm1(-ad) / ad;
        return q * q;
    }
    case YieldModel::Seeds:
        return 1 / (1 + ad);
    case YieldModel::Moore:
        return std::exp(-std::sqrt(ad));
    case YieldModel::NegativeBinomial:
        return std::pow(1 + ad / y.cluster, -y.cluster);
    }
    return 1;
}

int32_t goodDies(int32_t whole, int32_t yieldPercent, Extended dieYield)
{
    // Truncated once, after the last factor: 201 dies at 90 per cent and a yield of 0.5 come to
    // 90.45, so 90.
    return truncInt(checkedMul(whole, yieldPercent) * kCenti * dieYield);
}

} // namespace vantle::planning
