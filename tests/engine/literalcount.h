#pragma once
// The whole-chip count done the long way, cell by cell with all four corners,
// as it is defined. The engine is checked against it, and the benchmarks time
// it. The arithmetic model is a parameter, to show what a different one gives.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/count.h"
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

} // namespace vantle::literal
