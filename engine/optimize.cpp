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

// The window's search over the raster of CalcState, with the pumps, the
// gauge and the provisional bests the window shows while it runs.
//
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
class WindowSearch {
public:
    explicit WindowSearch(int32_t& best)
        : s_(CalcState), best_(best), raster_(offsetRaster(s_.ChipSizeX, s_.ChipSizeY, s_.StepX, s_.StepY)),
          gauge_(int64_t(raster_.nX) * raster_.nY)
    {
        best_ = 0;
        s_.OptStepIndexX = 0;
        s_.OptStepIndexY = 0;
    }

    void run()
    {
        for (int32_t i = 1; i <= raster_.nX; ++i) {
            for (int32_t j = 1; j <= raster_.nY;) {
                if (!linesForCurrentGeometry()) return;
                const std::optional<int32_t> next = lines_->countsEachCandidate() ? countAlone(i, j) : countAlongLine(i, j);
                if (!next) return;
                j = *next;
            }
        }
        if (outgrewTheMap(currentGeometry())) return;  // in the last candidate's pump
        finish();
    }

private:
    // A line counter for the geometry the inputs hold now; false when the
    // search is to stop instead.
    bool linesForCurrentGeometry()
    {
        const LineGeometry now = currentGeometry();
        if (lines_ && now == geometry_) return true;
        if (outgrewTheMap(now)) return false;
        geometry_ = now;
        lines_.emplace(OffsetLineInput{now.chipSizeX, now.chipSizeY, now.stepY, raster_.nY, now.size, now.radius});
        return true;
    }

    bool outgrewTheMap(const LineGeometry& now)
    {
        if (lines_ && now != geometry_ && !fitsChipMap(now)) {
            s_.RunState = Idle;
            return true;
        }
        return false;
    }

    // Candidate (i, j) counted on its own, then a pump; the next j, none when the search stops.
    std::optional<int32_t> countAlone(int32_t i, int32_t j)
    {
        const int32_t count = countWholeChips({geometry_.chipSizeX, geometry_.chipSizeY, checkedMul(i - 1, s_.StepX),
                                               checkedMul(j - 1, geometry_.stepY), geometry_.size, geometry_.radius});
        pump();
        if (take(i, j, count)) return std::nullopt;
        return j + 1;
    }

    // Line i from candidate j on, counted at once; the next j (past the line
    // when it is done), none when the search stops.
    std::optional<int32_t> countAlongLine(int32_t i, int32_t j)
    {
        const int32_t offsetX = checkedMul(i - 1, s_.StepX);
        const std::vector<int32_t>& counts = lines_->count(offsetX);
        for (; j <= raster_.nY; ++j) {
            j = firstThatShows(counts, i, j);
            // Showing a best costs the window far more than counting it: a
            // line with many of them pumps between them too. What a handler
            // changes there applies from the next candidate on.
            const bool midLine = j < raster_.nY && shownSincePump_ >= kShownPerPump;
            if (j == raster_.nY || midLine) pump();
            if (take(i, j, counts[size_t(j - 1)])) return std::nullopt;
            if (midLine && (currentGeometry() != geometry_ || checkedMul(i - 1, s_.StepX) != offsetX)) return j + 1;
        }
        return j;
    }

    // Candidates that neither beat the best nor move the gauge, short of the
    // line's last, change nothing: the first from j on that may.
    int32_t firstThatShows(const std::vector<int32_t>& counts, int32_t i, int32_t j) const
    {
        const int64_t before = int64_t(i - 1) * raster_.nY;  // candidates of the lines before
        const auto quiet = int32_t(std::min<int64_t>(raster_.nY - 1, gauge_.sameUpTo() - before));
        if (quiet <= j) return j;
        const auto beats = std::find_if(counts.begin() + (j - 1), counts.begin() + (quiet - 1),
                                        [&](int32_t n) { return n > best_; });
        return int32_t(beats - counts.begin()) + 1;
    }

    // Candidate (i, j) with its count: a new best moves the inputs; true when
    // the search is to stop after it.
    bool take(int32_t i, int32_t j, int32_t count)
    {
        if (best_ < count) {
            best_ = count;
            s_.OptStepIndexX = i - 1;
            s_.OptStepIndexY = j - 1;
            setOffsetInputs(checkedMul(s_.OptStepIndexX, s_.StepX), checkedMul(s_.OptStepIndexY, s_.StepY));
            showProvisionalBest(best_);
            ++shownSincePump_;
        }
        if (gauge_.show(int64_t(i - 1) * raster_.nY + j)) ++shownSincePump_;
        return s_.RunState == Idle;
    }

    void pump()
    {
        if (EngineHost* host = engineHost()) host->processMessages();
        gauge_.forget();
        shownSincePump_ = 0;
    }

    // The best offset becomes the inputs' and is counted into the chip map.
    void finish()
    {
        s_.OffsetX = checkedMul(s_.OptStepIndexX, s_.StepX);
        s_.OffsetY = checkedMul(s_.OptStepIndexY, s_.StepY);
        setOffsetInputs(s_.OffsetX, s_.OffsetY);
        s_.RunState = OptimizeDone;
        int32_t scratch = 0;
        CountWholeChips(s_.OffsetX, s_.OffsetY, scratch);
    }

    TCalcState& s_;
    int32_t& best_;
    const OffsetRaster raster_;
    OptGauge gauge_;
    int32_t shownSincePump_ = 0;
    std::optional<OffsetLineCounter> lines_;
    LineGeometry geometry_{};
};

} // namespace

void OptimizeOffset(int32_t& Best)
{
    try {
        WindowSearch(Best).run();
    } catch (...) {
        // A failed search is over: the next click starts one, not stops it.
        if (CalcState.RunState == Optimizing) CalcState.RunState = Idle;
        throw;
    }
}

} // namespace vantle
