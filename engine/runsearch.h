#pragma once
// The ends of a run of true values, searched from where they were last time:
// counts walk column after column, and the runs move little between them.
#include <algorithm>
#include <cstdint>

namespace vantle {

// Rows first..last of one column; empty when last < first.
struct RowRun {
    int32_t first = 1;
    int32_t last = 0;
    bool empty() const { return last < first; }
    int32_t size() const { return empty() ? 0 : last - first + 1; }
    friend bool operator==(const RowRun&, const RowRun&) = default;
};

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

// The run of a predicate that is true on one stretch of rows, found from the
// previous column's run, or from `centre`, which is true if any row is.
class RunTracker {
public:
    template <typename Ok>
    RowRun find(const Ok& ok, int32_t lo, int32_t hi, int32_t centre)
    {
        int32_t inside = last_.first;
        if (last_.empty() || !ok(inside)) {
            inside = centre;
            if (!ok(inside)) return last_ = RowRun{};
        }
        const RowRun hint = last_.empty() ? RowRun{inside, inside} : last_;
        return last_ = RowRun{firstTrue(ok, lo, inside, hint.first), lastTrue(ok, inside, hi, hint.last)};
    }

private:
    RowRun last_{};
};

} // namespace vantle
