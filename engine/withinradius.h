#pragma once
// The corner test's comparison: a distance, stored as a 48-bit real, against
// the radius. For a radius that is itself a 48-bit real this is one compare
// with the least distance that would be stored above it, and, before the
// root is taken, with the largest sum of squares whose root lies below that.
#include <cmath>
#include <optional>

#include "platform/numeric.h"

namespace vantle {

class WithinRadius {
public:
    explicit WithinRadius(Extended radius);
    bool operator()(Extended distance) const
    {
        return threshold_ ? distance < threshold_ : Real48(distance) <= radius_;
    }
    // The same test for the distance sqrt(sumOfSquares).
    bool squared(Extended sumOfSquares) const
    {
        return threshold_ ? sumOfSquares <= largestSquare_ : (*this)(std::sqrt(sumOfSquares));
    }
    Extended radius() const { return radius_; }
    // The largest sum of squares that passes, when squared() is that one
    // comparison (a radius that is a 48-bit real in range).
    std::optional<Extended> largestSquare() const
    {
        return threshold_ ? std::optional<Extended>(largestSquare_) : std::nullopt;
    }

private:
    Extended radius_;
    Extended threshold_ = 0;  // 0: compare the stored distance
    Extended largestSquare_ = 0;
};

} // namespace vantle
