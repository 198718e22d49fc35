#include "ui/fittingedit.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

namespace vantle {

namespace {

// The edit's own space between its frame and its text, on each side.
constexpr int kTextMargin = 2;

} // namespace

TFittingEdit::TFittingEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] { fit(); });
}

void TFittingEdit::setFonts(std::vector<QFont> fonts)
{
    fonts_ = std::move(fonts);
    fit();
}

int TFittingEdit::textRoom() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    // The cursor after the last character needs a pixel of its own.
    return contents.width() - margins.left() - margins.right() - 2 * kTextMargin - 1;
}

void TFittingEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    fit();
}

void TFittingEdit::fit()
{
    if (fonts_.empty()) return;
    const int room = textRoom();
    for (const QFont& f : fonts_) {
        if (QFontMetrics(f).horizontalAdvance(text()) <= room || &f == &fonts_.back()) {
            if (font() != f) setFont(f);
            return;
        }
    }
}

} // namespace vantle
