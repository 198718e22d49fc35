#include "engine/withinradius.h"

#include <cmath>

namespace vantle {

// A positive 48-bit real f x 2^k (f in [0.5, 1)) has its last significand bit
// at 2^(k-40). A distance rounds to it or below exactly when it lies under
// the midpoint to the next 48-bit real; the midpoint itself rounds away.
WithinRadius::WithinRadius(Extended radius) : radius_(radius)
{
    if (!(radius > 0 && radius < 0x1p126L) || roundToReal48(radius) != radius) return;
    int k = 0;
    std::frexp(radius, &k);
    threshold_ = radius + std::ldexp(1.0L, k - 41);
}

} // namespace vantle
