/*
 * Joins two repeating buttons into one up/down control. A mouse press first reaches buttonPressed,
 * which selects the half and moves the focus; the clicks that follow arrive in buttonClicked,
 * which calls OnUpClick or OnDownClick. Keys take the same way through Click(). focused_ points to
 * one of the halves at all times, but that half shows its frame only while the pair has the focus.
 */
#include "ui/spinbutton.h"

#include <QKeyEvent>
#include <QPainter>

#include "platform/application.h"
#include "ui/resourceloader.h"

namespace vantle {

TSpinButton::TSpinButton(QWidget* parent)
    : QWidget(parent), up_(new TTimerSpeedButton(this)), down_(new TTimerSpeedButton(this)), focused_(up_)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    // While there is no tab stop, SelectButton does nothing and focused_ stays on the upper half.
    setTabStop(false);
    setMinimumWidth(kMinWidth);
    for (TTimerSpeedButton* button : {up_, down_}) {
        button->setAllowRepeat(true);
        button->OnClick = [this, button] { buttonClicked(button); };
        button->OnMouseDown = [this](TTimerSpeedButton* sender, Qt::MouseButton mouseButton) {
            buttonPressed(sender, mouseButton);
        };
    }
    setUpGlyph({});
    setDownGlyph({});
    resize(20, 25);
    ArrangeButtons();
}

void TSpinButton::setUpGlyph(const QPixmap& glyph)
{
    if (!glyph.isNull()) {
        up_->setGlyph(glyph);
        return;
    }
    up_->setGlyph(loadBitmapResource("ORVSPINUP"));
    // The built-in picture is a single image, so a count set for an earlier glyph must not split
    // it. A caller's glyph keeps the current count.
    up_->setNumGlyphs(1);
}

void TSpinButton::setDownGlyph(const QPixmap& glyph)
{
    if (!glyph.isNull()) {
        down_->setGlyph(glyph);
        return;
    }
    down_->setGlyph(loadBitmapResource("ORVSPINDOWN"));
    down_->setNumGlyphs(1);
}

// The halves overlap by one row so that their borders meet in one line.
void TSpinButton::ArrangeButtons()
{
    const int w = width();
    const int h = height();
    up_->setGeometry(0, 0, w, h / 2);
    // At height 25 the upper half takes rows 0 to 11 and the lower one rows 11 to 24.
    down_->setGeometry(0, up_->height() - 1, w, h - up_->height() + 1);
}

bool TSpinButton::canTakeFocus(const QWidget* widget) const
{
    return widget->isEnabled() && widget->isVisible();
}

void TSpinButton::SelectButton(TTimerSpeedButton* button)
{
    if (!TabStop() || !canTakeFocus(this) || button == focused_) return;
    focused_->setShowFocusFrame(false);
    focused_->update();
    focused_ = button;
    // Without the focus only the choice is recorded; focusInEvent shows the frame later.
    if (hasFocus()) {
        focused_->setShowFocusFrame(true);
        update();
        focused_->update();
    }
}

void TSpinButton::buttonPressed(TTimerSpeedButton* button, Qt::MouseButton mouseButton)
{
    if (mouseButton != Qt::LeftButton) return;
    SelectButton(button);
    QWidget* control = focusControl_;
    // The focus control comes first. The pair takes the focus itself only with a tab stop, and
    // when that control is absent, cannot take it or already has it.
    if (control && (control->focusPolicy() & Qt::TabFocus) && canTakeFocus(control) && !control->hasFocus())
        control->setFocus(Qt::MouseFocusReason);
    else if (TabStop() && !hasFocus() && canTakeFocus(this))
        setFocus(Qt::MouseFocusReason);
}

void TSpinButton::buttonClicked(TTimerSpeedButton* button)
{
    const auto& handler = button == up_ ? OnUpClick : OnDownClick;
    if (handler) handler();
}

void TSpinButton::showFocusFrame(bool show)
{
    focused_->setShowFocusFrame(show);
    focused_->update();
}

void TSpinButton::paintEvent(QPaintEvent*)
{
    // The opaque attribute set in the constructor makes this fill necessary.
    QPainter(this).fillRect(rect(), palette().brush(QPalette::Button));
}

void TSpinButton::resizeEvent(QResizeEvent*)
{
    ArrangeButtons();
}

void TSpinButton::keyPressEvent(QKeyEvent* event)
{
    guarded([&] {
        switch (event->key()) {
        case Qt::Key_Up:
            SelectButton(up_);
            // Called on the half directly, so the click happens even when SelectButton declines
            // the change.
            up_->Click();
            break;
        case Qt::Key_Down:
            SelectButton(down_);
            down_->Click();
            break;
        case Qt::Key_Space:
            focused_->Click();
            break;
        default:
            QWidget::keyPressEvent(event);
        }
    });
}

void TSpinButton::focusInEvent(QFocusEvent* event)
{
    showFocusFrame(true);
    QWidget::focusInEvent(event);
}

void TSpinButton::focusOutEvent(QFocusEvent* event)
{
    showFocusFrame(false);
    QWidget::focusOutEvent(event);
}

} // namespace vantle
