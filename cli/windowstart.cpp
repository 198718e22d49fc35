#include "cli/windowstart.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

#include "calc/derivedvalues.h"
#include "calc/storedinputs.h"
#include "cli/echo.h"
#include "cli/usageerror.h"
#include "engine/calcstate.h"
#include "engine/settings.h"
#include "engine/wafersizes.h"
#include "platform/apppath.h"
#include "platform/errors.h"
#include "platform/numeric.h"

namespace vantle::cli {

using namespace planning;

namespace {

// Picks the item from the diameter in tenths of a millimetre, then sets the
// other-size field from the other diameter in whole millimetres.
void selectWaferSize(TCalcState& s)
{
    const std::optional<int32_t> standard = standardWaferSize(waferSizeItem(s.WaferSize));
    // Rounded before the next line, which falls back on it when the item has no standard size:
    // 150400 um becomes 150 mm and is stored as 150000.
    s.WaferSizeOther = roundInt(s.WaferSizeOther * kMilli) * 1000;
    s.WaferSize = standard ? *standard : s.WaferSizeOther;
}

} // namespace

std::string windowSettingsFile()
{
    return startingSettingsPath((std::filesystem::path(executablePath()).parent_path() / "vantle").string());
}

Layout windowStartLayout(const std::string& file)
{
    const auto unreadable = [&](const std::string& why) { return EUsage("--settings: cannot read " + inQuotes(file) + ": " + why); };
    // Looked at, not opened: the file is read once, by LoadSettings, which
    // never waits for a FIFO's writer.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) throw unreadable(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) throw unreadable(std::strerror(EISDIR));
    TCalcState& s = CalcState;
    try {
        LoadSettings(file);
        fitStoredInputs(s);
        selectWaferSize(s);
    } catch (const EIniReadError& e) {
        throw unreadable(e.reason);
    } catch (const Exception& e) {
        throw EUsage("--settings: " + inQuotes(file) + ": " + e.message());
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
