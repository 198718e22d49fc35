#pragma once
// A captioned group of radio items in one column; OnClick runs whenever the
// selected item changes, by the user or by setItemIndex.
#include <functional>

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace vantle {

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    void setItems(const QStringList& items);
    int itemCount() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* button(int index) const { return buttons_.at(index); }

    // -1 when no item is selected.
    int ItemIndex() const { return itemIndex_; }
    // Selects the item; a change runs OnClick, whose errors go on to the caller.
    void setItemIndex(int index);

    // A control laid over an item's leading blanks: the blanks widen so that
    // the rest of the caption starts at x (group coordinates) or later.
    void uncoverAfterBlanks(int index, int x);

    std::function<void()> OnClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The caption sits on the frame's top line, as in the design's toolkit,
    // so that the items have the room below it that the design gave them.
    void paintEvent(QPaintEvent* event) override;

private:
    void arrangeButtons();
    // Tab enters the group at the selected item (the first while none is).
    void keepTabStopOnSelection();
    void userToggled(int index, bool checked);

    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
    int itemIndex_ = -1;
    bool updating_ = false;
};

} // namespace vantle
