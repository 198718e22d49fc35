// Times the sweep of 151 aspect ratios (0.5 to 2.0 by 0.01) of a 50 mm2 chip on
// a 300 mm wafer with 3 mm edge loss and 100 um steps, with one job and with
// every core, and checks that both give the same rows.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "calc/chipsizecalc.h"
#include "cli/numbers.h"
#include "cli/output.h"
#include "cli/parallelsearch.h"
#include "cli/reports.h"

using namespace vantle::cli;

namespace {

std::vector<Layout> benchLayouts()
{
    std::vector<Layout> layouts;
    for (const Decimal& r : parseRange("0.5:2.0:0.01", "--ratio")) {
        Layout l;
        l.waferUm = 300000;
        l.edgeUm = 3000;
        const vantle::ChipSizes size = vantle::chipSizesForArea(50, r.text());
        l.chipXUm = size.x;
        l.chipYUm = size.y;
        l.stepXUm = l.stepYUm = 100;
        layouts.push_back(l);
    }
    return layouts;
}

std::string compactRow(const ResultItem& item)
{
    std::string row;
    for (const std::string& field : item.csv) row += field + ",";
    return row;
}

struct Timed {
    double seconds;
    std::string rows;
};

// The machine may be shared, so each figure is the best of a few runs.
constexpr int kRuns = 3;

Timed sweep(const std::vector<Layout>& layouts, int jobs)
{
    Timed best{1e300, {}};
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<OptimizeReport> reports = optimizeReports(layouts, jobs);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::string rows;
        for (const OptimizeReport& r : reports) rows += compactRow(sweepItem(r)) + "\n";
        if (run > 0 && rows != best.rows) return {took.count(), "RUNS DIFFER"};
        best = {std::min(best.seconds, took.count()), rows};
    }
    return best;
}

std::string loadAverage()
{
    std::string load;
    std::getline(std::ifstream("/proc/loadavg"), load);
    return load;
}

} // namespace

int main()
{
    const std::vector<Layout> layouts = benchLayouts();
    int64_t candidates = 0;
    for (const Layout& l : layouts)
        candidates += vantle::offsetRaster(l.chipXUm, l.chipYUm, l.stepXUm, l.stepYUm).candidates();
    const int cores = defaultJobs();
    std::printf("sweep: %zu chip sizes, %lld offsets, %d cores, load average before: %s\n", layouts.size(),
                static_cast<long long>(candidates), cores, loadAverage().c_str());

    const Timed one = sweep(layouts, 1);
    std::printf("best of %d runs each\n", kRuns);
    std::printf("1 job:    %8.3f s   (target under 20 s)\n", one.seconds);
    const Timed all = sweep(layouts, cores);
    const double speedUp = one.seconds / all.seconds;
    std::printf("%d jobs: %8.3f s   speed-up %.2fx = %.2f x cores (target at least 0.70)\n", cores, all.seconds,
                speedUp, speedUp / cores);
    std::printf("rows: %s\n", one.rows == all.rows ? "the same with 1 and with every job" : "ROWS DIFFER");
    std::printf("load average after: %s\n", loadAverage().c_str());
    return one.rows == all.rows ? 0 : 1;
}
