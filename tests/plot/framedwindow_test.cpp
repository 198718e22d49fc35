// The plot window on a real X server, with and without a window manager:
// its first shape is the designed one, frame and all, and the paint box lies
// inside the client area; the window manager offers only the buttons the
// windows ask for, and a drag of an edge keeps the plot square and painted.
// A process of its own: the X server comes first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <xcb/xcb.h>

#include "engine/calcstate.h"
#include "plot/imagebox.h"
#include "plot/waferform.h"
#include "ui/fmprogr.h"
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

xcb_connection_t* connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char* name)
{
    const auto cookie = xcb_intern_atom(connection(), 0, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection(), cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

std::vector<uint32_t> cardinals(const QWidget& w, const char* property, xcb_atom_t type)
{
    const auto cookie = xcb_get_property(connection(), 0, xcb_window_t(w.winId()), atom(property), type, 0, 64);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection(), cookie, nullptr), &std::free);
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// What the window manager lets the user do with the window.
bool allows(const QWidget& w, const char* action)
{
    const std::vector<uint32_t> actions = cardinals(w, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM);
    return std::find(actions.begin(), actions.end(), atom(action)) != actions.end();
}

// The client area as the X server has it, whatever Qt believes.
QRect clientOnScreen(const QWidget& w)
{
    const xcb_window_t window = xcb_window_t(w.winId());
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection(), xcb_get_geometry(connection(), window), nullptr), &std::free);
    if (!geometry) return {};
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> at(
        xcb_translate_coordinates_reply(connection(),
                                        xcb_translate_coordinates(connection(), window, geometry->root, 0, 0),
                                        nullptr),
        &std::free);
    return at ? QRect(at->dst_x, at->dst_y, geometry->width, geometry->height) : QRect();
}

// Pixels the window never painted show the screen's black under it.
int blackPixels(const QRect& onScreen)
{
    const QImage shot = QGuiApplication::primaryScreen()
                            ->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height())
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    int black = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) black += shot.pixel(x, y) == qRgb(0, 0, 0);
    return black;
}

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

TEST_F(FramedWindow, UnderAWindowManagerThePlotHasACloseButtonOnlyAndTheProgressWindowNone)
{
    startWindowManager();
    showBoth();
    EXPECT_TRUE(allows(plot, "_NET_WM_ACTION_CLOSE"));
    EXPECT_TRUE(allows(plot, "_NET_WM_ACTION_RESIZE"));
    for (const char* action : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                               "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_FULLSCREEN"})
        EXPECT_FALSE(allows(plot, action)) << action;

    TProgressForm progress;
    progress.ShowFraction(0.5f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cardinals(progress, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM).empty(); }));
    for (const char* action : {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ"})
        EXPECT_FALSE(allows(progress, action)) << action;
    EXPECT_EQ(cardinals(progress, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL), std::vector<uint32_t>(4, 0))
        << "a title bar, which would carry a close button";
    EXPECT_EQ(progress.frameGeometry().size(), QSize(112, 104));
}

TEST_F(FramedWindow, AQuickDragOfAnEdgeLeavesThePlotSquareAndWhollyPainted)
{
    startWindowManager();
    showBoth();
    // Clear of the main window, which a press on an edge must not hit, and of
    // the screen's edges, to which the window manager would snap the frame.
    main.move(0, 0);
    plot.move(40, 390);
    // Where the X server has the frame, which Qt believes before it is so.
    const auto frameOnScreen = [&] {
        const std::vector<uint32_t> e = cardinals(plot, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
        const QMargins frame = e.size() == 4 ? QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3])) : QMargins();
        return clientOnScreen(plot).marginsAdded(frame);
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameOnScreen().topLeft() == QPoint(40, 390); }, 5000));
    // Released at once, or held still a moment first, as a hand does either.
    struct Drag { const char* edge; QPoint delta; const char* holdBeforeRelease; };
    const Drag drags[] = {{"bottom", {0, 90}, "0"}, {"bottom", {0, -60}, "0.3"},
                          {"right", {120, 0}, "0"}, {"right", {-40, 0}, "0.3"}};
    for (const Drag& d : drags) {
        SCOPED_TRACE(std::string(d.edge) + " by " + std::to_string(d.delta.x() + d.delta.y()));
        const QRect frame = frameOnScreen();
        const QPoint from = d.edge == std::string("bottom") ? QPoint(frame.center().x(), frame.bottom() - 1)
                                                           : QPoint(frame.right() - 0, frame.center().y());
        // The pointer comes to the edge from inside, as a hand does.
        const QPoint inside = frame.center();
        std::vector<std::string> args{"xdotool", "mousemove", std::to_string(inside.x()), std::to_string(inside.y()),
                                      "sleep", "0.2", "mousemove", std::to_string(from.x()), std::to_string(from.y()),
                                      "sleep", "0.3", "mousedown", "1"};
        constexpr int kSteps = 30;  // quick: the whole drag in a third of a second
        for (int k = 1; k <= kSteps; ++k) {
            const QPoint at = from + d.delta * k / kSteps;
            args.insert(args.end(), {"mousemove", std::to_string(at.x()), std::to_string(at.y()), "sleep", "0.01"});
        }
        args.insert(args.end(), {"sleep", d.holdBeforeRelease, "mouseup", "1", "sleep", "0.1", "mousemove",
                                 std::to_string(inside.x()), std::to_string(inside.y())});
        test::ChildProcess xdotool(args);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !xdotool.running(); }, 10000));
        // Whatever the window manager and the window still do. A loaded
        // window manager may end the drag short of the last pointer motion,
        // so the side lies anywhere from the old one to the full drag.
        const auto square = [&] {
            const QSize size = frameOnScreen().size();
            return size.width() == size.height() && clientOnScreen(plot).size() == plot.size();
        };
        const int delta = d.delta.x() + d.delta.y();
        const auto moved = [&] { return frameOnScreen().width() != frame.width(); };
        const bool settled = QTest::qWaitFor([&] { return moved() && square(); }, 10000);
        // The window manager takes a moment after a drag before it starts the next.
        QTest::qWait(600);
        EXPECT_TRUE(settled && square());

        const int side = frameOnScreen().width();
        EXPECT_TRUE(delta > 0 ? side > frame.width() && side <= frame.width() + delta
                              : side < frame.width() && side >= frame.width() + delta)
            << "from " << frame.width() << " by " << delta << " to " << side;
        EXPECT_EQ(plot.frameGeometry().size(), QSize(side, side));
        const QRect client = clientOnScreen(plot);
        EXPECT_EQ(client.size(), plot.size()) << "the window is not the size it believes";
        EXPECT_EQ(blackPixels(client), 0) << "unpainted";
    }
}

} // namespace
