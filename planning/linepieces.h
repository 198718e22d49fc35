#pragma once
// The rasters of a search cut into pieces of whole lines, about the same
// number per thread, that the threads take in turn.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "planning/parallelsearch.h"

namespace vantle::planning {

// Each raster is cut into about this many pieces per thread, so that every
// thread stays busy to the end. A piece is a run of whole lines, each of
// which the search counts at once.
constexpr int64_t kPiecesPerJob = 8;

struct LinePiece {
    size_t input;
    int32_t firstLine, lastLine;
};

class LinePieces {
public:
    LinePieces(const std::vector<LineShape>& shapes, int jobs)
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
    int64_t candidates(const LinePiece& p) const { return int64_t(p.lastLine - p.firstLine) * candidatesPerLine_[p.input]; }
    LinePiece operator[](int64_t p) const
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

} // namespace vantle::planning
