#pragma once
// The main window: every input, command and result display of the calculator.
// It is the engine's host: gauges, message pump, repaint and offset inputs.
#include <memory>
#include <optional>
#include <string>

#include <QWidget>

#include "app/formlayout.h"
#include "engine/host.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vantle {

class TGauge;
class TGifFile;
class TLabel;
class TOrvSpinEdit;
class TRadioGroup;
class TSaveDialog;
class TUrlLabel;
class TWaferForm;

class TVantleForm : public QWidget, public EngineHost {
    Q_OBJECT
public:
    explicit TVantleForm(QWidget* parent = nullptr);
    ~TVantleForm() override;

    // The plot window, created after this one.
    void attachPlot(TWaferForm* plot);
    TWaferForm* plot() const { return WaferForm; }

    // Window events.
    void FormShow();
    void FormClose();
    void FormPaint();
    // Brings both windows up to date: the plot repaints when the event loop
    // next runs, the derived values and labels at once.
    void Repaint();

    // Input handlers.
    void SEChipSizeXChange();
    void SEChipSizeYChange();
    void RadioGroupWaferSizeClick();
    void SEEdgelossChange();
    void SEStepXChange();
    void SEStepYChange();
    void SEOffsetXChange();
    void SEOffsetYChange();
    void SEWaferSizeChange();
    void SEYieldChange();
    void CBHeaderClick();
    void UpdateCommandEnabling();
    void UpdateOptPoints();

    // Commands.
    void ButtonCalculateClick();
    void ButtonOptimizeClick();
    void BitBtnWaferClick();
    void BitBtnSavePlotClick();
    void ButtonWriteDataLogFileClick();
    void BitBtnCalcClick();
    void BitBtnHELPClick();

    // EngineHost
    void setCalcGauge(int percent) override;
    void setOptGauge(int percent) override;
    void processMessages() override;
    void repaintWindows() override { Repaint(); }
    void setOffsetInputX(int32_t value) override;
    void setOffsetInputY(int32_t value) override;
    void showProvisionalBest(const std::string& text) override;

    // The components, as the layout names them.
    TOrvSpinEdit* SEChipSizeX;
    TOrvSpinEdit* SEChipSizeY;
    QLineEdit* EditArea;
    QLineEdit* EditRatio;
    QPushButton* BitBtnCalc;
    TOrvSpinEdit* SEEdgeloss;
    TOrvSpinEdit* SEStepX;
    TOrvSpinEdit* SEStepY;
    TOrvSpinEdit* SEOffsetX;
    TOrvSpinEdit* SEOffsetY;
    TOrvSpinEdit* SEYield;
    TRadioGroup* RadioGroupWaferSize;
    TOrvSpinEdit* SEWaferSize;
    QPushButton* ButtonCalc;
    QPushButton* ButtonOptimize;
    QPushButton* BitBtnWafer;
    QPushButton* BitBtnSavePlot;
    QPushButton* BitBtnWriteToLog;
    QCheckBox* CBHeader;
    QPushButton* BitBtnHELP;
    QPushButton* BitBtnCLOSE;
    QPushButton* BitBtnPlanner;  // opens the planner window
    TGauge* GaugeProgressCalc;
    TLabel* LabelCalcChips;
    TGauge* GaugeprogressOpt;
    TLabel* LabelOptChips;
    TLabel* EWS;
    TLabel* EWA;
    TLabel* LabelOptPoints;
    TLabel* OffsetCenterXY;
    TUrlLabel* UrlLabelMail;
    TUrlLabel* UrlLabelHttp;
    std::unique_ptr<TSaveDialog> SaveDialog;

    // What the last Save Plot left: the chosen name and its GIF object.
    const std::string& plotFileName() const { return PlotFileName; }
    const TGifFile* plotGif() const { return PlotGif.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The inputs a count depends on. A result is shown, logged and given a
    // new yield only while they hold the values it was counted for.
    struct CountedFor {
        struct Geometry {
            int32_t waferSize, edgeloss, chipSizeX, chipSizeY;
            bool operator==(const Geometry&) const = default;
        } geometry;
        int32_t offsetX, offsetY;
        bool operator==(const CountedFor&) const = default;
    };
    struct ShownResult {
        CountedFor inputs;
        int32_t count;  // before the yield
    };
    static CountedFor currentInputs();
    // An offset the chip size has pushed down: the one given before it.
    struct PushedOffset {
        std::optional<int32_t> given;
        bool fitting = false;  // the change is the push, not a new offset
    };

    void bindComponents(const FormComponents& c);
    void attachHandlers();
    void chipSizeChanged(const TOrvSpinEdit* chip, TOrvSpinEdit* step, TOrvSpinEdit* offset, PushedOffset& pushed);
    void limitToChipSize(const TOrvSpinEdit* chip, TOrvSpinEdit* step, TOrvSpinEdit* offset, PushedOffset& pushed);
    void showChipSizeDerived();
    void followChipSize();
    void showRatio(const QString& text);
    void putChipSizes(int32_t x, int32_t y);
    void offsetMoved();
    void repaintForWafer();
    void calculate();
    bool chipSizesGiven() const;
    bool gridFits() const;
    void showWaferDerived();
    void showResult(TLabel* label, const std::string& text, bool finished);
    void showNoResult(TLabel* label, int32_t& count, std::string& text);
    void clearResult(TLabel* label, std::string& text);
    void outdateResults();
    void dropResults();
    void reapplyYield();

    TWaferForm* WaferForm = nullptr;
    bool shown_ = false;
    std::string paintError_;  // the error the last FormPaint raised, shown once
    QString ratioShown_;      // the ratio text the program last wrote
    std::string PlotFileName;
    std::shared_ptr<TGifFile> PlotGif;
    // The results the labels show as current; a running search's best is not one yet.
    std::optional<ShownResult> calcShown_;
    std::optional<ShownResult> optShown_;
    PushedOffset pushedX_;
    PushedOffset pushedY_;
};

} // namespace vantle
