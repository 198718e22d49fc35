// The planning count: with neutral inputs it is the window's count, and with
// scribe, lines and offsets it is the cell-by-cell definition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <sstream>
#include <vector>

#include "engine/count.h"
#include "engine/diecount.h"
#include "engine/waferoutline.h"
#include "tests/engine/contactmaker.h"
#include "tests/engine/literaldiecount.h"

using namespace vantle;

namespace vantle {

void PrintTo(const DieCounts& c, std::ostream* os)
{
    *os << c.whole << " whole, " << c.partial << " partial, " << c.edge << " across the edge";
}

} // namespace vantle

namespace {

using Geometry = literal::Planning;
using vantle::testing::ContactMaker;

// Cells far enough past the rim on every side for the cells across it.
std::pair<int32_t, int32_t> cellRange(const Geometry& g)
{
    const DieGrid grid = makeDieGrid(g.input());
    const int32_t pitch = std::min(g.dieX + g.scribeX, g.dieY + g.scribeY);
    const int32_t margin = g.edgeUm / pitch + 4;
    return {-margin, std::max(grid.cols, grid.rows) + margin};
}

struct Map {
    explicit Map(const DieGrid& g) : rows(size_t(g.rows) + 2), cells(size_t(g.cols + 2) * rows, 7) {}
    size_t rows;
    std::vector<uint8_t> cells;  // 7: never written
    MapBlock block() { return {cells.data(), rows}; }
};

// Counts and the whole map (every cell written) as the definition gives them;
// the definition's own figures in `seen`, when given.
void expectSameAsLiteral(const Geometry& geometry, literal::PlanningCounts* seen = nullptr)
{
    SCOPED_TRACE(geometry.text());
    const DieCountInput in = geometry.input();
    const DieGrid grid = makeDieGrid(in);
    const auto reference = literal::makePlanningGrid(in);
    ASSERT_EQ(grid.cols, reference.cols);
    ASSERT_EQ(grid.rows, reference.rows);
    ASSERT_TRUE(grid.fitsChipMap());
    const auto [lo, hi] = cellRange(geometry);
    Map fast(grid), slow(grid);
    const MapBlock fastBlock = fast.block(), slowBlock = slow.block();
    const literal::PlanningCounts definition = literal::countDies(geometry, lo, hi, &slowBlock);
    if (seen) *seen = definition;
    if (definition.undecided) return;  // the long way's notch found no answer for some cell
    const DieCounts expected = definition.counts;
    ASSERT_EQ(countDies(in, &fastBlock), expected);
    ASSERT_TRUE(fast.cells == slow.cells);

    // Whole dies alone: the same, with the partial ones left out of the map.
    Map wholeOnly(grid);
    const MapBlock wholeBlock = wholeOnly.block();
    ASSERT_EQ(countDies(in, &wholeBlock, DieTally::WholeOnly), (DieCounts{expected.whole, 0, 0}));
    std::replace(slow.cells.begin(), slow.cells.end(), kPartialDie, uint8_t(0));
    ASSERT_TRUE(wholeOnly.cells == slow.cells);
}

TEST(DieCount, UsableWaferIsTheWindowsForWholeMillimetres)
{
    std::mt19937_64 rng(17);
    for (int n = 0; n < 2000; ++n) {
        const int32_t waferUm = std::uniform_int_distribution<int32_t>(10, 4500)(rng) * 100;
        const int32_t edgeMm = std::uniform_int_distribution<int32_t>(0, waferUm / 2000)(rng);
        const WaferOutline window = windowWaferOutline(waferUm, edgeMm);
        const WaferOutline outline = waferOutline(waferUm, edgeMm * 1000);
        ASSERT_EQ(Extended(outline.usableSize), Extended(window.usableSize)) << waferUm << " " << edgeMm;
        ASSERT_EQ(Extended(outline.usableRadius), Extended(window.usableRadius)) << waferUm << " " << edgeMm;
        ASSERT_EQ(Extended(outline.waferRadius), Extended(window.waferRadius)) << waferUm << " " << edgeMm;
        ASSERT_EQ(outline.exact.usableRadius, window.exact.usableRadius) << waferUm << " " << edgeMm;
    }
}

// Without scribe, line or fractional edge the whole dies are the window's
// chips: the same number and the same cells of the window's grid.
void expectWindowsCount(const Geometry& g, int32_t edgeMm)
{
    SCOPED_TRACE(g.text());
    const WaferOutline w = windowWaferOutline(g.waferUm, edgeMm);
    const CountInput window{g.dieX, g.dieY, g.offX, g.offY, w.usableSize, w.usableRadius};
    const ChipGrid chipGrid = makeChipGrid(g.dieX, g.dieY, g.offX, g.offY, w.usableSize);
    const DieCountInput in = g.input();
    const DieGrid grid = makeDieGrid(in);
    ASSERT_EQ(grid.cols, chipGrid.cols);
    ASSERT_EQ(grid.rows, chipGrid.rows);
    std::vector<uint8_t> windowCells(size_t(std::max(chipGrid.cols, 1)) * size_t(std::max(chipGrid.rows, 1)));
    const MapBlock windowBlock{windowCells.data(), size_t(std::max(chipGrid.rows, 1))};
    Map map(grid);
    const MapBlock block = map.block();
    const int32_t whole = countWholeChips(window, &windowBlock);
    ASSERT_EQ(countDies(in, &block).whole, whole);
    for (int32_t i = 1; i <= chipGrid.cols; ++i)
        for (int32_t j = 1; j <= chipGrid.rows; ++j)
            ASSERT_EQ(block.column(i + 1)[j] == kWholeDie, windowBlock.column(i)[j - 1] == 1) << i << " " << j;
}

TEST(DieCount, NeutralInputsCountAsTheWindow)
{
    struct Example { Geometry g; int32_t whole; };
    const Example examples[] = {
        {{100000, 0, 1000, 1000}, 7644},
        {{100000, 0, 10000, 10000}, 60},
        {{100000, 3000, 10000, 10000}, 52},
        {{50800, 0, 2540, 2540}, 272},
    };
    for (const Example& e : examples) {
        EXPECT_EQ(countDies(e.g.input()).whole, e.whole) << e.g.text();
        expectWindowsCount(e.g, e.g.edgeUm / 1000);
    }

    std::mt19937_64 rng(0x0dd5eed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto between = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    for (int n = 0; n < 1500; ++n) {
        Geometry g;
        g.waferUm = between(10, 3000) * 100;
        const int32_t edgeMm = unit(rng) < 0.5 ? 0 : between(0, g.waferUm / 8000);
        g.edgeUm = edgeMm * 1000;
        const Extended usable = g.waferUm * kMilli - 2 * edgeMm;
        const auto size = [&] {
            const int32_t least = std::max(10, int32_t(usable * 1000 / 600) + 1);  // at most 600 cells a side
            return int32_t(least + (32670 - least) * std::pow(unit(rng), 3.0));
        };
        g.dieX = size();
        g.dieY = unit(rng) < 0.3 ? g.dieX : size();
        g.offX = between(0, g.dieX);
        g.offY = between(0, g.dieY);
        expectWindowsCount(g, edgeMm);
        if (HasFatalFailure()) return;
    }
}

TEST(DieCount, HandCountedLinesAndRims)
{
    struct Case { Geometry g; DieCounts counts; };
    const Case cases[] = {
        // Four quadrant cells on a 20 mm wafer: none whole, all partial, all across the rim.
        {{20000, 0, 10000, 10000}, {0, 4, 4}},
        // With 1 mm edge loss the eight cells beside them reach the rim as well.
        {{22000, 1000, 10000, 10000}, {0, 4, 12}},
        // A 60 mm flat on 100 mm lies 40 mm below the centre: the second row's
        // lower edge lies on it and still counts.
        {{100000, 0, 10000, 10000, 0, 0, 0, 0, Keepout::Flat, 60000}, {60, 0, 0}},
        // An 80 mm flat lies 30 mm below: the six whole chips of the second row go.
        {{100000, 0, 10000, 10000, 0, 0, 0, 0, Keepout::Flat, 80000}, {54, 0, 0}},
        // A notch keep-out of 10 mm ends on the same line as the 60 mm flat.
        {{100000, 0, 10000, 10000, 0, 0, 0, 0, Keepout::Notch, 10000}, {60, 0, 0}},
        // The 80 mm flat at the top takes the six of the top row; one at the
        // left besides takes the six of the left column, none of them in both.
        {{100000, 0, 10000, 10000, 0, 0, 0, 0, Keepout::Flat, 80000, Side::Top}, {54, 0, 0}},
        {{100000, 0, 10000, 10000, 0, 0, 0, 0, Keepout::Flat, 80000, Side::Top, Flat{80000, Side::Left}}, {48, 0, 0}},
    };
    for (const Case& c : cases) {
        const DieCounts counts = countDies(c.g.input());
        EXPECT_EQ(counts.whole, c.counts.whole) << c.g.text();
        if (c.counts.partial || c.counts.edge) {
            EXPECT_EQ(counts.partial, c.counts.partial) << c.g.text();
            EXPECT_EQ(counts.edge, c.counts.edge) << c.g.text();
        }
        expectSameAsLiteral(c.g);
    }
}

TEST(DieCount, CornersOnTheCircleAndOnTheLine)
{
    // Radii of 5 mm multiples (3-4-5), flats whose line lies a whole number of
    // pitches below the centre, dies whose edges meet those points.
    int onCircle = 0, contacts = 0;
    for (const int32_t pitchUm : {10000, 5000, 2500, 1000}) {
        for (const int32_t scribe : {0, 200, 1000}) {
            if (scribe >= pitchUm) continue;
            for (const int32_t chordUm : {60000, 80000, 96000}) {  // lines 40, 30 and 14 mm below
                for (const int32_t offset : {0, scribe / 2, pitchUm / 2}) {
                    Geometry g{100000, 0, pitchUm - scribe, pitchUm - scribe, scribe, scribe, offset, offset,
                               Keepout::Flat, chordUm};
                    literal::PlanningCounts seen;
                    expectSameAsLiteral(g, &seen);
                    onCircle += seen.dieCornersOnCircle;
                    contacts += seen.contacts;
                    g.edgeUm = 5000;
                    expectSameAsLiteral(g);
                    g.keepout = Keepout::Notch;
                    g.keepoutUm = chordUm / 8;
                    expectSameAsLiteral(g);
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
    // The cases reach the boundaries they are meant to reach.
    EXPECT_GT(onCircle, 1000) << onCircle;
    EXPECT_GT(contacts, 3000) << contacts;
}

TEST(DieCount, TwoFlatsMeetingInsideTheUsableDisc)
{
    // Flats of 69 mm at the bottom and left of 100 mm lie 36.19 mm from the
    // centre; 10 mm inside them the lines meet 37.04 mm from the centre,
    // within the usable 40 mm, in cell 14,14 of 1 mm cells laid from -40 mm.
    Geometry g{100000, 10000, 1000, 1000, 0, 0, 0, 0, Keepout::Flat, 69000, Side::Bottom, Flat{69000, Side::Left}};
    const DieCountInput in = g.input();
    Map map(makeDieGrid(in));
    const MapBlock block = map.block();
    countDies(in, &block);
    EXPECT_EQ(block.column(14 + 1)[14], kPartialDie);
    EXPECT_EQ(block.column(13 + 1)[14], 0);
    EXPECT_EQ(block.column(15 + 1)[15], kWholeDie);
    for (const int32_t offset : {0, 190, 500, 999}) {
        g.offX = g.offY = offset;
        expectSameAsLiteral(g);
    }
}

TEST(DieCount, RandomGeometries)
{
    std::mt19937_64 rng(0x5c21be);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto chance = [&](double p) { return unit(rng) < p; };
    const auto between = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    for (int n = 0; n < 1500; ++n) {
        Geometry g;
        g.waferUm = between(10, 3000) * 100;
        g.edgeUm = chance(0.3) ? 0 : between(0, g.waferUm / 6);
        const double usableMm = (g.waferUm - 2.0 * g.edgeUm) / 1000;
        // Up to about 60 cells across the wafer, so that the long way stays short.
        const auto pitch = [&] { return std::max(20, int32_t(g.waferUm / 60.0 * (1 + 8 * unit(rng)))); };
        const int32_t pitchX = pitch(), pitchY = chance(0.3) ? pitchX : pitch();
        g.scribeX = chance(0.3) ? 0 : between(0, pitchX / 3);
        g.scribeY = chance(0.5) ? g.scribeX : between(0, pitchY / 3);
        g.dieX = std::max(10, pitchX - g.scribeX);
        g.dieY = std::max(10, pitchY - g.scribeY);
        g.offX = between(0, g.dieX + g.scribeX);
        g.offY = between(0, g.dieY + g.scribeY);
        if (chance(0.4)) {
            g.keepout = Keepout::Flat;
            g.keepoutUm = between(1, g.waferUm - 1);
            g.side = kSides[size_t(between(0, 3))];
            if (chance(0.5))
                g.secondary = Flat{between(1, g.waferUm - 1), kSides[(size_t(g.side) + size_t(between(1, 3))) % 4]};
        } else if (chance(0.3)) {
            g.keepout = Keepout::Notch;
            g.keepoutUm = between(1, g.waferUm / 2);
        }
        if (usableMm <= 0) continue;
        expectSameAsLiteral(g);
        if (HasFatalFailure()) return;
    }
}

TEST(DieCount, ExactContactsAgainstTheExactDefinition)
{
    ContactMaker maker(0xc0a7ac7);
    int contacts = 0, cases = 0;
    for (int n = 0; n < 1500; ++n) {
        const Geometry g = maker.next();
        if (!makeDieGrid(g.input()).fitsChipMap() || g.waferUm - 2 * int64_t(g.edgeUm) <= 0) continue;
        literal::PlanningCounts seen;
        expectSameAsLiteral(g, &seen);
        if (HasFatalFailure()) return;
        contacts += seen.contacts + seen.dieCornersOnCircle > 0;
        ++cases;
    }
    // Most of the cases meet a boundary exactly, as they are made to.
    EXPECT_GT(contacts, cases * 9 / 10) << contacts << " of " << cases;
}

TEST(DieCount, EdgesOnLinesAndCellsTouchingCircles)
{
    struct Example {
        Geometry g;
        DieCounts counts;
    };
    const Example examples[] = {
        // The row whose dies stand on the notch's line, 42.223 mm below the centre, is whole.
        {{100000, 0, 1000, 1000, 0, 0, 0, 777, Keepout::Notch, 7777}, {7396, 330, 398}},
        // The row standing on the 60 mm flat's line, 40 mm below the centre.
        {{100000, 0, 3063, 3063, 0, 0, 0, 811, Keepout::Flat, 60000}, {740, 103, 103}},
        // Mirror images: the cells meeting the circle at (50, 0) or (-50, 0) only are not partial.
        {{100000, 0, 3063, 3063, 0, 0, 1984, 1532}, {772, 130, 130}},
        {{100000, 0, 3063, 3063, 0, 0, 0, 1532}, {772, 130, 130}},
    };
    for (const Example& e : examples) {
        EXPECT_EQ(countDies(e.g.input()), e.counts) << e.g.text();
        expectSameAsLiteral(e.g);
    }

    // Die 33,16 of the first mirror image: its left edge at x = 50 mm spans y = 0.
    const Geometry mirrored = examples[2].g;
    const DieCountInput in = mirrored.input();
    Map map(makeDieGrid(in));
    const MapBlock block = map.block();
    countDies(in, &block);
    EXPECT_EQ(block.column(33 + 1)[16], 0);

    // Rows 1 to 8 of 1233 um cells from 136 um lie below a 60 mm flat, row 8's top on its line.
    const Geometry flat{100000, 0, 1233, 1233, 0, 0, 0, 136, Keepout::Flat, 60000};
    const DieCountInput flatInput = flat.input();
    const DieGrid flatGrid = makeDieGrid(flatInput);
    Map flatMap(flatGrid);
    const MapBlock flatBlock = flatMap.block();
    countDies(flatInput, &flatBlock);
    for (int32_t k = 0; k <= flatGrid.cols + 1; ++k)
        for (int32_t j = 0; j <= 8; ++j) ASSERT_EQ(flatBlock.column(k + 1)[j], 0) << k << " " << j;
    EXPECT_EQ(flatBlock.column(41 + 1)[9], kWholeDie);
    expectSameAsLiteral(flat);
}

// The flats of a geometry moved to other sides.
template <typename Move>
Geometry withFlatsMoved(Geometry g, const Move& move)
{
    g.side = move(g.side);
    if (g.secondary) g.secondary->side = move(g.secondary->side);
    return g;
}

// The same grid seen in a mirror (x to -x, or y to -y without a notch's
// line): the cell edges at offset + pitch x k become usable - offset - pitch
// x k, and the flats change sides.
Geometry mirroredInX(Geometry g)
{
    const int32_t usable = g.waferUm - 2 * g.edgeUm, pitch = g.dieX + g.scribeX;
    g.offX = ((usable - g.offX) % pitch + pitch) % pitch;
    return withFlatsMoved(g, [](Side s) { return acrossX(s) ? opposite(s) : s; });
}

Geometry mirroredInY(Geometry g)
{
    const int32_t usable = g.waferUm - 2 * g.edgeUm, pitch = g.dieY + g.scribeY;
    g.offY = ((usable - g.offY) % pitch + pitch) % pitch;
    return withFlatsMoved(g, [](Side s) { return acrossX(s) ? s : opposite(s); });
}

// X and Y swapped: the bottom becomes the left, the top the right.
Geometry transposed(Geometry g)
{
    std::swap(g.dieX, g.dieY);
    std::swap(g.scribeX, g.scribeY);
    std::swap(g.offX, g.offY);
    return withFlatsMoved(g, [](Side s) { return Side(int(s) ^ 1); });
}

TEST(DieCount, MirroredSetUpsCountAlike)
{
    ContactMaker maker(0x3122012);
    int compared = 0;
    for (int n = 0; n < 1500; ++n) {
        const Geometry g = maker.next();
        if (!makeDieGrid(g.input()).fitsChipMap() || g.waferUm - 2 * int64_t(g.edgeUm) <= 0) continue;
        const DieCounts counts = countDies(g.input());
        const auto [lo, hi] = cellRange(g);
        // A die corner on the usable circle is whole or not by the numeric model, which no mirror keeps.
        const bool onCircle = literal::countDies(g, lo, hi).dieCornersOnCircle > 0;
        std::vector<Geometry> mirrors{mirroredInX(g)};
        if (g.keepout != Keepout::Notch) {
            mirrors.push_back(mirroredInY(g));
            // The corner test reads x and y alike, so the swap keeps even the corners on the circle.
            const Geometry swapped = transposed(g);
            EXPECT_EQ(countDies(swapped.input()), counts) << g.text() << " swapped: " << swapped.text();
        }
        for (const Geometry& m : mirrors) {
            SCOPED_TRACE(g.text() + " mirrored: " + m.text());
            const DieCounts mirror = countDies(m.input());
            EXPECT_EQ(mirror.partial + mirror.whole, counts.partial + counts.whole);
            EXPECT_EQ(mirror.edge, counts.edge);
            if (!onCircle) {
                EXPECT_EQ(mirror, counts);
            }
        }
        compared += !onCircle;
        if (HasFailure()) return;
    }
    EXPECT_GT(compared, 1000) << compared;
}

TEST(DieCount, NotchAgainstTheLongWay)
{
    std::mt19937_64 rng(0x0a7c4);
    int cases = 0, contacts = 0, undecided = 0, touched = 0;
    for (int n = 0; n < 1200; ++n) {
        const Geometry g = vantle::testing::notchedGeometry(rng);
        if (!makeDieGrid(g.input()).fitsChipMap() || g.waferUm - 2 * int64_t(g.edgeUm) <= 0) continue;
        literal::PlanningCounts seen;
        expectSameAsLiteral(g, &seen);
        if (HasFatalFailure()) return;
        Geometry plain = g;
        plain.notch.reset();
        touched += countDies(plain.input()) != countDies(g.input());
        undecided += seen.undecided > 0;
        contacts += seen.notchContacts > 0;
        ++cases;
    }
    // Nearly all are decided, most meet the notch exactly and change with it.
    EXPECT_GT(contacts, cases / 2) << contacts << " of " << cases;
    EXPECT_LT(undecided, cases / 50) << undecided << " of " << cases;
    EXPECT_GT(touched, cases / 2) << touched << " of " << cases;
    EXPECT_GT(cases, 1000);
}

TEST(DieCount, NotchCutsTheWaferAndItsZoneTheUsableRegion)
{
    // 300 mm, 2 mm dies in rows from 149.5 mm below the centre: the two dies
    // beside the V's apex at 149 mm reach into it.
    const Geometry lower{300000, 0, 2000, 2000, 0, 0, 0, 500};
    // Rows from 149 mm: the two dies at the apex only touch the V, and the
    // zone's circle of 2 mm touches the dies beside them and above them.
    const Geometry onApex{300000, 0, 2000, 2000, 0, 0, 0, 1000};
    const auto with = [](Geometry g, Notch n) {
        g.notch = n;
        return g;
    };
    const DieCounts a = countDies(lower.input()), b = countDies(onApex.input());
    struct Case {
        Geometry g;
        DieCounts counts;
    };
    const Case cases[] = {
        {with(lower, {180}), {a.whole - 2, a.partial + 2, a.edge + 2}},
        {with(onApex, {180}), b},
        {with(onApex, {180, 1000}), {b.whole - 2, b.partial + 2, b.edge}},
        {with(onApex, {180, 2000}), {b.whole - 2, b.partial + 2, b.edge}},
        {with(onApex, {180, 2001}), {b.whole - 6, b.partial + 6, b.edge}},
        // Behind a 2 mm edge loss the V takes nothing, and a zone of 1 mm touches the usable circle.
        {{300000, 2000, 10000, 10000, 0, 0, 0, 0, Keepout::None, 0, Side::Bottom, std::nullopt, Notch{90, 1000}},
         countDies(Geometry{300000, 2000, 10000, 10000}.input())},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(countDies(c.g.input()), c.counts) << c.g.text();
        expectSameAsLiteral(c.g);
    }
    // 100 um dies on 20 mm: those lying wholly in the V touch no wafer.
    Geometry tiny{20000, 0, 100, 100, 0, 0, 0, 0};
    const DieCounts open = countDies(tiny.input());
    tiny.notch = Notch{270};
    const DieCounts notched = countDies(tiny.input());
    EXPECT_LT(notched.whole, open.whole);
    EXPECT_LT(notched.partial + notched.whole, open.partial + open.whole - 50);
    expectSameAsLiteral(tiny);
}

TEST(DieCount, NotchesMirroredCountAlike)
{
    std::mt19937_64 rng(0x3177);
    int compared = 0, withLine = 0;
    for (int n = 0; n < 800; ++n) {
        Geometry g = vantle::testing::notchedGeometry(rng);
        if (!makeDieGrid(g.input()).fitsChipMap()) continue;
        g.notch->angle = 180;
        const auto [lo, hi] = cellRange(g);
        if (literal::countDies(g, lo, hi).dieCornersOnCircle > 0) continue;  // the numeric model keeps no mirror
        const DieCounts counts = countDies(g.input());
        Geometry top = mirroredInY(g);
        top.notch->angle = 0;
        // Right: (x, y) of the bottom's set-up to (-y, x), its sizes swapped.
        Geometry right = g;
        right.dieX = g.dieY, right.dieY = g.dieX, right.scribeX = g.scribeY, right.scribeY = g.scribeX;
        right.offY = g.offX;
        right.offX = g.offY;
        right = mirroredInX(right);
        right.notch->angle = 90;
        Geometry left = right;
        left.notch->angle = 270;
        left = mirroredInX(left);
        for (const Geometry& m : {top, right, left}) {
            EXPECT_EQ(countDies(m.input()), counts) << g.text() << " as " << m.text();
        }
        if (HasFailure()) return;
        ++compared;
        withLine += g.keepout == Keepout::Notch;
    }
    // The keep-out line turns with the notch.
    EXPECT_GT(compared, 400) << compared;
    EXPECT_GT(withLine, 100) << withLine;
}

} // namespace
