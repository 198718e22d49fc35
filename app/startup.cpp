/*
 * Ties the GIF code to the user interface; shutdown undoes only the format registration.
 */
#include "app/startup.h"

#include "gif/gifbitmap.h"
#include "platform/application.h"
#include "ui/desktopservices.h"
#include "ui/moreutil.h"
#include "ui/progress.h"

namespace vantle {

void InitialiseModules()
{
    // The static's initialiser runs on the first call only, so calling again after FinaliseModules
    // registers nothing anew.
    static const bool done = [] {
        InstallProgressHandler();
        RegisterGifFormat();
        moreutil::InstallShowNotice();
        return true;
    }();
    (void)done;
}

void FinaliseModules() { UnregisterGifFormat(); }

void InitialiseApplication()
{
    Application::instance().setTitle("Vantle!");
    installErrorBox();
    installSystemBeep();
}

} // namespace vantle
