/*
 * Tests how pictures are loaded by file extension, with GIF as a format that can be registered and
 * removed while bitmaps are built in. Small files are written to a temporary directory, loaded
 * through LoadPictureFromFile and compared by size, class and pixel, or by the text of the error.
 * The last two tests call LoadFromStream directly, to see what bitmaps do with data that cannot
 * become a valid BMP.
 */
#include <cmath>

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "gif/gifbitmap.h"
#include "gifbuilder.h"
#include "platform/memorystream.h"
#include "platform/pictureformats.h"
#include "readtesthelpers.h"

using namespace vantle;
using vantle::test::GifBytes;
using vantle::test::messageOf;
using vantle::test::rampColors;

namespace {

// Registered while it lives, as from start-up to shutdown.
struct GifFormatRegistered {
    // Tying registration to an object removes the format even when an ASSERT leaves the test
    // early; otherwise it would leak into later tests.
    GifFormatRegistered() { RegisterGifFormat(); }
    ~GifFormatRegistered() { UnregisterGifFormat(); }
};

std::string gifFile(const QTemporaryDir& dir, const std::string& name)
{
    const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
    GifBytes b;
    // 0x80 announces a global colour table, and its three low bits of 0 give it two entries. The
    // pixels are colours 1, 0, 1.
    b.header("GIF89a").screen(3, 1, 0x80).colors(rampColors(1)).image(3, 1, 2, {1, 0, 1}).trailer();
    vantle::test::writeFile(path, b.bytes);
    return path;
}

} // namespace

TEST(PictureFormats, GifIsRegisteredUntilShutdown)
{
    QTemporaryDir dir;
    const std::string path = gifFile(dir, "wafer.GIF");
    {
        // The inner scope ends the registration halfway, so that the lines after it see the state
        // after shutdown.
        GifFormatRegistered registration;
        const PictureFormat* format = FindPictureFormat("gif");
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->extension, "gif");
        EXPECT_EQ(format->description, "GIF-Format");
        EXPECT_EQ(format->pictureClass, std::type_index(typeid(TGifBitmap)));
        // Same pointer, so the lookup ignores case and finds the one registered entry. The file
        // name uses .GIF for the same reason.
        EXPECT_EQ(FindPictureFormat("Gif"), format);

        const auto picture = LoadPictureFromFile(path);
        EXPECT_NE(dynamic_cast<TGifBitmap*>(picture.get()), nullptr);
        EXPECT_EQ(picture->width(), 3);
        const auto white = rampColors(1)[1];
        EXPECT_EQ(picture->pixel(0, 0), colorValue(white.r, white.g, white.b));
    }
    EXPECT_EQ(FindPictureFormat("gif"), nullptr);
    // The file still exists; only the format is gone. The message repeats the extension as spelled
    // in the name.
    EXPECT_EQ(messageOf([&] { LoadPictureFromFile(path); }), "Unknown picture file extension (.GIF)");
    // Removing GIF must not take the built-in format with it.
    EXPECT_NE(FindPictureFormat("bmp"), nullptr);
}

TEST(PictureFormats, BitmapsAreAlwaysKnown)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plain.bmp");
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    ASSERT_TRUE(image.save(path, "BMP"));
    const auto picture = LoadPictureFromFile(path.toStdString());
    EXPECT_EQ(picture->width(), 4);
    EXPECT_EQ(picture->height(), 2);
    EXPECT_EQ(picture->pixel(3, 1), colorValue(10, 200, 30));
    EXPECT_EQ(FindPictureFormat("BMP")->description, "Bitmaps");
}

TEST(PictureFormats, FailuresToLoad)
{
    QTemporaryDir dir;
    const std::string missing = dir.filePath("missing.bmp").toStdString();
    EXPECT_EQ(messageOf([&] { LoadPictureFromFile(missing); }), "Cannot open file " + missing);
    // This file does not exist either, yet the error is about the extension, so the format is
    // looked up before the file is opened.
    EXPECT_EQ(messageOf([&] { LoadPictureFromFile(dir.filePath("picture.xyz").toStdString()); }),
              "Unknown picture file extension (.xyz)");
    // A GIF file under the extension of bitmaps.
    const std::string wrong = gifFile(dir, "wrong.bmp");
    // The class is chosen by extension alone, so the GIF bytes reach the bitmap reader, which
    // rejects them.
    EXPECT_EQ(messageOf([&] { LoadPictureFromFile(wrong); }), "Bitmap image is not valid");
}

TEST(LoadableBitmap, RefusesAStreamThatIsNoBmpAndKeepsItsPicture)
{
    LoadableBitmap bitmap;
    MemoryStream stream;
    const char notBmp[] = "XM......................................................";
    stream.write(notBmp, sizeof notBmp);
    // Writing left the position at the end; without this the reader would see no data instead of a
    // wrong signature.
    stream.setPosition(0);
    EXPECT_EQ(messageOf([&] { bitmap.LoadFromStream(stream); }), "Bitmap image is not valid");
    EXPECT_EQ(bitmap.width(), 0);
}

// The platform's BMP reader takes no picture without pixels, nor one beyond
// the image reader's memory limit; no BMP is made for those.
TEST(TGifBitmap, ImagesTheBmpReaderDoesNotTakeAreNoValidBitmap)
{
    // Qt takes a limit of 0 as no limit, and then no side length would be refused.
    ASSERT_GT(QImageReader::allocationLimit(), 0);
    // The limit is in megabytes, so side squared exceeds it even at one byte per pixel. A limit of
    // 256 gives a side of 16419, which still fits the 16-bit sizes of the descriptor.
    const int side = int(std::sqrt((QImageReader::allocationLimit() + 1) * 1048576.0)) + 4;
    for (auto [w, h] : {std::pair{0, 3}, std::pair{3, 0}, std::pair{side, side}}) {
        vantle::test::ProgressRecorder progress;
        GifBytes b;
        b.header("GIF89a").screen(3, 3, 0x80).colors(rampColors(1)).descriptor(0, 0, uint16_t(w), uint16_t(h));
        // The data is a lone end code, so even the huge image needs only a few bytes and no pixel
        // is decoded.
        b.data(2, vantle::test::packCodes({{5, 3}})).trailer();
        MemoryStream stream = vantle::test::streamOf(b.bytes);
        TGifBitmap bitmap;
        EXPECT_EQ(messageOf([&] { bitmap.LoadFromStream(stream); }), "Bitmap image is not valid") << w << " x " << h;
        // No row was converted; the failed load only makes its final report.
        EXPECT_EQ(progress.values, std::vector<float>{1.0f}) << w << " x " << h;
    }
}
