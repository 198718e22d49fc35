#pragma once
// A shown, active window to put a control in; focus and keys need one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace vantle::test {

inline void showActive(QWidget& window)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

inline void focus(QWidget* widget, Qt::FocusReason reason = Qt::TabFocusReason)
{
    widget->setFocus(reason);
    ASSERT_TRUE(widget->hasFocus());
}

} // namespace vantle::test
