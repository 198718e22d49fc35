/*
 * Replaces the program clock for as long as it lives and hands out timers that run on its own
 * stored time. Clock and timers share one State: a timer enters itself in the list when built and
 * takes itself out when destroyed, so advance() finds the live ones there. Time moves only inside
 * advance(), where ticks run synchronously in the caller.
 */
#pragma once
// A program clock that stands still until the test moves it, firing the
// timers that fall due on the way in order, so that nothing waits on real time.
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/clock.h"

namespace vantle::test {

class ManualClock final : public Clock {
public:
    // previous_ is declared last, so the time is set up before this clock is installed. Nested
    // clocks must end in reverse order.
    ManualClock() : previous_(setProgramClock(this)) {}
    ~ManualClock() override { setProgramClock(previous_); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    TimePoint now() const override { return state_->now; }
    std::chrono::milliseconds sinceStart() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(state_->now - start_);
    }

    std::unique_ptr<Timer> makeTimer(std::function<void()> onTick) override
    {
        return std::make_unique<ManualTimer>(state_, std::move(onTick));
    }

    void advance(std::chrono::milliseconds by)
    {
        const TimePoint until = state_->now + by;
        // An active timer needs an interval above zero, or it stays due and this loop does not
        // end.
        while (ManualTimer* next = state_->nextDue(until)) {
            state_->now = next->due;
            // Set before the tick, so that a stop, start or new interval made inside it wins.
            next->due = state_->now + next->interval;
            next->onTick();
        }
        state_->now = until;
    }

private:
    class ManualTimer;
    // Shared with the timers, which may outlive the clock in the widgets that own them.
    struct State {
        TimePoint now = std::chrono::steady_clock::now();
        std::vector<ManualTimer*> timers;
        ManualTimer* nextDue(TimePoint until) const;
    };

    class ManualTimer final : public Timer {
    public:
        ManualTimer(std::shared_ptr<State> state, std::function<void()> tick)
            : state_(std::move(state)), onTick(std::move(tick))
        {
            state_->timers.push_back(this);
        }
        ~ManualTimer() override { std::erase(state_->timers, this); }
        void start(std::chrono::milliseconds every) override
        {
            interval = every;
            active = true;
            due = state_->now + interval;
        }
        void setInterval(std::chrono::milliseconds every) override
        {
            interval = every;
            // A running timer begins its wait again from now; a stopped one just keeps the value.
            if (active) due = state_->now + interval;
        }
        void stop() override { active = false; }
        bool isActive() const override { return active; }

        std::shared_ptr<State> state_;
        std::function<void()> onTick;
        std::chrono::milliseconds interval{0};
        TimePoint due{};
        bool active = false;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
    TimePoint start_ = state_->now;
    Clock* previous_;
};

inline ManualClock::ManualTimer* ManualClock::State::nextDue(TimePoint until) const
{
    ManualTimer* next = nullptr;
    // On equal due times the timer made first goes first.
    for (ManualTimer* t : timers)
        if (t->active && t->due <= until && (!next || t->due < next->due)) next = t;
    return next;
}

} // namespace vantle::test
