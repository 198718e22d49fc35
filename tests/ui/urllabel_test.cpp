/*
 * Clicks, drags and right-clicks a TUrlLabel and records what follows. The fixture replaces the
 * URL opener, so an opened address becomes an entry in events next to the click entries, and one
 * list shows both what happened and in which order. Because opening is queued, a test that expects
 * it has to run the event loop after the click. The last test puts the default opener back and
 * registers a handler for a scheme of its own instead.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QUrl>

#include "fixtures.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "recorders.h"
#include "ui/desktopservices.h"
#include "ui/urllabel.h"

using namespace vantle;

namespace {

class UrlLabel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recording opener holds this fixture's address, so TearDown must put the previous one
        // back before the fixture is destroyed.
        defaultOpener = setUrlOpener([this](const QUrl& url) { events.push_back("open " + url.toString().toStdString()); });
        window.resize(300, 100);
        label = new TUrlLabel(&window);
        label->setGeometry(10, 10, 150, 20);
        label->OnClick = [this] { events.push_back("click"); };
        test::showActive(window);
    }
    void TearDown() override { setUrlOpener(defaultOpener); }

    // The desktop's requests arrive on the next pass of the event loop.
    void click()
    {
        QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
    }

    // Builds the address shellTarget gives for a name without a scheme: the file made absolute in
    // the current directory.
    static std::string localFile(const char* name)
    {
        return QUrl::fromLocalFile(QDir::current().absoluteFilePath(name)).toString().toStdString();
    }

    test::AppRecorder app;
    UrlOpener defaultOpener;
    std::vector<std::string> events;
    QWidget window;
    TUrlLabel* label = nullptr;
};

TEST_F(UrlLabel, IsBlueUnderlinedWithTheHandCursorNumber5)
{
    EXPECT_EQ(label->FontColor(), QColor(0, 0, 255));
    EXPECT_TRUE(label->font().underline());
    EXPECT_EQ(label->ActiveColor(), QColor(128, 0, 128));
    EXPECT_EQ(Application::instance().cursor(kHandCursor).hotSpot(), QPoint(5, 0));
    EXPECT_EQ(label->cursor().hotSpot(), QPoint(5, 0));
    ASSERT_EQ(label->CopyMenu()->actions().size(), 1);
    EXPECT_EQ(label->CopyMenu()->actions().front()->text(), "Copy");
}

// The target goes to the shell as it stands: an address as an address, a
// name without a scheme as a file, blanks and all.
TEST_F(UrlLabel, ClickOpensTheUrlElseTheCaptionAfterTheClickEvent)
{
    // opened is empty when the click should reach OnClick but open nothing.
    struct Case { const char* url; const char* caption; std::optional<std::string> opened; };
    // A URL of blanks counts as none and gives way to the caption; if that is blank too, nothing
    // opens. A URL with other characters is used untrimmed: the leading blank in the last case
    // means it doesn't begin with a scheme, so it becomes a file name.
    const Case cases[] = {
        {"", "readme.txt", localFile("readme.txt")},
        {"   ", "", std::nullopt},
        {" \t", "  ", std::nullopt},
        {"\t", "http://example.com/x", "http://example.com/x"},
        {"mailto:me@example.com", "me@example.com", "mailto:me@example.com"},
        {" mailto:me@example.com ", "me@example.com", localFile(" mailto:me@example.com ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.url << "\" / \"" << c.caption << '"');
        events.clear();
        label->setURL(c.url);
        label->setText(c.caption);
        click();
        std::vector<std::string> expected{"click"};
        if (c.opened) expected.push_back("open " + *c.opened);
        EXPECT_EQ(events, expected);
        EXPECT_EQ(label->FontColor(), QColor(0, 0, 255));
    }
}

TEST_F(UrlLabel, PressShowsActiveColorAndReleasingElsewhereOpensNothing)
{
    label->setURL("http://example.com");
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(label->FontColor(), QColor(128, 0, 128));
    // (200, 60) lies outside the 150 by 20 label, so the release makes no click.
    QTest::mouseMove(label, QPoint(200, 60));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(200, 60));
    QCoreApplication::processEvents();
    EXPECT_EQ(label->FontColor(), QColor(0, 0, 255));
    EXPECT_TRUE(events.empty());

    QTest::mousePress(label, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(label->FontColor(), QColor(0, 0, 255)) << "only the left button";
    QTest::mouseRelease(label, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(events.empty());
}

TEST_F(UrlLabel, ColourComesBackWhenTheClickFails)
{
    label->setFontColor(Qt::darkGreen);
    label->setText("x");
    // The exception breaks off the click after the press has changed the colour; the label's own
    // dark green must come back, not the default blue.
    label->OnClick = [] { throw Exception("Click failed"); };
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(app.errors, std::vector<std::string>{"Click failed"});
    EXPECT_EQ(label->FontColor(), QColor(Qt::darkGreen));
    EXPECT_TRUE(events.empty());
}

TEST_F(UrlLabel, CopyFromTheRightClickMenuPutsTheCaptionOnTheClipboard)
{
    label->setURL("mailto:me@example.com");
    label->setText("me@example.com");
    QGuiApplication::clipboard()->clear();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(label, &event);
    ASSERT_EQ(QApplication::activePopupWidget(), label->CopyMenu());
    label->CopyMenu()->actions().front()->trigger();
    label->CopyMenu()->close();
    // The caption goes to the clipboard, not the URL, and using the menu counts as no click.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "me@example.com");
    EXPECT_TRUE(events.empty());
}

// QDesktopServices calls a handler by method name through the meta-object system, hence the
// invokable method, Q_OBJECT and the moc include at the end.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
    Q_INVOKABLE void open(const QUrl& url) { opened.push_back(url); }
};

TEST_F(UrlLabel, DefaultOpenerHandsTheTargetToTheDesktopLater)
{
    // Passes a copy, so TearDown still has an opener to restore.
    setUrlOpener(defaultOpener);
    UrlRecorder desktop;
    QDesktopServices::setUrlHandler("vantletest", &desktop, "open");
    label->setURL("vantletest://example/page");
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(desktop.opened.empty()) << "not while the click runs";
    QCoreApplication::processEvents();
    QDesktopServices::unsetUrlHandler("vantletest");
    EXPECT_EQ(desktop.opened, std::vector<QUrl>{QUrl("vantletest://example/page")});
}

} // namespace

#include "urllabel_test.moc"
