#pragma once
// The notch done the long way, as the wafer lies: the apex P on a radius
// 1 mm inside the rim, the V the points p whose distance s = (p - P).u
// outwards along that radius exceeds |t|, t = (p - P).v across it, the zone
// the disc around P. Whether a box shares area with a region less the closed
// V and zone is found by halving the box until a part of it lies wholly
// outside, or a point strictly inside, the region; at contacts that leave no
// room for either in a few dozen halvings it stays undecided.
#include <cstdint>
#include <optional>

namespace vantle::literal {

using Int128 = __int128;

struct NotchPlace {
    Int128 px = 0, py = 0, ux = 0, uy = 0, zone = 0;

    // Angle 0 top, 90 right, 180 bottom, 270 left, of a wafer of this radius.
    NotchPlace(int32_t angle, Int128 waferRadius, Int128 zoneRadius) : zone(zoneRadius)
    {
        const Int128 apex = waferRadius - 2000;
        ux = angle == 90 ? 1 : angle == 270 ? -1 : 0;
        uy = angle == 0 ? 1 : angle == 180 ? -1 : 0;
        px = apex * ux;
        py = apex * uy;
    }
    Int128 s(Int128 x, Int128 y, Int128 scale) const { return (x - px * scale) * ux + (y - py * scale) * uy; }
    Int128 t(Int128 x, Int128 y, Int128 scale) const { return -(x - px * scale) * uy + (y - py * scale) * ux; }
    // How far the point lies inward of the centre along -u, the coordinate of a keep-out line at the notch.
    Int128 inward(Int128 x, Int128 y) const { return -(x * ux + y * uy); }
    Int128 apexDistance2(Int128 x, Int128 y, Int128 scale) const
    {
        return (x - px * scale) * (x - px * scale) + (y - py * scale) * (y - py * scale);
    }
};

struct NotchBox {
    Int128 x1, y1, x2, y2;
};

inline Int128 absolute(Int128 v) { return v < 0 ? -v : v; }
inline Int128 nearestTo(Int128 v, Int128 lo, Int128 hi) { return v < lo ? lo : v > hi ? hi : v; }

// Whether the open box and the open V share area: the largest s in the box
// exceeds the least |t|.
inline bool boxInV(const NotchBox& b, const NotchPlace& n)
{
    Int128 sMax = 0, tLo = 0, tHi = 0;
    bool first = true;
    for (const Int128 x : {b.x1, b.x2})
        for (const Int128 y : {b.y1, b.y2}) {
            const Int128 s = n.s(x, y, 1), t = n.t(x, y, 1);
            sMax = first || s > sMax ? s : sMax;
            tLo = first || t < tLo ? t : tLo;
            tHi = first || t > tHi ? t : tHi;
            first = false;
        }
    const Int128 leastT = tLo < 0 && tHi > 0 ? 0 : (absolute(tLo) < absolute(tHi) ? absolute(tLo) : absolute(tHi));
    return sMax > leastT;
}

inline bool boxInZone(const NotchBox& b, const NotchPlace& n)
{
    if (n.zone == 0) return false;
    return n.apexDistance2(nearestTo(n.px, b.x1, b.x2), nearestTo(n.py, b.y1, b.y2), 1) < n.zone * n.zone;
}

enum class Meets { No, Yes, Undecided };

// The open disc of `radius` around the centre beyond the keep-out line at the
// notch (inward > line), less the closed V and, with `zone`, the closed zone.
struct NotchedRegion {
    Int128 radius;
    std::optional<Int128> line;
    NotchPlace notch;
    bool zone;

    bool strictlyInside(Int128 x, Int128 y, Int128 scale) const
    {
        if (x * x + y * y >= radius * radius * scale * scale) return false;
        if (line && notch.inward(x, y) <= *line * scale) return false;
        if (notch.s(x, y, scale) >= absolute(notch.t(x, y, scale))) return false;
        return !zone || notch.zone == 0 || notch.apexDistance2(x, y, scale) > notch.zone * notch.zone * scale * scale;
    }

    // The box lies at scale 2^depth.
    Meets meets(const NotchBox& b, int depth, int& budget) const
    {
        const Int128 k = Int128(1) << depth;
        const Int128 gx = nearestTo(0, b.x1, b.x2), gy = nearestTo(0, b.y1, b.y2);
        if (gx * gx + gy * gy >= radius * radius * k * k) return Meets::No;
        bool inV = true, inZone = zone && notch.zone > 0, behindLine = line.has_value();
        for (const Int128 x : {b.x1, b.x2})
            for (const Int128 y : {b.y1, b.y2}) {
                inV = inV && notch.s(x, y, k) >= absolute(notch.t(x, y, k));
                inZone = inZone && notch.apexDistance2(x, y, k) <= notch.zone * notch.zone * k * k;
                behindLine = behindLine && notch.inward(x, y) <= *line * k;
            }
        if (inV || inZone || behindLine) return Meets::No;
        if (strictlyInside(b.x1 + b.x2, b.y1 + b.y2, 2 * k)) return Meets::Yes;
        if (depth >= 30 || --budget < 0) return Meets::Undecided;
        const Int128 mx = b.x1 + b.x2, my = b.y1 + b.y2;
        const NotchBox parts[] = {{2 * b.x1, 2 * b.y1, mx, my}, {mx, 2 * b.y1, 2 * b.x2, my},
                                  {2 * b.x1, my, mx, 2 * b.y2}, {mx, my, 2 * b.x2, 2 * b.y2}};
        bool undecided = false;
        for (const NotchBox& part : parts) {
            const Meets m = meets(part, depth + 1, budget);
            if (m == Meets::Yes) return m;
            undecided = undecided || m == Meets::Undecided;
        }
        return undecided ? Meets::Undecided : Meets::No;
    }

    Meets meets(const NotchBox& b) const
    {
        int budget = 4000;
        return meets(b, 0, budget);
    }
};

} // namespace vantle::literal
