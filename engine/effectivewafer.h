#pragma once
// The usable wafer in CalcState, from windowWaferOutline.
#include "engine/waferoutline.h"

namespace vantle {

// Brings CalcState's EffectiveWaferSize and EffectiveWaferRadius up to date
// with its WaferSize and Edgeloss, as the main window's paint handler does.
void updateEffectiveWafer();

} // namespace vantle
