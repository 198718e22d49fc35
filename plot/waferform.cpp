#include "plot/waferform.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>

#include "engine/calcstate.h"
#include "platform/application.h"
#include "platform/designfont.h"
#include "platform/numeric.h"
#include "plot/imagebox.h"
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
        paintWaferPlot(image, windowColor, CalcState, [] { Application::instance().processMessages(); });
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

void TWaferForm::FormResize()
{
    keepOuterSizeInNewFrame();
    // A window system may apply a new size later; go on from the size asked for.
    QSize outer = outerSize();
    if (outer.width() != LastSideLength) {
        outer.setHeight(outer.width());
        setOuterSize(outer.width(), outer.height());
        LastSideLength = outer.width();
    }
    if (outer.height() != LastSideLength) {
        outer.setWidth(outer.height());
        setOuterSize(outer.width(), outer.height());
        LastSideLength = outer.height();
    }
    const int half = roundInt(StatusBar->height() * Extended(0.5));
    StatusBar->setGeometry(0, height() - StatusBar->height(), width(), StatusBar->height());
    // The design's box is as wide as the client area is high, and a frame
    // with a title bar makes the area wider than high; without one the box
    // stops at the right edge.
    const int left = half + 4;
    const int boxWidth = std::min(height() - half + 1, width() - left);
    PaintBoxWafer->setGeometry(left, 1, boxWidth, height() - StatusBar->height() + 1);
    StatusBar->raise();
    update();
    paintWhenIdle();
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
