#pragma once
// The program's start-up before its windows exist.
namespace vantle {

// The modules' own set-up, before the application object: the progress
// window as the handler of the GIF code's progress reports, the "gif"
// picture format and the notice box as the GIF code's message routine.
// Does its work once.
void InitialiseModules();
// At shutdown: the picture format leaves the registry.
void FinaliseModules();

// Once the application object exists: its title, the error box and the beep.
void InitialiseApplication();

} // namespace vantle
