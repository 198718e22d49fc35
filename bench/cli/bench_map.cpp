// Times vantle-cli's maps at the largest picture, 4096 pixels: the drawing
// of the true-shape map and of the window's picture, and the PNG and GIF
// files of each, for scribe lanes a pixel or more wide (where a region grown
// die by die once took quadratic time), no lane, and the densest grid the chip
// map holds; then the SVG of each. Each figure is the best of a few runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "planning/dielist.h"
#include "plotdraw/mapimage.h"
#include "plotdraw/mapraster.h"
#include "plotdraw/mapsvg.h"

using namespace vantle;
using vantle::planning::Layout;

namespace {

constexpr int kRuns = 3;
constexpr int kSize = kMaximumMapSize;

double bestSeconds(const std::function<void()>& work)
{
    double best = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

struct Case {
    const char* name;
    Layout layout;
};

Layout layout(int32_t waferUm, int32_t chipUm, int32_t scribeUm)
{
    Layout l;
    l.waferUm = waferUm;
    l.chipXUm = l.chipYUm = chipUm;
    l.scribeXUm = l.scribeYUm = scribeUm;
    return l;
}

void report(const char* picture, const Layout& l, const std::function<QImage(const Layout&, int)>& draw)
{
    QImage image;
    const double drawing = bestSeconds([&] { image = draw(l, kSize); });
    size_t pngSize = 0, gifSize = 0;
    const double png = bestSeconds([&] { pngSize = pngBytes(image).size(); });
    const double gif = bestSeconds([&] { gifSize = gifBytes(image).size(); });
    std::printf("  %-16s drawing %6.3f s, PNG %6.3f s (%8zu bytes), GIF %6.3f s (%8zu bytes)\n", picture, drawing, png,
                pngSize, gif, gifSize);
}

} // namespace

int main()
{
    const Case cases[] = {
        {"100 mm, 500 um dies, 100 um lane", layout(100000, 500, 100)},
        {"100 mm, 200 um dies, 100 um lane", layout(100000, 200, 100)},
        {"100 mm, 200 um dies, no lane", layout(100000, 200, 0)},
        {"300 mm, 60 um dies, no lane (5000 x 5000 cells)", layout(300000, 60, 0)},
        {"300 mm, 50 um dies, 10 um lane", layout(300000, 50, 10)},
    };
    std::printf("Maps of %d x %d pixels, best of %d runs:\n", kSize, kSize, kRuns);
    for (const Case& c : cases) {
        std::printf("%s\n", c.name);
        report("true shape", c.layout, drawMap);
        // The count of the layout is part of the window picture's drawing.
        report("window picture", c.layout, [](const Layout& l, int size) {
            return drawWindowPicture(l, vantle::planning::countedCells(l), size);
        });
        size_t svgSize = 0;
        const double svg = bestSeconds([&] { svgSize = mapSvg(c.layout, kSize, "").size(); });
        std::printf("  %-16s %6.3f s (%zu bytes)\n", "SVG", svg, svgSize);
    }
    return 0;
}
