#pragma once
// What the program's modules set up before any window exists.
namespace vantle {

// Installs the progress window as the handler of the GIF code's progress
// reports and the notice box as its message routine. Runs its work once.
void InitialiseModules();

} // namespace vantle
