#include "planner/offsetsearcher.h"

#include <exception>

namespace vantle::planner {

OffsetSearcher::OffsetSearcher(int jobs, QObject* parent) : QObject(parent), jobs_(jobs) {}

OffsetSearcher::~OffsetSearcher()
{
    cancel();
    for (Worker& w : stopping_) w.thread.request_stop();
}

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
    // A stopped search ends at its next piece, which may be far off: its
    // thread is left to end by itself, and the window does not wait for it.
    std::erase_if(stopping_, [](const Worker& w) { return w.ended->load(); });
    if (worker_.thread.joinable()) stopping_.push_back(std::move(worker_));
    const uint64_t run = ++run_;
    latest_ = run;
    searching_ = working_ = true;
    end_ = End::None;
    worker_.ended = std::make_shared<std::atomic<bool>>(false);
    worker_.thread = std::jthread([this, layout, run, ended = worker_.ended](std::stop_token stop) {
        search(layout, run, stop);
        *ended = true;
    });
}

void OffsetSearcher::cancel()
{
    ++run_;
    searching_ = false;
    worker_.thread.request_stop();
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
    // Only the latest search's thread tells how the searching ended.
    if (latest_ == run) {
        end_ = end;
        working_ = false;
    }
}

} // namespace vantle::planner
