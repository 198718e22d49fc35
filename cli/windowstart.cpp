#include "cli/windowstart.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "calc/derivedvalues.h"
#include "cli/usageerror.h"
#include "engine/calcstate.h"
#include "engine/settings.h"
#include "engine/wafersizes.h"
#include "platform/apppath.h"
#include "platform/checked.h"
#include "platform/numeric.h"

namespace vantle::cli {

namespace {

// The inputs' design limits and values; a value whose text equals the
// design text fires no change handler, so the state keeps the value it had.
constexpr int32_t kInputMax = 32670;
constexpr int32_t kChipMin = 10;
constexpr int32_t kChipDesignValue = 100;
constexpr int32_t kStepDesignValue = 1;
constexpr int32_t kWaferOtherDesignValue = 1;

void setChipInput(int32_t& size, int32_t& stepOffsetMax)
{
    size = std::clamp(size, kChipMin, kInputMax);
    // The chip-size handler sets the step and offset limits only when it fires.
    stepOffsetMax = size != kChipDesignValue ? size : kInputMax;
}

void setStepInput(int32_t& step, int32_t max)
{
    const int32_t shown = std::clamp(step, 1, max);
    if (shown != kStepDesignValue) step = shown;
}

// Picks the item from the diameter in tenths of a millimetre, then sets the
// other-size field from the other diameter in whole millimetres.
void selectWaferSize(TCalcState& s)
{
    const std::optional<int32_t> standard = standardWaferSize(waferSizeItem(s.WaferSize));
    const bool other = !standard;
    s.WaferSize = standard ? *standard : s.WaferSizeOther;
    const int32_t mm = std::clamp(roundInt(s.WaferSizeOther * kMilli), 1, kInputMax);
    if (mm != kWaferOtherDesignValue) {
        s.WaferSizeOther = checkedMul(mm, 1000);
        if (other) s.WaferSize = s.WaferSizeOther;
    }
}

} // namespace

std::string windowSettingsFile()
{
    return startingSettingsPath((std::filesystem::path(executablePath()).parent_path() / "vantle").string());
}

Layout windowStartLayout(const std::string& file)
{
    const auto unreadable = [&](const std::string& why) { return EUsage("--settings: cannot read \"" + file + "\": " + why); };
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) throw unreadable(std::strerror(EISDIR));
    if (!std::ifstream(file)) throw unreadable(std::strerror(errno));
    TCalcState& s = CalcState;
    try {
        LoadSettings(file);
        int32_t stepOffsetMaxX = kInputMax, stepOffsetMaxY = kInputMax;
        setChipInput(s.ChipSizeX, stepOffsetMaxX);
        setChipInput(s.ChipSizeY, stepOffsetMaxY);
        s.Edgeloss = std::clamp(s.Edgeloss, 0, kInputMax);
        s.OffsetX = std::clamp(s.OffsetX, 0, stepOffsetMaxX);
        s.OffsetY = std::clamp(s.OffsetY, 0, stepOffsetMaxY);
        setStepInput(s.StepX, stepOffsetMaxX);
        setStepInput(s.StepY, stepOffsetMaxY);
        s.Yield = std::clamp(s.Yield, 0, 100);
        selectWaferSize(s);
    } catch (const Exception& e) {
        throw EUsage("--settings: \"" + file + "\": " + e.message());
    }
    Layout l;
    l.waferUm = s.WaferSize;
    l.edgeUm = s.Edgeloss * 1000;
    l.chipXUm = s.ChipSizeX;
    l.chipYUm = s.ChipSizeY;
    l.offsetXUm = s.OffsetX;
    l.offsetYUm = s.OffsetY;
    l.stepXUm = s.StepX;
    l.stepYUm = s.StepY;
    l.yieldPercent = s.Yield;
    return l;
}

} // namespace vantle::cli
