#pragma once
// The main window's arithmetic: limits, counts and texts derived from the
// inputs, as pure functions of the values they read.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/waferoutline.h"
#include "platform/numeric.h"

namespace vantle {

// The edge-loss limit: the wafer radius in whole millimetres.
int32_t edgelossLimit(int32_t waferSizeUm);

// Whether the grid of the chip size on the usable wafer fits the chip map.
bool gridFitsChipMap(Extended effectiveWaferSize, int32_t chipSizeX, int32_t chipSizeY);

// One less than the number of offsets the search tries; none without steps.
std::optional<std::string> optPointsText(int32_t chipSizeX, int32_t chipSizeY, int32_t stepX, int32_t stepY);

// A count with the yield applied, as the result labels show it.
std::string yieldedCountText(int32_t count, int32_t yield);
int32_t yieldedCount(int32_t count, int32_t yield);
inline const std::string kChipsCaption = "Number of chips = ";

// The texts of the chip area and ratio edits.
std::string chipAreaText(Extended areaUm2, int width, int decimals);
// Y / X, or nothing when X is 0.
std::optional<Extended> chipRatio(int32_t chipSizeX, int32_t chipSizeY);

// The usable wafer's two texts; the area's fails (range error) on a usable
// wafer typed far past any real one.
std::string usableSizeText(Real48 size);
std::string usableAreaText(Real48 radius);
int32_t usableArea(Real48 radius);  // square millimetres, as the text shows it
// The usable diameter as the results show it, micrometres: rounded to whole
// millimetres as the window shows it, or to the micrometre for an edge loss
// finer than the window's.
int64_t shownUsableSizeUm(const WaferOutline& wafer, int32_t edgelossUm);

// How far the wafer centre lies past the grid line at or below it in one
// direction, micrometres (0 up to the pitch): the grid starts at the corner
// of the usable circle's bounding square, so the edge loss moves it. Nothing
// when the chip size is 0.
std::optional<int32_t> centreOffset(int32_t waferSizeUm, int64_t edgelossUm, int32_t chipSize, int32_t offset);
// "(cx,cy)", or empty while a chip size is 0.
std::string centreOffsetText(int32_t waferSizeUm, int64_t edgelossUm, int32_t chipSizeX, int32_t chipSizeY,
                             int32_t offsetX, int32_t offsetY);

} // namespace vantle
