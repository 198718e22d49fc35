/*
 * Lays exposure fields over the counted die cells and sorts them into full, partial and empty
 * shots. FieldGrid numbers the fields and sums the whole dies in each; forEachField adds the
 * field's box and whether it reaches the usable circle, and shotCounts and fieldBoxes collect from
 * that walk. fullShotCells uses the same sums to mark dies down. Field indices can be negative, so
 * the divisions must round downwards.
 */
#include "planning/fields.h"

#include <functional>
#include <vector>

#include "engine/diecount.h"
#include "planning/dielist.h"

namespace vantle::planning {

namespace {

// Rounds towards minus infinity where / rounds towards zero: column 0 in fields of 3 without
// offset gives -1 / 3 = 0, corrected to -1, the field left of the first.
int32_t floorDiv(int32_t a, int32_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// The field index (from 0 for the field that starts at or before column 1) of a column.
int32_t fieldIndex(int32_t cell, int32_t size, int32_t offset) { return floorDiv(cell - 1 + offset, size); }

// Along one axis: the square of how far a span lies from the centre, in half micrometres.
int64_t gapSquared(int64_t low, int64_t high)
{
    // A span that contains the centre is at distance zero; otherwise its nearer end counts.
    const int64_t gap = low > 0 ? low : high < 0 ? -high : 0;
    return gap * gap;
}

} // namespace

FieldPlace fieldPlace(const ExposureField& f, int32_t column, int32_t row)
{
    const int32_t fx = fieldIndex(column, f.columns, f.offsetColumns), fy = fieldIndex(row, f.rows, f.offsetRows);
    // With 4 columns a field and offset 1, column 4 has fx = 4 div 4 = 1, so it lies in field 2 at
    // place 4 - 1 + 1 - 4 + 1 = 1.
    return {fx + 1, fy + 1, column - 1 + f.offsetColumns - fx * f.columns + 1, row - 1 + f.offsetRows - fy * f.rows + 1};
}

int64_t fieldWidthUm(const Layout& l) { return int64_t(l.field.value_or(ExposureField{}).columns) * l.pitchXUm(); }
int64_t fieldHeightUm(const Layout& l) { return int64_t(l.field.value_or(ExposureField{}).rows) * l.pitchYUm(); }

namespace {

// The fields over the die cells, one more on each side than the cells reach,
// for the fields that reach the circle.
struct FieldGrid {
    // nx runs from fx0 to one beyond the field of cell cols + 1, both ends included, hence the +
    // 2; ny likewise.
    FieldGrid(const ExposureField& f, const DieCells& cells)
        : f(f),
          fx0(fieldIndex(0, f.columns, f.offsetColumns) - 1),
          fy0(fieldIndex(0, f.rows, f.offsetRows) - 1),
          nx(fieldIndex(cells.cols + 1, f.columns, f.offsetColumns) + 2 - fx0),
          ny(fieldIndex(cells.rows + 1, f.rows, f.offsetRows) + 2 - fy0)
    {
    }
    size_t at(int32_t k, int32_t j) const
    {
        return size_t(fieldIndex(k, f.columns, f.offsetColumns) - fx0) * size_t(ny) +
               size_t(fieldIndex(j, f.rows, f.offsetRows) - fy0);
    }
    std::vector<int32_t> wholeDies(const DieCells& cells) const
    {
        std::vector<int32_t> whole(size_t(nx) * size_t(ny));
        for (int32_t k = 0; k <= cells.cols + 1; ++k)
            for (int32_t j = 0; j <= cells.rows + 1; ++j)
                if (cells.column(k)[j] == kWholeDie) ++whole[at(k, j)];
        return whole;
    }
    ExposureField f;
    // fx0 and fy0 must stay declared before nx and ny, whose initialisers read them.
    int32_t fx0, fy0, nx, ny;
};

// Each field over the die cells, its shot by its whole dies, and whether it reaches the usable circle.
void forEachField(const Layout& l, const std::function<void(const FieldBox&, bool reaches)>& visit)
{
    const ExposureField f = l.field.value_or(ExposureField{});
    const DieCells cells = countedCells(l);
    if (cells.kinds.empty()) return;
    const FieldGrid fields(f, cells);
    const int32_t fx0 = fields.fx0, fy0 = fields.fy0, nx = fields.nx, ny = fields.ny;
    const std::vector<int32_t> whole = fields.wholeDies(cells);
    // Cell k's left edge lies at the grid's start plus k - 1 pitches.
    const int64_t radius = int64_t(l.waferUm) - int64_t(l.edgeUm) * 2;
    const int64_t pitchX = 2 * int64_t(l.pitchXUm()), pitchY = 2 * int64_t(l.pitchYUm());
    const int64_t startX = 2 * int64_t(l.offsetXUm) - radius, startY = 2 * int64_t(l.offsetYUm) - radius;
    const int32_t full = f.columns * f.rows;
    for (int32_t a = 0; a < nx; ++a) {
        FieldBox box;
        // Field index q begins at column q x columns - offsetColumns + 1, and the 1 cancels
        // against the k - 1 above. The start leaves out the half scribe lane, as a field is made
        // of pitch cells, not dies.
        box.left = startX + pitchX * (int64_t(a + fx0) * f.columns - f.offsetColumns);
        box.right = box.left + pitchX * f.columns;
        const int64_t xGap = gapSquared(box.left, box.right);
        for (int32_t b = 0; b < ny; ++b) {
            const int32_t n = whole[size_t(a) * size_t(ny) + size_t(b)];
            box.bottom = startY + pitchY * (int64_t(b + fy0) * f.rows - f.offsetRows);
            box.top = box.bottom + pitchY * f.rows;
            box.shot = n == full ? ShotKind::Full : n > 0 ? ShotKind::Partial : ShotKind::None;
            // The box's nearest point decides, by squared distance in integers; strictly less, so
            // a field that only touches the circle does not reach it.
            visit(box, xGap + gapSquared(box.bottom, box.top) < radius * radius);
        }
    }
}

} // namespace

ShotCounts shotCounts(const Layout& l)
{
    ShotCounts s;
    forEachField(l, [&](const FieldBox& box, bool reaches) {
        s.shots += box.shot != ShotKind::None;
        s.fullShots += box.shot == ShotKind::Full;
        s.coverageShots += reaches;
    });
    const ExposureField f = l.field.value_or(ExposureField{});
    s.partialShots = s.shots - s.fullShots;
    s.diesInFullShots = s.fullShots * f.columns * f.rows;
    return s;
}

std::vector<FieldBox> fieldBoxes(const Layout& l)
{
    std::vector<FieldBox> boxes;
    forEachField(l, [&](const FieldBox& box, bool reaches) {
        if (reaches) boxes.push_back(box);
    });
    return boxes;
}

DieCells fullShotCells(const Layout& l)
{
    DieCells cells = countedCells(l);
    if (!l.field || !l.field->fullShotsOnly || cells.kinds.empty()) return cells;
    const FieldGrid fields(*l.field, cells);
    // Summed before the loop changes cells, so marking one die partial cannot lower the sum its
    // neighbours are tested against.
    const std::vector<int32_t> whole = fields.wholeDies(cells);
    for (int32_t k = 0; k <= cells.cols + 1; ++k)
        for (int32_t j = 0; j <= cells.rows + 1; ++j) {
            uint8_t& cell = cells.kinds[size_t(k) * cells.stride() + size_t(j)];
            if (cell == kWholeDie && whole[fields.at(k, j)] != l.field->columns * l.field->rows) cell = kPartialDie;
        }
    return cells;
}

} // namespace vantle::planning
