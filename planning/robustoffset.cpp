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

// Where along v the nearest offset that misses the best lies, for each u:
// pieces from `start` on, up to the next piece.
struct Piece {
    int32_t start;
    int64_t at;
};
using Pieces = std::vector<Piece>;

Pieces constant(int64_t at) { return {{0, at}}; }

// The value of the pieces at u, with a cursor that only moves on.
class Cursor {
public:
    explicit Cursor(const Pieces& p) : p_(p) {}
    // The piece holding u, and where the next one starts.
    std::pair<int64_t, int32_t> at(int32_t u, int32_t n)
    {
        while (k_ + 1 < p_.size() && p_[k_ + 1].start <= u) ++k_;
        return {p_[k_].at, k_ + 1 < p_.size() ? p_[k_ + 1].start : n};
    }

private:
    const Pieces& p_;
    size_t k_ = 0;
};

void push(Pieces& p, int32_t start, int64_t at)
{
    if (p.empty() || p.back().at != at) p.push_back({start, at});
}

// The pieces over run r, added to `out`.
void addOver(Cursor& cursor, const Run& r, int32_t n, Pieces& out)
{
    for (int32_t u = r.first; u < r.end;) {
        const auto [value, next] = cursor.at(u, n);
        push(out, u, value);
        u = std::min(next, r.end);
    }
}

// After a line at `at`: the offsets it holds outside its runs miss the best.
void passLine(const Pieces& before, const Run* runs, const Run* end, int64_t at, int32_t n, Pieces& after)
{
    after.clear();
    Cursor cursor(before);
    int32_t u = 0;
    for (const Run* r = runs; r != end; u = r->end, ++r) {
        if (u < r->first) push(after, u, at);
        addOver(cursor, *r, n, after);
    }
    if (u < n) push(after, u, at);
}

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

// One pass over the lines with runs, forward or backward; lines without
// runs miss the best throughout. `visit` sees each line with the pieces
// before it is passed.
template <typename Visit>
Pieces sweep(const std::vector<Line>& lines, const Axis& u, const Axis& v, bool forward, Pieces pieces, const Visit& visit)
{
    const int32_t n = int32_t(lines.size());
    int32_t last = forward ? -1 : v.n;
    Pieces passed;
    for (int32_t k = 0; k < n; ++k) {
        const Line& line = lines[size_t(forward ? k : n - 1 - k)];
        const int32_t at = line.first->line;
        const int32_t gap = forward ? at - 1 : at + 1;
        if (gap != last) pieces.assign(1, {0, v.at(gap)});
        visit(line, pieces);
        passLine(pieces, line.first, line.end, v.at(at), u.n, passed);
        pieces.swap(passed);
        last = at;
    }
    const int32_t edge = forward ? v.n - 1 : 0;
    if (last != edge) pieces.assign(1, {0, v.at(edge)});
    return pieces;
}

Pieces shifted(Pieces p, int64_t by)
{
    for (Piece& piece : p)
        if (piece.at != kNone) piece.at += by;
    return p;
}

int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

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

// Offsets first..end - 1 of a run, whose margins across the lines are the same.
struct Stretch {
    int32_t first, end;
    int64_t across;  // the smaller of them
};

// The stretch's first offset with the largest smallest margin.
int32_t bestOfStretch(const Stretch& s, const Along& along, const Axis& u)
{
    if (along.before == kNone) return s.first;
    const auto valueAt = [&](int32_t w) {
        const auto [minus, plus] = marginsAlong(along, u, w);
        return std::min({s.across, minus, plus});
    };
    // Along the run the smaller margin rises, then falls: its top lies at
    // one of the two offsets around the middle.
    const int64_t middle = floorDiv(along.before + along.after, 2 * int64_t(u.stepUm));
    const auto a = int32_t(std::clamp<int64_t>(middle, s.first, s.end - 1));
    const auto b = int32_t(std::clamp<int64_t>(middle + 1, s.first, s.end - 1));
    const int32_t top = valueAt(b) > valueAt(a) ? b : a;
    if (valueAt(top) < s.across) return top;
    // Held down by the margins across: the first offset as far along.
    const int64_t reach = along.before + s.across;
    return int32_t(std::max<int64_t>(s.first, reach / u.stepUm + (reach % u.stepUm > 0)));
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
    const auto none = [](const Line&, const Pieces&) {};

    // Across the lines, the raster wraps around: before the first line come
    // the last line's offsets a pitch lower, after the last the first's.
    const Pieces lastMissing = sweep(lines, u, v, true, constant(kNone), none);
    const Pieces firstMissing = sweep(lines, u, v, false, constant(kNone), none);
    std::vector<Pieces> after(lines.size());
    size_t k = lines.size();
    // Only over the line's runs, where they are asked.
    sweep(lines, u, v, false, shifted(firstMissing, v.pitchUm), [&](const Line& line, const Pieces& p) {
        Pieces& over = after[--k];
        Cursor cursor(p);
        for (const Run* r = line.first; r != line.end; ++r) addOver(cursor, *r, u.n, over);
    });

    Choice best;
    k = 0;
    sweep(lines, u, v, true, shifted(lastMissing, -int64_t(v.pitchUm)), [&](const Line& line, const Pieces& before) {
        Cursor below(before), above(after[k++]);
        const int64_t lineAt = v.at(line.first->line);
        for (const Run* r = line.first; r != line.end; ++r) {
            const Along along = alongRun(line, *r, u);
            for (int32_t s = r->first; s < r->end;) {
                const auto [lo, loEnd] = below.at(s, u.n);
                const auto [hi, hiEnd] = above.at(s, u.n);
                const int32_t t = std::min({loEnd, hiEnd, r->end});
                const int64_t minusV = lo == kNone ? v.pitchUm : lineAt - lo;
                const int64_t plusV = hi == kNone ? v.pitchUm : hi - lineAt;
                const int32_t w = bestOfStretch({s, t, std::min(minusV, plusV)}, along, u);
                const auto [minusU, plusU] = marginsAlong(along, u, w);
                const int64_t value = std::min({minusV, plusV, minusU, plusU});
                const int32_t candidate = alongX ? w * raster.nY + line.first->line : line.first->line * raster.nY + w;
                if (value > best.value || (value == best.value && candidate < best.candidate)) {
                    best.value = value;
                    best.candidate = candidate;
                    OffsetMargins& m = best.margins;
                    (alongX ? m.minusXUm : m.minusYUm) = int32_t(minusU);
                    (alongX ? m.plusXUm : m.plusYUm) = int32_t(plusU);
                    (alongX ? m.minusYUm : m.minusXUm) = int32_t(minusV);
                    (alongX ? m.plusYUm : m.plusXUm) = int32_t(plusV);
                }
                s = t;
            }
        }
    });
    return {best.candidate, best.margins};
}

} // namespace vantle::planning
