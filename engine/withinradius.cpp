#include "engine/withinradius.h"

#include <cmath>
#include <limits>

namespace vantle {

namespace {

// The largest s whose (correctly rounded) root lies below the threshold. The
// root is monotone, so the sums that pass are exactly those up to it.
Extended largestSquareBelow(Extended threshold)
{
    constexpr Extended inf = std::numeric_limits<Extended>::infinity();
    Extended s = threshold * threshold;
    while (std::sqrt(s) >= threshold) s = std::nextafter(s, Extended(0));
    while (std::sqrt(std::nextafter(s, inf)) < threshold) s = std::nextafter(s, inf);
    return s;
}

} // namespace

// A positive 48-bit real f x 2^k (f in [0.5, 1)) has its last significand bit
// at 2^(k-40). A distance rounds to it or below exactly when it lies under
// the midpoint to the next 48-bit real; the midpoint itself rounds away.
WithinRadius::WithinRadius(Extended radius) : radius_(radius)
{
    if (!(radius > 0 && radius < 0x1p126L) || roundToReal48(radius) != radius) return;
    int k = 0;
    std::frexp(radius, &k);
    threshold_ = radius + std::ldexp(1.0L, k - 41);
    largestSquare_ = largestSquareBelow(threshold_);
}

} // namespace vantle
