// Project calibration from the project window's menu, through the production start-up: refused
// while the engine runs; the sheet lists the project's scenarios, writes the joint files and
// checks them with the suite's pestchek.

#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/workbenchstartup.h"
#include "estimation/projectpestrunfolder.h"
#include "estimation/projectpestsheet.h"
#include "platform/controls_lists.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/runfolder.h"
#include "shared/workbenchdirs.h"

#include "appfixture.h"
#include "cutatstep.h"
#include "scripted_prompter.h"

#include <gtest/gtest.h>

namespace {

// A small calibration set of one soil number, as the single-scenario writers lay it out.
void WriteCalibrationSet(const std::string& dir)
{
    const auto write = [&](const std::string& rel, const std::string& text) {
        nivor::MakeDirectory(nivor::PathFolder(nivor::JoinPath(dir, rel)));
        nivor::WriteFileAtomic(nivor::JoinPath(dir, rel), text);
    };
    // Both entries are full paths into the scenario's own folder. For "Field B" the first ends in
    // "/Field B/NIVOR.DAT", which a joint write has to turn into a path of the copy; the first
    // test reads that line back.
    write("ipnames.dat", dir + "/NIVOR.DAT\n" + dir + "/QVINIT.DAT\n");
    // "ptf @" makes @ the marker of a parameter's field, so PEST puts x in place of the nine
    // characters from one @ to the next, as the fourth number of the line.
    write("pest/qvdat.tpl", "ptf @\n= soil\n0 2.65 1.4 @x      @ 0.4\n");
    const std::string io = "* template and model input data\n\"./pest/qvdat.tpl\"    \"./NIVOR.DAT\"\n";
    // Template and input differ just in x: filling the field with 0.47, the starting value in
    // main.pst, gives the assignment in par2par.in.
    write("pest/par2par.tpl", "ptf @\n* parameter data\nx = @x    @\n" + io);
    write("pest/par2par.in", "* parameter data\nx = 0.47\n" + io);
    // Reading starts at the marked heading, goes four lines down, passes three gaps and takes the
    // next number as soilwat_1. That name must be the one under "observation data" in main.pst.
    write("pest/main.ins", "pif @\n@COMPARED CONCENTRATION OF SWC@\nl4 w w w !soilwat_1!\n");
    // The counts "1 1 1 0 1" stand for one parameter, one observation, one parameter group, no
    // prior information and one observation group. A section given another entry needs its count
    // raised as well.
    write("pest/main.pst",
          "pcf\n* control data\nrestart estimation\n1 1 1 0 1\n1 1 single point\t1\t0\t0\n"
          "10 -3.0  0.3  0.03 10 0 lamforgive derforgive\n5 5   .001\n0.1 1\n20 0.01 3 3   .01   3 \n1   1   1\n"
          "* parameter groups\ng relative\t0.01\t0.001\tswitch\t2\tparabolic\n"
          "* parameter data\nx none factor 0.47 0.05 0.95 g 1 0 1\n"
          "* observation groups\nsoilwat\n* observation data\nsoilwat_1 0.3 10 soilwat\n"
          "* model command line\n./pest/runmodel.sh\n"
          "* model input/output\n./pest/par2par.tpl     ./pest/par2par.in\n./pest/main.ins    ./COMP2EXP.OUT\n"
          "* prior information\n");
}

class ProjectPestJourney : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        const std::string example = std::string(NIVOR_SOURCE_DIR) + "/examples/Example";
        // Both are copies of one example scenario, told apart by name. The blank in each name
        // matters: "Field B" has to come out as the folder "Field_B" in the joint files.
        for (const char* name : {"Field A", "Field B"}) {
            ASSERT_TRUE(nivor::CopyFolderTree(example + "/Loam Maize", Cwd() + "/" + name).ok);
            WriteCalibrationSet(Cwd() + "/" + name);
            // Run once: the engine's control file is there.
            ASSERT_TRUE(nivor::WriteFileAtomic(Cwd() + "/" + name + "/CNTRL.DAT", "control\n").ok);
        }
        for (const char* d : {"Meteorology", "Analysis"})
            ASSERT_TRUE(nivor::CopyFolderTree(example + "/" + d, Cwd() + "/" + d).ok);
        nivor::WriteFileAtomic(Cwd() + "/Project.qvp",
                               "=================\n== Description ==\n=================\nTwo fields\n"
                               "======================\n== Active Scenarios ==\n======================\n"
                               "Field A=first\nField B=second\n");
        RegisterWorkbench();
        ASSERT_TRUE(StartApp());
    }
    void TearDown() override
    {
        // The tests' hooks capture locals of the test body by reference, and those are gone by
        // now, so the hook is cleared before anything else here.
        SetModalHook({});
        // An ASSERT that fails between Begin and End leaves the test body at once, with the engine
        // still marked as running. Ending it here covers that; after a full run it is a second
        // End.
        theApp.Run().engine.End();
        AppTest::TearDown();
        RegisterProjectWindows(false);
    }
};

} // namespace

TEST_F(ProjectPestJourney, WriteAndCheckFromTheProjectMenu)
{
    // While the engine runs the command waits for it, and says so.
    theApp.Run().engine.Begin();
    CMainFrame* frame = theApp.m_pMainWnd;
    QAction* item = frame->FindMenuAction(IDR_PROJECT, ID_PROJECT_PEST);
    ASSERT_NE(item, nullptr);
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Simulation model is executing try later");
        SetModalHook([](CDialog&) { ADD_FAILURE() << "no sheet while the model runs"; });
        item->trigger();
    }
    theApp.Run().engine.End();

    // The checks inside the hook run only if a dialog opens, and an ASSERT there leaves just the
    // lambda. Without this flag a command that opened nothing would pass them all unseen.
    bool shown = false;
    std::string errors;
    SetModalHook([&](CDialog& d) {
        auto& sheet = dynamic_cast<CProjectPEST_MainSheet&>(d);
        shown = true;
        EXPECT_EQ(sheet.GetWindowText(), "PEST");
        CProjectPEST_ScenarioSel& page = sheet.Page();
        auto* list = page.GetDlgItemAs<CListBox>(IDC_PROJECT_SCENARIOS);
        ASSERT_EQ(list->GetCount(), 2);
        // The buttons become usable in order: Check after a write, Run after a check. View Record
        // stays disabled to the end because nothing is run here.
        EXPECT_FALSE(page.GetDlgItem(IDC_PROJECT_CHECK)->IsWindowEnabled());
        list->ClickItem(0);
        list->ClickItem(1);
        page.GetDlgItemAs<CButton>(IDC_PROJECT_WRITE)->Click();
        ASSERT_TRUE(page.GetDlgItem(IDC_PROJECT_CHECK)->IsWindowEnabled());
        EXPECT_FALSE(page.GetDlgItem(IDC_PROJECT_RUN)->IsWindowEnabled());
        page.GetDlgItemAs<CButton>(IDC_PROJECT_CHECK)->Click();
        errors = page.GetDlgItem(IDC_PESTCHEK_ERRORS)->GetWindowText();
        EXPECT_TRUE(page.GetDlgItem(IDC_PROJECT_RUN)->IsWindowEnabled());
        EXPECT_FALSE(page.GetDlgItem(IDC_PROJECT_VIEW_RECORD)->IsWindowEnabled());
        sheet.EndDialog(IDCANCEL);
    });
    ChooseProjectMenuItem(ID_PROJECT_PEST);
    ASSERT_TRUE(shown);
    const std::string folder = Cwd() + "/ProjectPEST";
    EXPECT_TRUE(nivor::PathExists(folder + "/pest/main.pst"));
    // The scenario's copy is named without its blank: the suite parts its file names at blanks.
    EXPECT_TRUE(nivor::PathExists(folder + "/Field_B/ipnames.dat"));
    EXPECT_EQ(apptest::Lines(folder + "/Field_B/ipnames.dat").at(0), folder + "/Field_B/NIVOR.DAT");
    EXPECT_TRUE(nivor::PathExists(folder + "/pest/pestcheck.txt"));
    // What pestchek says about the set is not fixed here. The text must have changed from its
    // opening hint and must not report that the program failed to run.
    EXPECT_NE(errors, "Run pestchek to view errors.");
    EXPECT_EQ(errors.find("ERROR: Pestchek did not run"), std::string::npos) << errors;
}

// A scenario never run has no engine control file for the suite's model
// runs: Write refuses it, and Check refuses a copy that lacks it.
TEST_F(ProjectPestJourney, WriteAndCheckRefuseAScenarioNeverRun)
{
    const std::string control = Cwd() + "/Field B/CNTRL.DAT";
    ASSERT_TRUE(nivor::DeleteOneFile(control).ok);
    ScriptedPrompter script;
    // The first message answers Write, the second Check. Both name the scenario with its blank,
    // though the file missing at the Check is the one in "Field_B".
    script.expectMessage(IDOK, "Error: Run scenario \"Field B\" first: it has not been run");
    script.expectMessage(IDOK, "Error: Run scenario \"Field B\" first: it has not been run");
    SetModalHook([&](CDialog& d) {
        CProjectPEST_ScenarioSel& page = dynamic_cast<CProjectPEST_MainSheet&>(d).Page();
        auto* list = page.GetDlgItemAs<CListBox>(IDC_PROJECT_SCENARIOS);
        list->ClickItem(0);
        list->ClickItem(1);
        page.GetDlgItemAs<CButton>(IDC_PROJECT_WRITE)->Click();
        EXPECT_FALSE(page.GetDlgItem(IDC_PROJECT_CHECK)->IsWindowEnabled());
        EXPECT_FALSE(nivor::PathExists(Cwd() + "/ProjectPEST"));
        // Run since, and written: then its copy loses the file.
        ASSERT_TRUE(nivor::WriteFileAtomic(control, "control\n").ok);
        page.GetDlgItemAs<CButton>(IDC_PROJECT_WRITE)->Click();
        ASSERT_TRUE(page.GetDlgItem(IDC_PROJECT_CHECK)->IsWindowEnabled());
        // Only the copy loses its file; the scenario's own was put back above, so a Check that
        // looked there would find nothing to refuse.
        ASSERT_TRUE(nivor::DeleteOneFile(Cwd() + "/ProjectPEST/Field_B/CNTRL.DAT").ok);
        page.GetDlgItemAs<CButton>(IDC_PROJECT_CHECK)->Click();
        EXPECT_FALSE(nivor::PathExists(Cwd() + "/ProjectPEST/pest/pestcheck.txt"));
        dynamic_cast<CDialog&>(d).EndDialog(IDCANCEL);
    });
    ChooseProjectMenuItem(ID_PROJECT_PEST);
    // The Write that succeeds between the two refusals must add no message.
    EXPECT_EQ(script.messages().size(), 2u);
}

namespace {

// Each test first lays out the project as an interrupted step left it and only then starts the
// application, because the recovery happens while the project is opened.
class ProjectPestCutJourney : public AppTest {
protected:
    void TearDown() override
    {
        AppTest::TearDown();
        RegisterProjectWindows(false);
    }
};

} // namespace

// A project calibration write cut between its two renames, on a file
// system that cannot exchange two names, left the project without
// "ProjectPEST": the project's open puts the earlier folder back and says
// so, before the user writes again.
TEST_F(ProjectPestCutJourney, TheOpenPutsBackAProjectPestFolderACutLeftAbsent)
{
    nivor::WriteFileAtomic(Cwd() + "/Project.qvp",
                           "=================\n== Description ==\n=================\nCut\n"
                           "======================\n== Active Scenarios ==\n======================\n");
    ASSERT_TRUE(nivor::MakeDirectory(Cwd() + "/Meteorology").ok);
    // The old folder has already moved to its ".earlier" name, the new one still has its building
    // name, and there is no "ProjectPEST" at all.
    const std::string earlier = Cwd() + "/.ProjectPEST-new.abc123.earlier", built = Cwd() + "/.ProjectPEST-new.abc123";
    ASSERT_TRUE(nivor::MakeDirectory(earlier + "/pest").ok && nivor::MakeDirectory(built + "/pest").ok);
    ASSERT_TRUE(nivor::WriteFileAtomic(earlier + "/pest/main.pst", "earlier\n").ok);
    ASSERT_TRUE(nivor::WriteFileAtomic(built + "/pest/main.pst", "new\n").ok);
    // Device and inode numbers exist only once the folders do, so the step file is put together at
    // run time, after both are made.
    const auto id = [](const std::string& path) {
        nivor::FileIdentity i;
        EXPECT_TRUE(nivor::IdentityOf(path, i)) << path;
        return std::to_string(i.dev) + " " + std::to_string(i.ino);
    };
    ASSERT_TRUE(nivor::WriteFileAtomic(Cwd() + "/.nivor-step.AbC123",
                                       "NIVOR2 cut step replace\naside .ProjectPEST-new.abc123.earlier\nfolder " +
                                           id(earlier) + " ProjectPEST\nnew " + id(built) +
                                           " .ProjectPEST-new.abc123\n")
                    .ok);
    RegisterWorkbench();
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "The folder " + Cwd() + "/ProjectPEST was being replaced when the workbench "
                                   "stopped; the replacement had not been made: the earlier content is kept, and the "
                                   "new one has been removed.");
        ASSERT_TRUE(StartApp());
    }
    EXPECT_EQ(apptest::Lines(Cwd() + "/ProjectPEST/pest/main.pst").at(0), "earlier");
    for (const char* gone : {"/.ProjectPEST-new.abc123.earlier", "/.ProjectPEST-new.abc123", "/.nivor-step.AbC123"})
        EXPECT_FALSE(nivor::PathExists(Cwd() + gone)) << gone;
}

// A project calibration run killed in its publish, after the journal: the
// project's open finishes the publish into "ProjectPEST", says so, and
// leaves no folder of the run's.
TEST_F(ProjectPestCutJourney, TheOpenFinishesAProjectCalibrationRunsPublish)
{
    nivor::WriteFileAtomic(Cwd() + "/Project.qvp",
                           "=================\n== Description ==\n=================\nCut\n"
                           "======================\n== Active Scenarios ==\n======================\n");
    ASSERT_TRUE(nivor::MakeDirectory(Cwd() + "/Meteorology").ok);
    const std::string folder = Cwd() + "/ProjectPEST", pest = folder + "/pest";
    ASSERT_TRUE(nivor::MakeDirectory(pest).ok);
    ASSERT_TRUE(nivor::WriteFileAtomic(pest + "/main.pst", "joined\n").ok);
    // The first cut that leaves the run's folder holding its journal.
    bool journalLeft = false;
    // Each round cuts one step later, k = 1, 2, 3 and on, until a cut leaves the journal behind.
    // No step number is fixed, so the test still holds when steps are added before the journal.
    for (int k = 1; !journalLeft; ++k) {
        const int code = RunCutAt(k, {}, [&] {
            nivor::RunFolder run;
            if (!nivor::MakeProjectPestRunFolder(run, folder, {}).ok)
                return false;
            // PathOf turns the project's pest path into the run's own, so main.rec reaches
            // "ProjectPEST" only through Publish.
            return nivor::WriteFileAtomic(run.PathOf(pest) + "/main.rec", "the run's record\n").ok && run.Publish().ok;
        });
        // This also ends the loop: when k passes the last step the work finishes uncut, the code
        // is another one, and the test fails instead of going round forever.
        ASSERT_EQ(code, nivor::kCrashSeamExit) << "step " << k;
        for (const std::string& left : nivor::RunFoldersLeftBeside(folder))
            journalLeft = journalLeft || nivor::PathExists(left + "/.~run/publish");
        // What a cut before the journal left is cleared up, so that the next round starts afresh.
        // Once the journal is there this is skipped, as the application has to find it.
        if (!journalLeft) {
            std::vector<std::string> notes;
            ASSERT_TRUE(nivor::FinishLeftRunFolders(folder, notes).ok);
        }
    }
    // Had the file arrived already, finding it after the start would say nothing about the open.
    ASSERT_FALSE(nivor::PathExists(pest + "/main.rec"));
    RegisterWorkbench();
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "The workbench stopped while a complete run's files were being published into " +
                                       folder + ". The publish has been finished");
        ASSERT_TRUE(StartApp());
    }
    EXPECT_EQ(apptest::Lines(pest + "/main.rec").at(0), "the run's record");
    EXPECT_EQ(apptest::Lines(pest + "/main.pst").at(0), "joined");
    EXPECT_TRUE(nivor::RunFoldersLeftBeside(folder).empty());
}
