#include "cli/parallelsearch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace vantle::cli {

namespace {

// Small enough to keep every thread busy to the end, large enough that
// taking a piece costs nothing next to its counts.
constexpr int32_t kPieceCandidates = 64;

struct Piece {
    size_t input;
    int32_t first, last;
};

class Pieces {
public:
    explicit Pieces(const std::vector<OffsetSearchInput>& inputs)
    {
        int64_t pieces = 0;
        for (const OffsetSearchInput& in : inputs) {
            const int32_t n = offsetRaster(in.chipSizeXUm, in.chipSizeYUm, in.stepXUm, in.stepYUm).candidates();
            candidates_.push_back(n);
            total_ += n;
            pieces += (n + kPieceCandidates - 1) / kPieceCandidates;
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
    Piece operator[](int64_t p) const
    {
        const size_t input = size_t(std::upper_bound(firstPieceAfter_.begin(), firstPieceAfter_.end(), p) -
                                    firstPieceAfter_.begin());
        const int64_t firstOfInput = input == 0 ? 0 : firstPieceAfter_[input - 1];
        const auto first = int32_t((p - firstOfInput) * kPieceCandidates);
        return {input, first, std::min(candidates_[input], first + kPieceCandidates)};
    }

private:
    std::vector<int32_t> candidates_;
    std::vector<int64_t> firstPieceAfter_;
    int64_t total_ = 0;
};

} // namespace

int defaultJobs() { return int(std::max(1u, std::thread::hardware_concurrency())); }

std::vector<OffsetSearchResult> searchAll(const std::vector<OffsetSearchInput>& inputs, int jobs,
                                          const SearchProgress& progress, const SearchDone& done)
{
    const Pieces pieces(inputs);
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
    int running = std::clamp<int64_t>(jobs, 1, std::max<int64_t>(1, pieces.count()));
    const int threadCount = running;

    const auto work = [&] {
        try {
            for (int64_t p; !failed && (p = nextPiece++) < pieces.count();) {
                const Piece piece = pieces[p];
                const OffsetSearchResult r = searchOffsets(inputs[piece.input], piece.first, piece.last);
                bool inputDone;
                {
                    const std::lock_guard lock(resultsMutex);
                    OffsetSearchResult& joined = results[piece.input];
                    joined = started[piece.input] ? firstBestOf(joined, r) : r;
                    started[piece.input] = true;
                    inputDone = --piecesLeft[piece.input] == 0;
                }
                candidatesDone += piece.last - piece.first;
                if (inputDone && done) {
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

    std::vector<std::jthread> threads;
    for (int t = 0; t < threadCount; ++t) threads.emplace_back(work);
    {
        std::unique_lock lock(doneMutex);
        const auto ready = [&] { return running == 0 || (done && !failed && nextIsDone()); };
        while (true) {
            const bool woke = doneSignal.wait_for(lock, std::chrono::milliseconds(100), ready);
            if (running == 0) break;
            lock.unlock();
            if (woke) handOver();
            if (progress) progress(candidatesDone, pieces.totalCandidates());
            lock.lock();
        }
    }
    threads.clear();
    if (!error) handOver();
    if (error) std::rethrow_exception(error);
    if (progress) progress(candidatesDone, pieces.totalCandidates());
    return results;
}

} // namespace vantle::cli
