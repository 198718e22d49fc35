/*
 * Tests a gauge through what it stores and what it draws. Progress and text are read back
 * directly, repaints are counted by an event filter, and the bar and pie are grabbed into images
 * whose pixels are compared with the fill colours. A common helper builds a borderless gauge with
 * fixed colours, which the drawing tests then adjust. The last test grabs the same gauge with and
 * without its text to find which pixels the text covers.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <map>

#include "ui/gauge.h"
#include "ui/readablecolor.h"

using namespace vantle;

namespace {

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Returning false below lets the paint go on to the gauge as usual.
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// At 100 pixels wide without a border, one percent is one pixel column. The parent owns the gauge.
// The text is asked for in black, which is hard to read on the navy background.
TGauge* barGauge(QWidget* parent)
{
    auto* gauge = new TGauge(parent);
    gauge->setGeometry(0, 0, 100, 20);
    gauge->setBorder(false);
    gauge->setForeColor(Qt::red);
    gauge->setBackColor(QColor(0, 0, 128));
    gauge->setTextColor(Qt::black);
    return gauge;
}

TEST(Gauge, ProgressIsClampedTo0Through100AndShownAsPercent)
{
    TGauge gauge;
    struct Case { int set, progress; const char* text; };
    const Case cases[] = {{42, 42, "42%"}, {-5, 0, "0%"}, {150, 100, "100%"}, {100, 100, "100%"}, {0, 0, "0%"}};
    for (const Case& c : cases) {
        gauge.setProgress(c.set);
        EXPECT_EQ(gauge.Progress(), c.progress) << c.set;
        EXPECT_EQ(gauge.Text(), c.text) << c.set;
    }
}

// Setting 42 paints once, 42 again not at all, -1 is clamped to 0 and paints a second time, and 0
// then equals what is shown.
TEST(Gauge, RepaintsAtOnceWhenThePercentageChangesAndOnlyThen)
{
    QWidget window;
    window.resize(120, 40);
    TGauge* gauge = barGauge(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Paints left over from showing the window must be done before counting begins.
    QCoreApplication::processEvents();
    PaintCounter counter;
    gauge->installEventFilter(&counter);

    gauge->setProgress(42);
    EXPECT_EQ(counter.paints, 1) << "painted before the event loop runs again";
    gauge->setProgress(42);
    gauge->setProgress(-1);
    EXPECT_EQ(counter.paints, 2);
    gauge->setProgress(0);
    EXPECT_EQ(counter.paints, 2);
}

// QRect's bottom() and right() lie inside the area, hence the <= in both loops.
int countPixels(const QImage& image, const QRect& area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

TEST(Gauge, BarFillsTheDonePartWithForeColorAndCentresTheText)
{
    QWidget window;
    TGauge* gauge = barGauge(&window);
    gauge->setProgress(42);
    // In RGB32 the pixels read back opaque, so they can be compared with qRgb values.
    const QImage image = gauge->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb red = qRgb(255, 0, 0), navy = qRgb(0, 0, 128);
    // The two outer blocks of 30 columns keep clear of the centred text.
    EXPECT_EQ(countPixels(image, QRect(0, 0, 30, 20), red), 30 * 20);
    EXPECT_EQ(countPixels(image, QRect(70, 0, 30, 20), navy), 30 * 20);
    // 42 percent of 100 columns fills 0 to 41, so column 42 is the first one left. Row 1 lies
    // above the text.
    EXPECT_EQ(image.pixel(41, 1), red);
    EXPECT_EQ(image.pixel(42, 1), navy);
    const QRect text(35, 2, 30, 16);
    const int red42 = countPixels(image, text, red), navy42 = countPixels(image, text, navy);
    // The area has 480 pixels; fewer than 475 in the plain fill colours means that text covers
    // more than five.
    EXPECT_LT(red42 + navy42, 30 * 16 - 5) << "the text";

    gauge->setShowText(false);
    const QImage plain = gauge->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(countPixels(plain, text, red) + countPixels(plain, text, navy), 30 * 16);
}

// The centre is near (30, 30). A quarter turned clockwise would colour (40, 15) instead of (20,
// 15).
TEST(Gauge, PieFillsFromTwelveOClockCounterClockwise)
{
    QWidget window;
    TGauge* gauge = barGauge(&window);
    gauge->setGeometry(0, 0, 61, 61);
    gauge->setKind(TGauge::Kind::Pie);
    gauge->setShowText(false);
    gauge->setProgress(25);
    const QImage image = gauge->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(20, 15), qRgb(255, 0, 0)) << "upper left quarter is done";
    EXPECT_EQ(image.pixel(40, 15), qRgb(0, 0, 128));
    EXPECT_EQ(image.pixel(20, 45), qRgb(0, 0, 128));
    EXPECT_NE(image.pixel(1, 1), qRgb(0, 0, 128)) << "outside the circle";
    EXPECT_NE(image.pixel(1, 1), qRgb(255, 0, 0));
}

TEST(Gauge, ContrastIsMeasuredAsTheAccessibilityGuidelinesDo)
{
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::red, Qt::red), 1.0);
    EXPECT_NEAR(contrastRatio(Qt::black, QColor(0, 0, 128)), 1.31, 0.01);
    EXPECT_NEAR(contrastRatio(Qt::red, Qt::black), 5.25, 0.01);
    // Black keeps its 5.25 on red, but on navy it reaches just 1.31 and gives way to white.
    EXPECT_EQ(readableOn(Qt::red, Qt::black), QColor(Qt::black));
    EXPECT_EQ(readableOn(QColor(0, 0, 128), Qt::black), QColor(Qt::white));
}

// By the colour of the face under it: the strongest contrast a pixel of the
// text has with it.
std::map<QRgb, double> textContrasts(TGauge& gauge)
{
    // The two grabs differ just where the text was drawn, and the second tells the colour beneath.
    // The gauge is left with its text hidden.
    gauge.setShowText(true);
    const QImage text = gauge.grab().toImage().convertToFormat(QImage::Format_RGB32);
    gauge.setShowText(false);
    const QImage face = gauge.grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, double> strongest;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            if (text.pixel(x, y) != face.pixel(x, y)) {
                double& c = strongest[face.pixel(x, y)];
                // The strongest value counts because smoothed glyph edges blend into the face and
                // have little contrast of their own.
                c = std::max(c, contrastRatio(QColor(text.pixel(x, y)), QColor(face.pixel(x, y))));
            }
    return strongest;
}

// At 50 percent the text lies across both colours, so it has to be readable on red and on navy in
// the same picture.
TEST(Gauge, ThePercentageReadsOnEveryPartOfTheFaceItLiesOver)
{
    const QRgb red = qRgb(255, 0, 0), navy = qRgb(0, 0, 128);
    struct Case { TGauge::Kind kind; int progress; std::vector<QRgb> under; };
    const Case cases[] = {
        {TGauge::Kind::HorizontalBar, 0, {navy}}, {TGauge::Kind::HorizontalBar, 50, {red, navy}},
        {TGauge::Kind::HorizontalBar, 100, {red}}, {TGauge::Kind::Pie, 0, {navy}},
        {TGauge::Kind::Pie, 50, {red, navy}},       {TGauge::Kind::Pie, 100, {red}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind == TGauge::Kind::Pie ? "pie " : "bar ") + std::to_string(c.progress));
        QWidget window;
        TGauge* gauge = barGauge(&window);
        QFont bold = gauge->font();
        // A size in pixels does not depend on the screen's resolution.
        bold.setPixelSize(13);
        bold.setBold(true);
        gauge->setFont(bold);
        gauge->setKind(c.kind);
        if (c.kind == TGauge::Kind::Pie) gauge->setGeometry(0, 0, 110, 79);
        gauge->setProgress(c.progress);
        const std::map<QRgb, double> contrasts = textContrasts(*gauge);
        for (QRgb under : c.under) {
            // Stops here if no text pixel lay on this colour, since at() below would throw.
            ASSERT_TRUE(contrasts.count(under)) << "text over " << std::hex << under;
            EXPECT_GE(contrasts.at(under), 4.5) << "over " << std::hex << under;
        }
    }
}

} // namespace
