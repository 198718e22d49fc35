// The planner window under a dark palette: its results and its map stay
// readable, the text against its background and the wafer's outline against the map's.
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include "planner/mapwidget.h"
#include "planner/plannerwindow.h"
#include "planner/searchpanel.h"
#include "planner/resulttexts.h"
#include "planner/searchtexts.h"

using namespace vantle;
using namespace vantle::planner;

namespace {

double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// As the web's accessibility guidelines reckon it: 1 (none) to 21.
double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixel of the picture that stands out most from its corner's colour.
double strongestContrast(const QImage& picture)
{
    const QRgb background = picture.pixel(0, 0);
    double most = 1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) most = std::max(most, contrast(picture.pixel(x, y), background));
    return most;
}

QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Mid, QColor(90, 90, 90));
    }
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(140, 140, 140));
    return p;
}

class DarkPalette : public ::testing::Test {
protected:
    void SetUp() override { QApplication::setPalette(darkPalette()); }
    void TearDown() override { QApplication::setPalette(saved); }
    QPalette saved = QApplication::palette();
};

} // namespace

TEST_F(DarkPalette, ResultsAndTheMapsOutlineStayReadable)
{
    PlannerInputs in;
    in.waferUm = 100000;
    in.edgeUm = 10000;  // no die reaches the wafer's rim
    in.dieXUm = in.dieYUm = 7000;
    in.keepout = Keepout::Flat;
    in.keepoutUm = 32500;
    PlannerWindow window(in);
    window.resize(1280, 760);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.model().current(); }, 5000));
    QTest::mouseClick(window.search()->button("search"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.search()->searched() != nullptr; }, 30000));

    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || !label->isVisible()) continue;
        EXPECT_GE(strongestContrast(label->grab().toImage()), 4.5) << label->text().toStdString();
    }

    // Along the row through the wafer's centre, from between the usable
    // circle and the rim outwards: the first pixels that are not the map's
    // background are the wafer's rim.
    MapWidget* map = window.map();
    const QImage shown = map->grab().toImage();
    const MapPlacement p = map->placement();
    const int y = p.corner.y() + p.size / 2;
    const QRgb background = map->palette().color(QPalette::Base).rgb();
    int x = p.corner.x() + p.size * 5 / 100;
    ASSERT_EQ(shown.pixel(x, y), background);
    while (x > 0 && shown.pixel(x, y) == background) --x;
    double rim = 1;
    for (int k = x; k > x - 3 && k >= 0; --k) rim = std::max(rim, contrast(shown.pixel(k, y), background));
    EXPECT_GE(rim, 3.0) << "the wafer's outline at " << x << "," << y;
}
