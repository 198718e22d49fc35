#pragma once
// The offset search as a pure function of its inputs: the same raster, the
// same candidate order and the same first-best rule as OptimizeOffset, but
// touching no shared state, so that pieces of it can run on several threads.
#include <cstdint>

#include "engine/offsetline.h"
#include "engine/offsetruns.h"
#include "platform/numeric.h"

namespace vantle {

struct OffsetSearchInput {
    int32_t chipSizeXUm = 0;
    int32_t chipSizeYUm = 0;
    int32_t stepXUm = 0;
    int32_t stepYUm = 0;
    Extended effectiveWaferSize = 0;
    Extended effectiveWaferRadius = 0;
};

// Offsets (i - 1) x stepX, (j - 1) x stepY for i in 1..nX, j in 1..nY, with Y
// varying fastest. Candidate c (from 0) is i = c / nY + 1, j = c % nY + 1.
struct OffsetRaster {
    int32_t nX = 0;
    int32_t nY = 0;
    int32_t stepXUm = 0;
    int32_t stepYUm = 0;
    // nX x nY; the search's own candidate counter is 32 bits, so this is checked.
    int32_t candidates() const;
    int32_t offsetXUm(int32_t candidate) const;
    int32_t offsetYUm(int32_t candidate) const;
};

OffsetRaster offsetRaster(int32_t chipSizeXUm, int32_t chipSizeYUm, int32_t stepXUm, int32_t stepYUm);

struct OffsetSearchResult {
    int32_t best = 0;       // whole chips at the best candidate
    int32_t candidate = 0;  // the first candidate that reaches it (0 when nothing counts)
    int32_t reaching = 0;   // how many of the candidates searched reach it
    OffsetRuns atBest;      // those candidates
};

// The first best among candidates first..last - 1 (the first of them when all count 0).
OffsetSearchResult searchOffsets(const OffsetSearchInput& input, int32_t first, int32_t last);

// Joins the results of two pieces of one raster: the larger count wins and a
// tie goes to the earlier candidate, as in one search through both pieces.
OffsetSearchResult firstBestOf(const OffsetSearchResult& a, const OffsetSearchResult& b);
// The same in place, for a piece `later` that follows every candidate of `into`.
void foldBest(OffsetSearchResult& into, const OffsetSearchResult& later);
// Folds candidate c, counting n, into the first best so far; c only grows.
void takeCandidate(OffsetSearchResult& r, int32_t n, int32_t c, int32_t stride = 1);

// The raster as lines, each counted at once: lines of one X offset, or of one
// Y offset, whichever costs less. Every candidate lies on exactly one line.
class OffsetLineSearch {
public:
    explicit OffsetLineSearch(const OffsetSearchInput& input);
    int32_t lines() const { return alongX_ ? raster_.nY : raster_.nX; }
    int32_t candidatesPerLine() const { return alongX_ ? raster_.nX : raster_.nY; }
    // The first best among the candidates of lines first..last - 1.
    OffsetSearchResult search(int32_t firstLine, int32_t lastLine);

private:
    OffsetRaster raster_;
    bool alongX_;
    OffsetLineCounter counter_;
};

// The whole raster: OptimizeOffset's best and the offset it writes back.
OffsetSearchResult optimizeOffsetPure(const OffsetSearchInput& input);

// Around the first best: how far its offset moves along the raster, each way,
// with every candidate passed still at the best.
struct OffsetMargins {
    int32_t minusXUm = 0, plusXUm = 0, minusYUm = 0, plusYUm = 0;
};

OffsetMargins offsetMargins(const OffsetSearchInput& input, const OffsetSearchResult& whole);

} // namespace vantle
