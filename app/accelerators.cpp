#include "app/accelerators.h"

#include <map>

#include <QAbstractButton>
#include <QEvent>
#include <QKeySequence>
#include <QPointer>
#include <QShortcutEvent>

namespace vantle {

namespace {

// Watches the buttons of one accelerator. Qt reports a key that several
// enabled buttons claim as ambiguous to one of them in turn; a key only one
// enabled button claims reaches that button as usual.
class SharedAccelerator : public QObject {
public:
    SharedAccelerator(std::vector<QPointer<QAbstractButton>> buttons, QObject* parent)
        : QObject(parent), buttons_(std::move(buttons))
    {
        for (auto& b : buttons_) b->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut || !static_cast<QShortcutEvent*>(event)->isAmbiguous()) return false;
        for (auto& b : buttons_) {
            if (b && b->isEnabled() && b->isVisibleTo(b->window())) {
                b->animateClick();
                return true;
            }
        }
        return false;
    }

private:
    std::vector<QPointer<QAbstractButton>> buttons_;
};

} // namespace

void shareAccelerators(const std::vector<QWidget*>& tabOrder)
{
    std::map<QKeySequence, std::vector<QPointer<QAbstractButton>>> byKey;
    for (QWidget* w : tabOrder)
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            if (const QKeySequence key = QKeySequence::mnemonic(b->text()); !key.isEmpty()) byKey[key].push_back(b);
    for (auto& [key, buttons] : byKey) {
        if (buttons.size() < 2) continue;
        QWidget* window = buttons.front()->window();
        new SharedAccelerator(std::move(buttons), window);
    }
}

} // namespace vantle
