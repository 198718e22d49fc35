/*
 * Asks the X server over Qt's own connection for a window's current width and height, and gives
 * nothing when a step on the way fails.
 */
#include "plot/serversize.h"

#include <cstdlib>
#include <memory>

#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

namespace vantle {

std::optional<QSize> sizeOnServer(const QWindow& window)
{
    // The offscreen platform answers for X11 as well, without a server behind it.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb") || !window.handle()) return std::nullopt;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return std::nullopt;
    const auto cookie = xcb_get_geometry(connection, xcb_window_t(window.winId()));
    // Waits for the server's answer; xcb allocates the reply with malloc, so free must release it.
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
        xcb_get_geometry_reply(connection, cookie, nullptr), &std::free);
    if (!reply) return std::nullopt;
    return QSize(reply->width, reply->height);
}

} // namespace vantle
