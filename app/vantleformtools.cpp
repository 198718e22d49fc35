// The main window's helper commands: chip size from area and ratio, the data
// log and the help document.
#include "app/vantleform.h"

#include <QLineEdit>
#include <QPointer>

#include <optional>

#include "calc/chipsizecalc.h"
#include "calc/datalog.h"
#include "app/helpopener.h"
#include "app/helpwindow.h"
#include "engine/calcstate.h"
#include "ui/orvspinedit.h"

namespace vantle {

namespace {

// The ratio in the edit, when it is a number above 0.
std::optional<Real48> ratioIn(const QLineEdit* edit)
{
    const auto parsed = parseRatioText(edit->text().toStdString());
    if (!parsed) return std::nullopt;
    const Real48 ratio = *parsed;
    if (ratio <= 0) return std::nullopt;
    return ratio;
}

} // namespace

void TVantleForm::BitBtnCalcClick()
{
    auto& s = CalcState;
    // Read before the sizes rewrite the edit: a ratio typed together with the
    // area shapes the chip of that area.
    const std::optional<Real48> typedRatio =
        EditRatio->text() != ratioShown_ ? ratioIn(EditRatio) : std::nullopt;
    const auto area = parseAreaText(EditArea->text().toStdString());
    if (area && *area > 0) {
        const int32_t areaUm2 = areaFromSquareMillimetres(*area);
        // A ratio of 0 or below (a chip size of 0 being typed) gives no sizes to try.
        const Real48 ratio = typedRatio.value_or(s.ChipRatio);
        if (ratio > 0) {
            const ChipSizes sizes = chipSizesFor(areaUm2, ratio);
            if (sizes.x <= SEChipSizeX->MaxValue() && sizes.y <= SEChipSizeY->MaxValue()) {
                s.ChipArea = areaUm2;
                s.ChipRatio = ratio;
                putChipSizes(sizes.x, sizes.y);
                if (typedRatio) return;  // both are used up
            }
        }
    }

    const auto ratio = ratioIn(EditRatio);
    if (!ratio) return;
    s.ChipRatio = *ratio;
    const ChipSizes sizes = chipSizesFor(s.ChipArea, s.ChipRatio);
    putChipSizes(sizes.x, sizes.y);
}

// An input clamps the size; when its text was already the clamped one it fires
// nothing, and the size it shows must still be the one the program counts with.
// Y is taken only after X is in: X's handler works with the Y its input shows.
void TVantleForm::putChipSizes(int32_t x, int32_t y)
{
    auto& s = CalcState;
    s.ChipSizeX = x;
    SEChipSizeX->setValue(x);
    if (s.ChipSizeX != SEChipSizeX->Value()) SEChipSizeXChange();
    s.ChipSizeY = y;
    SEChipSizeY->setValue(y);
    if (s.ChipSizeY != SEChipSizeY->Value()) SEChipSizeYChange();
}

void TVantleForm::ButtonWriteDataLogFileClick() { writeDataLog(CalcState); }

void TVantleForm::BitBtnHELPClick()
{
    // The answer comes later, perhaps after the window has gone.
    openHelpDocument([owner = QPointer<QWidget>(this)](const QString& page) {
        if (owner) showHelpWindow(page, owner);
    });
}

} // namespace vantle
