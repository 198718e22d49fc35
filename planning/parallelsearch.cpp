/*
 * Spreads offset searches over threads: searchAll measures each raster, and searchLines cuts them
 * into pieces, lets workers fill one result slot per piece and has joinedPieces fold the slots.
 */
#include "planning/parallelsearch.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <utility>

#include "planning/linepieces.h"

namespace vantle::planning {

// hardware_concurrency may return 0 when the count is unknown; that becomes one thread.
int defaultJobs() { return int(std::max(1u, std::thread::hardware_concurrency())); }

std::vector<OffsetSearchResult> searchAll(const std::vector<OffsetSearchInput>& inputs, int jobs,
                                          const SearchProgress& progress, const SearchDone& done, std::stop_token stop)
{
    std::vector<LineShape> shapes;
    for (const OffsetSearchInput& in : inputs) {
        // Built only to learn the raster's shape; the workers construct their own searches.
        const OffsetLineSearch search(in);
        shapes.push_back({search.lines(), search.candidatesPerLine()});
    }
    return searchLines(shapes, lineSearcher<OffsetLineSearch>(inputs), jobs, progress, done, std::move(stop));
}

std::vector<OffsetSearchResult> searchLines(const std::vector<LineShape>& shapes, const LinesSearcher& searcher, int jobs,
                                            const SearchProgress& progress, const SearchDone& done, std::stop_token stop)
{
    // At least one job, since the piece size is a division by the number of jobs.
    const LinePieces pieces(shapes, std::max(1, jobs));
    // Sized before the threads start, so writing a slot never moves the others.
    std::vector<OffsetSearchResult> pieceBest(size_t(pieces.count()));
    PieceWork work;
    for (size_t k = 0; k < shapes.size(); ++k) work.piecesOf.push_back(pieces.piecesOf(k));
    work.total = pieces.totalCandidates();
    work.worker = [&] {
        // Each worker holds its own searcher, whose prepared state changes from input to input and
        // must not be shared.
        return [&, search = searcher()](int64_t p) -> int64_t {
            const LinePiece piece = pieces[p];
            pieceBest[size_t(p)] = search(piece.input, piece.firstLine, piece.lastLine);
            return pieces.candidates(piece);
        };
    };
    return joinedPieces(work, pieceBest, foldBest, jobs, progress, done, std::move(stop));
}

} // namespace vantle::planning
