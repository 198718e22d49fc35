#include "engine/dieline.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/notchcount.h"
#include "engine/runsearch.h"
#include "platform/checked.h"

namespace vantle {

namespace {

// The die of cell k along one axis less the offset, each edge formed as the
// planning count forms it: offset + inset and offset + (inset + die).
Extended insetOf(const DieAxis& a, int32_t k) { return a.pitch * Extended(k - 1) + a.inset; }

Extended reachOf(const DieAxis& a, int32_t k, Extended radius)
{
    const Extended inset = insetOf(a, k);
    return std::max(std::fabs(radius - (a.offset + inset)), std::fabs(radius - (a.offset + (inset + a.die))));
}

// Columns and rows searched beyond the usable square's on either side. With
// offsets up to the pitch, column -kMargin's die lies wholly left of the
// centre and column cols + kMargin + 1's wholly right of it, so the far test
// holds in the first and the near test in the last; no whole die lies beyond.
constexpr int32_t kMargin = 2;

} // namespace

// Why a line can be counted row by row. Along the line only the X offset
// moves, and every step from it to a corner test is monotone (not strictly):
// the offset's product with 0.001 and its store, the sums offset + inset and
// offset + (inset + die), R minus them, the squares, the sum with the row's
// squared Y reach, the root, its store and the comparison. With the edges
// gn = R - near and gf = R - far of a column's die (gf < gn) and P(v) the
// test of the row's Y reach with an X reach v, true from v = 0 up to a bound:
//   whole  <=>  P(|gn|) and P(|gf|)  <=>  (gn <= 0 or P(gn)) and (gf >= 0 or P(-gf))
// for every row where P(0) holds (no other row has a whole die). The first
// test only gets truer as the column or the offset grows, the second only
// falser. So a row's whole dies at one candidate are the columns from the
// first that passes the first test to the last that passes the second, and
// both ends fall (or stay) along the line, each by a column at a candidate
// found by a search. The lines at the bottom and top and the row's reach
// depend on the Y offset alone; those at the left and right keep the run to
// columns kLeft..kRight, whose ends fall along the line as well. This needs
// offsets that do not fall along the line and dies of some size; anything
// else is counted candidate by candidate.
DieLineCounter::DieLineCounter(const DieLineInput& in)
    : in_(in),
      grid_(makeDieGrid({in.dieXUm, in.dieYUm, in.scribeXUm, in.scribeYUm, 0, 0, in.wafer})),
      within_(in.wafer.usableRadius)
{
    const int32_t n = std::max(in.points, 0);
    for (int32_t i = 0; i < n; ++i) ox_.push_back(Real48(checkedMul(i, in.stepXUm) * kMilli));
    counts_.assign(size_t(n), 0);
    changes_.assign(size_t(n) + 1, 0);
    byRows_ = in.stepXUm >= 0 && in.dieXUm > 0 && in.dieYUm > 0;
    kLo_ = -kMargin;
    kHi_ = std::max(grid_.cols, 0) + kMargin + 1;
    for (int32_t k = kLo_; k <= kHi_; ++k) {
        nearX_.push_back(insetOf(grid_.x, k));
        farX_.push_back(nearX_.back() + grid_.x.die);
    }
    sideLineFalls();
    const size_t rows = size_t(std::max(grid_.rows, 0) + 2 * kMargin + 2);
    lastFirst_.assign(rows, kLo_);
    lastLast_.assign(rows, kHi_);
    lastNearBreak_.assign(rows, 0);
    lastFarBreak_.assign(rows, 0);
    if (notchReachesUsable(in.wafer)) notch_.emplace(in.dieXUm, in.dieYUm, in.scribeXUm, in.scribeYUm, in.wafer);
}

// The columns whose dies the lines at the left and right leave whole at each
// candidate: from kLeft to kRight, both falling (or staying) along the line as
// the dies move right; where each falls by one, as candidates.
void DieLineCounter::sideLineFalls()
{
    const ExactOutline& w = in_.wafer.exact;
    const auto& left = w.usableLines[Side::Left];
    const auto& right = w.usableLines[Side::Right];
    const int64_t pitch = 2 * (int64_t(in_.dieXUm) + in_.scribeXUm);
    const auto dieNear = [&](int32_t k, size_t i) {
        return 2 * int64_t(in_.stepXUm) * int64_t(i) - w.usableRadius + in_.scribeXUm + pitch * (k - 1);
    };
    const auto leftPasses = [&](int32_t k, size_t i) { return onOrAbove(dieNear(k, i), left); };
    const auto rightPasses = [&](int32_t k, size_t i) { return onOrAbove(-(dieNear(k, i) + 2 * int64_t(in_.dieXUm)), right); };
    kLeft0_ = kLo_;
    kRight0_ = kHi_;
    if (!byRows_ || counts_.empty() || (!left && !right)) return;
    while (kLeft0_ <= kHi_ && !leftPasses(kLeft0_, 0)) ++kLeft0_;
    while (kRight0_ >= kLo_ && !rightPasses(kRight0_, 0)) --kRight0_;
    int32_t kLeft = kLeft0_, kRight = kRight0_;
    for (size_t i = 1; i < counts_.size(); ++i) {
        for (; kLeft > kLo_ && leftPasses(kLeft - 1, i); --kLeft) leftFalls_.push_back(int32_t(i));
        for (; kRight >= kLo_ && !rightPasses(kRight, i); --kRight) rightFalls_.push_back(int32_t(i));
    }
}

bool DieLineCounter::countsAnyDie() const { return !counts_.empty() && grid_.fitsChipMap(); }

const std::vector<int32_t>& DieLineCounter::count(int32_t offsetYUm)
{
    std::fill(counts_.begin(), counts_.end(), 0);
    rows_.clear();
    if (!countsAnyDie()) return counts_;
    if (!byRows_) {
        countOneByOne(offsetYUm);
        return counts_;
    }
    std::fill(changes_.begin(), changes_.end(), 0);
    const DieAxis y = makeDieGrid({in_.dieXUm, in_.dieYUm, in_.scribeXUm, in_.scribeYUm, 0, offsetYUm, in_.wafer}).y;
    const ExactOutline& w = in_.wafer.exact;
    // Row 1's die lower edge and the pitch, in half micrometres from the centre.
    const int64_t dieNear = 2 * int64_t(offsetYUm) - w.usableRadius + in_.scribeYUm;
    const int64_t pitch = 2 * (int64_t(in_.dieYUm) + in_.scribeYUm);
    const int32_t jLo = kLo_, jHi = std::max(grid_.rows, 0) + kMargin + 1;
    for (int32_t j = jLo; j <= jHi; ++j) {
        const int64_t near = dieNear + pitch * (j - 1);
        if (!onOrAbove(near, w.usableLines[Side::Bottom]) ||
            !onOrAbove(-(near + 2 * int64_t(in_.dieYUm)), w.usableLines[Side::Top]))
            continue;
        const Extended reachY = reachOf(y, j, in_.wafer.usableRadius);
        const Extended reachY2 = reachY * reachY;
        if (within_.squared(reachY2)) addRow(size_t(j - jLo), reachY2);
    }
    int32_t running = 0;
    for (size_t i = 0; i < counts_.size(); ++i) counts_[i] = running += changes_[i];
    if (notch_) notch_->takeFrom(counts_, in_.stepXUm, offsetYUm);
    return counts_;
}

void DieLineCounter::countOneByOne(int32_t offsetYUm)
{
    for (size_t i = 0; i < counts_.size(); ++i) {
        const DieCountInput one{in_.dieXUm, in_.dieYUm, in_.scribeXUm, in_.scribeYUm,
                                checkedMul(int32_t(i), in_.stepXUm), offsetYUm, in_.wafer};
        counts_[i] = countDies(one, nullptr, DieTally::WholeOnly).whole;
    }
}

// The row's whole dies at each candidate: columns first(i)..last(i), both
// falling along the line; each fall is where one column's test changes.
void DieLineCounter::addRow(size_t row, Extended reachY2)
{
    const Extended R = in_.wafer.usableRadius;
    const int32_t n = int32_t(ox_.size());
    const auto nearPasses = [&](int32_t k, int32_t i) {
        const Extended g = R - (ox_[size_t(i)] + nearX_[size_t(k - kLo_)]);
        return g <= 0 || within_.squared(g * g + reachY2);
    };
    const auto farPasses = [&](int32_t k, int32_t i) {
        const Extended g = R - (ox_[size_t(i)] + farX_[size_t(k - kLo_)]);
        return g >= 0 || within_.squared(g * g + reachY2);
    };
    const auto nearAt = [&](int32_t i) { return [&, i](int32_t k) { return nearPasses(k, i); }; };
    const auto farAt = [&](int32_t i) { return [&, i](int32_t k) { return farPasses(k, i); }; };
    // The near test holds in column kHi and the far test in kLo at every candidate.
    const int32_t first0 = firstTrue(nearAt(0), kLo_, kHi_, lastFirst_[row]);
    const int32_t firstN = firstTrue(nearAt(n - 1), kLo_, first0, first0);
    const int32_t last0 = lastTrue(farAt(0), kLo_, kHi_, lastLast_[row]);
    const int32_t lastN = lastTrue(farAt(n - 1), kLo_, last0, last0);
    lastFirst_[row] = first0;
    lastLast_[row] = last0;

    // The candidates where first and last fall by one, each list rising.
    std::vector<int32_t>& nearBreaks = nearBreaks_;
    std::vector<int32_t>& farBreaks = farBreaks_;
    nearBreaks.clear();
    farBreaks.clear();
    for (int32_t k = first0 - 1; k >= firstN; --k) {
        const int32_t hint = nearBreaks.empty() ? lastNearBreak_[row] : nearBreaks.back();
        nearBreaks.push_back(firstTrue([&](int32_t i) { return nearPasses(k, i); }, 0, n - 1, hint));
    }
    for (int32_t k = last0; k > lastN; --k) {
        const int32_t hint = farBreaks.empty() ? lastFarBreak_[row] : farBreaks.back() - 1;
        farBreaks.push_back(lastTrue([&](int32_t i) { return farPasses(k, i); }, 0, n - 1, hint) + 1);
    }
    if (!nearBreaks.empty()) lastNearBreak_[row] = nearBreaks.front();
    if (!farBreaks.empty()) lastFarBreak_[row] = farBreaks.front() - 1;

    // The four ends in the order first, last, kLeft, kRight, each falling by one at its falls.
    const std::array<const std::vector<int32_t>*, 4> falls{&nearBreaks, &farBreaks, &leftFalls_, &rightFalls_};
    std::array<int32_t, 4> ends{first0, last0, kLeft0_, kRight0_};
    std::array<size_t, 4> next{};
    int32_t from = 0;
    // The row's whole dies as the side lines leave them: it ends where either bound does.
    const auto rowFirst = [&] { return std::max(ends[0], ends[2]); };
    const auto rowLast = [&] { return std::min(ends[1], ends[3]); };
    if (keepRows_) row_ = {int32_t(row) + kLo_, rowFirst(), rowLast(), {}, {}};
    const auto addUpTo = [&](int32_t to) {
        const int32_t dies = rowLast() - rowFirst() + 1;
        if (dies > 0 && from < to) {
            changes_[size_t(from)] += dies;
            changes_[size_t(to)] -= dies;
        }
        from = to;
    };
    for (;;) {
        int32_t at = n;
        bool any = false;
        for (size_t f = 0; f < falls.size(); ++f)
            if (next[f] < falls[f]->size()) {
                at = std::min(at, (*falls[f])[next[f]]);
                any = true;
            }
        if (!any) break;
        addUpTo(at);
        const int32_t first = rowFirst(), last = rowLast();
        for (size_t f = 0; f < falls.size(); ++f)
            for (; next[f] < falls[f]->size() && (*falls[f])[next[f]] == at; ++next[f]) --ends[f];
        if (keepRows_) {
            row_.nearBreaks.insert(row_.nearBreaks.end(), size_t(first - rowFirst()), at);
            row_.farBreaks.insert(row_.farBreaks.end(), size_t(last - rowLast()), at);
        }
    }
    addUpTo(n);
    if (keepRows_) rows_.push_back(std::move(row_));
}

DieLineSearch::DieLineSearch(const DieSearchInput& in)
    : raster_(offsetRaster(checkedAdd(in.dieXUm, in.scribeXUm), checkedAdd(in.dieYUm, in.scribeYUm), in.stepXUm,
                           in.stepYUm)),
      counter_({in.dieXUm, in.dieYUm, in.scribeXUm, in.scribeYUm, in.stepXUm, raster_.nX, in.wafer})
{
    raster_.candidates();  // the candidate numbers must hold in 32 bits
}

OffsetSearchResult DieLineSearch::search(int32_t firstLine, int32_t lastLine)
{
    OffsetSearchResult result;
    bool any = false;
    for (int32_t line = firstLine; line < lastLine; ++line) {
        const std::vector<int32_t>& counts = counter_.count(checkedMul(line, raster_.stepYUm));
        // The candidates of a line lie nY apart, still in the search's order.
        OffsetSearchResult r{0, line, 0, {}};
        for (size_t i = 0; i < counts.size(); ++i)
            takeCandidate(r, counts[i], int32_t(i) * raster_.nY + line, raster_.nY);
        if (any) foldBest(result, r);
        else result = std::move(r);
        any = true;
    }
    return result;
}

} // namespace vantle
