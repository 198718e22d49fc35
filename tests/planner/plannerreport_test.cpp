/*
 * Runs the planner's calculation without its window and holds it against the planning library. The
 * figures of plan() are compared with countReport() on a layout that layoutOf() builds on its own,
 * so a field lost or swapped on the planner's way to the library shows. Faulty inputs start as
 * texts, go through inputsOf() and then plan(), and must end in the command line's wording. The
 * remaining tests cover the wafers needed, the utilisation and the way from inputs to texts and
 * back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "planner/inputtexts.h"
#include "planner/plannerreport.h"
#include "planning/layoutinputs.h"
#include "messageof.h"

using namespace vantle;
using namespace vantle::planner;

namespace {

// Die and street differ between X and Y, so swapped axes change the counts. The pitch is 4300 + 80
// = 4380 um by 2900 + 120 = 3020 um, which is where the 8.76 x 6.04 mm of a 2x2 field in the
// messages below comes from.
PlannerInputs withScribe()
{
    PlannerInputs in;
    in.waferUm = 150000;
    in.dieXUm = 4300;
    in.dieYUm = 2900;
    in.scribeXUm = 80;
    in.scribeYUm = 120;
    return in;
}

// Copies field by field instead of calling the planner's own conversion, which would only compare
// that with itself. The exposure field and the target are not carried over, so a case that sets a
// field would need it added here.
planning::Layout layoutOf(const PlannerInputs& in)
{
    planning::Layout l;
    l.waferUm = in.waferUm;
    l.edgeUm = in.edgeUm;
    l.chipXUm = in.dieXUm;
    l.chipYUm = in.dieYUm;
    l.offsetXUm = in.offsetXUm;
    l.offsetYUm = in.offsetYUm;
    l.scribeXUm = in.scribeXUm;
    l.scribeYUm = in.scribeYUm;
    l.yieldPercent = in.yieldPercent;
    l.keepout = in.keepout;
    l.keepoutUm = in.keepoutUm;
    l.flatSide = in.flatSide;
    l.secondaryFlat = in.secondaryFlat;
    l.notch = in.notch;
    l.defects = in.defects;
    l.waferCost = in.waferCost;
    // An alignment other than Corner replaces the offset copied above. It has to come after the
    // die and street sizes are set, because the pitch is taken from the layout being filled.
    if (in.alignment != planning::Alignment::Corner)
        l.offsetXUm = planning::alignedOffset(in.alignment, l.waferUm, l.edgeUm, l.pitchXUm());
    if (in.alignmentY != planning::Alignment::Corner)
        l.offsetYUm = planning::alignedOffset(in.alignmentY, l.waferUm, l.edgeUm, l.pitchYUm());
    return l;
}

} // namespace

TEST(PlannerReport, EveryFigureIsTheLibrarysForTheSameLayout)
{
    // Case 0 stays as withScribe() gives it, the plain wafer; each line below changes only the
    // cases it names, so their order does not matter.
    std::vector<PlannerInputs> cases(8, withScribe());
    cases[6].keepout = Keepout::Flat, cases[6].keepoutUm = 57500, cases[6].flatSide = Side::Left;
    cases[6].secondaryFlat = Flat{37500, Side::Top};
    cases[7].notch = Notch{90, 6000}, cases[7].edgeUm = 1000;
    cases[1].keepout = Keepout::Flat, cases[1].keepoutUm = 57500;
    // A notch keep-out without a notch in the rim: keepout and notch are separate inputs, and case
    // 7 has it the other way round.
    cases[2].keepout = Keepout::Notch, cases[2].keepoutUm = 6000, cases[2].alignment = cases[2].alignmentY = planning::Alignment::Street;
    cases[3].defects = planning::DefectYield{planning::YieldModel::NegativeBinomial, 0.4L, 2}, cases[3].waferCost = 1800;
    // The target has no place in the library's layout, so it must leave all the figures compared
    // below as they are.
    cases[3].targetGoodDies = 10000, cases[3].yieldPercent = 90;
    cases[4].alignment = planning::Alignment::Die, cases[4].alignmentY = planning::Alignment::Street, cases[4].edgeUm = 2500;
    cases[5].offsetXUm = 1234, cases[5].offsetYUm = 17, cases[5].defects = planning::DefectYield{planning::YieldModel::Murphy, 1, 1};
    for (const PlannerInputs& in : cases) {
        const PlannerOutcome out = plan(in);
        // Has to stop the test here, since the report is dereferenced just below.
        ASSERT_TRUE(out.report) << out.error;
        const planning::CountReport expected = planning::countReport(layoutOf(in));
        const planning::CountReport& got = out.report->count;
        EXPECT_EQ(got.layout.offsetXUm, expected.layout.offsetXUm);
        EXPECT_EQ(got.layout.offsetYUm, expected.layout.offsetYUm);
        EXPECT_EQ(got.wholeChips, expected.wholeChips);
        EXPECT_EQ(got.planning.partialDies, expected.planning.partialDies);
        EXPECT_EQ(got.planning.edgeDies, expected.planning.edgeDies);
        EXPECT_EQ(got.planning.goodDies, expected.planning.goodDies);
        // Compared exactly, without a tolerance: the same layout must go through the same
        // arithmetic on both sides.
        EXPECT_EQ(got.planning.dieYield, expected.planning.dieYield);
        EXPECT_EQ(got.planning.costPerGoodDie, expected.planning.costPerGoodDie);
        const auto& dies = out.report->dies;
        EXPECT_EQ(std::count_if(dies.begin(), dies.end(), [](const planning::Die& d) { return d.whole; }), got.wholeChips);
        // A keep-out's dies are on the map too, as excluded.
        const auto excluded = std::count_if(dies.begin(), dies.end(), [](const planning::Die& d) { return d.excluded; });
        // Cases 0, 3, 4 and 5 have neither keep-out nor notch, so their list holds just the whole
        // and the partial dies. In the others excluded dies come on top and the sum would not
        // match, so there it is only asked that some are excluded.
        if (in.keepout == Keepout::None && !in.notch) EXPECT_EQ(int64_t(dies.size()), int64_t(got.wholeChips) + got.planning.partialDies);
        else EXPECT_GT(excluded, 0);
    }
}

TEST(PlannerReport, WafersNeededRoundUpAndNeedATargetAndGoodDies)
{
    // No target, or no good die to divide by, gives no answer instead of 0 or a division by zero.
    EXPECT_EQ(wafersNeeded(0, 10), std::nullopt);
    EXPECT_EQ(wafersNeeded(100, 0), std::nullopt);
    EXPECT_EQ(wafersNeeded(100, 10), 10);
    // 101 / 10 leaves a remainder of 1, which takes an eleventh wafer; 100 / 10 above must not be
    // rounded up.
    EXPECT_EQ(wafersNeeded(101, 10), 11);
    // The largest 32-bit target: adding the divisor before dividing would overflow if done in 32
    // bits.
    EXPECT_EQ(wafersNeeded(2147483647, 1), 2147483647);
}

TEST(PlannerReport, UtilisationIsTheWholeDiesAreaOverTheWafers)
{
    // The number of dies is handed in, so nothing is counted here. The divisor is the full disc,
    // pi * 50 * 50 mm2, and the result about 0.973.
    planning::Layout l;
    l.waferUm = 100000;
    l.chipXUm = l.chipYUm = 1000;
    // 7644 dies of 1 mm2 on 7853.98 mm2.
    EXPECT_NEAR(double(waferUtilisation(l, 7644)), 7644 / 7853.981634, 1e-9);
}

TEST(PlannerReport, InputsOutOfTheirLimitsGiveTheCommandLinesMessages)
{
    // Each row spoils one valid set of texts. Several limits follow from the 150 mm wafer of
    // withScribe(): a die up to 150000 um, an edge up to half the wafer, 75 mm, and a flat up to
    // 149999 um.
    const struct {
        void (*change)(InputTexts&);
        const char* message;
    } cases[] = {
        {[](InputTexts& t) { t.dieXUm = "abc"; }, "--chip: \"abc\" is not a number"},
        {[](InputTexts& t) { t.dieXUm = "5"; }, "--chip: X 5 is too small (10..150000 um)"},
        {[](InputTexts& t) { t.yieldPercent = "101"; }, "--yield: 101 is too large (0..100 %)"},
        {[](InputTexts& t) { t.edgeMm = "80"; }, "--edge: 80 is too large (0..75 mm)"},
        {[](InputTexts& t) { t.keepout = Keepout::Flat, t.keepoutUm = "150000"; }, "--flat: 150000 is too large (1..149999 um)"},
        {[](InputTexts& t) { t.defectDensity = "0.5x"; }, "--defect-density: \"0.5x\" is not a number"},
        {[](InputTexts& t) { t.keepout = Keepout::Flat, t.keepoutUm = "57500", t.secondaryFlatUm = "20000", t.secondaryFlatSide = Side::Bottom; },
         "--secondary-flat: the primary flat is at 180 already; a secondary flat goes at another side"},
        {[](InputTexts& t) { t.keepout = Keepout::Flat, t.keepoutUm = "57500", t.flatSide = Side::Top, t.secondaryFlatUm = "150000"; },
         "--secondary-flat: 150000 is too large (1..149999 um)"},
        {[](InputTexts& t) { t.keepout = Keepout::Flat, t.keepoutUm = "57500", t.secondaryFlatUm = "2cm"; },
         "--secondary-flat: \"2cm\" is not a number"},
        {[](InputTexts& t) { t.keepout = Keepout::Flat, t.keepoutUm = "57500", t.notchSide = Side::Top; },
         "--notch and --flat exclude each other: a wafer has a notch or a flat"},
        {[](InputTexts& t) { t.notchSide = Side::Left, t.notchZoneUm = "75001"; }, "--notch-zone: 75001 is too large (0..75000 um)"},
        {[](InputTexts& t) { t.notchSide = Side::Left, t.notchZoneUm = "-1"; }, "--notch-zone: -1 is too small (0..75000 um)"},
        {[](InputTexts& t) { t.field = "2x2", t.largestField = "5 x 5"; },
         "--field: a field of 2 x 2 dies, 8.76 x 6.04 mm, is larger than the largest field, 5 x 5 mm"},
        {[](InputTexts& t) { t.field = "2x2", t.largestField = "0x33"; }, "--max-field: \"0x33\" is not a size above 0"},
        {[](InputTexts& t) { t.field = "2x2", t.largestField = "26"; }, "--max-field: \"26\" is not WxH"},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so that no fault is carried into the next one.
        InputTexts t = textsOf(withScribe());
        c.change(t);
        // A fault can come as an exception or as the error text of an outcome without a report.
        // Throwing the latter lets messageOf() catch both in the same way.
        const std::string message = test::messageOf([&] {
            const PlannerOutcome out = plan(inputsOf(t));
            if (!out.report) throw planning::EInvalidInput(out.error);
        });
        EXPECT_EQ(message, c.message);
    }
}

TEST(PlannerReport, TheTextsOfInputsGiveThemBack)
{
    PlannerInputs in = withScribe();
    in.waferUm = 76200;
    in.edgeUm = 2500;
    // 0.1 has no exact binary form, so the comparison below holds only if the text leads back to
    // the very same long double.
    in.defects = planning::DefectYield{planning::YieldModel::NegativeBinomial, 0.1L, 2.5L};
    in.waferCost = 1234.56L;
    in.targetGoodDies = 5000;
    in.keepout = Keepout::Notch;
    in.keepoutUm = 1000;
    in.notch = Notch{180, 2500};
    EXPECT_EQ(inputsOf(textsOf(in)), in);
    in.keepout = Keepout::Flat;
    // A wafer has a notch or a flat, so the second round drops the notch before it takes a primary
    // and a secondary flat.
    in.notch.reset();
    in.flatSide = Side::Right;
    in.secondaryFlat = Flat{12000, Side::Left};
    EXPECT_EQ(inputsOf(textsOf(in)), in);
}
