// Observed against simulated, walked from the production start-up: the
// example scenario with its observed data is run, then Time Series and 1:1
// Performance open their dialogs from the scenario menu, and the graphs the
// user adds open as chart windows of the plot files they write.

#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/mdiclient.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "platform/controls.h"
#include "platform/controls_lists.h"
#include "runs/displayview.h"
#include "runs/onetooneperformance.h"
#include "runs/plotfiledisplay.h"
#include "runs/timeseries.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/workbenchdirs.h"

#include "appfixture.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>

using namespace nivor;

namespace {

class ComparisonGraphs : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_scenario = StartOnExampleScenario();
        ASSERT_FALSE(m_scenario.empty());
        ASSERT_EQ(OpenScenarioDir(), m_scenario);
    }
    void TearDown() override
    {
        SetModalHook({});
        AppTest::TearDown();
        UndoWorkbenchRegistration();
    }

    void Run() { ASSERT_TRUE(RunScenarioFromMenu()); }

    static int Charts() { return int(theApp.GetPlotTemplate()->GetFrames().size()); }

    // Chooses a category and adds the named graphs of the available list.
    static void AddGraphs(CComp2ExpGraphDialog& dlg, const std::string& category, const std::vector<std::string>& names)
    {
        auto* combo = dlg.GetDlgItemAs<CComboBox>(dlg.Ids().category);
        ASSERT_GE(combo->FindStringExact(-1, category), 0) << category;
        combo->SetCurSel(combo->FindStringExact(-1, category));
        dlg.SendNotify(Notify::SelChange, dlg.Ids().category);
        auto* available = dlg.GetDlgItemAs<CListBox>(dlg.Ids().available);
        available->SetSel(-1, false);
        for (const std::string& n : names) {
            const int at = available->FindStringExact(-1, n);
            ASSERT_GE(at, 0) << n;
            available->SetSel(at, true);
        }
        dlg.GetDlgItemAs<CButton>(dlg.Ids().add)->Click();
    }

    static void Shot(const char* name)
    {
        if (const char* shots = std::getenv("NIVOR_SCREENSHOT_DIR")) {
            theApp.m_pMainWnd->resize(1400, 950);
            QCoreApplication::processEvents();
            theApp.m_pMainWnd->grab().save(QString::fromStdString(JoinPath(shots, name)));
        }
    }

    std::string m_scenario;
};

} // namespace

TEST_F(ComparisonGraphs, BeforeARunTheCommandsSayWhatIsMissing)
{
    ScriptedPrompter script;
    // The example has measured data: the run is what is missing.
    ASSERT_FALSE(FindPathNoCase(JoinPath(m_scenario, "expdata.dat")).empty());
    script.expectMessage(IDOK, "Could not find COMP2EXP.OUT in " + m_scenario + ".\n\nRun the scenario");
    ChooseScenarioMenuItem(ID_TIME_SERIES);
    // Without measured data a run makes none: the box says where to enter them.
    const std::string expdata = FindPathNoCase(JoinPath(m_scenario, "expdata.dat"));
    std::error_code ec;
    std::filesystem::rename(expdata, expdata + ".away", ec);
    ASSERT_FALSE(ec) << ec.message();
    script.expectMessage(IDOK, "has no measured data, so its runs make no COMP2EXP.OUT to compare with.\n\nEnter the "
                               "measured data under Input > Edit Experimental Data");
    ChooseScenarioMenuItem(ID_TIME_SERIES);
    std::filesystem::rename(expdata + ".away", expdata, ec);
    // A comparison the engine did not finish has no error table.
    ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "COMP2EXP.OUT"), "LAI  \n\n\n\n 1 6 2021 152 0.8 0.7\n").ok);
    script.expectMessage(IDOK, "NIVOR did not run to completion: " + JoinPath(m_scenario, "COMP2EXP.OUT") +
                                   " has no error table.\nCheck ");
    ChooseScenarioMenuItem(ID_ONE_TO_ONE);
    EXPECT_EQ(Charts(), 0);
}

TEST_F(ComparisonGraphs, TheRunExampleShowsOneToOneAndTimeSeriesCharts)
{
    // Every step is given the scenario's folder: the process's current
    // folder stays where the workbench was started.
    EXPECT_EQ(GetCurrentDir(), Cwd()) << "opening the scenario";
    Run();
    EXPECT_EQ(GetCurrentDir(), Cwd()) << "running it";
    ASSERT_TRUE(PathExists(JoinPath(m_scenario, "COMP2EXP.OUT")));

    int dialogs = 0;
    std::string work;
    std::vector<std::string> lai;
    {
        ModalHookScope hook([&](CDialog& d) {
            ++dialogs;
            auto* dlg = dynamic_cast<COneToOnePerformance*>(&d);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->GetWindowText(), "1:1 Performance Graphs");
            auto* combo = dlg->GetDlgItemAs<CComboBox>(COneToOnePerformance::IDC_CATEGORY);
            std::vector<std::string> categories;
            for (int i = 0; i < combo->GetCount(); ++i)
                categories.push_back(combo->GetLBText(i));
            EXPECT_EQ(categories, (std::vector<std::string>{"Scalar Output", "Soil Profile Output", "SWC By Layer",
                                                            "NO3N By Layer"}));
            AddGraphs(*dlg, "Scalar Output", {"LAI", "AG Biomass", "Tile Flow"});
            AddGraphs(*dlg, "SWC By Layer", {"SWC By Layer: 15 (CM)"});
            dlg->GetDlgItemAs<CButton>(IDOK)->Click();
            work = dlg->WorkFolder();
            lai = apptest::Lines(JoinPath(work, "LAI.plt"));
            EXPECT_TRUE(PathExists(JoinPath(work, "PlotData0.pbn"))); // the chart column files
            EXPECT_TRUE(PathExists(JoinPath(work, "SWC15.plt")));
        });
        ChooseScenarioMenuItem(ID_ONE_TO_ONE);
    }
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Charts(), 4);
    EXPECT_EQ(GetCurrentDir(), Cwd()) << "plotting";
    // The charts' files went to a folder of their own, gone with the dialog:
    // none into the scenario, where a run writes its own plot files.
    EXPECT_FALSE(work.empty());
    EXPECT_FALSE(PathExists(work));
    for (const char* f : {"PlotData0.pbn", "LAI.plt", "SWC15.plt"})
        EXPECT_FALSE(PathExists(JoinPath(m_scenario, f))) << f;
    EXPECT_FALSE(PathExists(JoinPath(Cwd(), "PlotData0.pbn")));
    ASSERT_EQ(lai.size(), 22u + 1u + 6u); // header, statistic, six dates of leaf area
    EXPECT_EQ(lai[10], "12");
    auto* view = qobject_cast<CDisplayView*>(theApp.GetPlotTemplate()->GetFrames().front()->GetActiveView());
    ASSERT_NE(view, nullptr);
    Shot("comparison_onetoone.png");

    // The user clicks the scenario window again and closes the charts.
    theApp.m_pMainWnd->MdiClient()->setActiveSubWindow(theApp.GetScenarioTemplate()->GetFrames().front());
    QCoreApplication::processEvents();
    ChooseScenarioMenuItem(ID_CLOSE_ALL_PLOTS_SCENARIO);
    EXPECT_EQ(Charts(), 0);
    std::vector<std::string> series;
    {
        ModalHookScope hook([&](CDialog& d) {
            auto* dlg = dynamic_cast<CTimeSeries*>(&d);
            ASSERT_NE(dlg, nullptr);
            AddGraphs(*dlg, "Scalar Output", {"LAI", "Height"});
            AddGraphs(*dlg, "NO3N By Layer", {"NO3N By Layer: 30 (CM)"});
            dlg->GetDlgItemAs<CButton>(IDOK)->Click();
            series = apptest::Lines(JoinPath(dlg->WorkFolder(), "LAI.plt"));
        });
        ChooseScenarioMenuItem(ID_TIME_SERIES);
    }
    EXPECT_EQ(Charts(), 3);
    ASSERT_GT(series.size(), 24u);
    EXPECT_EQ(series[10], "11");
    EXPECT_EQ(series.at(24).substr(0, 14), "    6-1-2021  ");
    Shot("comparison_timeseries.png");
    if (const char* keep = std::getenv("NIVOR_KEEP_COMPARISON")) {
        EXPECT_TRUE(CopyOneFile(JoinPath(m_scenario, "COMP2EXP.OUT"), keep, true).ok);
    }
}
