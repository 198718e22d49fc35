/*
 * The counted cells of a layout are cropped to the smallest rectangle that holds every whole or
 * partial die, stored from the top row down, and written out as SINF or plain text. dieMatrix
 * comes first; both writers walk its result row by row and draw a cell that is neither whole nor
 * partial as a gap.
 */
#include "planning/probermap.h"

#include <algorithm>
#include <limits>

#include "engine/diecount.h"
#include "planning/dielist.h"
#include "planning/fields.h"
#include "planning/lengthtext.h"

namespace vantle::planning {

DieMatrix dieMatrix(const Layout& layout)
{
    const DieCells counted = fullShotCells(layout);
    int32_t left = std::numeric_limits<int32_t>::max(), right = -1, bottom = left, top = -1;
    for (int32_t k = 0; k <= counted.cols + 1 && !counted.kinds.empty(); ++k)
        for (int32_t j = 0; j <= counted.rows + 1; ++j) {
            if (counted.column(k)[j] != kWholeDie && counted.column(k)[j] != kPartialDie) continue;
            left = std::min(left, k), right = std::max(right, k);
            bottom = std::min(bottom, j), top = std::max(top, j);
        }
    DieMatrix m;
    // right is still -1 when no cell holds a die; the sizes below would then come from the extreme
    // start values.
    if (right < 0) return m;
    m.firstColumn = left;
    m.topRow = top;
    m.cols = right - left + 1;
    m.rows = top - bottom + 1;
    m.cells.resize(size_t(m.cols) * size_t(m.rows));
    const DiePlaces places(layout);
    int64_t nearest = std::numeric_limits<int64_t>::max();
    for (int32_t k = left; k <= right; ++k)
        for (int32_t j = bottom; j <= top; ++j) {
            const uint8_t kind = counted.column(k)[j];
            if (kind != kWholeDie && kind != kPartialDie) continue;
            // Grid rows count upwards, matrix rows downwards: with left 2 and top 9, the cell at
            // column 4, row 7 lands in matrix column 2, row 2. Skipped cells keep the value resize
            // gave them.
            m.cells[size_t(top - j) * size_t(m.cols) + size_t(k - left)] = kind;
            m.wholeDies += kind == kWholeDie;
            const Die d = places.at(k, j);
            const int64_t x = d.centreX(), y = d.centreY(), distance = x * x + y * y;
            // A tie keeps the earlier die, so the lower column wins, then the lower row. A partial
            // die can be the reference too; its indexes are those of the counted grid, not of the
            // cropped matrix.
            if (distance < nearest) {
                nearest = distance;
                m.refColumn = k;
                m.refRow = j;
            }
        }
    return m;
}

int flatOrNotchAngle(const Layout& l)
{
    // A notch takes precedence over a flat; with neither, the angle is 180.
    if (l.notch) return l.notch->angle;
    return l.keepout == Keepout::Flat ? angleOf(l.flatSide) : 180;
}

std::string sinfMap(const Layout& layout, const DieMatrix& m, const ProberLabels& labels)
{
    std::string text = "DEVICE:" + labels.device + "\nLOT:" + labels.lot + "\nWAFER:" + labels.wafer +
                       "\nFNLOC:" + std::to_string(flatOrNotchAngle(layout)) + "\nROWCT:" + std::to_string(m.rows) +
                       "\nCOLCT:" + std::to_string(m.cols) + "\nBCEQU:01\nREFPX:" + std::to_string(m.refColumn) +
                       "\nREFPY:" + std::to_string(m.refRow) + "\nDUTMS:mm\nXDIES:" + millimetreText(layout.pitchXUm()) +
                       "\nYDIES:" + millimetreText(layout.pitchYUm()) + "\nDIECT:" + std::to_string(m.wholeDies) + "\n";
    for (int32_t r = 0; r < m.rows; ++r) {
        text += "RowData:";
        for (int32_t c = 0; c < m.cols; ++c) {
            const uint8_t kind = m.at(c, r);
            text += c ? " " : "";
            // Whole dies carry the 01 that BCEQU names in the header, and DIECT counts just these,
            // not the FD cells.
            text += kind == kWholeDie ? "01" : kind == kPartialDie ? "FD" : "__";
        }
        text += "\n";
    }
    return text;
}

std::string asciiMap(const DieMatrix& m)
{
    std::string text;
    for (int32_t r = 0; r < m.rows; ++r) {
        for (int32_t c = 0; c < m.cols; ++c) {
            const uint8_t kind = m.at(c, r);
            text += kind == kWholeDie ? '#' : kind == kPartialDie ? '+' : '.';
        }
        text += '\n';
    }
    return text;
}

} // namespace vantle::planning
