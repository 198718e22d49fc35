#pragma once
// The whole-chip count done the long way, cell by cell with all four corners,
// as it is defined. The engine is checked against it, and the benchmarks time
// it. The arithmetic model is a parameter, to show what a different one gives.
// The same for the planning count: a die inset in its pitch cell, keep-out
// lines, and the cells that reach into the usable region or across the rim.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/count.h"
#include "engine/diecount.h"
#include "platform/numeric.h"

namespace vantle::literal {

// Extended arithmetic, 48-bit stores: the program's model.
struct Model48 {
    using Real = Extended;
    static Real store(Real v) { return roundToReal48(v); }
    static constexpr Real milli = kMilli;
};

// Extended arithmetic, nothing rounded on store.
struct ModelExtended {
    using Real = Extended;
    static Real store(Real v) { return v; }
    static constexpr Real milli = kMilli;
};

// Plain 64-bit binary floating point.
struct ModelDouble {
    using Real = double;
    static Real store(Real v) { return v; }
    static constexpr Real milli = 0.001;
};

template <typename M>
struct Grid {
    using Real = typename M::Real;
    Real px = 0, py = 0, ox = 0, oy = 0;
    Real ix = 0, iy = 0;  // the die's inset in its cell: half the scribe
    Real dx = 0, dy = 0;  // the die: the pitch less the scribe
    int32_t cols = 0, rows = 0;
    bool fitsChipMap() const { return cols <= kChipMapSize && rows <= kChipMapSize; }
};

template <typename M>
Grid<M> makeGrid(int32_t chipSizeXUm, int32_t chipSizeYUm, int32_t offsetXUm, int32_t offsetYUm,
                 typename M::Real effectiveWaferSize)
{
    using Real = typename M::Real;
    Grid<M> g;
    g.px = M::store(Real(chipSizeXUm) * M::milli);
    g.py = M::store(Real(chipSizeYUm) * M::milli);
    g.ox = M::store(Real(offsetXUm) * M::milli);
    g.oy = M::store(Real(offsetYUm) * M::milli);
    g.dx = g.px;
    g.dy = g.py;
    g.cols = int32_t(std::trunc(effectiveWaferSize / g.px));
    g.rows = int32_t(std::trunc(effectiveWaferSize / g.py));
    return g;
}

// Column i: writes 1 for every whole chip into cells (when given), returns their number.
template <typename M>
int32_t countColumn(const Grid<M>& g, int32_t i, typename M::Real radius, uint8_t* cells)
{
    using Real = typename M::Real;
    const Real R = radius;
    const auto distance = [&](Real x, Real y) {
        const Real dx = R - x;
        const Real dy = R - y;
        return M::store(std::sqrt(dx * dx + dy * dy));
    };
    int32_t whole = 0;
    for (int32_t j = 1; j <= g.rows; ++j) {
        const Real x1 = g.ox + (g.px * Real(i - 1) + g.ix);
        const Real x2 = g.ox + ((g.px * Real(i - 1) + g.ix) + g.dx);
        const Real y1 = g.oy + (g.py * Real(j - 1) + g.iy);
        const Real y2 = g.oy + ((g.py * Real(j - 1) + g.iy) + g.dy);
        if (distance(x1, y1) <= R && distance(x2, y1) <= R && distance(x1, y2) <= R && distance(x2, y2) <= R) {
            ++whole;
            if (cells) cells[j - 1] = 1;
        }
    }
    return whole;
}

// The whole count: 0 for a grid larger than the map; else clears the block, then fills it.
template <typename M>
int32_t count(const Grid<M>& g, typename M::Real radius, const MapBlock* block = nullptr)
{
    if (!g.fitsChipMap()) return 0;
    if (block && g.rows > 0)
        for (int32_t i = 1; i <= g.cols; ++i) std::memset(block->column(i), 0, size_t(g.rows));
    int32_t whole = 0;
    for (int32_t i = 1; i <= g.cols; ++i) whole += countColumn(g, i, radius, block ? block->column(i) : nullptr);
    return whole;
}

inline Grid<Model48> makeGrid48(const CountInput& in)
{
    return makeGrid<Model48>(in.chipSizeXUm, in.chipSizeYUm, in.offsetXUm, in.offsetYUm, in.effectiveWaferSize);
}

// The planning count's grid: pitch = die + scribe, the die inset by half the scribe.
inline Grid<Model48> makePlanningGrid(const DieCountInput& in)
{
    using M = Model48;
    Grid<M> g = makeGrid<M>(in.dieXUm + in.scribeXUm, in.dieYUm + in.scribeYUm, in.offsetXUm, in.offsetYUm,
                            in.wafer.usableSize);
    g.ix = M::store(Extended(in.scribeXUm) * kHalfMilli);
    g.iy = M::store(Extended(in.scribeYUm) * kHalfMilli);
    g.dx = M::store(Extended(in.dieXUm) * M::milli);
    g.dy = M::store(Extended(in.dieYUm) * M::milli);
    return g;
}

enum class DieStatus { Outside, Whole, Partial };

struct Cell {
    DieStatus status = DieStatus::Outside;
    bool acrossEdge = false;
};

// Cell (i, j) of the planning grid, any i and j, from the definitions.
inline Cell classify(const Grid<Model48>& g, const WaferOutline& w, int32_t i, int32_t j)
{
    using M = Model48;
    const Extended R = w.usableRadius, Rp = w.waferRadius;
    const Extended none = -std::numeric_limits<Extended>::infinity();
    const Extended lineY = w.usableLine ? M::store(R - *w.usableLine) : none;
    const Extended waferLineY = w.waferLine ? M::store(R - *w.waferLine) : none;
    const auto distance = [&](Extended x, Extended y) {
        const Extended dx = R - x;
        const Extended dy = R - y;
        return M::store(std::sqrt(dx * dx + dy * dy));
    };
    const auto allCornersWithin = [&](Extended x1, Extended x2, Extended y1, Extended y2, Extended radius) {
        return distance(x1, y1) <= radius && distance(x2, y1) <= radius && distance(x1, y2) <= radius &&
               distance(x2, y2) <= radius;
    };
    // The point of the cell above the line that lies nearest the centre.
    const auto cellReaches = [&](Extended x1, Extended x2, Extended y1, Extended y2, Extended line, Extended radius) {
        if (!(y2 > line)) return false;
        const Extended low = std::max(y1, line);
        const Extended nx = std::max(std::max(x1 - R, R - x2), Extended(0));
        const Extended ny = std::max(std::max(low - R, R - y2), Extended(0));
        return M::store(std::sqrt(nx * nx + ny * ny)) < radius;
    };
    const Extended cx1 = g.ox + g.px * Extended(i - 1), cx2 = g.ox + (g.px * Extended(i - 1) + g.px);
    const Extended cy1 = g.oy + g.py * Extended(j - 1), cy2 = g.oy + (g.py * Extended(j - 1) + g.py);
    const Extended dx1 = g.ox + (g.px * Extended(i - 1) + g.ix), dx2 = g.ox + ((g.px * Extended(i - 1) + g.ix) + g.dx);
    const Extended dy1 = g.oy + (g.py * Extended(j - 1) + g.iy), dy2 = g.oy + ((g.py * Extended(j - 1) + g.iy) + g.dy);

    Cell c;
    if (allCornersWithin(dx1, dx2, dy1, dy2, R) && dy1 >= lineY)
        c.status = DieStatus::Whole;
    else if (cellReaches(cx1, cx2, cy1, cy2, lineY, R))
        c.status = DieStatus::Partial;
    const bool onWafer = allCornersWithin(cx1, cx2, cy1, cy2, Rp) && cy1 >= waferLineY;
    c.acrossEdge = cellReaches(cx1, cx2, cy1, cy2, waferLineY, Rp) && !onWafer;
    return c;
}

// Every cell whose index lies in the range, with the map of cells 0..cols+1 by 0..rows+1.
inline DieCounts countDies(const DieCountInput& in, int32_t lo, int32_t hi, const MapBlock* block = nullptr)
{
    const Grid<Model48> g = makePlanningGrid(in);
    DieCounts counts;
    if (!g.fitsChipMap()) return counts;
    for (int32_t i = lo; i <= hi; ++i)
        for (int32_t j = lo; j <= hi; ++j) {
            const Cell c = classify(g, in.wafer, i, j);
            counts.whole += c.status == DieStatus::Whole;
            counts.partial += c.status == DieStatus::Partial;
            counts.edge += c.acrossEdge;
            if (block && i >= 0 && i <= g.cols + 1 && j >= 0 && j <= g.rows + 1)
                block->column(i + 1)[j] = c.status == DieStatus::Whole     ? kWholeDie
                                          : c.status == DieStatus::Partial ? kPartialDie
                                                                           : 0;
        }
    return counts;
}

} // namespace vantle::literal
