/*
 * Keeps the process-wide state behind error display, event pumping, beeping and the screen cursor.
 * Display and beeper are replaceable callbacks that start out writing to stderr, so both work
 * before any window exists. Pumping is throttled by the program clock, which a replaced clock
 * therefore controls as well.
 */
#include "platform/application.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>

#include "platform/clock.h"

namespace vantle {

Application& Application::instance()
{
    static Application app;
    return app;
}

Application::Application()
    : errorDisplay_([](const std::string& title, const std::string& message) {
          std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
      }),
      beeper_([] { std::fputc('\a', stderr); })
{
}

Application::ErrorDisplay Application::setErrorDisplay(ErrorDisplay display)
{
    // The swap leaves the old callback in the parameter, ready to return; an empty one installed
    // here silences errors.
    std::swap(display, errorDisplay_);
    return display;
}

void Application::showError(const std::string& message)
{
    if (errorDisplay_) errorDisplay_(title_, message);
}

void Application::processMessages()
{
    if (programClock().now() - lastPump_ < pumpInterval_) return;
    processMessagesNow();
}

void Application::processMessagesNow()
{
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    // Stamped after the events have run, so time spent in their handlers does not count towards
    // the interval.
    lastPump_ = programClock().now();
}

std::function<void()> Application::setBeeper(std::function<void()> beeper)
{
    std::swap(beeper, beeper_);
    return beeper;
}

void Application::beep()
{
    if (beeper_) beeper_();
}

static Qt::CursorShape standardShape(int id)
{
    switch (id) {
    case crHourGlass: return Qt::WaitCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    default: return Qt::ArrowCursor;
    }
}

QCursor Application::cursor(int id) const
{
    const auto it = cursors_.find(id);
    return it != cursors_.end() ? it->second : QCursor(standardShape(id));
}

void Application::setScreenCursor(int id)
{
    if (id == screenCursor_) return;
    screenCursor_ = id;
    // The number is kept even without a GUI application; the cast also yields null when there is
    // no application at all.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    // Qt stacks override cursors, so with the stack emptied first at most this one remains.
    if (id != crDefault) QGuiApplication::setOverrideCursor(cursor(id));
}

} // namespace vantle
