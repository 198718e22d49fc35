// A process of its own: the user's folders are a fresh folder before Qt first
// looks them up, so that whatever Qt would keep there shows.
#include <cstdlib>
#include <memory>

#include <QApplication>

#include "modaldriver.h"
#include "saveplotfixture.h"

using namespace vantle;
using vantle::test::filesIn;
using vantle::test::ModalDriver;
using vantle::test::SavePlot;
namespace fs = std::filesystem;

namespace {

std::unique_ptr<test::TempFolder> home;

// The program writes its settings file, its log and the GIF files the user
// names; the file dialog's own history is none of them.
TEST_F(SavePlot, ThroughTheRealDialogNothingIsLeftBeyondTheProgramsOwnFiles)
{
    settingsWith("Last directory for writing=" + folderWithSeparator() + "\r\n");
    showPlot();
    ModalDriver driver;
    driver.then<QFileDialog>([](QFileDialog* dialog) { test::typeFileName(dialog, "map"); });
    form->BitBtnSavePlot->click();
    ASSERT_EQ(driver.pending(), 0);
    ASSERT_TRUE(errors.empty()) << errors.front();
    // The dialog goes with the window; Qt would write its history then.
    form.reset();
    plot.reset();
    EXPECT_EQ(filesIn(home->path()), std::vector<fs::path>{});
    EXPECT_EQ(filesIn(folder.path()), (std::vector<fs::path>{folder.path() / "map.gif", folder.path() / "vantle.ini"}));
}

} // namespace

int main(int argc, char** argv)
{
    home = std::make_unique<test::TempFolder>();
    const fs::path h = home->path();
    ::setenv("HOME", h.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) ::unsetenv(name);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    home.reset();
    return result;
}
