/*
 * Saves the planner's inputs to a settings file in a temporary folder and reads them back. The
 * round trip is tried with each optional input set and with them switched off, next to the main
 * program's LoadSettings() and SaveSettings(), which write to the same file, and with a file that
 * cannot be read. loadPlannerInputs() takes a second argument with the values to fall back on, and
 * the tests use it to tell a value read from one left out.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <optional>
#include <sstream>

#include "engine/calcstate.h"
#include "engine/settings.h"
#include "planner/plannersettings.h"
#include "platform/apppath.h"
#include "platform/inifile.h"
#include "scopedenv.h"

using namespace vantle;
using namespace vantle::planner;

namespace {

// The set need not make a wafer that plan() accepts: it has flats and a notch together. Sizes,
// streets and offsets differ between X and Y, so two keys mixed up in the file would show.
PlannerInputs everyInputSet()
{
    PlannerInputs in;
    in.waferUm = 76200;
    in.edgeUm = 2500;
    in.dieXUm = 4300;
    in.dieYUm = 2900;
    in.scribeXUm = 80;
    in.scribeYUm = 120;
    in.alignment = planning::Alignment::Street;
    in.alignmentY = planning::Alignment::Die;
    in.offsetXUm = 11;
    in.offsetYUm = 22;
    in.keepout = Keepout::Flat;
    in.keepoutUm = 22000;
    in.standardFlat = true;
    in.flatSide = Side::Left;
    in.secondaryFlat = Flat{20000, Side::Top};
    in.notch = Notch{90, 1500};
    in.field = planning::ExposureField{3, 2, 1, 1, true};
    in.largestFieldXUm = 30000;
    in.largestFieldYUm = 40500;
    in.yieldPercent = 95;
    in.defects = planning::DefectYield{planning::YieldModel::NegativeBinomial, 0.1L, 2.5L};
    in.waferCost = 1234.56L;
    in.targetGoodDies = 5000;
    return in;
}

// Points both the program's path and the configuration folder into dir_, so the tests keep off the
// user's own settings. dir_ is declared first and so destroyed last: the environment guard ends
// while the folder still exists.
class PlannerSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        setExecutablePathForTesting(dir_.filePath("vantle.exe").toStdString());
        config_.emplace("XDG_CONFIG_HOME", dir_.filePath("config").toStdString());
    }
    void TearDown() override { setExecutablePathForTesting(""); }
    std::string plannerSection() const
    {
        std::ifstream in(settingsFilePath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        const std::string text = s.str();
        const size_t from = text.find("[Planner]");
        // The section ends before the next line that starts with a bracket. If it is the last one,
        // find() gives npos, and npos - from is still longer than the rest, which substr() cuts to
        // the end of the text.
        return from == std::string::npos ? "" : text.substr(from, text.find("\n[", from + 1) - from);
    }

    QTemporaryDir dir_;
    std::optional<test::ScopedEnv> config_;
};

} // namespace

TEST_F(PlannerSettings, EveryInputComesBackFromTheFile)
{
    savePlannerInputs(everyInputSet());
    EXPECT_EQ(loadPlannerInputs(settingsFilePath()), everyInputSet());
    // Without a die yield or a cost the file says so, and they stay off.
    PlannerInputs plain = everyInputSet();
    // Saved over the first file. The load below falls back on the full set, so a switched-off
    // input that was merely left out of the file would come back switched on.
    plain.defects.reset();
    plain.waferCost.reset();
    plain.field.reset();
    plain.standardFlat = false;
    plain.secondaryFlat.reset();
    plain.notch.reset();
    savePlannerInputs(plain);
    EXPECT_EQ(loadPlannerInputs(settingsFilePath(), everyInputSet()), plain);
}

TEST_F(PlannerSettings, TheWindowsLoadAndSaveLeaveThePlannersSection)
{
    savePlannerInputs(everyInputSet());
    const std::string before = plannerSection();
    // Two empty sections would compare equal below and prove nothing.
    ASSERT_NE(before, "");
    LoadSettings();
    CalcState.ChipSizeX = 2540;
    SaveSettings();
    // Shows that SaveSettings() really wrote to this file; otherwise the untouched section would
    // be no proof.
    EXPECT_EQ(IniFile(settingsFilePath()).readInteger(kSettingsSection, "ChipSizeX", 0), 2540);
    EXPECT_EQ(plannerSection(), before);
    EXPECT_EQ(loadPlannerInputs(settingsFilePath()), everyInputSet());
}

TEST_F(PlannerSettings, AFileThatCannotBeReadGivesTheDefaults)
{
    std::filesystem::create_directory(settingsFilePath());  // a folder where the file should be
    EXPECT_EQ(loadPlannerInputs(settingsFilePath(), everyInputSet()), everyInputSet());
}
