/*
 * Drives the planner window as a user would, with keys, choices and mouse moves, and checks its
 * texts and the pixels of its map. An input change starts a recount that finishes later, so tests
 * wait with settle() before they read results. Expected values come from plan(), resultRows() and
 * dieText() on the same inputs, or from geometry worked out in the test. The last tests use the
 * outline painting, the model and the map widget without the window.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "planner/mapwidget.h"
#include "planner/plannerwindow.h"
#include "planner/resulttexts.h"
#include "planning/dieedge.h"
#include "planning/fields.h"
#include "plotdraw/mapcolours.h"

using namespace vantle;
using namespace vantle::planner;

namespace {

// Few and large dies, about 98 at most by area, so the centre of each spans enough pixels to be
// hit and sampled reliably.
PlannerInputs smallWafer()
{
    PlannerInputs in;
    in.waferUm = 50000;
    in.dieXUm = 5000;
    in.dieYUm = 4000;
    return in;
}

// Holds a shown window whose first count is done. The helpers reach into its current outcome, so a
// test that changes an input has to call settle() before it uses them.
class PlannerWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(1000, 700);
        window.show();
        settle();
    }
    void settle() { ASSERT_TRUE(QTest::qWaitFor([&] { return window.model().current(); }, 5000)); }
    void type(const std::string& field, const QString& text)
    {
        // The focus goes to the field first, as it would for a user, and the selected text is
        // replaced by the first key.
        QLineEdit* edit = window.field(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Needs an outcome with a report, so only after valid inputs. The reference belongs to the
    // current outcome and should not be kept across a recount.
    const PlannerReport& report() { return *window.model().outcome()->report; }
    // Where a die's centre lies on the map as painted now.
    QPoint centreOf(const planning::Die& die)
    {
        // The frame works in pixels from the corner of the wafer's square, and the corner moves
        // them to the widget. Both depend on the placement, so a point found before a zoom is no
        // longer that die's centre after it, unless the zoom was about that point.
        const MapPlacement p = window.map()->placement();
        const MapFrame frame(report().count.layout.waferUm, p.size);
        return p.corner + QPoint(frame.column(die.centreX()), frame.row(die.centreY()));
    }
    // For whole dies the second argument has no effect; it only splits the partial ones into those
    // across the edge and the rest.
    const planning::Die& dieWhere(bool whole, bool across = false)
    {
        const auto& dies = report().dies;
        const auto at = std::find_if(dies.begin(), dies.end(), [&](const planning::Die& d) {
            return d.whole == whole && (whole || planning::acrossTheEdge(report().count.layout, d) == across);
        });
        EXPECT_NE(at, dies.end());
        return *at;
    }

    PlannerWindow window{smallWafer()};
};

} // namespace

TEST_F(PlannerWindowTest, TypingRecountsAndEveryResultIsTheReports)
{
    type("dieX", "2000");
    type("scribeY", "100");
    type("density", "0.5");
    type("cost", "900");
    type("target", "1000");
    settle();
    // Worked out from the model's inputs, which alone would not show a text that never arrived.
    // That is why the die size and the street are checked against the typed numbers too.
    const PlannerOutcome expected = plan(window.model().inputs());
    ASSERT_TRUE(expected.report);
    EXPECT_EQ(window.model().inputs().dieXUm, 2000);
    EXPECT_EQ(window.model().inputs().scribeYUm, 100);
    for (const ResultRow& row : resultRows(*expected.report))
        EXPECT_EQ(window.resultText(row.caption).toStdString(), row.text) << row.caption;
    // The window shows a dash for a figure it cannot give; the typed cost must have made this one
    // appear.
    EXPECT_NE(window.resultText("Cost per good die"), "-");
    EXPECT_EQ(window.message(), "");
}

TEST_F(PlannerWindowTest, AFaultyInputIsNamedInTheWindowWithoutABox)
{
    type("dieY", "4x");
    // Checked without settle(): a text that is no number is reported right at the typing. The 5
    // below is a number and fails only against the limits, so it needs the recount.
    EXPECT_EQ(window.message(), "--chip: \"4x\" is not a number");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    type("dieY", "5");
    settle();
    EXPECT_EQ(window.message(), "--chip: Y 5 is too small (10..50000 um)");
    // The old count must not stay beside the message as if it belonged to the faulty input.
    EXPECT_EQ(window.resultText("Whole dies"), "-");
    type("dieY", "4000");
    settle();
    EXPECT_EQ(window.message(), "");
    EXPECT_EQ(window.resultText("Whole dies").toInt(), report().count.wholeChips);
}

TEST_F(PlannerWindowTest, TheFocusedInputShowsItsUnitAndRange)
{
    // Focus only takes effect in the active window, and the hint follows the focus.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.field("dieX")->setFocus();
    EXPECT_EQ(window.hint(), "Die size in X, 10 um to the wafer diameter");
    window.field("wafer")->setFocus();
    EXPECT_EQ(window.hint(), "Wafer diameter, a standard size or any other, 1 to 32670 mm");
    window.choice("notch")->setFocus();
    EXPECT_EQ(window.hint(), "A V notch in the rim, 90 degrees wide and 1 mm deep, its apex at that angle; not with a "
                             "flat; the notch keep-out lies at its side");
}

TEST_F(PlannerWindowTest, ChoicesEnableTheirFieldsAndCount)
{
    EXPECT_FALSE(window.field("keepoutLength")->isEnabled());
    // The entries of the box stand in the order of the enum, so its value serves as the index.
    window.choice("keepout")->setCurrentIndex(int(Keepout::Flat));
    EXPECT_TRUE(window.field("keepoutLength")->isEnabled());
    type("keepoutLength", "30000");
    window.choice("alignment")->setCurrentIndex(int(planning::Alignment::Die));
    // Each axis has its own alignment: X now works out its offset and locks the field, while Y
    // still takes a typed one.
    EXPECT_FALSE(window.field("offsetX")->isEnabled());
    EXPECT_TRUE(window.field("offsetY")->isEnabled());
    settle();
    EXPECT_EQ(window.model().inputs().keepout, Keepout::Flat);
    EXPECT_EQ(window.model().inputs().keepoutUm, 30000);
    EXPECT_EQ(window.resultText("Whole dies").toInt(), plan(window.model().inputs()).report->count.wholeChips);
}

TEST_F(PlannerWindowTest, TheMapShowsEachDieInItsStatusColourAndNamesItUnderThePointer)
{
    const QImage shown = window.map()->grab().toImage();
    const MapColours colours = mapColours();
    // The semicolon in each status matters: ", partial;" is not found in ", partial, across the
    // edge;", so the two kinds of partial die cannot be taken for each other.
    const struct {
        bool whole, across;
        QRgb colour;
        const char* status;
    } kinds[] = {{true, false, colours.whole, ", whole;"},
                 {false, false, colours.partial, ", partial;"},
                 {false, true, colours.edge, ", partial, across the edge;"}};
    for (const auto& kind : kinds) {
        const planning::Die& die = dieWhere(kind.whole, kind.across);
        const QPoint at = centreOf(die);
        EXPECT_EQ(shown.pixel(at), kind.colour) << die.column << "," << die.row;
        // Sent straight to the map, so the test does not depend on where the real pointer is. No
        // button is held, which makes it a plain move and not a drag. sendEvent() returns after
        // the handling, so the text can be read at once.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), window.map()->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window.map(), &move);
        EXPECT_EQ(window.hoverText().toStdString(), dieText(report().count.layout, die));
        EXPECT_NE(window.hoverText().toStdString().find(kind.status), std::string::npos) << kind.status;
    }
}

TEST_F(PlannerWindowTest, ZoomKeepsTheDieUnderThePointerAndFitBringsTheWaferBack)
{
    const planning::Die& die = dieWhere(true);
    const QPoint at = centreOf(die);
    const MapPlacement fitted = window.map()->placement();
    // The zoom is about this pixel, so the point found at the fitted size still lies on the same
    // die when the map is four times as large.
    window.map()->zoomBy(4, at);
    EXPECT_EQ(window.map()->placement().size, fitted.size * 4);
    const QImage zoomed = window.map()->grab().toImage();
    EXPECT_EQ(zoomed.pixel(at), mapColours().whole);
    // Looks the pixel up under both placements; the colour alone could be that of a neighbouring
    // whole die.
    EXPECT_EQ(dieAtPixel({&report().count.layout, &report().dies}, window.map()->placement(), at),
              dieAtPixel({&report().count.layout, &report().dies}, fitted, at));
    window.map()->setFocus();
    QTest::keyClick(window.map(), Qt::Key_0);
    EXPECT_EQ(window.map()->placement().size, fitted.size);
    // The size alone would not show a map that was left shifted after the zoom.
    EXPECT_EQ(window.map()->placement().corner, fitted.corner);
}

TEST_F(PlannerWindowTest, ExposureFieldsAndTheStandardFlatCountAsTheLibraryCountsThem)
{
    // A 3x2 field of these dies is 9 x 8 mm without streets, well inside the largest field.
    type("dieX", "3000");
    type("field", "3x2");
    type("fieldOffset", "1,1");
    window.fullShotsOnly()->setChecked(true);
    settle();
    EXPECT_EQ(window.model().inputs().field, (planning::ExposureField{3, 2, 1, 1, true}));
    const planning::CountReport& count = report().count;
    // shots is optional and dereferenced on the next line.
    ASSERT_TRUE(count.shots);
    EXPECT_EQ(*count.shots, planning::shotCounts(count.layout));
    // With full shots only, dies in shots cut by the edge are no good dies, even if they are whole
    // themselves.
    EXPECT_EQ(window.resultText("Good dies").toInt(), count.shots->diesInFullShots);
    for (const ResultRow& row : resultRows(report())) EXPECT_EQ(window.resultText(row.caption).toStdString(), row.text);

    window.choice("keepout")->setCurrentIndex(3);  // the standard flat
    // The length of a standard flat follows from the wafer size, so there is nothing to type. A 50
    // mm wafer has none, and 100 mm gives 32500 um below.
    EXPECT_FALSE(window.field("keepoutLength")->isEnabled());
    settle();
    EXPECT_EQ(window.message(), "--flat semi: a 50 mm wafer has no standard flat (50.8, 76.2, 100, 125 or 150 mm)");
    window.field("wafer")->setText("100");
    settle();
    EXPECT_EQ(window.message(), "");
    EXPECT_EQ(report().count.layout.keepoutUm, 32500);
}

TEST_F(PlannerWindowTest, ANumberFinerThanItsInputTakesIsRefusedNotRounded)
{
    const struct {
        const char *field, *text, *message;
    } cases[] = {
        {"dieX", "2000.5", "--chip: \"2000.5\" is not a whole number of micrometres"},
        {"edge", "0.0005", "--edge: \"0.0005\" is not a whole number of micrometres"},
        {"wafer", "50.05", "--wafer: \"50.05\" is finer than 0.1 mm"},
        {"yield", "50.5", "--yield: \"50.5\" is not a whole number"},
        {"target", "10.5", "--target: \"10.5\" is not a whole number"},
    };
    for (const auto& c : cases) {
        // Put back at the end of the turn. Otherwise the message of an earlier field could stand
        // in for the one expected next.
        const QString before = window.field(c.field)->text();
        type(c.field, c.text);
        settle();
        EXPECT_EQ(window.message().toStdString(), c.message) << c.field;
        EXPECT_EQ(window.resultText("Whole dies"), "-") << c.field;
        window.field(c.field)->setText(before);
        settle();
    }
    // Trailing zeros make a number no finer: 2000.000 is a whole number of micrometres and 50.80
    // mm a multiple of 0.1 mm.
    type("dieX", "2000.000");
    type("wafer", "50.80");
    settle();
    EXPECT_EQ(window.message(), "");
    EXPECT_EQ(window.model().inputs().dieXUm, 2000);
    EXPECT_EQ(window.model().inputs().waferUm, 50800);
}

TEST_F(PlannerWindowTest, AFaultyFieldIsNamedAsTheCommandLineNamesIt)
{
    // An offset counts from 0, so 3 columns allow 0 to 2 and "3,0" is one too many. The last row
    // is 100 dies of 5 mm by 100 of 4 mm, hence 500 x 400 mm.
    const struct {
        const char *field, *offset, *message;
    } cases[] = {
        {"3", "", "--field: \"3\" is not CxR"},
        {"3xa", "", "--field: \"a\" is not a whole number"},
        {"0x2", "", "--field: C 0 is too small (1..10000 dies)"},
        {"3x2", "3,0", "--field-offset: I 3 is too large (0..2 dies)"},
        {"3x2", "1", "--field-offset: \"1\" is not I,J"},
        {"100x100", "", "--field: a field of 100 x 100 dies, 500 x 400 mm, is larger than the largest field, 26 x 33 mm"},
    };
    for (const auto& c : cases) {
        window.field("field")->setText(c.field);
        // Set in each turn, even to an empty text, so the offset of the row before does not
        // linger. Only the state after both texts is waited for.
        window.field("fieldOffset")->setText(c.offset);
        settle();
        EXPECT_EQ(window.message().toStdString(), c.message) << c.field << " " << c.offset;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST_F(PlannerWindowTest, FlatsAtTheirSidesAndTheNotchAreInputsThatRecount)
{
    for (const char* name : {"flatSide", "secondaryFlatSide"}) EXPECT_FALSE(window.choice(name)->isEnabled()) << name;
    EXPECT_FALSE(window.field("secondaryFlat")->isEnabled());
    EXPECT_FALSE(window.field("notchZone")->isEnabled());
    window.choice("keepout")->setCurrentIndex(int(Keepout::Flat));
    type("keepoutLength", "30000");
    window.choice("flatSide")->setCurrentIndex(int(Side::Right));
    type("secondaryFlat", "15000");
    // The same side as the primary flat on purpose: Right is the 90 in the message.
    window.choice("secondaryFlatSide")->setCurrentIndex(int(Side::Right));
    settle();
    EXPECT_EQ(window.message(), "--secondary-flat: the primary flat is at 90 already; a secondary flat goes at another side");
    EXPECT_EQ(window.resultText("Whole dies"), "-");
    window.choice("secondaryFlatSide")->setCurrentIndex(int(Side::Top));
    settle();
    EXPECT_EQ(window.message(), "");
    EXPECT_EQ(report().count.layout.flatSide, Side::Right);
    EXPECT_EQ(report().count.layout.secondaryFlat, (Flat{15000, Side::Top}));
    EXPECT_EQ(window.resultText("Whole dies").toInt(), plan(window.model().inputs()).report->count.wholeChips);

    // Entry 0 is no notch, so the sides start at 1. Left is at 270 degrees, as the layout shows
    // further down.
    window.choice("notch")->setCurrentIndex(1 + int(Side::Left));
    settle();
    EXPECT_EQ(window.message(), "--notch and --flat exclude each other: a wafer has a notch or a flat");
    // Takes the flat away but not the text of the secondary one. That 15000 must no longer count,
    // as the last check of this test confirms.
    window.choice("keepout")->setCurrentIndex(int(Keepout::None));
    EXPECT_TRUE(window.field("notchZone")->isEnabled());
    type("notchZone", "2500");
    settle();
    EXPECT_EQ(window.message(), "");
    EXPECT_EQ(report().count.layout.notch, (Notch{270, 2500}));
    EXPECT_EQ(report().count.layout.secondaryFlat, std::nullopt);
}

TEST(PlannerWindowSize, TheDefaultSizeShowsEveryInputWhole)
{
    PlannerWindow window{smallWafer()};
    window.resize(window.sizeHint());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    std::vector<QWidget*> inputs;
    // A sample of choices and fields, kept in one list since the check needs no more than a
    // QWidget.
    for (const char* name : {"wafer", "flatSide", "secondaryFlatSide", "notch", "model"}) inputs.push_back(window.choice(name));
    for (const char* name : {"edge", "secondaryFlat", "notchZone", "cost", "target"}) inputs.push_back(window.field(name));
    // The visible region is what the parents leave of a widget. It equals the widget's own
    // rectangle only if no edge is cut off, for instance by a scroll area.
    for (QWidget* input : inputs)
        EXPECT_EQ(input->visibleRegion().boundingRect(), input->rect()) << input->toolTip().toStdString();
}

TEST_F(PlannerWindowTest, ADieTheNotchZoneTakesIsDrawnExcludedAndNamedSo)
{
    window.choice("notch")->setCurrentIndex(1 + int(Side::Right));
    type("notchZone", "10000");
    settle();
    // The apex lies 1 mm inside the rim; lengths in half micrometres.
    const int64_t apexX = 2 * (25000 - 1000), zone = 2 * 10000;
    const auto& dies = report().dies;
    // Asks for the centre to lie inside the zone, so the die found is one the notch zone takes and
    // not one excluded for another reason.
    const auto taken = std::find_if(dies.begin(), dies.end(), [&](const planning::Die& d) {
        return d.excluded && std::hypot(double(d.centreX() - apexX), double(d.centreY())) < zone;
    });
    ASSERT_NE(taken, dies.end());
    const QPoint at = centreOf(*taken);
    EXPECT_EQ(window.map()->grab().toImage().pixel(at), kMapExcludedColor.rgb()) << "the map files' grey";
    QMouseEvent move(QEvent::MouseMove, QPointF(at), window.map()->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.map(), &move);
    EXPECT_EQ(window.hoverText().toStdString(), dieText(report().count.layout, *taken));
    EXPECT_NE(window.hoverText().indexOf(", excluded"), -1) << window.hoverText().toStdString();
}

namespace {

// From the picture's edge at `side` along the axis through `centre`, how far
// from the centre the first pixel off the background lies.
double firstMarkFrom(const QImage& picture, QPointF centre, Side side, QRgb background)
{
    // The walk goes pixel by pixel along one row or column, so it starts from the centre rounded
    // to a whole pixel.
    const QPoint c = centre.toPoint();
    // Picture rows grow downwards, so going inwards from the top adds to y and from the bottom
    // takes away.
    const QPoint step = side == Side::Top ? QPoint(0, 1) : side == Side::Bottom ? QPoint(0, -1)
                      : side == Side::Left ? QPoint(1, 0) : QPoint(-1, 0);
    QPoint at = side == Side::Top ? QPoint(c.x(), 0) : side == Side::Bottom ? QPoint(c.x(), picture.height() - 1)
              : side == Side::Left ? QPoint(0, c.y()) : QPoint(picture.width() - 1, c.y());
    while (picture.rect().contains(at) && picture.pixel(at) == background) at += step;
    // A pixel's middle is half a pixel beyond its index. Without any mark the walk leaves the
    // picture on the far side, and the distance is then about half the picture, more than the
    // radius of a wafer that fits inside.
    return acrossX(side) ? std::fabs(at.x() + 0.5 - centre.x()) : std::fabs(at.y() + 0.5 - centre.y());
}

} // namespace

TEST(PlannerMapTest, TheOutlineHasEachFlatAtItsSideAndTheNotchCutInTheRim)
{
    // Half the flat, the radius and the distance from the centre form a right triangle: sqrt(625 -
    // 225) = 20 mm for the 30 mm flat and sqrt(625 - 100), about 22.9 mm, for the 20 mm one.
    const double r = 25, flat30 = std::sqrt(r * r - 15 * 15), flat20 = std::sqrt(r * r - 10 * 10);
    // The notch is 1 mm deep, so the outline on its axis is first met at 24 mm. With a zone of 0.5
    // mm about that apex, the zone's far side comes first, at 24.5 mm.
    const struct {
        const char* what;
        void (*set)(planning::Layout&);
        // Indexed by the value of Side below, so the order here has to be that of the enum.
        std::array<double, 4> marks;  // mm from the centre at the top, right, bottom and left
    } cases[] = {
        {"a flat at 0", [](planning::Layout& l) { l.keepout = Keepout::Flat, l.keepoutUm = 30000, l.flatSide = Side::Top; },
         {flat30, r, r, r}},
        {"flats at 90 and 180",
         [](planning::Layout& l) {
             l.keepout = Keepout::Flat, l.keepoutUm = 30000, l.flatSide = Side::Right;
             l.secondaryFlat = Flat{20000, Side::Bottom};
         },
         {r, flat30, flat20, r}},
        {"a notch at 270", [](planning::Layout& l) { l.notch = Notch{270, 0}; }, {r, r, r, r - 1}},
        {"a notch at 0 with its zone", [](planning::Layout& l) { l.notch = Notch{0, 500}; }, {r - 0.5, r, r, r}},
    };
    const QRgb white = qRgb(255, 255, 255);
    for (const auto& c : cases) {
        planning::Layout layout;
        layout.waferUm = 50000;
        // Keeps the usable circle well inside the rim, so the first mark met from outside is the
        // wafer's outline.
        layout.edgeUm = 3000;
        c.set(layout);
        QImage picture(500, 500, QImage::Format_RGB32);
        picture.fill(white);
        const MapPlacement place = placeMap(picture.size(), 1, {});
        QPainter painter(&picture);
        // The outline needs only the layout, so there is no list of dies to pass.
        paintOutline(painter, {&layout, nullptr}, place, mapColours());
        // The painter has to let go of the picture before its pixels are read.
        painter.end();
        const MapFrame frame(layout.waferUm, place.size);
        // Kept as a fraction: rounding here would add to the error that the tolerance of 2.5
        // pixels has to cover.
        const QPointF centre = QPointF(place.corner) + QPointF(frame.x(0), frame.y(0));
        for (const Side side : kSides)
            EXPECT_NEAR(firstMarkFrom(picture, centre, side, white), c.marks[size_t(side)] * frame.pixelsPerMm(), 2.5)
                << c.what << " at " << angleOf(side);
    }
}

TEST(PlannerModelTest, ChangesInOneTurnLeadToOneRecountOfTheLast)
{
    PlannerModel model;
    QSignalSpy recounts(&model, &PlannerModel::recounted);
    // The model counts once by itself at the start. That recount is awaited and cleared, so that
    // only those of the loop are counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.current(); }, 5000));
    recounts.clear();
    PlannerInputs in = smallWafer();
    // The event loop does not run between these five changes, so they all fall into one turn and
    // only the last, 5000, may be counted.
    for (int32_t die = 1000; die <= 5000; die += 1000) {
        in.dieXUm = die;
        model.setInputs(in);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.current(); }, 5000));
    // Leaves time for a surplus recount to arrive; without it, a second one could come after the
    // check unseen.
    QTest::qWait(20);
    EXPECT_EQ(recounts.count(), 1);
    EXPECT_EQ(model.outcome()->inputs.dieXUm, 5000);
    EXPECT_EQ(model.outcome()->report->count.wholeChips, plan(in).report->count.wholeChips);
}

TEST(PlannerMapTest, MillionsOfDiesArePaintedOffTheWindowsThreadAndThenShown)
{
    PlannerInputs in;
    in.waferUm = 150000;
    // About 1.77 million dies by area: pi * 75 * 75 mm2 over 0.01 mm2 each.
    in.dieXUm = in.dieYUm = 100;
    // Shared and constant, so the outcome can be read on another thread while the widget holds it.
    const auto outcome = std::make_shared<const PlannerOutcome>(plan(in));
    ASSERT_GT(outcome->report->dies.size(), 1000000u);
    MapWidget map;
    map.resize(600, 600);
    map.show(outcome);
    // Named through the base class because show(outcome) of the map hides the show() without
    // arguments.
    map.QWidget::show();
    // A die from the middle of the list, away from the first and last ones near the rim. At this
    // size a pixel covers more than one die, so its colour stands for a group of whole ones.
    const planning::Die& middle = outcome->report->dies[outcome->report->dies.size() / 2];
    const MapPlacement p = map.placement();
    const MapFrame frame(in.waferUm, p.size);
    const QPoint at = p.corner + QPoint(frame.column(middle.centreX()), frame.row(middle.centreY()));
    // Grabbed again on each try, since the finished picture only reaches the widget while the
    // event loop runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return map.grab().toImage().pixel(at) == mapColours().whole; }, 10000));
}
