#include "app/startup.h"

#include "ui/moreutil.h"
#include "ui/progress.h"

namespace vantle {

void InitialiseModules()
{
    static const bool done = [] {
        InstallProgressHandler();
        moreutil::InstallShowNotice();
        return true;
    }();
    (void)done;
}

} // namespace vantle
