#include "engine/settings.h"

#include <cstdint>
#include <filesystem>
#include <functional>

#include "engine/calcstate.h"
#include "engine/wafersizes.h"
#include "platform/apppath.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/numeric.h"
#include "platform/userfiles.h"

namespace vantle {

std::string settingsFilePath(const std::string& program) { return programFilePath(".ini", UserFolder::Config, program); }

std::string startingSettingsPath(const std::string& program)
{
    const std::string own = settingsFilePath(program);
    const std::string shipped = besideProgram(".ini", program);
    std::error_code ec;
    // An error while testing a path counts as absence, since the error_code overload returns false
    // instead of throwing.
    if (own != shipped && !std::filesystem::exists(own, ec) && std::filesystem::exists(shipped, ec)) return shipped;
    return own;
}

SettingsToWrite settingsToWrite(IniContent (IniFile::*readOwn)() const, const std::string& program)
{
    const std::string own = settingsFilePath(program);
    const std::string start = startingSettingsPath(program);
    makeParentFolders(own);
    IniFile file(own);
    if (start == own) return {file, (file.*readOwn)()};
    // The user's file starts as a copy of the shipped one, so that what the
    // program writes only now and then (the plot folder) carries over too.
    try {
        return {file, IniFile(start).read()};
    } catch (const EIniReadError&) {
        return {file, {}};
    }
}

namespace {

// A file the last LoadSettings could not read: close leaves it as it was.
std::string unreadableFile;

// Diameters go through the file in tenths of a millimetre.
int32_t tenthsOfMm(int32_t micrometres) { return truncInt(micrometres * kCenti); }

// A diameter too large for micrometres cannot be used: as text that is not
// a number, the default applies.
int32_t micrometresOr(int32_t tenths, int32_t defaultTenths)
{
    // INT32_MAX / 100 is 21474836, so the largest accepted product is 2147483600 and still fits;
    // 21474837 takes the default.
    return tenths <= INT32_MAX / 100 ? tenths * 100 : defaultTenths * 100;
}

using ReadKey = std::function<int32_t(const char* key, int32_t def)>;

void loadInputs(const ReadKey& read)
{
    TCalcState& s = CalcState;
    s.ChipSizeX = read("ChipSizeX", 1000);
    s.ChipSizeY = read("ChipSizeY", 1000);
    s.WaferSize = read("WaferSize", 1000);
    s.WaferSizeOther = read("WaferSizeOther", 1000);
    s.Edgeloss = read("Edgeloss", 0);
    s.OffsetX = read("OffsetX", 0);
    s.OffsetY = read("OffsetY", 0);
    s.StepX = read("StepX", 100);
    s.StepY = read("StepY", 100);
    s.Yield = read("Yield", 100);
    s.LogIncludeHeader = read("LogIncludeHeader", s.LogIncludeHeader);

    if (s.ChipSizeX < 1) s.ChipSizeX = 1000;
    if (s.ChipSizeY < 1) s.ChipSizeY = 1000;
    // Tested before the conversion, while the value is still in tenths: a stored 0 becomes 1000
    // and then 100000 micrometres.
    if (s.WaferSize < 1) s.WaferSize = 1000;
    s.WaferSize = micrometresOr(s.WaferSize, 1000);
    if (s.WaferSizeOther < 0) s.WaferSizeOther = 1000;
    s.WaferSizeOther = micrometresOr(s.WaferSizeOther, 1000);
    if (s.Edgeloss < 0) s.Edgeloss = 0;
    if (s.OffsetX < 0) s.OffsetX = 0;
    if (s.OffsetY < 0) s.OffsetY = 0;
    if (s.StepX < 0) s.StepX = 10;
    if (s.StepY < 0) s.StepY = 10;
    if (s.Yield < 0 || s.Yield > 100) s.Yield = 100;
}

} // namespace

void LoadSettings() { LoadSettings(startingSettingsPath()); }

void LoadSettings(const std::string& fileName)
{
    try {
        // Read once: the file may be a pipe.
        const IniContent content = IniFile(fileName).read();
        loadInputs([&](const char* key, int32_t def) { return content.readInteger(kSettingsSection, key, def); });
        unreadableFile.clear();
    } catch (const EIniReadError&) {
        loadInputs([](const char*, int32_t def) { return def; });
        unreadableFile = fileName;
        throw;
    }
}

void SaveSettings()
{
    if (settingsFilePath() == unreadableFile) return;
    SettingsToWrite settings = settingsToWrite();
    const auto write = [&](const char* key, int32_t value) {
        settings.content.writeInteger(kSettingsSection, key, value);
    };
    const TCalcState& s = CalcState;
    write("ChipSizeX", s.ChipSizeX);
    write("ChipSizeY", s.ChipSizeY);
    write("WaferSize", storedWaferSize(s.WaferSize));
    write("WaferSizeOther", tenthsOfMm(s.WaferSizeOther));
    write("Edgeloss", s.Edgeloss);
    write("OffsetX", s.OffsetX);
    write("OffsetY", s.OffsetY);
    write("StepX", s.StepX);
    write("StepY", s.StepY);
    write("Yield", s.Yield);
    write("LogIncludeHeader", s.LogIncludeHeader);
    settings.file.write(settings.content);
}

} // namespace vantle
