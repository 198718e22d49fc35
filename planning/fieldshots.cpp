#include "planning/fieldshots.h"

#include <algorithm>

namespace vantle::planning {

namespace {

int32_t floorDiv(int32_t a, int32_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }
int32_t ceilDiv(int32_t a, int32_t b) { return -floorDiv(-a, b); }

// The fields (of `size` cells, boundaries shifted by `offset`) over runs that
// are sorted and apart.
int32_t fieldsCovered(const std::vector<ColumnRun>& runs, int32_t size, int32_t offset)
{
    int32_t covered = 0, reached = INT32_MIN;
    for (const ColumnRun& r : runs) {
        const int32_t from = std::max(floorDiv(r.first - 1 + offset, size), reached == INT32_MIN ? INT32_MIN : reached + 1);
        const int32_t to = floorDiv(r.last - 1 + offset, size);
        if (to >= from) covered += to - from + 1;
        reached = std::max(reached, to);
    }
    return covered;
}

// The fields wholly inside one run.
int32_t fieldsInside(const ColumnRun& r, int32_t size, int32_t offset)
{
    return std::max(0, floorDiv(r.last + offset, size) - ceilDiv(r.first - 1 + offset, size));
}

// The union of runs as runs sorted and apart; runs of a row block are most
// often each within the next or overlapping it, so sorting is rarely needed.
void unite(std::vector<ColumnRun>& runs, std::vector<ColumnRun>& into)
{
    into.clear();
    if (runs.empty()) return;
    ColumnRun all = runs.front();
    bool chained = true;
    for (size_t k = 1; k < runs.size() && chained; ++k) {
        const ColumnRun& r = runs[k];
        chained = r.first <= all.last + 1 && r.last + 1 >= all.first;
        all = {std::min(all.first, r.first), std::max(all.last, r.last)};
    }
    if (chained) {
        into.push_back(all);
        return;
    }
    std::sort(runs.begin(), runs.end(), [](const ColumnRun& a, const ColumnRun& b) { return a.first < b.first; });
    for (const ColumnRun& r : runs) {
        if (!into.empty() && r.first <= into.back().last + 1) into.back().last = std::max(into.back().last, r.last);
        else into.push_back(r);
    }
}

} // namespace

FieldShots::FieldShots(const ExposureField& field) : field_(field) {}

// Adds (sign 1) or takes away (-1) what row block `block` of the field offset
// gives at every column offset: block b holds rows b R - offsetRows + 1 on.
void FieldShots::addBlock(int32_t offsetRows, int32_t block, int32_t sign)
{
    const int32_t R = field_.rows, lastRow = firstRow_ + int32_t(rows_.size()) - 1;
    const int32_t from = block * R - offsetRows + 1, to = from + R - 1;
    block_.clear();
    ColumnRun common{INT32_MIN, INT32_MAX};
    for (int32_t j = std::max(from, firstRow_); j <= std::min(to, lastRow); ++j) {
        const ColumnRun& r = rows_[size_t(j - firstRow_)];
        common = {std::max(common.first, r.first), std::min(common.last, r.last)};
        if (!r.empty()) block_.push_back(r);
    }
    if (block_.empty()) return;
    unite(block_, union_);
    // Rows outside the runs hold no whole die.
    const bool full = from >= firstRow_ && to <= lastRow && !common.empty();
    for (int32_t i = 0; i < field_.columns; ++i) {
        const size_t at = size_t(i) * size_t(R) + size_t(offsetRows);
        shots_[at] += sign * fieldsCovered(union_, field_.columns, i);
        if (full) fullShots_[at] += sign * fieldsInside(common, field_.columns, i);
    }
}

void FieldShots::start(int32_t firstRow, std::vector<ColumnRun> rows)
{
    const int32_t R = field_.rows;
    rows_ = std::move(rows);
    firstRow_ = firstRow;
    shots_.assign(size_t(field_.columns) * size_t(R), 0);
    fullShots_.assign(shots_.size(), 0);
    const int32_t lastRow = firstRow + int32_t(rows_.size()) - 1;
    for (int32_t j = 0; j < R && !rows_.empty(); ++j)
        for (int32_t b = floorDiv(firstRow - 1 + j, R); b <= floorDiv(lastRow - 1 + j, R); ++b) addBlock(j, b, 1);
}

void FieldShots::change(size_t k, ColumnRun run)
{
    const int32_t R = field_.rows, row = firstRow_ + int32_t(k);
    for (int32_t j = 0; j < R; ++j) addBlock(j, floorDiv(row - 1 + j, R), -1);
    rows_[k] = run;
    for (int32_t j = 0; j < R; ++j) addBlock(j, floorDiv(row - 1 + j, R), 1);
}

FieldChoice FieldShots::best(int32_t wholeDies) const
{
    const int32_t C = field_.columns, R = field_.rows;
    FieldChoice best;
    for (int32_t i = 0; i < C; ++i)
        for (int32_t j = 0; j < R; ++j) {
            const size_t at = size_t(i) * size_t(R) + size_t(j);
            const FieldChoice c{field_.fullShotsOnly ? fullShots_[at] * C * R : wholeDies, shots_[at], i, j};
            if ((i == 0 && j == 0) || betterChoice(c, best)) best = c;
        }
    return best;
}

} // namespace vantle::planning
