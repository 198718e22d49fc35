#pragma once
// Work cut into pieces that threads take in turn. Each piece belongs to one
// input and an input's pieces follow one another; each input is handed over
// on the calling thread, in input order, as soon as its pieces and those of
// every input before it are done.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <stop_token>
#include <vector>

namespace vantle::planning {

struct PieceWork {
    std::vector<int64_t> piecesOf;  // of each input, in order
    // Made once on each thread: does piece p (counted over all inputs) and
    // returns how much of `total` that was.
    std::function<std::function<int64_t(int64_t piece)>()> worker;
    int64_t total = 0;
    std::function<void(size_t input)> inputDone;               // may be empty
    std::function<void(int64_t done, int64_t total)> progress;  // may be empty; a few times a second
    std::stop_token stop;  // once requested, no piece starts and no input is handed over
};

// What runPieces raises when the work was stopped before it was done.
class SearchCancelled : public std::runtime_error {
public:
    SearchCancelled() : std::runtime_error("search cancelled") {}
};

// The first error raised by a piece or a callback stops the threads and is raised here;
// a stop requested before it returns ends in SearchCancelled.
void runPieces(const PieceWork& work, int jobs);

} // namespace vantle::planning
