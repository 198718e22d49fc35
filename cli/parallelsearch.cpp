/*
 * Searches many inputs for their best offsets on several threads. The line runs of all inputs are
 * numbered in one sequence; each worker draws numbers from a shared counter, searches the run and
 * joins its result into that of its input. The calling thread waits, reports progress and hands
 * finished inputs to `done` in input order. resultsMutex guards the results and the pieces left,
 * doneMutex the running count and the error; resultsMutex may be taken while doneMutex is held,
 * never the reverse.
 */
#include "cli/parallelsearch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace vantle::cli {

namespace {

// Each raster is cut into about this many pieces per thread, so that every
// thread stays busy to the end. A piece is a run of whole lines, each of
// which the search counts at once.
constexpr int64_t kPiecesPerJob = 8;

// A run of lines of one input; lastLine is the line after the run.
struct Piece {
    size_t input;
    int32_t firstLine, lastLine;
};

class Pieces {
public:
    Pieces(const std::vector<OffsetSearchInput>& inputs, int jobs)
    {
        int64_t pieces = 0;
        for (const OffsetSearchInput& in : inputs) {
            const OffsetLineSearch search(in);
            const int32_t lines = search.lines();
            // Rounded up, and at least one line. With 100 lines and 4 jobs, (100 + 31) / 32 gives
            // 4 lines a piece, and so 25 pieces.
            const auto perPiece = int32_t(std::max<int64_t>(1, (lines + kPiecesPerJob * jobs - 1) / (kPiecesPerJob * jobs)));
            lines_.push_back(lines);
            linesPerPiece_.push_back(perPiece);
            candidatesPerLine_.push_back(search.candidatesPerLine());
            total_ += int64_t(lines) * search.candidatesPerLine();
            pieces += (lines + perPiece - 1) / perPiece;
            // A running total: an input owns the piece numbers from the entry before its own up
            // to, but not including, its own.
            firstPieceAfter_.push_back(pieces);
        }
    }
    // Pieces of input `input`.
    int64_t piecesOf(size_t input) const
    {
        return firstPieceAfter_[input] - (input == 0 ? 0 : firstPieceAfter_[input - 1]);
    }
    int64_t count() const { return firstPieceAfter_.empty() ? 0 : firstPieceAfter_.back(); }
    int64_t totalCandidates() const { return total_; }
    int64_t candidates(const Piece& p) const { return int64_t(p.lastLine - p.firstLine) * candidatesPerLine_[p.input]; }
    Piece operator[](int64_t p) const
    {
        const size_t input = size_t(std::upper_bound(firstPieceAfter_.begin(), firstPieceAfter_.end(), p) -
                                    firstPieceAfter_.begin());
        const int64_t firstOfInput = input == 0 ? 0 : firstPieceAfter_[input - 1];
        const auto first = int32_t((p - firstOfInput) * linesPerPiece_[input]);
        return {input, first, std::min(lines_[input], first + linesPerPiece_[input])};
    }

private:
    std::vector<int32_t> lines_, linesPerPiece_, candidatesPerLine_;
    std::vector<int64_t> firstPieceAfter_;
    int64_t total_ = 0;
};

} // namespace

// hardware_concurrency() may return 0 when the number is not known.
int defaultJobs() { return int(std::max(1u, std::thread::hardware_concurrency())); }

std::vector<OffsetSearchResult> searchAll(const std::vector<OffsetSearchInput>& inputs, int jobs,
                                          const SearchProgress& progress, const SearchDone& done)
{
    const int threadsWanted = std::max(1, jobs);
    const Pieces pieces(inputs, threadsWanted);
    std::vector<OffsetSearchResult> results(inputs.size());
    std::vector<bool> started(inputs.size(), false);
    std::vector<int64_t> piecesLeft(inputs.size());
    for (size_t k = 0; k < inputs.size(); ++k) piecesLeft[k] = pieces.piecesOf(k);
    std::mutex resultsMutex;

    std::atomic<int64_t> nextPiece{0};
    std::atomic<int64_t> candidatesDone{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    // No more threads than pieces: 8 jobs for 3 pieces start 3. Without pieces one thread still
    // starts, and ends at once.
    int running = std::clamp<int64_t>(jobs, 1, std::max<int64_t>(1, pieces.count()));
    const int threadCount = running;

    const auto work = [&] {
        try {
            // Lines of one input share what the search prepares for them.
            std::optional<OffsetLineSearch> search;
            size_t searching = 0;
            // Each number is drawn by one thread only. A failure elsewhere stops the drawing, but
            // the piece in hand is still finished.
            for (int64_t p; !failed && (p = nextPiece++) < pieces.count();) {
                const Piece piece = pieces[p];
                if (!search || searching != piece.input) {
                    search.emplace(inputs[piece.input]);
                    searching = piece.input;
                }
                const OffsetSearchResult r = search->search(piece.firstLine, piece.lastLine);
                bool inputDone;
                {
                    const std::lock_guard lock(resultsMutex);
                    OffsetSearchResult& joined = results[piece.input];
                    // The first piece to arrive is stored as it is, because the entry before it is
                    // only a default value and no result to compare with.
                    joined = started[piece.input] ? firstBestOf(joined, r) : r;
                    started[piece.input] = true;
                    inputDone = --piecesLeft[piece.input] == 0;
                }
                candidatesDone += pieces.candidates(piece);
                if (inputDone && done) {
                    // Nothing changes under this lock; it keeps the signal from falling between
                    // the waiter's test and its sleep, where it would be lost.
                    const std::lock_guard lock(doneMutex);
                    doneSignal.notify_all();
                }
            }
        } catch (...) {
            const std::lock_guard lock(doneMutex);
            if (!failed.exchange(true)) error = std::current_exception();
        }
        const std::lock_guard lock(doneMutex);
        --running;
        doneSignal.notify_all();
    };

    size_t reported = 0;  // inputs handed to `done`
    const auto nextIsDone = [&] {
        const std::lock_guard lock(resultsMutex);
        return reported < inputs.size() && piecesLeft[reported] == 0;
    };
    // Hands over every input that is complete with all before it; false once a callback failed.
    const auto handOver = [&] {
        if (!done) return true;
        try {
            while (!failed && nextIsDone()) {
                OffsetSearchResult r;
                {
                    const std::lock_guard lock(resultsMutex);
                    // Copied under the lock, so that `done` can run without holding up the
                    // workers.
                    r = results[reported];
                }
                done(reported, r);
                ++reported;
            }
        } catch (...) {
            const std::lock_guard lock(doneMutex);
            if (!failed.exchange(true)) error = std::current_exception();
            return false;
        }
        return true;
    };

    // Declared after all that the workers refer to, so if `progress` throws, the threads are
    // joined before that state goes.
    std::vector<std::jthread> threads;
    for (int t = 0; t < threadCount; ++t) threads.emplace_back(work);
    {
        std::unique_lock lock(doneMutex);
        const auto ready = [&] { return running == 0 || (done && !failed && nextIsDone()); };
        while (true) {
            // The timeout keeps progress moving while no input completes; `woke` is then false.
            const bool woke = doneSignal.wait_for(lock, std::chrono::milliseconds(100), ready);
            if (running == 0) break;
            lock.unlock();
            if (woke) handOver();
            if (progress) progress(candidatesDone, pieces.totalCandidates());
            lock.lock();
        }
    }
    threads.clear();
    // The threads are joined, so the error can be read without its lock, and the inputs completed
    // since the last wake are handed over.
    if (!error) handOver();
    if (error) std::rethrow_exception(error);
    if (progress) progress(candidatesDone, pieces.totalCandidates());
    return results;
}

} // namespace vantle::cli
