#include "cli/mapimage.h"

#include <memory>

#include "cli/layoutstate.h"
#include "cli/outputfile.h"
#include "engine/calcstate.h"
#include "engine/count.h"
#include "gif/gifmodel.h"
#include "platform/bitmap.h"
#include "platform/memorystream.h"
#include "plotdraw/plotrender.h"

namespace vantle::cli {

QImage drawMap(const Layout& l, int size)
{
    loadIntoCalcState(l);
    TCalcState& s = CalcState;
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
    if (fileName != "-") return gif.SaveToFile(fileName);
    MemoryStream bytes;
    gif.SaveToStream(bytes);
    OutputFile out(fileName, false);
    out.write(std::string(reinterpret_cast<const char*>(bytes.data()), size_t(bytes.size())));
    out.commit();
}

} // namespace vantle::cli
