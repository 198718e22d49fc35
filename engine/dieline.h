#pragma once
// The planning search's counts one line of its raster at a time: one Y offset
// and every X offset i x stepX, i = 0..points - 1, each the whole dies that
// countDies counts for that candidate on its own, with the scribe lane, the
// keep-out lines and the edge exclusion.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/diecount.h"
#include "engine/notchline.h"
#include "engine/offsetsearch.h"
#include "engine/waferoutline.h"
#include "engine/withinradius.h"

namespace vantle {

struct DieLineInput {
    int32_t dieXUm = 0, dieYUm = 0;
    int32_t scribeXUm = 0, scribeYUm = 0;
    int32_t stepXUm = 0;  // along the line
    int32_t points = 0;   // candidates on the line, their offsets up to the pitch
    WaferOutline wafer;
};

class DieLineCounter {
public:
    explicit DieLineCounter(const DieLineInput& input);
    // Entry i is the whole-die count at (i x stepX, offsetYUm).
    const std::vector<int32_t>& count(int32_t offsetYUm);
    // Whether count() has to count each candidate on its own, in full; with
    // keepRows, also where a notch takes dies out of the rows' runs.
    bool countsEachCandidate() const { return (!byRows_ || (keepRows_ && notch_)) && countsAnyDie(); }

    // Each row's whole dies along the line: columns first..last at the first
    // candidate; each end falls by one at each of its breaks (rising).
    struct RowAlongLine {
        int32_t row = 0, first = 0, last = 0;
        std::vector<int32_t> nearBreaks, farBreaks;
    };
    // With keepRows(true), count() leaves the rows that may hold a whole die
    // in wholeRows(), upwards; rows not there hold none.
    void keepRows(bool keep) { keepRows_ = keep; }
    const std::vector<RowAlongLine>& wholeRows() const { return rows_; }

private:
    bool countsAnyDie() const;
    void countOneByOne(int32_t offsetYUm);
    void sideLineFalls();
    void addRow(size_t row, Extended reachY2);

    DieLineInput in_;
    DieGrid grid_;
    WithinRadius within_;
    bool byRows_ = false;
    int32_t kLo_ = 0, kHi_ = 0;            // columns, and rows, that may hold a whole die
    std::vector<Extended> ox_;             // the stored X offset of each candidate
    std::vector<Extended> nearX_, farX_;   // each column's die edges less the offset
    std::vector<int32_t> counts_, changes_;
    // Each row's run ends at the last line's first candidate and where they first fell, as hints.
    std::vector<int32_t> lastFirst_, lastLast_, lastNearBreak_, lastFarBreak_;
    std::vector<int32_t> nearBreaks_, farBreaks_;
    std::optional<NotchLineLoss> notch_;  // taken off the counts without the notch
    int32_t kLeft0_ = 0, kRight0_ = 0;              // the columns the side lines leave at the first candidate
    std::vector<int32_t> leftFalls_, rightFalls_;  // and the candidates where either falls by one
    bool keepRows_ = false;
    std::vector<RowAlongLine> rows_;
    RowAlongLine row_;
};

struct DieSearchInput {
    int32_t dieXUm = 0, dieYUm = 0;
    int32_t scribeXUm = 0, scribeYUm = 0;
    int32_t stepXUm = 0, stepYUm = 0;
    WaferOutline wafer;
};

// The raster of offsetRaster over the pitch cell, as lines of one Y offset;
// candidates are numbered as the raster numbers them (Y fastest).
class DieLineSearch {
public:
    explicit DieLineSearch(const DieSearchInput& input);
    int32_t lines() const { return raster_.nY; }
    int32_t candidatesPerLine() const { return raster_.nX; }
    // The first best among the candidates of lines first..last - 1.
    OffsetSearchResult search(int32_t firstLine, int32_t lastLine);

private:
    OffsetRaster raster_;
    DieLineCounter counter_;
};

} // namespace vantle
