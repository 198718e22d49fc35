#pragma once
// Planning geometries whose grid meets a boundary of the wafer exactly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <utility>

#include "tests/engine/literaldiecount.h"

namespace vantle::testing {

// The offset (0 to the pitch) that puts a cell edge, or with `inset` a die's
// lower edge, at x half micrometres from the centre; none when x falls
// between the half micrometres the grid can reach.
inline std::optional<int32_t> offsetPutting(int64_t x, const literal::Planning& g, int32_t pitchUm, int32_t insetHalfUm)
{
    const int64_t twice = x + (int64_t(g.waferUm) - 2 * int64_t(g.edgeUm)) - insetHalfUm;
    if (twice % 2 != 0) return std::nullopt;
    return int32_t(((twice / 2) % pitchUm + pitchUm) % pitchUm);
}

// Geometries whose grid meets a boundary exactly: a cell or die edge on a
// notch's line or on a flat at any side whose distance from the centre is
// whole (a Pythagorean chord), often with a second flat; a cell edge on the
// usable or the wafer's circle, a cell corner on one of them or a die corner
// on the usable one.
class ContactMaker {
public:
    explicit ContactMaker(uint64_t seed) : rng_(seed) {}

    literal::Planning next()
    {
        literal::Planning g;
        const int32_t kind = between(0, 3);
        // Pythagorean numbers for the flat and the corners: a^2 + b^2 = c^2.
        const int32_t m = between(2, 30), n = between(1, m - 1);
        const int64_t aUnit = int64_t(m) * m - int64_t(n) * n, bUnit = 2 * int64_t(m) * n, cUnit = aUnit + 2 * int64_t(n) * n;
        const int32_t scale = between(std::max<int32_t>(1, int32_t(20000 / cUnit)), std::max<int32_t>(2, int32_t(300000 / cUnit)));
        g.waferUm = kind >= 1 ? int32_t(scale * cUnit) : between(100, 3000) * 100;
        g.edgeUm = chance(0.4) ? 0 : between(0, g.waferUm / 8);
        pitches(g);
        const int64_t usable = int64_t(g.waferUm) - 2 * int64_t(g.edgeUm);
        // A die's near edge, or (farDie) its far one.
        const auto putY = [&](int64_t y, bool die, bool farDie = false) {
            const int32_t inset = die ? g.scribeY + (farDie ? 2 * g.dieY : 0) : 0;
            if (const auto o = offsetPutting(y, g, g.dieY + g.scribeY, inset)) g.offY = *o;
        };
        const auto putX = [&](int64_t x, bool die, bool farDie = false) {
            const int32_t inset = die ? g.scribeX + (farDie ? 2 * g.dieX : 0) : 0;
            if (const auto o = offsetPutting(x, g, g.dieX + g.scribeX, inset)) g.offX = *o;
        };
        if (kind == 0) {  // a notch's line, y = 2 depth - wafer
            g.keepout = Keepout::Notch;
            g.keepoutUm = between(1, g.waferUm / 2);
            putY(2 * int64_t(g.keepoutUm) - g.waferUm, chance(0.5));
        } else if (kind == 1) {  // a flat at a whole distance a from the centre, its usable line a - 2 edge
            g.keepout = Keepout::Flat;
            g.keepoutUm = int32_t(scale * bUnit);
            g.side = anySide();
            const int64_t a = scale * aUnit;
            if (chance(0.3)) g.edgeUm = between(0, std::min<int32_t>(g.waferUm / 8, int32_t(a)));  // lines beyond the centre too
            // The line's coordinate: negative at the bottom and left.
            const int64_t towards = g.side == Side::Bottom || g.side == Side::Left ? -1 : 1;
            const int64_t at = towards * (chance(0.5) ? a - 2 * int64_t(g.edgeUm) : a);
            if (acrossX(g.side)) putX(at, chance(0.5), chance(0.5));
            else putY(at, chance(0.5), chance(0.5));
            if (chance(0.4)) secondary(g);
        } else if (kind == 2) {  // an edge on a circle
            const int64_t r = chance(0.5) ? usable : g.waferUm;
            putX(chance(0.5) ? r : -r, false);
            if (chance(0.5)) putY(chance(0.5) ? r : -r, false);
        } else {  // a corner on the wafer's circle, or on the usable one; even scales reach both coordinates
            if (chance(0.5) && g.waferUm > 4 * cUnit) {
                g.edgeUm = between(0, std::min<int32_t>(g.waferUm / 8, int32_t(g.waferUm / 2 - 2 * cUnit)));
                const int32_t rScale = int32_t((int64_t(g.waferUm) - 2 * g.edgeUm) / cUnit) & ~1;
                g.edgeUm = int32_t((int64_t(g.waferUm) - rScale * cUnit) / 2);
                g.waferUm = int32_t(rScale * cUnit + 2 * int64_t(g.edgeUm));
                pitches(g);
                corner(rScale * aUnit, rScale * bUnit, chance(0.5), putX, putY);
            } else {
                const int32_t even = std::max(2, scale & ~1);
                g.waferUm = int32_t(even * cUnit);
                pitches(g);
                corner(even * aUnit, even * bUnit, false, putX, putY);
            }
        }
        if (kind != 1 && chance(0.2)) {  // a keep-out line besides
            g.keepout = chance(0.5) ? Keepout::Flat : Keepout::Notch;
            g.keepoutUm = between(1, g.keepout == Keepout::Flat ? g.waferUm - 1 : g.waferUm / 2);
            if (g.keepout == Keepout::Flat) {
                g.side = anySide();
                if (chance(0.4)) secondary(g);
            }
        }
        return g;
    }

private:
    Side anySide() { return kSides[size_t(between(0, 3))]; }

    // A second flat at one of the other sides.
    void secondary(literal::Planning& g)
    {
        const Side side = kSides[(size_t(g.side) + size_t(between(1, 3))) % 4];
        g.secondary = Flat{between(1, g.waferUm - 1), side};
    }

    int32_t between(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng_); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    // Up to about 60 cells across, scribes often even, so that a die edge can meet a line.
    void pitches(literal::Planning& g)
    {
        const auto pitch = [&] { return std::max(20, int32_t(g.waferUm / 60.0 * (1 + 6 * between(0, 1000) / 1000.0))); };
        const int32_t pitchX = pitch(), pitchY = chance(0.3) ? pitchX : pitch();
        const auto scribe = [&](int32_t p) { return chance(0.3) ? 0 : 2 * between(0, p / 8); };
        g.scribeX = scribe(pitchX);
        g.scribeY = chance(0.3) ? g.scribeX : scribe(pitchY);
        g.dieX = std::max(10, pitchX - g.scribeX);
        g.dieY = std::max(10, pitchY - g.scribeY);
        g.offX = between(0, g.dieX + g.scribeX);
        g.offY = between(0, g.dieY + g.scribeY);
    }

    template <typename PutX, typename PutY>
    void corner(int64_t a, int64_t b, bool die, const PutX& putX, const PutY& putY)
    {
        if (chance(0.5)) std::swap(a, b);
        putX(chance(0.5) ? a : -a, die);
        putY(chance(0.5) ? b : -b, die);
    }

    std::mt19937_64 rng_;
};

// A point of the frame that turns the notch to the bottom, as the wafer lies.
inline std::pair<int64_t, int64_t> pointFromNotchFrame(int64_t x, int64_t y, int32_t angle)
{
    switch (angle) {
    case 0: return {x, -y};
    case 90: return {-y, x};
    case 270: return {y, x};
    default: return {x, y};
    }
}

// Geometries with a notch, up to about 80 cells across, dies from far smaller
// than the notch to larger than it, and most of them with a die or cell
// corner on a side of the V, at its apex or on the zone's circle.
inline literal::Planning notchedGeometry(std::mt19937_64& rng)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto chance = [&](double p) { return unit(rng) < p; };
    const auto between = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    literal::Planning g;
    const int32_t pitchX = int32_t(20 * std::pow(1000.0, unit(rng)));  // 20 um to 20 mm
    const int32_t pitchY = chance(0.4) ? pitchX : std::max(20, int32_t(pitchX * (0.3 + 2 * unit(rng))));
    g.waferUm = std::max(3000, int32_t(std::min(pitchX, pitchY) * between(6, 80) / 100) * 100);
    g.edgeUm = chance(0.4) ? 0 : chance(0.2) ? 1000 : between(0, std::min(3000, g.waferUm / 6));
    g.scribeX = chance(0.4) ? 0 : 2 * between(0, pitchX / 8);
    g.scribeY = chance(0.4) ? g.scribeX : 2 * between(0, pitchY / 8);
    g.dieX = std::max(10, pitchX - g.scribeX);
    g.dieY = std::max(10, pitchY - g.scribeY);
    g.offX = between(0, g.dieX + g.scribeX);
    g.offY = between(0, g.dieY + g.scribeY);
    Notch notch{90 * between(0, 3), chance(0.3) ? 0 : between(1, std::min(6000, g.waferUm / 2))};
    const int64_t apex = int64_t(g.waferUm) - 2 * kNotchDepthUm;
    // A point in the notch's frame: a side of the V, its apex, or the zone's circle (3-4-5 and 5-12-13 scaled).
    int64_t x = 0, y = -apex;
    const int kind = between(0, 3);
    if (kind == 0) {
        x = between(-2500, 2500);
        y = -apex - std::abs(x);
    } else if (kind == 2) {
        const bool small = chance(0.5);
        const int32_t scale = 2 * between(1, small ? 600 : 230);
        notch.zoneUm = (small ? 5 : 13) * scale / 2;
        x = (small ? 3 : 5) * scale * (chance(0.5) ? 1 : -1);
        y = -apex + (small ? 4 : 12) * scale * (chance(0.5) ? 1 : -1);
    }
    if (kind != 3) {
        const auto [rx, ry] = pointFromNotchFrame(x, y, notch.angle);
        const bool cell = chance(0.3);
        const int32_t insetX = cell ? 0 : g.scribeX, insetY = cell ? 0 : g.scribeY;
        const int64_t sizeX = chance(0.5) ? 0 : 2 * int64_t(cell ? g.dieX + g.scribeX : g.dieX);
        const int64_t sizeY = chance(0.5) ? 0 : 2 * int64_t(cell ? g.dieY + g.scribeY : g.dieY);
        if (const auto o = offsetPutting(rx - sizeX, g, g.dieX + g.scribeX, insetX)) g.offX = *o;
        if (const auto o = offsetPutting(ry - sizeY, g, g.dieY + g.scribeY, insetY)) g.offY = *o;
    }
    if (chance(0.25)) {  // a keep-out line at the notch, in half the cases on the edges through the point
        g.keepout = Keepout::Notch;
        g.keepoutUm = between(1, g.waferUm / 2);
        const int64_t through = (y + g.waferUm) / 2;
        if (kind != 3 && (y + g.waferUm) % 2 == 0 && through >= 1 && through <= g.waferUm / 2 && chance(0.5))
            g.keepoutUm = int32_t(through);
    }
    g.notch = notch;
    return g;
}

} // namespace vantle::testing
