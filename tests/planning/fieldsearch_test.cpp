/*
 * Holds the search for the best die offset and field offset together against a slow count of every
 * combination. Random layouts, a plain grid and a layout with a notch zone go through both ways,
 * and the choice, the candidate's number and the count of equally good candidates are compared.
 * Both ways rank with the same betterChoice, so a difference points at the counting or the walk
 * over candidates and not at the ranking. The last test is about stopping and compares no counts.
 */
#include <gtest/gtest.h>

#include <random>

#include "planning/fields.h"
#include "planning/fieldsearch.h"
#include "planning/reports.h"

using namespace vantle;
using namespace vantle::planning;

namespace {

// candidate is the die offset's number in the raster where best was found; reaching counts the die
// offsets whose own best field offset gives the same figures.
struct Brute {
    FieldChoice best;
    int32_t candidate = 0, reaching = 0;
};

// Every die offset of the raster times every field offset, each counted on its own.
Brute bruteSearch(const Layout& l)
{
    const OffsetRaster raster = offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm);
    Brute b;
    for (int32_t c = 0; c < raster.candidates(); ++c) {
        std::optional<FieldChoice> here;
        // Field offsets are whole dies, and a shift by a full field gives the same grid again, so
        // columns x rows of them cover everything: 8 for a 2 x 4 field.
        for (int32_t i = 0; i < l.field->columns; ++i)
            for (int32_t j = 0; j < l.field->rows; ++j) {
                // A fresh copy for each combination leaves the caller's layout as it was.
                Layout at = l;
                at.offsetXUm = raster.offsetXUm(c);
                at.offsetYUm = raster.offsetYUm(c);
                at.field->offsetColumns = i;
                at.field->offsetRows = j;
                const ShotCounts s = shotCounts(at);
                // With full shots only, a die in a cut shot is lost even if it is whole itself, so
                // the dies have to be counted from the shots.
                const int32_t dies = l.field->fullShotsOnly ? s.diesInFullShots : countReport(at).wholeChips;
                const FieldChoice choice{dies, s.shots, i, j};
                if (!here || betterChoice(choice, *here)) here = choice;
            }
        // The first candidate is taken unconditionally, as b.best holds no counted choice yet. A
        // better one sets reaching back to 0 because the earlier candidates no longer reach the
        // best; the next line then counts the new one itself, so reaching is at least 1.
        if (c == 0 || betterChoice(*here, b.best)) b = {*here, c, 0};
        b.reaching += sameFigures(*here, b.best);
    }
    return b;
}

// Sizes are kept coarse for the brute search: steps of a half to a sixth of the pitch give about 7
// x 7 die offsets at most, times up to 16 field offsets.
Layout randomLayout(std::mt19937& rng)
{
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Layout l;
    l.waferUm = pick(20, 80) * 1000;
    l.edgeUm = pick(0, 3) * 500;
    l.chipXUm = pick(l.waferUm / 14, l.waferUm / 4);
    l.chipYUm = pick(l.waferUm / 14, l.waferUm / 4);
    l.scribeXUm = pick(0, 2) * 60;
    l.scribeYUm = pick(0, 2) * 45;
    // The extra 0 to 50 um mostly keep the step from dividing the pitch evenly, so the raster's
    // uneven end is tried too.
    l.stepXUm = l.pitchXUm() / pick(2, 6) + pick(0, 50);
    l.stepYUm = l.pitchYUm() / pick(2, 6) + pick(0, 50);
    // Of six equally likely draws 0 and 1 give a flat, 2 a notch keep-out and 3 to 5 none.
    if (const int keepout = pick(0, 5); keepout < 3) {
        const bool flat = keepout < 2;
        l.keepout = flat ? Keepout::Flat : Keepout::Notch;
        l.keepoutUm = flat ? l.waferUm / pick(2, 4) : pick(1000, 4000);
        if (flat) {
            l.flatSide = kSides[size_t(pick(0, 3))];
            // A second flat on the first one's side is dropped, so the two always lie on different
            // sides.
            if (const Side second = kSides[size_t(pick(0, 3))]; second != l.flatSide && pick(0, 1) == 1)
                l.secondaryFlat = Flat{l.waferUm / pick(3, 5), second};
        }
    }
    // A notch is never combined with a flat, but it may come on top of a notch keep-out; its zone
    // may be 0.
    if (l.keepout != Keepout::Flat && pick(0, 2) == 0)
        l.notch = Notch{90 * pick(0, 3), pick(0, 4) * 1000};
    ExposureField f;
    f.columns = pick(1, 4);
    f.rows = pick(1, 4);
    f.fullShotsOnly = pick(0, 1) == 1;
    l.field = f;
    return l;
}

TEST(FieldSearch, FindsWhatCountingEveryDieOffsetAtEveryFieldOffsetFinds)
{
    // The seed repeats the layouts from run to run, but how the distribution maps the numbers is
    // up to the standard library. A failing layout is therefore described in full by the trace and
    // not just by its number.
    std::mt19937 rng(23);
    for (int n = 0; n < 200; ++n) {
        const Layout l = randomLayout(rng);
        SCOPED_TRACE(::testing::Message() << "wafer " << l.waferUm << " edge " << l.edgeUm << " chip " << l.chipXUm << "x"
                                          << l.chipYUm << " scribe " << l.scribeXUm << "," << l.scribeYUm << " steps "
                                          << l.stepXUm << "," << l.stepYUm << " keep-out " << int(l.keepout) << " " << l.keepoutUm << " at "
                                          << angleOf(l.flatSide) << " second " << (l.secondaryFlat ? l.secondaryFlat->lengthUm : 0)
                                          << "@" << (l.secondaryFlat ? angleOf(l.secondaryFlat->side) : 0) << " notch "
                                          << (l.notch ? l.notch->angle : -1) << " zone " << (l.notch ? l.notch->zoneUm : 0) << " field "
                                          << l.field->columns << "x" << l.field->rows << " full only "
                                          << l.field->fullShotsOnly);
        const Brute brute = bruteSearch(l);
        // One brute result serves both thread counts, as the number of threads must not change the
        // choice or the candidate's number.
        for (const int jobs : {1, 3}) {
            const FieldSearchResult found = searchFields({l}, jobs).front();
            EXPECT_EQ(found.best, brute.best);
            EXPECT_EQ(found.candidate, brute.candidate);
            EXPECT_EQ(found.reaching, brute.reaching);
        }
    }
}

TEST(FieldSearch, OptimizeReportsTheBestFieldOffsetAndItsShots)
{
    // 2 x 2 fields of 10 mm dies: 62 whole dies at best, as without a field.
    for (const bool fullShotsOnly : {false, true}) {
        SCOPED_TRACE(fullShotsOnly);
        Layout l{100000, 0, 10000, 10000, 0, 0, 1000, 1000, 100};
        l.field = ExposureField{2, 2, 0, 0, fullShotsOnly};
        const OptimizeReport r = optimizeReports({l}, 2).front();
        const Brute brute = bruteSearch(l);
        const OffsetRaster raster = offsetRaster(10000, 10000, 1000, 1000);
        EXPECT_EQ(r.layout.offsetXUm, raster.offsetXUm(brute.candidate));
        EXPECT_EQ(r.layout.offsetYUm, raster.offsetYUm(brute.candidate));
        // Stops the test here if either is empty, since the lines below dereference both.
        ASSERT_TRUE(r.layout.field && r.shots);
        EXPECT_EQ(r.layout.field->offsetColumns, brute.best.offsetColumns);
        EXPECT_EQ(r.layout.field->offsetRows, brute.best.offsetRows);
        EXPECT_EQ(r.shots->shots, brute.best.shots);
        EXPECT_EQ(r.candidatesAtBest, brute.reaching);
        // The layout's yield is 100 %, so the good dies are the counted dies themselves.
        EXPECT_EQ(r.planning.goodDies, fullShotsOnly ? r.shots->diesInFullShots : r.best);
        // The 62 is expected only where cut shots may be used; with full shots only, their dies
        // drop out of the count.
        if (!fullShotsOnly) {
            EXPECT_EQ(r.best, 62);
        }
    }
}

TEST(FieldSearch, ARowSplitByTheNotchZoneCountsAsItsDies)
{
    // The 4 mm zone around the apex at the top takes the middle dies of the
    // rows beneath it, which hold whole dies left and right of it.
    Layout l;
    l.waferUm = 30000, l.chipXUm = 3185, l.chipYUm = 2605, l.scribeYUm = 90, l.stepXUm = 1093, l.stepYUm = 713;
    l.notch = Notch{0, 4000};
    l.field = ExposureField{2, 4, 0, 0, true};
    // The zone is tried alone and then together with a notch keep-out of 1049 um.
    for (const bool line : {false, true}) {
        l.keepout = line ? Keepout::Notch : Keepout::None;
        l.keepoutUm = line ? 1049 : 0;
        const OffsetRaster raster = offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm);
        for (int32_t c = 0; c < raster.candidates(); ++c) {
            Layout at = l;
            at.offsetXUm = raster.offsetXUm(c);
            at.offsetYUm = raster.offsetYUm(c);
            std::optional<FieldChoice> each;
            for (int32_t i = 0; i < 2; ++i)
                for (int32_t j = 0; j < 4; ++j) {
                    at.field->offsetColumns = i;
                    at.field->offsetRows = j;
                    const ShotCounts s = shotCounts(at);
                    const FieldChoice choice{s.diesInFullShots, s.shots, i, j};
                    if (!each || betterChoice(choice, *each)) each = choice;
                }
            // Comparing at each die offset shows an error even at a candidate that does not win,
            // which the result of the whole search would hide.
            EXPECT_EQ(bestFieldOffset(at), *each) << "line " << line << " candidate " << c;
        }
        const Brute brute = bruteSearch(l);
        const FieldSearchResult found = searchFields({l}, 2).front();
        EXPECT_EQ(found.best, brute.best) << line;
        EXPECT_EQ(found.candidate, brute.candidate) << line;
    }
}

} // namespace

// Where a notch takes whole dies every candidate is counted in full: on the
// largest wafer at 1 um steps one thread's piece holds days of counts, which
// a stop must not wait for.
TEST(FieldSearch, AStopEndsTheSearchInsideAPieceOfFullCounts)
{
    Layout l;
    l.waferUm = 32670000;
    // 32670000 / 6534 makes 5000 columns, and steps of 1 um give 6535 x 6535 = 42706225 die
    // offsets, each with four field offsets.
    l.chipXUm = l.chipYUm = 6534;
    l.stepXUm = l.stepYUm = 1;
    l.notch = Notch{180, 5000};
    l.field = ExposureField{2, 2};
    std::stop_source stop;
    // The stop is requested from the progress call, so the search must report progress early and
    // look at the token between counts, not just between pieces.
    EXPECT_THROW(searchFields({l}, 1, [&](int64_t, int64_t) { stop.request_stop(); }, {}, stop.get_token()), SearchCancelled);
}
