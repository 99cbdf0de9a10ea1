// The "Pesticides" page in the management sheet: choosing chemicals fills,
// frees and refuses slots, the Parameters button opens the slot's pages,
// and Apply checks the products and stores the rows. What it stores gives
// the engine's pesticide sections held in a golden file
// (NIVOR_UPDATE_GOLDEN=1 rewrites it).

#include "input/pesticidesheet.h"
#include "management/pesticideapplication.h"
#include "management/pesticiderows.h"
#include "platform/controls_lists.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/commenttemplate.h"
#include "shared/engineinputwriter.h"
#include "shared/fileio.h"
#include "shared/recordutil.h"
#include "shared/store.h"

#include "modalhookscope.h"
#include "practicefixture.h"
#include "scripted_prompter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

using P15 = CMyPropertyPage15;

class PesticidePageTest : public PracticePageTest {
protected:
    void SetUp() override
    {
        PracticePageTest::SetUp();
        std::string pest;
        ASSERT_TRUE(nivor::ReadFileBytes(std::string(NIVOR_SOURCE_DIR) + "/data/pest.dat", pest).ok);
        m_database.write("pest.dat", pest);
        SetManagementPage(kPesticidesPage, MakeManagementPage<CPesticideApplication>);
    }

    CPesticideApplication& Page() { return Open<CPesticideApplication>(kPesticidesPage); }

    // A user's choice of a chemical: into the row's cell, then the change.
    static void Choose(CSpreadSheet3& g, int row, const char* chemical)
    {
        g.ClickCell(kPestChemical, row);
        ASSERT_TRUE(g.EditCell(kPestChemical, row, chemical)) << chemical;
    }

    static void Edit(CSpreadSheet3& g, int row, std::initializer_list<std::pair<int, const char*>> cells)
    {
        for (const auto& [col, text] : cells) {
            g.ClickCell(col, row);
            ASSERT_TRUE(g.EditCell(col, row, text)) << "column " << col << ": " << text;
        }
    }

    // Presses the row's Parameters button; edit works on the sheet, which then ends with button.
    static void Parameters(CSpreadSheet3& g, int row, const std::function<void(CMyPropertySheet5&)>& edit,
                           int button = PSBTN_OK)
    {
        bool opened = false;
        ModalHookScope hook([&](CDialog& dlg) {
            auto& sheet = dynamic_cast<CMyPropertySheet5&>(dlg);
            opened = true;
            edit(sheet);
            sheet.PressButton(button);
        });
        g.PressButton(kPestParameters, row);
        EXPECT_TRUE(opened);
    }

    std::string Slots() const
    {
        std::string s;
        for (int i = 0; i < m_records->masterp.PesticideCount(); ++i)
            s += (i ? "|" : "") + std::to_string(m_records->masterp.pestDbIndex[i]);
        return s;
    }
};

// The product part of the descriptive page: a kind and one compartment's process and percentage.
void MakeProduct(CMyPropertySheet5& sheet, int kindButton, int list, int position, int pctEdit, const char* pct)
{
    P15& page = sheet.m_page15;
    page.GetDlgItemAs<CButton>(kindButton)->Click();
    page.GetDlgItemAs<CListBox>(list)->ClickItem(position);
    page.SetDlgItemText(pctEdit, pct);
}

} // namespace

TEST_F(PesticidePageTest, ChemicalsTakeFreeAndKeepTheirSlots)
{
    CPesticideApplication& page = Page();
    CSpreadSheet3& g = *page.Grid();
    EXPECT_EQ(g.Core().format(kPestChemical, 1).items.size(), 7u); // blank + six chemicals
    Choose(g, 1, "Fenorazine");
    Choose(g, 2, "Metoclorin");
    Choose(g, 3, "Glyphonate");
    Choose(g, 4, "Fenorazine");
    EXPECT_EQ(Slots(), "1|4|5");
    EXPECT_EQ(RecordText(m_records->masterp.pestName[1]).substr(0, 10), "Metoclorin");
    m_records->masterp.ea[2] = 111; // an edit of Glyphonate's parameters

    // Row 1's chemical is used in row 4 as well: no slot for a fourth.
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "You already have 3 different pesticides selected!\n\nIf you want to add Carbotrin\n"
                                   "all applications for another chemical must first be deleted.");
        Choose(g, 1, "Carbotrin");
    }
    EXPECT_EQ(g.Core().displayText(kPestChemical, 1), "Fenorazine");
    EXPECT_EQ(Slots(), "1|4|5");

    // Row 2 alone holds Metoclorin: its slot goes to the fourth, fresh from the file.
    m_records->masterp.ea[1] = 222;
    Choose(g, 2, "Carbotrin");
    EXPECT_EQ(Slots(), "1|6|5");
    EXPECT_EQ(m_records->masterp.ea[1], 54000.0f);
    EXPECT_FLOAT_EQ(m_records->masterp.xmw[1], 221.3f);

    // Deleting row 1 keeps Fenorazine (row 4); deleting the Carbotrin row
    // frees its slot and Glyphonate moves down with its edit.
    g.ClickCell(kPestAmount, 1);
    page.OnDeleteEntry();
    EXPECT_EQ(Slots(), "1|6|5");
    g.ClickCell(kPestAmount, 1);
    page.OnDeleteEntry();
    EXPECT_EQ(Slots(), "1|5");
    EXPECT_EQ(m_records->masterp.ea[1], 111.0f);
    EXPECT_EQ(m_records->masterp.npest, 2);

    // The Delete key clearing a chemical frees its slot too.
    g.SetSelection(kPestChemical, 2, kPestChemical, 2);
    ASSERT_EQ(g.Core().displayText(kPestChemical, 2), "Fenorazine");
    g.onKeyDown(46, 0);
    EXPECT_EQ(Slots(), "5");
}

TEST_F(PesticidePageTest, UnreadableDatabaseRefusesTheChemicalAndKeepsRunning)
{
    CSpreadSheet3& g = *Page().Grid();
    Choose(g, 1, "Fenorazine");
    std::remove((m_database.path() + "/pest.dat").c_str());
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Cant open pest.dat");
        Choose(g, 1, "Metoclorin");
    }
    EXPECT_EQ(g.Core().displayText(kPestChemical, 1), "Fenorazine");
    EXPECT_EQ(Slots(), "1");

    m_database.write("pest.dat", "h\nh\nGood  1 2 3 4 5 6 7 8 9 10 11 12 13\nBad                               1 2 x\n");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "pest.dat:4: number 3 of 13 of \"Bad\" is missing or not a number");
        Choose(g, 2, "Desethyl fenorazine"); // list entry 2, line 4 of the new file
    }
    EXPECT_EQ(g.Core().value(kPestChemical, 2), "");
    EXPECT_EQ(Slots(), "1");
}

TEST_F(PesticidePageTest, ApplyStoresTheRowsAndSkipsEmptyOnes)
{
    CSpreadSheet3& g = *Page().Grid();
    Choose(g, 1, "Fenorazine");
    Edit(g, 1, {{kPestCrop, "0002  SOYBEAN (SOYBEAN)"}, {kPestOffset, "12"}, {kPestMethod, "Foliar Application"},
                {kPestAmount, "1.5"}});
    EXPECT_TRUE(g.Core().isLocked(kPestRelease, 1));
    EXPECT_EQ(g.Core().displayText(kPestRelease, 1), "0.00");
    Choose(g, 3, "Metoclorin");
    Edit(g, 3, {{kPestTiming, "Specific Date"}, {kPestOffset, "15/MAR/2001"},
                {kPestMethod, "Incorporated Microencapsules"}, {kPestRelease, "0.25"}, {kPestAmount, "2"}});
    EXPECT_FALSE(g.Core().isLocked(kPestRelease, 3));

    ASSERT_TRUE(m_sheet->PressButton(PSBTN_OK));
    ASSERT_EQ(m_records->masterm.napp, 2);
    EXPECT_EQ(m_records->masterm.ippl[0], 2);
    EXPECT_EQ(m_records->masterm.iapp[0], 1);
    EXPECT_EQ(m_records->masterm.iwpest[0], 1); // no timing chosen: Preplant
    EXPECT_EQ(m_records->masterm.ipoff[0][0], 12);
    EXPECT_EQ(m_records->masterm.ipmeth[0], 3);
    EXPECT_EQ(m_records->masterm.app[0], 1.5f);
    EXPECT_EQ(m_records->masterm.pdr[0], 0.0f);
    EXPECT_EQ(m_records->masterm.iapp[1], 2);
    EXPECT_EQ(m_records->masterm.iwpest[1], 5);
    EXPECT_EQ(m_records->masterm.ipoff[1][0], 74);
    EXPECT_EQ(m_records->masterm.ipoff[1][1], 2001);
    EXPECT_EQ(m_records->masterm.ipmeth[1], 6);
    EXPECT_EQ(m_records->masterm.pdr[1], 0.25f);

    // Opened again, the page shows what was stored; the crop column follows the crop list.
    CSpreadSheet3& again = *Page().Grid();
    EXPECT_EQ(Shown(again, 2, kPestCrop, kPestRelease),
              "0001  CORN (MAIZE)|Metoclorin|Parameters|Specific Date|15/MAR/2001|Incorporated Microencapsules|2.00|0.250");
    EXPECT_TRUE(again.Core().isLocked(kPestRelease, 1));
    EXPECT_EQ(again.Core().format(kPestOffset, 1).spin, true);
}

TEST_F(PesticidePageTest, ApplyRefusesRowsWithoutChemicalAndProductsWithoutParent)
{
    CSpreadSheet3& g = *Page().Grid();
    Choose(g, 1, "Fenorazine");
    Edit(g, 2, {{kPestAmount, "3"}});
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Row 2 of the Pesticides grid names no pesticide.");
        EXPECT_TRUE(m_sheet->PressButton(PSBTN_OK));
    }
    EXPECT_FALSE(m_sheet->IsEnded());
    EXPECT_EQ(m_records->masterm.napp, 0);
    // Its button opens nothing (an opened sheet would find no hook).
    g.PressButton(kPestParameters, 2);

    // Entered as granddaughter, daughter, parent: the daughter moves first
    // and finds no parent before it.
    Choose(g, 2, "Desethyl fenorazine");
    Choose(g, 3, "Hydroxy fenorazine");
    m_records->masterp.ipanc[0] = 2;
    m_records->masterp.ipcode3[0] = 7;
    m_records->masterp.ipanc[1] = 1;
    m_records->masterp.ipcode3[1] = 7;
    m_records->masterp.ipanc[2] = 0;
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "ERROR -- Didn't specify a parent to go with your daughter");
        EXPECT_TRUE(m_sheet->PressButton(PSBTN_OK));
    }
    EXPECT_EQ(Slots(), "2|1|3");
    EXPECT_EQ(m_records->masterm.napp, 0);
    EXPECT_FALSE(m_sheet->IsEnded());
}

TEST_F(PesticidePageTest, ParametersOpenTheRowsSlotAndCancelKeepsIt)
{
    CSpreadSheet3& g = *Page().Grid();
    Choose(g, 1, "Fenorazine");
    Choose(g, 2, "Metoclorin");
    const auto before = std::make_unique<CMasterp>(m_records->masterp);

    Parameters(
        g, 2,
        [](CMyPropertySheet5& sheet) {
            EXPECT_EQ(sheet.Slot(), 1);
            EXPECT_EQ(sheet.GetWindowText(), "Pesticide Specific Parameters");
            EXPECT_EQ(sheet.m_page15.GetDlgItemText(P15::IDC_NAME).substr(0, 10), "Metoclorin");
            ASSERT_TRUE(sheet.SetActivePage(&sheet.m_page35));
            sheet.m_page35.SetDlgItemText(CMyPropertyPage35::kEditIds[0], "99");
            ASSERT_TRUE(sheet.SetActivePage(&sheet.m_page45));
            sheet.m_page45.SetDlgItemText(CMyPropertyPage45::IDC_RK2, "0.5");
        },
        PSBTN_CANCEL);
    EXPECT_EQ(std::memcmp(before.get(), &m_records->masterp, sizeof m_records->masterp), 0);

    Parameters(g, 2, [](CMyPropertySheet5& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_page45));
        sheet.m_page45.SetDlgItemText(CMyPropertyPage45::IDC_RK2, "0.5");
    });
    EXPECT_FLOAT_EQ(m_records->masterp.rk2[1], 1.386294f);
    EXPECT_EQ(m_records->masterp.rk2[0], 0.0f);
}

// A parent, its daughter formed at the soil surface and a granddaughter
// formed in the subsurface, edited through their pages, applied twice (the
// second Apply finds the stored form), reach sections 16, 17 and 31.
TEST_F(PesticidePageTest, PagesGiveTheEnginePesticideSections)
{
    const std::string data = std::string(NIVOR_SOURCE_DIR) + "/data";
    ASSERT_TRUE(LoadStore(m_records->masterp, data).ok);
    m_records->masterp.npest = 0;
    auto settings = std::make_unique<CMasters>();
    ASSERT_TRUE(LoadStore(*settings, data).ok);

    CSpreadSheet3& g = *Page().Grid();
    Choose(g, 1, "Fenorazine");
    Edit(g, 1, {{kPestCrop, "0001  CORN (MAIZE)"}, {kPestTiming, "Preemergence"}, {kPestOffset, "3"},
                {kPestMethod, "Surface Broadcast"}, {kPestAmount, "1.12"}});
    Choose(g, 2, "Desethyl fenorazine");
    Choose(g, 3, "Hydroxy fenorazine");
    Edit(g, 3, {{kPestCrop, "0002  SOYBEAN (SOYBEAN)"}, {kPestTiming, "Specific Date"}, {kPestOffset, "20/MAY/2002"},
                {kPestMethod, "Microencapsulated Slow Release"}, {kPestRelease, "0.05"}, {kPestAmount, "0.5"}});
    Parameters(g, 1, [](CMyPropertySheet5& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_page35));
        sheet.m_page35.SetDlgItemText(CMyPropertyPage35::kEditIds[2], "20"); // foliar photodegradation
        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_page25));
        sheet.m_page25.GetDlgItemAs<CButton>(CMyPropertyPage25::IDC_DEPTH_YES)->Click();
    });
    Parameters(g, 2, [](CMyPropertySheet5& sheet) {
        MakeProduct(sheet, P15::IDC_DAUGHTER, P15::IDC_SURFACE_LIST, 0, P15::IDC_SURFACE_PCT, "40");
    });
    Parameters(g, 3, [](CMyPropertySheet5& sheet) {
        MakeProduct(sheet, P15::IDC_GRANDDAUGHTER, P15::IDC_SUBSURFACE_LIST, 1, P15::IDC_SUBSURFACE_PCT, "25");
        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_page45));
        sheet.m_page45.SetDlgItemText(CMyPropertyPage45::IDC_ANKOC, "12.5");
    });
    ASSERT_TRUE(m_sheet->PressButton(PSBTN_APPLYNOW));
    EXPECT_EQ(m_records->masterp.ipanc[1], 1);
    EXPECT_EQ(m_records->masterp.ipanc[2], 2);
    ASSERT_TRUE(m_sheet->PressButton(PSBTN_OK));
    EXPECT_EQ(std::vector<int>(m_records->masterp.ipanc, m_records->masterp.ipanc + 3), (std::vector<int>{0, 1, 2}));

    const std::string out = EngineInputOf(*m_records, *settings);
    const std::string sections = EngineSections(out, 16, 17) + EngineSections(out, 31, 31);
    ASSERT_FALSE(sections.empty());
    ExpectGoldenFile(sections, "management/pesticide_sections.dat");
}
