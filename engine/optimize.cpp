#include "engine/optimize.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "engine/calcstate.h"
#include "engine/count.h"
#include "engine/host.h"
#include "engine/offsetline.h"
#include "engine/offsetsearch.h"
#include "platform/checked.h"
#include "platform/numeric.h"
#include "platform/numformat.h"

namespace vantle {

namespace {

// Bests and gauge moves shown between two pumps at most.
constexpr int32_t kShownPerPump = 32;

// Through the inputs when there is a window: their change handlers copy the values.
void setOffsetInputs(int32_t x, int32_t y)
{
    if (EngineHost* host = engineHost()) {
        host->setOffsetInputX(x);
        host->setOffsetInputY(y);
    } else {
        CalcState.OffsetX = x;
        CalcState.OffsetY = y;
    }
}

void showProvisionalBest(int32_t best)
{
    // Rounded while the search runs; the final display truncates.
    CalcState.OptNumberOfChipsText = intToStr(roundInt(checkedMul(best, CalcState.Yield) * kCenti));
    if (EngineHost* host = engineHost()) host->showProvisionalBest(CalcState.OptNumberOfChipsText);
}

// The share of the raster done, in per cent. The product is 64 bits wide: a
// raster may hold more candidates than 100 x k leaves room for in 32. The
// percentage is worked out again only where it changes.
class OptGauge {
public:
    explicit OptGauge(int64_t candidates) : candidates_(candidates) {}
    // Whether the gauge was set.
    bool show(int64_t done)
    {
        if (done < next_) return false;
        const int32_t shown = percent(done);
        if (EngineHost* host = engineHost()) host->setOptGauge(shown);
        int64_t same = done, other = candidates_ + 1;  // the next candidate that shows another percentage
        while (other - same > 1) {
            const int64_t mid = same + (other - same) / 2;
            (percent(mid) == shown ? same : other) = mid;
        }
        next_ = other;
        return true;
    }
    // A handler run from the pump may have set the gauge meanwhile.
    void forget() { next_ = 0; }
    // The last candidate that shows what the gauge shows now.
    int64_t sameUpTo() const { return next_ - 1; }

private:
    int32_t percent(int64_t done) const { return roundInt(fdiv(Extended(100 * done), Extended(candidates_))); }
    int64_t candidates_;
    int64_t next_ = 0;
};

// What a line's counts depend on; a handler may change any of it.
struct LineGeometry {
    int32_t chipSizeX, chipSizeY, stepY;
    Extended size, radius;
    bool operator==(const LineGeometry&) const = default;
};

LineGeometry currentGeometry()
{
    const TCalcState& s = CalcState;
    return {s.ChipSizeX, s.ChipSizeY, s.StepY, s.EffectiveWaferSize, s.EffectiveWaferRadius};
}

// A chip size of 0, typed on the way to another, lays no grid the map holds.
bool fitsChipMap(const LineGeometry& g)
{
    if (g.chipSizeX == 0 || g.chipSizeY == 0) return false;
    return makeChipGrid(g.chipSizeX, g.chipSizeY, 0, 0, g.size).fitsChipMap();
}

void search(int32_t& Best)
{
    TCalcState& s = CalcState;
    Best = 0;
    s.OptStepIndexX = 0;
    s.OptStepIndexY = 0;
    const OffsetRaster raster = offsetRaster(s.ChipSizeX, s.ChipSizeY, s.StepX, s.StepY);
    const int32_t nX = raster.nX;
    const int32_t nY = raster.nY;
    OptGauge gauge(int64_t(nX) * nY);

    // Candidate (i, j) with its count: a new best moves the inputs; true when
    // the search is to stop after it.
    int32_t shownSincePump = 0;
    const auto take = [&](int32_t i, int32_t j, int32_t scratch) {
        if (Best < scratch) {
            Best = scratch;
            s.OptStepIndexX = i - 1;
            s.OptStepIndexY = j - 1;
            setOffsetInputs(checkedMul(s.OptStepIndexX, s.StepX), checkedMul(s.OptStepIndexY, s.StepY));
            showProvisionalBest(Best);
            ++shownSincePump;
        }
        if (gauge.show(int64_t(i - 1) * nY + j)) ++shownSincePump;
        return s.RunState == Idle;
    };
    const auto pump = [&] {
        if (EngineHost* host = engineHost()) host->processMessages();
        gauge.forget();
        shownSincePump = 0;
    };

    // Each line of one X offset is counted at once with the geometry of its
    // start; its last candidate pumps the messages, as the counts of the
    // candidates did, so what a handler changes there applies from the next
    // candidate on, and a stop ends the search after it. A geometry the lines
    // cannot be counted in (a negative step typed meanwhile) is counted
    // candidate by candidate, with a pump after each, until it can again.
    //
    // A change to a grid too large for the map ends the search as a stop does:
    // every candidate left would count 0, and the best so far belongs to a
    // wafer or chip that is no longer the user's.
    std::optional<OffsetLineCounter> lines;
    LineGeometry geometry{};
    const auto outgrewTheMap = [&](const LineGeometry& now) {
        if (lines && now != geometry && !fitsChipMap(now)) {
            s.RunState = Idle;
            return true;
        }
        return false;
    };
    for (int32_t i = 1; i <= nX; ++i) {
        const int64_t before = int64_t(i - 1) * nY;  // candidates of the lines before
        for (int32_t j = 1; j <= nY;) {
            if (const LineGeometry now = currentGeometry(); !lines || now != geometry) {
                if (outgrewTheMap(now)) return;
                geometry = now;
                lines.emplace(OffsetLineInput{now.chipSizeX, now.chipSizeY, now.stepY, nY, now.size, now.radius});
            }
            if (lines->countsEachCandidate()) {
                const int32_t scratch = countWholeChips({geometry.chipSizeX, geometry.chipSizeY,
                                                         checkedMul(i - 1, s.StepX), checkedMul(j - 1, geometry.stepY),
                                                         geometry.size, geometry.radius});
                pump();
                if (take(i, j, scratch)) return;
                ++j;
                continue;
            }
            const int32_t offsetX = checkedMul(i - 1, s.StepX);
            const std::vector<int32_t>& counts = lines->count(offsetX);
            for (; j <= nY; ++j) {
                // Candidates that neither beat the best nor move the gauge, short
                // of the line's last, change nothing: pass over them.
                if (const auto quiet = int32_t(std::min<int64_t>(nY - 1, gauge.sameUpTo() - before)); quiet > j) {
                    const auto beats = std::find_if(counts.begin() + (j - 1), counts.begin() + (quiet - 1),
                                                    [&](int32_t n) { return n > Best; });
                    j = int32_t(beats - counts.begin()) + 1;
                }
                // Showing a best costs the window far more than counting it: a
                // line with many of them pumps between them too. What a handler
                // changes there applies from the next candidate on.
                const bool midLine = j < nY && shownSincePump >= kShownPerPump;
                if (j == nY || midLine) pump();
                if (take(i, j, counts[size_t(j - 1)])) return;
                if (midLine && (currentGeometry() != geometry || checkedMul(i - 1, s.StepX) != offsetX)) {
                    ++j;
                    break;
                }
            }
        }
    }

    if (outgrewTheMap(currentGeometry())) return;  // in the last candidate's pump
    s.OffsetX = checkedMul(s.OptStepIndexX, s.StepX);
    s.OffsetY = checkedMul(s.OptStepIndexY, s.StepY);
    setOffsetInputs(s.OffsetX, s.OffsetY);
    s.RunState = OptimizeDone;
    int32_t scratch = 0;
    CountWholeChips(s.OffsetX, s.OffsetY, scratch);
}

} // namespace

void OptimizeOffset(int32_t& Best)
{
    try {
        search(Best);
    } catch (...) {
        // A failed search is over: the next click starts one, not stops it.
        if (CalcState.RunState == Optimizing) CalcState.RunState = Idle;
        throw;
    }
}

} // namespace vantle
