#include "casefixture.h"
#include "scripted_prompter.h"

#include "distinput/distinputresultspage.h"
#include "platform/controls_ranges.h"
#include "platform/propertysheet.h"
#include "platform/spreadsheet3.h"
#include "shared/fileio.h"
#include "shared/fileops.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace nivor;

namespace {

// The two result pages in a sheet of their own, over the fixture's scenario.
struct ResultsSheet {
    CPropertySheet sheet{"Distributed Input Ranges"};
    CDISTINPUT_Run_RMSES rmse;
    CDISTINPUT_Run_R2S r2;
    explicit ResultsSheet(CaseFixture& f)
        : rmse(f.source(), "Base", f.project(), f.Open(), NIVOR_BIN_DIR),
          r2(f.source(), "Base", f.project(), f.Open(), NIVOR_BIN_DIR)
    {
        sheet.AddPage(&rmse);
        sheet.AddPage(&r2);
        EXPECT_TRUE(sheet.InitForTest());
    }
    ~ResultsSheet() { sheet.DestroyWindow(); }
};

// Case numbers and ticks down the grid: "3* 5 7".
std::string Rows(CSpreadSheet3& g)
{
    std::string s;
    for (int r = 1; r <= g.GetDataRowCnt(); ++r)
        s += (r > 1 ? " " : "") + g.Core().value(2, r) + (g.Core().value(1, r) == "1" ? "*" : "");
    return s;
}

} // namespace

TEST(ResultsPages, ShowTheirTableSizedToItWithOnlyTheTicksEditable)
{
    CaseFixture f;
    ResultsSheet s(f);
    CSpreadSheet3& g = *s.rmse.Grid();
    EXPECT_EQ(s.rmse.GetCaption(), "RMSE Results");
    EXPECT_EQ(s.rmse.GetDlgItemText(IDC_DISTINPUT_RESULTS_LABEL), "RMSE values");
    EXPECT_EQ(g.GetMaxRows(), 3);
    EXPECT_EQ(g.GetMaxCols(), 4);
    EXPECT_EQ(g.Core().header(2), "Set-ID");
    EXPECT_EQ(g.Core().header(4), "ET");
    // The table holds the cases as they ended (7, 3, 5); the page shows them by set.
    EXPECT_EQ(Rows(g), "3 5 7");
    EXPECT_EQ(g.Core().value(4, 1), "9.5");
    EXPECT_FALSE(g.EditCell(3, 1, "0.1"));
    EXPECT_FALSE(g.EditCell(2, 1, "8"));
    EXPECT_TRUE(g.EditCell(1, 2, "1"));
    EXPECT_EQ(s.rmse.TickedCases(), std::vector<int>{5});

    ASSERT_TRUE(s.sheet.SetActivePage(&s.r2));
    CSpreadSheet3& g2 = *s.r2.Grid();
    EXPECT_EQ(s.r2.GetCaption(), "R2 Results");
    EXPECT_EQ(s.r2.GetDlgItemText(IDC_DISTINPUT_RESULTS_LABEL), "R2 values");
    EXPECT_EQ(g2.Core().value(3, 1), "0.88");

    // Shown again, the page reads its table anew: the tick is gone.
    ASSERT_TRUE(s.sheet.SetActivePage(&s.rmse));
    EXPECT_EQ(Rows(g), "3 5 7");
    EXPECT_TRUE(s.rmse.TickedCases().empty());
}

// Showing a page is no command: what it cannot show, its note says, with
// its grid empty, and no box comes however often the tabs are turned (the
// script fails on any).
TEST(ResultsPages, APageWithNothingToShowSaysSoInItsNoteAndShowsNoBox)
{
    CaseFixture f;
    ASSERT_TRUE(WriteFileAtomic(f.source() + "/DistInput/rmse.unc", "Set-ID,LAI,ET,\n").ok);
    EXPECT_TRUE(DeleteOneFile(f.source() + "/DistInput/r2.unc").ok);
    ScriptedPrompter script;
    ResultsSheet s(f);
    // A table of headings only: the columns, no rows, nothing to say.
    EXPECT_EQ(s.rmse.Grid()->GetMaxRows(), 0);
    EXPECT_EQ(s.rmse.Grid()->GetMaxCols(), 4);
    EXPECT_EQ(s.rmse.Grid()->Core().header(3), "LAI");
    EXPECT_FALSE(s.rmse.GetDlgItem(IDC_DISTINPUT_RESULTS_NOTE)->IsWindowVisible());

    for (int turn = 0; turn < 2; ++turn) {
        ASSERT_TRUE(s.sheet.SetActivePage(&s.r2));
        // The scenario's own folder, "/" between names, and what makes the table.
        // What to do first, then which file; above the grid, in sight.
        EXPECT_EQ(s.r2.GetDlgItemText(IDC_DISTINPUT_RESULTS_NOTE),
                  "This scenario has no distributed-input results yet: make them with "
                  "Distributed Input > Run Distributed Input.\nCan not find " +
                      f.source() + "/DistInput/r2.unc.");
        EXPECT_TRUE(s.r2.GetDlgItem(IDC_DISTINPUT_RESULTS_NOTE)->IsWindowVisible());
        s.sheet.show();
        QCoreApplication::processEvents();
        const QWidget* note = s.r2.GetDlgItem(IDC_DISTINPUT_RESULTS_NOTE)->widget();
        EXPECT_LE(note->mapTo(&s.r2, QPoint(0, note->height())).y(), s.r2.Grid()->mapTo(&s.r2, QPoint(0, 0)).y());
        EXPECT_EQ(s.r2.Grid()->GetDataRowCnt(), 0);
        EXPECT_EQ(s.r2.Grid()->GetMaxCols(), 1);
        ASSERT_TRUE(s.sheet.SetActivePage(&s.rmse));
    }

    // Once there is a table, the note goes.
    ASSERT_TRUE(WriteFileAtomic(f.source() + "/DistInput/r2.unc", "Set-ID,LAI,\n4,0.1,\n").ok);
    ASSERT_TRUE(s.sheet.SetActivePage(&s.r2));
    EXPECT_FALSE(s.r2.GetDlgItem(IDC_DISTINPUT_RESULTS_NOTE)->IsWindowVisible());
    EXPECT_EQ(s.r2.Grid()->GetDataRowCnt(), 1);
    EXPECT_TRUE(script.messages().empty());
}

TEST(ResultsPages, ABadCaseNumberIsReportedWithItsLineOnThePageTheSheetOpensOn)
{
    CaseFixture f;
    ASSERT_TRUE(WriteFileAtomic(f.source() + "/DistInput/rmse.unc", "Set-ID,LAI,\n4,0.1,\nfour,0.2,\n").ok);
    ScriptedPrompter script;
    ResultsSheet s(f);
    EXPECT_NE(s.rmse.GetDlgItemText(IDC_DISTINPUT_RESULTS_NOTE).find("DistInput/rmse.unc:3: case number"),
              std::string::npos);
    EXPECT_EQ(s.rmse.Grid()->GetDataRowCnt(), 0);
}

TEST(ResultsPages, HeadingClicksSortUpDownUpAndTicksStayOnTheirRows)
{
    CaseFixture f;
    ResultsSheet s(f);
    CSpreadSheet3& g = *s.rmse.Grid();
    ASSERT_TRUE(g.EditCell(1, 1, "1")); // case 3
    g.ClickCell(4, 0);                  // ET: 12.5, 9.5, 10.1 sort by value
    EXPECT_EQ(Rows(g), "3* 5 7");
    g.ClickCell(4, 0);
    EXPECT_EQ(Rows(g), "7 5 3*");
    g.ClickCell(4, 0);
    EXPECT_EQ(Rows(g), "3* 5 7");
    g.ClickCell(2, 0); // another column starts ascending
    EXPECT_EQ(Rows(g), "3* 5 7");
    g.ClickCell(2, 0);
    EXPECT_EQ(Rows(g), "7 5 3*");
    g.ClickCell(3, 2); // a click in the table sorts nothing
    EXPECT_EQ(Rows(g), "7 5 3*");
    EXPECT_EQ(s.rmse.TickedCases(), std::vector<int>{3});
}

TEST(ResultsPages, GenerateRefusesAScenarioWhoseResultsAreNotCurrent)
{
    CaseFixture f;
    ASSERT_TRUE(WriteFileAtomic(f.source() + "/Scenario.qvp", "Base\r\nfixture\r\n100\r\n0\r\n0   1\r\n").ok);
    ScriptedPrompter script;
    ResultsSheet s(f);
    ASSERT_TRUE(s.rmse.Grid()->EditCell(1, 1, "1"));
    script.expectMessage(IDOK, "Scenario data is not up to date.\nRun scenario before running Distributed Input.");
    s.rmse.OnGenerateScenarios();
    EXPECT_FALSE(PathExists(f.project() + "/Base-Case7"));
    EXPECT_FALSE(PathExists(f.source() + "/qvzzzz.005"));
    EXPECT_TRUE(s.rmse.GetDlgItem(IDC_DISTINPUT_GENERATE)->IsWindowEnabled());
    EXPECT_EQ(s.rmse.GetDlgItemText(IDC_DISTINPUT_RESULTS_LABEL), "RMSE values");
}

TEST(ResultsPages, GenerateWithNothingTickedStillSavesAndReloads)
{
    CaseFixture f;
    ScriptedPrompter script;
    ResultsSheet s(f);
    s.rmse.OnGenerateScenarios();
    EXPECT_EQ(FileSize(f.source() + "/qvzzzz.005"), 6768);
    EXPECT_EQ(s.rmse.GetDlgItemText(IDC_DISTINPUT_RESULTS_LABEL), "Completed Scenarios");
    EXPECT_TRUE(s.rmse.GetDlgItem(IDC_DISTINPUT_GENERATE)->IsWindowEnabled());
    EXPECT_TRUE(script.messages().empty());
}

TEST(ResultsPages, GenerateListsTheCasesNotCompletedInOneMessage)
{
    CaseFixture f;
    ScriptedPrompter script;
    ResultsSheet s(f);
    CSpreadSheet3& g = *s.rmse.Grid();
    ASSERT_TRUE(g.EditCell(1, 2, "1")); // case 5: no parameter files
    // Case 7 exists already: the user keeps it.
    ASSERT_TRUE(MakeDirectory(f.project() + "/Base-Case7").ok);
    ASSERT_TRUE(g.EditCell(1, 3, "1"));
    script.expectMessage(IDCANCEL, "Scenario for case 7 already exists\n Delete Scenario?");
    script.expectMessage(IDOK, "These case scenarios were not completed:\nCase 5: its parameter file");
    s.rmse.OnGenerateScenarios();
    EXPECT_EQ(script.messages().at(0).caption, "Delete Scenario");
    EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OKCANCEL | MB_ICONQUESTION));
    EXPECT_FALSE(PathExists(f.project() + "/Base-Case5"));
    EXPECT_EQ(s.rmse.GetDlgItemText(IDC_DISTINPUT_RESULTS_LABEL), "Completed Scenarios");
}
