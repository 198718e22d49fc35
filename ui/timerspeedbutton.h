#pragma once
// A flat button with a glyph that clicks when released over itself and, when
// allowed, repeats its click while held down: after 400 ms, then every 100 ms.
#include <functional>
#include <memory>

#include <QPixmap>
#include <QWidget>

namespace vantle {

class Timer;

class TTimerSpeedButton : public QWidget {
    Q_OBJECT
public:
    explicit TTimerSpeedButton(QWidget* parent = nullptr);
    ~TTimerSpeedButton() override;

    static constexpr int kFirstRepeatMs = 400;
    static constexpr int kRepeatMs = 100;

    // The glyph strip holds NumGlyphs images side by side: up, disabled,
    // clicked, down. Its bottom-left pixel's colour is drawn transparent.
    const QPixmap& Glyph() const { return glyph_; }
    void setGlyph(const QPixmap& glyph);
    int NumGlyphs() const { return numGlyphs_; }
    void setNumGlyphs(int count);

    bool AllowRepeat() const { return allowRepeat_; }
    void setAllowRepeat(bool allow) { allowRepeat_ = allow; }
    bool ShowFocusFrame() const { return showFocusFrame_; }
    void setShowFocusFrame(bool show) { showFocusFrame_ = show; }

    bool isDown() const { return down_; }
    Timer* RepeatTimer() const { return repeatTimer_.get(); }

    // Raises OnClick; an error in it goes on to the caller.
    void Click();

    std::function<void()> OnClick;
    std::function<void(TTimerSpeedButton* sender, Qt::MouseButton button)> OnMouseDown;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void press(Qt::MouseButton button);
    void release(const QPointF& pos);
    void repeatTick();
    void cancelPress();
    void stopRepeat();
    QPixmap glyphImage() const;

    QPixmap glyph_;
    int numGlyphs_ = 1;
    bool allowRepeat_ = false;
    bool showFocusFrame_ = false;
    bool down_ = false;
    bool captured_ = false;
    std::unique_ptr<Timer> repeatTimer_;
};

} // namespace vantle
