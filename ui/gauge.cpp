/*
 * Paints a progress gauge as a set of coloured shapes that together cover the widget. paintEvent
 * takes the border off the area, lets barParts or pieParts cut the rest into shapes from
 * progress_, fills them, and then writes the percentage over them. Most setters store a value and
 * queue a repaint, while setProgress paints at once.
 */
#include "ui/gauge.h"

#include <algorithm>

#include <QPainter>

#include "ui/readablecolor.h"

namespace vantle {

TGauge::TGauge(QWidget* parent) : QWidget(parent)
{
    // Qt does not clear the background first, so the border and the parts must go on covering
    // every pixel.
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
    // Compared after clamping, so a report of 150 on a gauge already at 100 paints nothing.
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
        painter.drawRect(area.adjusted(0, 0, -1, -1));
        area.adjust(1, 1, -1, -1);
    }
    painter.setPen(Qt::NoPen);
    const std::vector<Part> parts = kind_ == Kind::HorizontalBar ? barParts(area) : pieParts(area);
    for (const Part& part : parts) painter.fillPath(part.shape, part.color);
    if (!showText_) return;
    // Over each part the text takes a colour that reads on it, as a
    // progress bar's text does where the bar runs under it.
    painter.setFont(font());
    for (const Part& part : parts) {
        // The whole text is drawn once per part and the clip keeps only what lies on that part, so
        // a digit crossing an edge changes colour there.
        painter.setClipPath(part.shape);
        painter.setPen(readableOn(part.color, textColor_));
        painter.drawText(area, Qt::AlignCenter, Text());
    }
}

std::vector<TGauge::Part> TGauge::barParts(const QRect& area) const
{
    // Rounded down: 110 pixels at 33 per cent give 36 done, and the rest takes the other 74,
    // leaving no gap.
    const int done = area.width() * progress_ / 100;
    QPainterPath doneShape, restShape;
    doneShape.addRect(QRect(area.left(), area.top(), done, area.height()));
    restShape.addRect(QRect(area.left() + done, area.top(), area.width() - done, area.height()));
    return {{doneShape, foreColor_}, {restShape, backColor_}};
}

std::vector<TGauge::Part> TGauge::pieParts(const QRect& area) const
{
    QPainterPath whole, disc, done;
    whole.addRect(area);
    disc.addEllipse(area);
    // From twelve o'clock, counter-clockwise.
    if (progress_ > 0) {
        done.moveTo(QRectF(area).center());
        // A positive sweep runs counter-clockwise: 25 per cent is 90 degrees, from twelve to nine
        // o'clock.
        done.arcTo(area, 90, progress_ * 360.0 / 100);
        done.closeSubpath();
    }
    return {{whole.subtracted(disc), palette().color(QPalette::Window)},
            {disc.subtracted(done), backColor_},
            {done, foreColor_}};
}

} // namespace vantle
