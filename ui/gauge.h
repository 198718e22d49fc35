#pragma once
// A progress gauge: a horizontal bar or a pie, 0 to 100 per cent, with the
// percentage centred on it. It redraws at once when the percentage changes,
// since its callers keep the event loop busy.
#include <vector>

#include <QColor>
#include <QPainterPath>
#include <QString>
#include <QWidget>

namespace vantle {

class TGauge : public QWidget {
    Q_OBJECT
public:
    enum class Kind { HorizontalBar, Pie };

    explicit TGauge(QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    void setKind(Kind kind);

    int Progress() const { return progress_; }
    // Clamped to 0..100; a changed percentage is painted before this returns.
    void setProgress(int progress);
    QString Text() const;  // "42%"

    QColor ForeColor() const { return foreColor_; }  // the done part
    void setForeColor(const QColor& color);
    QColor BackColor() const { return backColor_; }  // the rest
    void setBackColor(const QColor& color);
    QColor TextColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    bool ShowText() const { return showText_; }
    void setShowText(bool show);
    bool Border() const { return border_; }
    void setBorder(bool border);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A part of the gauge's face in one colour.
    struct Part {
        QPainterPath shape;
        QColor color;
    };
    std::vector<Part> barParts(const QRect& area) const;
    std::vector<Part> pieParts(const QRect& area) const;

    Kind kind_ = Kind::HorizontalBar;
    int progress_ = 0;
    QColor foreColor_{Qt::black};
    QColor backColor_{Qt::white};
    QColor textColor_{Qt::black};
    bool showText_ = true;
    bool border_ = true;
};

} // namespace vantle
