#pragma once
// The ends of a run of true values, searched from where they were last time:
// counts walk column after column, and the runs move little between them.
#include <algorithm>
#include <cstdint>

namespace vantle {

// First k in lo..hi with ok(k), where ok is false up to some k and true from
// there, and ok(hi) holds. Gallops from the hint, then bisects.
template <typename Ok>
int32_t firstTrue(const Ok& ok, int32_t lo, int32_t hi, int32_t hint)
{
    const int32_t h = std::clamp(hint, lo, hi);
    int32_t bad = lo - 1;  // ok(bad) is false, or bad lies below the range
    int32_t good = hi;     // ok(good) is true
    if (h == hi || ok(h)) {
        good = h;
        for (int32_t step = 1; good - step >= lo; step *= 2) {
            if (!ok(good - step)) {
                bad = good - step;
                break;
            }
            good -= step;
        }
    } else {
        bad = h;
        for (int32_t step = 1; bad + step < hi; step *= 2) {
            if (ok(bad + step)) {
                good = bad + step;
                break;
            }
            bad += step;
        }
    }
    while (good - bad > 1) {
        const int32_t mid = bad + (good - bad) / 2;
        (ok(mid) ? good : bad) = mid;
    }
    return good;
}

// Last k in lo..hi with ok(k), where ok is true up to some k, and ok(lo) holds.
template <typename Ok>
int32_t lastTrue(const Ok& ok, int32_t lo, int32_t hi, int32_t hint)
{
    const auto mirrored = [&ok](int32_t k) { return ok(-k); };
    return -firstTrue(mirrored, -hi, -lo, -hint);
}

} // namespace vantle
