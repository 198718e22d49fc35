#include "app/vantleform.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

#include <algorithm>
#include <exception>
#include <functional>

#include "calc/derivedvalues.h"
#include "calc/storedinputs.h"
#include "app/radiogroup.h"
#include "app/savedialog.h"
#include "app/tlabel.h"
#include "engine/calcstate.h"
#include "engine/count.h"
#include "engine/optimize.h"
#include "engine/settings.h"
#include "engine/waferoutline.h"
#include "engine/wafersizes.h"
#include "gif/gifmodel.h"
#include "planner/plannerwindow.h"
#include "platform/application.h"
#include "platform/checked.h"
#include "platform/errors.h"
#include "platform/numformat.h"
#include "plot/waferform.h"
#include "ui/gauge.h"
#include "ui/orvspinedit.h"
#include "ui/urllabel.h"

namespace vantle {

namespace {

const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);

QString qstr(const std::string& s) { return QString::fromStdString(s); }

// A click from Qt into one of our handlers.
void onClick(QAbstractButton* button, std::function<void()> handler)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [handler] { guarded(handler); });
}

// Texts that each show a different input: one that fails is left empty, the
// others are still brought up to date, and the first failure is raised last.
class FirstFailure {
public:
    // Whether the step ran to its end.
    bool attempt(const std::function<void()>& step)
    {
        try {
            step();
            return true;
        } catch (...) {
            if (!first_) first_ = std::current_exception();
            return false;
        }
    }
    std::string textOrEmpty(const std::function<std::string()>& make)
    {
        std::string text;
        attempt([&] { text = make(); });
        return text;
    }
    void raise() const
    {
        if (first_) std::rethrow_exception(first_);
    }

private:
    std::exception_ptr first_;
};

} // namespace

TVantleForm::TVantleForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    bindComponents(buildForm(*this, ":/vantle/vantleform.json"));
    SaveDialog = std::make_unique<TSaveDialog>(this);
    SaveDialog->DefaultExt = "gif";
    SaveDialog->Filter = "Graphic Image (*.gif)";
    attachHandlers();
    setEngineHost(this);
    BitBtnCLOSE->setFocus();
}

TVantleForm::~TVantleForm()
{
    // Controls going away may still raise their events; nothing may answer them.
    for (TOrvSpinEdit* edit : {SEChipSizeX, SEChipSizeY, SEEdgeloss, SEStepX, SEStepY, SEOffsetX, SEOffsetY,
                               SEYield, SEWaferSize})
        edit->OnChange = nullptr;
    RadioGroupWaferSize->OnClick = nullptr;
    WaferForm = nullptr;
    if (engineHost() == this) setEngineHost(nullptr);
}

void TVantleForm::attachPlot(TWaferForm* plot)
{
    WaferForm = plot;
    if (plot) plot->setSavePlotButton(BitBtnSavePlot);
}

void TVantleForm::bindComponents(const FormComponents& c)
{
    SEChipSizeX = c.get<TOrvSpinEdit>("SEChipSizeX");
    SEChipSizeY = c.get<TOrvSpinEdit>("SEChipSizeY");
    EditArea = c.get<QLineEdit>("EditArea");
    EditRatio = c.get<QLineEdit>("EditRatio");
    BitBtnCalc = c.get<QPushButton>("BitBtnCalc");
    SEEdgeloss = c.get<TOrvSpinEdit>("SEEdgeloss");
    SEStepX = c.get<TOrvSpinEdit>("SEStepX");
    SEStepY = c.get<TOrvSpinEdit>("SEStepY");
    SEOffsetX = c.get<TOrvSpinEdit>("SEOffsetX");
    SEOffsetY = c.get<TOrvSpinEdit>("SEOffsetY");
    SEYield = c.get<TOrvSpinEdit>("SEYield");
    RadioGroupWaferSize = c.get<TRadioGroup>("RadioGroupWaferSize");
    SEWaferSize = c.get<TOrvSpinEdit>("SEWaferSize");
    ButtonCalc = c.get<QPushButton>("ButtonCalc");
    ButtonOptimize = c.get<QPushButton>("ButtonOptimize");
    BitBtnWafer = c.get<QPushButton>("BitBtnWafer");
    BitBtnSavePlot = c.get<QPushButton>("BitBtnSavePlot");
    BitBtnWriteToLog = c.get<QPushButton>("BitBtnWriteToLog");
    CBHeader = c.get<QCheckBox>("CBHeader");
    BitBtnHELP = c.get<QPushButton>("BitBtnHELP");
    BitBtnCLOSE = c.get<QPushButton>("BitBtnCLOSE");
    BitBtnPlanner = c.get<QPushButton>("BitBtnPlanner");
    GaugeProgressCalc = c.get<TGauge>("GaugeProgressCalc");
    LabelCalcChips = c.get<TLabel>("LabelCalcChips");
    GaugeprogressOpt = c.get<TGauge>("GaugeprogressOpt");
    LabelOptChips = c.get<TLabel>("LabelOptChips");
    EWS = c.get<TLabel>("EWS");
    EWA = c.get<TLabel>("EWA");
    LabelOptPoints = c.get<TLabel>("LabelOptPoints");
    OffsetCenterXY = c.get<TLabel>("OffsetCenterXY");
    UrlLabelMail = c.get<TUrlLabel>("UrlLabelMail");
    UrlLabelHttp = c.get<TUrlLabel>("UrlLabelHttp");
}

void TVantleForm::attachHandlers()
{
    SEChipSizeX->OnChange = [this] { SEChipSizeXChange(); };
    SEChipSizeY->OnChange = [this] { SEChipSizeYChange(); };
    SEEdgeloss->OnChange = [this] { SEEdgelossChange(); };
    SEStepX->OnChange = [this] { SEStepXChange(); };
    SEStepY->OnChange = [this] { SEStepYChange(); };
    SEOffsetX->OnChange = [this] { SEOffsetXChange(); };
    SEOffsetY->OnChange = [this] { SEOffsetYChange(); };
    SEYield->OnChange = [this] { SEYieldChange(); };
    SEWaferSize->OnChange = [this] { SEWaferSizeChange(); };
    RadioGroupWaferSize->OnClick = [this] { RadioGroupWaferSizeClick(); };

    onClick(ButtonCalc, [this] { ButtonCalculateClick(); });
    onClick(ButtonOptimize, [this] { ButtonOptimizeClick(); });
    onClick(BitBtnWafer, [this] { BitBtnWaferClick(); });
    onClick(BitBtnSavePlot, [this] { BitBtnSavePlotClick(); });
    onClick(BitBtnWriteToLog, [this] { ButtonWriteDataLogFileClick(); });
    onClick(CBHeader, [this] { CBHeaderClick(); });
    onClick(BitBtnCalc, [this] { BitBtnCalcClick(); });
    onClick(BitBtnHELP, [this] { BitBtnHELPClick(); });
    onClick(BitBtnCLOSE, [this] { close(); });
    onClick(BitBtnPlanner, [] { planner::PlannerWindow::open(CalcState); });
}

// Window events ------------------------------------------------------------

void TVantleForm::FormShow()
{
    auto& s = CalcState;
    // A file that cannot be read is reported once the window stands, with the defaults.
    std::exception_ptr unreadable;
    try {
        LoadSettings();
    } catch (const EIniReadError&) {
        unreadable = std::current_exception();
    }
    fitStoredInputs(s);

    SEChipSizeX->setValue(s.ChipSizeX);
    SEChipSizeY->setValue(s.ChipSizeY);
    SEEdgeloss->setValue(s.Edgeloss);
    SEOffsetX->setValue(s.OffsetX);
    SEOffsetY->setValue(s.OffsetY);
    SEStepX->setValue(s.StepX);
    SEStepY->setValue(s.StepY);
    SEYield->setValue(s.Yield);

    s.ChipArea = checkedMul(s.ChipSizeX, s.ChipSizeY);
    EditArea->setText(qstr(chipAreaText(s.ChipArea, 6, 3)));
    const auto ratio = chipRatio(s.ChipSizeX, s.ChipSizeY);
    s.ChipRatio = ratio.value_or(0);
    showRatio(ratio ? qstr(formatFixed(s.ChipRatio, 4, 3)) : QString());

    SEChipSizeX->setMaxValue(s.WaferSize);
    SEChipSizeY->setMaxValue(s.WaferSize);
    SEEdgeloss->setMaxValue(edgelossLimit(s.WaferSize));
    SEStepX->setMaxValue(s.ChipSizeX);
    SEOffsetX->setMaxValue(s.ChipSizeX);
    SEStepY->setMaxValue(s.ChipSizeY);
    SEOffsetY->setMaxValue(s.ChipSizeY);

    RadioGroupWaferSize->setItemIndex(waferSizeItem(s.WaferSize));
    SEWaferSize->setValue(roundInt(s.WaferSizeOther * kMilli));
    if (s.LogIncludeHeader == 1) {
        CBHeader->setChecked(true);
        CBHeaderClick();
    }
    // Inputs whose text matched the design fired nothing: judge the wafer as loaded.
    repaintForWafer();
    if (unreadable) std::rethrow_exception(unreadable);
}

// What is saved is what the inputs show, within their limits: a value still
// being typed counts as leaving its input would clamp it.
void TVantleForm::FormClose()
{
    auto& s = CalcState;
    const auto shown = [](const TOrvSpinEdit* edit) { return edit->ClampValue(edit->Value()); };
    s.ChipSizeX = shown(SEChipSizeX);
    s.ChipSizeY = shown(SEChipSizeY);
    s.Edgeloss = shown(SEEdgeloss);
    s.OffsetX = shown(SEOffsetX);
    s.OffsetY = shown(SEOffsetY);
    s.StepX = shown(SEStepX);
    s.StepY = shown(SEStepY);
    s.Yield = shown(SEYield);
    s.WaferSizeOther = shown(SEWaferSize) * 1000;
    if (RadioGroupWaferSize->ItemIndex() == kOtherWaferSizeItem) s.WaferSize = s.WaferSizeOther;
    SaveSettings();
}

void TVantleForm::FormPaint()
{
    try {
        showWaferDerived();
    } catch (const std::exception& e) {
        // Recorded before the error box runs: the paints it lets through see
        // this failure as shown already.
        paintError_ = e.what();
        throw;
    }
    paintError_.clear();
}

void TVantleForm::showWaferDerived()
{
    auto& s = CalcState;
    FirstFailure failure;
    // Stored before a text can fail: the counts and the enabling go on the wafer the inputs give.
    const bool sized = failure.attempt([&] {
        const WaferOutline wafer = windowWaferOutline(s.WaferSize, s.Edgeloss);
        s.EffectiveWaferSize = wafer.usableSize;
        s.EffectiveWaferRadius = wafer.usableRadius;
    });
    const auto ofTheWafer = [&](std::string (*text)(Real48), Real48 value) {
        return sized ? failure.textOrEmpty([&] { return text(value); }) : std::string();
    };
    s.EffectiveWaferSizeText = ofTheWafer(usableSizeText, s.EffectiveWaferSize);
    EWS->setCaption(s.EffectiveWaferSizeText);
    s.EffectiveWaferAreaText = ofTheWafer(usableAreaText, s.EffectiveWaferRadius);
    EWA->setCaption(s.EffectiveWaferAreaText);
    s.OffsetCenterText = failure.textOrEmpty([&] {
        return centreOffsetText(s.WaferSize, int64_t(s.Edgeloss) * 1000, s.ChipSizeX, s.ChipSizeY, s.OffsetX, s.OffsetY);
    });
    OffsetCenterXY->setCaption(s.OffsetCenterText);
    failure.raise();
}

void TVantleForm::Repaint()
{
    if (WaferForm) WaferForm->invalidatePlot();
    FormPaint();
}

void TVantleForm::showEvent(QShowEvent*)
{
    guarded([this] {
        if (shown_) return;
        shown_ = true;
        FormShow();
    });
}

// Whatever FormClose reports, the window closes and the program ends.
void TVantleForm::closeEvent(QCloseEvent* event)
{
    guarded([this] { FormClose(); });
    guarded([this] {
        // A running count or search stops after its next column.
        CalcState.RunState = Idle;
        if (WaferForm) WaferForm->hide();
    });
    event->accept();
}

// Paints come again and again while a typed value makes FormPaint fail: one
// failure is shown once, whether a handler or a paint met it first, and not
// again at every paint (that would be a stream of boxes, each raising the
// next paint).
void TVantleForm::paintEvent(QPaintEvent*)
{
    const std::string shown = paintError_;
    guarded([&] {
        try {
            FormPaint();
        } catch (const std::exception&) {
            if (paintError_ != shown) throw;
        }
    });
}

// Input handlers -----------------------------------------------------------

void TVantleForm::showRatio(const QString& text)
{
    EditRatio->setText(text);
    ratioShown_ = text;
}

void TVantleForm::showChipSizeDerived()
{
    auto& s = CalcState;
    try {
        s.ChipArea = checkedMul(s.ChipSizeX, s.ChipSizeY);
    } catch (const EIntOverflow&) {
        // The area and ratio of the previous size must not stay for the
        // button to read, and the rest still follows the new size.
        EditArea->clear();
        showRatio(QString());
        followChipSize();
        throw;
    }
    EditArea->setText(qstr(chipAreaText(s.ChipArea, 6, 2)));
    // No ratio while X is 0 (being typed): nothing to divide by.
    const auto ratio = chipRatio(s.ChipSizeX, s.ChipSizeY);
    s.ChipRatio = ratio.value_or(0);
    showRatio(ratio ? qstr(formatFixed(s.ChipRatio, 6, 3)) : QString());
    followChipSize();
}

void TVantleForm::followChipSize()
{
    UpdateCommandEnabling();
    UpdateOptPoints();
    CalcState.ClearPlot = true;
    Repaint();
}

void TVantleForm::SEChipSizeXChange()
{
    CalcState.ChipSizeX = SEChipSizeX->Value();
    chipSizeChanged(SEChipSizeX, SEStepX, SEOffsetX, pushedX_);
}

void TVantleForm::SEChipSizeYChange()
{
    CalcState.ChipSizeY = SEChipSizeY->Value();
    chipSizeChanged(SEChipSizeY, SEStepY, SEOffsetY, pushedY_);
}

// The offset's own handler repaints, which can fail (an edge loss being typed
// far past the rim): the rest still follows the new size.
void TVantleForm::chipSizeChanged(const TOrvSpinEdit* chip, TOrvSpinEdit* step, TOrvSpinEdit* offset,
                                  PushedOffset& pushed)
{
    FirstFailure failure;
    failure.attempt([&] { limitToChipSize(chip, step, offset, pushed); });
    outdateResults();
    failure.attempt([&] { showChipSizeDerived(); });
    failure.raise();
}

// Step and offset lie within one chip. A chip that shrinks under the offset
// brings it in at once, so that what it shows is what is counted, logged and
// saved; as the chip grows again (a size typed digit by digit passes through
// small ones) the offset goes back towards the one the user gave. A size
// under its input's minimum is no chip yet, and no bound below the input's.
void TVantleForm::limitToChipSize(const TOrvSpinEdit* chip, TOrvSpinEdit* step, TOrvSpinEdit* offset,
                                  PushedOffset& pushed)
{
    const int32_t size = chip->Value();
    for (TOrvSpinEdit* edit : {step, offset}) edit->setMaxValue(std::max(size, edit->MinValue()));
    if (size < chip->MinValue()) return;
    const int32_t given = pushed.given.value_or(offset->Value());
    const int32_t fitted = std::min(given, size);
    if (fitted == offset->Value()) return;
    pushed.given = fitted < given ? std::optional(given) : std::nullopt;
    const QScopedValueRollback fitting(pushed.fitting, true);
    offset->setValue(fitted);
}

void TVantleForm::RadioGroupWaferSizeClick()
{
    auto& s = CalcState;
    const int item = RadioGroupWaferSize->ItemIndex();
    if (item == kOtherWaferSizeItem) s.WaferSize = s.WaferSizeOther;
    else if (const auto size = standardWaferSize(item)) s.WaferSize = *size;
    s.NumberOfChips = 0;
    dropResults();
    SEChipSizeX->setMaxValue(s.WaferSize);
    SEChipSizeY->setMaxValue(s.WaferSize);
    SEEdgeloss->setMaxValue(edgelossLimit(s.WaferSize));
    s.ClearPlot = true;
    repaintForWafer();
}

void TVantleForm::SEEdgelossChange()
{
    CalcState.Edgeloss = SEEdgeloss->Value();
    outdateResults();
    CalcState.ClearPlot = true;
    repaintForWafer();
}

// The enabling follows the usable wafer also when a label of it cannot be shown.
void TVantleForm::repaintForWafer()
{
    try {
        Repaint();
    } catch (...) {
        UpdateCommandEnabling();
        throw;
    }
    UpdateCommandEnabling();
}

void TVantleForm::SEStepXChange()
{
    CalcState.StepX = SEStepX->Value();
    UpdateOptPoints();
}

void TVantleForm::SEStepYChange()
{
    CalcState.StepY = SEStepY->Value();
    UpdateOptPoints();
}

// Another offset moves the grid on the wafer: the map is stale, also while
// the search moves the offsets (it refills the map and repaints when done).
void TVantleForm::SEOffsetXChange()
{
    CalcState.OffsetX = SEOffsetX->Value();
    if (!pushedX_.fitting) pushedX_.given.reset();
    offsetMoved();
}

void TVantleForm::SEOffsetYChange()
{
    CalcState.OffsetY = SEOffsetY->Value();
    if (!pushedY_.fitting) pushedY_.given.reset();
    offsetMoved();
}

void TVantleForm::offsetMoved()
{
    outdateResults();
    CalcState.ClearPlot = true;
    if (CalcState.RunState != Optimizing) Repaint();
}

void TVantleForm::SEWaferSizeChange()
{
    auto& s = CalcState;
    s.WaferSizeOther = checkedMul(SEWaferSize->Value(), 1000);
    if (RadioGroupWaferSize->ItemIndex() == kOtherWaferSizeItem && s.WaferSize != s.WaferSizeOther) {
        s.WaferSize = s.WaferSizeOther;
        s.ClearPlot = true;
        outdateResults();
    }
    repaintForWafer();
}

// The results shown need no recount for another yield.
void TVantleForm::SEYieldChange()
{
    CalcState.Yield = SEYield->Value();
    reapplyYield();
}

void TVantleForm::CBHeaderClick() { CalcState.LogIncludeHeader = CBHeader->isChecked() ? 1 : 0; }

void TVantleForm::UpdateCommandEnabling()
{
    const bool fits = gridFits();
    ButtonCalc->setEnabled(fits);
    ButtonOptimize->setEnabled(fits);
}

void TVantleForm::UpdateOptPoints()
{
    const auto& s = CalcState;
    const auto text = optPointsText(s.ChipSizeX, s.ChipSizeY, s.StepX, s.StepY);
    if (!text) return;
    CalcState.OptPointsText = *text;
    LabelOptPoints->setCaption(*text);
}

// Commands -----------------------------------------------------------------

void TVantleForm::showResult(TLabel* label, const std::string& text, bool finished)
{
    label->setCaption(kChipsCaption + text);
    label->setFontColor(finished ? kNavy : kRed);
}

// Nothing for the log, the label or the plot's status line to show as a count.
void TVantleForm::showNoResult(TLabel* label, int32_t& count, std::string& text)
{
    count = 0;
    clearResult(label, text);
}

void TVantleForm::clearResult(TLabel* label, std::string& text)
{
    if (WaferForm && !text.empty() && WaferForm->statusText() == kChipsCaption + text)
        WaferForm->setStatusText(std::string());
    text.clear();
    label->setCaption(QString());
}

TVantleForm::CountedFor TVantleForm::currentInputs()
{
    const auto& s = CalcState;
    return {{s.WaferSize, s.Edgeloss, s.ChipSizeX, s.ChipSizeY}, s.OffsetX, s.OffsetY};
}

// A result whose inputs have changed is gone from its label, the plot's
// status line and the log.
void TVantleForm::outdateResults()
{
    auto& s = CalcState;
    const CountedFor now = currentInputs();
    if (calcShown_ && calcShown_->inputs != now) {
        calcShown_.reset();
        clearResult(LabelCalcChips, s.NumberOfChipsText);
    }
    if (optShown_ && optShown_->inputs != now) {
        optShown_.reset();
        clearResult(LabelOptChips, s.OptNumberOfChipsText);
    }
}

// Both labels empty, also of a result of the same diameter picked again.
void TVantleForm::dropResults()
{
    calcShown_.reset();
    optShown_.reset();
    clearResult(LabelCalcChips, CalcState.NumberOfChipsText);
    clearResult(LabelOptChips, CalcState.OptNumberOfChipsText);
}

void TVantleForm::reapplyYield()
{
    auto& s = CalcState;
    FirstFailure failure;
    const auto reyield = [&](std::optional<ShownResult>& shown, TLabel* label, std::string& text) {
        if (!shown) return;
        const std::string yielded = failure.textOrEmpty([&] { return yieldedCountText(shown->count, s.Yield); });
        if (yielded.empty()) {
            shown.reset();
            clearResult(label, text);
            return;
        }
        if (WaferForm && WaferForm->statusText() == kChipsCaption + text)
            WaferForm->setStatusText(kChipsCaption + yielded);
        text = yielded;
        label->setCaption(kChipsCaption + text);
    };
    reyield(calcShown_, LabelCalcChips, s.NumberOfChipsText);
    reyield(optShown_, LabelOptChips, s.OptNumberOfChipsText);
    failure.raise();
}

// A chip size under its input's minimum, typed on the way to another, is no
// chip to count or search for.
bool TVantleForm::chipSizesGiven() const
{
    const auto& s = CalcState;
    return s.ChipSizeX >= SEChipSizeX->MinValue() && s.ChipSizeY >= SEChipSizeY->MinValue();
}

// Whether a new count can start: a grid larger than the map would count 0
// chips and show that as a result.
bool TVantleForm::gridFits() const
{
    const auto& s = CalcState;
    return chipSizesGiven() && gridFitsChipMap(s.EffectiveWaferSize, s.ChipSizeX, s.ChipSizeY);
}

void TVantleForm::ButtonCalculateClick()
{
    try {
        calculate();
    } catch (...) {
        // A failure after the count has ended it: the next click starts one, not stops it.
        if (CalcState.RunState == Calculating) CalcState.RunState = Idle;
        throw;
    }
}

void TVantleForm::calculate()
{
    auto& s = CalcState;
    if (!chipSizesGiven()) return;
    if (s.RunState != Calculating && !gridFits()) return;
    const CountedFor counted = currentInputs();
    // A click during a running count stops it.
    s.RunState = s.RunState == Calculating ? Idle : Calculating;
    if (s.RunState == Calculating) {
        CountWholeChips(s.OffsetX, s.OffsetY, s.NumberOfChips);
        Repaint();
    }
    // A handler run from the count's pump may have changed what it counts
    // (or made the grid too large for the map): the count is then no result
    // for what the inputs show.
    if (counted != currentInputs() || !gridFits()) {
        GaugeProgressCalc->setProgress(0);
        s.RunState = Idle;
        calcShown_.reset();
        showNoResult(LabelCalcChips, s.NumberOfChips, s.NumberOfChipsText);
        return;
    }
    s.NumberOfChipsText = yieldedCountText(s.NumberOfChips, s.Yield);
    calcShown_ = ShownResult{counted, s.NumberOfChips};
    showResult(LabelCalcChips, s.NumberOfChipsText, s.RunState != Idle);
    GaugeProgressCalc->setProgress(0);
    s.RunState = Idle;
    if (WaferForm) WaferForm->setStatusText(kChipsCaption + s.NumberOfChipsText);
    BitBtnWriteToLog->setEnabled(true);
    CBHeader->setEnabled(true);
}

void TVantleForm::ButtonOptimizeClick()
{
    auto& s = CalcState;
    if (!chipSizesGiven() || s.StepX < SEStepX->MinValue() || s.StepY < SEStepY->MinValue()) return;
    if (s.RunState != Optimizing && !gridFits()) return;
    const CountedFor::Geometry searched = currentInputs().geometry;
    // A click during a running search stops it and recounts at the best offset so far.
    s.RunState = s.RunState == Optimizing ? OptimizeAbort : Optimizing;
    if (s.RunState == Optimizing) {
        optShown_.reset();  // the search moves the offsets its best goes with
        OptimizeOffset(s.OptNumberOfChips);
    } else {
        CountWholeChips(s.OffsetX, s.OffsetY, s.NumberOfChips);
    }
    Repaint();
    // The chip or wafer changed during the search or the recount (the grid
    // may have outgrown the map, which stops the search): its best belongs
    // to the geometry before.
    if (currentInputs().geometry != searched || !gridFits()) {
        GaugeprogressOpt->setProgress(0);
        s.RunState = Idle;
        optShown_.reset();
        showNoResult(LabelOptChips, s.OptNumberOfChips, s.OptNumberOfChipsText);
        return;
    }
    s.OptNumberOfChipsText = yieldedCountText(s.OptNumberOfChips, s.Yield);
    optShown_ = ShownResult{currentInputs(), s.OptNumberOfChips};
    showResult(LabelOptChips, s.OptNumberOfChipsText, s.RunState != OptimizeAbort && s.RunState != Idle);
    GaugeprogressOpt->setProgress(0);
    if (WaferForm) WaferForm->setStatusText(kChipsCaption + s.OptNumberOfChipsText);
    BitBtnWriteToLog->setEnabled(true);
    CBHeader->setEnabled(true);
}

void TVantleForm::BitBtnWaferClick()
{
    if (!WaferForm) return;
    if (WaferForm->isVisible()) {
        WaferForm->hide();
        BitBtnSavePlot->setEnabled(false);
        return;
    }
    WaferForm->show();
    BitBtnSavePlot->setEnabled(true);
    const auto& s = CalcState;
    if (!s.NumberOfChipsText.empty()) WaferForm->setStatusText(kChipsCaption + s.NumberOfChipsText);
    if (!s.OptNumberOfChipsText.empty()) WaferForm->setStatusText(kChipsCaption + s.OptNumberOfChipsText);
}

// EngineHost ---------------------------------------------------------------

void TVantleForm::setCalcGauge(int percent) { GaugeProgressCalc->setProgress(percent); }
void TVantleForm::setOptGauge(int percent) { GaugeprogressOpt->setProgress(percent); }
void TVantleForm::processMessages() { Application::instance().processMessages(); }
void TVantleForm::setOffsetInputX(int32_t value) { SEOffsetX->setValue(value); }
void TVantleForm::setOffsetInputY(int32_t value) { SEOffsetY->setValue(value); }

void TVantleForm::showProvisionalBest(const std::string& text)
{
    showResult(LabelOptChips, text, false);
}

} // namespace vantle
