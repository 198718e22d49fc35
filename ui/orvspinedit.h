#pragma once
// The whole-number input: a one-line edit with an up/down button pair inside
// its right edge. The text may hold anything the key filter lets through;
// Value reads it as a number (MinValue when it is none) without clamping,
// while writing Value, stepping and leaving the control clamp.
#include <cstdint>
#include <functional>

#include <QLineEdit>

#include "ui/spinbutton.h"

namespace vantle {

class TOrvSpinEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TOrvSpinEdit(QWidget* parent = nullptr);

    // Plain bounds: changing them leaves the text alone until the next write
    // of Value, step or focus exit. Equal bounds clamp nothing.
    int32_t MinValue() const { return minValue_; }
    void setMinValue(int32_t value) { minValue_ = value; }
    int32_t MaxValue() const { return maxValue_; }
    void setMaxValue(int32_t value) { maxValue_ = value; }
    int32_t Increment() const { return increment_; }
    void setIncrement(int32_t value) { increment_ = value; }
    // Whether the user may type, paste, cut and delete; stepping works regardless.
    bool EditorEnabled() const { return editorEnabled_; }
    void setEditorEnabled(bool enabled) { editorEnabled_ = enabled; }
    // Select the whole text when the focus comes by keyboard.
    bool AutoSelect() const { return autoSelect_; }
    void setAutoSelect(bool autoSelect) { autoSelect_ = autoSelect; }
    // The sunken border; it decides where the button pair sits.
    bool Ctl3D() const { return ctl3D_; }
    void setCtl3D(bool ctl3D);

    int32_t Value() const;
    // Writes the clamped number; the text and OnChange change only when the
    // text does. An error in OnChange goes on to the caller.
    void setValue(int32_t value);
    int32_t ClampValue(int32_t value) const;

    // Sets the text, raising OnChange when it changed. Set the text through
    // this, not through QLineEdit, so that OnChange fires at once.
    void setText(const QString& text);

    virtual bool AcceptsChar(QChar ch) const;
    // Value +/- Increment, overflow-checked; a beep when read-only.
    virtual void StepUp();
    virtual void StepDown();

    TSpinButton* SpinButton() const { return spinButton_; }
    int MinimumHeight() const;
    // Where the text is drawn: inside the frame, short of the buttons.
    QRect textArea() const;

    // Our events, called directly (never through Qt signals; use these, not
    // textChanged or editingFinished).
    std::function<void()> OnChange;  // every change of the text
    std::function<void()> OnEnter;   // the focus came from another control
    std::function<void()> OnExit;    // the focus went to another control, before the clamp

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void notifyIfChanged();
    bool userMayEdit() const { return editorEnabled_ && !isReadOnly(); }
    bool refusesTyping(const QString& typed);
    bool refusesKey(const QKeyEvent& event) const;
    void stepBy(const std::function<int32_t()>& next);
    void arrange();

    TSpinButton* spinButton_;
    int32_t minValue_ = 0;
    int32_t maxValue_ = 0;
    int32_t increment_ = 1;
    bool editorEnabled_ = true;
    bool autoSelect_ = true;
    bool ctl3D_ = true;
    QString notifiedText_;
};

} // namespace vantle
