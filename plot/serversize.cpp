#include "plot/serversize.h"

#include <cstdlib>
#include <memory>

#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

namespace vantle {

std::optional<QSize> sizeOnServer(const QWindow& window)
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !window.handle()) return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const auto cookie = xcb_get_geometry(connection, xcb_window_t(window.winId()));
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
        xcb_get_geometry_reply(connection, cookie, nullptr), &std::free);
    if (!reply) return std::nullopt;
    return QSize(reply->width, reply->height);
}

} // namespace vantle
