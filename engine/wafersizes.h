#pragma once
// The standard wafer sizes of the window's items, and how the settings file
// keys them.
#include <cstdint>
#include <optional>

namespace vantle {

// Items 0..6 are standard sizes; item 7 is "other".
inline constexpr int kOtherWaferSizeItem = 7;

// The diameter of a standard item in micrometres.
std::optional<int32_t> standardWaferSize(int item);

// The item a diameter read from the settings file selects (by its tenths of
// a millimetre). The 3-inch item is keyed 768 although it is 76.2 mm: files
// of every version of the program use that key.
int waferSizeItem(int32_t storedWaferSizeUm);

// The diameter as the settings file holds it, in tenths of a millimetre.
int32_t storedWaferSize(int32_t waferSizeUm);

} // namespace vantle
