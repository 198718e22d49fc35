/*
 * A push button that clicks on release and, when allowed, repeatedly while held. The mouse events
 * drive two flags: captured_ says a left press is in progress, down_ that the button looks
 * pressed, which follows the pointer during the press. Repeat ticks click only while both are set,
 * and losing activation or being disabled ends the press through cancelPress.
 */
#include "ui/timerspeedbutton.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <qdrawutil.h>

#include "platform/application.h"
#include "platform/clock.h"

namespace vantle {

TTimerSpeedButton::TTimerSpeedButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TTimerSpeedButton::~TTimerSpeedButton() = default;

static QPixmap withTransparentKey(const QPixmap& glyph)
{
    if (glyph.isNull()) return glyph;
    // The bottom-left pixel names the transparent colour, so every pixel of that colour
    // disappears, inside the picture too.
    const QColor key = glyph.toImage().pixelColor(0, glyph.height() - 1);
    QPixmap result = glyph;
    result.setMask(glyph.createMaskFromColor(key, Qt::MaskInColor));
    return result;
}

void TTimerSpeedButton::setGlyph(const QPixmap& glyph)
{
    glyph_ = withTransparentKey(glyph);
    update();
}

void TTimerSpeedButton::setNumGlyphs(int count)
{
    // The count must stay at least 1, since glyphImage divides the picture's width by it.
    numGlyphs_ = std::clamp(count, 1, 4);
    update();
}

void TTimerSpeedButton::Click()
{
    if (OnClick) OnClick();
}

QPixmap TTimerSpeedButton::glyphImage() const
{
    if (glyph_.isNull()) return glyph_;
    const int width = glyph_.width() / numGlyphs_;
    // The glyph is a strip of equally wide images: 0 is the normal one, 1 the disabled and 2 the
    // pressed. With a single image the style makes the disabled look from it.
    const auto image = [&](int index) { return glyph_.copy(index * width, 0, width, glyph_.height()); };
    if (!isEnabled()) {
        if (numGlyphs_ > 1) return image(1);
        QStyleOption option;
        option.initFrom(this);
        return style()->generatedIconPixmap(QIcon::Disabled, image(0), &option);
    }
    if (down_ && numGlyphs_ > 2) return image(2);
    return image(0);
}

void TTimerSpeedButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    qDrawWinButton(&painter, rect(), palette(), down_, &palette().brush(QPalette::Button));
    const int shift = down_ ? 1 : 0;
    const QPixmap image = glyphImage();
    if (!image.isNull()) {
        // Adding 1 rounds an odd leftover up: an image 8 wide in a button 15 wide starts at 4. The
        // pressed state moves it one pixel right and down.
        const QPoint at((width() - image.width() + 1) / 2 + shift, (height() - image.height() + 1) / 2 + shift);
        painter.drawPixmap(at, image);
    }
    if (showFocusFrame_) {
        QPen pen(palette().color(QPalette::WindowText));
        pen.setStyle(Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(3, 3, -4, -4).translated(shift, shift));
    }
}

void TTimerSpeedButton::press(Qt::MouseButton button)
{
    if (button == Qt::LeftButton) {
        down_ = true;
        captured_ = true;
        update();
    }
    if (OnMouseDown) OnMouseDown(this, button);
    if (allowRepeat_ && button == Qt::LeftButton) {
        if (!repeatTimer_) repeatTimer_ = programClock().makeTimer([this] { guarded([this] { repeatTick(); }); });
        repeatTimer_->start(std::chrono::milliseconds(kFirstRepeatMs));
    }
}

void TTimerSpeedButton::repeatTick()
{
    // The first tick comes after kFirstRepeatMs; from then on the ticks follow at kRepeatMs.
    repeatTimer_->setInterval(std::chrono::milliseconds(kRepeatMs));
    // The timer runs on while the pointer is off the button, so clicks resume when it comes back.
    if (!down_ || !captured_) return;
    try {
        Click();
    } catch (...) {
        // A click that fails ends the repeat, so the same error is not raised again at each tick.
        repeatTimer_->stop();
        throw;
    }
}

void TTimerSpeedButton::release(const QPointF& pos)
{
    if (!captured_) return;
    // Cleared before Click, so a tick that arrives while the handler runs does nothing. This click
    // comes in addition to any repeated ones.
    captured_ = false;
    down_ = false;
    update();
    if (rect().contains(pos.toPoint())) Click();
}

void TTimerSpeedButton::stopRepeat()
{
    if (repeatTimer_) repeatTimer_->stop();
}

// The press ends without a click when the window loses the mouse to another
// (a message box, say), as it would never see the release.
void TTimerSpeedButton::cancelPress()
{
    if (!captured_ && !down_) return;
    captured_ = false;
    down_ = false;
    stopRepeat();
    update();
}

void TTimerSpeedButton::mousePressEvent(QMouseEvent* event)
{
    guarded([&] { press(event->button()); });
}

void TTimerSpeedButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!captured_) return;
    const bool over = rect().contains(event->position().toPoint());
    if (over != down_) {
        down_ = over;
        update();
    }
}

void TTimerSpeedButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) guarded([&] { release(event->position()); });
    stopRepeat();
}

void TTimerSpeedButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) cancelPress();
        update();
    } else if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        cancelPress();
    }
    QWidget::changeEvent(event);
}

} // namespace vantle
