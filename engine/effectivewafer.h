#pragma once
// The window's usable wafer: windowWaferOutline's usable disc under the
// names the window reads.
#include <cstdint>

#include "engine/waferoutline.h"
#include "platform/numeric.h"

namespace vantle {

struct EffectiveWafer {
    Real48 size;    // millimetres
    Real48 radius;  // half of the stored size
};

EffectiveWafer effectiveWafer(int32_t waferSizeUm, int32_t edgelossMm);

// Brings CalcState's EffectiveWaferSize and EffectiveWaferRadius up to date
// with its WaferSize and Edgeloss, as the main window's paint handler does.
void updateEffectiveWafer();

} // namespace vantle
