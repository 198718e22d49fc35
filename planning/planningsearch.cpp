#include "planning/planningsearch.h"

#include <algorithm>

#include "engine/diecount.h"

namespace vantle::planning {

namespace {

constexpr int32_t kPieceCandidates = 16;

DieCountInput dieInput(const Layout& l, int32_t offsetX, int32_t offsetY, const WaferOutline& outline)
{
    return {l.chipXUm, l.chipYUm, l.scribeXUm, l.scribeYUm, offsetX, offsetY, outline};
}

struct Piece {
    size_t layout;
    int32_t first, last;
};

} // namespace

std::vector<OffsetSearchResult> searchPlanning(const std::vector<Layout>& layouts, int jobs,
                                               const SearchProgress& progress, const SearchDone& handOver, std::stop_token stop)
{
    std::vector<OffsetRaster> rasters;
    std::vector<WaferOutline> outlines;
    std::vector<Piece> pieces;
    PieceWork work;
    for (size_t k = 0; k < layouts.size(); ++k) {
        const Layout& l = layouts[k];
        rasters.push_back(offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm));
        outlines.push_back(l.outline());
        const int32_t n = rasters.back().candidates();
        work.total += n;
        const size_t before = pieces.size();
        for (int32_t first = 0; first < n; first += kPieceCandidates)
            pieces.push_back({k, first, std::min(n, first + kPieceCandidates)});
        work.piecesOf.push_back(int64_t(pieces.size() - before));
    }
    std::vector<OffsetSearchResult> pieceBest(pieces.size());

    work.worker = [&] {
        return [&](int64_t p) -> int64_t {
            const Piece& piece = pieces[size_t(p)];
            const Layout& l = layouts[piece.layout];
            const OffsetRaster& raster = rasters[piece.layout];
            OffsetSearchResult best{-1, piece.first, 0, {}};
            for (int32_t c = piece.first; c < piece.last; ++c) {
                const DieCountInput in = dieInput(l, raster.offsetXUm(c), raster.offsetYUm(c), outlines[piece.layout]);
                takeCandidate(best, countDies(in, nullptr, DieTally::WholeOnly).whole, c);
            }
            pieceBest[size_t(p)] = best;
            return piece.last - piece.first;
        };
    };
    return joinedPieces(work, pieceBest, jobs, progress, handOver, std::move(stop));
}

OffsetMargins planningMargins(const Layout& l, const OffsetSearchResult& found)
{
    const OffsetRaster raster = offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm);
    const WaferOutline outline = l.outline();
    const int32_t i = found.candidate / raster.nY, j = found.candidate % raster.nY;
    const auto steps = [&](int32_t di, int32_t dj) {
        int32_t n = 0;
        for (int32_t a = i + di, b = j + dj; a >= 0 && a < raster.nX && b >= 0 && b < raster.nY; a += di, b += dj) {
            const DieCountInput in = dieInput(l, a * raster.stepXUm, b * raster.stepYUm, outline);
            if (countDies(in, nullptr, DieTally::WholeOnly).whole != found.best) break;
            ++n;
        }
        return n;
    };
    return {steps(-1, 0) * raster.stepXUm, steps(1, 0) * raster.stepXUm, steps(0, -1) * raster.stepYUm,
            steps(0, 1) * raster.stepYUm};
}

} // namespace vantle::planning
