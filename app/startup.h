#pragma once
// The program's start-up before its windows exist.
namespace vantle {

// The modules' own set-up, before the application object: the progress
// window as the handler of the GIF code's progress reports and the notice
// box as its message routine. Does its work once.
void InitialiseModules();

// Once the application object exists: its title, the error box and the beep.
void InitialiseApplication();

} // namespace vantle
