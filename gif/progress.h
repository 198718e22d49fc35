#pragma once
// Every long image operation reports how far it is, 0 to 1, through this one
// program-wide handler. The GIF code only calls it; the program installs the
// handler that shows it. It is never empty: the default does nothing.
#include <cstdint>
#include <exception>
#include <functional>

namespace vantle {

using TProgressCallback = std::function<void(float fraction)>;

extern TProgressCallback ProgressCallback;

// Lives as long as one long operation. When the operation ends by an error,
// its final report (1) is made all the same, so that whatever shows the
// progress stops showing it.
class ProgressOperation {
public:
    ProgressOperation() : unwinding_(std::uncaught_exceptions()) {}
    ~ProgressOperation();
    ProgressOperation(const ProgressOperation&) = delete;
    ProgressOperation& operator=(const ProgressOperation&) = delete;

private:
    int unwinding_;
};

// done / total, divided in extended precision and passed on as a float.
inline float ProgressFraction(int32_t done, int32_t total) { return float(static_cast<long double>(done) / total); }

} // namespace vantle
