#pragma once
// The main window with the plot window up, ready for Save Plot: a 10 x 10
// chip map on a 100 mm wafer in a paint box of a chosen size.
#include <algorithm>
#include <filesystem>
#include <vector>

#include <QFileDialog>
#include <QLineEdit>

#include "app/confirmbox.h"
#include "app/savedialog.h"
#include "gif/notice.h"
#include "gif/progress.h"
#include "mainwindow.h"
#include "platform/inifile.h"
#include "tests/gif/giftesthelpers.h"

namespace vantle::test {

// Fills the dialog's file name field and presses Save, as a user does.
inline void typeFileName(QFileDialog* dialog, const QString& name)
{
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    static_cast<QDialog*>(dialog)->accept();
}

// Every file and folder below dir, sorted.
inline std::vector<std::filesystem::path> filesIn(const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class SavePlot : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        confirmationAnswers() = {};
    }
    void TearDown() override
    {
        confirmationAnswers() = {};
        MainWindow::TearDown();
    }

    void settingsWith(const std::string& extraLines)
    {
        writeSettings("ChipSizeX=10000\r\nChipSizeY=10000\r\nStepX=1000\r\nStepY=1000\r\n" + extraLines);
    }

    // Calculated and shown, the paint box laid out to the size and painted.
    void showPlot(QSize box = {199, 193})
    {
        start();
        form->ButtonCalc->click();
        form->BitBtnWafer->click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(plot.get()));
        // Without a frame the client area is square, and the layout leaves the box
        // 15 narrower and 21 less high.
        plot->resize(box.height() + 21, box.height() + 21);
        settle();
        ASSERT_EQ(plot->paintBoxSize(), box);
        ASSERT_EQ(plot->picture().size(), box);
        ASSERT_TRUE(form->BitBtnSavePlot->isEnabled());
    }

    // The plot shown first, then a count of the fixture's chip map drawn into it.
    void showThenCount()
    {
        settingsWith("");
        start();
        form->BitBtnWafer->click();
        form->ButtonCalc->click();
        settle();
    }

    std::string inFolder(const std::string& name) const { return (folder.path() / name).string(); }
    std::string folderWithSeparator() const { return folder.path().string() + "/"; }

    std::string lastDirectory() const
    {
        return IniFile(iniPath()).readString("Settings", "Last directory for writing", "<none>");
    }
};

} // namespace vantle::test
