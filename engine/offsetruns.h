#pragma once
// A set of candidates of an offset raster kept as runs along the raster's
// lines: the candidates a search finds at its best count.
#include <cstdint>
#include <vector>

namespace vantle {

class OffsetRuns {
public:
    // Runs of candidates `stride` apart: 1 along Y (one X offset each), nY
    // along X (one Y offset each); one search adds with one stride only.
    struct Run {
        int32_t first = 0, count = 0;
    };
    // Candidates come in rising order along each run.
    void add(int32_t candidate, int32_t stride)
    {
        stride_ = stride;
        if (!runs_.empty() && runs_.back().first + runs_.back().count * stride == candidate) {
            ++runs_.back().count;
            return;
        }
        runs_.push_back({candidate, 1});
    }
    void clear() { runs_.clear(); }
    void append(const OffsetRuns& other)
    {
        if (other.runs_.empty()) return;
        stride_ = other.stride_;
        runs_.insert(runs_.end(), other.runs_.begin(), other.runs_.end());
    }
    const std::vector<Run>& runs() const { return runs_; }
    int32_t stride() const { return stride_; }

private:
    std::vector<Run> runs_;
    int32_t stride_ = 1;
};

} // namespace vantle
