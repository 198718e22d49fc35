/*
 * Paints a stored percentage as a bar or a pie. The appearance setters only queue a repaint, while
 * setProgress paints before it returns, so a new value shows even when the caller does not go back
 * to the event loop.
 */
#include "ui/gauge.h"

#include <algorithm>

#include <QPainter>

namespace vantle {

TGauge::TGauge(QWidget* parent) : QWidget(parent)
{
    // Qt no longer erases the background, so both branches of paintEvent have to cover the whole
    // area themselves.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGauge::setKind(Kind kind)
{
    kind_ = kind;
    update();
}

void TGauge::setProgress(int progress)
{
    progress = std::clamp(progress, 0, 100);
    if (progress == progress_) return;
    progress_ = progress;
    repaint();
}

QString TGauge::Text() const
{
    return QString::number(progress_) + '%';
}

void TGauge::setForeColor(const QColor& color)
{
    foreColor_ = color;
    update();
}

void TGauge::setBackColor(const QColor& color)
{
    backColor_ = color;
    update();
}

void TGauge::setTextColor(const QColor& color)
{
    textColor_ = color;
    update();
}

void TGauge::setShowText(bool show)
{
    showText_ = show;
    update();
}

void TGauge::setBorder(bool border)
{
    border_ = border;
    update();
}

void TGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect area = rect();
    if (border_) {
        painter.setPen(Qt::black);
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence the -1.
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        area.adjust(1, 1, -1, -1);
    }
    painter.setPen(Qt::NoPen);
    if (kind_ == Kind::HorizontalBar) {
        // Rounded down, with the rest taking the remainder: 110 pixels at 42 per cent give 46 and
        // 64, without a gap.
        const int done = area.width() * progress_ / 100;
        painter.fillRect(QRect(area.left(), area.top(), done, area.height()), foreColor_);
        painter.fillRect(QRect(area.left() + done, area.top(), area.width() - done, area.height()), backColor_);
    } else {
        // The ellipse leaves the corners uncovered.
        painter.fillRect(area, palette().brush(QPalette::Window));
        painter.setBrush(backColor_);
        painter.drawEllipse(area);
        painter.setBrush(foreColor_);
        // From twelve o'clock, counter-clockwise; Qt counts sixteenths of a degree.
        if (progress_ > 0) painter.drawPie(area, 90 * 16, progress_ * 360 * 16 / 100);
    }
    if (showText_) {
        painter.setPen(textColor_);
        painter.setFont(font());
        painter.drawText(area, Qt::AlignCenter, Text());
    }
}

} // namespace vantle
