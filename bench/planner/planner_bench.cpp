// The planner's recount of a 300 mm wafer of 1 mm dies (goal: 30 ms) and a
// paint of the 272,000 dies of 0.5 mm on 300 mm at 1000 x 1000 pixels (goal: 16 ms).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "planner/mappicture.h"
#include "planner/plannerreport.h"

using namespace vantle::planner;

namespace {

// Smallest wall time of the runs in milliseconds, because load from elsewhere can only lengthen a
// run. The work is repeated whole, so what it leaves behind comes from the last run. With no runs
// the starting 1e9 comes back.
double bestOf(int runs, const std::function<void()>& work)
{
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// Only the die size varies between the measurements. The scribe lane is a twentieth of it by
// integer division: 1000 um gives 50 um and 100 um gives 5 um.
PlannerInputs wafer300(int32_t dieUm)
{
    PlannerInputs in;
    in.waferUm = 300000;
    in.edgeUm = 3000;
    in.dieXUm = in.dieYUm = dieUm;
    in.scribeXUm = in.scribeYUm = dieUm / 20;
    in.defects = vantle::planning::DefectYield{vantle::planning::YieldModel::Murphy, 0.1L, 1};
    in.waferCost = 4000;
    return in;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object exists, since Qt picks its platform plugin while
    // constructing it. A platform already chosen in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    PlannerOutcome out;
    const double recount = bestOf(5, [&] { out = plan(wafer300(1000)); });
    std::printf("recount, 300 mm, 1 mm dies (%zu): %8.2f ms\n", out.report->dies.size(), recount);

    // Without lanes and edge loss the pitch is exactly 0.5 mm, up to the rim.
    PlannerInputs fine = wafer300(500);
    fine.scribeXUm = fine.scribeYUm = 0;
    fine.edgeUm = 0;
    const PlannerOutcome many = plan(fine);
    // The scene holds pointers into the outcome, which must outlive the paints.
    const MapScene scene{&many.report->count.layout, &many.report->dies};
    QImage picture(1000, 1000, QImage::Format_RGB32);
    const MapPlacement place = placeMap(picture.size(), 1, {});
    // Each run starts from white again, so the fill is part of the time.
    const double paint = bestOf(5, [&] {
        picture.fill(Qt::white);
        paintDies(picture, scene, place, mapColours());
        QPainter painter(&picture);
        paintOutline(painter, scene, place, mapColours());
    });
    std::printf("paint, 300 mm, 0.5 mm dies (%zu) at 1000 x 1000: %8.2f ms\n", many.report->dies.size(), paint);
    // The far end: 100 um dies on 300 mm, millions of them.
    PlannerInputs tiny = wafer300(100);
    PlannerOutcome most;
    const double tinyRecount = bestOf(2, [&] { most = plan(tiny); });
    const MapScene all{&most.report->count.layout, &most.report->dies};
    // Dies alone here, without fill or outline, at the placement of the first paint.
    const double tinyPaint = bestOf(3, [&] { paintDies(picture, all, place, mapColours()); });
    std::printf("100 um dies (%zu): recount %8.2f ms, paint %8.2f ms\n", most.report->dies.size(), tinyRecount, tinyPaint);
    return 0;
}
