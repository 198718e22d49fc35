#pragma once
// The application object: title, error display, message pump, beep and the
// screen cursor with its list of program cursors.
#include <chrono>
#include <functional>
#include <map>
#include <string>

#include <QCursor>

namespace vantle {

// Standard cursor numbers; program cursors use positive numbers.
enum CursorId : int {
    crDefault = 0,
    crArrow = -2,
    crHourGlass = -11,
    crHandPoint = -21,
};

class Application {
public:
    using ErrorDisplay = std::function<void(const std::string& title, const std::string& message)>;

    static Application& instance();

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }

    // The default display of an error raised in a handler (a message box in
    // the program; tests install a recorder). Returns the previous display.
    ErrorDisplay setErrorDisplay(ErrorDisplay display);
    void showError(const std::string& message);

    // Processes pending events, but at most once per pump interval, so a tight
    // loop that pumps often is not slowed down by empty pumps.
    void processMessages();
    void processMessagesNow();
    void setPumpInterval(std::chrono::milliseconds interval) { pumpInterval_ = interval; }

    std::function<void()> setBeeper(std::function<void()> beeper);
    void beep();

    void setCursor(int id, const QCursor& cursor) { cursors_[id] = cursor; }
    QCursor cursor(int id) const;

    // The screen cursor: anything but crDefault overrides every window's cursor.
    int screenCursor() const { return screenCursor_; }
    void setScreenCursor(int id);

private:
    Application();
    std::string title_;
    ErrorDisplay errorDisplay_;
    std::function<void()> beeper_;
    std::chrono::milliseconds pumpInterval_{5};
    std::chrono::steady_clock::time_point lastPump_{};
    std::map<int, QCursor> cursors_;
    int screenCursor_ = crDefault;
};

// Every entry from Qt into our code runs through here: an error ends the
// handler, is shown by the error display, and the program carries on.
template <typename F>
void guarded(F&& handler) noexcept
{
    try {
        handler();
    } catch (const std::exception& e) {
        Application::instance().showError(e.what());
    } catch (...) {
        Application::instance().showError("Unknown error");
    }
}

// Restores the screen cursor it found, also when the guarded work fails.
class ScreenCursorGuard {
public:
    explicit ScreenCursorGuard(int id) : saved_(Application::instance().screenCursor())
    {
        Application::instance().setScreenCursor(id);
    }
    ~ScreenCursorGuard() { Application::instance().setScreenCursor(saved_); }
    ScreenCursorGuard(const ScreenCursorGuard&) = delete;
    ScreenCursorGuard& operator=(const ScreenCursorGuard&) = delete;

private:
    int saved_;
};

} // namespace vantle
