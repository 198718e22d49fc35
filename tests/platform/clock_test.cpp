/*
 * Checks the clock behind programClock(): the timer of the standing clock ticks from a running
 * event loop, and a ManualClock takes over for as long as it lives.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "manualclock.h"
#include "platform/clock.h"

using namespace vantle;
using namespace std::chrono_literals;

TEST(ProgramClock, TheSteadyClocksTimerTicksFromTheEventLoopUntilStopped)
{
    int argc = 1;
    char name[] = "platform_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication qapp(argc, argv);
    QEventLoop loop;
    int ticks = 0;
    auto timer = programClock().makeTimer([&] {
        if (++ticks == 3) loop.quit();
    });
    EXPECT_FALSE(timer->isActive());
    timer->start(1ms);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(ticks, 0) << "never from start itself";
    // A way out of the loop if the ticks never come: the test then fails on their number instead
    // of hanging.
    QTimer::singleShot(30s, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(ticks, 3);
    timer->stop();
    EXPECT_FALSE(timer->isActive());
}

TEST(ProgramClock, AnInstalledClockIsUsedUntilItGoes)
{
    Clock* const steady = &programClock();
    {
        test::ManualClock manual;
        EXPECT_EQ(&programClock(), &manual);
        const Clock::TimePoint before = programClock().now();
        manual.advance(250ms);
        // Exact, since manual time moves only by advance().
        EXPECT_EQ(programClock().now() - before, 250ms);
    }
    EXPECT_EQ(&programClock(), steady);
}
