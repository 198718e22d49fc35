// The dies across the edge one by one against the count of them: without an
// edge loss every cell that reaches the wafer is a die of the list, so the
// dies said to lie across the edge are exactly the count's, a notch's V
// lying outside the wafer as the rim does. (A notch's zone would keep cells
// across the V out of the list.)
#include <gtest/gtest.h>

#include <random>

#include "planning/dieedge.h"
#include "planning/reports.h"

using namespace vantle;
using namespace vantle::planning;

namespace {

int32_t diesAcross(const Layout& l)
{
    int32_t n = 0;
    forEachDie(l, [&](const Die& d) { n += acrossTheEdge(l, d); });
    return n;
}

std::string described(const Layout& l)
{
    return "wafer " + std::to_string(l.waferUm) + " die " + std::to_string(l.chipXUm) + "x" + std::to_string(l.chipYUm) +
           " scribe " + std::to_string(l.scribeXUm) + "," + std::to_string(l.scribeYUm) + " offset " +
           std::to_string(l.offsetXUm) + "," + std::to_string(l.offsetYUm) + " flat " + std::to_string(l.keepoutUm) + "@" +
           std::to_string(angleOf(l.flatSide)) + " second " +
           (l.secondaryFlat ? std::to_string(l.secondaryFlat->lengthUm) + "@" + std::to_string(angleOf(l.secondaryFlat->side)) : "none") +
           " notch " + (l.notch ? std::to_string(l.notch->angle) + " zone " + std::to_string(l.notch->zoneUm) : "none");
}

} // namespace

TEST(DieEdge, TheDiesAcrossTheEdgeAreTheCountsOnRandomTouchingAndNotchedGrids)
{
    std::mt19937 random(25);
    const auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); };
    std::vector<Layout> layouts;
    // Corners on the rim: a 100 mm wafer's (30, 40) mm and the cells touching it at (-50, 0) mm.
    for (int32_t scribe : {0, 500})
        layouts.push_back({100000, 0, 10000 - scribe, 10000 - scribe, 0, 0, 100, 100, 100, scribe, scribe});
    for (int k = 0; k < 300; ++k) {
        Layout l;
        l.waferUm = pick(10, 80) * 1000;
        l.chipXUm = pick(300, 9000);
        l.chipYUm = k % 3 ? pick(300, 9000) : l.chipXUm;
        l.scribeXUm = pick(0, 2) * pick(0, 200);
        l.scribeYUm = pick(0, 2) * pick(0, 200);
        // Offsets of whole millimetres put grid lines on the rim's 3-4-5 points.
        l.offsetXUm = k % 4 ? pick(0, l.pitchXUm() - 1) : 0;
        l.offsetYUm = k % 4 ? pick(0, l.pitchYUm() - 1) : 0;
        if (k % 2) {
            l.keepout = Keepout::Flat;
            l.keepoutUm = pick(1, l.waferUm / 1000 - 1) * 1000;
            l.flatSide = kSides[size_t(pick(0, 3))];
            if (const Side second = kSides[size_t(pick(0, 3))]; second != l.flatSide && k % 3)
                l.secondaryFlat = Flat{pick(1, l.waferUm / 1000 - 1) * 1000, second};
        } else if (k % 4 == 2) {
            l.notch = Notch{90 * pick(0, 3), 0};
        }
        layouts.push_back(l);
    }
    for (const Layout& l : layouts)
        EXPECT_EQ(diesAcross(l), countReport(l).planning.edgeDies) << described(l);
}
