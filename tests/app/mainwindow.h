/*
 * Drives both windows through their own controls. SetUp() clears the global CalcState and
 * redirects the executable path and the error display, and TearDown() puts them back, so one test
 * does not colour the next. A test writes its settings first, then calls start(), works the
 * controls and calls settle() so that queued events take effect before it checks anything.
 */
#pragma once
// The real main window and plot window, headless, with the settings and log
// files in a folder of the test's own and errors recorded instead of shown.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/radiogroup.h"
#include "app/tlabel.h"
#include "app/vantleform.h"
#include "engine/calcstate.h"
#include "platform/application.h"
#include "platform/apppath.h"
#include "plot/waferform.h"
#include "tempfolder.h"
#include "tests/engine/enginestate.h"
#include "ui/gauge.h"
#include "ui/orvspinedit.h"

namespace vantle::test {

inline const QColor kNavy(0, 0, 128);
inline const QColor kRed(255, 0, 0);

// The engine's own reset runs first, then the fields set below are cleared as well; CalcState is
// global and would otherwise carry texts and flags into the next test.
inline void resetWholeCalcState()
{
    testing::resetCalcState();
    auto& s = CalcState;
    s.ChipArea = 0;
    s.ChipRatio = 0;
    s.EffectiveWaferAreaText.clear();
    s.EffectiveWaferSizeText.clear();
    s.OffsetCenterText.clear();
    s.OptPointsText.clear();
    s.ClearPlot = false;
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetWholeCalcState();
        setExecutablePathForTesting((folder.path() / "vantle").string());
        // The handler captures this, so it must be replaced before the fixture dies.
        previousDisplay_ = Application::instance().setErrorDisplay(
            [this](const std::string&, const std::string& message) { errors.push_back(message); });
    }

    void TearDown() override
    {
        // The form holds a raw pointer to the plot and therefore goes first. Left to the members'
        // destructors, the plot, declared later, would go first.
        form.reset();
        plot.reset();
        Application::instance().setErrorDisplay(previousDisplay_);
        // Tests may set the interval to 0 to pump at every chance.
        Application::instance().setPumpInterval(std::chrono::milliseconds(5));
        setExecutablePathForTesting("");
        resetWholeCalcState();
    }

    void writeSettings(const std::string& lines)
    {
        // Replaces the whole file. Binary mode keeps the line ends as given, and the temporary
        // stream closes the file before the method returns.
        std::ofstream(iniPath(), std::ios::binary) << "[Settings]\r\n" << lines;
    }

    // Program entry: the main window, then the plot window hidden; shown.
    void start()
    {
        form = std::make_unique<TVantleForm>();
        plot = std::make_unique<TWaferForm>();
        form->attachPlot(plot.get());
        form->show();
        settle();
    }

    static void settle()
    {
        // Several rounds, because handling one event can post another, such as a repaint after a
        // resize.
        for (int k = 0; k < 3; ++k) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
        }
    }

    // Replaces the text and types the keys one by one, as a user does.
    static void type(TOrvSpinEdit* edit, const QString& keys)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, keys);
    }

    static std::string text(const QLineEdit* edit) { return edit->text().toStdString(); }
    static std::string text(const TLabel* label) { return label->text().toStdString(); }
    static QColor colour(const TLabel* label) { return label->FontColor(); }

    bool commandsEnabled() const { return form->ButtonCalc->isEnabled() && form->ButtonOptimize->isEnabled(); }
    // Not the negation of commandsEnabled(): with just one button enabled both are false.
    bool commandsDisabled() const { return !form->ButtonCalc->isEnabled() && !form->ButtonOptimize->isEnabled(); }

    void pickWaferSize(int item) { form->RadioGroupWaferSize->button(item)->click(); }

    // Geometry of the engine's examples: 100 mm, no edge loss, square chips.
    void useChips(int32_t chipUm, int32_t stepUm)
    {
        form->SEChipSizeX->setValue(chipUm);
        form->SEChipSizeY->setValue(chipUm);
        form->SEStepX->setValue(stepUm);
        form->SEStepY->setValue(stepUm);
    }

    std::string iniPath() const { return (folder.path() / "vantle.ini").string(); }
    std::string logPath() const { return (folder.path() / "vantle.log").string(); }

    // Declared first, so it is destroyed after the windows.
    TempFolder folder;
    std::vector<std::string> errors;
    std::unique_ptr<TVantleForm> form;
    std::unique_ptr<TWaferForm> plot;

private:
    Application::ErrorDisplay previousDisplay_;
};

} // namespace vantle::test
