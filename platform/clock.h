#pragma once
// The time the program's throttles and timers go by: the steady clock and Qt's
// timers, unless a test has put in a clock of its own that it moves by hand.
#include <chrono>
#include <functional>
#include <memory>

namespace vantle {

class Timer {
public:
    virtual ~Timer() = default;
    // Ticks every interval, the first one interval from now.
    virtual void start(std::chrono::milliseconds interval) = 0;
    // A running timer starts over from now with the new interval.
    virtual void setInterval(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    // A stopped repeating timer whose ticks arrive as events of the thread's loop.
    virtual std::unique_ptr<Timer> makeTimer(std::function<void()> onTick) = 0;
};

Clock& programClock();
// Returns the clock in use before; nullptr puts back the steady clock.
Clock* setProgramClock(Clock* clock);

} // namespace vantle
