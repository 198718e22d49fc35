#pragma once
// A text label as the window designs place them: an auto-sized label grows
// from its left edge, or from its right edge when right-aligned.
#include <QLabel>

namespace vantle {

class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr);

    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
    void setCaption(const std::string& caption) { setCaption(QString::fromStdString(caption)); }

    // The pixels a one-line text takes in a font.
    static QSize textSize(const QFont& font, const QString& text);

    QColor FontColor() const;
    void setFontColor(const QColor& color);

private:
    void adjustBounds();
    bool autoSize_ = true;
};

} // namespace vantle
