/*
 * Checks the notice box: its title, text, button and cursor, and that the cursor in force before
 * it returns afterwards. A notice blocks until it is closed, so each test first queues an answer
 * on a ModalDriver, whose timer runs in the box's event loop and fills a SeenBox. The expectations
 * are checked once the notice has returned.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include "gif/notice.h"
#include "modaldriver.h"
#include "platform/application.h"
#include "ui/moreutil.h"

using namespace vantle;

namespace {

// Several defaults differ from what the tests expect, Critical for the icon and BlankCursor for
// the shape among them, so a box that was never seen cannot pass.
struct SeenBox {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::Critical;
    bool modal = false;
    bool onlyOk = false;
    int screenCursor = 0;
    Qt::CursorShape shownShape = Qt::BlankCursor;
};

// Answers the next message box with OK, noting how it looked.
void answerNoticeBox(test::ModalDriver& driver, SeenBox& seen)
{
    // The step holds a reference to seen, which must therefore live until the box is answered.
    // Clicking OK is what lets the blocked call return.
    driver.then<QMessageBox>([&seen](QMessageBox* box) {
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.modal = box->isModal();
        seen.onlyOk = box->buttons().size() == 1 && box->button(QMessageBox::Ok);
        seen.screenCursor = Application::instance().screenCursor();
        if (const QCursor* shown = QGuiApplication::overrideCursor()) seen.shownShape = shown->shape();
        box->button(QMessageBox::Ok)->click();
    });
}

class Notice : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedTitle_ = Application::instance().title();
        Application::instance().setTitle("Vantle!");
    }
    // Runs even after a failed assertion, so an hourglass or a test title does not carry over into
    // the next test.
    void TearDown() override
    {
        Application::instance().setScreenCursor(crDefault);
        Application::instance().setTitle(savedTitle_);
    }

private:
    std::string savedTitle_;
};

TEST_F(Notice, ShowsAPlainBoxWithTheArrowWhileTheHourglassIsUpAndPutsTheHourglassBack)
{
    Application::instance().setScreenCursor(crHourGlass);
    test::ModalDriver driver;
    SeenBox seen;
    answerNoticeBox(driver, seen);

    moreutil::ShowNotice("Warning: the bitmap color depth is more than 8 bits per pixel\r\n"
                         "This is now converted to 8 bits per pixel");

    EXPECT_EQ(driver.pending(), 0);
    EXPECT_EQ(seen.title, "Vantle!");
    // The line break goes in as CR LF and is shown as a plain LF.
    EXPECT_EQ(seen.text, "Warning: the bitmap color depth is more than 8 bits per pixel\n"
                         "This is now converted to 8 bits per pixel");
    EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.onlyOk);
    EXPECT_EQ(seen.screenCursor, crArrow);
    EXPECT_EQ(seen.shownShape, Qt::ArrowCursor);

    EXPECT_EQ(Application::instance().screenCursor(), crHourGlass);
    // Asserted, not just expected, because the next line dereferences it.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

TEST_F(Notice, WithTheNormalCursorUpTheArrowShowsAndNothingIsLeftOverridden)
{
    test::ModalDriver driver;
    SeenBox seen;
    answerNoticeBox(driver, seen);
    moreutil::ShowNotice("Plain");
    EXPECT_EQ(seen.text, "Plain");
    EXPECT_EQ(seen.shownShape, Qt::ArrowCursor);
    EXPECT_EQ(Application::instance().screenCursor(), crDefault);
    // The default cursor means no override at all, so a leftover arrow on Qt's override stack
    // would show here.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(Notice, InstalledIntoTheGifCodesHook)
{
    // The hook is a global function pointer: it is saved before the installation and put back
    // before the checks, so other tests find it unchanged.
    const TNoticeHandler saved = vantle::ShowNotice;
    moreutil::InstallShowNotice();
    test::ModalDriver driver;
    SeenBox seen;
    answerNoticeBox(driver, seen);
    vantle::ShowNotice("From the GIF code");
    vantle::ShowNotice = saved;
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_EQ(seen.text, "From the GIF code");
}

} // namespace
