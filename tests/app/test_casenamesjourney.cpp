// Two weather files whose names differ only in case, "Example.met" (the
// example's year) and "Example.MET" (three days of another year), side by
// side in the project's weather folder, walked from the production start-up:
// the scenario's combo, its run, a new scenario from it and Save Project As
// each keep to the file the scenario names, and every copy keeps both.

#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/projectsaveasdlg.h"
#include "app/scenarionewdlg.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "app/childframe.h"
#include "platform/controls.h"
#include "platform/controls_lists.h"
#include "platform/dialog.h"
#include "shared/cmasters.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/workbenchdirs.h"

#include "appfixture.h"
#include "scripted_prompter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>

using namespace apptest;
using namespace nivor;

namespace {

const std::string kRepo = NIVOR_SOURCE_DIR;

// "Example.met" cut to its first three days and moved to 1999.
std::string ThreeDaysOf1999(const std::string& yearFile)
{
    std::string out;
    int days = 0;
    bool header = false;
    for (const std::string& line : Lines(yearFile)) {
        if (!line.empty() && line[0] == '=') {
            out += line + "\r\n";
            continue;
        }
        if (!header) {
            header = true;
            out += "    1999 1 1    1999 1 3   0\r\n";
        } else if (days < 3) {
            std::string day = line;
            day.replace(day.find("2021"), 4, "1999");
            out += day + "\r\n";
            ++days;
        }
    }
    return out;
}

class CaseNamesJourney : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RegisterWorkbench();
        ASSERT_TRUE(CopyFolderTree(kRepo + "/examples/Example", Project("Example")).ok);
        m_year = Read(Met("Example", "Example.met"));
        m_days = ThreeDaysOf1999(Met("Example", "Example.met"));
        ASSERT_FALSE(m_year.empty());
        ASSERT_TRUE(WriteFileAtomic(Met("Example", "Example.MET"), m_days).ok);
    }
    void TearDown() override
    {
        SetModalHook({});
        AppTest::TearDown();
        UndoWorkbenchRegistration();
    }

    std::string Project(const std::string& name) const { return JoinPath(Cwd(), name); }
    std::string Met(const std::string& project, const std::string& file) const
    {
        return JoinPath(Project(project), "Meteorology/" + file);
    }
    CProjectForm* Form() const { return dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView()); }
    CScenarioView* View() const
    {
        CChildFrame* frame = theApp.GetScenarioTemplate()->GetFirstFrame();
        return frame ? qobject_cast<CScenarioView*>(frame->GetActiveView()) : nullptr;
    }
    static std::string DailyChoice(CScenarioView& view)
    {
        auto* combo = view.GetDlgItemAs<CComboBox>(CScenarioView::IDC_DAILY);
        return combo->GetCurSel() < 0 ? std::string() : combo->GetLBText(combo->GetCurSel());
    }
    static std::string DailyPath() { return RecordText(OpenWindowRecords().masters.dailyWeatherPath); }
    static bool Send(int id) { return theApp.m_pMainWnd->SendCommand(id); }

    std::string m_year, m_days;
};

} // namespace

TEST_F(CaseNamesJourney, TheProjectCopyTheScenarioItsRunAndANewScenarioKeepToTheNamedFile)
{
    std::filesystem::current_path(Project("Example"));
    ASSERT_TRUE(StartApp());

    // Save Project As: both files, each with its own days.
    SetModalHook([](CDialog& dlg) {
        auto& d = dynamic_cast<CProjectSaveAs&>(dlg);
        d.SetDlgItemText(1457, "Copy");
        d.OnOK();
    });
    ASSERT_TRUE(Send(ID_PROJECT_SAVE_AS));
    SetModalHook({});
    ASSERT_EQ(theApp.Project().GetFolder(), Project("Copy"));
    EXPECT_EQ(Read(Met("Copy", "Example.met")), m_year);
    EXPECT_EQ(Read(Met("Copy", "Example.MET")), m_days);
    EXPECT_EQ(Read(Met("Example", "Example.met")), m_year);
    EXPECT_EQ(Read(Met("Example", "Example.MET")), m_days);

    // The copy's scenario shows and keeps the file it names.
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    CScenarioView* view = View();
    ASSERT_NE(view, nullptr);
    auto* combo = view->GetDlgItemAs<CComboBox>(CScenarioView::IDC_DAILY);
    EXPECT_GE(combo->FindStringExact(-1, "Example.MET"), 0); // both are offered
    EXPECT_EQ(DailyChoice(*view), "Example.met");
    EXPECT_EQ(DailyPath(), Met("Copy", "Example.met"));
    EXPECT_EQ(view->GetDlgItemText(CScenarioView::IDC_MET_BEGIN), "01/01/2021");

    // The engine gets the year it was given: the run completes.
    ASSERT_TRUE(RunScenarioFromMenu());
    EXPECT_EQ(view->GetLightBitmap(), 201);

    // A new scenario from this one names the same file.
    ScriptedPrompter script; // just run, nothing unsaved: no question
    AnswerNewScenarioFromCurrent("Field B");
    ASSERT_TRUE(Send(ID_NEW_SCENARIO));
    QCoreApplication::processEvents();
    ASSERT_EQ(OpenScenarioDir(), JoinPath(Project("Copy"), "Field B"));
    ASSERT_NE(View(), nullptr);
    EXPECT_EQ(DailyChoice(*View()), "Example.met");
    EXPECT_EQ(DailyPath(), Met("Copy", "Example.met"));
}
