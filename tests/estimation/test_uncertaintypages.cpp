/*
 * Drives the uncertainty pages of the PEST run sheet without a user and checks what they show,
 * store and leave on disk. A fixture gives each test its own scenario folder, a runner pointed at
 * it and one set of records; a test writes small result files, sets StepDone flags, builds a page
 * and calls its handlers directly. Message boxes are answered by a ScriptedPrompter and modal
 * dialogs by a ModalHookScope, so both must be in place before the handler that opens them. The
 * flags and files a page reads have to be set before InitForTest or OnSetActive, where the pages
 * load them.
 */
#include "estimation/nonlinearcompute.h"
#include "estimation/nonlinearpage.h"
#include "estimation/outputresultspage.h"
#include "estimation/pestrunner.h"
#include "estimation/pestrunsheet.h"
#include "estimation/rmseresultspage.h"
#include "estimation/runsheetnav.h"
#include "estimation/uncertaintypage.h"
#include "estimation/uncertaintyresults.h"
#include "estimation/uncertaintyruns.h"
#include "estimationfixtures.h"
#include "modalhookscope.h"
#include "platform/controls_lists.h"
#include "platform/spreadsheet3.h"
#include "scripted_prompter.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/runfolder.h"
#include "shared/scenariorecords.h"
#include "shared/workbenchdirs.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The run sheet's page list as the pages see it: which analysis page, and
// how many pages stand after the uncertainty page.
class FakeSheet : public CPestRunSheetNav {
public:
    void AddUncertaintyPage() override { add(1, "uncertainty"); }
    // The linear and the nonlinear page both want index 2, so whichever is added first holds the
    // place until RemovePagesFrom clears it.
    void AddLinearPage() override { add(2, "linear"); }
    void AddNonlinearPage() override { add(2, "nonlinear"); }
    void AddRmseResultsPage() override { add(3, "rmse"); }
    void AddOutputResultsPage() override { add(4, "output"); }
    // Pops pages from the back until `first` are left and returns how many went: five pages and
    // first = 2 give 3. With `first` at or above the size nothing is removed and the result is 0.
    int RemovePagesFrom(int first) override
    {
        int n = 0;
        while (static_cast<int>(pages.size()) > first) {
            pages.pop_back();
            ++n;
        }
        return n;
    }
    // The index is recorded even when it lies past the end, so a test can see what was asked for;
    // only the return value tells that no such page exists.
    bool ActivatePage(int index) override
    {
        active = index;
        return index < static_cast<int>(pages.size());
    }
    // Starts as the sheet stands while the uncertainty page is in front: that page is at index 1,
    // which is also the initial `active`.
    std::vector<std::string> pages{"main", "uncertainty"};
    int active = 1;

private:
    // Appends only when exactly `before` pages stand, so a page that is already there, or whose
    // predecessor is absent, is silently not added. From two pages AddNonlinearPage makes three; a
    // second call finds three and does nothing, and AddOutputResultsPage would need four.
    void add(std::size_t before, const char* name)
    {
        if (pages.size() == before)
            pages.push_back(name);
    }
};

// Member order matters here: m_settings refers into m_records and so must be declared after it,
// and m_dir outlives m_runner because members are destroyed in reverse order.
class UncertaintyPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_runner.SetScenario(m_dir.path(), "Scen");
        // The result files live in "pest" below the scenario folder, so the folder is made before
        // a test calls writePest.
        nivor::MakeDirectory(nivor::JoinPath(m_dir.path(), "pest"));
    }
    // Runs before the members are destroyed, so the runner lets go of the scenario while its
    // folder still exists.
    void TearDown() override { m_runner.SetScenario({}, {}); }
    void writePest(const std::string& name, const std::string& text) const
    {
        nivor::WriteFileAtomic(nivor::JoinPath(m_dir.path(), "pest/" + name), text);
    }
    std::string readPest(const std::string& name) const
    {
        std::string t;
        nivor::ReadFileBytes(nivor::JoinPath(m_dir.path(), "pest/" + name), t);
        return t;
    }
    TempDir m_dir;
    CPestRunner m_runner;
    // The run sheet's records, as the pages get them.
    std::unique_ptr<ScenarioRecords> m_records = std::make_unique<ScenarioRecords>();
    // The same object the pages work on through *m_records: a flag set here is seen by the page,
    // and a flag the page changes can be checked here. Replacing m_records in a test would leave
    // this reference dangling.
    CPestSettings& m_settings = m_records->pest;
};

// Each row gives the finished steps and the stored analysis choice, then what the page must offer.
// Step 3 enables the covariance button and step 4 the nonlinear choice; a stored choice alone
// counts for nothing, as the first row shows with nonlinear = 1 and nothing checked. Once step 4
// is done the chosen analysis page appears, step 5 adds "rmse" and step 6 adds "output".
TEST_F(UncertaintyPagesTest, StepFlagsDecideButtonsAndLaterPages)
{
    struct Case {
        std::vector<int> steps;
        int linear, nonlinear;
        bool covariance, nonlinearChoice;
        // Control ID of the radio button expected to be checked; 0 means neither is, which is what
        // GetCheckedRadioButton returns then.
        int checked;
        std::vector<std::string> after;
    } cases[] = {
        {{}, 0, 1, false, false, 0, {}},
        {{3}, 0, 1, true, false, 0, {}},
        {{3, 4}, 0, 0, true, true, 0, {}},
        {{3, 4}, 0, 1, true, true, 1923, {"nonlinear"}},
        {{3, 4, 5}, 0, 1, true, true, 1923, {"nonlinear", "rmse"}},
        {{3, 4, 5, 6}, 0, 1, true, true, 1923, {"nonlinear", "rmse", "output"}},
        {{3, 4}, 1, 0, true, true, 1924, {"linear"}},
    };
    for (const Case& c : cases) {
        // Assigns through the reference, so the records start from defaults in each row and no
        // flag is carried over from the row before.
        m_settings = CPestSettings{};
        for (int s : c.steps)
            m_settings.StepDone[s] = 1;
        m_settings.LinearUncertainty = static_cast<uint8_t>(c.linear);
        m_settings.NonLinearUncertainty = static_cast<uint8_t>(c.nonlinear);
        FakeSheet sheet;
        // Starting from the full list makes the empty `after` rows meaningful: with only two pages
        // at the start, a page that removed nothing would pass them too.
        sheet.pages = {"main", "uncertainty", "nonlinear", "rmse", "output"};  // left from an earlier stage
        CPEST_Run_Uncertainty page(*m_records, m_runner, m_dir.path());
        page.SetSheet(&sheet);
        ASSERT_TRUE(page.InitForTest());
        page.OnSetActive();
        const std::string label = "steps " + std::to_string(c.steps.size());
        EXPECT_TRUE(page.GetDlgItem(1943)->IsWindowEnabled()) << label;
        EXPECT_EQ(page.GetDlgItem(1944)->IsWindowEnabled(), c.covariance) << label;
        EXPECT_EQ(page.GetDlgItem(1923)->IsWindowEnabled(), c.nonlinearChoice) << label;
        // The last row still expects 1924 to be checked: a stored linear choice is displayed
        // although the button cannot be pressed.
        EXPECT_FALSE(page.GetDlgItem(1924)->IsWindowEnabled()) << label;  // never offered
        EXPECT_EQ(page.GetCheckedRadioButton(1923, 1924), c.checked) << label;
        // Skips "main" and "uncertainty", which must survive the trimming; the iterator arithmetic
        // relies on at least two pages being left.
        std::vector<std::string> after(sheet.pages.begin() + 2, sheet.pages.end());
        EXPECT_EQ(after, c.after) << label;
    }
}

TEST_F(UncertaintyPagesTest, ChoosingNonLinearTwiceLeavesOneActiveAnalysisPage)
{
    // Both steps are needed before the nonlinear choice is offered, as in the rows of the test
    // above.
    m_settings.StepDone[3] = m_settings.StepDone[4] = 1;
    FakeSheet sheet;
    CPEST_Run_Uncertainty page(*m_records, m_runner, m_dir.path());
    page.SetSheet(&sheet);
    ASSERT_TRUE(page.InitForTest());
    page.OnNonLinear();
    page.OnNonLinear();
    EXPECT_EQ(sheet.pages, (std::vector<std::string>{"main", "uncertainty", "nonlinear"}));
    // Index 2 is the nonlinear page, directly after the uncertainty page at 1. The two settings
    // checked next exclude each other: choosing nonlinear leaves linear at 0.
    EXPECT_EQ(sheet.active, 2);
    EXPECT_EQ(m_settings.NonLinearUncertainty, 1);
    EXPECT_EQ(m_settings.LinearUncertainty, 0);
}

TEST_F(UncertaintyPagesTest, Step1WithoutImportedValuesRunsNothing)
{
    m_settings.StepDone[3] = 1;
    // Set beforehand so that the last check means something: had the handler gone on and reset the
    // step, the flag would no longer be 1.
    m_settings.StepDone[4] = 1;
    FakeSheet sheet;
    CPEST_Run_Uncertainty page(*m_records, m_runner, m_dir.path());
    page.SetSheet(&sheet);
    ASSERT_TRUE(page.InitForTest());
    ScriptedPrompter script;
    // The answers are used in this order: No to the question about imported values, then OK to the
    // box that says they must be imported. A run that went ahead would not end with exactly these
    // two messages.
    script.expectMessage(IDNO, "Have all optimized values been imported").expectMessage(IDOK, "must be imported");
    page.OnJacobian();
    EXPECT_EQ(script.messages().size(), 2u);
    EXPECT_EQ(m_settings.StepDone[4], 1);
}

// The covariance step counts as done only when PREDUNC7 wrote "cov.mat"
// this time; a step that failed leaves the last complete matrix as it was.
TEST_F(UncertaintyPagesTest, Step2IsDoneOnlyWithACovarianceMatrix)
{
    m_runner.SetExecutableDir(m_dir.path()); // no suite here: PREDUNC7 cannot start
    // Steps 4 and 5 start as done so that the failed covariance step can be seen to clear both;
    // step 5 builds on the matrix that step 4 stands for.
    m_settings.StepDone[3] = m_settings.StepDone[4] = m_settings.StepDone[5] = 1;
    writePest("main.pst", "pcf\n* parameter data\nx none factor 0.5 0.1 0.9 g 1 0 1\n* observation groups\n");
    // An old matrix must neither pass for the result of this run nor be lost: the flag has to drop
    // to 0 while the file keeps this text.
    writePest("cov.mat", "left from an earlier run\n");
    FakeSheet sheet;
    CPEST_Run_Uncertainty page(*m_records, m_runner, m_dir.path());
    page.SetSheet(&sheet);
    ASSERT_TRUE(page.InitForTest());
    ScriptedPrompter script;
    script.expectMessage(IDOK, "PREDUNC7 could not be started.");
    page.OnCovariance();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_NE(script.messages()[0].text.find("The calibration files are as they were before the step."),
              std::string::npos)
        << script.messages()[0].text;
    EXPECT_EQ(m_settings.StepDone[4], 0);
    EXPECT_EQ(m_settings.StepDone[5], 0);
    // Follows from StepDone[4] being 0 again: with only step 3 done, the nonlinear choice is no
    // longer offered.
    EXPECT_FALSE(page.GetDlgItem(1923)->IsWindowEnabled());
    EXPECT_EQ(m_dir.read("pest/cov.mat"), "left from an earlier run\n");
    // The failed step must also clear away its run folder beside the scenario folder.
    EXPECT_TRUE(nivor::RunFoldersLeftBeside(m_dir.path()).empty());
}

TEST_F(UncertaintyPagesTest, JacobianOnlyControlFileChangesNoptmaxAlone)
{
    // Eight lines, so the line added below is the ninth and starts with the number to be replaced.
    // There "  20   0.01" becomes "-1   0.01": the leading blanks go with the old number, while
    // the blanks after it and all other text stay byte for byte.
    const std::string head = "pcf\n* control data\nrestart estimation\n1 3 1 0 1\n1 1 single point\n"
                             "10 -3.0 0.3 0.03 10\n5 5 .001\n0.1 1\n";
    writePest("main.pst", head + "  20   0.01 3 3 .01 3\n1 1 1\n* parameter groups\n");
    const UncertaintyResult r = SetControlFileJacobianOnly(m_dir.path());
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(readPest("main.pst"), head + "-1   0.01 3 3 .01 3\n1 1 1\n* parameter groups\n");
    // No second control file may be left next to the changed one.
    EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(m_dir.path(), "pest/main2.pst")));

    // The ninth line now starts with a letter. The call must fail, name file and line, and leave
    // the file as it was rather than half rewritten.
    writePest("main.pst", head + "x 0.01\n");
    const UncertaintyResult bad = SetControlFileJacobianOnly(m_dir.path());
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.detail, "main.pst:9: no integer at the start of the line");
    EXPECT_EQ(readPest("main.pst"), head + "x 0.01\n");
}

// A result page with nothing to show says so in its own note and leaves its
// grid and lists empty: a result file it cannot read is named with the
// reason and with what to do, and no box comes from showing the page. A
// folder where the file should be is unreadable, not missing.
TEST_F(UncertaintyPagesTest, UnreadableResultFilesAreToldInThePagesNotes)
{
    struct Case {
        const char* name;
        bool folderInPlace;
        // Text the note must give as the cause, after the path of the file that could not be read.
        const char* reason;
    };
    const auto pest = [&](const char* name) { return nivor::JoinPath(m_dir.path(), std::string("pest/") + name); };
    m_settings.StepDone[5] = 1; // sets generated: the page lists them
    // The missing case has to come first: the folders made for the second case are not removed
    // again, so in the other order the files would no longer be missing.
    for (const Case& c : {Case{"missing", false, "No such file or directory"}, Case{"a folder in its place", true, "read error"}}) {
        SCOPED_TRACE(c.name);
        for (const char* f : {"case.phi", "rmse.unc", "params.unc", "output.unc"})
            if (c.folderInPlace)
                nivor::MakeDirectory(pest(f));
        ScriptedPrompter script; // any box fails
        // Each page is built anew for each case, after the folders are in place, and goes through
        // both loading points, InitForTest and OnSetActive. Neither may raise a box.
        CPEST_Run_Nonlinear nonlinear(*m_records, m_runner, m_dir.path());
        ASSERT_TRUE(nonlinear.InitForTest());
        nonlinear.OnSetActive();
        CPEST_Run_Uncertainty_Results rmse(m_settings, m_runner, m_dir.path());
        ASSERT_TRUE(rmse.InitForTest());
        rmse.OnSetActive();
        CPEST_Run_Uncertainty_Results2 output(m_dir.path());
        ASSERT_TRUE(output.InitForTest());
        output.OnSetActive();
        EXPECT_TRUE(script.messages().empty());

        EXPECT_EQ(nonlinear.Grid()->GetDataRowCnt(), 0);
        EXPECT_EQ(rmse.Grid()->GetDataRowCnt(), 0);
        EXPECT_EQ(output.GetDlgItemAs<CListBox>(1982)->GetCount(), 0);
        EXPECT_EQ(output.GetDlgItemAs<CListBox>(1981)->GetCount(), 0);
        // One row per page: its note control, the files it must name in the order they should
        // appear, and the text the note must end with. The output page reads two files and so has
        // two entries.
        const struct {
            CPropertyPage& page;
            int note;
            std::vector<std::string> reads;
            const char* hint;
        } notes[] = {
            {nonlinear, CPEST_Run_Nonlinear::IDC_NOTE, {"Could not read " + pest("case.phi") + ": "},
             ".\nPress \"Generate Sets\", then \"Run Sets\" to write it."},
            {rmse, CPEST_Run_Uncertainty_Results::IDC_NOTE, {"Could not read " + pest("rmse.unc") + ": "},
             ".\nRun the parameter sets on the Non-Linear page to write it."},
            {output, CPEST_Run_Uncertainty_Results2::IDC_NOTE,
             {"Couldn't read " + pest("params.unc") + ": ", "Couldn't read " + pest("output.unc") + ": "},
             "\nRun uncertainty parameter sets to generate uncertainty"},
        };
        for (const auto& n : notes) {
            const std::string text = n.page.GetDlgItemText(n.note);
            EXPECT_TRUE(n.page.GetDlgItem(n.note)->IsWindowVisible()) << text;
            // The search moves forward only: each file has to be named at or after the place of
            // the one before, and its reason is looked for from there on.
            std::size_t at = 0;
            for (const std::string& read : n.reads) {
                at = text.find(read, at);
                ASSERT_NE(at, std::string::npos) << text;
                EXPECT_NE(text.find(c.reason, at), std::string::npos) << text;
            }
            // Compares just the end of the note, because the part before it holds paths and
            // reasons that differ between the cases.
            EXPECT_EQ(text.substr(text.size() - std::string(n.hint).size()), n.hint) << text;
            EXPECT_EQ(text.find("Error"), std::string::npos) << text;
            // Paths are shown with forward slashes, so a backslash would mean that a path in
            // another form got into the note.
            EXPECT_EQ(text.find('\\'), std::string::npos) << text;
        }
    }
}

// The tabs of the run sheet walked at every stage before any result file
// was written: each result page is shown with its note, and none asks
// for a box.
TEST_F(UncertaintyPagesTest, WalkingTheTabsWithoutResultsShowsNoBox)
{
    nivor::WriteFileAtomic(nivor::JoinPath(m_dir.path(), "expdata.dat"), "observed\n");
    nivor::WriteFileAtomic(nivor::JoinPath(m_dir.path(), "COMP2EXP.OUT"), "compared\n");
    m_settings.WeightSoilWater = 1;
    // With steps 3 to 6 done and the nonlinear choice stored, the sheet carries all five tabs,
    // although none of the result files exists.
    for (int s = 0; s <= 6; ++s)
        m_settings.StepDone[s] = 1;
    m_settings.NonLinearUncertainty = 1;
    ScriptedPrompter script; // any box fails
    std::vector<std::string> tabs;
    // Takes over the sheet that DoModal opens further down, so it must be installed first. The
    // cast to a reference throws if another kind of dialog comes up. ASSERT_TRUE inside returns
    // from the lambda only, not from the test.
    ModalHookScope hook([&](CDialog& d) {
        auto& sheet = dynamic_cast<CPEST_RunSheet&>(d);
        // Indexed by tab. The first two entries are fillers, as those tabs have no note to check
        // here; the range test on `i` below keeps them from being used.
        const int notes[] = {0, 0, CPEST_Run_Nonlinear::IDC_NOTE, CPEST_Run_Uncertainty_Results::IDC_NOTE,
                             CPEST_Run_Uncertainty_Results2::IDC_NOTE};
        // Twice over, and back from the last tab to the first: each page shown again.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                ASSERT_TRUE(sheet.SetActivePage(i)) << i;
                // Titles are taken on the first pass only, so the list compared at the end has
                // five entries and not ten.
                if (pass == 0)
                    tabs.push_back(sheet.GetTabText(i));
                if (i >= 2 && i < 5) {
                    // The word "read" fits both wordings in use, "Could not read" and "Couldn't
                    // read".
                    EXPECT_NE(sheet.GetPage(i)->GetDlgItemText(notes[i]).find("read"), std::string::npos) << i;
                }
            }
        for (int i = sheet.GetPageCount() - 1; i >= 0; --i)
            ASSERT_TRUE(sheet.SetActivePage(i)) << i;
        sheet.PressButton(PSBTN_CANCEL);
    });
    CPEST_RunSheet sheet(*m_records, m_runner, m_dir.path(), "PEST - Run Controls");
    sheet.DoModal();
    EXPECT_EQ(tabs, (std::vector<std::string>{"Run PEST:", "Uncertainty Analysis Control", "Non-Linear Uncertainty",
                                              "RMSE Results", "Output Results"}));
    EXPECT_TRUE(script.messages().empty());
}

// The Output Results page lists what it can read and its note tells the
// rest: a result file it cannot read, or the comparison file the soil water
// dates come from.
TEST_F(UncertaintyPagesTest, OutputResultsListWhatTheyCanAndTellTheRest)
{
    // Two columns but one expected list entry: bd_1 and bd_2 differ only in their number and are
    // listed together.
    const std::string params = "Set-ID,bd_1,bd_2,\n1,1.31,1.40,\n";
    const std::string laiOnly = "Set-ID,lai_1,\n1,1.5,\n";
    // Has lai_1 and soilwat_1, yet the last case expects one output: without measured data soil
    // water is left off the list and the note gives the reason.
    const std::string withSoilWater = "Set-ID,lai_1,soilwat_1,\n1,1.5,0.2,\n";
    const struct {
        const char* name;
        std::string params, output;  // "" = no file
        int parameters, outputs;
        std::string note;            // what the note starts with; "" = hidden
    } cases[] = {
        {"both", params, laiOnly, 1, 1, ""},
        {"no parameters", "", laiOnly, 0, 1, "Couldn't read " + nivor::JoinPath(m_dir.path(), "pest/params.unc") + ": "},
        {"no outputs", params, "", 1, 0, "Couldn't read " + nivor::JoinPath(m_dir.path(), "pest/output.unc") + ": "},
        {"soil water without a comparison", params, withSoilWater, 1, 1, "The scenario in " + m_dir.path() + " has no measured data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, text] : {std::pair{"params.unc", c.params}, std::pair{"output.unc", c.output}}) {
            const std::string path = nivor::JoinPath(m_dir.path(), std::string("pest/") + name);
            // Removes what the previous case wrote; otherwise "no parameters" would still find the
            // params.unc of "both".
            if (nivor::PathExists(path)) {
                ASSERT_TRUE(nivor::DeleteOneFile(path).ok);
            }
            if (!text.empty())
                writePest(name, text);
        }
        ScriptedPrompter script; // any box fails
        CPEST_Run_Uncertainty_Results2 page(m_dir.path());
        // InitForTest alone fills lists and note, so this test needs no OnSetActive.
        ASSERT_TRUE(page.InitForTest());
        EXPECT_EQ(page.GetDlgItemAs<CListBox>(1982)->GetCount(), c.parameters);
        EXPECT_EQ(page.GetDlgItemAs<CListBox>(1981)->GetCount(), c.outputs);
        const std::string note = page.GetDlgItemText(CPEST_Run_Uncertainty_Results2::IDC_NOTE);
        // rfind from position 0 is a starts-with test. It is true for an empty expected note
        // whatever the text says, so in the first case the visibility check below is the one that
        // decides.
        EXPECT_EQ(note.rfind(c.note, 0), 0u) << note;
        EXPECT_EQ(page.GetDlgItem(CPEST_Run_Uncertainty_Results2::IDC_NOTE)->IsWindowVisible(), !c.note.empty());
    }
}

class NonlinearPageTest : public UncertaintyPagesTest {
protected:
    // Ten sets with phi 100, 90, ..., 10 (set 1 the worst); sets 3 and 8 at the threshold of 80 or below.
    void SetUp() override
    {
        // The base has to run first, as it makes the "pest" folder that case.phi is written to.
        UncertaintyPagesTest::SetUp();
        std::string phi = "case   phi\n";
        // Set n gets the phi 110 - 10n with ".5" appended: set 1 has 100.5, set 3 has 80.5, set 4
        // has 70.5 and set 10 has 10.5. Against the threshold of 80, sets 4 to 10 are within it
        // and set 3 just misses.
        for (int n = 1; n <= 10; ++n)
            phi += nivor::CasePhiRow(n, std::to_string(110 - 10 * n) + ".5") + "\n";
        writePest("case.phi", phi);
        m_settings.PHISTOPTHRESH = 80.0;
        m_settings.StepDone[5] = 1;
    }
    // Reads a column from top to bottom by moving the grid's current cell, so that cell is changed
    // afterwards. Data rows start at 1; row 0 holds the titles.
    std::vector<std::string> column(CSpreadSheet3& grid, int col)
    {
        std::vector<std::string> v;
        for (int r = 1; r <= grid.GetDataRowCnt(); ++r) {
            grid.SetCol(col);
            grid.SetRow(r);
            v.push_back(grid.GetValue());
        }
        return v;
    }
};

TEST_F(NonlinearPageTest, LoadsSortedByPhiAndMarksTheSetsWithinTheThreshold)
{
    CPEST_Run_Nonlinear page(*m_records, m_runner, m_dir.path());
    ASSERT_TRUE(page.InitForTest());
    CSpreadSheet3& grid = *page.Grid();
    EXPECT_EQ(grid.GetMaxRows(), 10);  // sized to the sets, not a fixed count
    // The lowest phi comes first: set 10 with 10.5 at the top, set 1 with 100.5 at the bottom.
    EXPECT_EQ(column(grid, 2), (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    // Seven marks for sets 10 down to 4. After loading, an unmarked row reads as an empty string,
    // whereas OnSelectBest writes "0".
    EXPECT_EQ(column(grid, 1), (std::vector<std::string>{"1", "1", "1", "1", "1", "1", "1", "", "", ""}));
    EXPECT_EQ(column(grid, 4), column(grid, 1));
    EXPECT_TRUE(page.GetDlgItem(1923)->IsWindowEnabled());
    EXPECT_TRUE(page.GetDlgItem(1924)->IsWindowEnabled());

    // Once more on "Phi" flips it; "Set ID" sorts ascending.
    page.OnGridDblClick(3, 0);
    EXPECT_EQ(column(grid, 2).front(), "1");
    // Changing to another column starts ascending again instead of keeping the flipped direction.
    // "10" after "9" shows that the set numbers are compared as numbers.
    page.OnGridDblClick(2, 0);
    EXPECT_EQ(column(grid, 2), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
}

TEST_F(NonlinearPageTest, SelectBestMarksTheLowestPhisAndKeepsTheOrder)
{
    CPEST_Run_Nonlinear page(*m_records, m_runner, m_dir.path());
    ASSERT_TRUE(page.InitForTest());
    CSpreadSheet3& grid = *page.Grid();
    // Puts the best sets at the bottom, so marking simply the first three rows would fail. Asking
    // for 3 must mark sets 8, 9 and 10 with the phis 30.5, 20.5 and 10.5, without sorting the grid
    // again.
    page.OnGridDblClick(2, 0);  // by set number
    page.SetDlgItemText(1972, "3");
    page.OnSelectBest();
    EXPECT_EQ(column(grid, 2), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(column(grid, 1), (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "0", "1", "1", "1"}));

    // Zero is a valid count: it takes away the three marks just set and leaves each row at "0".
    page.SetDlgItemText(1972, "0");
    page.OnSelectBest();
    EXPECT_EQ(column(grid, 1), std::vector<std::string>(10, "0"));
}

// Sets with errors are left out of the grid and told in the page's note
// beside "View case.phi", again when the page is shown again; a sound
// "case.phi" leaves the note hidden, one the reader refuses leaves the
// grid empty with the reader's reason.
TEST_F(NonlinearPageTest, SetsWithErrorsAreLeftOutWithoutAGapAndToldInTheNote)
{
    ScriptedPrompter script; // any box fails
    {
        CPEST_Run_Nonlinear page(*m_records, m_runner, m_dir.path());
        ASSERT_TRUE(page.InitForTest());
        EXPECT_FALSE(page.GetDlgItem(CPEST_Run_Nonlinear::IDC_NOTE)->IsWindowVisible());
        EXPECT_FALSE(page.GetDlgItem(CPEST_Run_Nonlinear::IDC_VIEW_CASEPHI)->IsWindowVisible());
    }
    // Set 2 has no number and is dropped; the others close up and are sorted by phi, set 3 with
    // 10.5 before set 1 with 20.5.
    writePest("case.phi", "case   phi\n 01    20.5\n 02    Error\n 03    10.5\n");
    CPEST_Run_Nonlinear page(*m_records, m_runner, m_dir.path());
    ASSERT_TRUE(page.InitForTest());
    // Showing the page a second time must neither add the rows again nor lose the note.
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        page.OnSetActive();
        EXPECT_EQ(column(*page.Grid(), 2), (std::vector<std::string>{"3", "1"}));
        EXPECT_EQ(page.GetDlgItemText(CPEST_Run_Nonlinear::IDC_NOTE), "One or more parameter sets had errors.\nSee case.phi for details.");
        EXPECT_TRUE(page.GetDlgItem(CPEST_Run_Nonlinear::IDC_NOTE)->IsWindowVisible());
        EXPECT_TRUE(page.GetDlgItem(CPEST_Run_Nonlinear::IDC_VIEW_CASEPHI)->IsWindowVisible());
    }

    writePest("case.phi", "case   phi\n 01\n");
    CPEST_Run_Nonlinear refused(*m_records, m_runner, m_dir.path());
    ASSERT_TRUE(refused.InitForTest());
    EXPECT_EQ(refused.Grid()->GetDataRowCnt(), 0);
    EXPECT_NE(refused.GetDlgItemText(CPEST_Run_Nonlinear::IDC_NOTE).find("case.phi:2"), std::string::npos)
        << refused.GetDlgItemText(CPEST_Run_Nonlinear::IDC_NOTE);
    EXPECT_TRUE(script.messages().empty());
}

TEST_F(NonlinearPageTest, SeedRules)
{
    // Zero is not a usable custom seed, so choosing one must replace it with 1, in the settings as
    // well as in the edit box.
    m_settings.RandomSeed = 0;
    CPEST_Run_Nonlinear page(*m_records, m_runner, m_dir.path());
    ASSERT_TRUE(page.InitForTest());
    page.OnCustomSeedYes();
    EXPECT_EQ(m_settings.RandomSeed, 1);
    EXPECT_EQ(page.GetDlgItemText(1697), "1");
    EXPECT_TRUE(page.GetDlgItem(1976)->IsWindowEnabled());
    // Setting the text alone checks nothing; the value is judged when the box loses the focus,
    // hence the direct call below. The refused -4 must not reach m_seed, which stays at 1.
    page.SetDlgItemText(1697, "-4");
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Seed must be a positive integer.");
    page.OnSeedKillFocus();
    EXPECT_EQ(page.m_seed, 1);
}

// "Run Sets" with no set marked: the box says so and the step stays undone.
TEST_F(NonlinearPageTest, RunSetsWithoutAMarkLeavesStep2Undone)
{
    // A single set with a phi of 200.5 is above the fixture's threshold of 80, so loading marks
    // nothing and there is nothing to run.
    writePest("case.phi", "case   phi\n 01    200.5\n");
    CPEST_Run_Nonlinear page(*m_records, m_runner, m_dir.path());
    ASSERT_TRUE(page.InitForTest());
    ScriptedPrompter script;
    script.expectMessage(IDOK, "No sets were selected!");
    std::string finalText;
    // Plays the user in the compute dialog that OnRunSets opens. The title is copied out before
    // OnOK closes the dialog, because it can't be asked for once OnRunSets has returned.
    ModalHookScope hook([&](CDialog& dlg) {
        auto& compute = dynamic_cast<CPEST_Run_Nonlinear_Compute&>(dlg);
        compute.StartRuns();
        finalText = compute.GetDlgItemText(CPEST_Run_Nonlinear_Compute::IDC_TITLE);
        compute.OnOK();
    });
    page.OnRunSets();
    EXPECT_EQ(finalText, "Error in run");
    EXPECT_EQ(m_settings.StepDone[6], 0);
}

} // namespace

// The RMSE Results page sorts its numbers as numbers, whichever column's
// title is double-clicked (twice: the other way round), and its grid fills
// the page with every value whole. The table is read each time the page is
// shown: the note of a missing one goes once it is there.
TEST_F(UncertaintyPagesTest, RmseResultsSortNumbersByValueInEveryColumn)
{
    CPEST_Run_Uncertainty_Results page(m_settings, m_runner, m_dir.path());
    ASSERT_TRUE(page.InitForTest());
    // First showing, with no rmse.unc yet: OnSetActive still succeeds and only the note tells of
    // the gap.
    ASSERT_TRUE(page.OnSetActive());
    EXPECT_TRUE(page.GetDlgItem(CPEST_Run_Uncertainty_Results::IDC_NOTE)->IsWindowVisible());
    // Written between two showings of the same page, so only a fresh read can find it. Sorted as
    // text, the set numbers would come out as 1, 10, 2, 9 and the phis would start with 100.5;
    // sorted as numbers they give the orders listed below.
    writePest("rmse.unc", "Set-ID,Phi,LAI,\n1,100.5,0.3,\n10,25.5,12,\n2,3.5,0.25,\n9,7.5,1.5,\n");
    ASSERT_TRUE(page.OnSetActive());
    EXPECT_FALSE(page.GetDlgItem(CPEST_Run_Uncertainty_Results::IDC_NOTE)->IsWindowVisible());
    CSpreadSheet3& grid = *page.Grid();
    ASSERT_EQ(grid.GetDataRowCnt(), 4);
    const auto column = [&grid](int col) {
        std::vector<std::string> v;
        for (int r = 1; r <= grid.GetDataRowCnt(); ++r) {
            grid.SetCol(col);
            grid.SetRow(r);
            v.push_back(grid.GetText());
        }
        return v;
    };
    // Grid columns stand one to the right of the file's: Set-ID is in column 2, Phi in 3 and LAI
    // in 4.
    const struct {
        int col;
        std::vector<std::string> ascending;
    } cases[] = {
        {2, {"1", "2", "9", "10"}},
        {3, {"3.5", "7.5", "25.5", "100.5"}},
        {4, {"0.25", "0.3", "1.5", "12"}},
    };
    // The cases share one grid, so each column after the first starts from the descending order of
    // the one before and must still come up ascending on its first double-click. No value occurs
    // twice in a column, so the second click gives the exact reverse.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        grid.DoubleClickCell(c.col, 0);
        EXPECT_EQ(column(c.col), c.ascending);
        grid.DoubleClickCell(c.col, 0);
        EXPECT_EQ(column(c.col), std::vector<std::string>(c.ascending.rbegin(), c.ascending.rend()));
    }
    // Every value fits its column.
    for (int c = 2; c <= 4; ++c)
        EXPECT_GT(grid.GetColWidth(c), grid.GetMaxTextColWidth(c)) << c;
}
