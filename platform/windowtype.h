#pragma once
// The kind of window a window manager is told a window is. Some managers
// (openbox) take the title-bar buttons from the kind alone and ignore the
// buttons the window asks for.
class QWindow;

namespace vantle {

enum class WindowManagerType {
    Toolbar,  // a close button only: no minimise, no maximise
    Splash,   // no frame and no buttons at all
};

// On a native window that exists; the X11 platform announces the type with
// the window's flags, now and whenever they change.
void setWindowManagerType(QWindow& window, WindowManagerType type);

} // namespace vantle
