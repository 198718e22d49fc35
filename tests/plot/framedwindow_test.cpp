// The plot window on a real X server, with and without a window manager:
// its first shape is the designed one, frame and all, and the paint box lies
// inside the client area. A process of its own: the X server comes first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QTest>

#include "engine/calcstate.h"
#include "plot/imagebox.h"
#include "plot/waferform.h"
#include "tempfolder.h"
#include "xsession.h"

using namespace vantle;

namespace {

// The outer and client size the window had when it was first drawn.
class FirstShape : public QObject {
public:
    explicit FirstShape(QWidget& window) : window_(window) { window.installEventFilter(this); }
    std::optional<QSize> outer, client;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !outer) {
            outer = window_.frameGeometry().size();
            client = window_.size();
        }
        return false;
    }

private:
    QWidget& window_;
};

bool framed(const QWidget& w) { return w.frameGeometry().size() != w.size(); }

class FramedWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        CalcState.ChipSizeX = CalcState.ChipSizeY = 0;  // nothing to draw
    }

    // The window manager is ready once it frames a window that is shown after
    // it has started; one shown before it took over may stay unframed for Qt.
    void startWindowManager()
    {
        wmHome = std::make_unique<test::TempFolder>();
        wm = std::make_unique<test::ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"},
                                                  std::vector<std::string>{"HOME=" + wmHome->path().string()});
        bool ready = false;
        for (int attempt = 0; attempt < 40 && !ready && wm->running(); ++attempt) {
            QWidget probe;
            probe.resize(100, 100);
            probe.show();
            ready = QTest::qWaitFor([&] { return framed(probe); }, 250);
        }
        ASSERT_TRUE(ready) << "no window manager framed a window";
    }

    // As in the program: the main window first, then the plot window.
    void showBoth()
    {
        main.resize(587, 336);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        if (wm) { ASSERT_TRUE(QTest::qWaitFor([&] { return framed(main); }, 5000)); }
        plot.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
        if (wm) { ASSERT_TRUE(QTest::qWaitFor([&] { return framed(plot); }, 5000)); }
        QTest::qWait(200);  // whatever the window manager still does
    }

    void expectDesignedShape(const FirstShape& first)
    {
        ASSERT_TRUE(first.outer.has_value());
        EXPECT_EQ(*first.outer, QSize(241, 241)) << "first drawn at " << first.outer->width() << "x"
                                                 << first.outer->height();
        EXPECT_EQ(plot.frameGeometry().size(), QSize(241, 241));
        const QRect box = plot.findChild<ImageBox*>()->geometry();
        EXPECT_TRUE(plot.rect().contains(box)) << "box " << box.x() << "," << box.y() << " " << box.width() << "x"
                                               << box.height() << " in " << plot.width() << "x" << plot.height();
    }

    std::unique_ptr<test::TempFolder> wmHome;
    std::unique_ptr<test::ChildProcess> wm;
    QWidget main;
    TWaferForm plot;
};

TEST_F(FramedWindow, WithoutAWindowManagerTheWindowIsItsClientArea)
{
    FirstShape first(plot);
    showBoth();
    EXPECT_FALSE(framed(plot));
    expectDesignedShape(first);
}

TEST_F(FramedWindow, UnderAWindowManagerTheFrameIsPartOfTheDesignedSize)
{
    startWindowManager();
    FirstShape first(plot);
    showBoth();
    EXPECT_TRUE(framed(plot));
    EXPECT_LT(plot.height(), plot.width()) << "a title bar";
    expectDesignedShape(first);
    // Room to spare: the box keeps the design's width, the client area's
    // height less half the status bar's, and does not stretch into it.
    EXPECT_EQ(plot.findChild<ImageBox*>()->width(), plot.height() - 11 + 1);
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    std::unique_ptr<test::XServer> server;
    try {
        server = std::make_unique<test::XServer>();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    ::setenv("DISPLAY", server->display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    return result;
}
