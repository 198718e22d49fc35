/*
 * Connects the GIF code's progress callback to the window that displays it.
 */
#include "ui/progress.h"

#include "gif/progress.h"
#include "ui/fmprogr.h"

namespace vantle {

void DefaultProgressHandler(float fraction) { ShowProgress(fraction); }

void InstallProgressHandler() { ProgressCallback = DefaultProgressHandler; }

} // namespace vantle
