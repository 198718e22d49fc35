/*
 * Finds the best offset of each layout by counting whole dies at every candidate of its raster.
 * The candidates of all layouts are cut into small pieces that worker threads draw from one
 * counter, each leaving its result in the piece's own slot. The calling thread joins the slots of
 * a finished layout and hands them over in layout order, then joins all slots again for the
 * returned list. One mutex guards the slots, the pieces left, the running count and the error.
 */
#include "cli/planningsearch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/diecount.h"

namespace vantle::cli {

namespace {

// The most candidates in a piece: 40 candidates become the ranges 0 to 15, 16 to 31 and 32 to 39.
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

// Counts at the layout's own offset, with the same tally as the search, so the two numbers can be
// compared.
int32_t wholeDies(const Layout& l)
{
    return countDies(dieInput(l, l.offsetXUm, l.offsetYUm, l.outline()), nullptr, DieTally::WholeOnly).whole;
}

std::vector<OffsetSearchResult> searchPlanning(const std::vector<Layout>& layouts, int jobs,
                                               const SearchProgress& progress, const SearchDone& handOver)
{
    std::vector<OffsetRaster> rasters;
    std::vector<WaferOutline> outlines;
    std::vector<Piece> pieces;
    std::vector<size_t> firstPiece;  // of each layout; its pieces follow one another
    int64_t total = 0;
    for (size_t k = 0; k < layouts.size(); ++k) {
        firstPiece.push_back(pieces.size());
        const Layout& l = layouts[k];
        rasters.push_back(offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm));
        outlines.push_back(l.outline());
        const int32_t n = rasters.back().candidates();
        total += n;
        for (int32_t first = 0; first < n; first += kPieceCandidates)
            pieces.push_back({k, first, std::min(n, first + kPieceCandidates)});
    }
    std::vector<OffsetSearchResult> pieceBest(pieces.size());
    // One entry past the last layout, so that firstPiece[k + 1] ends the range of every layout k.
    firstPiece.push_back(pieces.size());
    std::vector<int64_t> piecesLeft(layouts.size());
    for (size_t k = 0; k < layouts.size(); ++k) piecesLeft[k] = int64_t(firstPiece[k + 1] - firstPiece[k]);
    // Joins in candidate order, whatever order the pieces were finished in. It may be called only
    // once the layout has no pieces left, as the slots are read here.
    const auto joined = [&](size_t k) {
        OffsetSearchResult r = pieceBest[firstPiece[k]];
        for (size_t p = firstPiece[k] + 1; p < firstPiece[k + 1]; ++p) r = firstBestOf(r, pieceBest[p]);
        return r;
    };

    std::atomic<size_t> next{0};
    std::atomic<int64_t> done{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex mutex;
    std::condition_variable finished;
    int running = int(std::clamp<size_t>(size_t(std::max(jobs, 1)), 1, std::max<size_t>(1, pieces.size())));
    const int threads = running;
    const auto work = [&] {
        try {
            for (size_t p; !failed && (p = next++) < pieces.size();) {
                const Piece& piece = pieces[p];
                const Layout& l = layouts[piece.layout];
                const OffsetRaster& raster = rasters[piece.layout];
                // Starting at -1 lets the first count take over. A new best resets `reaching` to 0
                // and the next line counts the candidate itself: counts of 5, 7, 7, 6 end as best
                // 7 at the second candidate, reached 2 times.
                OffsetSearchResult best{-1, piece.first, 0};
                for (int32_t c = piece.first; c < piece.last; ++c) {
                    const DieCountInput in = dieInput(l, raster.offsetXUm(c), raster.offsetYUm(c), outlines[piece.layout]);
                    const int32_t whole = countDies(in, nullptr, DieTally::WholeOnly).whole;
                    if (whole > best.best) best = {whole, c, 0};
                    best.reaching += whole == best.best;
                }
                done += piece.last - piece.first;
                const std::lock_guard lock(mutex);
                // Stored under the same lock as the countdown, so whoever sees it at 0 also sees
                // every slot of the layout.
                pieceBest[p] = best;
                if (--piecesLeft[piece.layout] == 0) finished.notify_all();
            }
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!failed.exchange(true)) error = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        --running;
        finished.notify_all();
    };
    {
        std::vector<std::jthread> pool;
        for (int t = 0; t < threads; ++t) pool.emplace_back(work);
        size_t reported = 0;  // layouts handed over
        // Call with the mutex held, as it reads the countdown that the workers change.
        const auto nextIsDone = [&] { return handOver && !failed && reported < layouts.size() && piecesLeft[reported] == 0; };
        // Declared after the pool and so released before the pool joins; a worker that still needs
        // the mutex could otherwise never end.
        std::unique_lock lock(mutex);
        while (true) {
            finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0 || nextIsDone(); });
            // Results go out on this thread, in order, with the lock let go.
            while (nextIsDone()) {
                // Moved on before the call, so a layout is not handed over twice. After a throw
                // nextIsDone() stays false and the workers draw no more pieces.
                const size_t k = reported++;
                const OffsetSearchResult r = joined(k);
                lock.unlock();
                try {
                    handOver(k, r);
                } catch (...) {
                    lock.lock();
                    if (!failed.exchange(true)) error = std::current_exception();
                    lock.unlock();
                }
                lock.lock();
            }
            // Tested under the same hold of the lock as the loop above, so no layout can complete
            // unseen in between.
            if (running == 0) break;
            if (!progress) continue;
            lock.unlock();
            progress(done, total);
            lock.lock();
        }
    }
    // The pool has been joined at the end of the block, so the error and the slots are read
    // without the lock.
    if (error) std::rethrow_exception(error);
    if (progress) progress(done, total);

    std::vector<OffsetSearchResult> results(layouts.size());
    std::vector<bool> started(layouts.size(), false);
    for (size_t p = 0; p < pieces.size(); ++p) {
        OffsetSearchResult& joined = results[pieces[p].layout];
        joined = started[pieces[p].layout] ? firstBestOf(joined, pieceBest[p]) : pieceBest[p];
        started[pieces[p].layout] = true;
    }
    return results;
}

// Measures how far the offset can move from the found candidate, in each direction, while the
// count of whole dies stays the same. The layout must be the one that was searched, since the
// raster is built anew to read the candidate's number.
OffsetMargins planningMargins(const Layout& l, const OffsetSearchResult& found)
{
    const OffsetRaster raster = offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm);
    const WaferOutline outline = l.outline();
    // Y runs fastest in the numbering: with nY of 10, candidate 23 is step 2 in X and step 3 in Y.
    const int32_t i = found.candidate / raster.nY, j = found.candidate % raster.nY;
    const auto steps = [&](int32_t di, int32_t dj) {
        int32_t n = 0;
        // The walk ends at the raster's edge without wrapping round, or at the first count that
        // differs. Three equal neighbours at a step of 50 um give a margin of 150 um.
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

} // namespace vantle::cli
