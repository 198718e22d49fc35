#include "plot/waferform.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>

#include "engine/calcstate.h"
#include "platform/application.h"
#include "platform/designfont.h"
#include "platform/numeric.h"
#include "platform/windowtype.h"
#include "plot/calcplot.h"
#include "plot/imagebox.h"
#include "plot/serversize.h"
#include "plotdraw/plotrender.h"

namespace vantle {

TWaferForm::TWaferForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle("Vantle!: Wafer plot");
    setWindowIcon(QIcon(":/vantle/wafer.xpm"));
    // Closing only hides this window; it never keeps the program alive.
    setAttribute(Qt::WA_QuitOnClose, false);

    PaintBoxWafer = new ImageBox(this);
    PaintBoxWafer->setGeometry(2, 2, 220, 220);

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    StatusBar->setFont(designFont({"MS Sans Serif", 11}));
    StatusBar->setFixedHeight(22);
    statusPanel_ = new QLabel(StatusBar);
    StatusBar->addWidget(statusPanel_, 1);

    paintTimer_.setSingleShot(true);
    paintTimer_.setInterval(0);
    connect(&paintTimer_, &QTimer::timeout, this, [this] { guarded([this] { PaintBoxWaferPaint(); }); });
    checkTimer_.setSingleShot(true);
    checkTimer_.setInterval(250);
    connect(&checkTimer_, &QTimer::timeout, this, [this] { guarded([this] { askAgainIfIgnored(); }); });

    // A close button only: the main window's toggle shows and hides the
    // plot, and a maximised plot would no longer be square.
    winId();
    setWindowManagerType(*windowHandle(), WindowManagerType::Toolbar);
    // Small enough for any screen, large enough for the status line and a plot.
    setMinimumSize(100, 100);
    setOuterSize(241, 273);
}

void TWaferForm::setStatusText(const std::string& text)
{
    statusPanel_->setText(QString::fromStdString(text));
}

std::string TWaferForm::statusText() const { return statusPanel_->text().toStdString(); }

const QImage& TWaferForm::picture() const { return PaintBoxWafer->picture(); }

QSize TWaferForm::paintBoxSize() const { return PaintBoxWafer->size(); }

void TWaferForm::invalidatePlot()
{
    inputsChanged_ = true;
    update();
    paintWhenIdle();
}

// A paint nobody sees would only take a whole plot's time and pump messages;
// the window paints when it is shown or restored.
bool TWaferForm::seen() const { return isVisible() && !isMinimized(); }

void TWaferForm::paintWhenIdle()
{
    if (seen() && !paintTimer_.isActive()) paintTimer_.start();
}

void TWaferForm::paintIfInputsChanged()
{
    if (inputsChanged_ && isVisible()) paint();
}

void TWaferForm::PaintBoxWaferPaint()
{
    if (seen()) paint();
}

void TWaferForm::paint()
{
    // The paint pumps messages between columns; a paint asked for meanwhile
    // runs after this one instead of inside it.
    if (painting_) {
        paintAgain_ = true;
        return;
    }
    paintTimer_.stop();
    painting_ = true;
    struct Reset { bool& flag; ~Reset() { flag = false; } } reset{painting_};
    do {
        paintAgain_ = false;
        inputsChanged_ = false;
        QImage image(PaintBoxWafer->size(), QImage::Format_RGB32);
        const QColor windowColor = palette().color(QPalette::Window);
        image.fill(windowColor);
        paintWaferPlot(image, windowColor, plotContent(CalcState), [] { Application::instance().processMessages(); });
        // Inputs changed while it pumped, and a count may have refilled the map
        // under it: this picture mixes two states, and the next paint follows.
        if (inputsChanged_) continue;
        PaintBoxWafer->setPicture(std::move(image));
    } while (paintAgain_ || inputsChanged_);
}

// What the window system's frame adds to the window: its own once the
// window is framed; before that, that of another framed window of the program
// (the main window is shown first), so that the window is framed at the size
// asked for from the start; none without a window manager.
QSize TWaferForm::frameExtent() const
{
    const auto extentOf = [](const QWidget* w) { return w->frameGeometry().size() - w->size(); };
    if (const QSize own = extentOf(this); !own.isNull()) return own;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !extentOf(w).isNull()) return extentOf(w);
    return {0, 0};
}

QSize TWaferForm::outerSize() const { return size() + frameExtent(); }

void TWaferForm::setOuterSize(int width, int height)
{
    askedOuter_ = {width, height};
    askedFrame_ = frameExtent();
    resize(askedOuter_ - askedFrame_);
}

// A frame that comes (the window manager takes the window) or changes keeps
// the outer size that was asked for; the client area gives way.
bool TWaferForm::keepOuterSizeInNewFrame()
{
    if (frameExtent() == askedFrame_) return false;
    setOuterSize(askedOuter_.width(), askedOuter_.height());
    return true;
}

namespace {

// Asking again and again for a size the window system will not give would
// never end.
constexpr int kAsksForARefusedSize = 2;
// How often an ignored size is asked for again, a quarter of a second apart.
constexpr int kChecksAfterAnAsk = 40;

} // namespace

void TWaferForm::FormResize()
{
    keepOuterSizeInNewFrame();
    // Maximised or full screen, the window system holds the size.
    if (!isMaximized() && !isFullScreen()) keepSquare();
    layOut();
    update();
    paintWhenIdle();
}

// Whichever side the user dragged, the other follows, within the screen.
void TWaferForm::keepSquare()
{
    const QSize outer = outerSize();
    if (outer == askedOuter_ && outer.width() == outer.height()) {
        refusedAsks_ = 0;
        return;
    }
    const SquareSide followed = followedSide(outer, givenOuter_, followed_);
    givenOuter_ = outer;
    followed_ = followed.side;
    const int side = std::clamp(followed.length, smallestSide(), std::max(largestSide(), smallestSide()));
    refusedAsks_ = QSize(side, side) == askedOuter_ ? refusedAsks_ + 1 : 0;
    if (refusedAsks_ > kAsksForARefusedSize) return;
    setOuterSize(side, side);
    LastSideLength = side;
    checksLeft_ = kChecksAfterAnAsk;
    checkTimer_.start();
}

// A window manager in the middle of a drag of the frame ignores the size
// asked for without a word, and Qt goes on believing it: the window would
// paint a size it does not have. Qt is told the size the window has, and
// the square is asked for again until the drag is over and it is given.
void TWaferForm::askAgainIfIgnored()
{
    const std::optional<QSize> real = sizeOnServer(*windowHandle());
    if (!real || *real == size() || !isVisible()) return;
    const int left = checksLeft_ - 1;
    resize(*real);
    setOuterSize(askedOuter_.width(), askedOuter_.height());
    checksLeft_ = left;
    if (checksLeft_ > 0) checkTimer_.start();
    else checkTimer_.stop();
}

int TWaferForm::smallestSide() const
{
    const QSize least = minimumSize() + frameExtent();
    return std::max(least.width(), least.height());
}

int TWaferForm::largestSide() const
{
    const QRect available = screen()->availableGeometry();
    return std::min(available.width(), available.height());
}

void TWaferForm::layOut()
{
    const int half = roundInt(StatusBar->height() * Extended(0.5));
    StatusBar->setGeometry(0, height() - StatusBar->height(), width(), StatusBar->height());
    // The design's box is as wide as the client area is high, and a frame
    // with a title bar makes the area wider than high; without one the box
    // stops at the right edge.
    const int left = half + 4;
    const int boxWidth = std::min(height() - half + 1, width() - left);
    PaintBoxWafer->setGeometry(left, 1, boxWidth, height() - StatusBar->height() + 1);
    StatusBar->raise();
}

void TWaferForm::FormClose()
{
    if (savePlotButton_) savePlotButton_->setEnabled(false);
}

void TWaferForm::moveEvent(QMoveEvent*)
{
    guarded([this] { keepOuterSizeInNewFrame(); });
}

void TWaferForm::resizeEvent(QResizeEvent*)
{
    guarded([this] { FormResize(); });
}

void TWaferForm::closeEvent(QCloseEvent* event)
{
    guarded([this] { FormClose(); });
    event->accept();
}

void TWaferForm::showEvent(QShowEvent*)
{
    guarded([this] { paintWhenIdle(); });
}

void TWaferForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) guarded([this] { paintWhenIdle(); });
    QWidget::changeEvent(event);
}

} // namespace vantle
