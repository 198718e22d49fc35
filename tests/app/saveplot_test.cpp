/*
 * Drives the Save Plot button of the main window and compares the GIF it writes with the picture
 * the plot window shows. The SavePlot fixture brings both windows up; a test then queues the
 * answers for the dialogs, clicks, and looks at the file, the collected errors and the stored
 * directory. Answers have to be queued before the click, because the checks after it rely on the
 * whole save being over. Later tests watch the progress window through the global
 * ProgressCallback, and the last group uses blue pixels and a freshly painted reference to show
 * that chips of an outdated map stay out of both window and file.
 */
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include "app/stayontop.h"
#include "deadline.h"
#include "engine/calcstate.h"
#include "gif/gifmodel.h"
#include "gifcheck.h"
#include "modaldriver.h"
#include "platform/memorystream.h"
#include "plot/calcplot.h"
#include "plotdraw/plotrender.h"
#include "tests/gif/gifbuilder.h"
#include "saveplotfixture.h"
#include "scopedenv.h"
#include "textfile.h"
#include "ui/fmprogr.h"
#include "ui/progress.h"

using namespace vantle;
using vantle::test::ModalDriver;
using vantle::test::SavePlot;
using vantle::test::filesIn;
using vantle::test::typeFileName;
namespace fs = std::filesystem;

namespace {

// Returns the name in the dialog's file name field. Without such a field it gives a text no test
// expects, so the comparison fails with a readable message and no null pointer is followed.
QString offeredName(QFileDialog* dialog)
{
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    return edit ? edit->text() : QString("<no field>");
}

TEST_F(SavePlot, ThroughTheRealDialogTheFileHoldsThePaintBoxPixelForPixelAsGif)
{
    // The settings store the folder with a trailing separator, while the dialog reports its
    // directory without one. That is why the start directory is compared with the plain path below
    // and the stored directory with the path plus a slash.
    const fs::path maps = folder.path() / "maps";
    fs::create_directory(maps);
    settingsWith("Last directory for writing=" + maps.string() + "/\r\n");
    showPlot({199, 193});
    const QImage shown = plot->picture();
    test::NoticeRecorder notices;

    ModalDriver driver;
    QString startDir, suffix;
    QStringList filters;
    // Each flag starts at the opposite of what is expected, so a handler that did not run cannot
    // pass for a correct dialog.
    bool saving = false, ownDialog = false, asksOverwrite = true;
    driver.then<QFileDialog>([&](QFileDialog* dialog) {
        startDir = dialog->directory().absolutePath();
        suffix = dialog->defaultSuffix();
        filters = dialog->nameFilters();
        saving = dialog->acceptMode() == QFileDialog::AcceptSave;
        ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
        asksOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        // No extension; and no folder of that name in the working directory, which Qt consults.
        typeFileName(dialog, "wafermap");
    });
    form->BitBtnSavePlot->click();

    EXPECT_EQ(driver.pending(), 0);
    EXPECT_TRUE(driver.unexpected().empty()) << driver.unexpected().front();
    EXPECT_EQ(startDir.toStdString(), maps.string());
    EXPECT_EQ(suffix, "gif");
    EXPECT_EQ(filters, QStringList{"Graphic Image (*.gif)"});
    EXPECT_TRUE(saving);
    EXPECT_TRUE(ownDialog);
    EXPECT_FALSE(asksOverwrite);
    EXPECT_TRUE(errors.empty()) << errors.front();

    // The name was typed without an extension; the dialog's default suffix turns it into
    // wafermap.gif.
    const std::string written = (maps / "wafermap.gif").string();
    EXPECT_EQ(form->plotFileName(), written);
    ASSERT_TRUE(fs::exists(written));
    test::expectGifShows(written, shown);
    EXPECT_TRUE(notices.messages.empty()) << "a picture of the screen is written without the colour-depth warning";
    EXPECT_EQ(lastDirectory(), maps.string() + "/");
}

// Two clicks meet three dialogs in this order: the file dialog that picks the old file, the
// question that is answered No, and the second save's file dialog, which is cancelled after its
// folder and offered name have been read.
TEST_F(SavePlot, ThroughTheRealDialogsAnExistingFileAnsweredNoStaysAndItsFolderIsOfferedNextTime)
{
    const fs::path maps = folder.path() / "maps";
    fs::create_directory(maps);
    const std::string old = (maps / "old.gif").string();
    std::ofstream(old) << "old bytes";
    settingsWith("");
    showPlot();

    ModalDriver driver;
    QString title, question;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QString nextStartDir, nextOffered;
    driver
        .then<QFileDialog>([&](QFileDialog* dialog) { typeFileName(dialog, QString::fromStdString(old)); })
        .then<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            question = box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            box->button(QMessageBox::No)->click();
        })
        .then<QFileDialog>([&](QFileDialog* dialog) {
            nextStartDir = dialog->directory().absolutePath();
            nextOffered = offeredName(dialog);
            dialog->reject();
        });

    form->BitBtnSavePlot->click();
    EXPECT_EQ(title, "Confirm");
    EXPECT_EQ(question.toStdString(), "File " + old + " already exists, overwrite?");
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
    // The exact bytes are compared, since a file that was emptied or rewritten would still exist
    // under this name.
    EXPECT_EQ(test::readFile(old), std::vector<uint8_t>({'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'}));
    EXPECT_EQ(lastDirectory(), maps.string() + "/") << "stored although nothing was written";

    form->BitBtnSavePlot->click();  // cancelled
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_TRUE(driver.unexpected().empty()) << driver.unexpected().front();
    EXPECT_EQ(nextStartDir.toStdString(), maps.string());
    EXPECT_EQ(nextOffered, "old.gif");
    EXPECT_EQ(lastDirectory(), maps.string() + "/");
    // The old file is the one entry in the folder, so neither the refused save nor the cancelled
    // one left a temporary file behind.
    EXPECT_EQ(filesIn(maps), std::vector<fs::path>{old});
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SavePlot, CancelWritesNothingAndStoresNothingButKeepsTheGifObject)
{
    settingsWith("");
    showPlot();
    // Listing taken with the plot already up, so a difference afterwards can come from the
    // cancelled save alone.
    const auto before = filesIn(folder.path());
    // An empty answer stands for a cancelled dialog. The GIF object is still there afterwards
    // although no file name was set.
    form->SaveDialog->answerNext(std::nullopt);
    form->BitBtnSavePlot->click();
    EXPECT_EQ(form->SaveDialog->answersPending(), 0);
    EXPECT_EQ(filesIn(folder.path()), before);
    EXPECT_EQ(lastDirectory(), "<none>");
    EXPECT_EQ(form->plotFileName(), "");
    EXPECT_NE(form->plotGif(), nullptr);
    EXPECT_TRUE(errors.empty());
}

// Saves into one folder, then opens the dialog a second time and cancels it, just to see which
// directory it is given. The first dialog gets the directory from the settings, the second the one
// the first save stored.
TEST_F(SavePlot, DirectoryComesFromTheSettingsAndIsStoredWithItsSeparatorForTheNextDialog)
{
    settingsWith("Last directory for writing=/somewhere/else/\r\n");
    showPlot();
    const fs::path maps = folder.path() / "maps";
    fs::create_directory(maps);

    form->SaveDialog->answerNext((maps / "a.gif").string());
    form->BitBtnSavePlot->click();
    EXPECT_EQ(form->SaveDialog->InitialDir, "/somewhere/else/");
    EXPECT_EQ(lastDirectory(), maps.string() + "/");

    form->SaveDialog->answerNext(std::nullopt);
    form->BitBtnSavePlot->click();
    EXPECT_EQ(form->SaveDialog->InitialDir, maps.string() + "/");
    EXPECT_TRUE(fs::exists(maps / "a.gif"));
    EXPECT_TRUE(errors.empty());
}

// The installed program keeps the directory with the user's settings.
TEST_F(SavePlot, WhereTheProgramsFolderCannotBeWrittenTheDirectoryGoesToTheUsersSettings)
{
    // A plain file takes the place of the program's folder. Nothing can be created below a file,
    // whoever runs the test, whereas permission bits would not stop root.
    test::writeFile(folder.path() / "file", "");
    setExecutablePathForTesting((folder.path() / "file" / "vantle").string());
    const test::ScopedEnv config("XDG_CONFIG_HOME", (folder.path() / "config").string());
    showPlot();
    form->SaveDialog->answerNext(inFolder("a.gif"));
    form->BitBtnSavePlot->click();
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(fs::exists(folder.path() / "a.gif"));
    EXPECT_EQ(IniFile((folder.path() / "config/vantle/vantle.ini").string())
                  .readString("Settings", "Last directory for writing", "<none>"),
              folderWithSeparator());
}

// Three saves under one name: the first finds no file and asks nothing, the second is answered No,
// the third Yes. The list of questions is not emptied in between, so the two equal entries at the
// end belong to the second and third save.
TEST_F(SavePlot, ANewFileIsWrittenWithoutAQuestionAndAnExistingOneOnlyAfterYes)
{
    settingsWith("");
    showPlot();
    const QImage shown = plot->picture();
    const std::string name = inFolder("plot.gif");

    form->SaveDialog->answerNext(name);
    form->BitBtnSavePlot->click();
    EXPECT_TRUE(confirmationAnswers().asked.empty());
    test::expectGifShows(name, shown);

    // The temporary stream is destroyed at the end of the statement, so the five bytes are in the
    // file before the click looks at it.
    std::ofstream(name) << "stale";
    confirmationAnswers().answers = {false};
    form->SaveDialog->answerNext(name);
    form->BitBtnSavePlot->click();
    // Five bytes are the length of the word stale: the refused save left the file as it was.
    EXPECT_EQ(test::readFile(name).size(), 5u);

    confirmationAnswers().answers = {true};
    form->SaveDialog->answerNext(name);
    form->BitBtnSavePlot->click();
    const std::string question = "Confirm: File " + name + " already exists, overwrite?";
    EXPECT_EQ(confirmationAnswers().asked, std::vector<std::string>({question, question}));
    test::expectGifShows(name, shown);
    EXPECT_EQ(lastDirectory(), folderWithSeparator());
    EXPECT_TRUE(errors.empty());
}

// Grid lines at every pixel leave one colour on the whole picture.
TEST_F(SavePlot, APictureOfOneColourIsSaved)
{
    // Chips of 100 um on a 100 mm wafer make 1000 columns in a box 199 pixels wide, about five to
    // a pixel, so no pixel is left between the grid lines.
    writeSettings("ChipSizeX=100\r\nChipSizeY=100\r\nStepX=100\r\nStepY=100\r\n");
    showPlot();
    const QImage shown = plot->picture();
    // Checks the premise first: the picture must equal an image of the same size filled with its
    // own first pixel. Both sides are in the same format, as images of different formats do not
    // compare equal.
    ASSERT_EQ(shown.convertToFormat(QImage::Format_RGB32), [&] {
        QImage solid(shown.size(), QImage::Format_RGB32);
        solid.fill(shown.pixel(0, 0));
        return solid;
    }());
    const std::string name = inFolder("solid.gif");
    form->SaveDialog->answerNext(name);
    form->BitBtnSavePlot->click();
    EXPECT_TRUE(errors.empty()) << errors.front();
    test::expectGifShows(name, shown);
    // A GIF colour table has at least two entries, so a single colour still gives a table of two.
    EXPECT_EQ(test::decodeWithGiflib(test::readFile(name)).globalColors.size(), 2u);
}

// The folder in the name does not exist, so creating the file fails. The directory is not stored
// then, unlike after a No to the overwrite question, but the form keeps the name that was tried
// and the cursor is the default one again.
TEST_F(SavePlot, AFileThatCannotBeCreatedIsReportedAndTheDirectoryNotStored)
{
    settingsWith("");
    showPlot();
    const std::string name = inFolder("missing/plot.gif");
    form->SaveDialog->answerNext(name);
    form->BitBtnSavePlot->click();
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot create file " + name + ": No such file or directory"});
    EXPECT_EQ(lastDirectory(), "<none>");
    EXPECT_EQ(form->plotFileName(), name);
    EXPECT_EQ(Application::instance().screenCursor(), crDefault);

    // The program goes on: the next save works.
    form->SaveDialog->answerNext(inFolder("plot.gif"));
    form->BitBtnSavePlot->click();
    // Still the one error of the failed save: the second save added none.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(fs::exists(inFolder("plot.gif")));
}

// A FIFO nobody reads is reported at once; the window never waits for a reader.
TEST_F(SavePlot, AFifoWithoutAReaderIsReportedNotWaitedFor)
{
    // Set up before the first call that could block, so a save that waited for a reader would not
    // hang the whole test run.
    const test::Deadline deadline;
    settingsWith("");
    showPlot();
    const std::string name = inFolder("plot.gif");
    ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
    form->SaveDialog->answerNext(name);
    form->BitBtnSavePlot->click();
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot create file " + name + ": a pipe with no reader"});
    // The path is still a pipe, so the failed save did not put a regular file in its place.
    EXPECT_TRUE(fs::is_fifo(name));
}

// A link to a file not yet made: the file it names is made, the link stays.
TEST_F(SavePlot, ALinkToAMissingFileMakesThatFile)
{
    settingsWith("");
    showPlot();
    const std::string link = inFolder("latest.gif");
    // The target is a relative name and is resolved from the link's own folder, not from the
    // working directory.
    fs::create_symlink("plot.gif", link);
    form->SaveDialog->answerNext(link);
    form->BitBtnSavePlot->click();
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Looks at the link itself, not at what it points to. A save that renamed a finished file onto
    // this path would replace the link and fail here.
    EXPECT_TRUE(fs::is_symlink(link));
    test::expectGifShows(inFolder("plot.gif"), plot->picture());
}

// Root writes into any folder, but no temporary name longer than the
// folder allows fits beside such a file: it is written in place.
TEST_F(SavePlot, AFileWithoutRoomForATemporaryOneBesideItIsReplacedInPlace)
{
    settingsWith("");
    showPlot();
    const long nameMax = pathconf(folder.path().c_str(), _PC_NAME_MAX);
    // The name fills the limit exactly: with a limit of 255 it is 251 letters and the four
    // characters of the extension. A longer temporary name made from it is refused by the file
    // system.
    const std::string name = inFolder(std::string(size_t(nameMax) - 4, 'p') + ".gif");
    std::ofstream(name) << "stale";
    // The file exists already, so the save asks, and the Yes has to be queued.
    confirmationAnswers().answers = {true};
    form->SaveDialog->answerNext(name);
    form->BitBtnSavePlot->click();
    EXPECT_TRUE(errors.empty()) << errors.front();
    test::expectGifShows(name, plot->picture());
}

TEST_F(SavePlot, AnUnreadableSettingsFileStaysAsItWasAndThePlotIsStillSaved)
{
    // One character more than the longest line IniFile accepts, before the key is even counted, so
    // reading the settings fails.
    settingsWith("Last directory for writing=" + std::string(IniFile::kMaxLine + 1, 'd') + "\r\n");
    // Taken before the program starts, so a rewrite at start-up would be noticed as well as one by
    // the save.
    const std::vector<uint8_t> stored = test::readFile(iniPath());
    showPlot();
    ASSERT_EQ(errors.size(), 1u);  // at start-up
    const std::string name = inFolder("plot.gif");
    form->SaveDialog->answerNext(name);
    form->BitBtnSavePlot->click();
    // The count stays at the one error from start-up: the save neither reports the file again nor
    // fails because the directory cannot be stored in it.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(form->SaveDialog->InitialDir, "");
    test::expectGifShows(name, plot->picture());
    EXPECT_EQ(test::readFile(iniPath()), stored);
}

// Two saves with a resize in between. The second file has to hold the larger picture, and the form
// has to hold another GIF object than after the first save.
TEST_F(SavePlot, EverySaveTakesTheCurrentPictureIntoANewGifObject)
{
    settingsWith("");
    showPlot();
    form->SaveDialog->answerNext(inFolder("first.gif"));
    form->BitBtnSavePlot->click();
    const TGifFile* first = form->plotGif();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->SubImages.size(), 1u);

    plot->resize(250, 250);
    // The resize alone does not redraw the picture. The events have to run first, and the size
    // check below makes sure that they did.
    QTest::qWait(1);
    MainWindow::settle();
    const QImage shown = plot->picture();
    ASSERT_EQ(plot->paintBoxSize(), shown.size());
    ASSERT_NE(shown.size(), QSize(204, 193));
    form->SaveDialog->answerNext(inFolder("second.gif"));
    form->BitBtnSavePlot->click();
    // The old pointer is only compared here, not followed, as its object need not outlive the
    // second save.
    EXPECT_NE(form->plotGif(), first);
    test::expectGifShows(inFolder("second.gif"), shown);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SavePlot, APictureNotYetRedrawnForALargerBoxIsTakenAsShownOverTheWindowColour)
{
    settingsWith("");
    showPlot({199, 193});
    const QImage old = plot->picture();
    plot->resize(250, 250);  // laid out at once, drawn anew when the event loop runs
    // The layout takes 15 from the width and 21 from the height of the 250 x 250 window, which
    // gives 235 x 229. The picture still has its old size, and this gap between box and picture is
    // what the test needs.
    ASSERT_EQ(plot->paintBoxSize(), QSize(235, 229));
    ASSERT_EQ(plot->picture().size(), old.size());

    form->SaveDialog->answerNext(inFolder("plot.gif"));
    form->BitBtnSavePlot->click();
    // Builds the expected image by hand: the whole new box in the window colour, then the old 199
    // x 193 picture copied pixel by pixel into the top left corner.
    QImage shown(235, 229, QImage::Format_RGB32);
    shown.fill(plot->palette().color(QPalette::Window));
    for (int y = 0; y < old.height(); ++y)
        for (int x = 0; x < old.width(); ++x) shown.setPixel(x, y, old.pixel(x, y));
    test::expectGifShows(inFolder("plot.gif"), shown);
}

// The dialog is cancelled on purpose: the window must be back to normal even when no file follows.
// The flag is read from the native window, where StayOnTop sets it.
TEST_F(SavePlot, ThePlotWindowIsANormalShownWindowAgainAfterItsPictureIsTaken)
{
    settingsWith("");
    showPlot();
    form->SaveDialog->answerNext(std::nullopt);
    form->BitBtnSavePlot->click();
    EXPECT_TRUE(plot->isVisible());
    ASSERT_NE(plot->windowHandle(), nullptr);
    EXPECT_FALSE(plot->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

// Covers the guard by itself on a bare widget. The native window exists once the widget has been
// shown, so the test waits for it before asking for its flags; the inner block then ends the
// guard's life at a known point.
TEST(StayOnTop, KeepsTheWindowAboveOthersOnlyWhileItLivesAndLeavesItShown)
{
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    {
        const StayOnTop onTop(window);
        EXPECT_TRUE(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(window.isVisible());
    }
    EXPECT_FALSE(window.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
}

// What one progress call left behind: the fraction passed in, and the visibility and percentage of
// the progress window read after the default handler had dealt with it.
struct Report {
    float fraction;
    bool visible;
    int percent;
};

TEST_F(SavePlot, TheProgressWindowFollowsTheConversionRowsAndThenTheEncoding)
{
    settingsWith("");
    showPlot({199, 193});
    // The callback is global and the one set below refers to local variables, so the old one has
    // to be back before the first ASSERT that could leave the test.
    const TProgressCallback saved = ProgressCallback;
    std::vector<Report> reports;
    ProgressCallback = [&](float fraction) {
        // The default handler runs first, so the values recorded next show the effect of this very
        // call.
        DefaultProgressHandler(fraction);
        reports.push_back({fraction, ProgressForm->isVisible(), ProgressForm->Gauge1->Progress()});
    };
    form->SaveDialog->answerNext(inFolder("plot.gif"));
    form->BitBtnSavePlot->click();
    ProgressCallback = saved;
    ASSERT_TRUE(errors.empty()) << errors.front();

    // Two runs, each ending with the one report that hides the window.
    std::vector<std::vector<Report>> runs(1);
    // Splits the flat list into runs. A report that finds the window hidden closes its run and
    // opens an empty one, so two complete runs leave three entries with the last one empty.
    for (const Report& r : reports) {
        runs.back().push_back(r);
        if (!r.visible) runs.emplace_back();
    }
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs.back().empty());
    const std::vector<Report>& conversion = runs[0];
    const std::vector<Report>& encoding = runs[1];
    // The 193 rows of the picture and the opening 0 make 194 reports.
    ASSERT_EQ(conversion.size(), 193u + 1) << "0, then once per row";
    ASSERT_GE(encoding.size(), 2u);
    for (const auto* run : {&conversion, &encoding}) {
        EXPECT_EQ(run->front().fraction, 0.0f);
        EXPECT_TRUE(run->front().visible);
        EXPECT_EQ(run->front().percent, 0);
        EXPECT_EQ(run->back().fraction, 1.0f);
        // Goes from the second report to the last but one: the first has no predecessor, and the
        // last is the one that hides the window.
        for (size_t k = 1; k + 1 < run->size(); ++k) {
            const Report& r = (*run)[k];
            EXPECT_TRUE(r.visible) << k;
            EXPECT_GE(r.percent, (*run)[k - 1].percent) << k;
        }
    }
    // Report 0 is the opening one, so index and row agree: 97 / 193 = 0.503 gives 50, and 192 /
    // 193 = 0.995 is cut to 99. The closing 1.0 hides the window without moving the gauge to 100.
    EXPECT_EQ(conversion[97].percent, 50) << "row 97 of 193";
    EXPECT_EQ(conversion[192].percent, 99);
    EXPECT_EQ(conversion.back().percent, 99) << "hidden with its last value";
    EXPECT_FALSE(ProgressForm->isVisible());
}

// The window has no buttons of its own: an operation that fails must not
// leave it on the screen.
TEST_F(SavePlot, TheProgressWindowHidesWhenAnOperationEndsByAnError)
{
    // 300 rows of 2 pixels, decoded with a report per row; a code beyond the
    // table after row 250 ends it.
    std::vector<std::pair<int, int>> codes = test::literalCodes(std::vector<uint8_t>(500, 1), 2);
    const int width = codes.back().second;
    // Replaces the last code with the highest one its width can hold, all bits set; a width of 9,
    // for example, gives 511. The width stays the same, so the codes before it are still read
    // correctly.
    codes.back() = {(1 << width) - 1, width};
    test::GifBytes gif;
    gif.header().screen(2, 300, 0x81).colors(test::rampColors(2)).descriptor(0, 0, 2, 300)
        .data(2, test::packCodes(codes)).trailer();

    const TProgressCallback saved = ProgressCallback;
    std::vector<bool> shown;
    ProgressCallback = [&](float fraction) {
        DefaultProgressHandler(fraction);
        shown.push_back(ProgressForm->isVisible());
    };
    MemoryStream stream;
    stream.write(gif.bytes.data(), int64_t(gif.bytes.size()));
    TGifFile file;
    std::string error;
    // The exception is caught here so that the old callback is restored on the failing path too,
    // before the checks.
    try {
        file.LoadFromStream(stream);
    } catch (const std::exception& e) {
        error = e.what();
    }
    ProgressCallback = saved;
    EXPECT_EQ(error, "Bad code");
    ASSERT_GE(shown.size(), 250u);
    // The window was visible at the 250th report, so finding it hidden at the end means that the
    // error hid it and not that it had never been shown.
    EXPECT_TRUE(shown[249]);
    EXPECT_FALSE(ProgressForm->isVisible());
}

// Nests one save inside another. Both take the same unchanged picture, so each file must show it
// in full; a shared GIF object would let the inner save spoil the outer one.
TEST_F(SavePlot, ASecondSavePlotDuringASaveLeavesTheRunningOneItsOwnGifObject)
{
    settingsWith("");
    showPlot();
    const QImage shown = plot->picture();
    const TProgressCallback saved = ProgressCallback;
    // The test recognises the running save by the visible progress window, and this is the handler
    // that shows it.
    ProgressCallback = DefaultProgressHandler;
    // Two answers are queued because each of the two saves opens a dialog.
    form->SaveDialog->answerNext(inFolder("outer.gif"));
    form->SaveDialog->answerNext(inFolder("inner.gif"));
    bool ranDuringOuter = false;
    // Arrives with the first progress report of the outer save, as a click would.
    QTimer::singleShot(0, form.get(), [&] {
        // Recorded before the inner click: the progress window is up and the outer file is not
        // there yet, which proves that the two saves overlap.
        ranDuringOuter = ProgressForm && ProgressForm->isVisible() && !fs::exists(inFolder("outer.gif"));
        form->BitBtnSavePlot->click();
    });
    form->BitBtnSavePlot->click();
    ProgressCallback = saved;

    EXPECT_TRUE(ranDuringOuter);
    EXPECT_TRUE(errors.empty()) << errors.front();
    test::expectGifShows(inFolder("inner.gif"), shown);
    test::expectGifShows(inFolder("outer.gif"), shown);
}

} // namespace

namespace {

// What the plot of the current state and map draws in a box of this size.
QImage currentPlot(const TWaferForm& plot)
{
    QImage image(plot.paintBoxSize(), QImage::Format_RGB32);
    const QColor window = plot.palette().color(QPalette::Window);
    image.fill(window);
    TCalcState& s = CalcState;
    // The flag is saved and put back around the painting, so that asking for a reference does not
    // change whether the form takes the map as outdated.
    const bool stale = s.ClearPlot;
    paintWaferPlot(image, window, plotContent(s), [] {});
    s.ClearPlot = stale;
    return image;
}

// Tells whether chips are drawn: pure blue is looked for as their mark, and one such pixel is
// enough. An empty picture gives false, so callers first make sure that there is a picture with
// chips to compare with.
bool anyBlue(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == qRgb(0, 0, 255)) return true;
    return false;
}

} // namespace

// The map of a count made while the plot was hidden belongs to the chip size
// of that count: neither the window nor the file may show it on a new grid.
TEST_F(SavePlot, AMapCountedWhileHiddenNeverShowsOnTheGridOfANewChipSize)
{
    settingsWith("");
    start();
    // Fills the map for chips of 10000 um while the plot is hidden. The change to 5000 afterwards
    // makes that map outdated before it has been drawn once.
    form->ButtonCalc->click();
    settle();
    form->SEChipSizeX->setValue(5000);
    settle();
    form->BitBtnWafer->click();
    // Saved before the event loop has painted the shown window, and after.
    for (const char* name : {"at-once.gif", "settled.gif"}) {
        SCOPED_TRACE(name);
        form->SaveDialog->answerNext(inFolder(name));
        form->BitBtnSavePlot->click();
        EXPECT_TRUE(CalcState.ClearPlot);
        EXPECT_FALSE(anyBlue(plot->picture()));
        test::expectGifShows(inFolder(name), plot->picture());
        // Ends the first pass by letting the paint happen, which makes the second pass the settled
        // case.
        settle();
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(SavePlot, ACountForTheCurrentGridMakesTheHiddenPlotCurrent)
{
    settingsWith("");
    start();
    form->SEChipSizeX->setValue(5000);  // stale while hidden ...
    form->ButtonCalc->click();          // ... and current again
    settle();
    form->BitBtnWafer->click();
    settle();
    EXPECT_TRUE(anyBlue(plot->picture()));
    EXPECT_EQ(plot->picture(), currentPlot(*plot));

    // An offset moves the grid on the wafer: the old map no longer fits it.
    form->SEOffsetX->setValue(2500);
    settle();
    EXPECT_FALSE(anyBlue(plot->picture()));
    form->ButtonCalc->click();
    settle();
    EXPECT_TRUE(anyBlue(plot->picture()));
    EXPECT_EQ(plot->picture(), currentPlot(*plot));
    EXPECT_TRUE(errors.empty());
}

// Once the plot has shown a stale map as such, a later paint (the user drags
// the plot larger, a window manager frames it) must not bring the old chips
// back on the new grid: only a count for the current grid does.
TEST_F(SavePlot, AStaleMapStaysOffThePlotThroughEveryPaintUntilACount)
{
    showThenCount();
    // Chips have to be visible at first; without this the checks for their absence would pass on
    // an empty plot.
    ASSERT_TRUE(anyBlue(plot->picture()));

    form->SEChipSizeX->setValue(5000);
    settle();
    ASSERT_FALSE(anyBlue(plot->picture()));
    // A change of size forces a new paint with the outdated map still in memory.
    plot->resize(plot->width() + 40, plot->height() + 40);
    settle();
    EXPECT_FALSE(anyBlue(plot->picture()));
    form->BitBtnWafer->click();  // hidden and shown again
    form->BitBtnWafer->click();
    settle();
    EXPECT_FALSE(anyBlue(plot->picture()));
    form->SaveDialog->answerNext(inFolder("stale.gif"));
    form->BitBtnSavePlot->click();
    test::expectGifShows(inFolder("stale.gif"), plot->picture());
    EXPECT_FALSE(anyBlue(plot->picture()));

    form->ButtonCalc->click();
    settle();
    EXPECT_TRUE(anyBlue(plot->picture()));
    EXPECT_EQ(plot->picture(), currentPlot(*plot));
    EXPECT_TRUE(errors.empty());
}

// Minimised, the plot does not paint, but Save Plot is still there: the file
// must not hold the chips of the map before the inputs changed.
TEST_F(SavePlot, APlotMinimisedWhileTheMapWentStaleSavesNoOldChips)
{
    showThenCount();
    ASSERT_TRUE(anyBlue(plot->picture()));
    plot->showMinimized();
    settle();
    // Without a window that is really minimised the plot would repaint as usual and the test would
    // show nothing.
    ASSERT_TRUE(plot->isMinimized());
    form->SEChipSizeX->setValue(5000);
    settle();
    form->SaveDialog->answerNext(inFolder("minimised.gif"));
    form->BitBtnSavePlot->click();
    EXPECT_FALSE(anyBlue(plot->picture()));
    // Although the plot was minimised, its picture after the save is the one the current state
    // gives, so the save brought it up to date.
    EXPECT_EQ(plot->picture(), currentPlot(*plot));
    test::expectGifShows(inFolder("minimised.gif"), plot->picture());
    EXPECT_TRUE(errors.empty());
}

// The search moves the offsets without refilling the map until it ends: a
// paint meanwhile (the plot dragged larger) must not draw the map of the old
// offsets on the moved grid.
TEST_F(SavePlot, APaintDuringASearchShowsNoChipsOfTheOffsetsBefore)
{
    showThenCount();
    ASSERT_TRUE(anyBlue(plot->picture()));

    QImage during;
    int32_t offsetX = 0;
    // With an interval of 0 this timer fires whenever the search lets events run, and the pump
    // interval of 0 set below makes it do so as often as it can. The handler thereby runs in the
    // middle of the search.
    QTimer inPump;
    inPump.setInterval(0);
    int pumps = 0;
    QObject::connect(&inPump, &QTimer::timeout, [&] {
        if (++pumps != 5) return;  // line 4 moved the offsets to the best, (3000, 3000)
        inPump.stop();
        offsetX = CalcState.OffsetX;
        // The larger size and the direct call force a paint while the search is still busy; its
        // picture is copied at once, before the search can draw a new one.
        plot->resize(plot->width() + 40, plot->height() + 40);
        plot->PaintBoxWaferPaint();
        during = plot->picture();
    });
    Application::instance().setPumpInterval(std::chrono::milliseconds(0));
    inPump.start();
    form->ButtonOptimize->click();
    // Guards the check for blue: had the fifth call not come, the copied picture would be empty
    // and would pass without proof. The offset that is not zero shows that the grid had already
    // moved.
    ASSERT_EQ(pumps, 5);
    ASSERT_NE(offsetX, 0);
    EXPECT_FALSE(anyBlue(during));

    settle();
    EXPECT_EQ(CalcState.RunState, OptimizeDone);
    EXPECT_TRUE(anyBlue(plot->picture()));
    EXPECT_EQ(plot->picture(), currentPlot(*plot));
    EXPECT_TRUE(errors.empty());
}

// A Calculate for another chip size, clicked while the plot is still drawing,
// refills the map under that paint: its picture would show the new map's chips
// on the old grid. Only whole pictures, the old one or the new, are ever shown.
TEST_F(SavePlot, ACountDuringAPaintNeverShowsTheNewMapOnTheOldGrid)
{
    start();  // 1000 um chips: a paint pumps after each of 100 columns
    form->BitBtnWafer->click();
    form->ButtonCalc->click();
    settle();
    // The complete picture of the first count, one of the two that may appear from here on.
    const QImage before = plot->picture();
    ASSERT_TRUE(anyBlue(before));

    std::vector<QImage> shown;
    bool counted = false;
    int pumps = 0;
    QTimer inPump;
    inPump.setInterval(0);
    // The 30th call comes with the paint part of the way through its 100 columns and starts a
    // count for chips of 700 um. Recording begins once that count has returned, and the cache key
    // keeps a picture that has not changed from being stored again.
    QObject::connect(&inPump, &QTimer::timeout, [&] {
        if (++pumps == 30) {
            form->SEChipSizeX->setValue(700);
            form->SEChipSizeY->setValue(700);
            form->ButtonCalc->click();
            counted = true;
        } else if (counted && (shown.empty() || shown.back().cacheKey() != plot->picture().cacheKey())) {
            shown.push_back(plot->picture());
        }
    });
    Application::instance().setPumpInterval(std::chrono::milliseconds(0));
    inPump.start();
    plot->PaintBoxWaferPaint();
    inPump.stop();
    ASSERT_TRUE(counted);
    // Painted from the state after the new count, so it is the other picture that may appear.
    const QImage after = currentPlot(*plot);
    EXPECT_EQ(plot->picture(), after);
    for (const QImage& picture : shown) EXPECT_TRUE(picture == before || picture == after);
    EXPECT_TRUE(errors.empty());
}
