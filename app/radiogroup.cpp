#include "app/radiogroup.h"

#include <algorithm>

#include <QButtonGroup>
#include <QRadioButton>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <qdrawutil.h>

#include "platform/application.h"

namespace vantle {

namespace {
// Shared by arrangeButtons and uncoverAfterBlanks, which must agree on where an item starts.
constexpr int kItemLeft = 8;
}

TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
}

void TRadioGroup::setItems(const QStringList& items)
{
    for (auto* b : buttons_) delete b;
    buttons_.clear();
    itemIndex_ = -1;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        group_->addButton(b, i);
        connect(b, &QRadioButton::toggled, this, [this, i](bool checked) {
            guarded([&] { userToggled(i, checked); });
        });
        buttons_.push_back(b);
        b->show();
    }
    arrangeButtons();
    keepTabStopOnSelection();
}

void TRadioGroup::setItemIndex(int index)
{
    if (index < -1 || index >= itemCount()) index = -1;
    if (index == itemIndex_) return;
    updating_ = true;
    if (index < 0) {
        group_->setExclusive(false);
        for (auto* b : buttons_) b->setChecked(false);
        group_->setExclusive(true);
    } else {
        buttons_[index]->setChecked(true);
    }
    updating_ = false;
    itemIndex_ = index;
    keepTabStopOnSelection();
    if (OnClick) OnClick();
}

void TRadioGroup::userToggled(int index, bool checked)
{
    if (updating_ || !checked || index == itemIndex_) return;
    itemIndex_ = index;
    keepTabStopOnSelection();
    if (OnClick) OnClick();
}

// Qt moves the group's one tab stop to an item only once that item has had
// the focus; until then Tab would enter at the first item.
void TRadioGroup::keepTabStopOnSelection()
{
    const int stop = std::max(itemIndex_, 0);
    for (int i = 0; i < itemCount(); ++i) {
        QRadioButton* b = buttons_[i];
        const int policy = b->focusPolicy();
        b->setFocusPolicy(Qt::FocusPolicy(i == stop ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
    }
}

void TRadioGroup::uncoverAfterBlanks(int index, int x)
{
    QRadioButton* item = button(index);
    const QString caption = item->text();
    qsizetype blanks = 0;
    while (blanks < caption.size() && caption.at(blanks) == ' ') ++blanks;
    if (blanks == 0) return;
    QStyleOptionButton option;
    option.initFrom(item);
    const int textLeft = kItemLeft + style()->subElementRect(QStyle::SE_RadioButtonContents, &option, item).x();
    QFont font = item->font();
    // With x 62, text starting at 24 and two blanks of 4 each, 30 pixels are missing and each
    // blank gains 15.
    const qreal missing = x - textLeft - QFontMetricsF(font).horizontalAdvance(caption.left(blanks));
    if (missing <= 0) return;
    // Letter spacing reaches every blank; word spacing would widen a run of them once.
    font.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() + missing / blanks);
    item->setFont(font);
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    guarded([this] { arrangeButtons(); });
}

void TRadioGroup::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    // An etched frame from the middle of the caption's line down.
    qDrawShadeRect(&painter, rect().adjusted(0, metrics.height() / 2 - 1, 0, 0), palette(), true, 1);
    if (title().isEmpty()) return;
    const QRect caption(8, 0, metrics.horizontalAdvance(title()), metrics.height());
    // Clears the frame line behind the caption.
    painter.fillRect(caption, palette().brush(backgroundRole()));
    style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}

// One column below the caption. The spare pixels go below the last item: the
// installed face's line is taller than its letters, and a field laid over the
// last item must not reach into the caption above it.
void TRadioGroup::arrangeButtons()
{
    // Also avoids dividing by zero below.
    if (buttons_.empty()) return;
    const int count = itemCount();
    const int textHeight = fontMetrics().height();
    const int space = height() - textHeight - 5;
    // Height 85, text height 13 and three items give 67 / 3 = 22 each, with tops at 14, 36 and 58.
    const int buttonHeight = space / count;
    const int topMargin = textHeight + 1;
    for (int i = 0; i < count; ++i)
        buttons_[i]->setGeometry(kItemLeft, i * buttonHeight + topMargin, width() - 10, buttonHeight);
}

} // namespace vantle
