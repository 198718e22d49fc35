// The main window's helper commands: chip size from area and ratio, the data
// log and the help document.
#include "app/vantleform.h"

#include <QLineEdit>

#include "calc/chipsizecalc.h"
#include "calc/datalog.h"
#include "app/helpopener.h"
#include "engine/calcstate.h"
#include "ui/orvspinedit.h"

namespace vantle {

void TVantleForm::BitBtnCalcClick()
{
    auto& s = CalcState;
    const auto area = parseAreaText(EditArea->text().toStdString());
    // A ratio of 0 or below (a chip size of 0 being typed) gives no sizes to try.
    if (area && *area > 0) {
        const int32_t areaUm2 = areaFromSquareMillimetres(*area);
        if (s.ChipRatio > 0) {
            const ChipSizes sizes = chipSizesFor(areaUm2, s.ChipRatio);
            if (sizes.x <= SEChipSizeX->MaxValue() && sizes.y <= SEChipSizeY->MaxValue()) {
                s.ChipArea = areaUm2;
                s.ChipSizeX = sizes.x;
                s.ChipSizeY = sizes.y;
                SEChipSizeX->setValue(s.ChipSizeX);
                SEChipSizeY->setValue(s.ChipSizeY);
            }
        }
    }

    const auto parsed = parseRatioText(EditRatio->text().toStdString());
    if (!parsed) return;
    const Real48 ratio = *parsed;
    if (ratio <= 0) return;
    s.ChipRatio = ratio;
    const ChipSizes sizes = chipSizesFor(s.ChipArea, s.ChipRatio);
    s.ChipSizeX = sizes.x;
    s.ChipSizeY = sizes.y;
    SEChipSizeX->setValue(s.ChipSizeX);
    SEChipSizeY->setValue(s.ChipSizeY);
}

void TVantleForm::ButtonWriteDataLogFileClick() { writeDataLog(CalcState); }

void TVantleForm::BitBtnHELPClick() { openHelpDocument(); }

} // namespace vantle
