#include "planning/parallelsearch.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <utility>

namespace vantle::planning {

namespace {

// Each raster is cut into about this many pieces per thread, so that every
// thread stays busy to the end. A piece is a run of whole lines, each of
// which the search counts at once.
constexpr int64_t kPiecesPerJob = 8;

struct Piece {
    size_t input;
    int32_t firstLine, lastLine;
};

class Pieces {
public:
    Pieces(const std::vector<LineShape>& shapes, int jobs)
    {
        int64_t pieces = 0;
        for (const LineShape& shape : shapes) {
            const int32_t lines = shape.lines;
            const auto perPiece = int32_t(std::max<int64_t>(1, (lines + kPiecesPerJob * jobs - 1) / (kPiecesPerJob * jobs)));
            lines_.push_back(lines);
            linesPerPiece_.push_back(perPiece);
            candidatesPerLine_.push_back(shape.candidatesPerLine);
            total_ += int64_t(lines) * shape.candidatesPerLine;
            pieces += (lines + perPiece - 1) / perPiece;
            firstPieceAfter_.push_back(pieces);
        }
    }
    // Pieces of input `input`.
    int64_t piecesOf(size_t input) const { return firstPieceAfter_[input] - firstOf(input); }
    int64_t firstOf(size_t input) const { return input == 0 ? 0 : firstPieceAfter_[input - 1]; }
    int64_t count() const { return firstPieceAfter_.empty() ? 0 : firstPieceAfter_.back(); }
    int64_t totalCandidates() const { return total_; }
    int64_t candidates(const Piece& p) const { return int64_t(p.lastLine - p.firstLine) * candidatesPerLine_[p.input]; }
    Piece operator[](int64_t p) const
    {
        const size_t input = size_t(std::upper_bound(firstPieceAfter_.begin(), firstPieceAfter_.end(), p) -
                                    firstPieceAfter_.begin());
        const auto first = int32_t((p - firstOf(input)) * linesPerPiece_[input]);
        return {input, first, std::min(lines_[input], first + linesPerPiece_[input])};
    }

private:
    std::vector<int32_t> lines_, linesPerPiece_, candidatesPerLine_;
    std::vector<int64_t> firstPieceAfter_;
    int64_t total_ = 0;
};

} // namespace

int defaultJobs() { return int(std::max(1u, std::thread::hardware_concurrency())); }

std::vector<OffsetSearchResult> searchAll(const std::vector<OffsetSearchInput>& inputs, int jobs,
                                          const SearchProgress& progress, const SearchDone& done, std::stop_token stop)
{
    std::vector<LineShape> shapes;
    for (const OffsetSearchInput& in : inputs) {
        const OffsetLineSearch search(in);
        shapes.push_back({search.lines(), search.candidatesPerLine()});
    }
    return searchLines(shapes, lineSearcher<OffsetLineSearch>(inputs), jobs, progress, done, std::move(stop));
}

std::vector<OffsetSearchResult> searchLines(const std::vector<LineShape>& shapes, const LinesSearcher& searcher, int jobs,
                                            const SearchProgress& progress, const SearchDone& done, std::stop_token stop)
{
    const Pieces pieces(shapes, std::max(1, jobs));
    std::vector<OffsetSearchResult> pieceBest(size_t(pieces.count()));
    PieceWork work;
    for (size_t k = 0; k < shapes.size(); ++k) work.piecesOf.push_back(pieces.piecesOf(k));
    work.total = pieces.totalCandidates();
    work.worker = [&] {
        return [&, search = searcher()](int64_t p) -> int64_t {
            const Piece piece = pieces[p];
            pieceBest[size_t(p)] = search(piece.input, piece.firstLine, piece.lastLine);
            return pieces.candidates(piece);
        };
    };
    return joinedPieces(work, pieceBest, jobs, progress, done, std::move(stop));
}

std::vector<OffsetSearchResult> joinedPieces(PieceWork& work, const std::vector<OffsetSearchResult>& pieceBest, int jobs,
                                             const SearchProgress& progress, const SearchDone& done, std::stop_token stop)
{
    std::vector<size_t> firstPiece{0};  // of each input, and one past the last
    for (const int64_t n : work.piecesOf) firstPiece.push_back(firstPiece.back() + size_t(n));
    const auto joined = [&](size_t k) {
        OffsetSearchResult r = pieceBest[firstPiece[k]];
        for (size_t p = firstPiece[k] + 1; p < firstPiece[k + 1]; ++p) foldBest(r, pieceBest[p]);
        return r;
    };
    if (done) work.inputDone = [&](size_t k) { done(k, joined(k)); };
    work.progress = progress;
    work.stop = std::move(stop);
    runPieces(work, jobs);

    std::vector<OffsetSearchResult> results;
    for (size_t k = 0; k < work.piecesOf.size(); ++k) results.push_back(joined(k));
    return results;
}

} // namespace vantle::planning
