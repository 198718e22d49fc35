#include "app/tlabel.h"

namespace vantle {

TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::setAutoSize(bool autoSize)
{
    autoSize_ = autoSize;
    adjustBounds();
}

void TLabel::setCaption(const QString& caption)
{
    if (caption == text()) return;
    setText(caption);
    adjustBounds();
}

QColor TLabel::FontColor() const { return palette().color(QPalette::WindowText); }

void TLabel::setFontColor(const QColor& color)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void TLabel::adjustBounds()
{
    if (!autoSize_ || wordWrap()) return;
    const QFontMetrics metrics(font());
    // An empty caption keeps the height of a blank.
    const int width = metrics.horizontalAdvance(text().isEmpty() ? QStringLiteral(" ") : text());
    const int right = geometry().right() + 1;
    const int left = (alignment() & Qt::AlignRight) ? right - width : x();
    setGeometry(left, y(), width, metrics.height());
}

} // namespace vantle
