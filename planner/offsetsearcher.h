#pragma once
// The exact offset search of one layout on a thread of its own. Its progress
// and its end come back as signals on the thread that started it; cancel()
// or a new start() drops the search under way, whose signals never arrive.
#include <atomic>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

#include <QObject>

#include "planning/reports.h"

namespace vantle::planner {

class OffsetSearcher : public QObject {
    Q_OBJECT
public:
    // How the last search's thread ended.
    enum class End { None, Found, Cancelled, Failed };

    explicit OffsetSearcher(int jobs, QObject* parent = nullptr);
    ~OffsetSearcher() override;  // stops the search and waits for its thread

    void start(const planning::Layout& layout);
    void cancel();
    bool searching() const { return searching_; }
    // Whether the thread of the last search still works, and how it ended.
    bool working() const { return working_; }
    End lastEnd() const { return end_; }

signals:
    void progressed(int64_t done, int64_t total);
    void found(const planning::OptimizeReport& report);
    void failed(const QString& message);

private:
    template <typename F>
    void post(uint64_t run, F f);
    void search(const planning::Layout& layout, uint64_t run, std::stop_token stop);
    void fail(uint64_t run, const QString& message);

    struct Worker {
        std::shared_ptr<std::atomic<bool>> ended;
        std::jthread thread;
    };

    int jobs_;
    uint64_t run_ = 0;  // read and written on the starting thread only
    std::atomic<uint64_t> latest_ = 0;  // the run of the latest search started
    bool searching_ = false;
    std::atomic<bool> working_ = false;
    std::atomic<End> end_ = End::None;
    // Declared last, so that their threads are joined before the rest goes.
    std::vector<Worker> stopping_;  // stopped searches whose threads still end
    Worker worker_;
};

} // namespace vantle::planner
