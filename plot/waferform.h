#pragma once
// The wafer plot window: the usable circle, the chip grid and the whole chips
// of the chip map, kept square, with a status line of the last result.
#include <string>

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "plot/squareside.h"

class QLabel;
class QStatusBar;

namespace vantle {

class ImageBox;

class TWaferForm : public QWidget {
    Q_OBJECT
public:
    explicit TWaferForm(QWidget* parent = nullptr);

    // The main window's Save Plot button, which closing this window disables.
    void setSavePlotButton(QAbstractButton* button) { savePlotButton_ = button; }

    void setStatusText(const std::string& text);
    std::string statusText() const;

    // The whole window is out of date; it repaints when the event loop next
    // runs, or when it is next shown.
    void invalidatePlot();
    // The picture the paint box shows, as Save Plot takes it.
    const QImage& picture() const;
    QSize paintBoxSize() const;
    // Paints now when the inputs have changed since the picture was drawn,
    // so that it never shows an old map beside the current inputs; also while
    // minimised, where Save Plot still takes the picture.
    void paintIfInputsChanged();

    // Draws the plot afresh into a picture of the paint box's size and shows
    // it; only while the user can see the window.
    void PaintBoxWaferPaint();
    void FormResize();
    void FormClose();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool seen() const;
    void paintWhenIdle();
    void paint();
    QSize frameExtent() const;
    QSize outerSize() const;
    void setOuterSize(int width, int height);
    bool keepOuterSizeInNewFrame();
    void keepSquare();
    int smallestSide() const;
    int largestSide() const;
    void layOut();
    void askAgainIfIgnored();

    ImageBox* PaintBoxWafer;
    QStatusBar* StatusBar;
    QLabel* statusPanel_;
    QPointer<QAbstractButton> savePlotButton_;
    QTimer paintTimer_;
    QTimer checkTimer_;  // whether the window system gave the size asked for
    int checksLeft_ = 0;
    bool painting_ = false;
    bool paintAgain_ = false;
    bool inputsChanged_ = true;  // since the picture was drawn
    int32_t LastSideLength = 0;
    QSize askedOuter_;  // the outer size last asked for
    QSize askedFrame_;  // the frame assumed when it was asked for
    QSize givenOuter_;  // the outer size the window system last gave of its own
    DraggedSide followed_ = DraggedSide::Width;
    int refusedAsks_ = 0;  // the same square asked for again in a row
};

} // namespace vantle
