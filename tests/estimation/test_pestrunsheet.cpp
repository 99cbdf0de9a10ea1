// The run page over the suite's runner with every program start captured:
// the step buttons and the later pages follow the step flags, Write counts
// only when its files are there, Run takes the single run at NOPTMAX 0 and
// reads phi back, an out-of-date scenario starts nothing.

#include "estimation/pestrunmain.h"
#include "estimation/pestrunner.h"
#include "estimation/runsheetnav.h"
#include "estimationfixtures.h"
#include "notifycapture.h"
#include "platform/controls.h"
#include "scripted_prompter.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/scenariorecords.h"
#include "shared/workbenchdirs.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The ids the tests sweep. An id missing from a case's enabled list is expected to be disabled, so
// 1951 is checked as disabled in each case of the table below.
const int kStepButtons[] = {1923, 1968, 1924, 1950, 1951, 1945};

// The read result is dropped, so callers check the number of lines before they index into them.
std::vector<std::string> fileLines(const std::string& path)
{
    std::vector<std::string> lines;
    nivor::ReadTextLines(path, lines);
    return lines;
}

// Stands in for the sheet and logs each page change as text. Tests compare the whole list, so the
// order of the calls counts as well as their presence. ActivatePage logs nothing, so switching
// pages never disturbs a comparison.
class RecordingNav : public CPestRunSheetNav {
public:
    void AddUncertaintyPage() override { calls.push_back("uncertainty"); }
    void AddLinearPage() override { calls.push_back("linear"); }
    void AddNonlinearPage() override { calls.push_back("nonlinear"); }
    void AddRmseResultsPage() override { calls.push_back("rmse"); }
    void AddOutputResultsPage() override { calls.push_back("output"); }
    int RemovePagesFrom(int first) override
    {
        calls.push_back("remove from " + std::to_string(first));
        return 1;
    }
    bool ActivatePage(int) override { return true; }
    std::vector<std::string> calls;
};

// Gives each test a scenario in a temporary folder that is ready to run, and a launcher that
// writes the result files itself instead of starting programs. Tests set the step flags first and
// make the page afterwards, because the page takes its buttons and later pages from the flags
// while it is being made.
class PestRunPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EstimationRecords made;
        CPestFileWriter writer{made.pest, made.site};
        SetUpScenario(m_dir, made, writer);
        // The page works on records of its own: these, as the fixture made them.
        m_records = std::move(made.set);
        m_runner.SetScenario(m_dir.path(), "Scen");
        m_records->pest.UseRegularisation = 0;
        m_records->pest.BalanceWeights = 0;
        // The page looks for this file when it is made; without it a message appears and every
        // step button stays disabled.
        m_dir.write("expdata.dat", "observed\n");
        // The 1 that opens the last line marks the scenario as up to date. With a 0 there, Run
        // refuses to start, as AnOutOfDateScenarioStartsNothing shows.
        m_dir.write("Scenario.qvp", "Scen\nx\n0\n0\n1   0\n");
        // The launcher belongs to the class, not to m_runner, and it captures this fixture, so
        // TearDown has to take it out again. It writes the result files before it returns, since
        // the page reads them as soon as the program has ended.
        CPestRunner::SetLauncher([this](const nivor::ProcessSpec& s, const nivor::ToolStart&) {
            const std::string name = nivor::PathName(s.program);
            m_started.push_back(name);
            // Where the program runs: the scenario, or a run's folder of its own.
            if (name == "pest" || name == "beopest32")
                (void)nivor::WriteFileAtomic(nivor::JoinPath(s.workDir, "pest/main.rec"),
                                             "OPTIMISATION RESULTS\n\n Sum of squared weighted residuals (ie phi) = 120.5\n");
            if (name == "pestchek")
                (void)nivor::WriteFileAtomic(nivor::JoinPath(s.workDir, "pest/pstchk.txt"),
                                             "Errors ----->\nNo errors encountered.\nWarnings ----->\nnone\n");
            // Every program, whatever its name, is reported as started and ended with exit code 0.
            nivor::RunResult r;
            r.started = true;
            r.status.exited = true;
            r.status.code = 0;
            return r;
        });
    }
    void TearDown() override
    {
        // Without this the class would keep a launcher pointing at a destroyed fixture, and a
        // later test could call it.
        CPestRunner::SetLauncher({});
        m_runner.SetScenario({}, {});
    }

    // The page as the sheet makes it, its controls made.
    std::unique_ptr<CPEST_Run_Main> Page()
    {
        auto page = std::make_unique<CPEST_Run_Main>(*m_records, m_runner, m_dir.path());
        // The sheet is set before the controls are made, so that pages added while the page
        // initialises are logged in m_nav.
        page->SetSheet(&m_nav);
        EXPECT_TRUE(page->InitForTest());
        return page;
    }
    static bool Enabled(const CPEST_Run_Main& page, int id) { return page.GetDlgItem(id)->IsWindowEnabled(); }
    // Clears every flag before setting the listed ones, so nothing carries over from an earlier
    // call. {0, 1, 3, 4} leaves 2 and everything from 5 on at 0. The indexes are not checked.
    void SetSteps(std::initializer_list<int> steps)
    {
        for (auto& s : m_records->pest.StepDone)
            s = 0;
        for (int k : steps)
            m_records->pest.StepDone[k] = 1;
    }

    TempDir m_dir;
    CPestRunner m_runner;
    NotifyCapture m_notes;
    RecordingNav m_nav;
    std::unique_ptr<ScenarioRecords> m_records;
    std::vector<std::string> m_started;
};

} // namespace

TEST_F(PestRunPageTest, PagesAndButtonsComeBackFromTheStepFlags)
{
    struct Case {
        std::initializer_list<int> steps;
        int linear, nonlinear;
        std::vector<std::string> calls;
        std::vector<int> enabled;
    };
    // Flag 2 brings the uncertainty page and buttons 1950 and 1945. The two settings then choose
    // between the linear and nonlinear page, and the last case, with flags 5 and 6 as well, also
    // gets both result pages.
    const Case cases[] = {
        {{}, 0, 0, {}, {1923}},
        {{0, 1}, 0, 0, {}, {1923, 1968, 1924}},
        {{0, 1, 2}, 0, 0, {"uncertainty"}, {1923, 1968, 1924, 1950, 1945}},
        {{0, 1, 2, 3, 4}, 1, 0, {"uncertainty", "linear"}, {1923, 1968, 1924, 1950, 1945}},
        {{0, 1, 2, 3, 4, 5, 6}, 0, 1, {"uncertainty", "nonlinear", "rmse", "output"}, {1923, 1968, 1924, 1950, 1945}},
    };
    for (const Case& c : cases) {
        SetSteps(c.steps);
        m_records->pest.LinearUncertainty = uint8_t(c.linear);
        m_records->pest.NonLinearUncertainty = uint8_t(c.nonlinear);
        m_nav.calls.clear();
        auto page = Page();
        EXPECT_EQ(m_nav.calls, c.calls);
        for (int id : kStepButtons) {
            const bool expected = std::find(c.enabled.begin(), c.enabled.end(), id) != c.enabled.end();
            EXPECT_EQ(Enabled(*page, id), expected) << "button " << id << ", case " << c.calls.size();
        }
    }
}

TEST_F(PestRunPageTest, MissingInputsLeaveEveryStepDisabled)
{
    SetSteps({0, 1, 2});
    // Weights all 0 but anthesis still pass.
    CPestSettings& s = m_records->pest;
    // The settings are replaced as a whole below, step flags included, so a copy is kept to
    // restore them for the second half.
    const CPestSettings kept = s;
    s = CPestSettings{};
    s.StepDone[0] = 1;
    s.WeightAnthesis = 1;
    EXPECT_TRUE(Enabled(*Page(), 1968));

    // Flag 0 is still set, so the zero weight alone now accounts for 1968 being disabled.
    s.WeightAnthesis = 0;
    ScriptedPrompter script;
    script.expectMessage(IDOK, "You must have at least one non-zero weight to run pest!\nPlease check PEST weights.");
    auto page = Page();
    for (int id : kStepButtons)
        EXPECT_FALSE(Enabled(*page, id)) << id;

    // Brings back the weights and flags 0 to 2, leaving the missing file as the only reason for
    // the buttons to be disabled.
    s = kept;
    EXPECT_TRUE(nivor::DeleteOneFile(m_dir.file("expdata.dat")).ok);
    script.expectMessage(IDOK, "Unable to find expdata.dat\nCannot run PEST without experimental data.");
    page = Page();
    for (int id : kStepButtons)
        EXPECT_FALSE(Enabled(*page, id)) << id;
    EXPECT_EQ(script.messages().at(1).caption, "NIVOR2");
}

TEST_F(PestRunPageTest, WriteStartsOverAtCheckAndCountsOnlyWithItsFiles)
{
    // All eight flags start set, so the reset by Write shows in each of them.
    SetSteps({0, 1, 2, 3, 4, 5, 6, 7});
    auto page = Page();
    // Making the page already logged its added pages; only what the click does should remain.
    m_nav.calls.clear();
    page->GetDlgItemAs<CButton>(1923)->Click();
    EXPECT_TRUE(nivor::FileSize(m_dir.file("pest/main.pst")) > 0);
    EXPECT_TRUE(nivor::FileSize(m_dir.file("pest/main.ins")) > 0);
    EXPECT_EQ(std::vector<int>(m_records->pest.StepDone, m_records->pest.StepDone + 8),
              (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m_nav.calls, std::vector<std::string>{"remove from 1"});
    EXPECT_TRUE(Enabled(*page, 1968));
    EXPECT_FALSE(Enabled(*page, 1924));
    EXPECT_FALSE(page->m_cultivarTemplates.empty());

    // A "pest" that is a file: nothing can be written, so Write has not happened.
    nivor::DeleteFolderTree(m_dir.file("pest"), "Scenario.qvp");
    m_dir.write("pest", "not a folder");
    page->GetDlgItemAs<CButton>(1923)->Click();
    // The first Write had set this flag, so the failed one must take it back, and 1968 goes with
    // it.
    EXPECT_EQ(m_records->pest.StepDone[0], 0);
    EXPECT_FALSE(Enabled(*page, 1968));
    EXPECT_FALSE(m_notes.texts().empty());
}

TEST_F(PestRunPageTest, RunAtNoptmaxZeroIsOneSinglePestRunThatStoresPhi)
{
    m_records->pest.NOPTMAX = 0;
    m_records->pest.UseBeoPest = 1;
    // Flag 3 is set while 2 is not: Run is allowed, but has to write its files again first.
    SetSteps({0, 1, 3, 4});
    m_dir.write("mzcer040.cul", "before\n");
    auto page = Page();
    EXPECT_FALSE(Enabled(*page, 1715));
    ScriptedPrompter script;
    script.expectMessage(IDOK, "PEST has finished running.\nPlease View to evaluate new parameters\n"
                               "Use Import and Run to accept new parameters into NIVOR2.");
    page->GetDlgItemAs<CButton>(1924)->Click();
    // StepDone[3] set: the files are written anew before the run.
    EXPECT_EQ(m_started, (std::vector<std::string>{"pest", "pestchek"}));
    EXPECT_DOUBLE_EQ(m_records->pest.CalibrationPhi, 120.5);
    // The threshold is the phi read back plus 5 percent: 120.5 * 1.05 = 126.525.
    EXPECT_DOUBLE_EQ(m_records->pest.PHISTOPTHRESH, 126.525);
    EXPECT_EQ(std::vector<int>(m_records->pest.StepDone, m_records->pest.StepDone + 8),
              (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(Enabled(*page, 1950));
    EXPECT_FALSE(Enabled(*page, 1951));
    // The backups keep the state before the first run.
    EXPECT_TRUE(nivor::PathExists(m_dir.file("NIVOR.pestbackup")) || nivor::PathExists(m_dir.file("nivor.pestbackup")));
    EXPECT_TRUE(nivor::PathExists(m_dir.file("mzcer040.pestbackup")));
    // The text stops before the warnings heading, and the line break within it is dropped.
    EXPECT_EQ(page->GetDlgItemText(1690), "Errors ----->No errors encountered.");
}

TEST_F(PestRunPageTest, AnOutOfDateScenarioStartsNothing)
{
    m_dir.write("Scenario.qvp", "Scen\nx\n0\n0\n0   0\n");
    // With flags 0 and 1 the Run button is enabled, so the refusal comes from the scenario's
    // state. It comes before the backups too, as the missing backup file shows.
    SetSteps({0, 1});
    auto page = Page();
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Scenario data is not up to date.\nRun scenario before running PEST.");
    page->GetDlgItemAs<CButton>(1924)->Click();
    EXPECT_TRUE(m_started.empty());
    EXPECT_FALSE(nivor::PathExists(m_dir.file("nivor.pestbackup")));
    EXPECT_EQ(m_records->pest.StepDone[2], 0);
}

TEST_F(PestRunPageTest, LongPestchekTextsOfferTheReportFile)
{
    // The 300 characters are too long to display and give way to a pointer to the file, while the
    // warnings are short.
    m_dir.write("pest/pstchk.txt", "Errors ----->\n" + std::string(300, 'e') + "\nWarnings ----->\nWWW short\n");
    SetSteps({0, 1});
    auto page = Page();
    EXPECT_EQ(page->GetDlgItemText(1690),
              "To many errors detected to display.\nPlease check " + m_dir.file("pest/pstchk.txt") + " for details");
    // Short warnings leave the button for the long errors.
    EXPECT_TRUE(page->GetDlgItem(1952)->IsWindowVisible());
    page->SendNotify(Notify::Clicked, 1685);
    EXPECT_FALSE(page->GetDlgItem(1952)->IsWindowVisible());
    EXPECT_EQ(page->GetDlgItemText(1690), "Run pestchek to view errors.");
    // Clearing the report also takes back the check, so Run is disabled until it is done again.
    EXPECT_FALSE(Enabled(*page, 1924));
}

// A control file a run of parameter sets or uncertainty steps left with
// another NOPTMAX (0: one run of the model) and no Write since: Run
// calibrates with the settings' NOPTMAX, the rest of the file as it is.
TEST_F(PestRunPageTest, RunTakesTheSettingsNoptmaxWhateverTheControlFileHolds)
{
    m_records->pest.NOPTMAX = 2;
    m_records->pest.UseBeoPest = 0;
    SetSteps({0, 1});
    Page()->GetDlgItemAs<CButton>(1923)->Click();  // Write, with NOPTMAX 2
    std::vector<std::string> lines = fileLines(m_dir.file("pest/main.pst"));
    ASSERT_GT(lines.size(), 8u);
    // The ninth line starts with NOPTMAX. The rest is kept from its first space on, so "0" + rest
    // changes that one value and nothing else.
    const std::string rest = lines[8].substr(lines[8].find(' '));
    lines[8] = "0" + rest;  // what the last uncertainty run wrote
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    m_dir.write("pest/main.pst", text);
    // Write left only flag 0 set; Run needs flag 1 as well.
    SetSteps({0, 1});
    auto page = Page();
    std::string noptmaxAtRun;
    // Replaces the fixture's launcher to read the control file at the moment PEST would start. If
    // "pest" is never started, noptmaxAtRun stays empty and the final comparison fails.
    CPestRunner::SetLauncher([&](const nivor::ProcessSpec& s, const nivor::ToolStart&) {
        const std::string name = nivor::PathName(s.program);
        if (name == "pest") {
            // PEST runs in the run's own folder.
            const std::vector<std::string> l = fileLines(nivor::JoinPath(s.workDir, "pest/main.pst"));
            noptmaxAtRun = l.size() > 8 ? l[8] : "";
            (void)nivor::WriteFileAtomic(nivor::JoinPath(s.workDir, "pest/main.rec"),
                                         "OPTIMISATION RESULTS\n\n Sum of squared weighted residuals (ie phi) = 120.5\n");
        }
        nivor::RunResult r;
        r.started = r.status.exited = true;
        r.status.code = 0;
        return r;
    });
    ScriptedPrompter script;
    script.expectMessage(IDOK, "PEST has finished running.");
    page->GetDlgItemAs<CButton>(1924)->Click();
    EXPECT_EQ(noptmaxAtRun, "2" + rest);
}
