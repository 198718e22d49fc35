#pragma once
// The planner's map as a picture: a square MapFrame of any size placed
// anywhere in the picture (zoomed and panned), the dies coloured by status
// and the wafer's outline over them. Where things go is decided by the frame
// alone, so the widget, its hover and every test agree on each pixel.
#include <cstdint>
#include <optional>
#include <vector>

#include <QColor>
#include <QImage>
#include <QPoint>

#include "planning/dieedge.h"
#include "planning/dielist.h"
#include "plotdraw/mapframe.h"

class QPainter;

namespace vantle::planner {

// The frame's square in the picture: `size` pixels from `corner`.
struct MapPlacement {
    int32_t size = 1;
    QPoint corner;
};

// The whole wafer fitted to the picture at zoom 1, centred and then moved by `pan`.
MapPlacement placeMap(QSize picture, double zoom, QPoint pan);

struct MapColours {
    QRgb whole, partial, edge, outline, usable, keepout;  // edge: a die not whole across the wafer's edge
    QRgb plateau;  // the offsets at a search's best
    QRgb excluded;  // a die whole but for a flat, the notch or a keep-out
};
// The dies' colours read on any background; the outline's follows it.
MapColours mapColours(QRgb background = qRgb(255, 255, 255));

struct MapScene {
    const planning::Layout* layout = nullptr;
    const std::vector<planning::Die>* dies = nullptr;
};

// The colour of a die's status.
QRgb dieColour(const planning::EdgeCrossing& acrossTheEdge, const planning::Die& die, const MapColours& colours);

// Dies into the picture's pixels, clipped to it; the picture is RGB32.
void paintDies(QImage& picture, const MapScene& scene, const MapPlacement& place, const MapColours& colours);
// A picture of `size` filled with `background`, the dies painted into it.
QImage dieLayer(QSize size, QRgb background, const MapScene& scene, const MapPlacement& place, const MapColours& colours);
// The wafer's rim with its flats and V notch, the usable circle, the keep-out
// lines along the flats or the notch keep-out, and the notch zone's circle.
void paintOutline(QPainter& painter, const MapScene& scene, const MapPlacement& place, const MapColours& colours);

// The die under a picture's pixel, its index in the dies.
std::optional<size_t> dieAtPixel(const MapScene& scene, const MapPlacement& place, QPoint pixel);

} // namespace vantle::planner
