/*
 * Swaps the application's error display and beeper for recording ones while the object lives, then
 * puts the previous ones back; tests read the collected titles, messages and beep count.
 */
#pragma once
// Stand-ins for the application's error box and beep, for one test.
#include <string>
#include <vector>

#include "platform/application.h"

namespace vantle::test {

class AppRecorder {
public:
    AppRecorder()
        : previousDisplay_(Application::instance().setErrorDisplay(
              [this](const std::string& title, const std::string& message) {
                  titles.push_back(title);
                  errors.push_back(message);
              })),
          previousBeeper_(Application::instance().setBeeper([this] { ++beeps; }))
    {
    }
    ~AppRecorder()
    {
        Application::instance().setErrorDisplay(std::move(previousDisplay_));
        Application::instance().setBeeper(std::move(previousBeeper_));
    }
    // The installed handlers hold this object's address, and a copy would put the previous
    // handlers back a second time.
    AppRecorder(const AppRecorder&) = delete;
    AppRecorder& operator=(const AppRecorder&) = delete;

    std::vector<std::string> titles;
    std::vector<std::string> errors;
    int beeps = 0;

private:
    Application::ErrorDisplay previousDisplay_;
    std::function<void()> previousBeeper_;
};

} // namespace vantle::test
