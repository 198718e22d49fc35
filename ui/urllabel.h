#pragma once
// A label that acts as a hyperlink: blue underlined text, the hand cursor,
// ActiveColor while the left button is held on it, a click opens URL (or the
// caption when URL is blank) through the desktop services, and a right-click
// menu copies the caption.
#include <functional>

#include <QColor>
#include <QLabel>

class QMenu;

namespace vantle {

inline constexpr int kHandCursor = 5;  // the application's cursor number of "HAND"

class TUrlLabel : public QLabel {
    Q_OBJECT
public:
    explicit TUrlLabel(QWidget* parent = nullptr);

    const QString& URL() const { return url_; }
    void setURL(const QString& url) { url_ = url; }
    QColor ActiveColor() const { return activeColor_; }
    void setActiveColor(const QColor& color) { activeColor_ = color; }
    QColor FontColor() const;
    void setFontColor(const QColor& color);

    QMenu* CopyMenu() const { return copyMenu_; }

    // OnClick, then the shell's open of the target as it stands, if any.
    void Click();
    // Puts the caption, not URL, on the clipboard.
    void Copy();
    // The target a click opens: URL unless it trims to nothing, else the
    // caption; empty when that trims to nothing as well.
    QString Target() const;

    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString url_;
    QColor activeColor_{128, 0, 128};
    QColor savedColor_;
    bool pressed_ = false;
    QMenu* copyMenu_;
};

} // namespace vantle
