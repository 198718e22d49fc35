#include "app/radiogroup.h"

#include <QButtonGroup>
#include <QRadioButton>

#include "platform/application.h"

namespace vantle {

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
    if (OnClick) OnClick();
}

void TRadioGroup::userToggled(int index, bool checked)
{
    if (updating_ || !checked || index == itemIndex_) return;
    itemIndex_ = index;
    if (OnClick) OnClick();
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    guarded([this] { arrangeButtons(); });
}

// One column below the caption, the spare pixels split above and below.
void TRadioGroup::arrangeButtons()
{
    if (buttons_.empty()) return;
    const int count = itemCount();
    const int textHeight = fontMetrics().height();
    const int space = height() - textHeight - 5;
    const int buttonHeight = space / count;
    const int topMargin = textHeight + 1 + (space % count) / 2;
    for (int i = 0; i < count; ++i)
        buttons_[i]->setGeometry(8, i * buttonHeight + topMargin, width() - 10, buttonHeight);
}

} // namespace vantle
