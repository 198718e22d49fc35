/*
 * Gives the shared notice handler a starting value that needs no GUI.
 */
#include "gif/notice.h"

#include <cstdio>

namespace vantle {

TNoticeHandler ShowNotice = [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); };

} // namespace vantle
