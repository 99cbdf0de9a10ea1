// The habits a desktop user brings from other programs, walked from the
// scenario window's menus: the large sheets fit a small screen with their
// buttons and turn their pages by keys, What If's groups frame their
// buttons, and a file viewer opened from the scenario goes with it.

#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/mdiclient.h"
#include "app/nivor98app.h"
#include "app/workbenchstartup.h"
#include "input/simadjust.h"
#include "platform/dialog.h"
#include "platform/propertysheet.h"
#include "platform/textviewer.h"

#include "appfixture.h"
#include "scripted_prompter.h"

#include <QApplication>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DesktopHabitsJourney : public AppTest {
protected:
    void TearDown() override
    {
        SetModalHook({});
        AppTest::TearDown();
        UndoWorkbenchRegistration();
    }
};

// Exit from the scenario window's menu, the window made active first as a
// user clicks it (its menus are greyed while a viewer is active).
void ExitScenario()
{
    CChildFrame* scenario = theApp.GetScenarioTemplate()->GetFirstFrame();
    ASSERT_NE(scenario, nullptr);
    theApp.m_pMainWnd->MdiClient()->setActiveSubWindow(scenario);
    ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
    QCoreApplication::processEvents();
}

std::vector<CTextViewer*> Viewers()
{
    std::vector<CTextViewer*> out;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* v = qobject_cast<CTextViewer*>(w))
            out.push_back(v);
    return out;
}

} // namespace

// P-Est's data entry and Distributed Input's ranges are the widest sheets:
// each fits the screen (test_app_smallscreen runs this on 1024x600), OK and
// Cancel on it, and Ctrl+Tab / Ctrl+PageUp turn their pages.
TEST_F(DesktopHabitsJourney, TheLargeSheetsFitASmallScreenAndTurnPagesByKeys)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_FALSE(StartOnExampleScenario().empty());
    ASSERT_TRUE(RunScenarioFromMenu()); // P-Est needs the run's nivor.dat
    for (int command : {ID_PEST_INPUT, ID_DIST_INPUT_RANGE}) {
        bool seen = false;
        SetModalHook([&](CDialog& dlg) {
            auto* sheet = dynamic_cast<CPropertySheet*>(&dlg);
            ASSERT_NE(sheet, nullptr);
            seen = true;
            sheet->show();
            sheet->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
            EXPECT_TRUE(screen.contains(sheet->frameGeometry())) << command << ": " << sheet->width() << "x"
                                                                 << sheet->height();
            for (int id : {IDOK, IDCANCEL}) {
                QWidget* b = sheet->GetDlgItem(id)->widget();
                EXPECT_TRUE(sheet->rect().contains(QRect(b->mapTo(sheet, QPoint(0, 0)), b->size()))) << id;
            }
            ASSERT_GT(sheet->GetPageCount(), 1);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
            EXPECT_EQ(sheet->GetActiveIndex(), 1) << command;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
            EXPECT_EQ(sheet->GetActiveIndex(), 0) << command;
            sheet->PressButton(PSBTN_CANCEL);
        });
        ChooseScenarioMenuItem(command);
        SetModalHook({});
        EXPECT_TRUE(seen) << command;
    }
}

// What If's two groups frame their buttons instead of standing as empty
// bars above them.
TEST_F(DesktopHabitsJourney, WhatIfGroupsFrameTheirButtons)
{
    ASSERT_FALSE(StartOnExampleScenario().empty());
    std::vector<std::string> framing;
    SetModalHook([&](CDialog& dlg) {
        dlg.show();
        QApplication::processEvents();
        for (int id : {CSimAdjust::IDC_DRIVING, CSimAdjust::IDC_MANAGEMENT}) {
            QWidget* button = dlg.GetDlgItem(id)->widget();
            auto* group = qobject_cast<QGroupBox*>(button->parentWidget());
            framing.push_back(group ? group->title().toStdString() : std::string());
            if (group) {
                EXPECT_TRUE(group->rect().contains(button->geometry())) << id;
            }
        }
        dlg.OnCancel();
    });
    ChooseScenarioMenuItem(ID_WHAT_IF);
    EXPECT_EQ(framing, (std::vector<std::string>{"Driving Variable Adjustments", "Management Practice Adjustments"}));
}

// Input > PRMS Snow Parameters shows the snowpack file in front, and the
// viewer goes with the scenario's window as its charts do.
TEST_F(DesktopHabitsJourney, ASnowViewerComesToTheFrontAndGoesWithItsScenario)
{
    ASSERT_FALSE(StartOnExampleScenario().empty());
    {
        ScriptedPrompter script;
        script.expectViewer(false); // no desktop application: the workbench's own window
        ChooseScenarioMenuItem(ID_PRMS_SNOW);
    }
    ASSERT_EQ(Viewers().size(), 1u);
    CTextViewer* viewer = Viewers()[0];
    EXPECT_NE(viewer->FilePath().find("Example.sno"), std::string::npos) << viewer->FilePath();
    auto* sub = qobject_cast<QMdiSubWindow*>(viewer->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(static_cast<QMdiSubWindow*>(theApp.m_pMainWnd->MDIGetActive()), sub);

    ExitScenario();
    EXPECT_EQ(theApp.GetScenarioTemplate()->GetFirstFrame(), nullptr);
    EXPECT_TRUE(PumpUntil([] { return Viewers().empty(); }, 3000));
}

// A viewer opened from the project window is the project's: a scenario's
// Exit leaves it.
TEST_F(DesktopHabitsJourney, AViewerOfTheProjectWindowStaysAfterAScenarioExit)
{
    ASSERT_FALSE(StartOnExampleScenario().empty());
    CChildFrame* project = theApp.GetProjectTemplate()->GetFirstFrame();
    ASSERT_NE(project, nullptr);
    {
        ScriptedPrompter script;
        script.expectViewer(false);
        ASSERT_EQ(ViewFile(Cwd() + "/Project.qvp", project->widget()), ViewResult::Workbench);
    }
    ASSERT_EQ(Viewers().size(), 1u);
    ExitScenario();
    ASSERT_EQ(theApp.GetScenarioTemplate()->GetFirstFrame(), nullptr);
    EXPECT_FALSE(PumpUntil([] { return Viewers().empty(); }, 500));
}
