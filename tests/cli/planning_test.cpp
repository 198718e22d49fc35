// Production planning on the command line: units, scribe lanes, alignment,
// keep-out lines, partial dies, die yield and cost.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <QJsonDocument>
#include <QJsonObject>

#include "cli/inputs.h"
#include "plotdraw/mapimage.h"
#include "planning/planningsearch.h"
#include "planning/reports.h"
#include "tests/cli/runcli.h"
#include "engine/diecount.h"

using namespace std::string_literals;
using namespace vantle;
using namespace vantle::cli;
using namespace vantle::planning;

namespace {

using vantle::test::Ran;

// Splits at spaces and knows no quoting, so an argument can't contain a space. Empty pieces are
// dropped, which lets callers append an empty option string.
Ran run(const QString& line) { return vantle::test::run(line.split(' ', Qt::SkipEmptyParts)); }

// A failed run is reported but does not stop the test: output that isn't a JSON object becomes an
// empty one, whose numbers all read as 0. Two failed runs would therefore compare equal, and the
// status check is what catches them.
QJsonObject json(const QString& line)
{
    const Ran r = run(line + " --json");
    EXPECT_EQ(r.status, 0) << line.toStdString() << ": " << r.err;
    QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    o.remove("seconds");  // the one field that differs from run to run
    return o;
}

// A bare number takes the unit of its option: millimetres for --wafer and --edge, micrometres for
// the others here. In a pair, a unit at the end covers both lengths, so 0.5,0.25mm is 500 and 250
// um, while 500um,0.25mm gives each its own. A single --scribe length stands for both axes.
TEST(Planning, EveryLengthInUmMmOrBare)
{
    // Each row: the same inputs written in several ways.
    const std::vector<std::vector<const char*>> same = {
        {"--chip 1500x3000", "--chip 1500x3000um", "--chip 1.5x3mm", "--chip 1.5,3mm", "--chip 1.5mmx3mm", "--chip 1.5X3mm"},
        {"--wafer 150", "--wafer 150mm", "--wafer 150000um"},
        {"--edge 3", "--edge 3mm", "--edge 3000um", "--edge 3.000"},
        {"--edge 2.5", "--edge 2.5mm", "--edge 2500um"},
        {"--offset 500,250", "--offset 500x250", "--offset 0.5,0.25mm", "--offset 500um,0.25mm"},
        {"--scribe 80", "--scribe 80um", "--scribe 0.08mm", "--scribe 80,80", "--scribe 80umx0.08mm"},
        {"--flat 57500", "--flat 57.5mm", "--flat 57500um"},
        {"--notch-keepout 3000", "--notch-keepout 3mm", "--notch-keepout 3000um"},
    };
    for (const auto& forms : same) {
        const QJsonObject first = json("count --wafer 150 --chip 1500x3000 " + QString(forms[0]));
        // The first form is run again against itself, which also shows that two runs agree once
        // the seconds are removed.
        for (const char* form : forms) {
            SCOPED_TRACE(form);
            EXPECT_EQ(json("count --wafer 150 --chip 1500x3000 " + QString(form)), first);
        }
    }
    EXPECT_EQ(json("optimize --chip 3000 --step 250,500"), json("optimize --chip 3mm --step 0.25mmx500um"));
}

TEST(Planning, NeutralInputsGiveTheWindowsNumbers)
{
    // The last row passes no inputs at all and so pins the defaults: 7644 whole dies.
    struct Case { const char* inputs; int whole; };
    const Case cases[] = {
        {"--chip 10000", 60},
        {"--chip 10000 --edge 3", 52},
        {"--wafer 50.8 --chip 2540", 272},
        {"", 7644},
    };
    for (const Case& c : cases) {
        const QString window = "count " + QString(c.inputs);
        const QJsonObject plain = json(window);
        EXPECT_EQ(plain["wholeChips"].toInt(), c.whole) << c.inputs;
        // Scribe 0, corner alignment, the edge in micrometres: every number the same.
        EXPECT_EQ(json(window + " --scribe 0 --align corner --defect-density 0"),
                  [&] {
                      // Even a density of 0 adds these three fields, so they are put into the
                      // expected object by hand. With no defects the Poisson yield is exp(0), or
                      // 100 %.
                      QJsonObject o = plain;
                      o["defectDensityPerCm2"] = 0;
                      o["yieldModel"] = "poisson";
                      o["dieYieldPercent"] = 100;
                      return o;
                  }())
            << c.inputs;
        // The text and CSV comparisons leave the defect density out, since giving it adds fields
        // to the result.
        const Ran text = run(window), same = run(window + " --scribe 0um --align corner");
        EXPECT_EQ(same.out, text.out);
        EXPECT_EQ(run(window + " --csv --crlf").out, run(window + " --scribe 0 --csv --crlf").out);
    }
    const QJsonObject opt = json("optimize --chip 10000 --step 500");
    EXPECT_EQ(json("optimize --chip 10000 --step 500 --scribe 0 --edge 0um"), opt);
}

TEST(Planning, AlignmentPutsADieCentreOrAStreetCrossingOnTheCentre)
{
    // 100 mm, 1000 um pitch: a die centre 500 um past a grid line, a crossing on one.
    EXPECT_EQ(alignedOffset(Alignment::Die, 100000, 0, 1000), 500);
    EXPECT_EQ(alignedOffset(Alignment::Street, 100000, 0, 1000), 0);
    // 150 mm less 2 x 3.5 mm: the centre 71500 um from the usable square's corner.
    EXPECT_EQ(alignedOffset(Alignment::Street, 150000, 3500, 10100), 71500 % 10100);
    // 66450 % 10100 leaves 5850, against 800 for the street: the two lie half a pitch, 5050 um,
    // apart.
    EXPECT_EQ(alignedOffset(Alignment::Die, 150000, 3500, 10100), (71500 - 5050) % 10100);
    // Half a micrometre off the grid: the micrometre below.
    EXPECT_EQ(alignedOffset(Alignment::Die, 100000, 0, 1001), (100000 - 1001) % 2002 / 2);
    // From the definition, in half micrometres: the usable centre D lies on a
    // die centre (offset + pitch / 2 + pitch x n) or a street crossing
    // (offset + pitch x n), or half a micrometre above it.
    std::mt19937 rng(15);
    for (int n = 0; n < 2000; ++n) {
        // Wafers run from 1 to 300 mm in steps of 0.1 mm. The edge takes at most a quarter of the
        // wafer from each side, so at least half the diameter stays usable and the centre below is
        // positive.
        const int32_t wafer = std::uniform_int_distribution<int32_t>(10, 3000)(rng) * 100;
        const int32_t edge = std::uniform_int_distribution<int32_t>(0, wafer / 4)(rng);
        const int32_t pitch = std::uniform_int_distribution<int32_t>(10, 40000)(rng);
        // The usable diameter in micrometres is also the distance from the corner to the centre in
        // half micrometres, so an odd diameter needs no fraction.
        const int64_t centre = int64_t(wafer) - 2 * int64_t(edge);
        for (const Alignment a : {Alignment::Die, Alignment::Street}) {
            const int32_t offset = alignedOffset(a, wafer, edge, pitch);
            ASSERT_GE(offset, 0);
            ASSERT_LT(offset, pitch);
            // In half micrometres the offset doubles, and half a pitch is the pitch itself.
            const int64_t place = 2 * int64_t(offset) + (a == Alignment::Die ? pitch : 0);
            // The remainder of a negative number is negative in C++, and place can exceed centre
            // on a small wafer with a large pitch. Adding the period and reducing again brings the
            // result into 0 to 2 x pitch - 1. For 100 mm and a 1001 um pitch the die offset is
            // 450, place is 1901, and 98099 % 2002 leaves 1: the half micrometre lost by rounding
            // down.
            const int64_t off = ((centre - place) % (2 * int64_t(pitch)) + 2 * int64_t(pitch)) % (2 * int64_t(pitch));
            ASSERT_TRUE(off == 0 || off == 1) << wafer << " " << edge << " " << pitch;
        }
    }

    const QJsonObject die = json("count --chip 10000 --align die");
    EXPECT_EQ(die["offsetXUm"].toInt(), 5000);
    EXPECT_EQ(die["wholeChips"].toInt(), 61);  // symmetric about the centre die
    const QJsonObject street = json("count --chip 10000 --align street");
    EXPECT_EQ(street["offsetXUm"].toInt(), 0);
    EXPECT_EQ(street["wholeChips"].toInt(), 60);
    // Each axis of a pair aligns on its own, as the offsets would place it.
    const char* names[] = {"corner", "die", "street"};
    // One table serves both axes because both pitches are 10000 um: 10000 + 0 in X and 8000 + 2000
    // in Y. The centre, 50000 um from the corner, is a multiple of that pitch, so street gives 0
    // just as corner does.
    const int32_t offsets[] = {0, 5000, 0};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            const QString pair = QString(names[x]) + "," + names[y];
            const QJsonObject aligned = json("count --chip 10000x8000 --scribe 0,2000 --align " + pair);
            const QJsonObject placed = json(QString("count --chip 10000x8000 --scribe 0,2000 --offset %1,%2").arg(offsets[x]).arg(offsets[y]));
            EXPECT_EQ(aligned["offsetXUm"].toInt(), offsets[x]) << pair.toStdString();
            EXPECT_EQ(aligned["offsetYUm"].toInt(), offsets[y]) << pair.toStdString();
            EXPECT_EQ(aligned["wholeChips"].toInt(), placed["wholeChips"].toInt()) << pair.toStdString();
        }
    // optimize shows what both give beside its own best.
    for (const char* scribe : {"", " --scribe 150 --flat 60mm"}) {
        // The second pass adds a scribe lane and a flat, so the alignments must follow the pitch
        // of 9150 um rather than the die size, and their counts must respect the flat.
        const QJsonObject opt = json("optimize --chip 9000 --step 1000" + QString(scribe));
        const QJsonObject d = json("count --chip 9000 --align die" + QString(scribe));
        const QJsonObject s = json("count --chip 9000 --align street" + QString(scribe));
        EXPECT_EQ(opt["dieCentredWholeDies"].toInt(), d["wholeChips"].toInt()) << scribe;
        EXPECT_EQ(opt["dieCentredOffsetXUm"].toInt(), d["offsetXUm"].toInt()) << scribe;
        EXPECT_EQ(opt["streetCentredWholeDies"].toInt(), s["wholeChips"].toInt()) << scribe;
        // The die-centred offset need not be one the search tries: without a scribe lane it is
        // 45500 % 9000 = 500 um, half a step. The comparison is therefore a property of these
        // inputs and may not hold for others.
        EXPECT_GE(opt["bestWholeChips"].toInt(), std::max(d["wholeChips"].toInt(), s["wholeChips"].toInt()));
    }
}

// Counts every candidate of the raster one by one with countDies and holds searchPlanning to the
// same best count, the same candidate and the same number of ties. The pitches, 8120 and 6090 um,
// are not multiples of the steps, and a scribe lane, a flat and an edge loss apply together.
TEST(Planning, TheSearchWithScribeAndFlatIsTheBestOfItsRaster)
{
    Layout l;
    l.chipXUm = 8000;
    l.chipYUm = 6000;
    l.scribeXUm = 120;
    l.scribeYUm = 90;
    l.keepout = Keepout::Flat;
    l.keepoutUm = 57500;
    l.edgeUm = 2500;
    l.stepXUm = 700;
    l.stepYUm = 500;
    const OffsetRaster raster = offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm);
    // Starting at -1 lets the first candidate win even if it holds no whole die.
    OffsetSearchResult expected{-1, 0, 0, {}};
    for (int32_t c = 0; c < raster.candidates(); ++c) {
        const DieCountInput in{l.chipXUm, l.chipYUm, l.scribeXUm, l.scribeYUm, raster.offsetXUm(c), raster.offsetYUm(c),
                               l.outline()};
        const int32_t whole = countDies(in).whole;
        // Only a strictly higher count replaces the best, so the lowest candidate wins a tie. The
        // number of ties restarts at 0 and the next line counts the new best itself: counts of 5,
        // 7, 7, 6, 7 end with candidate 1 and 3 reaching.
        if (whole > expected.best) expected = {whole, c, 0, {}};
        expected.reaching += whole == expected.best;
    }
    // The tie must go to the same candidate however many jobs the search is given.
    for (const int jobs : {1, 3}) {
        const OffsetSearchResult found = searchPlanning({l}, jobs).front();
        EXPECT_EQ(found.best, expected.best);
        EXPECT_EQ(found.candidate, expected.candidate);
        EXPECT_EQ(found.reaching, expected.reaching);
    }
    // The report gives the winning candidate as offsets in its layout, so the X offset is
    // translated back through the raster.
    const OptimizeReport r = optimizeReports({l}, 2).front();
    EXPECT_EQ(r.best, expected.best);
    EXPECT_EQ(r.layout.offsetXUm, raster.offsetXUm(expected.candidate));
    EXPECT_EQ(r.candidatesAtBest, expected.reaching);
}

TEST(Planning, PartialDiesYieldAndCost)
{
    // 100 mm, 10 mm dies: 60 whole and 28 cells reaching the circle without being whole.
    const QJsonObject plain = json("count --chip 10000");
    EXPECT_EQ(plain["partialDies"].toInt(), 28);
    EXPECT_EQ(plain["edgeDies"].toInt(), 28);  // no edge loss: the usable rim is the wafer's
    // 1 cm2 at 0.1 per cm2: exp(-0.1) = 90.48 %, 60 x 0.9048 = 54.3 good dies.
    const QJsonObject poisson = json("count --chip 10000 --defect-density 0.1 --wafer-cost 6000");
    EXPECT_NEAR(poisson["dieYieldPercent"].toDouble(), 90.4837418, 1e-6);
    EXPECT_EQ(poisson["goodDies"].toInt(), 54);
    EXPECT_DOUBLE_EQ(poisson["costPerDie"].toDouble(), 100);
    // The cost is shared among the 54 good dies as reported, not the unrounded 54.29: 111.11
    // rather than 110.51 each.
    EXPECT_NEAR(poisson["costPerGoodDie"].toDouble(), 6000.0 / 54, 1e-9);
    // The flat yield multiplies: 60 x 85 % x 0.9048 = 46.1.
    EXPECT_EQ(json("count --chip 10000 --defect-density 0.1 --yield 85")["goodDies"].toInt(), 46);
    const QJsonObject nb = json("count --chip 10000 --defect-density 0.1 --yield-model negative-binomial --cluster 2");
    // The negative binomial yield is (1 + 0.1 / 2)^-2 = 1 / 1.1025, about 90.70 %. It lies between
    // the Poisson 90.48 % and the 90.91 % of seeds below, which is 1 / 1.1, so a mix-up of the
    // models shows at these tolerances.
    EXPECT_NEAR(nb["dieYieldPercent"].toDouble(), 100 / 1.1025, 1e-6);
    const Ran text = run("count --chip 10000 --defect-density 0.1 --yield-model seeds --wafer-cost 6000");
    EXPECT_NE(text.out.find("Die yield             90.91 %\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Cost per die          100.0000\n"), std::string::npos) << text.out;

    // A scribe lane shows the pitch beside the die; a sweep adds the planning columns.
    const Ran scribe = run("count --chip 10000 --scribe 100");
    EXPECT_NE(scribe.out.find("Chip size             10000 x 10000 um (pitch 10100 x 10100 um)\n"), std::string::npos)
        << scribe.out;
    const Ran sweep = run("sweep --chips 9000x9000,8000x8000 --step 1000 --scribe 100 --header");
    EXPECT_EQ(sweep.status, 0) << sweep.err;
    // The leading comma and the closing newline pin these columns as the last of the header, in
    // this order.
    EXPECT_NE(sweep.out.find(",ScribeX,ScribeY,PitchX,PitchY,Keepout,KeepoutLength,PartialDies,EdgeDies,DieYield,GoodDies,CostPerDie,"
                             "CostPerGoodDie,DieCentred,StreetCentred\n"),
              std::string::npos)
        << sweep.out;
}

TEST(Planning, MapsDrawTheUsableCircleToTheMicrometre)
{
    const auto circle = [](int32_t edgeUm) {
        Layout l;
        l.chipXUm = l.chipYUm = 10000;
        l.edgeUm = edgeUm;
        return windowPictureGeometry(l, 400).circle();
    };
    // Whole millimetres: the window's circle; 2.5 mm lies between 2 and 3 (the
    // box starts at the usable square's corner, one cell in).
    PlotInputs window;
    // PlotInputs takes the edge loss in whole millimetres and the other sizes in micrometres, so
    // it can serve as a reference for 3000 um but not for 2500.
    window.chipSizeX = window.chipSizeY = 10000;
    window.waferSize = 100000;
    window.edgeloss = 3;
    EXPECT_EQ(circle(3000), PlotGeometry(window, 400, 400).circle());
    const CircleBox two = circle(2000), half = circle(2500), three = circle(3000);
    EXPECT_EQ(two.x1, half.x1);
    // Both comparisons are strict, so rounding 2.5 mm to either whole millimetre before drawing
    // would fail one of them.
    EXPECT_GT(two.x2, half.x2);
    EXPECT_GT(half.x2, three.x2);
}

// Each line breaks one rule and must print exactly one message, which names the option at fault.
TEST(Planning, BadInputsNameTheOptionAndEndWithStatus2)
{
    // Many limits follow from the other inputs. On the default 100 mm wafer the edge and the notch
    // keep-out stop at the radius, 50 mm, and a flat at 99999 um, just short of the diameter. With
    // a 1000 um die and a 100 um lane the offset may reach the pitch of 1100. In 0x1000 the x
    // separates two lengths, so X is 0 and the text is not read as hexadecimal. Values such as -10
    // and -x are taken as the option's value and rejected by its own check, not as unknown
    // options.
    const std::pair<const char*, const char*> cases[] = {
        {"count --edge 2.5um", "--edge: \"2.5um\" is not a whole number of micrometres"},
        {"count --chip 1.0005x1mm", "--chip: \"1.0005x1mm\" is not a whole number of micrometres"},
        {"count --scribe 0.5", "--scribe: \"0.5\" is not a whole number of micrometres"},
        {"count --offset 1,2,3", "--offset: \"1,2,3\" is not two lengths X,Y"},
        {"count --chip 2cm", "--chip: \"2cm\" is not a length in um or mm"},
        {"count --chip 0x1000", "--chip: X 0 is too small (10..100000 um)"},
        {"count --chip 100.001mm", "--chip: X 100001 is too large (10..100000 um)"},
        {"count --chip 99999999999um", "--chip: \"99999999999um\" is too large"},
        {"count --scribe -10", "--scribe: X -10 is too small (0..32670 um)"},
        {"count --scribe 40000", "--scribe: X 40000 is too large (0..32670 um)"},
        {"count --edge 50.001", "--edge: 50.001 is too large (0..50 mm)"},
        {"count --scribe 100 --offset 1101,0", "--offset: X 1101 is too large (0..1100 um)"},
        {"count --align die --offset 0,0", "--align die and --offset exclude each other"},
        {"map --out m.png --offset 0,0 --align street", "--align street and --offset exclude each other"},
        {"count --align centre", "--align: \"centre\" is not corner, die, street, best or robust"},
        {"count --align die,centre", "--align: \"centre\" is not corner, die or street"},
        {"count --align corner,street --offset 0,0", "--align corner,street and --offset exclude each other"},
        {"sweep --area 10 --ratio 1:1:1 --align street,corner", "--align goes with count, map and dies: optimize and sweep search the offsets and report both alignments"},
        {"optimize --align die", "--align goes with count, map and dies: optimize and sweep search the offsets and report both alignments"},
        {"count --flat 60mm --notch-keepout 1mm", "--flat and --notch-keepout exclude each other"},
        {"count --flat 100mm", "--flat: 100000 is too large (1..99999 um)"},
        {"count --flat 0", "--flat: 0 is too small (1..99999 um)"},
        {"count --item 5 --flat semi", "--flat semi: a 200 mm wafer has a notch, not a flat (see --notch)"},
        {"count --wafer 300 --flat semi", "--flat semi: a 300 mm wafer has a notch, not a flat (see --notch)"},
        {"count --wafer 110 --flat semi", "--flat semi: a 110 mm wafer has no standard flat (50.8, 76.2, 100, 125 or 150 mm)"},
        {"count --flat 60mm@45", "--flat: \"45\" is not an angle of 0 (top), 90 (right), 180 (bottom) or 270 (left)"},
        {"count --flat semi@-90 --wafer 150", "--flat: \"-90\" is not an angle of 0 (top), 90 (right), 180 (bottom) or 270 (left)"},
        {"count --flat 60mm --secondary-flat 20mm@360", "--secondary-flat: \"360\" is not an angle of 0 (top), 90 (right), 180 (bottom) or 270 (left)"},
        {"count --secondary-flat 20mm@90", "--secondary-flat needs a primary flat (--flat)"},
        {"count --notch-keepout 1mm --secondary-flat 20mm@90", "--secondary-flat needs a primary flat (--flat)"},
        {"count --flat 60mm --secondary-flat 20mm", "--secondary-flat: \"20mm\" needs its angle: LENGTH@ANGLE"},
        {"count --flat 60mm --secondary-flat 20mm@180", "--secondary-flat: the primary flat is at 180 already; a secondary flat goes at another side"},
        {"count --flat 60mm@90 --secondary-flat 20mm@90", "--secondary-flat: the primary flat is at 90 already; a secondary flat goes at another side"},
        {"count --flat 60mm --secondary-flat 100mm@90", "--secondary-flat: 100000 is too large (1..99999 um)"},
        {"count --flat 60mm --secondary-flat 2cm@90", "--secondary-flat: \"2cm\" is not a length in um or mm"},
        {"count --notch-keepout 51mm", "--notch-keepout: 51000 is too large (1..50000 um)"},
        {"count --notch 45", "--notch: 45 is not 0 (top), 90 (right), 180 (bottom) or 270 (left)"},
        {"count --notch-zone 2mm", "--notch-zone needs --notch"},
        {"dies --notch 0 --flat 60mm", "--notch and --flat exclude each other: a wafer has a notch or a flat"},
        {"map --out m.png --notch --notch-zone 51mm", "--notch-zone: 51000 is too large (0..50000 um)"},
        {"count --wafer 2 --chip 100 --notch", "--notch: a 2 mm wafer is too small for a notch 1 mm deep"},
        {"count --yield-model poisson", "--yield-model needs --defect-density"},
        {"count --cluster 2", "--cluster needs --defect-density"},
        {"count --defect-density 0.1 --yield-model bose", "--yield-model: \"bose\" is not poisson, murphy, seeds, moore or negative-binomial"},
        {"count --defect-density 0.1 --yield-model negative-binomial", "--yield-model negative-binomial needs --cluster ALPHA"},
        {"count --defect-density 0.1 --cluster 2", "--cluster goes with --yield-model negative-binomial only"},
        {"count --defect-density 0.1 --yield-model negative-binomial --cluster 0", "--cluster: 0 is too small (above 0)"},
        {"count --defect-density 1001", "--defect-density: 1001 is too large (0..1000 per cm2)"},
        {"count --defect-density -1", "--defect-density: -1 is too small (0..1000 per cm2)"},
        {"count --defect-density -x", "--defect-density: \"-x\" is not a decimal number"},
        {"count --defect-density 0.1 --yield-model negative-binomial --cluster -0.5", "--cluster: -0.5 is too small (above 0)"},
        {"count --wafer-cost -5", "--wafer-cost: -5 is too small (0 or more)"},
        {"count --wafer-cost 12abc", "--wafer-cost: \"12abc\" is not a decimal number"},
        {"count --wafer 100.05mm", "--wafer: \"100.05mm\" is finer than 0.1 mm"},
    };
    for (const auto& [line, message] : cases) {
        SCOPED_TRACE(line);
        const Ran r = run(line);
        EXPECT_EQ(r.status, 2);
        // An error must leave standard output empty, so that a script reading results never takes
        // a message for data.
        EXPECT_TRUE(r.out.empty()) << r.out;
        // The s suffix makes the first literal a std::string; without it the line would add two
        // pointers and not compile.
        EXPECT_EQ(r.err, "vantle-cli: "s + message + "\n");
    }
}

TEST(Planning, DiesOnALineAndCellsTouchingTheRim)
{
    struct Case {
        const char* line;
        int whole, partial, edge;
    };
    // Both offsets put a grid line exactly on the keep-out line: 777 + 7 x 1000 = 7777 um and 811
    // + 3 x 3063 = 10000 um from the bottom. The 60 mm flat lies sqrt(50^2 - 30^2) = 40 mm from
    // the centre, a whole number, so a comparison that rounded the wrong way would lose the row
    // standing on it.
    const Case cases[] = {
        // Dies standing on the line, 42.223 mm and 40 mm below the centre, are whole.
        {"count --wafer 100 --chip 1000 --offset 0,777 --notch-keepout 7777um", 7396, 330, 398},
        {"count --wafer 100 --chip 3063 --offset 0,811 --flat 60mm", 740, 103, 103},
    };
    for (const Case& c : cases) {
        const QJsonObject o = json(c.line);
        EXPECT_EQ(o["wholeChips"].toInt(), c.whole) << c.line;
        EXPECT_EQ(o["partialDies"].toInt(), c.partial) << c.line;
        EXPECT_EQ(o["edgeDies"].toInt(), c.edge) << c.line;
    }

    // Mirror images list as many dies; die 33,16 meets the circle at (50, 0) alone.
    const Ran right = run("dies --wafer 100 --chip 3063 --offset 1984,1532");
    const Ran left = run("dies --wafer 100 --chip 3063 --offset 0,1532");
    const auto partials = [](const std::string& out) {
        int n = 0;
        for (size_t at = out.find(",partial,"); at != std::string::npos; at = out.find(",partial,", at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(partials(right.out), 130);
    EXPECT_EQ(partials(left.out), 130);
    // The newline ties the match to the start of a row, so a row such as 133,16 can't be taken for
    // it.
    EXPECT_EQ(right.out.find("\n33,16,"), std::string::npos);
}

} // namespace

TEST(Planning, FlatsAtEverySideAndTwoAtOnce)
{
    // 10 mm cells centred on 100 mm: an 80 mm flat, 30 mm from the centre,
    // takes the six whole dies of the row or column beside it, at any side;
    // a second at a side beside it six more, none of them twice.
    const QString grid = "count --wafer 100 --chip 10mm ";
    struct Case {
        const char* flats;
        int whole;
    };
    // Of the 60 whole dies, the row between 30 and 40 mm from the centre holds six, since its
    // outer corners stay inside the circle only up to 30 mm sideways. One flat leaves 54 and two
    // leave 48, because the corner cell where two such rows cross is not whole to begin with. A
    // flat without an angle lies at the bottom, 180. The 1 mm flat runs 49.997 mm out, beyond
    // every whole die, and takes none.
    const Case cases[] = {{"--flat 80mm", 54},        {"--flat 80mm@0", 54},   {"--flat 80mm@90", 54},
                          {"--flat 80mm@180", 54},    {"--flat 80mm@270", 54},
                          {"--flat 80mm@0 --secondary-flat 80mm@270", 48},
                          {"--flat 80mm --secondary-flat 80mm@0", 48},
                          {"--flat 80mm@90 --secondary-flat 1mm@0", 54}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flats);
        const QJsonObject o = json(grid + c.flats);
        EXPECT_EQ(o["wholeChips"].toInt(), c.whole);
        // flatMm stays with the primary flat, whichever side the secondary one is on.
        EXPECT_EQ(o["flatMm"].toDouble(), 80);
    }
    const QJsonObject two = json(grid + "--flat 80mm@90 --secondary-flat 12.5mm@0");
    EXPECT_EQ(two["flatAngle"].toInt(), 90);
    EXPECT_EQ(two["secondaryFlatMm"].toDouble(), 12.5);
    EXPECT_EQ(two["secondaryFlatAngle"].toInt(), 0);
    // The secondary flat's key is absent without such a flat, so contains is asked: reading it
    // would give 0 either way.
    EXPECT_FALSE(json(grid + "--flat 80mm").contains("secondaryFlatMm"));

    // The angles in the text, and CSV columns for them only where a flat leaves the bottom.
    const Ran text = run(grid + "--flat 80mm@90 --secondary-flat 12.5mm@0");
    EXPECT_NE(text.out.find("Flat                  80 mm at 90\nSecondary flat        12.5 mm at 0\n"), std::string::npos)
        << text.out;
    const Ran sided = run(grid + "--flat 80mm@90 --secondary-flat 12.5mm@0 --csv --header");
    EXPECT_NE(sided.out.find("Keepout,KeepoutLength,FlatAngle,SecondaryFlat,SecondaryFlatAngle,PartialDies"), std::string::npos)
        << sided.out;
    EXPECT_NE(sided.out.find(",flat,80,90,12.5,0,"), std::string::npos) << sided.out;
    const Ran bottom = run(grid + "--flat 80mm --csv --header");
    EXPECT_NE(bottom.out.find("Keepout,KeepoutLength,PartialDies"), std::string::npos) << bottom.out;
    // The whole text is searched, so no other line of this output may contain " at " either.
    EXPECT_EQ(run(grid + "--flat 80mm").out.find(" at "), std::string::npos);
}

// Die, scribe lane and step swap their axes, and the flats move with them: 270 to the bottom, 90
// to 0. Changing only some of these would compare two different problems.
TEST(Planning, SwappedAxesSearchAlike)
{
    // X and Y swapped turn the bottom into the left and the top into the
    // right; the corner test reads both alike, so each offset counts alike
    // and the best count is the same.
    const QJsonObject left = json("optimize --wafer 150 --edge 3 --chip 7000x4000 --scribe 80,50 --step 500,250 "
                                  "--flat semi@270 --secondary-flat 80mm@90");
    const QJsonObject bottom = json("optimize --wafer 150 --edge 3 --chip 4000x7000 --scribe 50,80 --step 250,500 "
                                    "--flat semi --secondary-flat 80mm@0");
    EXPECT_EQ(left["bestWholeChips"].toInt(), bottom["bestWholeChips"].toInt());
    EXPECT_EQ(left["candidatesAtBest"].toInt(), bottom["candidatesAtBest"].toInt());
    // The 80 mm flat runs sqrt(75^2 - 40^2) = 63.4 mm from the centre, well inside the 72 mm
    // usable radius. The strict comparison shows that it takes dies; were it ignored in both runs,
    // the equalities above would still hold.
    EXPECT_LT(left["bestWholeChips"].toInt(), json("optimize --wafer 150 --edge 3 --chip 7000x4000 --scribe 80,50 "
                                                   "--step 500,250 --flat semi@270")["bestWholeChips"].toInt());
    // The offset found counts its best.
    const QString offset = QString::number(left["bestOffsetXUm"].toInt()) + "," +
                           QString::number(left["bestOffsetYUm"].toInt());
    // Counting at the reported offset ties the search to count. The other inputs have to repeat
    // those of the first search; the step is left out, as count is given its offset.
    EXPECT_EQ(json("count --wafer 150 --edge 3 --chip 7000x4000 --scribe 80,50 --flat semi@270 --secondary-flat "
                   "80mm@90 --offset " + offset)["wholeChips"].toInt(),
              left["bestWholeChips"].toInt());
}

// Each pair is a wafer in millimetres and its flat in micrometres, the units the bare numbers of
// --wafer and --flat take.
TEST(Planning, TheStandardFlatIsTheWafersOwn)
{
    const std::pair<const char*, const char*> standard[] = {
        {"50.8", "15880"}, {"76.2", "22220"}, {"100", "32500"}, {"125", "42500"}, {"150", "57500"}};
    for (const auto& [wafer, flat] : standard) {
        SCOPED_TRACE(wafer);
        const QString inputs = QString("count --chip 1000 --edge 2 --wafer ") + wafer;
        const QJsonObject semi = json(inputs + " --flat semi");
        EXPECT_EQ(semi, json(inputs + " --flat " + flat));
        EXPECT_EQ(json(inputs + " --flat semi@270"), json(inputs + " --flat " + flat + "@270"));
        // Without this, a flat ignored in every run would pass the equalities. On 50.8 mm the flat
        // runs sqrt(25.4^2 - 7.94^2) = 24.13 mm from the centre, outside the 23.4 mm usable
        // radius, so the lower count asks for a keep-out line nearer the centre than the flat
        // itself.
        EXPECT_LT(semi["wholeChips"].toInt(), json(inputs)["wholeChips"].toInt());
    }
}
