#include "engine/notchgeometry.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/rootsign.h"

namespace vantle {

namespace {

struct Point {
    int64_t x, y;
};

// A convex polygon, anticlockwise: a box clipped by a line and a side of the V.
struct Polygon {
    std::array<Point, 8> p{};
    int n = 0;
    void add(Point q) { p[size_t(n++)] = q; }
    Point at(int k) const { return p[size_t(k % n)]; }
};

// The closed side a x + b y + c >= 0, with a and b from -1, 0, 1.
struct HalfPlane {
    int64_t a, b, c;
    Int128 at(Point q) const { return Int128(a) * q.x + Int128(b) * q.y + c; }
};

Polygon boxPolygon(const Box& b) { return {{{{b.x1, b.y1}, {b.x2, b.y1}, {b.x2, b.y2}, {b.x1, b.y2}}}, 4}; }

// A side of the V crosses only edges along the axes, and a horizontal line
// only vertical ones, so every crossing lies on whole half micrometres.
Polygon clip(const Polygon& in, const HalfPlane& h)
{
    Polygon out;
    for (int k = 0; k < in.n; ++k) {
        const Point p = in.at(k), q = in.at(k + 1);
        const Int128 fp = h.at(p), fq = h.at(q);
        if (fp >= 0) out.add(p);
        if ((fp > 0 && fq < 0) || (fp < 0 && fq > 0))
            out.add({p.x + int64_t(Int128(q.x - p.x) * fp / (fp - fq)), p.y + int64_t(Int128(q.y - p.y) * fp / (fp - fq))});
    }
    return out;
}

Int128 cross(Point o, Point p, Point q) { return Int128(p.x - o.x) * (q.y - o.y) - Int128(p.y - o.y) * (q.x - o.x); }
Int128 square(Int128 v) { return v * v; }
Int128 norm(Point p) { return square(p.x) + square(p.y); }

Int128 twiceArea(const Polygon& poly)
{
    Int128 sum = 0;
    for (int k = 0; k < poly.n; ++k) sum += cross({0, 0}, poly.at(k), poly.at(k + 1));
    return sum;
}

bool inClosed(const Polygon& poly, Point q)
{
    for (int k = 0; k < poly.n; ++k)
        if (cross(poly.at(k), poly.at(k + 1), q) < 0) return false;
    return true;
}

// Whether some point of the segment lies strictly inside the circle around the centre.
bool segmentEntersCircle(Point p, Point q, int64_t radius)
{
    const Point d{q.x - p.x, q.y - p.y};
    const Int128 r2 = square(radius), along = -(Int128(p.x) * d.x + Int128(p.y) * d.y), length2 = norm(d);
    if (along <= 0) return norm(p) < r2;
    if (along >= length2) return norm(q) < r2;
    return norm(p) * length2 - square(along) < r2 * length2;
}

// On the circle of `radius` the squared distance from the apex, less the
// zone's square, is radius^2 + apex^2 - zone^2 + 2 apex y, rising with y.
Int128 onCircleBase(int64_t radius, const NotchShape& n) { return square(radius) + square(n.apex) - square(n.zone); }

// Whether the edge p..q crosses the circle at a point outside the closed zone.
// Edges run along the axes or at 45 degrees: with the unit step e, the
// points p + t e, t = (m +- sqrt(q)) / |e|^2, lie on the circle.
bool crossesOutsideZone(Point p, Point q, int64_t radius, const NotchShape& n)
{
    const int64_t dx = q.x - p.x, dy = q.y - p.y, length = std::max(std::abs(dx), std::abs(dy));
    if (length == 0) return false;
    const int64_t ex = dx / length, ey = dy / length;
    const Int128 den = ex * ex + ey * ey;
    const Int128 m = -(Int128(p.x) * ex + Int128(p.y) * ey);
    const Int128 root2 = m * m - den * (norm(p) - square(radius));
    if (root2 < 0) return false;
    const Int128 a2 = 2 * Int128(n.apex);
    const Int128 base = den * (onCircleBase(radius, n) + a2 * p.y) + a2 * ey * m;
    for (const int s : {1, -1}) {
        if (signOf(m, s, root2) < 0 || signOf(Int128(length) * den - m, -s, root2) < 0) continue;
        if (signOf(base, a2 * ey * s, root2) > 0) return true;
    }
    return false;
}

// Whether the open polygon shares area with the open disc, outside the closed
// zone when one is given. The squared distance from the apex is convex, so it
// exceeds the zone's somewhere on the closed part of the polygon in the disc
// exactly when it does at one of that part's extreme points: a corner of the
// polygon in the disc, or a point on the circle, of which the highest count:
// the circle's top or where it crosses an edge.
bool meetsOutsideZone(const Polygon& poly, int64_t radius, const NotchShape* zone)
{
    if (poly.n < 3 || twiceArea(poly) <= 0) return false;
    bool entered = inClosed(poly, {0, 0});
    for (int k = 0; k < poly.n && !entered; ++k) entered = segmentEntersCircle(poly.at(k), poly.at(k + 1), radius);
    if (!entered) return false;
    if (!zone || zone->zone == 0) return true;
    const Int128 r2 = square(radius), z2 = square(zone->zone);
    for (int k = 0; k < poly.n; ++k) {
        const Point v = poly.at(k);
        if (norm(v) <= r2 && square(v.x) + square(Int128(v.y) + zone->apex) > z2) return true;
    }
    if (inClosed(poly, {0, radius}) && square(Int128(radius) + zone->apex) > z2) return true;
    for (int k = 0; k < poly.n; ++k)
        if (crossesOutsideZone(poly.at(k), poly.at(k + 1), radius, *zone)) return true;
    return false;
}

} // namespace

NotchShape notchShape(int64_t waferRadius, const Notch& notch)
{
    return {notch.angle, waferRadius - 2 * int64_t(kNotchDepthUm), 2 * int64_t(notch.zoneUm)};
}

Box toNotchFrame(const Box& b, int32_t angle)
{
    switch (angle) {
    case 0: return {b.x1, -b.y2, b.x2, -b.y1};
    case 90: return {b.y1, -b.x2, b.y2, -b.x1};
    case 270: return {b.y1, b.x1, b.y2, b.x2};
    default: return b;
    }
}

Box fromNotchFrame(const Box& b, int32_t angle)
{
    switch (angle) {
    case 90: return {-b.y2, b.x1, -b.y1, b.x2};
    default: return toNotchFrame(b, angle);  // the others turn back by themselves
    }
}

bool overlapsV(const Box& b, const NotchShape& n)
{
    const int64_t nearestX = b.x1 < 0 && b.x2 > 0 ? 0 : std::min(std::abs(b.x1), std::abs(b.x2));
    return b.y1 + nearestX < -n.apex;
}

bool overlapsZone(const Box& b, const NotchShape& n)
{
    if (n.zone == 0) return false;
    const int64_t x = std::clamp<int64_t>(0, b.x1, b.x2), y = std::clamp<int64_t>(-n.apex, b.y1, b.y2);
    return square(x) + square(Int128(y) + n.apex) < square(n.zone);
}

bool sharesArea(const Box& b, const OpenDisc& d, const NotchShape& n, NotchCut cut)
{
    Polygon box = boxPolygon(b);
    if (d.lineY) box = clip(box, {0, 1, -*d.lineY});
    if (cut == NotchCut::None) return meetsOutsideZone(box, d.radius, nullptr);
    const NotchShape* zone = cut == NotchCut::VAndZone ? &n : nullptr;
    // Outside the closed V: on or right of x + y = -apex, or on or left of -x + y = -apex.
    return meetsOutsideZone(clip(box, {1, 1, n.apex}), d.radius, zone) ||
           meetsOutsideZone(clip(box, {-1, 1, n.apex}), d.radius, zone);
}

bool withinClosedDisc(const Box& b, int64_t radius)
{
    const int64_t x = std::max(std::abs(b.x1), std::abs(b.x2)), y = std::max(std::abs(b.y1), std::abs(b.y2));
    return square(x) + square(y) <= square(radius);
}

} // namespace vantle
