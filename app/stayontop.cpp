#include "app/stayontop.h"

#include <QWidget>
#include <QWindow>

namespace vantle {

namespace {

// On the native window: changing the widget's flags would hide and re-create it.
void setStaysOnTop(QWidget& window, bool on)
{
    if (QWindow* native = window.windowHandle()) native->setFlag(Qt::WindowStaysOnTopHint, on);
}

} // namespace

StayOnTop::StayOnTop(QWidget& window) : window_(window) { setStaysOnTop(window_, true); }

StayOnTop::~StayOnTop() { setStaysOnTop(window_, false); }

} // namespace vantle
