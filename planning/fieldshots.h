#pragma once
// The shots of every field offset at once, from the whole dies of one die
// offset given as each row's run of columns (a row's whole dies touch).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "planning/exposurefield.h"

namespace vantle::planning {

// Columns first..last of one row; empty when last < first.
struct ColumnRun {
    int32_t first = 1, last = 0;
    bool empty() const { return last < first; }
};

// A field offset and what it gives at one die offset.
struct FieldChoice {
    int32_t dies = 0;  // whole dies, or with fullShotsOnly the dies in full shots
    int32_t shots = 0;
    int32_t offsetColumns = 0, offsetRows = 0;
    friend bool operator==(const FieldChoice&, const FieldChoice&) = default;
};

// More dies, or as many in fewer shots.
inline bool betterChoice(const FieldChoice& a, const FieldChoice& than)
{
    return a.dies != than.dies ? a.dies > than.dies : a.shots < than.shots;
}
inline bool sameFigures(const FieldChoice& a, const FieldChoice& b) { return a.dies == b.dies && a.shots == b.shots; }

// The shots and full shots of every field offset, kept as the rows' runs change.
class FieldShots {
public:
    explicit FieldShots(const ExposureField& field);
    // The runs of rows firstRow, firstRow + 1, ...; no other row holds a whole die.
    void start(int32_t firstRow, std::vector<ColumnRun> rows);
    // Row firstRow + k's run is now `run`.
    void change(size_t k, ColumnRun run);
    // The first field offset, by column and then by row, with the best figures.
    FieldChoice best(int32_t wholeDies) const;

private:
    void addBlock(int32_t offsetRows, int32_t block, int32_t sign);

    ExposureField field_;
    std::vector<ColumnRun> rows_;
    int32_t firstRow_ = 0;
    std::vector<int32_t> shots_, fullShots_;  // of each field offset, by column then row
    std::vector<ColumnRun> block_, union_;
};

} // namespace vantle::planning
