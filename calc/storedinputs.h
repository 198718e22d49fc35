#pragma once
// The stored inputs as the main window's inputs hold them once it has started.
#include <cstdint>

namespace vantle {

struct TCalcState;

// The inputs' design limits.
inline constexpr int32_t kInputMax = 32670;
inline constexpr int32_t kChipSizeMin = 10;
inline constexpr int32_t kStepMin = 1;
inline constexpr int32_t kYieldMax = 100;
inline constexpr int32_t kWaferSizeOtherMinMm = 1;

// Brings the values LoadSettings read into the limits their inputs have once
// the window has started: chip sizes up to the diameter of the wafer item the
// stored size picks, edge loss up to its radius, steps and offsets up to the
// chip size; diameters the other-size field cannot show become the nearest it
// can. Each input then shows what the program computes with and saves.
// WaferSize keeps the item it picks; the pick itself sets it.
void fitStoredInputs(TCalcState& s);

} // namespace vantle
