// The best-offset search of the planner window, driven through its buttons.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "planner/mapwidget.h"
#include "planner/plannerwindow.h"
#include "planner/searchpanel.h"
#include "planner/plateaupicture.h"
#include "planner/searchtexts.h"

using namespace vantle;
using namespace vantle::planner;

namespace {

// A small wafer, so that a full search ends well within the waits below. The flat takes away the
// symmetry between top and bottom, and the cost gives the search a price to report.
PlannerInputs flatWafer()
{
    PlannerInputs in;
    in.waferUm = 50000;
    in.dieXUm = 3000;
    in.dieYUm = 2000;
    in.scribeXUm = 80;
    in.keepout = Keepout::Flat;
    in.keepoutUm = 15880;
    in.waferCost = 500;
    return in;
}

// Seconds of counting on every core: cancelled long before its end.
PlannerInputs longSearch()
{
    // By area about 890,000 dies for a single placement: a disc 32 m across over a pitch of 30.01
    // mm squared.
    PlannerInputs in;
    in.waferUm = 32000000;
    in.dieXUm = in.dieYUm = 30000;
    in.scribeXUm = in.scribeYUm = 10;
    return in;
}

// Each test gets its own window, built with flatWafer() and shown before the test starts. The
// tests press the real buttons and then wait on the state of the search panel, since the search
// runs on while the event loop turns.
class PlannerSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(1280, 760);
        window.show();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // first count being there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.model().current(); }, 5000));
    }
    void click(const std::string& button)
    {
        // A click on a disabled button would simply do nothing and the test would fail later, at a
        // wait far from the cause.
        ASSERT_TRUE(window.search()->button(button)->isEnabled()) << button;
        QTest::mouseClick(window.search()->button(button), Qt::LeftButton);
    }
    void type(const std::string& field, const QString& text)
    {
        // With the old text selected, the first key replaces it. The keys arrive one by one, so
        // "3100" passes through 3, 31 and 310 as inputs of their own.
        window.field(field)->selectAll();
        QTest::keyClicks(window.field(field), text);
    }
    // The panel reports a cancelled search at once, while the searcher may still be working; this
    // waits for that to end.
    void awaitEnd() { ASSERT_TRUE(QTest::qWaitFor([&] { return !window.search()->searcher().working(); }, 60000)); }

    PlannerWindow window{flatWafer()};
};

} // namespace

TEST_F(PlannerSearchTest, TheSearchShowsTheLibrarysReportItsPlateauAndPlacements)
{
    click("search");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.search()->searched() != nullptr; }, 30000));
    // One layout goes in, so the front report is the whole answer. It is a copy, and stays valid
    // when later clicks change what the panel holds.
    const planning::OptimizeReport expected =
        planning::optimizeReports({checkedLayout(window.model().inputs())}, 1).front();
    const planning::OptimizeReport& shown = *window.search()->searched();
    EXPECT_EQ(shown.best, expected.best);
    EXPECT_EQ(shown.layout.offsetXUm, expected.layout.offsetXUm);
    EXPECT_EQ(shown.layout.offsetYUm, expected.layout.offsetYUm);
    EXPECT_EQ(shown.robustOffsetXUm, expected.robustOffsetXUm);
    EXPECT_EQ(shown.robustOffsetYUm, expected.robustOffsetYUm);
    EXPECT_EQ(window.search()->progress()->value(), window.search()->progress()->maximum());
    for (const ResultRow& row : searchRows(expected))
        EXPECT_EQ(window.search()->text(row.caption).toStdString(), row.text) << row.caption;
    const auto rows = placementRows(expected);
    // Must hold before the cells are read: item() returns null for a cell that does not exist.
    ASSERT_EQ(size_t(window.search()->placements()->rowCount()), rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            EXPECT_EQ(window.search()->placements()->item(int(r), int(c))->text().toStdString(), rows[r][c]) << r << "," << c;
    // Row 3 is the placement that applyBest takes and row 4 that of applyRobust, as the field test
    // below relies on too.
    EXPECT_EQ(window.search()->placements()->item(3, 2)->text().toInt(), expected.best);

    // The plateau's pixels: the first best is on it, and it is not all of the cell.
    const QRect inset = window.map()->plateauRect();
    ASSERT_FALSE(inset.isEmpty());
    const QImage map = window.map()->grab().toImage();
    // The third argument only has to differ from the plateau's colour, so that each pixel is
    // clearly on or off. The window's own colour off the plateau does not matter, as only plateau
    // pixels are compared with the map.
    const QImage plateau = plateauPicture(expected, inset.size(), qRgb(1, 2, 3), mapColours().plateau);
    const QPoint best = offsetPixel(expected, inset.size(), expected.layout.offsetXUm, expected.layout.offsetYUm);
    EXPECT_EQ(plateau.pixel(best), mapColours().plateau);
    int onPlateau = 0, offPlateau = 0;
    for (int y = 0; y < inset.height(); ++y)
        for (int x = 0; x < inset.width(); ++x) {
            const bool on = plateau.pixel(x, y) == mapColours().plateau;
            (on ? onPlateau : offPlateau)++;
            // The marks of the best and robust offsets cover a few pixels.
            if ((QPoint(x, y) - best).manhattanLength() > 12 && on) {
                EXPECT_EQ(map.pixel(inset.topLeft() + QPoint(x, y)), mapColours().plateau) << x << "," << y;
            }
        }
    // Without any plateau pixel the loop above would have compared nothing and still passed.
    EXPECT_GT(onPlateau, 0);
    EXPECT_GT(offPlateau, 0);

    click("applyRobust");
    // Any other alignment would work out its own offset and override the one just applied.
    EXPECT_EQ(window.model().inputs().alignment, planning::Alignment::Corner);
    EXPECT_EQ(window.model().inputs().offsetXUm, expected.robustOffsetXUm);
    EXPECT_EQ(window.model().inputs().offsetYUm, expected.robustOffsetYUm);
    // Offsets are what the search varies, so applying one leaves its result valid; the new die
    // size typed next does not.
    EXPECT_TRUE(window.search()->current()) << "the search ran through every offset";
    type("dieX", "3100");
    EXPECT_FALSE(window.search()->current());
    EXPECT_FALSE(window.search()->button("applyBest")->isEnabled());
    EXPECT_EQ(window.search()->state(), "Of other inputs: search again");
    EXPECT_TRUE(window.map()->plateauRect().isEmpty());
}

TEST_F(PlannerSearchTest, CancelAndAnInputChangeStopTheSearchUnderWay)
{
    window.setInputs(longSearch());
    // A longer wait than elsewhere, since even one count of this wafer goes through hundreds of
    // thousands of dies.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.model().current(); }, 20000));
    // Cancel comes first because it leaves the inputs alone; the second turn also shows that a
    // search can be started again after a cancelled one.
    for (const bool byCancel : {true, false}) {
        click("search");
        EXPECT_TRUE(window.search()->searcher().searching());
        EXPECT_TRUE(window.search()->button("cancel")->isEnabled());
        if (byCancel) click("cancel");
        else type("scribeX", "20");
        // Read without a wait in between: the panel must say so at once and not only when the
        // searcher has stopped.
        EXPECT_EQ(window.search()->state(), byCancel ? "Cancelled" : "Cancelled: the inputs changed");
        EXPECT_TRUE(window.search()->button("search")->isEnabled());
        awaitEnd();
        EXPECT_EQ(window.search()->searcher().lastEnd(), OffsetSearcher::End::Cancelled);
        // Gives a result still queued for the window's thread the time to arrive; it must not be
        // shown after the cancel.
        QTest::qWait(50);
        EXPECT_EQ(window.search()->searched(), nullptr);
    }
}

TEST_F(PlannerSearchTest, ApplyingAnOffsetOfAFieldSearchTakesTheFieldOffsetItWasCountedAt)
{
    PlannerInputs in = flatWafer();
    in.field = planning::ExposureField{};
    in.field->columns = 3;
    in.field->rows = 2;
    // With full shots only, a die counts by the shot it lies in, so the same die offset gives
    // other counts at another field offset.
    in.field->fullShotsOnly = true;
    window.setInputs(in);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.model().current(); }, 5000));
    click("search");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.search()->searched() != nullptr; }, 60000));
    // Refers to the panel's own report, which therefore has to outlive both clicks on the apply
    // buttons.
    const planning::OptimizeReport& found = *window.search()->searched();
    for (const auto& [button, row] : {std::pair{"applyBest", 3}, std::pair{"applyRobust", 4}}) {
        click(button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.model().current(); }, 5000));
        EXPECT_EQ(window.model().inputs().field->offsetColumns, found.layout.field->offsetColumns) << button;
        EXPECT_EQ(window.model().inputs().field->offsetRows, found.layout.field->offsetRows) << button;
        // Column 4 holds the good dies the search counted. The window's recount after applying
        // reaches the same number only if the die offset and the field offset were both taken
        // over.
        EXPECT_EQ(window.resultText("Good dies"), window.search()->placements()->item(row, 4)->text()) << button;
        EXPECT_TRUE(window.search()->current()) << button;
    }
}
