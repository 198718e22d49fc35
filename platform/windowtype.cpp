#include "platform/windowtype.h"

#include <QVariant>
#include <QWindow>

namespace vantle {

namespace {

// The X11 platform plugin's own property and values for the window type.
constexpr const char* kXcbWindowType = "_q_xcb_wm_window_type";
constexpr int kXcbToolbar = 0x08;
constexpr int kXcbSplash = 0x40;

} // namespace

void setWindowManagerType(QWindow& window, WindowManagerType type)
{
    window.setProperty(kXcbWindowType, QVariant(type == WindowManagerType::Toolbar ? kXcbToolbar : kXcbSplash));
    // The platform reads the property when the flags are applied; X11 has no
    // full-screen button, so the flag in between changes nothing else.
    const Qt::WindowFlags flags = window.flags();
    window.setFlags(flags | Qt::WindowFullscreenButtonHint);
    window.setFlags(flags);
}

} // namespace vantle
