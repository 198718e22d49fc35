#pragma once
// The program's handler of the GIF code's progress reports.
namespace vantle {

// Forwards to ShowProgress.
void DefaultProgressHandler(float fraction);

// Makes DefaultProgressHandler the ProgressCallback; start-up calls it once,
// before the windows are made.
void InstallProgressHandler();

} // namespace vantle
