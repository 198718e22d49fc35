/*
 * Threads claim piece numbers from one atomic counter and, under a mutex, count down what each
 * input has left. The calling thread sleeps on a condition variable, hands over inputs in order
 * once their count is zero, and reports progress in between. Leaving the pool's scope joins the
 * threads, and only then is a stored error or a stop raised.
 */
#include "planning/piecerunner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace vantle::planning {

void runPieces(const PieceWork& work, int jobs)
{
    std::vector<int64_t> firstAfter;  // the first piece after each input's
    int64_t pieces = 0;
    for (const int64_t n : work.piecesOf) firstAfter.push_back(pieces += n);
    const auto inputOf = [&](int64_t p) {
        // With piecesOf {3, 0, 2}, firstAfter is {3, 3, 5} and piece 3 belongs to input 2:
        // upper_bound steps over the empty input 1.
        return size_t(std::upper_bound(firstAfter.begin(), firstAfter.end(), p) - firstAfter.begin());
    };
    std::vector<int64_t> left = work.piecesOf;

    std::atomic<int64_t> next{0};
    std::atomic<int64_t> done{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex mutex;
    std::condition_variable wake;
    const auto halted = [&] { return failed || work.stop.stop_requested(); };
    const auto fail = [&] {
        // Runs inside a catch block with the mutex held; exchange keeps the first exception and
        // drops later ones.
        if (!failed.exchange(true)) error = std::current_exception();
    };
    int running = int(std::clamp<int64_t>(jobs, 1, std::max<int64_t>(1, pieces)));
    const int threads = running;
    const auto onThread = [&] {
        try {
            const std::function<int64_t(int64_t)> piece = work.worker();
            for (int64_t p; !halted() && (p = next++) < pieces;) {
                done += piece(p);
                const std::lock_guard lock(mutex);
                if (--left[inputOf(p)] == 0) wake.notify_all();
            }
        } catch (...) {
            const std::lock_guard lock(mutex);
            fail();
        }
        const std::lock_guard lock(mutex);
        --running;
        wake.notify_all();
    };
    {
        std::vector<std::jthread> pool;
        for (int t = 0; t < threads; ++t) pool.emplace_back(onThread);
        size_t handed = 0;
        // Needs the mutex, since it reads left. An input without pieces is at zero from the start
        // and goes out in its turn.
        const auto nextIsDone = [&] { return work.inputDone && !halted() && handed < left.size() && left[handed] == 0; };
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0 || nextIsDone(); });
            // Inputs go out with the lock let go, so the threads work on meanwhile.
            while (nextIsDone()) {
                const size_t k = handed++;
                lock.unlock();
                try {
                    work.inputDone(k);
                } catch (...) {
                    lock.lock();
                    fail();
                    lock.unlock();
                }
                lock.lock();
            }
            // Checked after the hand-over loop, so that the last finished inputs still go out
            // before the wait ends.
            if (running == 0) break;
            if (!work.progress) continue;
            lock.unlock();
            work.progress(done, work.total);
            lock.lock();
        }
    }
    if (error) std::rethrow_exception(error);
    if (work.stop.stop_requested()) throw SearchCancelled();
    if (work.progress) work.progress(done, work.total);
}

} // namespace vantle::planning
