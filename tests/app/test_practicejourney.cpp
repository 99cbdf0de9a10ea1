// A user's path to the fertiliser, manure and tillage practices: the
// workbench starts as main() starts it, the example scenario opens in its
// window, "Management Practices" is chosen from the scenario menu, the
// tabs are visited and edited, the BMP settings are set through the
// fertiliser page's button, OK saves, and the sheet opened again shows
// what was saved.

#include "app/workbenchstartup.h"

#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "management/fertbmp.h"
#include "management/fertilizerapplication.h"
#include "management/fertilizerrows.h"
#include "management/manureapplication.h"
#include "management/manurerows.h"
#include "management/managementoptionssheet.h"
#include "management/pesticideapplication.h"
#include "management/pesticiderows.h"
#include "management/pesticideslots.h"
#include "input/pesticidesheet.h"
#include "management/tillageoperations.h"
#include "management/tillagerows.h"
#include "platform/controls.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/store.h"
#include "shared/workbenchdirs.h"

#include "appfixture.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"
#include "tempdir.h"

#include <functional>
#include <memory>

namespace {

class PracticeJourney : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RegisterWorkbench();
        ASSERT_TRUE(StartApp());
        m_view = OpenExampleScenario(m_project.path());
        ASSERT_NE(m_view, nullptr);
    }
    void TearDown() override
    {
        SetModalHook(nullptr);
        CScenarioView::PlugCommand(ID_MANAGEMENT_PRACTICES, nullptr);
        for (int s = 0; s < kManagementPageSlots; ++s)
            SetManagementPage(ManagementPageSlot(s), nullptr);
        RegisterProjectWindows(false);
        theApp.GetScenarioTemplate()->SetViewFactory(nullptr);
        AppTest::TearDown();
    }

    // The tab with this caption, as a click on it; nullptr when absent.
    template <class Page>
    static Page* GoToTab(CMyPropertySheetMan& sheet, const std::string& caption)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetTabText(i) == caption && sheet.SetActivePage(i))
                return dynamic_cast<Page*>(sheet.GetActivePage());
        return nullptr;
    }

    // "Management Practices" from the scenario menu; the sheet goes to
    // drive, dialogs its pages open to nested.
    void RunSheet(const std::function<void(CMyPropertySheetMan&)>& drive,
                  const std::function<void(CDialog&)>& nested = {})
    {
        int sheets = 0;
        ModalHookScope hook([&](CDialog& dlg) {
            if (auto* sheet = dynamic_cast<CMyPropertySheetMan*>(&dlg)) {
                ++sheets;
                drive(*sheet);
            } else if (nested) {
                nested(dlg);
            }
        });
        ChooseScenarioMenuItem(ID_MANAGEMENT_PRACTICES);
        EXPECT_EQ(sheets, 1);
    }

    TempDir m_project;
    CScenarioView* m_view = nullptr;
};

void Edit(CSpreadSheet3& g, int row, int col, const char* text)
{
    ASSERT_TRUE(g.EditCell(col, row, text)) << "row " << row << " column " << col << ": " << text;
}

} // namespace

TEST_F(PracticeJourney, EditTheThreePracticesSaveAndSeeThemAgain)
{
    ASSERT_FALSE(m_view->GetScenario().State().gridDateMin.empty()); // the example's weather period
    const CMasterm& held = m_view->GetScenario().Records().masterm;
    const int fertBefore = held.nappf, tillBefore = held.numtl;

    ScriptedPrompter script;
    script.expectMessage(IDOK, "Fast Pool CN Changed to:  6.00");
    RunSheet(
        [&](CMyPropertySheetMan& sheet) {
            EXPECT_EQ(sheet.GetWindowText(), "Management Options");
            auto* fert = GoToTab<CFertilizerApplication>(sheet, "Fertilization");
            ASSERT_NE(fert, nullptr);
            CSpreadSheet3& fg = *fert->Grid();
            const int row = fertBefore + 1;
            Edit(fg, row, kFertCrop, "0");
            Edit(fg, row, kFertTiming, "Specific Date");
            EXPECT_EQ(fg.Core().value(kFertOffset, row), sheet.State().gridDateMin);
            Edit(fg, row, kFertMethod, "BMP Options");
            Edit(fg, row, kFertBmpChemical, "NH3-N");
            EXPECT_TRUE(fert->GetDlgItem(CFertilizerApplication::IDC_BMP_OPTIONS)->IsWindowVisible());
            fert->GetDlgItemAs<CButton>(CFertilizerApplication::IDC_BMP_OPTIONS)->Click();

            auto* manure = GoToTab<CManureApplication>(sheet, "Manure");
            ASSERT_NE(manure, nullptr);
            CSpreadSheet3& mg = *manure->Grid();
            Edit(mg, 1, kManCrop, "0");
            Edit(mg, 1, kManSource, "Turkey");
            EXPECT_EQ(mg.Core().displayText(kManWasteCN, 1), "9.00");
            Edit(mg, 1, kManWasteCN, "6");
            Edit(mg, 1, kManWaste, "1000");
            Edit(mg, 1, kManTiming, "Layby");
            Edit(mg, 1, kManOffset, "21");

            auto* till = GoToTab<CTillageOperations>(sheet, "Tillage");
            ASSERT_NE(till, nullptr);
            ASSERT_EQ(till->Implements().names.size(), 30u); // the database's file
            CSpreadSheet3& tg = *till->Grid();
            const int trow = tillBefore + 1;
            Edit(tg, trow, kTillCrop, "0");
            Edit(tg, trow, kTillTiming, "Postemergence");
            Edit(tg, trow, kTillOffset, "30");
            Edit(tg, trow, kTillImplement, "Row cultivator");
            EXPECT_EQ(tg.Core().displayText(kTillOperation, trow), "2-Secondary Tillage");

            // Back on the fertiliser tab the row is as it was left.
            ASSERT_EQ(GoToTab<CFertilizerApplication>(sheet, "Fertilization"), fert);
            EXPECT_EQ(fg.Core().displayText(kFertMethod, row), "BMP Options");
            EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
        },
        [](CDialog& dlg) {
            auto& bmp = dynamic_cast<CFertBmp&>(dlg);
            Edit(*bmp.Grid(), 1, 1, "Nebraska");
            Edit(*bmp.Grid(), 2, 1, "165");
            bmp.GetDlgItemAs<CButton>(IDOK)->Click();
        });

    // Saved to the store images by the sheet's OK.
    auto man = std::make_unique<CMasterm>();
    auto site = std::make_unique<CMasterp>();
    ASSERT_TRUE(LoadStore(*man, OpenScenarioDir()).ok);
    ASSERT_TRUE(LoadStore(*site, OpenScenarioDir()).ok);
    ASSERT_EQ(man->nappf, fertBefore + 1);
    EXPECT_EQ(man->iwfert[fertBefore], 5);
    EXPECT_EQ(man->ifmeth[fertBefore], kBmpMethod);
    EXPECT_EQ(man->ibmpap[fertBefore], 4);
    EXPECT_EQ(man->istate, 2);
    EXPECT_EQ(man->ygoal, 165.0f);
    ASSERT_EQ(man->nappm, 1);
    EXPECT_EQ(man->imtype[0], 10);
    EXPECT_EQ(man->imoff[0][0], 21);
    EXPECT_EQ(site->cn[1], 6.0f);
    EXPECT_EQ(site->cn[0], 50.0f);
    ASSERT_EQ(man->numtl, tillBefore + 1);
    EXPECT_EQ(man->imp[tillBefore], 2);
    EXPECT_EQ(man->udepth[tillBefore], 8.0f);
    EXPECT_EQ(man->itl[tillBefore], 2);

    // Opened again: the pages show the saved rows; Cancel keeps the images.
    RunSheet([&](CMyPropertySheetMan& sheet) {
        auto* till = GoToTab<CTillageOperations>(sheet, "Tillage");
        ASSERT_NE(till, nullptr);
        EXPECT_EQ(till->Grid()->Core().displayText(kTillImplement, tillBefore + 1), " Row cultivator");
        auto* fert = GoToTab<CFertilizerApplication>(sheet, "Fertilization");
        ASSERT_NE(fert, nullptr);
        // The first BMP row opens with its amounts emptied and locked.
        EXPECT_TRUE(fert->Grid()->Core().isLocked(kFertNitrate, fertBefore + 1));
        EXPECT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
}

// Pesticides: a chemical chosen in a new row takes a slot filled from the
// database's "pest.dat", its Parameters button opens the slot's pages, and
// the sheet's OK saves rows and slot.
TEST_F(PracticeJourney, ChooseAPesticideSetItsParametersAndSave)
{
    const int before = m_view->GetScenario().Records().masterm.PesticideAppCount();
    RunSheet(
        [&](CMyPropertySheetMan& sheet) {
            auto* page = GoToTab<CPesticideApplication>(sheet, "Pesticides");
            ASSERT_NE(page, nullptr);
            CSpreadSheet3& g = *page->Grid();
            const int row = before + 1;
            g.ClickCell(kPestChemical, row);
            Edit(g, row, kPestChemical, "Glyphonate");
            Edit(g, row, kPestCrop, "0");
            Edit(g, row, kPestTiming, "Postemergence");
            Edit(g, row, kPestOffset, "20");
            Edit(g, row, kPestAmount, "0.75");
            g.PressButton(kPestParameters, row);
            EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
        },
        [](CDialog& dlg) {
            auto& params = dynamic_cast<CMyPropertySheet5&>(dlg);
            EXPECT_EQ(params.m_page15.GetDlgItemText(CMyPropertyPage15::IDC_NAME).substr(0, 10), "Glyphonate");
            ASSERT_TRUE(params.SetActivePage(&params.m_page45));
            params.m_page45.SetDlgItemText(CMyPropertyPage45::IDC_RK2, "0.5");
            EXPECT_TRUE(params.PressButton(PSBTN_OK));
        });

    auto man = std::make_unique<CMasterm>();
    auto site = std::make_unique<CMasterp>();
    ASSERT_TRUE(LoadStore(*man, OpenScenarioDir()).ok);
    ASSERT_TRUE(LoadStore(*site, OpenScenarioDir()).ok);
    ASSERT_EQ(man->napp, before + 1);
    const int slot = SlotOfChemical(*site, 5);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(man->iapp[before], slot + 1);
    EXPECT_EQ(man->iwpest[before], 3);
    EXPECT_EQ(man->ipoff[before][0], 20);
    EXPECT_EQ(man->app[before], 0.75f);
    EXPECT_FLOAT_EQ(site->xmw[slot], 169.1f);
    EXPECT_FLOAT_EQ(site->rk2[slot], 1.386294f);
}
