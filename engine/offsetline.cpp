#include "engine/offsetline.h"

#include <algorithm>
#include <cmath>

#include "engine/cornertest.h"
#include "engine/runsearch.h"
#include "platform/checked.h"

namespace vantle {

namespace {

// A double as a search's starting point within lo..hi (NaN gives lo).
int32_t hint(double v, int32_t lo, int32_t hi)
{
    if (!(v >= lo)) return lo;
    if (!(v <= hi)) return hi;
    return int32_t(v);
}

} // namespace

// Why a line can be counted by step functions. Along the line only the Y
// offset moves, and every step that turns it into a corner test is monotone
// (not strictly): the offset's product with 0.001 and its store, the sums
// oy + t and oy + (t + py), R minus them, the squares of the reaches, their
// sum, the root, its store and the comparison. So with the edges
// gn = R - (oy + t) and gf = R - (oy + (t + py)) of row r, and P(v) the test
// of the column's X reach with a Y reach v, which holds from v = 0 up to some
// bound:
//   whole  <=>  P(|gn|) and P(|gf|)  <=>  (gn <= 0 or P(gn)) and (gf >= 0 or P(-gf))
// because gf <= gn (py > 0) and P(0) holds for every column that has a whole
// cell at all. The first test only gets truer as r or oy grows, the second
// only falser. So each column's whole rows at one candidate form one run
// [u, d], both ends fall (or stay) along the line, and each row is whole on
// one interval of candidates, found by a search. The line's counts are the
// sum of those intervals. This needs py > 0 and offsets that do not fall
// along the line; anything else is counted candidate by candidate.
OffsetLineCounter::OffsetLineCounter(const OffsetLineInput& in)
    : in_(in),
      grid_(makeChipGrid(in.chipSizeXUm, in.chipSizeYUm, 0, 0, in.effectiveWaferSize)),
      within_(in.effectiveWaferRadius)
{
    const int32_t n = std::max(in.points, 0);
    oy_.resize(size_t(n));
    oyD_.resize(size_t(n));
    for (int32_t j = 0; j < n; ++j) {
        oy_[size_t(j)] = Real48(checkedMul(j, in.stepYUm) * kMilli);
        oyD_[size_t(j)] = double(oy_[size_t(j)]);
    }
    counts_.assign(size_t(n), 0);
    changes_.assign(size_t(n) + 1, 0);
    stepFunctions_ = grid_.py > 0 && in.stepYUm >= 0;
    limit_ = within_.largestSquare();
    lastU1_.assign(size_t(std::max(grid_.cols, 0)), -1);
    lastDn_.assign(size_t(std::max(grid_.cols, 0)), -1);
}

bool OffsetLineCounter::countsAnyCell() const
{
    return !counts_.empty() && grid_.fitsChipMap() && grid_.cols >= 1 && grid_.rows >= 1;
}

bool OffsetLineCounter::countsEachCandidate() const { return !stepFunctions_ && countsAnyCell(); }

const std::vector<int32_t>& OffsetLineCounter::count(int32_t offsetXUm)
{
    std::fill(counts_.begin(), counts_.end(), 0);
    if (!countsAnyCell()) return counts_;
    const Extended ox = Real48(offsetXUm * kMilli);
    if (!stepFunctions_) {
        countOneByOne(ox);
        return counts_;
    }
    std::fill(changes_.begin(), changes_.end(), 0);
    always_ = 0;
    // A bound on every length the tests of this line form: the radius, an
    // offset plus a row's far edge, a column's reach.
    const double A = std::fabs(double(in_.effectiveWaferRadius)) + double(oy_.back()) +
                     double(grid_.py) * (grid_.rows + 1) + std::fabs(double(in_.effectiveWaferRadius)) +
                     std::fabs(double(ox)) + std::fabs(double(grid_.px)) * (grid_.cols + 1);
    const double limit = limit_ ? double(*limit_) : 0;
    margins_ = {A * 0x1p-40, limit - A * A * 0x1p-40, limit + A * A * 0x1p-40};
    drift_ = !lastOx_ ? 0 : ox > *lastOx_ ? 1 : ox < *lastOx_ ? -1 : 0;
    lastOxD_ = lastOx_ ? double(*lastOx_) : 0;
    for (int32_t i = 1; i <= grid_.cols; ++i) addColumn(i, ox);
    lastOx_ = ox;
    int32_t running = always_;
    for (size_t j = 0; j < counts_.size(); ++j) counts_[j] = running += changes_[j];
    return counts_;
}

void OffsetLineCounter::countOneByOne(Extended ox)
{
    ChipGrid grid = grid_;
    grid.ox = ox;
    for (size_t j = 0; j < counts_.size(); ++j) {
        grid.oy = oy_[j];
        counts_[j] = countWholeChipsOnGrid(grid, in_.effectiveWaferRadius);
    }
}

// Whether each test of column i got only truer (1) or only falser (-1) since
// the last line, or either (0). A column wholly left of the centre at both X
// offsets has its reach R - (near edge) shrink as the offset grows; wholly
// right of it, its reach (far edge) - R grows. A smaller reach only lets more
// cells pass. Decided in doubles clear of the centre by the margin.
int OffsetLineCounter::changeSinceLastLine(int32_t i, double oxd, double pxd, double nearX, double rd, double nearZero) const
{
    if (drift_ == 0 || lastU1_[size_t(i - 1)] < 0) return 0;
    const double lower = std::min(oxd, lastOxD_), upper = std::max(oxd, lastOxD_);
    if (upper + (nearX + pxd) <= rd - nearZero) return drift_;  // left of the centre at both
    if (lower + nearX >= rd + nearZero) return -drift_;         // right of it at both
    return 0;
}

namespace {

// What the tests of a column read of its line.
struct LineTests {
    Extended R, py, px;
    int32_t rows, n, stepYUm;
    const Extended* oy;  // the stored Y offset of each candidate
    const double* oyD;   // the same in doubles
    double nearZero, passes, fails;
    bool hasLimit;
    const WithinRadius& within;
};

// The tests of one column at the line's candidates: the exact corner tests
// of a row's near and far edge, and the same in plain double arithmetic
// first, trusted only where they clear 0 or the threshold by far more than
// the two arithmetics can differ: every length involved is at most A (see
// count), every sum of squares at most 2 A^2, so the double results lie
// within 2^-46 A and 2^-46 A^2 of the extended ones, and the margins are
// 2^-40 A and 2^-40 A^2.
class Column {
public:
    Column(const LineTests& line, int32_t i, Extended ox)
        : line_(line), i_(i), ox_(ox), rows(line.rows), n(line.n), rd(double(line.R)), pd(double(line.py)),
          pxd(double(line.px)), oxd(double(ox)), nearX(pxd * (i - 1))
    {
        const double reachXd = std::max(std::fabs(rd - (oxd + nearX)), std::fabs(rd - (oxd + (nearX + pxd))));
        rx2d_ = reachXd * reachXd;
    }

    // No row of the column is ever whole unless its X reach alone passes.
    bool xReachPasses()
    {
        const int c = line_.hasLimit ? clear(0) : -1;
        return c == 1 || (c < 0 && P(0));
    }
    bool low(int32_t r, int32_t j)  // the near edge is not too far below the centre
    {
        if (line_.hasLimit) {
            const double g = rd - (line_.oyD[j - 1] + pd * (r - 1));
            if (g <= -line_.nearZero) return true;
            if (g >= line_.nearZero)
                if (const int c = clear(g); c >= 0) return c == 1;
        }
        const Extended gn = line_.R - (line_.oy[j - 1] + line_.py * Extended(r - 1));
        return gn <= 0 || P(gn);
    }
    bool high(int32_t r, int32_t j)  // the far edge is not too far above it
    {
        if (line_.hasLimit) {
            const double g = rd - (line_.oyD[j - 1] + (pd * (r - 1) + pd));
            if (g >= line_.nearZero) return true;
            if (g <= -line_.nearZero)
                if (const int c = clear(-g); c >= 0) return c == 1;
        }
        const Extended gf = line_.R - (line_.oy[j - 1] + (line_.py * Extended(r - 1) + line_.py));
        return gf >= 0 || P(-gf);
    }

    // Where plain arithmetic puts the run's ends and each row's change of
    // state: only hints for the exact searches, which start there.
    void prepareHints()
    {
        reach_ = std::sqrt(std::max(0.0, rd * rd - rx2d_));
        perRow_ = 1 / pd;
        perCandidate_ = line_.stepYUm > 0 ? 1000.0 / line_.stepYUm : 0;
    }
    int32_t lowRowNear(int32_t j) const { return hint((rd - reach_ - line_.oyD[j - 1]) * perRow_ + 2, 1, rows + 1); }
    int32_t highRowNear(int32_t j) const { return hint((rd + reach_ - line_.oyD[j - 1]) * perRow_, 0, rows); }
    int32_t lowFromNear(int32_t row) const { return hint((rd - reach_ - pd * (row - 1)) * perCandidate_ + 2, 1, n + 1); }
    int32_t highToNear(int32_t row) const { return hint((rd + reach_ - pd * row) * perCandidate_ + 1, 0, n); }

private:
    // The column's X reach in extended arithmetic, formed when a test needs it.
    bool P(Extended v)
    {
        if (!reachX2_) {
            const Extended reachX = edgeReach(line_.px, ox_, i_, line_.R);
            reachX2_ = reachX * reachX;
        }
        return line_.within.squared(*reachX2_ + v * v);
    }
    int clear(double reach) const  // 1 pass, 0 fail, -1 too close to tell
    {
        const double sum = rx2d_ + reach * reach;
        return sum <= line_.passes ? 1 : sum >= line_.fails ? 0 : -1;
    }

    const LineTests& line_;
    int32_t i_;
    Extended ox_;
    std::optional<Extended> reachX2_;
    double rx2d_ = 0, reach_ = 0, perRow_ = 0, perCandidate_ = 0;

public:
    const int32_t rows, n;
    const double rd, pd, pxd, oxd, nearX;
};

struct RunEnds {
    int32_t u1, dn;  // the run's first row at the line's first candidate, its last at the line's last
};

// rows + 1 and 0 stand for none. From the last line's ends, where the tests
// only got truer or only got falser since (carry, see changeSinceLastLine),
// one test each usually confirms them.
RunEnds runEnds(Column& c, int carry, int32_t lastU1, int32_t lastDn)
{
    const int32_t rows = c.rows, n = c.n;
    const auto lowAt = [&](int32_t j) { return [&, j](int32_t row) { return c.low(row, j); }; };
    const auto highAt = [&](int32_t j) { return [&, j](int32_t row) { return c.high(row, j); }; };
    int32_t u1, dn;
    if (carry > 0 && lastU1 >= 1) {  // low(lastU1, 1) still holds
        u1 = lastU1 == 1 || !c.low(lastU1 - 1, 1) ? lastU1 : firstTrue(lowAt(1), 1, lastU1 - 1, lastU1 - 1);
    } else if (carry < 0 && lastU1 >= 1) {  // low(lastU1 - 1, 1) still fails
        u1 = lastU1 > rows || c.low(lastU1, 1) ? lastU1 : firstTrue(lowAt(1), lastU1 + 1, rows + 1, lastU1 + 1);
    } else {
        u1 = firstTrue(lowAt(1), 1, rows + 1, c.lowRowNear(1));
    }
    if (carry > 0 && lastDn >= 0) {  // high(lastDn, n) still holds
        dn = lastDn == rows || !c.high(lastDn + 1, n) ? lastDn : lastTrue(highAt(n), lastDn + 1, rows, lastDn + 1);
    } else if (carry < 0 && lastDn >= 0) {  // high(lastDn + 1, n) still fails
        dn = lastDn < 1 || c.high(lastDn, n) ? lastDn : lastTrue(highAt(n), 0, lastDn - 1, lastDn - 1);
    } else {
        dn = lastTrue(highAt(n), 0, rows, c.highRowNear(n));
    }
    return {u1, dn};
}

// What each candidate adds to the one before: a row whole at candidates from..to.
struct Changes {
    std::vector<int32_t>& at;
    void mark(int32_t from, int32_t to)
    {
        ++at[size_t(from - 1)];
        --at[size_t(to)];
    }
};

// Rows u1..dn are whole all along (they add to `always`). Below them each
// row joins at some candidate, later the lower the row, until a row never
// does; above them each leaves at some candidate, earlier the higher the row.
void addAroundRun(Column& c, RunEnds run, int32_t& always, Changes changes)
{
    const int32_t n = c.n;
    always += run.dn - run.u1 + 1;
    for (int32_t row = run.u1 - 1; row >= 1; --row) {
        const int32_t from = firstTrue([&](int32_t j) { return c.low(row, j); }, 1, n + 1, c.lowFromNear(row));
        if (from > n) break;
        changes.mark(from, n);
    }
    for (int32_t row = run.dn + 1; row <= c.rows; ++row) {
        const int32_t to = lastTrue([&](int32_t j) { return c.high(row, j); }, 0, n, c.highToNear(row));
        if (to < 1) break;
        changes.mark(1, to);
    }
}

// A run too short to be whole all along: each row of un..d1 for an interval.
void addShortRun(Column& c, RunEnds run, Changes changes)
{
    const int32_t n = c.n;
    const int32_t d1 = lastTrue([&](int32_t row) { return c.high(row, 1); }, 0, c.rows, c.highRowNear(1));
    const int32_t un = firstTrue([&](int32_t row) { return c.low(row, n); }, 1, run.u1, std::min(run.u1, c.lowRowNear(n)));
    for (int32_t row = un; row <= d1; ++row) {
        // low(row, n) holds as row >= un, high(row, 1) as row <= d1.
        const int32_t from =
            row >= run.u1 ? 1 : firstTrue([&](int32_t j) { return c.low(row, j); }, 1, n, c.lowFromNear(row));
        const int32_t to =
            row <= run.dn ? n : lastTrue([&](int32_t j) { return c.high(row, j); }, 1, n, c.highToNear(row));
        if (from <= to) changes.mark(from, to);
    }
}

} // namespace

void OffsetLineCounter::addColumn(int32_t i, Extended ox)
{
    const LineTests line{in_.effectiveWaferRadius, grid_.py, grid_.px, grid_.rows, int32_t(oy_.size()), in_.stepYUm,
                         oy_.data(), oyD_.data(), margins_.nearZero, margins_.passes, margins_.fails,
                         limit_.has_value(), within_};
    Column column(line, i, ox);
    int32_t& lastU1 = lastU1_[size_t(i - 1)];
    int32_t& lastDn = lastDn_[size_t(i - 1)];
    if (!column.xReachPasses()) {
        lastU1 = lastDn = -1;
        return;
    }
    column.prepareHints();
    const int carry = changeSinceLastLine(i, column.oxd, column.pxd, column.nearX, column.rd, margins_.nearZero);
    const RunEnds run = runEnds(column, carry, lastU1, lastDn);
    lastU1 = run.u1;
    lastDn = run.dn;
    if (run.u1 <= run.dn) addAroundRun(column, run, always_, {changes_});
    else addShortRun(column, run, {changes_});
}

} // namespace vantle
