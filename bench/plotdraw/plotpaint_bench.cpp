// Paint time of a full 5000 x 5000 chip map at several box sizes.
#include <chrono>
#include <cstdio>
#include <cstring>

#include <QColor>
#include <QGuiApplication>
#include <QImage>

#include "engine/calcstate.h"
#include "plot/calcplot.h"
#include "plotdraw/plotgeometry.h"
#include "plotdraw/plotrender.h"

using namespace vantle;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // 100 um chips on a 500 mm wafer: the largest grid the map holds.
    CalcState.WaferSize = 500000;
    // 500000 um / 100 um = 5000 chips in each direction.
    CalcState.ChipSizeX = CalcState.ChipSizeY = 100;
    // Millimetres, unlike the wafer and chip sizes around it, which are micrometres.
    CalcState.EffectiveWaferSize = 500;
    // One fill for the whole map, starting at column 1. It relies on one byte per cell and on the
    // columns lying one after another in memory.
    std::memset(CalcState.ChipMap.column(1), 1, size_t(kChipMapSize) * kChipMapSize);
    const QColor window(240, 240, 240);
    for (int side : {200, 1000, 4000, 10000}) {
        QImage image(side, side, QImage::Format_RGB32);
        // Serves just the printed column and row counts.
        const PlotGeometry g(plotInputs(CalcState), side, side);
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
            // Cleared before the clock starts, so the time covers the plot alone.
            image.fill(window);
            const auto start = std::chrono::steady_clock::now();
            paintWaferPlot(image, window, plotContent(CalcState), [] {});
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            best = std::min(best, took.count());
        }
        std::printf("%5d x %-5d box, %d x %d chips: %8.1f ms\n", side, side, g.chipColumns(), g.chipRows(), best);
    }
    // Large chips, many pixels each.
    CalcState.ChipSizeX = CalcState.ChipSizeY = 1000;
    // The map still holds the ones set above. 500000 / 1000 gives 500 chips a side, at most 4
    // pixels each on 2000 pixels. This case is timed once, not as the best of several.
    QImage image(2000, 2000, QImage::Format_RGB32);
    image.fill(window);
    const auto start = std::chrono::steady_clock::now();
    paintWaferPlot(image, window, plotContent(CalcState), [] {});
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf(" 2000 x 2000  box, 500 x 500 chips:   %8.1f ms\n", took.count());
}
