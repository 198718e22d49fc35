#include "gif/progress.h"

namespace vantle {

TProgressCallback ProgressCallback = [](float) {};

} // namespace vantle
