#pragma once
// A plain message to the user in the middle of a long operation, shown with
// the arrow even while the busy cursor is up.
#include <string>

namespace vantle::moreutil {

// A modal box titled with the application's title, no icon, one OK button,
// centred on the screen; the screen cursor is the arrow while it is up and
// the previous one again once it is closed.
void ShowNotice(const std::string& text);

// Makes ShowNotice the GIF code's notice handler; start-up calls it once.
void InstallShowNotice();

} // namespace vantle::moreutil
