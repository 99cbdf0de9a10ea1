// The "Fertilization" page and its "Best Management Practices" dialog,
// driven as a user drives them: cells edited and left, buttons pressed,
// the sheet's pages changed and OK pressed.

#include "management/bmpsettings.h"
#include "management/fertbmp.h"
#include "management/fertilizerapplication.h"
#include "management/fertilizerrows.h"
#include "platform/controls.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/workbenchdirs.h"

#include "modalhookscope.h"
#include "practicefixture.h"
#include "scripted_prompter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using FA = CFertilizerApplication;

class FertilizerPageTest : public PracticePageTest {
protected:
    FA& OpenPage() { return Open<FA>(kFertilizationPage); }
    static bool ButtonShown(FA& page) { return page.GetDlgItem(FA::IDC_BMP_OPTIONS)->IsWindowVisible(); }

    // Three stored applications: a plain one, a BMP one with a specific
    // date, and a plain one after it with split settings.
    void StoreThreeApplications()
    {
        m_records->masterm.nappf = 3;
        const int timing[3] = {1, 5, 1}, method[3] = {1, 6, 3};
        for (int i = 0; i < 3; ++i) {
            m_records->masterm.ifpl[i] = 1;
            m_records->masterm.iwfert[i] = timing[i];
            m_records->masterm.ifmeth[i] = method[i];
            m_records->masterm.fno3in[i] = 50;
            m_records->masterm.fnh4in[i] = 25;
            m_records->masterm.furein[i] = 10;
            m_records->masterm.idsplt[i] = 7;
            m_records->masterm.spltst[i] = 0.25f;
            m_records->masterm.spltap[i] = 40;
            m_records->masterm.ibmpap[i] = 2;
            m_records->masterm.ibmpmd[i] = 3;
            m_records->masterm.Fertp[i] = 4;
        }
        m_records->masterm.ifoff[0][0] = 10;
        m_records->masterm.ifoff[1][0] = 74; // 15 March 2001
        m_records->masterm.ifoff[1][1] = 2001;
        m_records->masterm.ifoff[2][0] = 20;
    }
};

} // namespace

TEST_F(FertilizerPageTest, TimingDecidesTheOffsetCellAndTheSplitColumns)
{
    struct Case {
        const char* timing;
        CellKind offsetKind;
        const char* offsetShown;
        const char* splitLocks; // columns 8-10
    } cases[] = {
        // The first date of the weather file is the default date.
        {"Specific Date", CellKind::Date, "01/JAN/2001", "LLL"},
        // Back from a date: a day count again, empty.
        {"Layby", CellKind::Integer, "", "LLL"},
        {"Split Applications", CellKind::Integer, "", "---"},
        {"Chlorophyll Meter", CellKind::Integer, "", "---"},
        {"Preplant", CellKind::Integer, "", "LLL"},
    };
    FA& page = OpenPage();
    CSpreadSheet3& g = *page.Grid();
    ASSERT_TRUE(g.EditCell(kFertMethod, 1, "Surface Broadcast"));
    for (const Case& c : cases) {
        ASSERT_TRUE(g.EditCell(kFertTiming, 1, c.timing)) << c.timing;
        EXPECT_EQ(g.Core().format(kFertOffset, 1).kind, c.offsetKind) << c.timing;
        EXPECT_EQ(g.Core().displayText(kFertOffset, 1), c.offsetShown) << c.timing;
        EXPECT_EQ(Locks(g, 1, kFertSplitDays, kFertSplitMax), c.splitLocks) << c.timing;
    }
    // A specific date empties the split settings typed before.
    ASSERT_TRUE(g.EditCell(kFertTiming, 1, "Split Applications"));
    ASSERT_TRUE(g.EditCell(kFertSplitDays, 1, "5"));
    ASSERT_TRUE(g.EditCell(kFertTiming, 1, "Specific Date"));
    EXPECT_EQ(Shown(g, 1, kFertSplitDays, kFertSplitMax), "||");

    // Layby after a date stores an offset of 0 unless a number is typed.
    ASSERT_TRUE(g.EditCell(kFertTiming, 1, "Layby"));
    ASSERT_TRUE(m_sheet->PressButton(PSBTN_APPLYNOW));
    EXPECT_EQ(m_records->masterm.nappf, 1);
    EXPECT_EQ(m_records->masterm.iwfert[0], 4);
    EXPECT_EQ(m_records->masterm.ifoff[0][0], 0);
    ASSERT_TRUE(g.EditCell(kFertOffset, 1, "12"));
    { // told: the column, the text and why
        ScriptedPrompter told;
        told.expectMessage(IDOK, "was not taken");
        EXPECT_FALSE(g.EditCell(kFertOffset, 1, "367"));
    }
    ASSERT_TRUE(m_sheet->PressButton(PSBTN_OK));
    EXPECT_EQ(m_records->masterm.ifoff[0][0], 12);
}

TEST_F(FertilizerPageTest, MethodDecidesAmountsOrBmpColumnsAndTheButton)
{
    struct Case {
        const char* method;
        const char* amountLocks; // columns 5-7
        const char* bmpLocks;    // columns 11-12
        const char* bmpShown;
        bool button;
    } cases[] = {
        {"BMP Options", "LLL", "--", "|", true},
        {"Injected", "---", "LL", "|", false},
        {"BMP Options", "LLL", "--", "|", true},
    };
    FA& page = OpenPage();
    CSpreadSheet3& g = *page.Grid();
    EXPECT_FALSE(ButtonShown(page));
    ASSERT_TRUE(g.EditCell(kFertNitrate, 1, "30"));
    for (const Case& c : cases) {
        ASSERT_TRUE(g.EditCell(kFertMethod, 1, c.method)) << c.method;
        EXPECT_EQ(Locks(g, 1, kFertNitrate, kFertUrea), c.amountLocks) << c.method;
        EXPECT_EQ(Locks(g, 1, kFertBmpChemical, kFertBmpMethod), c.bmpLocks) << c.method;
        EXPECT_EQ(ButtonShown(page), c.button) << c.method;
        if (c.button) { // choices made for the BMP row go when the method changes
            ASSERT_TRUE(g.EditCell(kFertBmpChemical, 1, "UAN-N"));
            ASSERT_TRUE(g.EditCell(kFertBmpMethod, 1, "Injected"));
        } else {
            EXPECT_EQ(Shown(g, 1, kFertBmpChemical, kFertBmpMethod), c.bmpShown) << c.method;
        }
    }
    // The amounts stay under a BMP method: only locked.
    EXPECT_EQ(g.Core().displayText(kFertNitrate, 1), "30.00");
    // Editing another cell of a BMP row keeps its rule and the button.
    ASSERT_TRUE(g.EditCell(kFertPhosphorus, 1, "3"));
    EXPECT_TRUE(ButtonShown(page));
}

TEST_F(FertilizerPageTest, OpeningLocksUpToTheFirstBmpRowAndKeepsWhatItDoesNotShow)
{
    StoreThreeApplications();
    FA& page = OpenPage();
    CSpreadSheet3& g = *page.Grid();
    struct Row {
        int row;
        const char* shown; // columns 3-12
        const char* locks; // columns 5-12
    } rows[] = {
        {1, "10|Surface Broadcast|50.00|25.00|10.00|||||", "---LLLLL"},
        {2, "15/MAR/2001|BMP Options|||||||NH4-N|Injected", "LLLLLL--"},
        // After the first BMP row the pass has ended: the split columns stay
        // editable whatever the timing, the BMP choices locked but kept.
        {3, "20|Injected|50.00|25.00|10.00|7|0.250|40.00|NH4-N|Injected", "------LL"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Shown(g, r.row, kFertOffset, kFertBmpMethod), r.shown) << r.row;
        EXPECT_EQ(Locks(g, r.row, kFertNitrate, kFertBmpMethod), r.locks) << r.row;
    }
    EXPECT_TRUE(ButtonShown(page));

    // OK with nothing edited stores every application as it was, the
    // amounts, split settings and BMP choices the page does not show too.
    const CMasterm before = m_records->masterm;
    ASSERT_TRUE(m_sheet->PressButton(PSBTN_OK));
    EXPECT_TRUE(std::memcmp(&before, &m_records->masterm, sizeof before) == 0);
}

TEST_F(FertilizerPageTest, AnEditedRowKeepsWhatItsLockedEmptyCellsHeld)
{
    StoreThreeApplications();
    m_records->masterm.ibmpap[0] = 0; // no code: shown as no choice
    FA& page = OpenPage();
    CSpreadSheet3& g = *page.Grid();
    ASSERT_TRUE(g.EditCell(kFertPhosphorus, 1, "9"));
    ASSERT_TRUE(g.EditCell(kFertPhosphorus, 2, "8"));
    ASSERT_TRUE(m_sheet->PressButton(PSBTN_OK));
    const CMasterm& m = m_records->masterm;
    EXPECT_EQ(m.Fertp[0], 9.0f);
    EXPECT_EQ(m.Fertp[1], 8.0f);
    // Row 1: the split settings and BMP choices its timing and method do not use.
    EXPECT_EQ(m.idsplt[0], 7);
    EXPECT_EQ(m.spltap[0], 40.0f);
    EXPECT_EQ(m.ibmpap[0], 0);
    EXPECT_EQ(m.ibmpmd[0], 3);
    // Row 2: the amounts a BMP row does not use.
    EXPECT_EQ(m.fno3in[1], 50.0f);
    EXPECT_EQ(m.furein[1], 10.0f);
    EXPECT_EQ(m.ibmpap[1], 2);
    EXPECT_EQ(m.ifoff[1][0], 74);
}

TEST_F(FertilizerPageTest, LeavingACellReappliesTheRowsMethodAndSetsTheButton)
{
    StoreThreeApplications();
    FA& page = OpenPage();
    CSpreadSheet3& g = *page.Grid();
    struct Move {
        int fromRow, toRow;
        bool button; // by the row being left
    } moves[] = {
        {1, 2, false},
        {2, 1, true},
        {1, 3, false},
        {3, 2, false},
        {2, 2, true}, // another cell of the same row
    };
    g.ClickCell(kFertOffset, 1);
    for (const Move& m : moves) {
        g.ClickCell(kFertOffset, m.fromRow);
        g.ClickCell(m.fromRow == m.toRow ? kFertPhosphorus : kFertOffset, m.toRow);
        EXPECT_EQ(ButtonShown(page), m.button) << m.fromRow << " -> " << m.toRow;
    }
    // Leaving row 3 gives it the method rule the opening pass did not reach.
    g.Core().setLock({kFertNitrate, 3, kFertUrea, 3}, true);
    g.ClickCell(kFertOffset, 3);
    g.ClickCell(kFertOffset, 1);
    EXPECT_EQ(Locks(g, 3, kFertNitrate, kFertBmpMethod), "------LL");
    EXPECT_EQ(Shown(g, 3, kFertBmpChemical, kFertBmpMethod), "NH4-N|Injected"); // locks only
}

TEST_F(FertilizerPageTest, EditsSurvivePageChangesButTheCropColumnFollowsTheRecord)
{
    StoreThreeApplications();
    FA& page = OpenPage();
    CSpreadSheet3& g = *page.Grid();
    ASSERT_TRUE(g.EditCell(kFertNitrate, 1, "75"));
    ASSERT_TRUE(g.EditCell(kFertCrop, 1, "0003  COTTON"));
    ASSERT_TRUE(g.EditCell(kFertCrop, 5, "0002  SOYBEAN (SOYBEAN)"));
    ASSERT_TRUE(g.EditCell(kFertPhosphorus, 5, "2"));
    ASSERT_TRUE(m_sheet->SetActivePage(0));
    m_state.selectedCrops = "0001  CORN (MAIZE)\t0002  SOYBEAN (SOYBEAN)\t"; // a crop was removed
    ASSERT_TRUE(m_sheet->SetActivePage(&page));
    EXPECT_EQ(g.Core().displayText(kFertNitrate, 1), "75.00");
    EXPECT_EQ(g.Core().displayText(kFertCrop, 1), "0001  CORN (MAIZE)"); // the stored crop again
    EXPECT_EQ(g.Core().format(kFertCrop, 1).items.size(), 2u);
    EXPECT_EQ(g.Core().displayText(kFertCrop, 5), "0002  SOYBEAN (SOYBEAN)");

    // Rows are stored in grid order; the empty row 4 is no application.
    ASSERT_TRUE(m_sheet->PressButton(PSBTN_OK));
    EXPECT_EQ(m_records->masterm.nappf, 4);
    EXPECT_EQ(m_records->masterm.fno3in[0], 75.0f);
    EXPECT_EQ(m_records->masterm.ifpl[3], 2);
    EXPECT_EQ(m_records->masterm.Fertp[3], 2.0f);
    EXPECT_EQ(m_records->masterm.iwfert[3], 1); // no timing chosen: the first
}

TEST_F(FertilizerPageTest, SpecificDateWithoutADateKeepsTheSheetOpen)
{
    m_state.gridDateMin.clear(); // no weather file known: no default date
    FA& page = OpenPage();
    CSpreadSheet3& g = *page.Grid();
    ASSERT_TRUE(g.EditCell(kFertTiming, 1, "Specific Date"));
    EXPECT_EQ(g.Core().value(kFertOffset, 1), "");
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Row 1 of the Fertilization grid has no date");
    m_sheet->PressButton(PSBTN_OK);
    EXPECT_FALSE(m_sheet->IsEnded());
    EXPECT_EQ(m_records->masterm.nappf, 0);
    EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
    ASSERT_TRUE(g.EditCell(kFertOffset, 1, "15/MAR/2001"));
    ASSERT_TRUE(m_sheet->PressButton(PSBTN_OK));
    EXPECT_EQ(m_records->masterm.ifoff[0][0], 74);
    EXPECT_EQ(m_records->masterm.ifoff[0][1], 2001);
}

TEST_F(FertilizerPageTest, BmpButtonOpensTheSettingsWhichOkWritesAtOnce)
{
    m_records->masterm.istate = 2;
    m_records->masterm.ygoal = 150;
    m_records->masterm.isoyb = 1;
    m_records->masterm.fmc = 12.5f;
    FA& page = OpenPage();
    ASSERT_TRUE(page.Grid()->EditCell(kFertMethod, 1, "BMP Options"));
    int dialogs = 0;
    {
        ModalHookScope hook([&](CDialog& dlg) {
            ++dialogs;
            auto& bmp = dynamic_cast<CFertBmp&>(dlg);
            EXPECT_EQ(bmp.GetWindowText(), "Best Management Practices");
            CSpreadSheet3& g = *bmp.Grid();
            EXPECT_EQ(Shown(g, 1, 1, 1), "Nebraska");
            EXPECT_EQ(g.Core().displayText(1, 2), "150");
            EXPECT_EQ(g.Core().displayText(1, 5), "Yes");
            EXPECT_EQ(g.Core().displayText(1, 8), "12.50");
            EXPECT_EQ(g.Core().rowHeader(8), "Manure nitrogen credit (lb-N/ac)");
            // The state's locks wait for a change of state.
            EXPECT_EQ(Locks(g, 3, 1, 1), "-");
            ASSERT_TRUE(g.EditCell(1, 2, "180"));
            ASSERT_TRUE(g.EditCell(1, 5, "No"));
            bmp.GetDlgItemAs<CButton>(IDOK)->Click();
        });
        page.GetDlgItemAs<CButton>(FA::IDC_BMP_OPTIONS)->Click();
    }
    EXPECT_EQ(dialogs, 1);
    // Written without the sheet's OK.
    EXPECT_EQ(m_records->masterm.ygoal, 180.0f);
    EXPECT_EQ(m_records->masterm.isoyb, 0);
    EXPECT_EQ(m_records->masterm.istate, 2);
    EXPECT_EQ(m_records->masterm.fmc, 12.5f);
}

TEST_F(FertilizerPageTest, StatesLockTheRowsTheyDoNotUse)
{
    struct Case {
        const char* state;
        const char* locks; // rows 1-11
    } cases[] = {
        {"Missouri", "---LLLLLL--"},
        {"Nebraska", "--L---LLL--"},
        {"Iowa/Fall", "--LLLL-----"},
        {"Iowa/Late Spring", "--LLLL-----"},
        {"Colorado", "--L---LLL--"},
    };
    CFertBmp dlg(m_records->masterm);
    ASSERT_TRUE(dlg.InitForTest());
    CSpreadSheet3& g = *dlg.Grid();
    for (const Case& c : cases) {
        ASSERT_TRUE(g.EditCell(1, 1, c.state)) << c.state;
        std::string locks;
        for (int r = 1; r <= kBmpRows; ++r)
            locks += g.Core().isLocked(1, r) ? "L" : "-";
        EXPECT_EQ(locks, c.locks) << c.state;
    }
}

TEST_F(FertilizerPageTest, ClearAllEntriesThenOkStoresZeros)
{
    m_records->masterm.istate = 4;
    m_records->masterm.isoyb = 1;
    m_records->masterm.ygoal = 150;
    m_records->masterm.omadj = 1.5f;
    m_records->masterm.usamdp = 30;
    m_records->masterm.umiscc = 2;
    m_records->masterm.soyyld = 40;
    m_records->masterm.fmc = 12;
    m_records->masterm.ygsf = 1.1f;
    m_records->masterm.bmpirr = 3;
    m_records->masterm.bmptil = 20;
    CFertBmp dlg(m_records->masterm);
    ASSERT_TRUE(dlg.InitForTest());
    ASSERT_TRUE(dlg.Grid()->EditCell(1, 1, "Missouri")); // locks rows 4-9: cleared all the same
    dlg.GetDlgItemAs<CButton>(CFertBmp::IDC_CLEAR_ALL)->Click();
    for (int r = 1; r <= kBmpRows; ++r)
        EXPECT_EQ(dlg.Grid()->Core().value(1, r), "") << r;
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(m_records->masterm.isoyb, 0);
    EXPECT_EQ(m_records->masterm.istate, 1);
    const CMasterm& m = m_records->masterm;
    for (float v : {m.ygoal, m.omadj, m.usamdp, m.umiscc, m.soyyld, m.fmc, m.ygsf, m.bmpirr, m.bmptil})
        EXPECT_EQ(v, 0.0f);
}

TEST_F(FertilizerPageTest, CancelOfTheSettingsChangesNothing)
{
    m_records->masterm.ygoal = 150;
    CFertBmp dlg(m_records->masterm);
    ASSERT_TRUE(dlg.InitForTest());
    dlg.GetDlgItemAs<CButton>(CFertBmp::IDC_CLEAR_ALL)->Click();
    dlg.GetDlgItemAs<CButton>(IDCANCEL)->Click();
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);
    EXPECT_EQ(m_records->masterm.ygoal, 150.0f);
}
