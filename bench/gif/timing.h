#pragma once
// Timing for the GIF benchmarks: the best of several runs.
#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

namespace vantle::bench {

constexpr int kRuns = 15;

inline double milliseconds(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double bestMilliseconds(const std::function<void()>& run)
{
    double best = 1e300;
    for (int k = 0; k < kRuns; ++k) best = std::min(best, milliseconds(run));
    return best;
}

// The best of each, run in turns so that load from elsewhere hits both alike.
inline std::pair<double, double> bestOfEach(const std::function<void()>& a, const std::function<void()>& b)
{
    double bestA = 1e300, bestB = 1e300;
    for (int k = 0; k < kRuns; ++k) {
        bestA = std::min(bestA, milliseconds(a));
        bestB = std::min(bestB, milliseconds(b));
    }
    return {bestA, bestB};
}

} // namespace vantle::bench
