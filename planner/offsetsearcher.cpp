#include "planner/offsetsearcher.h"

#include <exception>

namespace vantle::planner {

OffsetSearcher::OffsetSearcher(int jobs, QObject* parent) : QObject(parent), jobs_(jobs) {}

OffsetSearcher::~OffsetSearcher() { cancel(); }

template <typename F>
void OffsetSearcher::post(uint64_t run, F f)
{
    // Queued to the starting thread, where run_ tells whether the search still counts.
    QMetaObject::invokeMethod(
        this,
        [this, run, f = std::move(f)] {
            if (run == run_) f();
        },
        Qt::QueuedConnection);
}

void OffsetSearcher::start(const planning::Layout& layout)
{
    cancel();
    if (thread_.joinable()) thread_.join();  // it stops at its next piece
    searching_ = working_ = true;
    end_ = End::None;
    thread_ = std::jthread([this, layout, run = ++run_](std::stop_token stop) { search(layout, run, stop); });
}

void OffsetSearcher::cancel()
{
    ++run_;
    searching_ = false;
    thread_.request_stop();
}

void OffsetSearcher::fail(uint64_t run, const QString& message)
{
    post(run, [this, message] {
        searching_ = false;
        emit failed(message);
    });
}

void OffsetSearcher::search(const planning::Layout& layout, uint64_t run, std::stop_token stop)
{
    const auto progress = [&](int64_t done, int64_t total) { post(run, [=, this] { emit progressed(done, total); }); };
    End end = End::Found;
    try {
        planning::OptimizeReport report = planning::optimizeReports({layout}, jobs_, progress, {}, stop).front();
        post(run, [this, report = std::move(report)] {
            searching_ = false;
            emit found(report);
        });
    } catch (const planning::SearchCancelled&) {
        end = End::Cancelled;
    } catch (const std::exception& e) {
        end = End::Failed;
        fail(run, QString::fromStdString(e.what()));
    } catch (...) {
        end = End::Failed;
        fail(run, QStringLiteral("Unknown error"));
    }
    end_ = end;
    working_ = false;
}

} // namespace vantle::planner
