/*
 * Checks the numbers and texts derived from a layout, first through countReport as a whole and
 * then through the helpers for yield, effective wafer, offset from the center and log record. The
 * expected values pin down where a number is rounded and where it is cut, since the two give
 * different texts.
 */
#include <gtest/gtest.h>

#include "cli/reports.h"
#include "cli/windowtexts.h"
#include "engine/effectivewafer.h"

using namespace vantle;
using namespace vantle::cli;

namespace {

TEST(WindowTexts, CountReportHasTheWindowsNumbers)
{
    struct Row {
        Layout layout;
        int32_t whole, shown, columns, rows;
        const char *ews, *ewa;
    };
    const Row rows[] = {
        {Layout{}, 7644, 7644, 100, 100, "100", "7854"},
        {{100000, 0, 10000, 10000, 0, 0, 100, 100, 85}, 60, 51, 10, 10, "100", "7854"},
        {{100000, 3, 10000, 10000, 0, 0, 100, 100, 100}, 52, 52, 9, 9, "94", "6940"},
        {{50800, 0, 2540, 2540, 0, 0, 100, 100, 100}, 272, 272, 19, 19, "51", "2027"},
        {{100000, 0, 10000, 10000, 3000, 3000, 100, 100, 100}, 62, 62, 10, 10, "100", "7854"},
        {{100000, 0, 10000, 10000, 0, 0, 100, 100, 0}, 60, 0, 10, 10, "100", "7854"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.whole);
        const CountReport report = countReport(r.layout);
        EXPECT_EQ(report.wholeChips, r.whole);
        EXPECT_EQ(report.shownChips, r.shown);
        EXPECT_EQ(report.columns, r.columns);
        EXPECT_EQ(report.rows, r.rows);
        EXPECT_EQ(report.effectiveWaferSize, r.ews);
        EXPECT_EQ(report.effectiveWaferArea, r.ewa);
    }
}

TEST(WindowTexts, ShownChipsTruncateTheYield)
{
    // The yield is applied to the whole count and the fraction dropped: 60 x 85 / 100 is 51
    // exactly, while 1234 chips would show 1049 if rounded.
    EXPECT_EQ(shownChips(60, 85), 51);
    EXPECT_EQ(shownChips(1234, 85), 1048);  // 1048.9
    EXPECT_EQ(shownChips(7644, 0), 0);
    EXPECT_EQ(shownChips(7, 100), 7);
}

TEST(WindowTexts, EffectiveWaferOfTheThreeInchItem)
{
    // Size and area are each rounded from the exact 70.8 mm. An area worked out from the rounded
    // 71 would be 35.5 x 35.5 x pi = 3959, not 3937.
    const EffectiveWafer w = effectiveWafer(76800, 3);  // 70.8 mm
    EXPECT_EQ(effectiveWaferSizeText(w), "71");
    EXPECT_EQ(effectiveWaferAreaText(w), "3937");  // 35.4 x 35.4 x pi = 3936.9
}

TEST(WindowTexts, OffsetFromCenterUsesTheFullWafer)
{
    // Half the wafer modulo the pitch: 50000 - 16 x 3000 = 2000. A negative remainder after
    // subtracting the offset gets one pitch added, and a center exactly on a grid line gives 0,
    // not the pitch.
    EXPECT_EQ(offsetFromCenter(100000, 3000, 0), 2000);
    EXPECT_EQ(offsetFromCenter(100000, 3000, 2500), 2500);  // -500 + 3000
    EXPECT_EQ(offsetFromCenter(100000, 1000, 0), 0);
    EXPECT_EQ(offsetFromCenterText(2000, 2500), "(2000,2500)");
    const CountReport r = countReport({100000, 10, 3000, 1000, 2500, 300, 100, 100, 100});
    EXPECT_EQ(r.centerX, 2500);
    EXPECT_EQ(r.centerY, 700);
}

TEST(WindowTexts, LogRecordHasTheLogsFields)
{
    EXPECT_EQ(logRecord(Layout{}, "7644", ""), "100,1000,1000,0,100,0,0,100,7854,7644,");
    // The 3-inch item logs as 77, the 2-inch one as 51.
    EXPECT_EQ(logRecord({76800, 3, 3000, 1000, 20, 30, 100, 100, 90}, "", "55"),
              "77,3000,1000,3,90,20,30,71,3937,,55");
    EXPECT_EQ(logRecord({50800, 0, 2540, 2540, 0, 0, 100, 100, 100}, "272", "276"),
              "51,2540,2540,0,100,0,0,51,2027,272,276");
    // The header names eleven columns, as many as a record has fields, so a field added to one has
    // to be added to the other.
    EXPECT_STREQ(kLogHeader,
                 "WaferSize,ChipSizeX,ChipSizeY,Edgeloss,Yield,OffsetX,OffsetY,Eff.WaferSize,Eff.WaferArea,"
                 "Numberofchips,Optimized Numberofchips");
}

} // namespace
