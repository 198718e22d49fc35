#pragma once
// A plain message to the user during a GIF operation. The program installs
// the handler that shows it in a message box; the default writes to stderr.
#include <functional>
#include <string>

namespace vantle {

using TNoticeHandler = std::function<void(const std::string& message)>;

extern TNoticeHandler ShowNotice;

} // namespace vantle
