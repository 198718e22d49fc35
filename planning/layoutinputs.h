#pragma once
// The inputs of a layout, each value remembering where it came from (an
// option, a settings file, a default), so that a value out of the window's
// limits is reported against what gave it; and those limits.
#include <cstdint>
#include <optional>
#include <string>

#include "planning/alignment.h"
#include "planning/layout.h"
#include "platform/errors.h"

namespace vantle::planning {

// An input outside its limits; the message names where it came from.
struct EInvalidInput : Exception {
    using Exception::Exception;
};

// Reads as: option + ": " + label + value + note, e.g. "--step: X 100 (the default)".
struct Origin {
    std::string option;  // "--chip", "--settings"
    std::string label;   // "X ", "ChipSizeX "
    std::string note;    // " (the default)", " in \"my.ini\""
};

struct Tracked {
    int32_t value = 0;
    Origin origin;
};

struct Inputs {
    Tracked waferUm, edgeUm, chipXUm, chipYUm, offsetXUm, offsetYUm, stepXUm, stepYUm, yieldPercent;
    Tracked scribeXUm{0, {"--scribe", "X ", " (the default)"}}, scribeYUm{0, {"--scribe", "Y ", " (the default)"}};
    Keepout keepout = Keepout::None;
    Tracked keepoutUm;
    Side flatSide = Side::Bottom;
    std::optional<Tracked> secondaryFlatUm;  // beside a flat only
    Side secondaryFlatSide = Side::Right;
    std::optional<int32_t> notchAngle;  // a notch, at 0, 90, 180 or 270 degrees
    Tracked notchZoneUm{0, {"--notch-zone", "", " (the default)"}};
    Alignment alignment = Alignment::Corner;  // along X
    Alignment alignmentY = Alignment::Corner;
    std::optional<Placement> searched;  // best or robust: the offsets a search finds
    std::optional<DefectYield> defects;
    std::optional<Extended> waferCost;
    Layout layout() const;  // the offsets set by the alignment
};

// What a command reads besides wafer, edge, chip and yield.
enum InputUse : unsigned { kUsesOffsets = 1, kUsesSteps = 2 };

// The window's input limits; the first value outside them is an EInvalidInput.
void checkInputs(const Inputs& inputs, unsigned uses);
void checkRange(const Tracked& t, int32_t lo, int32_t hi, const std::string& unit);
void checkRange(const Origin& origin, int64_t value, int64_t lo, int64_t hi, const std::string& unit);
void checkWafer(const Tracked& wafer);
// The chip-size inputs' largest value on a wafer: its diameter, as the window's.
int32_t chipSizeMax(int32_t waferUm);
// The --area of the largest chip on a wafer, square millimetres.
int32_t chipAreaMax(int32_t waferUm);

// The window's rule for Calculate and Optimize (the grid must fit its chip map),
// and at least one grid cell on the usable wafer. `what` names the chip; values
// that came from a settings file are named by their keys.
void checkGrid(const Inputs& inputs, const Layout& layout, const std::string& what);

// A raster whose size the window's 32-bit candidate counter holds.
void checkRaster(const Inputs& inputs, const Layout& layout, const std::string& what);

} // namespace vantle::planning
