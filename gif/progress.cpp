#include "gif/progress.h"

namespace vantle {

TProgressCallback ProgressCallback = [](float) {};

ProgressOperation::~ProgressOperation()
{
    if (std::uncaught_exceptions() <= unwinding_) return;
    try {
        ProgressCallback(1.0f);
    } catch (...) {
        // The error under way is the one to report.
    }
}

} // namespace vantle
