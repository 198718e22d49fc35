/*
 * Checks the program-wide Application: how errors reach the display, how often events are pumped,
 * and how the screen cursor comes back after a failure. The tests share that one object, so they
 * put back the display, the interval and the cursor they change.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "platform/application.h"
#include "platform/errors.h"
#include "manualclock.h"

using namespace vantle;

TEST(Application, GuardHandsErrorsToTheDisplay)
{
    auto& app = Application::instance();
    app.setTitle("Vantle!");
    std::vector<std::string> shown;
    auto previous = app.setErrorDisplay([&](const std::string& title, const std::string& message) {
        shown.push_back(title + "|" + message);
    });
    bool after = false;
    guarded([&] {
        throw ERangeError();
        after = true;
    });
    guarded([] { throw std::runtime_error("other"); });
    // The display writes to a local vector, so it must not stay installed after the test.
    app.setErrorDisplay(previous);
    EXPECT_FALSE(after);
    EXPECT_EQ(shown, (std::vector<std::string>{"Vantle!|Range check error", "Vantle!|other"}));
}

TEST(Application, PumpRunsAtMostOncePerInterval)
{
    int argc = 1;
    char name[] = "platform_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication qapp(argc, argv);
    test::ManualClock clock;
    auto& app = Application::instance();
    app.setPumpInterval(std::chrono::milliseconds(50));

    int delivered = 0;
    auto post = [&] { QTimer::singleShot(0, &qapp, [&] { ++delivered; }); };
    // Starts the interval at a known moment of the manual clock. From here 49 ms is too soon, and
    // 49 + 1 = 50 ms is just enough.
    app.processMessagesNow();
    post();
    clock.advance(std::chrono::milliseconds(49));
    app.processMessages();
    EXPECT_EQ(delivered, 0) << "too soon after the last pump";
    clock.advance(std::chrono::milliseconds(1));
    app.processMessages();
    EXPECT_EQ(delivered, 1);
    post();
    app.processMessages();
    EXPECT_EQ(delivered, 1) << "the interval counts from the last pump";
    app.processMessagesNow();
    EXPECT_EQ(delivered, 2);
    app.setPumpInterval(std::chrono::milliseconds(5));
}

TEST(Application, ScreenCursorGuardRestoresOnFailure)
{
    auto& app = Application::instance();
    app.setScreenCursor(crArrow);
    try {
        ScreenCursorGuard busy(crHourGlass);
        EXPECT_EQ(app.screenCursor(), crHourGlass);
        throw EWriteError();
    } catch (const EWriteError&) {
    }
    // The guard is destroyed as the exception leaves the try block, before the handler runs.
    EXPECT_EQ(app.screenCursor(), crArrow);
    app.setScreenCursor(crDefault);
}
