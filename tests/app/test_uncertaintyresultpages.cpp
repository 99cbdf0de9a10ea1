// The run sheet's result pages in the running workbench: histograms of the
// parameter sets open as chart windows, and chosen sets become scenarios of
// the project while the open scenario stays open.

#include "appfixture.h"
#include "app/childframe.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/workbenchstartup.h"
#include "estimation/outputresultspage.h"
#include "estimation/pestrunner.h"
#include "estimation/rmseresultspage.h"
#include "shared/process.h"
#include "platform/controls.h"
#include "platform/controls_lists.h"
#include "platform/spreadsheet3.h"
#include "scripted_prompter.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/workbenchdirs.h"

#include <QApplication>

#include <cstdlib>

using namespace nivor;

namespace {

class UncertaintyResultPages : public AppTest {
protected:
    void Start()
    {
        RegisterWorkbench();
        ASSERT_TRUE(StartApp());
        ASSERT_NE(OpenExampleScenario(Cwd()), nullptr);
        theApp.m_pMainWnd->resize(1280, 900);
        theApp.m_pMainWnd->show();
        m_scenario = OpenScenarioDir();
        // As the run sheet's opener sets it for the pages below.
        theApp.Run().calibration.SetScenario(m_scenario, OpenScenarioName());
        theApp.Run().calibration.SetProject(theApp.Project().GetFolder(), theApp.Project().GetMetDir());
    }
    void TearDown() override
    {
        theApp.Run().calibration.SetScenario({}, {});
        theApp.Run().calibration.SetProject({}, {});
        AppTest::TearDown();
    }
    void write(const std::string& rel, const std::string& text) const
    {
        MakeDirectory(PathFolder(JoinPath(m_scenario, rel)));
        WriteFileAtomic(JoinPath(m_scenario, rel), text);
    }
    std::string m_scenario;
};

TEST_F(UncertaintyResultPages, GenerateGraphsOpensAHistogramPerSelectedEntry)
{
    Start();
    write("PEST/params.unc", "Set-ID,bd_1,bd_2,P1,\n1,1.31,1.40,0.1,\n2,1.35,1.52,0.2,\n3,1.42,1.47,0.35,\n"
                             "4,1.38,1.61,0.4,\n5,1.45,1.44,0.9,\n");
    std::string out = "Set-ID,lai_1,";
    for (int k = 1; k <= 6; ++k)
        out += "soilwat_" + std::to_string(k) + ",";
    out += "\n";
    for (int set = 1; set <= 5; ++set) {
        out += std::to_string(set) + ",1.5,";
        for (int k = 1; k <= 6; ++k)
            out += std::to_string(0.1 * k + 0.01 * set) + ",";
        out += "\n";
    }
    write("PEST/output.unc", out);
    write("COMP2EXP.OUT", "TOTAL AMOUNT OF  SWC     IN THE PROFILE\n -\n -\n -\n"
                          "   15  06   1992  167   1 1\n   01  07   1992  183   1 1\n   20  07   1992  202   1 1\n\n");
    ScriptedPrompter script;
    CPEST_Run_Uncertainty_Results2 page(m_scenario);
    ASSERT_TRUE(page.InitForTest());
    auto* parameters = page.GetDlgItemAs<CListBox>(1982);
    auto* outputs = page.GetDlgItemAs<CListBox>(1981);
    ASSERT_EQ(parameters->GetCount(), 2);
    EXPECT_EQ(parameters->GetText(0), "bd");
    ASSERT_EQ(outputs->GetCount(), 4);
    EXPECT_EQ(outputs->GetText(2), "soilwat: 07-01-1992");

    // Nothing chosen: said so, nothing opened.
    script.expectMessage(IDOK, "Error: No graphs selected.");
    page.GetDlgItemAs<CButton>(1965)->Click();

    const size_t before = theApp.GetPlotTemplate()->GetFrames().size();
    parameters->ClickItem(1);
    outputs->ClickItem(2);
    page.GetDlgItemAs<CButton>(1965)->Click();
    QApplication::processEvents();
    EXPECT_EQ(theApp.GetPlotTemplate()->GetFrames().size(), before + 2);
    EXPECT_TRUE(PathExists(JoinPath(m_scenario, "PEST/P1.plt")));
    const std::string soil = apptest::Read(JoinPath(m_scenario, "PEST/soilwat__07-01-1992.plt"));
    EXPECT_NE(soil.find("    layer_2    "), std::string::npos) << soil;
    // For a look at the charts on a display: NIVOR_LINGER_MS keeps them up.
    if (const char* linger = std::getenv("NIVOR_LINGER_MS"))
        apptest::PumpUntil([] { return false; }, std::atoi(linger));
    UndoWorkbenchRegistration();
}

TEST_F(UncertaintyResultPages, MarkedSetsBecomeScenariosOnceAndTheOpenScenarioStays)
{
    Start();
    ASSERT_TRUE(RunScenarioFromMenu());
    // The suite's one run per case is not needed to see the scenarios made:
    // PARREP and PEST leave just the files the steps require.
    CPestRunner::SetLauncher([](const ProcessSpec& s, const ToolStart&) {
        const std::string program = PathName(s.program);
        if (program == "PARREP")
            WriteFileAtomic(JoinPath(s.workDir, s.args.at(2)), "pcf\n");
        if (program == "pest")
            WriteFileAtomic(JoinPath(s.workDir, s.args.at(0) + ".rec"), "PEST RUN RECORD\n");
        RunResult r;
        r.started = true;
        r.status.exited = true;
        r.status.code = 0;
        return r;
    });
    write("Scenario.qvp", "Loam Maize\r\nx\r\n0\r\n0\r\n1   0\r\n");
    // As a scenario made on Windows spells its calibration folder.
    write("PEST/rmse.unc", "Set-ID,Phi,LAI,\n12,2.5,0.3,\n3,1.5,0.2,\n5,3.5,0.4,\n");
    ScriptedPrompter script;
    CPestSettings settings{}; // the run sheet's, saved before the cases are made
    CPEST_Run_Uncertainty_Results page(settings, theApp.Run().calibration, m_scenario);
    ASSERT_TRUE(page.InitForTest());
    ASSERT_TRUE(page.OnSetActive());
    CSpreadSheet3* grid = page.Grid();
    ASSERT_EQ(grid->GetDataRowCnt(), 3);
    ASSERT_TRUE(grid->EditCell(1, 1, "1"));
    ASSERT_TRUE(grid->EditCell(1, 2, "1"));
    EXPECT_FALSE(grid->EditCell(3, 1, "9"));  // only "Use" can be edited
    page.GetDlgItemAs<CButton>(1965)->Click();
    for (const char* name : {"Loam Maize-Case12", "Loam Maize-Case3"}) {
        const std::vector<std::string> qvp = apptest::Lines(JoinPath(JoinPath(theApp.Project().GetFolder(), name), "Scenario.qvp"));
        ASSERT_EQ(qvp.size(), 5u) << name;
        EXPECT_EQ(qvp[0], name);
        EXPECT_EQ(qvp[4], "2   0");
    }
    EXPECT_EQ(apptest::Lines(JoinPath(theApp.Project().GetFolder(), "Loam Maize-Case3/Scenario.qvp"))[1],
              "Automatically generated scenario for uncertainty case 3");
    EXPECT_FALSE(PathExists(JoinPath(theApp.Project().GetFolder(), "Loam Maize-Case5")));
    EXPECT_EQ(OpenScenarioName(), "Loam Maize");
    EXPECT_EQ(OpenScenarioDir(), m_scenario);

    // Coming back clears the marks; marking 3 again finds its scenario.
    ASSERT_TRUE(page.OnSetActive());
    grid->SetCol(1);
    grid->SetRow(2);
    EXPECT_EQ(grid->GetText(), "");
    ASSERT_TRUE(grid->EditCell(1, 2, "1"));
    script.expectMessage(IDOK, "Scenario for case 3 already exists.");
    page.GetDlgItemAs<CButton>(1965)->Click();
    CPestRunner::SetLauncher({});
    UndoWorkbenchRegistration();
}

// PARREP, the suite's real stand-in, ends well but writes nothing (its test
// switch): the case scenario stops there. PEST never runs on the control
// file the scenario copied, nothing is imported, the copy is stamped out of
// date, and the message says which set and why.
TEST_F(UncertaintyResultPages, ACaseWhosePARREPWritesNothingStopsThere)
{
    Start();
    ASSERT_TRUE(RunScenarioFromMenu());
    write("Scenario.qvp", "Loam Maize\r\nx\r\n0\r\n0\r\n1   0\r\n");
    write("pest/rmse.unc", "Set-ID,Phi,LAI,\n3,1.5,0.2,\n");
    write("pest/case3.par", "single point\n");
    write("pest/case.pst", "an earlier set's control file\n");
    std::vector<std::string> started;
    CPestRunner::SetLauncher([&](const ProcessSpec& spec, const ToolStart& start) {
        ProcessSpec s = spec;
        started.push_back(PathName(s.program));
        s.out = s.err = StreamTarget::Null;
        return RunAndWait(s, -1, start.tick, start.stop);
    });
    ::setenv("NIVOR_STANDIN_NO_OUTPUT", "PARREP:case3.par", 1);
    ScriptedPrompter script;
    const std::string made = JoinPath(theApp.Project().GetFolder(), "Loam Maize-Case3");
    script.expectMessage(IDOK, "The scenario Loam Maize-Case3 does not hold the values of parameter set 3:\n"
                               "PARREP ended without writing " + made);
    CPestSettings settings{};
    CPEST_Run_Uncertainty_Results page(settings, theApp.Run().calibration, m_scenario);
    ASSERT_TRUE(page.InitForTest());
    ASSERT_TRUE(page.OnSetActive());
    ASSERT_TRUE(page.Grid()->EditCell(1, 1, "1"));
    page.GetDlgItemAs<CButton>(1965)->Click();
    ::unsetenv("NIVOR_STANDIN_NO_OUTPUT");
    EXPECT_EQ(started, std::vector<std::string>{"PARREP"});
    const std::vector<std::string> qvp = apptest::Lines(JoinPath(made, "Scenario.qvp"));
    ASSERT_EQ(qvp.size(), 5u);
    EXPECT_EQ(qvp[4], "0   0");
    CPestRunner::SetLauncher({});
    UndoWorkbenchRegistration();
}

} // namespace
