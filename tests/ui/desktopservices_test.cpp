/*
 * Checks two desktop services: the message box that reports a guarded error, and the rule that
 * turns a target string into the URL to open. Both tests alter state of the whole process, the
 * application's title and error display or the working directory, and put it back at the end for
 * the tests that follow.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include "platform/application.h"
#include "platform/errors.h"
#include "tempfolder.h"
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
    // guarded() does not return while the modal box is up, so a timer running in the box's own
    // event loop has to read and close it. The values are copied out because the box is gone by
    // the time they are checked.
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

// The shell opens what the target names, as it stands: a file name is a file
// of the working directory at the time of the open, never a web address.
TEST(ShellTarget, NamesWithoutASchemeAreLocalFilesAndNothingIsTrimmed)
{
    test::TempFolder folder;
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder.path().string())));
    // Read back from Qt, as the reported path can differ from the one set, for example where a
    // symbolic link is resolved.
    const QString here = QDir::currentPath();
    struct Case { const char* target; QUrl url; };
    const Case cases[] = {
        {"readme.txt", QUrl::fromLocalFile(here + "/readme.txt")},
        {"docs/user guide.rtf", QUrl::fromLocalFile(here + "/docs/user guide.rtf")},
        {"/usr/share/doc/x.txt", QUrl::fromLocalFile("/usr/share/doc/x.txt")},
        {" readme.txt", QUrl::fromLocalFile(here + "/ readme.txt")},
        {"http://www.example.org/vantle/index.html", QUrl("http://www.example.org/vantle/index.html")},
        {"mailto:vantle@example.org", QUrl("mailto:vantle@example.org")},
        {" http://www.example.org/", QUrl::fromLocalFile(here + "/ http://www.example.org/")},
    };
    // The leading blank in the last case keeps "http" from counting as a scheme, so the whole
    // string becomes a file name.
    for (const Case& c : cases) EXPECT_EQ(shellTarget(c.target), c.url) << c.target;
    EXPECT_EQ(shellTarget("http://www.example.org/a ").path(), "/a ");
    QDir::setCurrent(saved);
}

} // namespace
