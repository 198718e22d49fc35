/*
 * Filters typing into a one-line edit, reads its text as a number on demand and reports changes of
 * the text. The input handlers refuse an event or pass it to QLineEdit; event() then compares the
 * text with notifiedText_, the last one reported, and calls OnChange if they differ. Buttons,
 * arrow keys and leaving the control write through setValue, which clamps and ends in the same
 * comparison. The number itself is not stored: Value parses the text at each call.
 */
#include "ui/orvspinedit.h"

#include <algorithm>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionFrame>

#include "platform/application.h"
#include "platform/checked.h"
#include "platform/intparse.h"

namespace vantle {

namespace {

constexpr int kSystemBorderHeight = 1;

// The characters a key types, as the system's character message carries
// them: control characters for Enter, Backspace, Escape and Ctrl+letter,
// nothing for Delete and the other editing and moving keys.
QString typedChars(const QKeyEvent& event)
{
    // These keys are settled before the modifiers are looked at, so Ctrl+Enter still gives 13. An
    // empty result means that nothing is typed, and refusesTyping lets it pass.
    switch (event.key()) {
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_Return:
    case Qt::Key_Enter: return QString(QChar(13));
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QString(QChar(9));
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Delete: return {};
    default: break;
    }
    const auto modifiers = event.modifiers();
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier)) return {};
    if (modifiers & Qt::ControlModifier) {
        // Ctrl+A gives 1 and Ctrl+V gives 22.
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) return QString(QChar(event.key() - Qt::Key_A + 1));
        return {};
    }
    QString text = event.text();
    text.remove(QChar(127));
    return text;
}

bool isPasteOrCut(const QKeyEvent& event)
{
    return event.matches(QKeySequence::Paste) || event.matches(QKeySequence::Cut);
}

bool isDeletingKey(const QKeyEvent& event)
{
    static const QKeySequence::StandardKey keys[] = {
        QKeySequence::Delete, QKeySequence::DeleteEndOfWord, QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine, QKeySequence::Backspace,
        QKeySequence::Undo, QKeySequence::Redo,
    };
    // The direct test catches Delete with whatever modifiers, even where the platform binds no
    // standard command to them.
    return event.key() == Qt::Key_Delete
        || std::any_of(std::begin(keys), std::end(keys), [&](auto key) { return event.matches(key); });
}

// Focus moving to a popup or to another window is no change of control.
bool movesBetweenControls(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
        && reason != Qt::MenuBarFocusReason;
}

} // namespace

TOrvSpinEdit::TOrvSpinEdit(QWidget* parent) : QLineEdit(parent), spinButton_(new TSpinButton(this))
{
    spinButton_->resize(15, 17);
    spinButton_->setFocusControl(this);
    spinButton_->OnUpClick = [this] { StepUp(); };
    spinButton_->OnDownClick = [this] { StepDown(); };
    setAcceptDrops(false);
    QLineEdit::setText("0");
    // Marks the initial text as already reported; otherwise the first key press or mouse release
    // would raise OnChange for it.
    notifiedText_ = text();
    arrange();
}

void TOrvSpinEdit::setCtl3D(bool ctl3D)
{
    ctl3D_ = ctl3D;
    arrange();
}

int32_t TOrvSpinEdit::Value() const
{
    // Stepping from text that is no number starts at the lower bound: with bounds 5 and 10 and an
    // increment of 1, StepUp then writes 6.
    return parseInteger(text().toStdString(), IntSyntax{.signBeforeHex = false}).value_or(minValue_);
}

void TOrvSpinEdit::setValue(int32_t value)
{
    setText(QString::number(ClampValue(value)));
}

int32_t TOrvSpinEdit::ClampValue(int32_t value) const
{
    // Both bounds start at 0, so a new edit is unlimited until they differ. With bounds 1 and 10,
    // 0 becomes 1 and 15 becomes 10.
    if (minValue_ == maxValue_) return value;
    if (value < minValue_) return minValue_;
    if (value > maxValue_) return maxValue_;
    return value;
}

void TOrvSpinEdit::setText(const QString& newText)
{
    // QLineEdit::setText would clear the undo history and move the cursor even for the same text.
    if (newText == text()) return;
    QLineEdit::setText(newText);
    notifyIfChanged();
}

void TOrvSpinEdit::notifyIfChanged()
{
    if (text() == notifiedText_) return;
    // Recorded before the call, so a handler that sets the text again is compared with the new
    // text, and a handler that throws is not called again for the same change.
    notifiedText_ = text();
    if (OnChange) OnChange();
}

bool TOrvSpinEdit::AcceptsChar(QChar ch) const
{
    const char16_t c = ch.unicode();
    // Control characters other than Enter pass, which keeps shortcuts such as Ctrl+C working.
    const bool accepted = c == '+' || c == '-' || (c >= '0' && c <= '9')
        || QString(ch) == QLocale().decimalPoint() || (c < 32 && c != 13);
    if (!accepted) return false;
    // With the editor disabled only control characters are left, and Backspace is taken out of
    // them because it would delete text.
    return editorEnabled_ || (c < 32 && c != 8);
}

void TOrvSpinEdit::StepUp()
{
    stepBy([this] { return checkedAdd(Value(), increment_); });
}

void TOrvSpinEdit::StepDown()
{
    stepBy([this] { return checkedSub(Value(), increment_); });
}

// The new number is computed only after the read-only test, so a read-only edit beeps without
// running the overflow check. editorEnabled_ plays no part here.
void TOrvSpinEdit::stepBy(const std::function<int32_t()>& next)
{
    if (isReadOnly()) {
        Application::instance().beep();
        return;
    }
    setValue(next());
}

int TOrvSpinEdit::MinimumHeight() const
{
    const int fontHeight = QFontMetrics(font()).height();
    const int systemHeight = QFontMetrics(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).height();
    // The padding follows the smaller of the two fonts: heights of 20 and 16 give 20 + 4 + 4 + 2 =
    // 30.
    return fontHeight + std::min(systemHeight, fontHeight) / 4 + 4 * kSystemBorderHeight + 2;
}

QRect TOrvSpinEdit::textArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    // Qt's line edit keeps two pixels of its own inside the text margins.
    constexpr int kLineEditMargin = 2;
    // The right text margin set by arrange is what keeps this rectangle short of the buttons.
    return contents.marginsRemoved(textMargins()).adjusted(kLineEditMargin, 0, -kLineEditMargin, 0);
}

// Positions are those of the edit's client area, which begins inside its
// border; the text stops short of the buttons.
void TOrvSpinEdit::arrange()
{
    const int border = ctl3D_ ? 2 : 1;
    const int b = spinButton_->width();
    if (ctl3D_)
        spinButton_->setGeometry(border + width() - b - 5, border, b, height() - 5);
    else
        spinButton_->setGeometry(border + width() - b, border + 1, b, height() - 3);
    setTextMargins(0, 0, b + 2, 0);
}

void TOrvSpinEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    if (height() < MinimumHeight()) {
        // This resize brings a resize event of its own, and that one arranges the buttons for the
        // final height.
        resize(width(), MinimumHeight());
        return;
    }
    arrange();
}

// Whatever the user does to the text arrives in one of these events; the
// text is compared afterwards so that OnChange sees every change once.
bool TOrvSpinEdit::event(QEvent* event)
{
    const bool handled = QLineEdit::event(event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonRelease:
    case QEvent::Drop:
        // A step made during the key press has already been reported by setText, so the texts are
        // equal here and OnChange is not raised twice.
        guarded([this] { notifyIfChanged(); });
        break;
    default:
        break;
    }
    return handled;
}

// Refused characters are dropped with a beep.
bool TOrvSpinEdit::refusesTyping(const QString& typed)
{
    // Input is taken or refused as a whole: a committed "12a" is dropped entirely, not cut to
    // "12".
    if (std::all_of(typed.begin(), typed.end(), [this](QChar ch) { return AcceptsChar(ch); })) return false;
    Application::instance().beep();
    return true;
}

bool TOrvSpinEdit::refusesKey(const QKeyEvent& event) const
{
    // Needed beside the character filter, which lets Ctrl+V and Ctrl+X through as control
    // characters and sees nothing typed for Delete.
    return !userMayEdit() && (isPasteOrCut(event) || isDeletingKey(event));
}

void TOrvSpinEdit::keyPressEvent(QKeyEvent* event)
{
    guarded([&] {
        if (event->key() == Qt::Key_Up) StepUp();
        if (event->key() == Qt::Key_Down) StepDown();
        if (refusesTyping(typedChars(*event)) || refusesKey(*event)) {
            // Marked as handled, so that a refused key does not go on to the parent widget.
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    });
}

void TOrvSpinEdit::inputMethodEvent(QInputMethodEvent* event)
{
    guarded([&] {
        // Only committed text is tested; text still being composed goes on to QLineEdit.
        if (refusesTyping(event->commitString())) {
            event->accept();
            return;
        }
        QLineEdit::inputMethodEvent(event);
    });
}

// The middle button pastes the selection on X11.
void TOrvSpinEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && !userMayEdit()) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// The edit's own menu, built here so that paste, cut and delete can be
// refused and every change of the text reaches OnChange.
void TOrvSpinEdit::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](const char* name, const QString& caption, QKeySequence::StandardKey key, bool enabled,
                         void (*command)(TOrvSpinEdit*)) {
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(shortcut.isEmpty() ? caption : caption + '\t' + shortcut);
        action->setObjectName(name);
        action->setEnabled(enabled);
        // Runs after contextMenuEvent has returned, so command is captured by value; the edit
        // reaches it as an argument because the commands capture nothing.
        connect(action, &QAction::triggered, this, [this, command] {
            guarded([&] {
                command(this);
                // A menu command changes the text outside the events that event() watches, so the
                // comparison is made here.
                notifyIfChanged();
            });
        });
    };
    const bool editable = userMayEdit();
    // Cut and copy also need the normal echo mode, which keeps masked text off the clipboard;
    // Delete below needs only a selection.
    const bool selection = hasSelectedText() && echoMode() == QLineEdit::Normal;
    const bool clipboardHasText = !QGuiApplication::clipboard()->text().isEmpty();
    add("edit-undo", "&Undo", QKeySequence::Undo, editable && isUndoAvailable(), [](TOrvSpinEdit* e) { e->undo(); });
    add("edit-redo", "&Redo", QKeySequence::Redo, editable && isRedoAvailable(), [](TOrvSpinEdit* e) { e->redo(); });
    menu->addSeparator();
    add("edit-cut", "Cu&t", QKeySequence::Cut, editable && selection, [](TOrvSpinEdit* e) { e->cut(); });
    add("edit-copy", "&Copy", QKeySequence::Copy, selection, [](TOrvSpinEdit* e) { e->copy(); });
    add("edit-paste", "&Paste", QKeySequence::Paste, editable && clipboardHasText, [](TOrvSpinEdit* e) { e->paste(); });
    // UnknownKey has no shortcut text, so the caption stands without a tab.
    add("edit-delete", "Delete", QKeySequence::UnknownKey, editable && hasSelectedText(), [](TOrvSpinEdit* e) { e->del(); });
    menu->addSeparator();
    add("select-all", "Select All", QKeySequence::SelectAll, !text().isEmpty(), [](TOrvSpinEdit* e) { e->selectAll(); });
    menu->popup(event->globalPos());
    event->accept();
}

void TOrvSpinEdit::focusInEvent(QFocusEvent* event)
{
    // Read before the base handler, which may select the text itself when the focus arrives.
    const bool hadSelection = hasSelectedText();
    QLineEdit::focusInEvent(event);
    if (!movesBetweenControls(event->reason())) return;
    guarded([&] {
        // The button state also counts, for focus that code passes on while the left button is
        // held.
        const bool byMouse = event->reason() == Qt::MouseFocusReason
            || (QGuiApplication::mouseButtons() & Qt::LeftButton);
        // Without AutoSelect, a selection that the base handler has just made is removed, but one
        // the user had before is kept.
        if (autoSelect_ && !byMouse)
            selectAll();
        else if (!autoSelect_ && !hadSelection)
            deselect();
        if (OnEnter) OnEnter();
    });
}

void TOrvSpinEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!movesBetweenControls(event->reason())) return;
    guarded([&] {
        if (OnExit) OnExit();
        // Read after OnExit, so a change made by that handler is clamped too. With bounds 1 and
        // 10, OnExit still sees a typed 15 and the text then becomes 10; a number within the
        // bounds keeps its spelling.
        const int32_t value = Value();
        if (ClampValue(value) != value) setValue(value);
    });
}

} // namespace vantle
