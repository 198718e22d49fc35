/*
 * Checks that Alt+P in the main window opens the planner, and that the two keep their inputs apart
 * in one settings file. The file is written before the start, the planner's inputs are read
 * through its model, and after closing it the file is read afresh to see what was saved.
 */
#include <QApplication>

#include "mainwindow.h"
#include "planner/plannersettings.h"
#include "planner/plannerwindow.h"
#include "platform/inifile.h"

namespace vantle::test {

namespace {

// A planner that exists but is hidden counts as none, so this serves for both opening and closing.
planner::PlannerWindow* openPlanner()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<planner::PlannerWindow*>(w); p && p->isVisible()) return p;
    return nullptr;
}

} // namespace

TEST_F(MainWindow, AltPOpensThePlannerFromTheWindowsInputsAndItsOwn)
{
    // DieXUm differs from ChipSizeX on purpose: the planner must show 2500, not 9999, while
    // ScribeXUm still comes from its own section.
    std::ofstream(iniPath(), std::ios::binary) << "[Settings]\r\nChipSizeX=2500\r\nChipSizeY=1500\r\nOffsetX=7\r\n"
                                                  "[Planner]\r\nScribeXUm=70\r\nDieXUm=9999\r\n";
    start();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_EQ(openPlanner(), nullptr);
    QTest::keyClick(form.get(), Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return openPlanner() != nullptr; }, 10000));
    planner::PlannerWindow* window = openPlanner();
    const planner::PlannerInputs& in = window->model().inputs();
    EXPECT_EQ(in.dieXUm, 2500);
    EXPECT_EQ(in.dieYUm, 1500);
    EXPECT_EQ(in.offsetXUm, 7);
    EXPECT_EQ(in.scribeXUm, 70);
    // Its inputs go to its own section when it closes, the window's stay.
    window->field("scribeY")->setText("30");
    window->close();
    settle();
    EXPECT_EQ(openPlanner(), nullptr);
    const IniFile ini(iniPath());
    EXPECT_EQ(ini.readInteger(planner::kPlannerSection, "ScribeYUm", 0), 30);
    EXPECT_EQ(ini.readInteger(planner::kPlannerSection, "DieXUm", 0), 2500);
    EXPECT_EQ(ini.readInteger("Settings", "ChipSizeX", 0), 2500);
    EXPECT_TRUE(errors.empty());
}

} // namespace vantle::test
