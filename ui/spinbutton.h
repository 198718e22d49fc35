#pragma once
// The up/down button pair of the spin edit: two repeating halves, one of which
// carries the focus frame and answers the space bar.
#include <functional>

#include <QPointer>
#include <QWidget>

#include "ui/timerspeedbutton.h"

namespace vantle {

class TSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit TSpinButton(QWidget* parent = nullptr);

    static constexpr int kMinWidth = 15;

    TTimerSpeedButton* UpButton() const { return up_; }
    TTimerSpeedButton* DownButton() const { return down_; }
    TTimerSpeedButton* FocusedButton() const { return focused_; }

    // Receives the focus when a half is pressed; forgotten when it goes away.
    QWidget* FocusControl() const { return focusControl_; }
    void setFocusControl(QWidget* control) { focusControl_ = control; }

    bool TabStop() const { return focusPolicy() != Qt::NoFocus; }
    void setTabStop(bool tabStop) { setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus); }

    // A null picture puts the built-in ORVSPINUP / ORVSPINDOWN glyph back.
    QPixmap UpGlyph() const { return up_->Glyph(); }
    void setUpGlyph(const QPixmap& glyph);
    QPixmap DownGlyph() const { return down_->Glyph(); }
    void setDownGlyph(const QPixmap& glyph);
    int UpNumGlyphs() const { return up_->NumGlyphs(); }
    void setUpNumGlyphs(int count) { up_->setNumGlyphs(count); }
    int DownNumGlyphs() const { return down_->NumGlyphs(); }
    void setDownNumGlyphs(int count) { down_->setNumGlyphs(count); }

    void SelectButton(TTimerSpeedButton* button);
    void ArrangeButtons();

    std::function<void()> OnUpClick;
    std::function<void()> OnDownClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void buttonPressed(TTimerSpeedButton* button, Qt::MouseButton mouseButton);
    void buttonClicked(TTimerSpeedButton* button);
    void showFocusFrame(bool show);
    bool canTakeFocus(const QWidget* widget) const;

    TTimerSpeedButton* up_;
    TTimerSpeedButton* down_;
    TTimerSpeedButton* focused_;
    QPointer<QWidget> focusControl_;
};

} // namespace vantle
