#pragma once
// The inputs of a command: the window's defaults or a settings file, then the
// options, each value remembering where it came from so that a value out of
// the window's limits is reported against the option that gave it.
#include <cstdint>
#include <string>

#include "cli/args.h"
#include "cli/layout.h"

namespace vantle::cli {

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
    Tracked waferUm, edgeMm, chipXUm, chipYUm, offsetXUm, offsetYUm, stepXUm, stepYUm, yieldPercent;
    Layout layout() const;
};

// What a command reads besides wafer, edge, chip and yield.
enum InputUse : unsigned { kUsesOffsets = 1, kUsesSteps = 2 };

// Defaults or --settings, then --wafer/--item, --edge, --chip, --offset, --step, --yield.
Inputs readInputs(const ParsedArgs& args);

// The window's input limits; the first value outside them is an EUsage.
void checkInputs(const Inputs& inputs, unsigned uses);
void checkRange(const Tracked& t, int32_t lo, int32_t hi, const std::string& unit);
// The chip-size inputs' largest value on a wafer.
int32_t chipSizeMax(int32_t waferUm);

// The window's rule for Calculate and Optimize (the grid must fit its chip map),
// and at least one grid cell on the usable wafer. `what` names the chip.
void checkGrid(const Layout& layout, const std::string& what);

// A raster whose size the window's 32-bit candidate counter holds.
void checkRaster(const Layout& layout, const std::string& what);

} // namespace vantle::cli
