/*
 * Finds the first grid offset with the most whole chips by having OffsetLineCounter count a raster
 * line per call and folding its counts through takeCandidate. Work can be split by candidate range
 * (searchOffsets, with lines of one X offset) or by line range (OffsetLineSearch, in the cheaper
 * direction); both number candidates alike. Partial results are then joined on their best count,
 * ties going to the lower candidate number. offsetMargins comes last, since it needs the finished
 * result of the same input.
 */
#include "engine/offsetsearch.h"

#include <algorithm>
#include <vector>

#include "platform/checked.h"

namespace vantle {

OffsetRaster offsetRaster(int32_t chipSizeXUm, int32_t chipSizeYUm, int32_t stepXUm, int32_t stepYUm)
{
    // Both ends count when the step divides the chip: 1000 by 100 gives 11 offsets, 0 to 1000,
    // while 1000 by 300 gives 4, 0 to 900.
    const auto size = [](int32_t chip, int32_t step) { return checkedAdd(truncInt(fdiv(chip, step)), 1); };
    return {size(chipSizeXUm, stepXUm), size(chipSizeYUm, stepYUm), stepXUm, stepYUm};
}

int32_t OffsetRaster::candidates() const { return checkedMul(nX, nY); }
// With nY = 11 and steps of 100, candidate 25 is 2 lines and 3 places in: X offset 200, Y offset
// 300.
int32_t OffsetRaster::offsetXUm(int32_t candidate) const { return checkedMul(candidate / nY, stepXUm); }
int32_t OffsetRaster::offsetYUm(int32_t candidate) const { return checkedMul(candidate % nY, stepYUm); }

namespace {

OffsetLineInput linesOfX(const OffsetSearchInput& in, const OffsetRaster& r)  // one X offset each
{
    return {in.chipSizeXUm, in.chipSizeYUm, in.stepYUm, r.nY, in.effectiveWaferSize, in.effectiveWaferRadius};
}

OffsetLineInput linesOfY(const OffsetSearchInput& in, const OffsetRaster& r)  // one Y offset each
{
    // X and Y trade places, so the counter's "Y" step and points are the raster's X ones.
    return {in.chipSizeYUm, in.chipSizeXUm, in.stepXUm, r.nX, in.effectiveWaferSize, in.effectiveWaferRadius};
}

// The work of counting a raster in lines: each line tests every grid column
// across it some ten times for the ends of its runs, then adds up its candidates.
double lineWork(int32_t lines, int32_t perLine, int32_t chipAcrossUm, Extended effectiveWaferSize)
{
    const double columns = std::max(truncInt(fdiv(effectiveWaferSize, Real48(chipAcrossUm * kMilli))), 0);
    return double(lines) * (columns * 10.0 + double(perLine));
}

// With 50 columns either way, nX = 11 and nY = 101, lines along X cost 101 x 511 = 51611 against
// 11 x 601 = 6611, so this is false. A tie also keeps lines of one X offset.
bool cheaperAlongX(const OffsetSearchInput& in, const OffsetRaster& r)
{
    return lineWork(r.nY, r.nX, in.chipSizeYUm, in.effectiveWaferSize) <
           lineWork(r.nX, r.nY, in.chipSizeXUm, in.effectiveWaferSize);
}

} // namespace

void takeCandidate(OffsetSearchResult& r, int32_t n, int32_t c, int32_t stride)
{
    // Strictly less, so a later equal count never replaces the first. A new best falls through to
    // the second test, which records it: counts 5, 7, 7, 6 from candidate 0 leave best 7,
    // candidate 1, reaching 2 and one run of two.
    if (r.best < n) {
        r.best = n;
        r.candidate = c;
        r.reaching = 0;
        r.atBest.clear();
    }
    if (r.best == n) {
        ++r.reaching;
        r.atBest.add(c, stride);
    }
}

OffsetSearchResult searchOffsets(const OffsetSearchInput& in, int32_t first, int32_t last)
{
    const OffsetRaster raster = offsetRaster(in.chipSizeXUm, in.chipSizeYUm, in.stepXUm, in.stepYUm);
    OffsetSearchResult result{0, first, 0, {}};
    if (first >= last) return result;
    OffsetLineCounter counter(linesOfX(in, raster));
    for (int32_t c = first; c < last;) {
        const std::vector<int32_t>& counts = counter.count(raster.offsetXUm(c));
        // A piece may start or end inside a line: with nY = 11, candidates 5 to 29 are taken up to
        // 11, 22 and 30.
        const int32_t lineEnd = std::min(last, (c / raster.nY + 1) * raster.nY);
        for (; c < lineEnd; ++c) takeCandidate(result, counts[size_t(c % raster.nY)], c);
    }
    return result;
}

OffsetSearchResult firstBestOf(const OffsetSearchResult& a, const OffsetSearchResult& b)
{
    if (a.best != b.best) return a.best > b.best ? a : b;
    OffsetSearchResult r = a.candidate <= b.candidate ? a : b;
    r.reaching = checkedAdd(a.reaching, b.reaching);
    r.atBest = a.atBest;
    // Runs that touch at the seam stay two runs, as append does not merge them.
    r.atBest.append(b.atBest);
    return r;
}

void foldBest(OffsetSearchResult& into, const OffsetSearchResult& later)
{
    if (later.best > into.best) {
        into = later;
    } else if (later.best == into.best) {
        into.candidate = std::min(into.candidate, later.candidate);
        into.reaching = checkedAdd(into.reaching, later.reaching);
        into.atBest.append(later.atBest);
    }
}

// The members build on one another in declaration order: the raster decides the direction, and
// both set up the counter.
OffsetLineSearch::OffsetLineSearch(const OffsetSearchInput& in)
    : raster_(offsetRaster(in.chipSizeXUm, in.chipSizeYUm, in.stepXUm, in.stepYUm)),
      alongX_(cheaperAlongX(in, raster_)),
      counter_(alongX_ ? linesOfY(in, raster_) : linesOfX(in, raster_))
{
    raster_.candidates();  // the candidate numbers must hold in 32 bits
}

OffsetSearchResult OffsetLineSearch::search(int32_t firstLine, int32_t lastLine)
{
    const int32_t nY = raster_.nY;
    OffsetSearchResult result;
    bool any = false;
    for (int32_t line = firstLine; line < lastLine; ++line) {
        const int32_t step = alongX_ ? raster_.stepYUm : raster_.stepXUm;
        const std::vector<int32_t>& counts = counter_.count(checkedMul(line, step));
        // Along X the candidates of a line lie nY apart, still in the search's order.
        const int32_t first = alongX_ ? line : line * nY;
        const int32_t stride = alongX_ ? nY : 1;
        OffsetSearchResult r{0, first, 0, {}};
        for (size_t k = 0; k < counts.size(); ++k) takeCandidate(r, counts[k], first + int32_t(k) * stride, stride);
        // The first line replaces the empty result instead of being folded in: if every count were
        // 0, a fold would tie and keep candidate 0 even when the search starts at a later line.
        if (any) foldBest(result, r);
        else result = std::move(r);
        any = true;
    }
    return result;
}

OffsetSearchResult optimizeOffsetPure(const OffsetSearchInput& in)
{
    OffsetLineSearch search(in);
    return search.search(0, search.lines());
}

OffsetMargins offsetMargins(const OffsetSearchInput& in, const OffsetSearchResult& whole)
{
    const OffsetRaster raster = offsetRaster(in.chipSizeXUm, in.chipSizeYUm, in.stepXUm, in.stepYUm);
    const int32_t i = whole.candidate / raster.nY;
    const int32_t j = whole.candidate % raster.nY;
    // Steps from index k each way along a line that stay at the best.
    const auto reach = [&](const std::vector<int32_t>& counts, int32_t k, int32_t direction) {
        int32_t steps = 0;
        // Stops at the raster's edge without wrapping. Counts 6, 7, 7, 7, 5 with best 7 and k = 1
        // give 0 steps down and 2 up.
        for (int32_t m = k + direction; m >= 0 && m < int32_t(counts.size()) && counts[size_t(m)] == whole.best;
             m += direction)
            ++steps;
        return steps;
    };
    OffsetMargins m;
    OffsetLineCounter alongY(linesOfX(in, raster));
    const std::vector<int32_t>& ys = alongY.count(raster.offsetXUm(whole.candidate));
    m.minusYUm = checkedMul(reach(ys, j, -1), in.stepYUm);
    m.plusYUm = checkedMul(reach(ys, j, +1), in.stepYUm);
    OffsetLineCounter alongX(linesOfY(in, raster));
    const std::vector<int32_t>& xs = alongX.count(raster.offsetYUm(whole.candidate));
    m.minusXUm = checkedMul(reach(xs, i, -1), in.stepXUm);
    m.plusXUm = checkedMul(reach(xs, i, +1), in.stepXUm);
    return m;
}

} // namespace vantle
