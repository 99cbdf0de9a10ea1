// The output control sheet on a scenario folder: what its pages show from
// "qvzzzz.003" and what OK saves there.

#include "input/inputpagedialogs.h"
#include "input/outputcontrolsheet.h"

#include "platform/controls_lists.h"
#include "platform/spreadsheet3.h"
#include "shared/cmastero.h"
#include "shared/fileio.h"
#include "shared/store.h"
#include "shared/workbenchdirs.h"

#include "modalhookscope.h"
#include "onscenario.h"
#include "scenariorecordsfixture.h"
#include "scripted_prompter.h"
#include "tempdir.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>

using P14 = CMyPropertyPage14;

namespace {

// Each test gets its own fixture object, and with it a fresh temporary folder holding one saved
// output record. Tests drive the sheet through Run and judge the result through Saved or Image,
// which both go back to the folder.
class OutputSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts from a zeroed record, so the values set below stand out from the rest, and a
        // switch found on later was turned on by the sheet.
        CMastero rec{};
        rec.reservedWord = 3;
        rec.nScalarOut = 3;
        // The codes are stored out of list order on purpose: 89 comes before 1, while the sheet
        // lists the variable of code 1 first. That lets a test tell whether OK rewrites the order.
        rec.scalarOutCodes[0] = 89; // Depth of water table
        rec.scalarOutCodes[1] = 1;
        rec.scalarOutCodes[2] = 107;
        rec.nProfileOut = 2;
        rec.profileOutCodes[0] = 42;
        rec.profileOutCodes[1] = 58;
        rec.outputSwitches[1] = 1; // scalar rows as tables
        rec.breakthroughNode = 12;
        // A code that none of the buttons on the debugging page stands for. It must come through
        // OK unchanged, whether that page was shown or not.
        rec.debugFlag = -6;
        rec.numberOfPasses = 4;
        rec.phosphorusSim = 1;
        // A failed save ends SetUp at once, and the test body is then not run.
        ASSERT_TRUE(SaveStore(rec, dir.path()).ok);
        // Read after the save, so the records the sheet works on start with the values stored
        // above.
        records = ReadScenarioRecords(dir.path());
    }
    // Loads into a new record from the folder, so a check sees what reached the disk and not what
    // the sheet holds in memory. EXPECT is used because ASSERT needs a function that returns void.
    CMastero Saved() const
    {
        CMastero rec{};
        EXPECT_TRUE(LoadStore(rec, dir.path()).ok);
        return rec;
    }

    // The raw bytes let a test ask whether anything in the file changed, including fields it does
    // not name.
    std::string Image() const
    {
        std::string bytes;
        nivor::ReadFileBytes(dir.file("qvzzzz.003"), bytes);
        return bytes;
    }

    // Runs the sheet on `page`; `edit` works on it, then OK is pressed.
    int Run(int page, const std::function<void(CMyPropertySheet4&)>& edit, int button = PSBTN_OK)
    {
        // The first function opens the sheet on the scenario, the second works on it while it is
        // open. The result is the sheet's own, IDOK or IDCANCEL. An edit must leave values the
        // sheet accepts, because the button is pressed after it.
        return RunSheetWith<CMyPropertySheet4>(
            [&] { return OnScenario(dir.path(), *records, [&](Scenario& s) { return RunOutputControlSheet(s, page); }); },
            [&](CMyPropertySheet4& sheet) {
                EXPECT_EQ(sheet.GetActiveIndex(), page);
                edit(sheet);
            },
            button);
    }

    // Declared before the records, so the folder is destroyed after them.
    TempDir dir;
    std::unique_ptr<ScenarioRecords> records;
};

// Takes the column before the row, in the order the grid's own calls use.
std::string Cell(CSpreadSheet3* g, int col, int row) { return g->Core().value(col, row); }

// The row counts from 0 over the whole list, and group headers take up rows too.
void Click(CMyPropertyPage14& page, int listId, int row) { page.GetDlgItemAs<CListBox>(listId)->ClickItem(row); }

} // namespace

TEST_F(OutputSheetTest, StoredVariablesFillTheGridAndOkKeepsThem)
{
    // Taken before the sheet opens, to show at the end that OK rewrote the file although the edit
    // changed nothing.
    const std::string before = Image();
    EXPECT_EQ(Run(CMyPropertySheet4::kOutputVariablesPage,
                  [](CMyPropertySheet4& sheet) {
                      EXPECT_EQ(sheet.GetWindowText(), "Program Output Control");
                      EXPECT_EQ(sheet.GetTabText(0), "Output Variables Selection");
                      EXPECT_EQ(sheet.GetTabText(1), "Debugging Flags");
                      EXPECT_EQ(sheet.GetTabText(2), "Simulation Iteration Control");
                      EXPECT_EQ(sheet.GetTabText(3), "Misc. Output Items");
                      P14& page = sheet.m_page14;
                      CSpreadSheet3* g = page.Grid();
                      EXPECT_EQ(page.GetDlgItemText(P14::IDC_SCALAR_COUNT), "3");
                      EXPECT_EQ(page.GetDlgItemText(P14::IDC_VECTOR_COUNT), "2");
                      EXPECT_EQ(Cell(g, P14::ColPost, 1), "Post-Simulation Graphics");
                      // Scalar rows in list order, then the vector rows.
                      const char* expected[5][2] = {{"Scalar", "      Accumulated precipitation (cm)"},
                                                    {"Scalar", "      Depth of water table (cm)"},
                                                    {"Scalar", "      Plant P Uptake(gm P /ha)"},
                                                    {"Vector", "      Pressure head (cm)"},
                                                    {"Vector", "      Fraction organic nitrogen"}};
                      // Grid row 1 holds the headings, so the expected entry r stands in grid row
                      // r + 2: entries 0 to 4 are rows 2 to 6.
                      for (int r = 0; r < 5; ++r) {
                          EXPECT_EQ(Cell(g, P14::ColType, r + 2), expected[r][0]);
                          EXPECT_EQ(Cell(g, P14::ColName, r + 2), expected[r][1]);
                          EXPECT_EQ(Cell(g, P14::ColPost, r + 2), "1");
                          // The tabular tick comes from one switch per kind. Switch 1 was stored
                          // as 1, so the three scalar rows are ticked; switch 0 was left at 0, so
                          // the two vector rows are not.
                          EXPECT_EQ(Cell(g, P14::ColTabular, r + 2), r < 3 ? "1" : "0");
                      }
                      // One heading row, three scalar rows and two vector rows make 6.
                      EXPECT_EQ(g->GetDataRowCnt(), 6);
                  }),
              IDOK);
    const CMastero saved = Saved();
    EXPECT_EQ(saved.nScalarOut, 3);
    // The codes went in as 89, 1, 107 and come back starting 1, 89, because OK stores them in the
    // order of the grid rows.
    EXPECT_EQ(saved.scalarOutCodes[0], 1); // list order now
    EXPECT_EQ(saved.scalarOutCodes[1], 89);
    EXPECT_EQ(saved.nProfileOut, 2);
    EXPECT_EQ(saved.profileOutCodes[0], 42);
    // SetUp left these two at 0, yet the grid showed a 1 in the post-simulation column for every
    // row, and OK stores what the grid shows.
    EXPECT_EQ(saved.outputSwitches[2], 1); // both post-simulation switches come on
    EXPECT_EQ(saved.outputSwitches[3], 1);
    EXPECT_EQ(saved.outputSwitches[1], 1);
    EXPECT_EQ(saved.outputSwitches[0], 0);
    // Pages never shown store nothing: the debugging code and passes stay.
    EXPECT_EQ(saved.debugFlag, -6);
    EXPECT_EQ(saved.numberOfPasses, 4);
    EXPECT_EQ(saved.reservedWord, 3);
    EXPECT_NE(Image(), before);
}

TEST_F(OutputSheetTest, SelectingClearingAndMovingVariables)
{
    ScriptedPrompter script;
    // Set up before the sheet runs, so the answer is ready when the 21st vector click brings up
    // the message.
    script.expectMessage(IDOK, "You've selected more than 20 Vector variables.\n Please limit your selection to 20 only!");
    Run(CMyPropertySheet4::kOutputVariablesPage, [&](CMyPropertySheet4& sheet) {
        P14& page = sheet.m_page14;
        auto* scalars = page.GetDlgItemAs<CListBox>(P14::IDC_SCALAR_LIST);
        auto* vectors = page.GetDlgItemAs<CListBox>(P14::IDC_VECTOR_LIST);
        // A group header selects nothing; the count shows variables only.
        Click(page, P14::IDC_SCALAR_LIST, 0);
        EXPECT_FALSE(scalars->GetSel(0));
        EXPECT_EQ(page.GetDlgItemText(P14::IDC_SCALAR_COUNT), "3");
        // Row 2 was not selected yet, so the click adds it to the three stored variables and the
        // count goes to 4.
        Click(page, P14::IDC_SCALAR_LIST, 2);
        EXPECT_EQ(page.GetDlgItemText(P14::IDC_SCALAR_COUNT), "4");
        page.GetDlgItemAs<CButton>(P14::IDC_SCALAR_CLEAR)->Click();
        EXPECT_EQ(scalars->GetSelCount(), 0);
        EXPECT_EQ(page.GetDlgItemText(P14::IDC_SCALAR_COUNT), "0");

        // Vector variables up to the limit; the 21st click is refused.
        page.GetDlgItemAs<CButton>(P14::IDC_VECTOR_CLEAR)->Click();
        int row = 0;
        // The row moves on at each turn, also past headers, whose catalogue code is 0, while
        // picked counts clicks on variables. This relies on the catalogue having the same rows as
        // the list box. The 21st click is counted too, or the loop would not end.
        for (int picked = 0; picked < 21; ++row) {
            if (ProfileOutputCatalogue()[std::size_t(row)].code == 0)
                continue;
            Click(page, P14::IDC_VECTOR_LIST, row);
            ++picked;
        }
        EXPECT_EQ(vectors->GetSelCount(), 20);
        // The loop steps the row once more after the last click, so row - 1 is the refused 21st
        // variable.
        EXPECT_FALSE(vectors->GetSel(row - 1));
        EXPECT_EQ(page.GetDlgItemText(P14::IDC_VECTOR_COUNT), "20");

        // The grid follows only the arrow; an untick of a tabular box
        // carries over to the next move.
        CSpreadSheet3* g = page.Grid();
        // The scalar selection was cleared above, but nothing was moved yet, so the first data row
        // is still the old scalar one.
        EXPECT_EQ(Cell(g, P14::ColType, 2), "Scalar");
        page.GetDlgItemAs<CButton>(P14::IDC_TRANSFER)->Click();
        EXPECT_EQ(Cell(g, P14::ColType, 2), "Vector");
        // The heading row and 20 vector rows; the scalar rows are gone because none was selected
        // at the move.
        EXPECT_EQ(g->GetDataRowCnt(), 21);
        // One ticked row is enough to turn on the tabular switch for all vectors, since the record
        // holds one switch per kind.
        EXPECT_TRUE(g->EditCell(P14::ColTabular, 3, "1"));
        // Unticks one row of 20. The other 19 keep their tick, so the vector graphics switch must
        // still be saved as 1.
        EXPECT_TRUE(g->EditCell(P14::ColPost, 2, "0"));
        EXPECT_FALSE(g->EditCell(P14::ColName, 2, "renamed")); // only the ticks are the user's
        // Selected after the move, so it is missing from the grid. The saved scalar count of 0
        // shows that OK reads the grid and not the list boxes.
        Click(page, P14::IDC_SCALAR_LIST, 1);                  // not moved: not saved
    });
    const CMastero saved = Saved();
    EXPECT_EQ(saved.nScalarOut, 0);
    // The old code in the first place is wiped along with the count, so no stale 89 stays behind.
    EXPECT_EQ(saved.scalarOutCodes[0], 0);
    EXPECT_EQ(saved.nProfileOut, 20);
    EXPECT_EQ(saved.profileOutCodes[0], 1);
    EXPECT_EQ(saved.profileOutCodes[1], 42);
    EXPECT_EQ(saved.outputSwitches[0], 1); // a vector row ticked as a table
    EXPECT_EQ(saved.outputSwitches[2], 1); // other vector rows still graphed
    EXPECT_EQ(saved.outputSwitches[1], 1); // no scalar rows: the scalar choice stays
}

TEST_F(OutputSheetTest, DebuggingCodeNoButtonShowsSurvivesOk)
{
    Run(CMyPropertySheet4::kDebuggingPage, [](CMyPropertySheet4& sheet) {
        // Goes through every control on the page, so the check covers buttons this test does not
        // know by number.
        for (int id : sheet.m_page24.GetControlIds())
            EXPECT_EQ(sheet.m_page24.IsDlgButtonChecked(id), 0) << id;
    });
    // With no button chosen, OK has to keep the stored code and not put a default in its place.
    EXPECT_EQ(Saved().debugFlag, -6);

    Run(CMyPropertySheet4::kDebuggingPage, [](CMyPropertySheet4& sheet) {
        // A click on a real button does replace the unmatched code: -6 becomes -8.
        sheet.m_page24.GetDlgItemAs<CButton>(1243)->Click(); // plant model without stress
    });
    EXPECT_EQ(Saved().debugFlag, -8);
    // Opened again to check the way back, from the stored -8 to the ticked button.
    Run(CMyPropertySheet4::kDebuggingPage,
        [](CMyPropertySheet4& sheet) { EXPECT_EQ(sheet.m_page24.IsDlgButtonChecked(1243), 1); });
}

TEST_F(OutputSheetTest, PassesAndTheRestartFlags)
{
    using P34 = CMyPropertyPage34;
    Run(CMyPropertySheet4::kIterationPage, [](CMyPropertySheet4& sheet) {
        P34& page = sheet.m_page34;
        EXPECT_EQ(page.GetDlgItemText(P34::IDC_PASSES), "4");
        // An entry of 1 is saved as 0, as the check after this run shows, and the next sheet then
        // displays 0.
        page.SetDlgItemText(P34::IDC_PASSES, "1");
        page.CheckDlgButton(P34::kFlagIds[1], 1);
        // The flag controls and the record fields are numbered differently: flag 6 lands in
        // replaceSections[4].
        page.CheckDlgButton(P34::kFlagIds[6], 1);
    });
    CMastero saved = Saved();
    EXPECT_EQ(saved.numberOfPasses, 0);
    EXPECT_EQ(saved.writeStateBin, 1);
    EXPECT_EQ(saved.replaceSections[4], 1); // the water content profile

    // Reading a state that is not there: warned, switched off, closed.
    ScriptedPrompter script;
    script.expectMessage(IDOK, "You have choosen to read from STATE.BIN\nThis file doesn't exist.  Resetting READ flag to off");
    // The warning does not hold the sheet open. It ends with IDOK, and the flag is saved as 0 in
    // spite of the tick.
    EXPECT_EQ(Run(CMyPropertySheet4::kIterationPage,
                  [](CMyPropertySheet4& sheet) {
                      P34& page = sheet.m_page34;
                      EXPECT_EQ(page.GetDlgItemText(P34::IDC_PASSES), "0");
                      page.CheckDlgButton(P34::IDC_READ_STATE, 1);
                  }),
              IDOK);
    EXPECT_EQ(script.messages().at(0).caption, "STATE.BIN does not exist");
    EXPECT_EQ(Saved().readStateBin, 0);

    // With the saved state there (in the engine's spelling) the flag stays.
    dir.write("STATE.BIN", "state");
    Run(CMyPropertySheet4::kIterationPage,
        [](CMyPropertySheet4& sheet) { sheet.m_page34.CheckDlgButton(P34::IDC_READ_STATE, 1); });
    EXPECT_EQ(Saved().readStateBin, 1);

    // More than 50 passes keeps the sheet open with the range message.
    ScriptedPrompter refuse;
    refuse.expectMessage(IDOK, "between 0 and 50");
    Run(CMyPropertySheet4::kIterationPage, [](CMyPropertySheet4& sheet) {
        sheet.m_page34.SetDlgItemText(P34::IDC_PASSES, "51");
        // Pressed inside the edit, so the refusal can be seen while the sheet is still open.
        sheet.PressButton(PSBTN_OK);
        EXPECT_FALSE(sheet.IsEnded());
        // 50 is the highest accepted value. It also has to be valid for the OK that Run presses
        // next to close the sheet.
        sheet.m_page34.SetDlgItemText(P34::IDC_PASSES, "50");
    });
    EXPECT_EQ(Saved().numberOfPasses, 50);
}

TEST_F(OutputSheetTest, NodeAndSwitchesThroughBothCommands)
{
    using P44 = CMyPropertyPage44;
    Run(CMyPropertySheet4::kMiscOutputPage, [](CMyPropertySheet4& sheet) {
        P44& page = sheet.m_page44;
        EXPECT_EQ(page.GetDlgItemText(P44::IDC_NODE), "12");
        EXPECT_FALSE(page.GetDlgItem(P44::IDC_BROWSE_NODES)->IsWindowEnabled()); // no browser plugged in
        EXPECT_EQ(page.IsDlgButtonChecked(P44::IDC_CHEM_NO), 1);
        // The microbial choice is stored the other way round from the chemical one. The zero from
        // SetUp shows as Yes here, and clicking No below saves a 1.
        EXPECT_EQ(page.IsDlgButtonChecked(P44::IDC_MICROBIAL_YES), 1);
        EXPECT_EQ(page.IsDlgButtonChecked(P44::IDC_PHOS_YES), 1);
        page.GetDlgItemAs<CButton>(P44::IDC_CHEM_YES)->Click();
        page.GetDlgItemAs<CButton>(P44::IDC_MICROBIAL_NO)->Click();
        page.GetDlgItemAs<CButton>(P44::IDC_PHOS_NO)->Click();
    });
    CMastero saved = Saved();
    EXPECT_EQ(saved.chemEquilibrium, 1);
    EXPECT_EQ(saved.microbialGrowthChoice, 1);
    EXPECT_EQ(saved.phosphorusSim, 0);
    EXPECT_EQ(saved.breakthroughNode, 12);

    // The node browser, once plugged in, reads the saved profile and fills the node.
    InputPageDialogs dialogs;
    // Returns a fixed node without opening a window, so the test can tell that the page takes over
    // the browser's result.
    dialogs.nodeBrowser = [](QWidget*, CMasterp&) { return 140; };
    // The dialogs are shared by the whole program. The call hands back the earlier set, which is
    // put back below so that later tests find the browse button disabled again.
    const InputPageDialogs before = SetInputPageDialogs(dialogs);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "between 1 and 300");
    Run(CMyPropertySheet4::kMiscOutputPage, [](CMyPropertySheet4& sheet) {
        P44& page = sheet.m_page44;
        // One above the limit of 300, so OK is refused and the sheet stays open for the browser.
        page.SetDlgItemText(P44::IDC_NODE, "301");
        sheet.PressButton(PSBTN_OK);
        EXPECT_FALSE(sheet.IsEnded());
        // The browser's 140 replaces the refused 301, which lets the OK pressed by Run go through.
        page.GetDlgItemAs<CButton>(P44::IDC_BROWSE_NODES)->Click();
        EXPECT_EQ(page.GetDlgItemText(P44::IDC_NODE), "140");
    });
    SetInputPageDialogs(before);
    EXPECT_EQ(Saved().breakthroughNode, 140);
}

TEST_F(OutputSheetTest, CancelSavesNothing)
{
    const std::string before = Image();
    // 9 is within 0 to 50, so nothing but the Cancel can be the reason why the file keeps its
    // bytes.
    EXPECT_EQ(Run(
                  CMyPropertySheet4::kIterationPage,
                  [](CMyPropertySheet4& sheet) { sheet.m_page34.SetDlgItemText(CMyPropertyPage34::IDC_PASSES, "9"); },
                  PSBTN_CANCEL),
              IDCANCEL);
    EXPECT_EQ(Image(), before);
}

TEST_F(OutputSheetTest, Screenshots)
{
    Run(CMyPropertySheet4::kOutputVariablesPage, [](CMyPropertySheet4& sheet) {
        for (int p = 0; p < 4; ++p) {
            sheet.SetActivePage(p);
            // Each page is resized to its preferred size before the grab, so the picture has the
            // size the layout asks for.
            sheet.resize(sheet.sizeHint());
            const QImage shot = sheet.grab().toImage();
            EXPECT_FALSE(shot.isNull());
            // The files are numbered from 1, so page index 0 becomes output_page1.png.
            shot.save(QString::fromStdString(std::string(NIVOR_BIN_DIR) + "/../tests/output_page" +
                                             std::to_string(p + 1) + ".png"));
        }
        // Ends the sheet without storing, since all four pages have been shown by now.
        sheet.PressButton(PSBTN_CANCEL);
    });
}
