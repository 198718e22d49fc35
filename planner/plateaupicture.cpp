/*
 * Draws each run of best offsets as filled rectangles instead of visiting its offsets one by one.
 * The raster turns a candidate index into micrometres, offsetPixel turns those into a pixel, and
 * fill covers the rectangle between a run's two end pixels. Overlapping rectangles do no harm,
 * since they all take the same colour.
 */
#include "planner/plateaupicture.h"

#include <algorithm>

namespace vantle::planner {

namespace {

OffsetRaster rasterOf(const planning::OptimizeReport& r)
{
    const planning::Layout& l = r.layout;
    return offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm);
}

int32_t along(int64_t um, int64_t pitchUm, int32_t pixels)
{
    // The clamp keeps an offset equal to the pitch inside the picture: with a pitch of 5000 and
    // 100 pixels, 4999 gives 99, and 5000 gives 100, clamped to 99.
    return int32_t(std::clamp<int64_t>(um * pixels / pitchUm, 0, pixels - 1));
}

void fill(QImage& picture, QPoint a, QPoint b, QRgb colour)
{
    // Both corners are included and may come in any order; offsetPixel flips Y, so the end of a
    // run along Y lies above its start.
    for (int y = std::min(a.y(), b.y()); y <= std::max(a.y(), b.y()); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        std::fill(line + std::min(a.x(), b.x()), line + std::max(a.x(), b.x()) + 1, colour);
    }
}

} // namespace

QPoint offsetPixel(const planning::OptimizeReport& r, QSize size, int32_t xUm, int32_t yUm)
{
    const planning::Layout& l = r.layout;
    return {along(xUm, l.pitchXUm(), size.width()), size.height() - 1 - along(yUm, l.pitchYUm(), size.height())};
}

QImage plateauPicture(const planning::OptimizeReport& r, QSize size, QRgb background, QRgb plateau)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(background);
    const OffsetRaster raster = rasterOf(r);
    // An empty raster must stop here, as the loop below takes a remainder by nY.
    if (raster.nY == 0) return picture;
    const auto at = [&](int32_t c) { return offsetPixel(r, size, raster.offsetXUm(c), raster.offsetYUm(c)); };
    for (const OffsetRuns::Run& run : r.atBest.runs()) {
        if (r.atBest.stride() != 1) {  // along X, one Y offset
            fill(picture, at(run.first), at(run.first + (run.count - 1) * r.atBest.stride()), plateau);
            continue;
        }
        // Along Y; a run may go on into the next X offset's line.
        for (int32_t c = run.first, left = run.count; left > 0;) {
            // Cuts the run at the end of the current X offset's line. With nY 10, a run of 8 from
            // index 7 is drawn as 7 to 9, then 10 to 14.
            const int32_t length = std::min(left, raster.nY - c % raster.nY);
            fill(picture, at(c), at(c + length - 1), plateau);
            c += length;
            left -= length;
        }
    }
    return picture;
}

QSize plateauSize(const planning::OptimizeReport& r, QSize room)
{
    const double x = r.layout.pitchXUm(), y = r.layout.pitchYUm();
    // The tighter side sets the scale: a pitch of 8000 x 4000 in a room of 250 x 250 gives 250 x
    // 125.
    const double scale = std::min(room.width() / x, room.height() / y);
    return {std::max(1, int(x * scale)), std::max(1, int(y * scale))};
}

} // namespace vantle::planner
