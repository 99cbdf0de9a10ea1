// The emissivity, tile head gate, node browser and observed canopy dialogs.

#include "input/canopyfile.h"
#include "input/headgaterows.h"
#include "input/nodebrowser.h"
#include "input/observeddata.h"
#include "input/omberemissivity.h"
#include "input/tileheadgate.h"

#include "notifycapture.h"
#include "platform/controls_lists.h"
#include "platform/spreadsheet3.h"
#include "scripted_prompter.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/dates.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"
#include "shared/workbenchdirs.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <memory>

// Presses OK three times on one dialog: the first two are refused and the third writes. A refused
// OK must leave the dialog open and the records as they were, including fields whose own input was
// good.
TEST(Emissivity, ChecksBeforeItWrites)
{
    const auto records = std::make_unique<ScenarioRecords>();
    records->masterp.plasticProps[0] = 0.98f;
    COmberemissivity dlg(records->masterp);
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(dlg.GetDlgItemText(COmberemissivity::IDC_CANOPY), "0.98");
    dlg.SetDlgItemText(COmberemissivity::IDC_SOIL, "0.95");
    dlg.SetDlgItemText(COmberemissivity::IDC_PLASTIC_ALBEDO, "0.6");
    // 0.6 and 0.5 are both in range on their own, but their sum of 1.1 is more than 1.
    dlg.SetDlgItemText(COmberemissivity::IDC_PLASTIC_TRANSMISSIVITY, "0.5");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "albedo+Transm exceed 1.0");
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    }
    EXPECT_FALSE(dlg.IsEnded());
    // The soil value 0.95 was acceptable, yet it is held back too: checking comes before the first
    // write.
    EXPECT_EQ(records->masterp.plasticProps[3], 0.0f); // nothing written yet
    EXPECT_EQ(records->masterp.plasticProp6, 0.0f);

    // This value is above 1 by itself. The wording of the message is left open here.
    dlg.SetDlgItemText(COmberemissivity::IDC_PLASTIC_TRANSMISSIVITY, "1.2");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK);
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    }
    EXPECT_FALSE(dlg.IsEnded());

    // 0.6 + 0.3 = 0.9 stays within 1, so the waiting soil value and both plastic values are now
    // stored together.
    dlg.SetDlgItemText(COmberemissivity::IDC_PLASTIC_TRANSMISSIVITY, "0.3");
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(records->masterp.plasticProps[3], 0.95f);
    EXPECT_EQ(records->masterp.plasticProp6, 0.6f);
    EXPECT_EQ(records->masterp.plasticProp7, 0.3f);
}

// Starts with one stored setting and adds an earlier one below it in the grid, so the order after
// OK shows whether the rows were sorted.
TEST(HeadGate, RowsAreStoredInDateOrderAfterTheyAllCheck)
{
    const auto records = std::make_unique<ScenarioRecords>();
    records->masterm.numthg = 1;
    // A setting keeps its date as the day of the year and the year in two slots. The arguments are
    // day, month, year, while the grid shows the same date as month, day, year: 03101995.
    records->masterm.thgoff[0][0] = DayOfYear(10, 3, 1995);
    records->masterm.thgoff[0][1] = 1995;
    records->masterm.thgdepth[0] = 40;
    const ScenarioState state; // no weather file: every date is taken
    CTileHeadGate dlg(records->masterm, state);
    ASSERT_TRUE(dlg.InitForTest());
    GridCore& g = dlg.Grid()->Core();
    EXPECT_EQ(g.value(1, 1), "03101995");
    EXPECT_EQ(g.value(2, 1), "40");
    ASSERT_TRUE(dlg.Grid()->EditCell(1, 2, "01051995"));
    {
        // A date without a depth is refused before anything is stored.
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Row 2 needs a date and a depth (cm).");
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    }
    // The incomplete second row stops the whole OK, so the count is still that of the first
    // setting.
    EXPECT_EQ(records->masterm.numthg, 1);
    ASSERT_TRUE(dlg.Grid()->EditCell(2, 2, "25"));
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    ASSERT_EQ(dlg.GetResult(), IDOK);
    ASSERT_EQ(records->masterm.numthg, 2);
    // January 5 is day 5 and comes before March 10. The depths must move with their dates: 25 now
    // stands first and 40 second.
    EXPECT_EQ(records->masterm.thgoff[0][0], 5);
    EXPECT_EQ(records->masterm.thgdepth[0], 25);
    EXPECT_EQ(records->masterm.thgdepth[1], 40);

    // Delete All then OK: no settings.
    CTileHeadGate again(records->masterm, state);
    ASSERT_TRUE(again.InitForTest());
    {
        ScriptedPrompter script;
        script.expectMessage(IDYES, "Ok to Clear All your data");
        again.GetDlgItemAs<CButton>(CTileHeadGate::IDC_DELETE_ALL)->Click();
    }
    again.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_EQ(records->masterm.numthg, 0);
}

// Runs the node layout twice: a depth of 20 gives a list to choose from, a depth of 20.5 makes the
// dialog give up while it starts.
TEST(NodeBrowser, ListsNodeDepthsOrClosesWhenTheProfileCannotBeLaidOut)
{
    NotifyCapture notices; // depths moved onto nodes
    const auto records = std::make_unique<ScenarioRecords>();
    records->masterp.nhor = 1;
    records->masterp.horthk[0] = 20;
    {
        CNodeBrowser dlg(records->masterp);
        ASSERT_TRUE(dlg.InitForTest());
        auto* list = dlg.GetDlgItemAs<CListBox>(CNodeBrowser::IDC_NODES);
        // The test does not set nn. It is compared after InitForTest, when the layout has been
        // made and the list filled from it.
        ASSERT_EQ(list->GetCount(), records->masterp.nn);
        EXPECT_EQ(list->GetText(0), "1");
        list->SetCurSel(2);
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        // List positions count from 0 and nodes from 1, so position 2 is node 3.
        EXPECT_EQ(dlg.SelectedNode(), 3);
    }
    records->masterp.nhor = 2;
    records->masterp.horthk[0] = 20.5f; // no node can meet it
    records->masterp.horthk[1] = 50;
    ScriptedPrompter script;
    // The message appears during InitForTest, so it has to be queued before that call.
    script.expectMessage(IDOK, "The numerical nodes generator had a problem with your horizons.");
    CNodeBrowser dlg(records->masterp);
    EXPECT_FALSE(dlg.InitForTest());
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);
    // Nodes start at 1, which leaves 0 free to mean that none was selected.
    EXPECT_EQ(dlg.SelectedNode(), 0);
}

TEST(CanopyFile, ReadsDayZeroRowsAndAMissingFlag)
{
    CanopyFile c;
    std::string error;
    // The header holds the count without a flag, and the flag then reads as 1. The row has a 0
    // before the date; it is skipped, so day 5 and month 6 come from the next two numbers.
    ASSERT_TRUE(ReadCanopy("= c\n1\n  0  5  6  1990  1 2 3 4 5 6 7 8 9 10\n", "canopy.dat", c, error)) << error;
    EXPECT_EQ(c.useFlag, 1);
    ASSERT_EQ(c.rows.size(), 1u);
    EXPECT_EQ(c.rows[0].day, 5);
    EXPECT_EQ(c.rows[0].month, 6);
    EXPECT_EQ(c.rows[0].values[9], 10.0f);
    // Writing gives the regular form: the header has both count and flag, and the extra 0 is gone
    // from the row.
    EXPECT_EQ(FormatCanopy(c, {"= c"}), "= c\n1 1\n  5  6  1990  1  2  3  4  5  6  7  8  9  10  \n");

    const std::pair<const char*, const char*> bad[] = {
        {"2 1\n 1 1 1990 1 2 3 4 5 6 7 8 9 10\n", "canopy.dat:3: row 2: the day is missing"},
        {"1 1\n 31 2 1990 1 2 3 4 5 6 7 8 9 10\n", "canopy.dat:2: no such date: 31/2/1990"},
        {"1 1\n 1 1 1990 1 2 x\n", "canopy.dat:2: value: expected a number"},
        {"501 1\n", "canopy.dat:1: the number of rows"},
    };
    for (const auto& [text, want] : bad) {
        EXPECT_FALSE(ReadCanopy(text, "canopy.dat", c, error)) << text;
        EXPECT_EQ(error.substr(0, std::strlen(want)), want) << error;
    }

    // Rows after the count are not read: counted unread (a late comment line is no row).
    const std::string row = " 1 1 1990 1 2 3 4 5 6 7 8 9 10\n";
    int unread = 0;
    EXPECT_FALSE(ReadCanopy("1 1\n" + row + "= c\n" + row + " 2 1 1990 1 2\n", "canopy.dat", c, error, &unread));
    EXPECT_EQ(error, "canopy.dat:4: 2 more rows than the 1 the file announces");
    EXPECT_EQ(unread, 2);
    EXPECT_EQ(c.rows.size(), 1u);
    // A row that fails: the announced rows not read, or as many as the words
    // from it on fill when rows follow past the count.
    const struct {
        std::string text;
        int unread;
    } failing[] = {
        {"3 1\n" + row + " 1 1 1990 1 2 x 4 5 6 7 8 9 10\n", 2},
        {"2 1\n" + row + " 1 1 1990 1 2 x 4 5 6 7 8 9 10\n" + row + row + row, 4},
    };
    // First case: 3 announced less 1 read gives 2. Second case: a row is 13 words, three for the
    // date and ten values; the failing row and the three after it make 52 words, so 4 rows.
    for (const auto& f : failing) {
        EXPECT_FALSE(ReadCanopy(f.text, "canopy.dat", c, error, &unread));
        EXPECT_EQ(unread, f.unread) << f.text;
    }
}

// Opens the dialog three times on one folder: without a file, with the file the first one saved,
// and after that file was emptied through the grid. The last must look like the first.
TEST(ObservedData, SavesRowsInDateOrderAndAnEmptyGridDeletesTheFile)
{
    TempDir dir;
    const std::string startup = dir.path() + "/startup"; // the installation's
    dir.write("startup/canopy.dat", "= canopy template\n1 1\n");
    const ScenarioState state{.gridDateMin = "01011990", .gridDateMax = "12311991"};
    {
        CObservedData dlg(dir.path(), state, startup);
        ASSERT_TRUE(dlg.InitForTest());
        // The flag in the startup template is 1, but the scenario folder has no file yet, so the
        // box starts unchecked.
        EXPECT_EQ(dlg.IsDlgButtonChecked(CObservedData::IDC_USE_FILE), BST_UNCHECKED);
        CSpreadSheet3& g = *dlg.Grid();
        // July is entered before June on purpose of the later order check; the dates are month,
        // day, year.
        ASSERT_TRUE(g.EditCell(1, 1, "07011990"));
        ASSERT_TRUE(g.EditCell(2, 1, "0.7"));
        ASSERT_TRUE(g.EditCell(1, 2, "06051990"));
        ASSERT_TRUE(g.EditCell(2, 2, "0.5"));
        { // told: the column, the text and why; before the weather
            ScriptedPrompter told;
            told.expectMessage(IDOK, "was not taken");
            // The date lies before gridDateMin, so the edit is refused at the cell and does not
            // wait for OK.
            EXPECT_FALSE(g.EditCell(1, 3, "01011989"));
        }
        dlg.CheckDlgButton(CObservedData::IDC_USE_FILE, BST_CHECKED);
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        EXPECT_EQ(dlg.GetResult(), IDOK);
    }
    const std::string text = dir.read("canopy.dat");
    // The first 22 characters are the template's comment line, 18 with its line break, and the new
    // header: two rows and the flag from the checked box.
    EXPECT_EQ(text.substr(0, 22), "= canopy template\n2 1\n");
    // The file puts the day before the month, so 06051990 in the grid becomes 5 6 1990.
    EXPECT_LT(text.find("  5  6  1990  0.5"), text.find("  1  7  1990  0.7")) << text;
    {
        CObservedData dlg(dir.path(), state, startup);
        ASSERT_TRUE(dlg.InitForTest());
        EXPECT_EQ(dlg.IsDlgButtonChecked(CObservedData::IDC_USE_FILE), BST_CHECKED);
        EXPECT_EQ(dlg.Grid()->Core().value(1, 1), "06051990");
        {
            ScriptedPrompter script;
            script.expectMessage(IDYES, "Ok to Clear All your data");
            dlg.GetDlgItemAs<CButton>(CObservedData::IDC_DELETE_ALL)->Click();
        }
        // OK with an empty grid removes the file, where OK with rows writes it.
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    }
    EXPECT_TRUE(dir.read("canopy.dat").empty());
    CObservedData dlg(dir.path(), state, startup);
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(dlg.Grid()->GetDataRowCnt(), 0);
    EXPECT_EQ(dlg.IsDlgButtonChecked(CObservedData::IDC_USE_FILE), BST_UNCHECKED);
}

// Tries three kinds of damage with four ways to end the dialog. The file must stay as it is unless
// the user changed something and then answered the question with yes.
TEST(ObservedData, RowsItCouldNotReadAreKeptUnlessTheUserAgreesToDropThem)
{
    TempDir dir;
    const ScenarioState state{.gridDateMin = "01011990", .gridDateMax = "12311991"};
    struct Case {
        const char* name;
        std::string damaged;
        // The number of rows that could be read and appear in the grid. The next free row, used
        // for the edit, is one more.
        int shown;
        const char* opening;
        const char* question;
    } cases[] = {
        // The header counts two rows, the file holds one.
        {"short", "2 1\n  1  1  1990  1 2 3 4 5 6 7 8 9 10\n", 1,
         "canopy.dat:3: row 2: the day is missing\n1 row could not be read and is not shown; saving a change asks "
         "before removing it from canopy.dat.",
         "1 row could not be read and will be removed from canopy.dat. Save anyway?"},
        // The second of three rows holds a word: it and the third are not read.
        {"word", "3 1\n  1  1  1990  1 2 3 4 5 6 7 8 9 10\n  2  1  1990  1 x\n  3  1  1990  1 2 3 4 5 6 7 8 9 10\n", 1,
         "2 rows could not be read", "2 rows could not be read and will be removed from canopy.dat. Save anyway?"},
        // A header that is no count: nothing is shown.
        {"header", "many 1\n  1  1  1990  1 2 3 4 5 6 7 8 9 10\n", 0, "canopy.dat could not be read",
         "canopy.dat could not be read and will be replaced by what is shown. Save anyway?"},
    };
    enum class Step { Cancel, OkUnedited, EditedNo, EditedYes };
    for (const Case& c : cases) {
        for (Step step : {Step::Cancel, Step::OkUnedited, Step::EditedNo, Step::EditedYes}) {
            SCOPED_TRACE(std::string(c.name) + " step " + std::to_string(int(step)));
            // Written anew for every pass, because the pass that answers yes replaces the file.
            dir.write("canopy.dat", c.damaged);
            ScriptedPrompter script;
            // The notice comes up while the dialog starts, so it is queued before the dialog is
            // made.
            script.expectMessage(IDOK, c.opening);
            CObservedData dlg(dir.path(), state, {});
            ASSERT_TRUE(dlg.InitForTest());
            EXPECT_EQ(dlg.Grid()->GetDataRowCnt(), c.shown);
            if (step == Step::EditedNo || step == Step::EditedYes) {
                ASSERT_TRUE(dlg.Grid()->EditCell(1, c.shown + 1, "06051990"));
                // The question is expected after an edit alone. OK without an edit has no scripted
                // question and must leave the damaged file untouched.
                script.expectMessage(step == Step::EditedYes ? IDYES : IDNO, c.question);
            }
            dlg.GetDlgItemAs<CButton>(step == Step::Cancel ? IDCANCEL : IDOK)->Click();
            // Answering no returns to the open dialog, so the edit is not lost; the other three
            // ways close it.
            EXPECT_EQ(dlg.IsEnded(), step != Step::EditedNo);
            if (step == Step::EditedYes) {
                EXPECT_EQ(script.messages().back().text, c.question);
                EXPECT_NE(dir.read("canopy.dat"), c.damaged);
            } else {
                EXPECT_EQ(dir.read("canopy.dat"), c.damaged); // byte for byte
            }
        }
    }
}
