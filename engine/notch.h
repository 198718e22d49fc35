#pragma once
// A V notch in the wafer's rim: 90 degrees wide and 1 mm deep, its apex on a
// radius at 0 (top), 90 (right), 180 (bottom) or 270 (left) degrees, with an
// optional keep-out disc around the apex. It is cut from the physical wafer.
#include <cstdint>

namespace vantle {

inline constexpr int32_t kNotchDepthUm = 1000;

struct Notch {
    int32_t angle = 180;
    int32_t zoneUm = 0;  // the keep-out disc's radius around the apex; 0: none
    friend bool operator==(const Notch&, const Notch&) = default;
};

inline bool notchAngle(int32_t angle) { return angle == 0 || angle == 90 || angle == 180 || angle == 270; }

} // namespace vantle
