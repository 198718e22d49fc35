/*
 * Searches the raster of grid offsets together with the field offsets for the best choice of dies
 * and shots. searchFields splits the layouts' rasters into pieces of lines; a FieldLineSearch goes
 * along each line of one Y offset and updates the shots as rows gain and lose dies. takeChoice
 * gathers a line's candidates, and foldChoice joins lines and pieces. bestFieldOffset answers for
 * a single grid offset from a full count, and serves both as the line search's fallback and for
 * the margins.
 */
#include "planning/fieldsearch.h"

#include <algorithm>
#include <optional>

#include "planning/dielist.h"
#include "planning/linepieces.h"
#include "planning/planningsearch.h"
#include "engine/diecount.h"
#include "engine/dieline.h"
#include "platform/checked.h"

namespace vantle::planning {

namespace {

ExposureField fieldOf(const Layout& l) { return l.field.value_or(ExposureField{}); }

// Folds candidate c into the first best so far; c only grows.
void takeChoice(FieldSearchResult& r, const FieldChoice& choice, int32_t c, int32_t stride)
{
    // reaching is 0 only before the first candidate. A better choice empties the tally and the
    // test below then counts the candidate itself; equal ones that follow add to the tally but
    // leave the first candidate in place.
    if (r.reaching == 0 || betterChoice(choice, r.best)) {
        r.best = choice;
        r.candidate = c;
        r.reaching = 0;
        r.atBest.clear();
    }
    if (sameFigures(choice, r.best)) {
        ++r.reaching;
        r.atBest.add(c, stride);
    }
}

// Joins two results of one raster, as one search through both.
void foldChoice(FieldSearchResult& into, const FieldSearchResult& other)
{
    if (betterChoice(other.best, into.best)) {
        into = other;
        return;
    }
    if (!sameFigures(other.best, into.best)) return;
    if (other.candidate < into.candidate) {
        into.best = other.best;
        into.candidate = other.candidate;
    }
    into.reaching = checkedAdd(into.reaching, other.reaching);
    into.atBest.append(other.atBest);
}

// The raster as lines of one Y offset, as DieLineSearch counts them; at each
// candidate the rows' runs of whole dies give every field offset's shots.
class FieldLineSearch {
public:
    FieldLineSearch(const Layout& l, std::stop_token stop)
        : layout_(l),
          stop_(std::move(stop)),
          raster_(offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm)),
          counter_({l.chipXUm, l.chipYUm, l.scribeXUm, l.scribeYUm, l.stepXUm, raster_.nX, l.outline()}),
          shots_(fieldOf(l)),
          fieldRows_(fieldOf(l).rows)
    {
        raster_.candidates();  // the candidate numbers must hold in 32 bits
        counter_.keepRows(true);
    }
    int32_t lines() const { return raster_.nY; }
    int32_t candidatesPerLine() const { return raster_.nX; }

    FieldSearchResult search(int32_t firstLine, int32_t lastLine)
    {
        FieldSearchResult result;
        for (int32_t line = firstLine; line < lastLine; ++line) {
            stopIfAsked();
            FieldSearchResult r;
            r.candidate = line;
            searchLine(line, r);
            // The first line is taken as it stands, since a default result has no candidate to
            // compare with.
            if (line == firstLine) result = std::move(r);
            else foldChoice(result, r);
        }
        return result;
    }

private:
    // A piece may hold many full counts; a stop must not wait for all of them.
    void stopIfAsked() const
    {
        if (stop_.stop_requested()) throw SearchCancelled();
    }

    // A change of one row's run at one candidate: near takes in a die at the low end, far gives
    // one up at the high end. The row is an index into runs_.
    struct Break {
        int32_t candidate, row;
        bool near;
    };

    void searchLine(int32_t line, FieldSearchResult& r)
    {
        const int32_t offsetY = checkedMul(line, raster_.stepYUm);
        const std::vector<int32_t>& counts = counter_.count(offsetY);
        const int32_t n = int32_t(counts.size()), stride = raster_.nY;
        if (counter_.countsEachCandidate()) {
            for (int32_t i = 0; i < n; ++i) {
                stopIfAsked();
                Layout at = layout_;
                at.offsetXUm = checkedMul(i, raster_.stepXUm);
                at.offsetYUm = offsetY;
                takeChoice(r, bestFieldOffset(at), i * stride + line, stride);
            }
            return;
        }
        const auto& rows = counter_.wholeRows();
        const int32_t firstRow = rows.empty() ? 0 : rows.front().row;
        runs_.assign(rows.empty() ? 0 : size_t(rows.back().row - firstRow + 1), ColumnRun{});
        breaks_.clear();
        for (const auto& row : rows) {
            runs_[size_t(row.row - firstRow)] = {row.first, row.last};
            for (const int32_t c : row.nearBreaks) breaks_.push_back({c, row.row - firstRow, true});
            for (const int32_t c : row.farBreaks) breaks_.push_back({c, row.row - firstRow, false});
        }
        // Breaks were gathered row by row, while the loop below takes them by candidate in a
        // single pass.
        std::sort(breaks_.begin(), breaks_.end(), [](const Break& a, const Break& b) { return a.candidate < b.candidate; });
        shots_.start(firstRow, runs_);
        // Between breaks the whole dies stay the same, and so do the shots;
        // at one, only the field rows of the row whose run moves change. A
        // change costs some 2 R blocks where all the rows cost their number.
        const int64_t rowsAll = std::max<int64_t>(1, int64_t(runs_.size()));
        FieldChoice choice;
        auto next = breaks_.begin();
        for (int32_t i = 0; i < n; ++i) {
            const auto end = std::find_if(next, breaks_.end(), [i](const Break& b) { return b.candidate != i; });
            // Three breaks with fields of 2 rows cost 3 x 2 x 2 = 12: against 10 rows the shots
            // are started anew, against 20 they are changed row by row.
            const bool moved = end != next, anew = int64_t(end - next) * 2 * fieldRows_ > rowsAll;
            for (; next != end; ++next) {
                // A growing offset moves the grid to the right, so both ends of a run can only go
                // down in column number. The run is updated even when the shots start anew,
                // because that start reads runs_.
                ColumnRun& run = runs_[size_t(next->row)];
                --(next->near ? run.first : run.last);
                if (!anew) shots_.change(size_t(next->row), run);
            }
            if (anew) shots_.start(firstRow, runs_);
            // Without a break the last choice still holds; the first candidate has none yet.
            if (i == 0 || moved) choice = shots_.best(counts[size_t(i)]);
            takeChoice(r, choice, i * stride + line, stride);
        }
    }

    Layout layout_;
    std::stop_token stop_;
    // Must stay declared before counter_, whose initialiser reads nX.
    OffsetRaster raster_;
    DieLineCounter counter_;
    FieldShots shots_;
    int64_t fieldRows_;
    std::vector<ColumnRun> runs_;
    std::vector<Break> breaks_;
};

// choiceFromCells starts at the field that holds cell 0. With field offset 0 that is field -1,
// where plain division of -1 would give 0 and skip the cell.
int32_t floorDiv(int32_t a, int32_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Every field offset counted field by field from sums of the cells' whole
// dies: for rows whose whole dies do not touch, as where a notch lies
// between them.
FieldChoice choiceFromCells(const ExposureField& f, const DieCells& cells, int32_t whole)
{
    const int32_t nk = cells.cols + 2, nj = cells.rows + 2;
    // An entry holds the whole dies in the cells before k and j, with a border of zeros, so a
    // field takes four reads whatever its size.
    std::vector<int32_t> sums(size_t(nk + 1) * size_t(nj + 1), 0);
    const auto sum = [&](int32_t k, int32_t j) -> int32_t& { return sums[size_t(k) * size_t(nj + 1) + size_t(j)]; };
    for (int32_t k = 0; k < nk; ++k)
        for (int32_t j = 0; j < nj; ++j)
            sum(k + 1, j + 1) = int32_t(cells.column(k)[j] == kWholeDie) + sum(k, j + 1) + sum(k + 1, j) - sum(k, j);
    // Cells k0 <= k < k0 + C, j0 <= j < j0 + R.
    const auto inField = [&](int32_t k0, int32_t j0) {
        // Cells outside the grid hold no die, so the box is cut to it. The upper ends must come
        // first, from the uncut k0 and j0: k0 = -2 with 4 columns covers cells 0 and 1, not 0 to
        // 3.
        const int32_t k1 = std::clamp(k0 + f.columns, 0, nk), j1 = std::clamp(j0 + f.rows, 0, nj);
        k0 = std::clamp(k0, 0, nk), j0 = std::clamp(j0, 0, nj);
        return sum(k1, j1) - sum(k0, j1) - sum(k1, j0) + sum(k0, j0);
    };
    FieldChoice best;
    for (int32_t i = 0; i < f.columns; ++i)
        for (int32_t j = 0; j < f.rows; ++j) {
            int32_t shots = 0, full = 0;
            // Field a holds columns a C - i + 1 to a C - i + C.
            for (int32_t a = floorDiv(i - 1, f.columns); a * f.columns - i + 1 < nk; ++a)
                for (int32_t b = floorDiv(j - 1, f.rows); b * f.rows - j + 1 < nj; ++b) {
                    const int32_t n = inField(a * f.columns - i + 1, b * f.rows - j + 1);
                    shots += n > 0;
                    full += n == f.columns * f.rows;
                }
            // With full shots only, the usable dies depend on the field offset; otherwise they are
            // the same for each and only the shots differ.
            const FieldChoice c{f.fullShotsOnly ? full * f.columns * f.rows : whole, shots, i, j};
            if ((i == 0 && j == 0) || betterChoice(c, best)) best = c;
        }
    return best;
}

} // namespace

FieldChoice bestFieldOffset(const Layout& l)
{
    const DieCells cells = countedCells(l);
    std::vector<ColumnRun> runs(size_t(cells.rows) + 2);
    std::vector<int32_t> inRow(runs.size(), 0);
    int32_t whole = 0;
    for (int32_t k = 0; k <= cells.cols + 1 && !cells.kinds.empty(); ++k)
        for (int32_t j = 0; j <= cells.rows + 1; ++j) {
            if (cells.column(k)[j] != kWholeDie) continue;
            ColumnRun& r = runs[size_t(j)];
            r = r.empty() ? ColumnRun{k, k} : ColumnRun{std::min(r.first, k), std::max(r.last, k)};
            ++inRow[size_t(j)];
            ++whole;
        }
    // A run keeps just its two ends. Dies in columns 2, 3 and 5 span 4 columns but count 3, which
    // shows the gap, and the fields are then counted from the cells.
    for (size_t j = 0; j < runs.size(); ++j)
        if (!runs[j].empty() && runs[j].last - runs[j].first + 1 != inRow[j]) return choiceFromCells(fieldOf(l), cells, whole);
    FieldShots shots(fieldOf(l));
    shots.start(0, std::move(runs));
    return shots.best(whole);
}

std::vector<FieldSearchResult> searchFields(const std::vector<Layout>& layouts, int jobs, const SearchProgress& progress,
                                            const FieldSearchDone& done, std::stop_token stop)
{
    std::vector<LineShape> shapes;
    for (const Layout& l : layouts) {
        const OffsetRaster raster = offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm);
        raster.candidates();
        shapes.push_back({raster.nY, raster.nX});
    }
    const LinePieces pieces(shapes, std::max(1, jobs));
    // Each piece has a slot of its own, so no two pieces write to the same result.
    std::vector<FieldSearchResult> pieceBest(size_t(pieces.count()));
    PieceWork work;
    for (size_t k = 0; k < shapes.size(); ++k) work.piecesOf.push_back(pieces.piecesOf(k));
    work.total = pieces.totalCandidates();
    work.worker = [&] {
        // The search, with its counter and buffers, is kept from piece to piece and built again
        // only when the layout changes.
        return [&, search = std::optional<FieldLineSearch>(), searching = size_t(0)](int64_t p) mutable -> int64_t {
            const LinePiece piece = pieces[p];
            if (!search || searching != piece.input) {
                search.emplace(layouts[piece.input], work.stop);
                searching = piece.input;
            }
            pieceBest[size_t(p)] = search->search(piece.firstLine, piece.lastLine);
            return pieces.candidates(piece);
        };
    };
    return joinedPieces(work, pieceBest, foldChoice, jobs, progress, done, std::move(stop));
}

OffsetMargins fieldMargins(const Layout& l, const FieldSearchResult& found)
{
    return rasterMargins(offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm), found.candidate,
                         [&](int32_t x, int32_t y) {
                             Layout at = l;
                             at.offsetXUm = x;
                             at.offsetYUm = y;
                             // The field offset is chosen anew at each place, so a neighbour
                             // counts when its own best has the same figures.
                             return sameFigures(bestFieldOffset(at), found.best);
                         });
}

} // namespace vantle::planning
