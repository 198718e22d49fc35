// Times the sweep of 151 aspect ratios (0.5 to 2.0 by 0.01) of a 50 mm2 chip on
// a 300 mm wafer with 3 mm edge loss and 100 um steps, with one job and with
// every core, and checks that both give the same rows; then the same sweep
// counted candidate by candidate, as the search did before it counted whole
// lines, the sweep at 10 um steps, a hundred times the offsets, and with an
// 80 um scribe lane at 1 um steps, which takes the planning search, on every
// core and on one (the speed-up that counts: the first sweep is too short to
// share out); last the robust offset over a plateau of millions of offsets
// against the search;
// then optimize with an exposure field against the search without one and
// against counting each die offset at each field offset.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "calc/chipsizecalc.h"
#include "calc/derivedvalues.h"
#include "cli/numbers.h"
#include "cli/output.h"
#include "planning/fields.h"
#include "planning/fieldsearch.h"
#include "planning/parallelsearch.h"
#include "planning/planningsearch.h"
#include "planning/robustoffset.h"
#include "planning/reports.h"
#include "engine/count.h"
#include "engine/diecount.h"
#include "engine/offsetsearch.h"

using namespace vantle::cli;
using namespace vantle::planning;

namespace {

std::vector<Layout> benchLayouts(int32_t step, int32_t scribe = 0)
{
    std::vector<Layout> layouts;
    for (const Decimal& r : parseRange("0.5:2.0:0.01", "--ratio")) {
        Layout l;
        l.waferUm = 300000;
        l.edgeUm = 3000;
        const vantle::WideChipSizes size = vantle::chipSizesForArea(50, r.text());
        l.chipXUm = int32_t(size.x);
        l.chipYUm = int32_t(size.y);
        l.stepXUm = l.stepYUm = step;
        l.scribeXUm = l.scribeYUm = scribe;
        layouts.push_back(l);
    }
    return layouts;
}

// Puts a comma after each field, the last one included: fields a and b give "a,b,". That is enough
// for comparing rows, which is all the string is used for.
std::string compactRow(const ResultItem& item)
{
    std::string row;
    for (const std::string& field : item.csv) row += field + ",";
    return row;
}

// The shortest run, with one line of text per layout in layout order. Compare rows only between
// results of the same function: sweep() stores CSV rows there, perCandidate() stores
// best@candidate.
struct Timed {
    double seconds;
    std::string rows;
};

// The machine may be shared, so each figure is the best of a few runs.
constexpr int kRuns = 3;

Timed sweep(const std::vector<Layout>& layouts, int jobs, int runs = kRuns)
{
    Timed best{1e300, {}};
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const std::vector<OptimizeReport> reports = optimizeReports(layouts, jobs);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::string rows;
        for (const OptimizeReport& r : reports) rows += compactRow(sweepItem(r, SweepTable{r.layout})) + "\n";
        if (run > 0 && rows != best.rows) return {took.count(), "RUNS DIFFER"};
        best = {std::min(best.seconds, took.count()), rows};
    }
    return best;
}

// The first best of every layout, each candidate counted on its own, on
// `jobs` threads taking pieces of 64 candidates in turn.
Timed perCandidate(const std::vector<Layout>& layouts, int jobs)
{
    struct Piece {
        size_t layout;
        int32_t first, last;
    };
    std::vector<Piece> pieces;
    std::vector<vantle::OffsetSearchInput> inputs;
    for (size_t k = 0; k < layouts.size(); ++k) {
        const Layout& l = layouts[k];
        const vantle::WaferOutline w = vantle::waferOutline(l.waferUm, l.edgeUm);
        inputs.push_back({l.chipXUm, l.chipYUm, l.stepXUm, l.stepYUm, w.usableSize, w.usableRadius});
        const int32_t n = vantle::offsetRaster(l.chipXUm, l.chipYUm, l.stepXUm, l.stepYUm).candidates();
        for (int32_t first = 0; first < n; first += 64) pieces.push_back({k, first, std::min(n, first + 64)});
    }
    Timed best{1e300, {}};
    for (int run = 0; run < kRuns; ++run) {
        std::vector<vantle::OffsetSearchResult> results(layouts.size());
        std::vector<char> started(layouts.size(), 0);
        std::vector<std::mutex> locks(layouts.size());
        std::atomic<size_t> next{0};
        const auto start = std::chrono::steady_clock::now();
        {
            std::vector<std::jthread> threads;
            for (int t = 0; t < jobs; ++t)
                threads.emplace_back([&] {
                    for (size_t p; (p = next++) < pieces.size();) {
                        const Piece& piece = pieces[p];
                        const vantle::OffsetSearchInput& in = inputs[piece.layout];
                        const vantle::OffsetRaster raster =
                            vantle::offsetRaster(in.chipSizeXUm, in.chipSizeYUm, in.stepXUm, in.stepYUm);
                        vantle::OffsetSearchResult r{0, piece.first, 0, {}};
                        for (int32_t c = piece.first; c < piece.last; ++c) {
                            const int32_t n = vantle::countWholeChips({in.chipSizeXUm, in.chipSizeYUm,
                                                                       raster.offsetXUm(c), raster.offsetYUm(c),
                                                                       in.effectiveWaferSize, in.effectiveWaferRadius});
                            if (r.best < n) r = {n, c, 0, {}};
                        }
                        const std::lock_guard lock(locks[piece.layout]);
                        vantle::OffsetSearchResult& joined = results[piece.layout];
                        joined = started[piece.layout] ? vantle::firstBestOf(joined, r) : r;
                        started[piece.layout] = 1;
                    }
                });
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::string rows;
        for (const vantle::OffsetSearchResult& r : results) rows += std::to_string(r.best) + "@" + std::to_string(r.candidate) + "\n";
        best = {std::min(best.seconds, took.count()), rows};
    }
    return best;
}

// The best and its candidate of each row, to compare with the per-candidate search.
std::string bests(const std::vector<Layout>& layouts)
{
    std::string rows;
    for (const Layout& l : layouts) {
        const vantle::WaferOutline w = vantle::waferOutline(l.waferUm, l.edgeUm);
        const vantle::OffsetSearchResult r =
            vantle::optimizeOffsetPure({l.chipXUm, l.chipYUm, l.stepXUm, l.stepYUm, w.usableSize, w.usableRadius});
        rows += std::to_string(r.best) + "@" + std::to_string(r.candidate) + "\n";
    }
    return rows;
}

double bestSeconds(const std::function<void()>& work)
{
    double best = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// A 300 mm wafer, 3 mm edge loss, dies of `pitch` um with an 80 um scribe
// lane, a field of C x R of them: the search with the field, without it, and
// a sample of die offsets each counted at every field offset, scaled.
void benchField(int32_t pitch, int32_t step, int32_t columns, int32_t rows, int jobs)
{
    Layout l;
    l.waferUm = 300000;
    l.edgeUm = 3000;
    l.chipXUm = l.chipYUm = pitch - 80;
    l.scribeXUm = l.scribeYUm = 80;
    l.stepXUm = l.stepYUm = step;
    const Layout plain = l;
    l.field = ExposureField{columns, rows, 0, 0, false};
    const vantle::OffsetRaster raster = vantle::offsetRaster(pitch, pitch, step, step);
    const double without = bestSeconds([&] { vantle::planning::searchPlanning({plain}, jobs); });
    vantle::planning::FieldSearchResult found;
    const double with = bestSeconds([&] { found = vantle::planning::searchFields({l}, jobs).front(); });
    const int32_t samples = 40;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t k = 0; k < samples; ++k) {
        Layout at = l;
        const int32_t c = int32_t(int64_t(raster.candidates()) * (2 * k + 1) / (2 * samples));
        at.offsetXUm = raster.offsetXUm(c);
        at.offsetYUm = raster.offsetYUm(c);
        for (at.field->offsetColumns = 0; at.field->offsetColumns < columns; ++at.field->offsetColumns)
            for (at.field->offsetRows = 0; at.field->offsetRows < rows; ++at.field->offsetRows) {
                vantle::countDies({at.chipXUm, at.chipYUm, 80, 80, at.offsetXUm, at.offsetYUm, at.outline()}, nullptr,
                                  vantle::DieTally::WholeOnly);
                vantle::planning::shotCounts(at);
            }
    }
    const std::chrono::duration<double> sampled = std::chrono::steady_clock::now() - start;
    const double each = sampled.count() / samples * raster.candidates() / jobs;
    std::printf("field %d x %d of %d um dies, %d um steps, %d offsets x %d field offsets, %d jobs: %.3f s, without the "
                "field %.3f s (%.1fx, target at most %d x); each counted on its own %.1f s scaled (%.0fx); best %d "
                "dies in %d shots\n",
                columns, rows, pitch, step, raster.candidates(), columns * rows, jobs, with, without, with / without,
                columns * rows, each, each / with, found.best.dies, found.best.shots);
}

// Takes the first line of Linux's /proc/loadavg. If the file can't be opened, getline leaves the
// string empty and the report shows no figure.
std::string loadAverage()
{
    std::string load;
    std::getline(std::ifstream("/proc/loadavg"), load);
    return load;
}

} // namespace

int main()
{
    const std::vector<Layout> layouts = benchLayouts(100);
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
    // Tens of milliseconds are too little work to share out; the speed-up's
    // target is held on the scribe lane's sweep below.
    std::printf("%d jobs: %8.3f s   speed-up %.2fx\n", cores, all.seconds, speedUp);
    std::printf("rows: %s\n", one.rows == all.rows ? "the same with 1 and with every job" : "ROWS DIFFER");

    const Timed old = perCandidate(layouts, cores);
    const bool sameBests = old.rows == bests(layouts);
    std::printf("each candidate counted on its own, %d jobs: %8.3f s   (%.1fx the line search)   %s\n", cores,
                old.seconds, old.seconds / all.seconds, sameBests ? "same bests" : "BESTS DIFFER");

    const std::vector<Layout> fine = benchLayouts(10);
    int64_t fineCandidates = 0;
    for (const Layout& l : fine)
        fineCandidates += vantle::offsetRaster(l.chipXUm, l.chipYUm, l.stepXUm, l.stepYUm).candidates();
    const Timed fineAll = sweep(fine, cores);
    std::printf("10 um steps, %lld offsets, %d jobs: %8.3f s   (target under the per-candidate 100 um sweep, %.3f s)\n",
                static_cast<long long>(fineCandidates), cores, fineAll.seconds, old.seconds);

    // With a scribe lane every layout takes the planning search; countDies
    // for each candidate on a sample of the first layout's raster, scaled.
    const std::vector<Layout> scribed = benchLayouts(1, 80);
    int64_t scribedCandidates = 0;
    for (const Layout& l : scribed)
        scribedCandidates += vantle::offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm).candidates();
    const Timed scribedAll = sweep(scribed, cores);
    const Layout& first = scribed.front();
    const vantle::OffsetRaster raster = vantle::offsetRaster(first.pitchXUm(), first.pitchYUm(), 1, 1);
    const int32_t samples = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int32_t k = 0; k < samples; ++k) {
        const int32_t c = int32_t(int64_t(raster.candidates()) * (2 * k + 1) / (2 * samples));
        vantle::countDies({first.chipXUm, first.chipYUm, 80, 80, raster.offsetXUm(c), raster.offsetYUm(c), first.outline()},
                          nullptr, vantle::DieTally::WholeOnly);
    }
    const std::chrono::duration<double> sampled = std::chrono::steady_clock::now() - start;
    const double scaled = sampled.count() / samples * double(scribedCandidates) / cores;
    std::printf("80 um scribe, 1 um steps, %lld offsets, %d jobs: %8.3f s   (each candidate on its own: %.0f s scaled, "
                "ratio %.0fx)\n",
                static_cast<long long>(scribedCandidates), cores, scribedAll.seconds, scaled,
                scaled / scribedAll.seconds);
    const Timed scribedOne = sweep(scribed, 1, 1);
    const double scribedSpeedUp = scribedOne.seconds / scribedAll.seconds;
    std::printf("  the same on 1 job: %8.3f s   speed-up %.2fx = %.2f x cores (target at least 0.70)   %s\n",
                scribedOne.seconds, scribedSpeedUp, scribedSpeedUp / cores,
                scribedOne.rows == scribedAll.rows ? "same rows" : "ROWS DIFFER");

    // A plateau of millions of offsets at the best: the search, the robust
    // offset over that plateau, and the whole report (with the first best's
    // margins, counted offset by offset, and the placements).
    Layout plateau;
    plateau.chipXUm = plateau.chipYUm = 60000;
    plateau.scribeXUm = plateau.scribeYUm = 30;
    plateau.stepXUm = plateau.stepYUm = 5;
    const vantle::OffsetRaster plateauRaster = vantle::offsetRaster(plateau.pitchXUm(), plateau.pitchYUm(), 5, 5);
    double searchOnly = 1e9, robust = 1e9, report = 1e9;
    int32_t atBest = 0;
    for (int run = 0; run < kRuns; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        const vantle::OffsetSearchResult found = vantle::planning::searchPlanning({plateau}, cores).front();
        const auto t1 = std::chrono::steady_clock::now();
        vantle::planning::robustOffset(plateauRaster, plateau.pitchXUm(), plateau.pitchYUm(), found.atBest);
        const auto t2 = std::chrono::steady_clock::now();
        optimizeReports({plateau}, cores);
        const auto t3 = std::chrono::steady_clock::now();
        atBest = found.reaching;
        searchOnly = std::min(searchOnly, std::chrono::duration<double>(t1 - t0).count());
        robust = std::min(robust, std::chrono::duration<double>(t2 - t1).count());
        report = std::min(report, std::chrono::duration<double>(t3 - t2).count());
    }
    std::printf("%d of %d offsets at the best, %d jobs: search %.3f s, robust offset %.3f s (target under half "
                "the search), whole report %.3f s\n",
                atBest, plateauRaster.candidates(), cores, searchOnly, robust, report);
    benchField(5000, 5, 2, 2, 1);
    benchField(1000, 5, 26, 33, 1);
    std::printf("load average after: %s\n", loadAverage().c_str());
    return one.rows == all.rows && sameBests ? 0 : 1;
}
