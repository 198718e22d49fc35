#pragma once
// The progress window of long image operations: a pie gauge with the
// percentage, shown while an operation runs and hidden when it ends.
#include <QPoint>
#include <QRect>
#include <QWidget>

namespace vantle {

class TGauge;

class TProgressForm : public QWidget {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* parent = nullptr);

    // Up to 0.9999: shown with the rounded percentage; above it (and a
    // fraction that does not compare): hidden, the gauge keeping its value.
    void ShowFraction(float fraction);

    TGauge* Gauge1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool sized_ = false;
};

inline constexpr QRect kProgressFormDesign{900, 345, 112, 104};

// Where a window of the designed outer bounds goes on a screen's available
// area: where it was designed, moved in as far as needed to lie inside.
QPoint keepOnScreen(const QRect& designed, const QRect& available);

// The one progress window, made on the first report and kept to the end.
extern TProgressForm* ProgressForm;

// Shows the fraction in ProgressForm, then processes the pending events once.
void ShowProgress(float fraction);

} // namespace vantle
