#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/application.h"
#include "platform/errors.h"
#include "ui/desktopservices.h"

using namespace vantle;

namespace {

TEST(ErrorBox, GuardedErrorShowsAModalBoxTitledWithTheApplicationTitle)
{
    Application& app = Application::instance();
    const std::string savedTitle = app.title();
    app.setTitle("Vantle!");
    auto previousDisplay = app.setErrorDisplay(nullptr);
    installErrorBox();

    QString title, text;
    bool modal = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            modal = box->isModal();
            box->accept();
        }
    });
    closer.start(10);
    guarded([] { throw ERangeError(); });
    closer.stop();

    app.setErrorDisplay(std::move(previousDisplay));
    app.setTitle(savedTitle);
    EXPECT_TRUE(modal);
    EXPECT_EQ(title, "Vantle!");
    EXPECT_EQ(text, "Range check error");
}

} // namespace
