#pragma once
// The size a window has on the X server, which may differ from the one Qt
// believes: a window manager that ignores a resize asked for while the user
// drags the frame says nothing, and Qt keeps the size it asked for.
#include <optional>

#include <QSize>

class QWindow;

namespace vantle {

// The window's client size on the X server; none on another platform or
// before the window exists there.
std::optional<QSize> sizeOnServer(const QWindow& window);

} // namespace vantle
