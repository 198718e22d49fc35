// The library's own time for the count of 60 um dies on a 300 mm wafer: the
// best of several runs, in milliseconds, for bench_python.py to compare with.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "planning/reports.h"

int main()
{
    vantle::planning::Layout layout;
    layout.waferUm = 300000;
    layout.chipXUm = layout.chipYUm = 60;
    double best = 1e300;
    int32_t whole = 0;
    for (int run = 0; run < 30; ++run) {
        const auto start = std::chrono::steady_clock::now();
        whole = vantle::planning::countReport(layout).wholeChips;
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("%.4f %d\n", best, whole);
}
