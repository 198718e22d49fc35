// Pieces on threads: inputs handed over in order, each once, after all its
// pieces; errors from a piece or a hand-over stop the work and come back.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "planning/piecerunner.h"

using vantle::planning::PieceWork;
using vantle::planning::runPieces;
using vantle::planning::SearchCancelled;

namespace {

// Piece p writes p + 1 into its slot; an input's sum is known once its pieces are.
struct Sums {
    // Input 2 has no pieces and must still be handed over in its turn. The counts add up to the 18
    // slots: input 0 has pieces 0 to 2, input 1 piece 3, input 3 pieces 4 to 10, input 4 pieces 11
    // and 12, input 5 pieces 13 to 17.
    std::vector<int64_t> piecesOf{3, 1, 0, 7, 2, 5};
    std::vector<int64_t> slots = std::vector<int64_t>(18, 0);
    int64_t throwAt = -1;

    // The work keeps a pointer to this object, which must outlive the run and stay where it is.
    // worker makes the function that runs pieces; each piece returns 1, its share of the total of
    // 18.
    PieceWork work()
    {
        PieceWork w;
        w.piecesOf = piecesOf;
        w.total = int64_t(slots.size());
        w.worker = [this] {
            return [this](int64_t p) -> int64_t {
                if (p == throwAt) throw std::runtime_error("piece failed");
                // Each piece writes a slot of its own, so threads need no lock here.
                slots[size_t(p)] = p + 1;
                return 1;
            };
        };
        return w;
    }
    int64_t sumOf(size_t input) const
    {
        int64_t first = 0, sum = 0;
        for (size_t k = 0; k < input; ++k) first += piecesOf[k];
        // A piece that has not run counts as -1000, so a hand-over that comes too early gives a
        // plainly wrong sum.
        for (int64_t p = first; p < first + piecesOf[input]; ++p) sum += slots[size_t(p)] == p + 1 ? p + 1 : -1000;
        return sum;
    }
};

TEST(PieceRunner, HandsOverEachInputInOrderWithAllItsPiecesDone)
{
    // Input 3, for example, has pieces 4 to 10, which write 5 to 11: 56.
    const std::vector<int64_t> expected{6, 4, 0, 56, 25, 80};
    for (const int jobs : {1, 3, 16}) {
        Sums s;
        std::vector<size_t> order;
        std::vector<int64_t> sums;
        int64_t lastDone = -1;
        PieceWork w = s.work();
        w.inputDone = [&](size_t k) {
            order.push_back(k);
            sums.push_back(s.sumOf(k));
        };
        w.progress = [&](int64_t done, int64_t total) {
            EXPECT_GE(done, lastDone);
            EXPECT_EQ(total, 18);
            lastDone = done;
        };
        runPieces(w, jobs);
        EXPECT_EQ(order, (std::vector<size_t>{0, 1, 2, 3, 4, 5})) << jobs;
        EXPECT_EQ(sums, expected) << jobs;
        EXPECT_EQ(lastDone, 18) << jobs;
    }
}

TEST(PieceRunner, AFailedPieceOrHandOverIsRaisedToTheCaller)
{
    for (const int jobs : {1, 4}) {
        Sums s;
        // Piece 9 belongs to input 3, so only inputs 0 to 2 can be complete.
        s.throwAt = 9;
        std::vector<size_t> handed;
        PieceWork w = s.work();
        w.inputDone = [&](size_t k) { handed.push_back(k); };
        EXPECT_THROW(runPieces(w, jobs), std::runtime_error) << jobs;
        for (const size_t k : handed) EXPECT_LT(k, 3u) << "input 3 holds the failed piece";

        Sums t;
        int calls = 0;
        PieceWork v = t.work();
        v.inputDone = [&](size_t k) {
            ++calls;
            if (k == 1) throw std::logic_error("hand-over failed");
        };
        EXPECT_THROW(runPieces(v, jobs), std::logic_error) << jobs;
        // Inputs 0 and 1 make the two calls; the second one throws.
        EXPECT_EQ(calls, 2) << "no input after the failed hand-over";
    }
}

TEST(PieceRunner, AStopStartsNoFurtherPieceAndEndsCancelled)
{
    for (const int jobs : {1, 3}) {
        Sums s;
        std::stop_source source;
        std::atomic<int> ran{0};
        std::vector<size_t> handed;
        PieceWork w = s.work();
        // The original worker is kept so that the new one can wrap each piece function it makes.
        const auto piece = w.worker;
        w.worker = [&] {
            return [&, one = piece()](int64_t p) {
                ++ran;
                if (p == 5) source.request_stop();
                return one(p);
            };
        };
        w.inputDone = [&](size_t k) { handed.push_back(k); };
        w.stop = source.get_token();
        EXPECT_THROW(runPieces(w, jobs), SearchCancelled) << jobs;
        // Pieces 0 to 5 are six, and each of the other jobs - 1 threads may have one more under
        // way: 6 + jobs - 1.
        EXPECT_LE(ran, 5 + jobs) << jobs;
        for (const size_t k : handed) EXPECT_LT(k, 3u) << "input 3 was not done";
    }
    Sums s;
    std::stop_source source;
    // Here the stop comes before the run, so not even a first piece may write its slot.
    source.request_stop();
    PieceWork w = s.work();
    w.stop = source.get_token();
    EXPECT_THROW(runPieces(w, 2), SearchCancelled);
    EXPECT_EQ(s.slots, std::vector<int64_t>(18, 0)) << "no piece after a stop";
}

} // namespace
