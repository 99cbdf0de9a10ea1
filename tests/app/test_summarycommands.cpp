// Project summaries walked from the project window's menu through the
// production start-up: files, variables and statistics chosen, the summary
// window filled, printed to PDF and charted.

#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/workbenchstartup.h"
#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "platform/spreadsheet3.h"
#include "runs/analysisshowsummary.h"
#include "runs/analysissummarypage.h"
#include "runs/displayview.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/workbenchdirs.h"
#include "shared/strformat.h"

#include "appfixture.h"
#include "scripted_prompter.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using nivor::StrFormat;

namespace {

// An analysis file of daily lines from fromYear to toYear: column 1 (stored
// soil water) is the day of the year, column 11 (runoff) is `runoff`.
std::string AnaText(int fromYear, int toYear, double runoff)
{
    std::string text;
    for (int i = 0; i < 22; ++i)
        text += "header\r\n";
    text += "=====\r\nTIME (YEAR.DAY)\tSTORED SOIL WATER (CM)\r\n";
    for (int y = fromYear; y <= toYear; ++y) {
        const int days = y % 4 == 0 ? 366 : 365;
        for (int d = 1; d <= days; ++d) {
            text += StrFormat("%d.%03d", y, d);
            for (int c = 1; c <= 138; ++c)
                text += StrFormat(" %g", c == 1 ? double(d) : (c == 11 ? runoff : 0.0));
            text += "\r\n";
        }
    }
    return text;
}

class ProjectSummary : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        m_cwd.dir().write("Project.qvp", "=================\n== Description ==\n=================\nSummaries\n");
        fs::create_directories(Cwd() + "/Meteorology");
        m_cwd.dir().write("Analysis/North.ana", AnaText(1990, 1995, 0.5));
        m_cwd.dir().write("Analysis/South.ana", AnaText(1992, 1999, 0.25));
        m_cwd.dir().write("Analysis/Empty.ana", "");
        RegisterWorkbench();
        ASSERT_TRUE(StartApp());
    }
    void TearDown() override
    {
        SetModalHook({});
        AppTest::TearDown();
        RegisterProjectWindows(false);
    }
    static void Select(CAnalysisSummaryPage& dlg, int listId, const std::vector<int>& rows)
    {
        auto* list = dlg.GetDlgItemAs<CListBox>(listId);
        for (int i = 0; i < list->GetCount(); ++i)
            list->SetSel(i, false);
        for (int r : rows)
            list->SetSel(r, true);
        dlg.SendNotify(Notify::SelChange, listId);
    }
    // The mass-balance runs' own folders still in the Analysis folder.
    int RunFoldersLeft() const
    {
        int left = 0;
        for (const auto& e : fs::directory_iterator(Cwd() + "/Analysis"))
            left += e.path().filename().string().rfind(".massbalance-run.", 0) == 0;
        return left;
    }
};

// A cell of the summary window's result grid, as the user reads it.
std::string ResultText(CAnalysisShowSummary& show, int col, int row)
{
    CSpreadSheet3* g = show.ResultGrid();
    g->SetCol(col);
    g->SetRow(row);
    return g->GetText();
}

} // namespace

TEST_F(ProjectSummary, FromTheMenuToPrintedTableAndCharts)
{
    CMainFrame* frame = theApp.m_pMainWnd;
    QAction* item = frame->FindMenuAction(IDR_PROJECT, ID_PROJECT_SUMMARY);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(frame->GetCommandUI(ID_PROJECT_SUMMARY).m_bEnabled);

    const std::string pdf = Cwd() + "/summary.pdf";
    ScriptedPrompter script;
    script.expectPrinter(pdf);
    int charts = 0;
    bool sawWindow = false;
    SetModalHook([&](CDialog& d) {
        if (auto* show = dynamic_cast<CAnalysisShowSummary*>(&d)) {
            sawWindow = true;
            auto text = [show](int col, int row) { return ResultText(*show, col, row); };
            EXPECT_EQ(text(1, 0), "Scenarios:");
            EXPECT_EQ(text(1, 1), "Variable:");
            EXPECT_EQ(text(2, 0), "North.ana");
            EXPECT_EQ(text(3, 0), "South.ana");
            EXPECT_EQ(text(2, 1), " Stored Soil Water (cm) (Minimum)"); // the tab shows as a blank
            EXPECT_EQ(text(6, 1), " Runoff (cm/day) (Minimum)");
            // Yearly rows over the common period 1992-1995.
            EXPECT_EQ(text(1, 2), "1992(366)");
            EXPECT_EQ(text(1, 5), "1995(365)");
            EXPECT_EQ(text(4, 2), "366.0000"); // North, soil water, maximum
            EXPECT_EQ(text(7, 3), "0.2500");   // South, runoff, minimum
            EXPECT_EQ(show->ResultGrid()->GetDataColCnt(), 9);

            const int before = CDisplayView::OpenChartCount();
            show->GetDlgItemAs<CButton>(CAnalysisShowSummary::IDC_PRINT)->Click();
            show->GetDlgItemAs<CButton>(CAnalysisShowSummary::IDC_PLOT_COLUMNS)->Click();
            QCoreApplication::processEvents();
            charts = CDisplayView::OpenChartCount() - before;
            EXPECT_EQ(show->summaryRowCount, 4);
            show->EndDialog(IDOK);
            return;
        }
        auto& dlg = dynamic_cast<CAnalysisSummaryPage&>(d);
        auto* files = dlg.GetDlgItemAs<CListBox>(CAnalysisSummaryPage::IDC_ANA_FILES);
        ASSERT_EQ(files->GetCount(), 2); // the empty file is not listed
        Select(dlg, CAnalysisSummaryPage::IDC_ANA_FILES, {0, 1});
        // The common period becomes the pickers' range.
        auto* from = dlg.GetDlgItemAs<CDateTimeCtrl>(CAnalysisSummaryPage::IDC_FROM);
        auto* until = dlg.GetDlgItemAs<CDateTimeCtrl>(CAnalysisSummaryPage::IDC_UNTIL);
        EXPECT_EQ(from->GetTime(), (DateValue{1992, 1, 1}));
        EXPECT_EQ(until->GetTime(), (DateValue{1995, 12, 31}));
        // A heading chosen with two variables stays unselected.
        Select(dlg, CAnalysisSummaryPage::IDC_VARIABLES, {0, 1, 12});
        EXPECT_EQ(dlg.GetDlgItemAs<CListBox>(CAnalysisSummaryPage::IDC_VARIABLES)->GetSelItems(),
                  (std::vector<int>{1, 12}));
        dlg.GetDlgItemAs<CComboBox>(CAnalysisSummaryPage::IDC_RESOLUTION)->SetCurSel(1);
        dlg.CheckDlgButton(CAnalysisSummaryPage::IDC_MINIMUM, 1);
        dlg.CheckDlgButton(CAnalysisSummaryPage::IDC_MAXIMUM, 1);
        dlg.CheckDlgButton(CAnalysisSummaryPage::IDC_SPECIFIC_DATES, 1);
        dlg.GetDlgItemAs<CButton>(CAnalysisSummaryPage::IDC_GENERATE)->Click();
        dlg.EndDialog(IDCANCEL);
    });
    item->trigger();
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(charts, 8);
    EXPECT_GT(nivor::FileSize(pdf), 1000);
    EXPECT_EQ(nivor::GetCurrentDir(), Cwd()); // the charts were given the Analysis folder
}

TEST_F(ProjectSummary, RefusesWhatCannotBeSummarised)
{
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Error: Please select at least 1 Scenario to summarize.")
        .expectMessage(IDOK, "Error: Please check at least 1 output type box.")
        .expectMessage(IDOK, "Multiple Scenarios can only be compared over common Specific Dates..")
        .expectMessage(IDCANCEL, "Are you sure you want to DELETE the selected analysis files?")
        .expectMessage(IDOK, "Are you sure you want to DELETE the selected analysis files?");
    SetModalHook([&](CDialog& d) {
        if (dynamic_cast<CAnalysisShowSummary*>(&d)) {
            ADD_FAILURE() << "a refused request opened the summary window";
            d.EndDialog(IDOK);
            return;
        }
        auto& dlg = dynamic_cast<CAnalysisSummaryPage&>(d);
        auto generate = [&] { dlg.GetDlgItemAs<CButton>(CAnalysisSummaryPage::IDC_GENERATE)->Click(); };
        generate();
        Select(dlg, CAnalysisSummaryPage::IDC_ANA_FILES, {0, 1});
        generate();
        dlg.CheckDlgButton(CAnalysisSummaryPage::IDC_SUMMATION, 1);
        dlg.GetDlgItemAs<CComboBox>(CAnalysisSummaryPage::IDC_RESOLUTION)->SetCurSel(2);
        generate();
        dlg.GetDlgItemAs<CButton>(CAnalysisSummaryPage::IDC_DELETE_ANA)->Click();
        EXPECT_TRUE(fs::exists(Cwd() + "/Analysis/North.ana"));
        Select(dlg, CAnalysisSummaryPage::IDC_ANA_FILES, {0});
        dlg.GetDlgItemAs<CButton>(CAnalysisSummaryPage::IDC_DELETE_ANA)->Click();
        EXPECT_FALSE(fs::exists(Cwd() + "/Analysis/North.ana"));
        EXPECT_EQ(dlg.GetDlgItemAs<CListBox>(CAnalysisSummaryPage::IDC_ANA_FILES)->GetCount(), 1);
        dlg.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_PROJECT_SUMMARY));
}

// The workbench stopped during a calibration of North: until North is
// opened, its analysis file may hold a trial run's days. It is left out of
// the list, and named once.
TEST_F(ProjectSummary, AnAnalysisFileOfARunNotPutBackIsLeftOutAndNamed)
{
    m_cwd.dir().write("North/Scenario.qvp", "North\nd\n1700000500\n1700000000\n1   0\n");
    m_cwd.dir().write("North/pest/inputs-aside.Ab12Cd/.names-present", "");
    ScriptedPrompter script;
    script.expectMessage(IDOK, "These analysis files are left out: a run of their scenario that the workbench did "
                               "not finish is still to be put back, and until the scenario is opened they may hold "
                               "that run's days: North.ana.");
    std::vector<std::string> listed;
    SetModalHook([&](CDialog& d) {
        CListBox* files = d.GetDlgItemAs<CListBox>(CAnalysisSummaryPage::IDC_ANA_FILES);
        for (int i = 0; i < files->GetCount(); ++i)
            listed.push_back(files->GetText(i));
        d.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_PROJECT_SUMMARY));
    EXPECT_EQ(listed, (std::vector<std::string>{"South.ana"}));
    EXPECT_EQ(script.messages().size(), 1u);
}

// The workbench was killed in a calibration of North that had moved its
// analysis file aside, and South has none: no file is listed, and the one
// that waits aside is named rather than none being found.
TEST_F(ProjectSummary, AnAnalysisFileThatWaitsAsideIsNamed)
{
    m_cwd.dir().write("North/Scenario.qvp", "North\nd\n1700000500\n1700000000\n1   0\n");
    m_cwd.dir().write("North/pest/inputs-aside.Ab12Cd/.names-present", "");
    fs::remove(Cwd() + "/Analysis/North.ana");
    fs::remove(Cwd() + "/Analysis/South.ana");
    ScriptedPrompter script;
    script.expectMessage(IDOK, "These analysis files wait set aside by a run of their scenario that the workbench "
                               "did not finish, and opening the scenario puts them back: North.ana.");
    int listed = -1;
    SetModalHook([&](CDialog& d) {
        listed = d.GetDlgItemAs<CListBox>(CAnalysisSummaryPage::IDC_ANA_FILES)->GetCount();
        d.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_PROJECT_SUMMARY));
    EXPECT_EQ(listed, 0);
    EXPECT_EQ(script.messages().size(), 1u);
}

// A listed file that cannot be deleted is named with the reason; the others go.
TEST_F(ProjectSummary, AnAnalysisFileThatStaysIsNamed)
{
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Are you sure you want to DELETE the selected analysis files?")
        .expectMessage(IDOK, "These analysis files could not be deleted:\n" + Cwd() + "/Analysis/North.ana: is a folder");
    SetModalHook([&](CDialog& d) {
        auto& dlg = dynamic_cast<CAnalysisSummaryPage&>(d);
        CListBox* files = dlg.GetDlgItemAs<CListBox>(CAnalysisSummaryPage::IDC_ANA_FILES);
        const int listed = files->GetCount();
        // Listed as a file, a folder by the time it is deleted.
        fs::remove(Cwd() + "/Analysis/North.ana");
        fs::create_directory(Cwd() + "/Analysis/North.ana");
        Select(dlg, CAnalysisSummaryPage::IDC_ANA_FILES, {0, 1});
        dlg.GetDlgItemAs<CButton>(CAnalysisSummaryPage::IDC_DELETE_ANA)->Click();
        EXPECT_EQ(script.messages().back().style, unsigned(MB_OK | MB_ICONERROR));
        // South went; North, a folder now, is listed no more.
        EXPECT_EQ(files->GetCount(), listed - 2);
        EXPECT_FALSE(fs::exists(Cwd() + "/Analysis/South.ana"));
        dlg.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_PROJECT_SUMMARY));
    EXPECT_EQ(script.messages().size(), 2u);
}

// One engine line cut short in a long file costs that line only: the others
// are summarised and the user is told which line was left out.
TEST_F(ProjectSummary, ALineCutShortIsLeftOutAndNamed)
{
    std::string text = AnaText(1990, 1991, 0.5);
    // Line 27 (the third data line, 3 January 1990) loses its last columns.
    std::size_t at = 0;
    for (int line = 1; line < 27; ++line)
        at = text.find('\n', at) + 1;
    text.replace(at, text.find('\n', at) - at, "1990.003 3 0\r");
    m_cwd.dir().write("Analysis/North.ana", text);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "North.ana: 1 of 730 data lines could not be read and are left out:\n" + Cwd() +
                                   "/Analysis/North.ana:27: the line holds 3 numbers, too few for column 11");
    bool sawWindow = false;
    SetModalHook([&](CDialog& d) {
        if (auto* show = dynamic_cast<CAnalysisShowSummary*>(&d)) {
            sawWindow = true;
            auto text = [show](int col, int row) { return ResultText(*show, col, row); };
            EXPECT_EQ(text(1, 2), "1990(364)");
            EXPECT_EQ(text(1, 3), "1991(365)");
            EXPECT_EQ(text(3, 2), "182.0000"); // runoff, sum of the 364 lines read
            show->EndDialog(IDOK);
            return;
        }
        auto& dlg = dynamic_cast<CAnalysisSummaryPage&>(d);
        Select(dlg, CAnalysisSummaryPage::IDC_ANA_FILES, {0});
        Select(dlg, CAnalysisSummaryPage::IDC_VARIABLES, {1, 12});
        dlg.GetDlgItemAs<CComboBox>(CAnalysisSummaryPage::IDC_RESOLUTION)->SetCurSel(1);
        dlg.CheckDlgButton(CAnalysisSummaryPage::IDC_SUMMATION, 1);
        dlg.GetDlgItemAs<CButton>(CAnalysisSummaryPage::IDC_GENERATE)->Click();
        dlg.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_PROJECT_SUMMARY));
    EXPECT_TRUE(sawWindow);
}

// The mass balance reports success only when the program ran, exited 0 and
// wrote its result in this run; an earlier result is kept when it did not.
TEST_F(ProjectSummary, MassBalanceThatFailsKeepsTheEarlierResultAndSaysSo)
{
    struct Case {
        const char* name;
        const char* program; // "" = no program at all
        const char* reason;
    };
    const Case cases[] = {
        {"missing", "", "ANALYSIS"},
        {"exit 3 after a partial result", "#!/bin/sh\necho partial > Seasonal_Massbl.out\nexit 3\n", "exit code 3"},
        {"exit 0 without a result", "#!/bin/sh\nexit 0\n", "wrote no Seasonal_Massbl.out"},
    };
    const std::string earlier = "Season 1990: the earlier balance\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir bin;
        if (*c.program) {
            bin.write("ANALYSIS", c.program);
            fs::permissions(bin.file("ANALYSIS"), fs::perms::owner_all);
        }
        theApp.SetDirs({bin.path(), theApp.Dirs().startup, theApp.Dirs().database});
        m_cwd.dir().write("Analysis/Seasonal_Massbl.out", earlier);
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Error generating the Seasonal Mass Balance.\n")
            .expectMessage(IDOK, "Error generating the Seasonal Mass Balance.\n");
        std::vector<std::string> texts;
        SetModalHook([&](CDialog& d) {
            auto& dlg = dynamic_cast<CAnalysisSummaryPage&>(d);
            Select(dlg, CAnalysisSummaryPage::IDC_ANA_FILES, {0});
            dlg.GetDlgItemAs<CButton>(CAnalysisSummaryPage::IDC_MASS_BALANCE)->Click();
            // Twice: the first failure must not leave anything that passes for a result.
            dlg.GetDlgItemAs<CButton>(CAnalysisSummaryPage::IDC_MASS_BALANCE)->Click();
            dlg.EndDialog(IDCANCEL);
        });
        ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_PROJECT_SUMMARY));
        ASSERT_EQ(script.messages().size(), 2u);
        EXPECT_NE(script.messages()[0].text.find(c.reason), std::string::npos) << script.messages()[0].text;
        EXPECT_EQ(apptest::Read(Cwd() + "/Analysis/Seasonal_Massbl.out"), earlier);
        EXPECT_EQ(RunFoldersLeft(), 0);
    }
}

// An ANALYSIS that hangs runs under a progress window whose Cancel stops it:
// the workbench keeps going, no error is claimed and the earlier result stays.
TEST_F(ProjectSummary, MassBalanceThatHangsIsStoppedByCancel)
{
    TempDir bin;
    bin.write("ANALYSIS", "#!/bin/sh\necho partial > Seasonal_Massbl.out\nexec sleep 60\n");
    fs::permissions(bin.file("ANALYSIS"), fs::perms::owner_all);
    theApp.SetDirs({bin.path(), theApp.Dirs().startup, theApp.Dirs().database});
    const std::string earlier = "Season 1990: the earlier balance\n";
    m_cwd.dir().write("Analysis/Seasonal_Massbl.out", earlier);
    ScriptedPrompter script; // no box at all: the user asked for the stop
    QString running;
    QTimer press;
    press.setInterval(50);
    QObject::connect(&press, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* label = w->isVisible() && w->windowTitle() == "ANALYSIS" ? w->findChild<QLabel*>() : nullptr;
            if (!label || !label->text().startsWith("Running ANALYSIS"))
                continue;
            running = label->text();
            press.stop();
            EXPECT_TRUE(w->isModal());
            w->findChild<QPushButton*>()->click();
            return;
        }
    });
    QElapsedTimer clock;
    SetModalHook([&](CDialog& d) {
        auto& dlg = dynamic_cast<CAnalysisSummaryPage&>(d);
        Select(dlg, CAnalysisSummaryPage::IDC_ANA_FILES, {0});
        press.start();
        clock.start();
        dlg.GetDlgItemAs<CButton>(CAnalysisSummaryPage::IDC_MASS_BALANCE)->Click();
        EXPECT_LT(clock.elapsed(), 20000);
        EXPECT_FALSE(dlg.IsEnded());
        dlg.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_PROJECT_SUMMARY));
    EXPECT_FALSE(running.isEmpty());
    EXPECT_TRUE(script.messages().empty());
    EXPECT_EQ(apptest::Read(Cwd() + "/Analysis/Seasonal_Massbl.out"), earlier);
    EXPECT_EQ(RunFoldersLeft(), 0);
}

// A conversion that converted nothing says so and nothing else; a plot of
// more variables than a plot file holds is refused before any file is made.
TEST_F(ProjectSummary, ConversionOfNothingAndTooManyVariablesAreRefused)
{
    m_cwd.dir().write("Analysis/Broken.ana", "no separator line here\n");
    ScriptedPrompter script;
    script.expectMessage(IDOK, "These files were not converted:\n" + Cwd() + "/Analysis/Broken.ana:")
        .expectMessage(IDOK, "At most 20 variables can be plotted at once; 21 are selected.");
    SetModalHook([&](CDialog& d) {
        auto& dlg = dynamic_cast<CAnalysisSummaryPage&>(d);
        Select(dlg, CAnalysisSummaryPage::IDC_ANA_FILES, {0}); // Broken.ana
        dlg.GetDlgItemAs<CButton>(CAnalysisSummaryPage::IDC_CONVERT_CSV)->Click();
        EXPECT_FALSE(fs::exists(Cwd() + "/Analysis/Broken.csv"));
        std::vector<int> many;
        for (int i = 1; many.size() < 21; ++i)
            if (dlg.variableColumns[static_cast<std::size_t>(i)] != 0)
                many.push_back(i);
        Select(dlg, CAnalysisSummaryPage::IDC_ANA_FILES, {1}); // North.ana
        Select(dlg, CAnalysisSummaryPage::IDC_VARIABLES, many);
        dlg.GetDlgItemAs<CButton>(CAnalysisSummaryPage::IDC_PLOT_VARS)->Click();
        EXPECT_FALSE(dlg.IsEnded());
        dlg.EndDialog(IDCANCEL);
    });
    ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_PROJECT_SUMMARY));
    EXPECT_TRUE(nivor::FindFilesToList(Cwd() + "/Analysis", "*.plt", nivor::FindKind::Files).empty());
}
