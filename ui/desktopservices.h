#pragma once
// The application object's desktop side: errors shown in a modal message
// box titled with the application's title, and the system beep.
namespace vantle {

void installErrorBox();
void installSystemBeep();

} // namespace vantle
