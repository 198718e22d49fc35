#include "ui/fmprogr.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/application.h"
#include "platform/designfont.h"
#include "platform/numeric.h"
#include "platform/windowtype.h"
#include "ui/gauge.h"

namespace vantle {

TProgressForm* ProgressForm = nullptr;

namespace {

constexpr Extended kShowLimit = 0.9999L;

// Round(fraction x 100) in extended precision; clamped first, which changes
// nothing the gauge shows but keeps infinities out of the rounding.
int percentOf(float fraction)
{
    // 0.5 gives 50; results below -1 or above 101, infinities included, are cut to those bounds.
    const Extended percent = std::clamp(static_cast<Extended>(fraction) * 100, Extended(-1), Extended(101));
    return roundInt(percent);
}

} // namespace

QPoint keepOnScreen(const QRect& designed, const QRect& available)
{
    // right() is the last column inside, hence the + 1. With columns 0 to 1023 free, a window 200
    // wide designed at 900 moves to 1024 - 200 = 824. The left and top edges are applied last and
    // win if the window is too big.
    const int x = std::max(std::min(designed.left(), available.right() + 1 - designed.width()), available.left());
    const int y = std::max(std::min(designed.top(), available.bottom() + 1 - designed.height()), available.top());
    return {x, y};
}

TProgressForm::TProgressForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle("Progress");
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(designFont({"System", 14}));
    // A window manager that gives every titled window its buttons (openbox)
    // gives a splash window neither frame nor buttons.
    winId();
    setWindowManagerType(*windowHandle(), WindowManagerType::Splash);

    Gauge1 = new TGauge(this);
    Gauge1->setKind(TGauge::Kind::Pie);
    Gauge1->setBorder(false);
    Gauge1->setForeColor(QColor(0, 0, 255));
    Gauge1->setBackColor(QColor(0, 0, 128));
    Gauge1->setProgress(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Gauge1);

    QRect available = kProgressFormDesign;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) available = screen->availableGeometry();
    resize(kProgressFormDesign.size());
    move(keepOnScreen(kProgressFormDesign, available));
}

void TProgressForm::ShowFraction(float fraction)
{
    // A fraction of 1 is above the limit and hides the window; a later, smaller one shows it
    // again.
    if (static_cast<Extended>(fraction) <= kShowLimit) {
        if (!isVisible()) show();
        Gauge1->setProgress(percentOf(fraction));
    } else {
        hide();
    }
}

// The frame is known once the window is on the screen; the designed size is
// the outer one.
void TProgressForm::showEvent(QShowEvent*)
{
    guarded([this] {
        if (sized_) return;
        sized_ = true;
        const QSize frame = frameGeometry().size() - size();
        // A frame without width or height takes nothing off the size.
        if (!frame.isEmpty()) resize(kProgressFormDesign.size() - frame);
    });
}

void ShowProgress(float fraction)
{
    if (!ProgressForm) ProgressForm = new TProgressForm();
    ProgressForm->ShowFraction(fraction);
    Application::instance().processMessagesNow();
}

} // namespace vantle
