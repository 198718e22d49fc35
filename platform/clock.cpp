/*
 * Supplies the current time and repeating timers through one replaceable clock, by default the
 * steady clock with Qt timers. A replacement affects later calls only: timers already made stay
 * with the clock that made them.
 */
#include "platform/clock.h"

#include <QTimer>

namespace vantle {

namespace {

class QtTimer final : public Timer {
public:
    explicit QtTimer(std::function<void()> onTick)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, std::move(onTick));
    }
    void start(std::chrono::milliseconds interval) override { timer_.start(interval); }
    void setInterval(std::chrono::milliseconds interval) override { timer_.setInterval(interval); }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    // The connection has this object as its sender, so destroying the timer also ends its ticks.
    QTimer timer_;
};

class SteadyClock final : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    std::unique_ptr<Timer> makeTimer(std::function<void()> onTick) override
    {
        return std::make_unique<QtTimer>(std::move(onTick));
    }
};

SteadyClock steadyClock;
Clock* current = &steadyClock;

} // namespace

Clock& programClock() { return *current; }

Clock* setProgramClock(Clock* clock)
{
    Clock* previous = current;
    // Only the pointer is kept; the caller's clock must live until another is set.
    current = clock ? clock : &steadyClock;
    return previous;
}

} // namespace vantle
