// The SVG map as rsvg-convert (librsvg, which ImageMagick hands SVG to as
// well) renders it, against the PNG of the same inputs: the same picture but
// for antialiasing, compared block by block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>


namespace {

bool run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(120000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QImage loaded(const QString& file)
{
    QImage image;
    EXPECT_TRUE(image.load(file, "PNG")) << file.toStdString();
    return image.convertToFormat(QImage::Format_RGB32);
}

// The mean colour of each block of the picture's square map, by channel.
std::vector<double> blockMeans(const QImage& image, int size, int block)
{
    std::vector<double> means;
    const int left = (image.width() - size) / 2;
    for (int by = 0; by + block <= size; by += block)
        for (int bx = 0; bx + block <= size; bx += block) {
            double r = 0, g = 0, b = 0;
            for (int y = by; y < by + block; ++y)
                for (int x = bx; x < bx + block; ++x) {
                    const QRgb c = image.pixel(left + x, y);
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            const double n = double(block) * block;
            means.insert(means.end(), {r / n, g / n, b / n});
        }
    return means;
}

// The share of pixels nearest to each of the map's colours: the window's,
// black, whole and partial dies.
std::vector<double> colourShares(const QImage& image, int size)
{
    const QRgb colours[] = {qRgb(240, 240, 240), qRgb(0, 0, 0), qRgb(0, 0, 255), qRgb(255, 153, 0)};
    std::vector<double> shares(std::size(colours));
    const int left = (image.width() - size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb c = image.pixel(left + x, y);
            const auto distance = [&](QRgb d) {
                return std::abs(qRed(c) - qRed(d)) + std::abs(qGreen(c) - qGreen(d)) + std::abs(qBlue(c) - qBlue(d));
            };
            shares[size_t(std::min_element(std::begin(colours), std::end(colours),
                                           [&](QRgb a, QRgb b) { return distance(a) < distance(b); }) -
                          std::begin(colours))] += 1.0 / (double(size) * size);
        }
    return shares;
}

} // namespace

TEST(SvgMap, RendersAsThePngDraws)
{
    const char* const inputs[] = {
        "--chip 25x1mm",
        "--chip 3mm",
        "--chip 500 --scribe 100",
        "--chip 6000 --scribe 3000 --size 400",
        "--item 6 --edge 3 --chip 4mm --flat 57.5mm",
        "--chip 3mm --notch-keepout 5mm",
        "--wafer 12 --chip 400 --notch 90 --notch-zone 1.5mm",
        "--wafer 8 --edge 0.5 --chip 300 --notch --notch-zone 0.6mm",
        "--edge 10 --chip 10mm --offset 10000,10000",
        "--item 6 --chip 100 --caption",
    };
    QTemporaryDir dir;
    for (const char* in : inputs) {
        SCOPED_TRACE(in);
        const QStringList args = QString(in).split(' ');
        const QString png = dir.filePath("m.png"), svg = dir.filePath("m.svg"), drawn = dir.filePath("svg.png");
        ASSERT_TRUE(run(VANTLE_CLI, QStringList{"map", "--out", png} + args));
        ASSERT_TRUE(run(VANTLE_CLI, QStringList{"map", "--out", svg} + args));
        ASSERT_TRUE(run("rsvg-convert", {"-o", drawn, svg}));
        const QImage fromPng = loaded(png), fromSvg = loaded(drawn);
        ASSERT_EQ(fromSvg.size(), fromPng.size());
        // The map is square, the band under it as wide (none of these maps is narrower than its text).
        const int size = fromPng.width();
        ASSERT_GT(fromPng.height(), size);
        const std::vector<double> a = blockMeans(fromPng, size, 8), b = blockMeans(fromSvg, size, 8);
        double worst = 0, total = 0;
        for (size_t k = 0; k < a.size(); ++k) {
            worst = std::max(worst, std::fabs(a[k] - b[k]));
            total += std::fabs(a[k] - b[k]);
        }
        // A line that falls a pixel to the other side of a block's edge moves
        // an eighth of the block's colour.
        EXPECT_LT(worst, 70);
        EXPECT_LT(total / double(a.size()), 4);
        const std::vector<double> pngShares = colourShares(fromPng, size), svgShares = colourShares(fromSvg, size);
        for (size_t k = 0; k < pngShares.size(); ++k) EXPECT_NEAR(svgShares[k], pngShares[k], 0.006) << "colour " << k;
    }
}
