#include "cli/mapimage.h"

#include <memory>

#include "engine/calcstate.h"
#include "engine/count.h"
#include "engine/effectivewafer.h"
#include "gif/gifmodel.h"
#include "platform/bitmap.h"
#include "plot/plotrender.h"

namespace vantle::cli {

QImage drawMap(const Layout& l, int size)
{
    TCalcState& s = CalcState;
    s.WaferSize = l.waferUm;
    s.Edgeloss = l.edgeMm;
    s.ChipSizeX = l.chipXUm;
    s.ChipSizeY = l.chipYUm;
    s.OffsetX = l.offsetXUm;
    s.OffsetY = l.offsetYUm;
    updateEffectiveWafer();
    const MapBlock block = chipMapBlock(s.ChipMap);
    s.NumberOfChips = countWholeChips(
        {l.chipXUm, l.chipYUm, l.offsetXUm, l.offsetYUm, s.EffectiveWaferSize, s.EffectiveWaferRadius}, &block);
    s.ClearPlot = false;

    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kMapWindowColor);
    paintWaferPlot(image, kMapWindowColor, s, [] {});
    return image;
}

void writeMapGif(const QImage& picture, const std::string& fileName)
{
    TGifFile gif;
    gif.AddBitmap(std::make_unique<Bitmap>(Bitmap::fromScreen(picture)));
    gif.SaveToFile(fileName);
}

} // namespace vantle::cli
