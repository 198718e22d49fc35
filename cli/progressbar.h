#pragma once
// A progress bar on standard error, drawn only when standard error is a
// terminal and the work has already taken longer than a moment.
#include <chrono>
#include <cstdint>
#include <string>

namespace vantle::cli {

class ProgressBar {
public:
    explicit ProgressBar(std::string label);
    ~ProgressBar();  // wipes the bar, so the terminal is left as it was
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(int64_t done, int64_t total);
    // Takes the bar off the line, so that results written to the same terminal
    // start on a clean line; the next update draws it again.
    void wipe();

private:
    std::string label_;
    bool terminal_;
    bool shown_ = false;  // the moment has passed
    bool drawn_ = false;  // the bar is on the line now
    std::chrono::steady_clock::time_point start_;
};

} // namespace vantle::cli
