#include "planning/robustoffset.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace vantle::planning {

namespace {

constexpr int64_t kNone = std::numeric_limits<int64_t>::min();  // no offset misses the best

// The raster as lines along the runs: index u along a line, v across lines.
struct Axis {
    int32_t n, stepUm, pitchUm;
    int64_t at(int64_t k) const { return k * stepUm; }
};

struct Run {
    int32_t line, first, end;  // u from first to end - 1
    bool operator<(const Run& o) const { return line != o.line ? line < o.line : first < o.first; }
};

struct Line {
    const Run *first, *end;
};

std::vector<Line> linesOf(const std::vector<Run>& runs)
{
    std::vector<Line> lines;
    for (const Run* r = runs.data(); r != runs.data() + runs.size();) {
        const Run* e = r;
        while (e != runs.data() + runs.size() && e->line == r->line) ++e;
        lines.push_back({r, e});
        r = e;
    }
    return lines;
}

struct Choice {
    int64_t value = -1;
    int32_t candidate = 0;
    OffsetMargins margins;
};

// The margins along the line for the run [first, end): from the nearest
// offsets before and after it that miss the best (kNone: none on the line).
struct Along {
    int64_t before, after;
};

Along alongRun(const Line& line, const Run& r, const Axis& u)
{
    const Run& firstRun = *line.first;
    const Run& lastRun = *(line.end - 1);
    if (firstRun.first == 0 && firstRun.end == u.n) return {kNone, kNone};
    const int64_t before = r.first > 0 ? u.at(r.first - 1) : u.at(lastRun.end == u.n ? lastRun.first - 1 : u.n - 1) - u.pitchUm;
    const int64_t after = r.end < u.n ? u.at(r.end) : u.at(firstRun.first == 0 ? firstRun.end : 0) + u.pitchUm;
    return {before, after};
}

// The margins -u, +u at offset w of the run.
std::pair<int64_t, int64_t> marginsAlong(const Along& along, const Axis& u, int32_t w)
{
    if (along.before == kNone) return {u.pitchUm, u.pitchUm};
    return {u.at(w) - along.before, along.after - u.at(w)};
}

// The candidates as runs on the lines, in order, runs that meet joined.
std::vector<Run> runsOnLines(const OffsetRaster& raster, const OffsetRuns& atBest, bool alongX)
{
    std::vector<Run> runs;
    for (const OffsetRuns::Run& r : atBest.runs()) {
        if (alongX) {
            runs.push_back({r.first % raster.nY, r.first / raster.nY, r.first / raster.nY + r.count});
            continue;
        }
        for (int32_t c = r.first, left = r.count; left > 0;) {  // a run along Y may go on into the next line
            const int32_t j = c % raster.nY, length = std::min(left, raster.nY - j);
            runs.push_back({c / raster.nY, j, j + length});
            c += length;
            left -= length;
        }
    }
    std::sort(runs.begin(), runs.end());
    // Pieces of the search end runs of their own: runs that meet are one.
    std::vector<Run> joined;
    for (const Run& r : runs) {
        if (!joined.empty() && joined.back().line == r.line && joined.back().end >= r.first)
            joined.back().end = std::max(joined.back().end, r.end);
        else joined.push_back(r);
    }
    return joined;
}

// The same candidates as runs across the lines: for each u, the runs of
// lines that hold it, in order of u.
std::vector<Run> runsAcross(const std::vector<Line>& lines, int32_t n)
{
    std::vector<int32_t> from(static_cast<size_t>(n)), last(static_cast<size_t>(n), -2);  // of each u's current run
    std::vector<Run> runs;
    for (const Line& line : lines) {
        const int32_t at = line.first->line;
        for (const Run* r = line.first; r != line.end; ++r)
            for (int32_t w = r->first; w < r->end; ++w) {
                if (last[size_t(w)] != at - 1) {
                    if (last[size_t(w)] >= 0) runs.push_back({w, from[size_t(w)], last[size_t(w)] + 1});
                    from[size_t(w)] = at;
                }
                last[size_t(w)] = at;
            }
    }
    for (int32_t w = 0; w < n; ++w)
        if (last[size_t(w)] >= 0) runs.push_back({w, from[size_t(w)], last[size_t(w)] + 1});
    std::sort(runs.begin(), runs.end());
    return runs;
}

} // namespace

RobustOffset robustOffset(const OffsetRaster& raster, int32_t pitchXUm, int32_t pitchYUm, const OffsetRuns& atBest)
{
    const bool alongX = atBest.stride() != 1;
    const Axis x{raster.nX, raster.stepXUm, pitchXUm}, y{raster.nY, raster.stepYUm, pitchYUm};
    const Axis& u = alongX ? x : y;
    const Axis& v = alongX ? y : x;
    const std::vector<Run> runs = runsOnLines(raster, atBest, alongX);
    if (runs.empty()) return {};
    const std::vector<Line> lines = linesOf(runs);
    const std::vector<Run> columnRuns = runsAcross(lines, u.n);
    const std::vector<Line> columns = linesOf(columnRuns);
    std::vector<int32_t> columnOf(size_t(u.n), -1);  // index into columns
    for (size_t k = 0; k < columns.size(); ++k) columnOf[size_t(columns[k].first->line)] = int32_t(k);
    std::vector<const Run*> across(columns.size());  // each column's run at the line reached
    for (size_t k = 0; k < columns.size(); ++k) across[k] = columns[k].first;

    Choice best;
    for (const Line& line : lines) {
        const int32_t at = line.first->line;
        for (const Run* r = line.first; r != line.end; ++r) {
            const Along along = alongRun(line, *r, u);
            // No offset of the run beats the best so far: its margins along it meet half-way.
            if (along.before != kNone && (along.after - along.before) / 2 < best.value) continue;
            for (int32_t w = r->first; w < r->end; ++w) {
                const auto [minusU, plusU] = marginsAlong(along, u, w);
                if (std::min(minusU, plusU) < best.value) continue;
                const Line& column = columns[size_t(columnOf[size_t(w)])];
                const Run*& vertical = across[size_t(columnOf[size_t(w)])];
                while (vertical->end <= at) ++vertical;
                const auto [minusV, plusV] = marginsAlong(alongRun(column, *vertical, v), v, at);
                const int64_t value = std::min({minusV, plusV, minusU, plusU});
                const int32_t candidate = alongX ? w * raster.nY + at : at * raster.nY + w;
                if (value < best.value || (value == best.value && candidate > best.candidate)) continue;
                best.value = value;
                best.candidate = candidate;
                OffsetMargins& m = best.margins;
                (alongX ? m.minusXUm : m.minusYUm) = int32_t(minusU);
                (alongX ? m.plusXUm : m.plusYUm) = int32_t(plusU);
                (alongX ? m.minusYUm : m.minusXUm) = int32_t(minusV);
                (alongX ? m.plusYUm : m.plusXUm) = int32_t(plusV);
            }
        }
    }
    return {best.candidate, best.margins};
}

} // namespace vantle::planning
