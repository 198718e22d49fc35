#pragma once
// A progress gauge: a horizontal bar or a pie, 0 to 100 per cent, with the
// percentage centred on it. It redraws at once when the percentage changes,
// since its callers keep the event loop busy.
#include <QColor>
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
    Kind kind_ = Kind::HorizontalBar;
    int progress_ = 0;
    QColor foreColor_{Qt::black};
    QColor backColor_{Qt::white};
    QColor textColor_{Qt::black};
    bool showText_ = true;
    bool border_ = true;
};

} // namespace vantle
