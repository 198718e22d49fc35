#pragma once
// Offset searches spread over threads. Each raster is cut into pieces that
// the threads take in turn; the pieces' first bests join into the first best
// of the whole raster, so the results never depend on the number of threads.
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <vector>

#include "planning/piecerunner.h"
#include "engine/offsetsearch.h"

namespace vantle::planning {

// Called on the calling thread a few times a second while the threads work.
using SearchProgress = std::function<void(int64_t done, int64_t total)>;
// Called on the calling thread for each input in input order, as soon as its
// search and the searches of every input before it are complete.
using SearchDone = std::function<void(size_t input, const OffsetSearchResult& result)>;

// One result per input, each what optimizeOffsetPure gives for it. The first
// error raised by any thread (or by a callback) stops the others and is raised
// here; a stop requested before the end raises SearchCancelled.
std::vector<OffsetSearchResult> searchAll(const std::vector<OffsetSearchInput>& inputs, int jobs,
                                          const SearchProgress& progress = {}, const SearchDone& done = {},
                                          std::stop_token stop = {});

// A raster searched in whole lines: how many, and the candidates on each.
struct LineShape {
    int32_t lines = 0, candidatesPerLine = 0;
};
// Made once on each thread: the first best among lines first..last - 1 of an input.
using LinesSearcher =
    std::function<std::function<OffsetSearchResult(size_t input, int32_t firstLine, int32_t lastLine)>()>;

// A searcher over a line search (OffsetLineSearch, DieLineSearch) of each
// input; lines of one input share what its search prepares for them.
template <typename Search, typename Input>
LinesSearcher lineSearcher(const std::vector<Input>& inputs)
{
    return [&inputs] {
        return [&inputs, search = std::optional<Search>(), searching = size_t(0)](
                   size_t input, int32_t firstLine, int32_t lastLine) mutable {
            if (!search || searching != input) {
                search.emplace(inputs[input]);
                searching = input;
            }
            return search->search(firstLine, lastLine);
        };
    };
}

// The inputs' rasters cut into runs of lines, which the threads take in turn.
std::vector<OffsetSearchResult> searchLines(const std::vector<LineShape>& shapes, const LinesSearcher& searcher, int jobs,
                                            const SearchProgress& progress = {}, const SearchDone& done = {},
                                            std::stop_token stop = {});

// The common end of the searches: runs `work`, whose piece p leaves its first
// best in pieceBest[p], and joins each input's pieces with fold(into, later)
// into its first best, handing each to `done` as soon as it is known.
template <typename Result, typename Fold, typename Done>
std::vector<Result> joinedPieces(PieceWork& work, const std::vector<Result>& pieceBest, const Fold& fold, int jobs,
                                 const SearchProgress& progress, const Done& done, std::stop_token stop)
{
    std::vector<size_t> firstPiece{0};  // of each input, and one past the last
    for (const int64_t n : work.piecesOf) firstPiece.push_back(firstPiece.back() + size_t(n));
    const auto joined = [&](size_t k) {
        Result r = pieceBest[firstPiece[k]];
        for (size_t p = firstPiece[k] + 1; p < firstPiece[k + 1]; ++p) fold(r, pieceBest[p]);
        return r;
    };
    if (done) work.inputDone = [&](size_t k) { done(k, joined(k)); };
    work.progress = progress;
    work.stop = std::move(stop);
    runPieces(work, jobs);

    std::vector<Result> results;
    for (size_t k = 0; k < work.piecesOf.size(); ++k) results.push_back(joined(k));
    return results;
}

int defaultJobs();  // every core

} // namespace vantle::planning
