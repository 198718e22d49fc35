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

QSize TLabel::textSize(const QFont& font, const QString& text)
{
    return QFontMetrics(font).size(Qt::TextSingleLine, text);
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
    // As large as the drawn text, its last partly covered pixel included; an
    // empty caption keeps the size of a blank.
    const QSize size = textSize(font(), text().isEmpty() ? QStringLiteral(" ") : text());
    const int right = geometry().right() + 1;
    const int left = (alignment() & Qt::AlignRight) ? right - size.width() : x();
    setGeometry(left, y(), size.width(), size.height());
}

} // namespace vantle
