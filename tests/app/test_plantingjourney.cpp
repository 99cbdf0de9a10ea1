// A user's path to the plantings, cuttings and CO2 series: the workbench
// starts as main() starts it, opens the example project's scenario from the
// project window, edits the plantings and the cuttings in the management
// sheet and the CO2 series from the site sheet, and runs the scenario on
// the stand-in engine, which reads the cutting and CO2 files.

#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "input/sitedescriptionsheet.h"
#include "management/co2input.h"
#include "management/cutinput.h"
#include "management/managementoptionssheet.h"
#include "management/plantcrop.h"
#include "platform/controls.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/store.h"
#include "shared/workbenchdirs.h"

#include "appfixture.h"
#include "scripted_prompter.h"

#include <QCoreApplication>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace nivor;

namespace {

class PlantingJourney : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", Cwd()).ok);
        RegisterWorkbench();
        ASSERT_TRUE(StartApp());
        ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
        m_scenario = JoinPath(Cwd(), "Loam Maize");
    }
    void TearDown() override
    {
        SetModalHook(nullptr);
        AppTest::TearDown();
        UndoWorkbenchRegistration();
    }

    // A scenario-window menu item with its sheet driven by `drive` and the
    // dialogs its pages open by `nested`.
    void Choose(int command, const std::function<void(CDialog&)>& drive, const std::function<void(CDialog&)>& nested)
    {
        int sheets = 0;
        SetModalHook([&](CDialog& dlg) {
            if (dynamic_cast<CPropertySheet*>(&dlg)) {
                ++sheets;
                drive(dlg);
            } else {
                nested(dlg);
            }
        });
        ChooseScenarioMenuItem(command);
        SetModalHook(nullptr);
        EXPECT_EQ(sheets, 1);
    }

    std::string Read(const std::string& name) const { return apptest::Read(JoinPath(m_scenario, name)); }

    std::string m_scenario;
};

} // namespace

TEST_F(PlantingJourney, PlantingsCuttingsAndCo2ReachTheStoreTheFilesAndTheEngine)
{
    int cuttingDialogs = 0, co2Dialogs = 0;
    Choose(
        ID_MANAGEMENT_PRACTICES,
        [&](CDialog& dlg) {
            auto& sheet = dynamic_cast<CMyPropertySheetMan&>(dlg);
            auto* page = sheet.GetSlotPageAs<CPlantCrop>(kPlantingPage);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(sheet.SetActivePage(page));
            EXPECT_EQ(sheet.GetTabText(sheet.GetPageIndex(page)), "Crop Planting");
            CSpreadSheet3* grid = page->Grid();
            ASSERT_NE(grid, nullptr);
            // The example's maize, planted on 1 May.
            EXPECT_EQ(grid->Core().displayText(1, 1), "0001  CORN (MAIZE)");
            EXPECT_EQ(grid->Core().displayText(2, 1), "01/MAY/2021");
            // A second planting typed above it in time.
            for (auto [col, text] : {std::pair{1, "0001  CORN (MAIZE)"}, {2, "04152021"}, {3, "70000"}, {4, "76"},
                                     {5, "5"}, {11, "Harvest Date"}, {15, "09302021"}, {17, "0.9"}}) {
                ASSERT_TRUE(grid->EditCell(col, 2, text)) << col;
            }
            if (const char* shots = std::getenv("NIVOR_SCREENSHOT_DIR"))
                sheet.grab().save(QString::fromStdString(JoinPath(shots, "plantingpage.png")));
            page->GetDlgItemAs<CButton>(CPlantCrop::IDC_CUTTING)->Click();
            ScriptedPrompter script;
            EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
            for (const ScriptedMessage& m : script.messages())
                ADD_FAILURE() << "unexpected message: " << m.text;
        },
        [&](CDialog& dlg) {
            auto& cut = dynamic_cast<CCUTInput&>(dlg);
            ++cuttingDialogs;
            GridCore& g = cut.Grid()->Core();
            EXPECT_EQ(g.displayText(1, 1), "15/AUG/2021"); // the example's cutting
            for (auto [col, text] : {std::pair{1, "07012021"}, {2, "1"}, {3, "1200"}, {4, "15"}, {5, "40"}, {6, "1"}})
                ASSERT_TRUE(cut.Grid()->EditCell(col, 2, text)) << col;
            cut.GetDlgItemAs<CButton>(IDOK)->Click();
        });
    EXPECT_EQ(cuttingDialogs, 1);

    auto man = std::make_unique<CMasterm>();
    ASSERT_TRUE(LoadStore(*man, m_scenario).ok);
    ASSERT_EQ(man->npgs, 2);
    EXPECT_EQ(man->pltday[0][0], DayOfYear(15, 4, 2021));
    EXPECT_EQ(man->ihtype[0], 3);
    EXPECT_EQ(man->ihday[0][1], 9);
    EXPECT_EQ(man->pltday[1][0], DayOfYear(1, 5, 2021));
    ASSERT_EQ(man->cutCount, 2);
    EXPECT_EQ(man->cutDate[0][0], DayOfYear(1, 7, 2021));
    EXPECT_NE(Read("FORGMOW.DAT").find("     1 2021182  1200    40     1    15  \n     1 2021227     0    50     1    20  \n"),
              std::string::npos)
        << Read("FORGMOW.DAT");

    // The CO2 series from the General Information page, whose button shows
    // once the ambient CO2 is 0 ("enter by year"). The file is the dialog's
    // own: it stays written when the sheet is cancelled.
    Choose(
        ID_SITE_DESCRIPTION,
        [&](CDialog& dlg) {
            auto& sheet = dynamic_cast<CMyPropertySheet&>(dlg);
            CMyPropertyPage1& general = sheet.m_page1;
            general.SetDlgItemText(CMyPropertyPage1::IDC_CO2, "0");
            ASSERT_TRUE(general.GetDlgItem(CMyPropertyPage1::IDC_CO2_INPUT)->IsWindowVisible());
            general.GetDlgItemAs<CButton>(CMyPropertyPage1::IDC_CO2_INPUT)->Click();
            sheet.PressButton(PSBTN_CANCEL);
        },
        [&](CDialog& dlg) {
            auto& co2 = dynamic_cast<CCO2Input&>(dlg);
            ++co2Dialogs;
            EXPECT_EQ(co2.Grid()->Core().value(1, 2), "2021");
            ASSERT_TRUE(co2.Grid()->EditCell(1, 3, "2019"));
            ASSERT_TRUE(co2.Grid()->EditCell(2, 3, "410"));
            if (const char* shots = std::getenv("NIVOR_SCREENSHOT_DIR"))
                co2.grab().save(QString::fromStdString(JoinPath(shots, "co2dialog.png")));
            co2.GetDlgItemAs<CButton>(IDOK)->Click();
        });
    EXPECT_EQ(co2Dialogs, 1);
    EXPECT_EQ(Read("yearco2.dat"), "  2019  410\n  2020  412\n  2021  415\n");

    // Run Scenario: the stand-in reads both files and the run ends green.
    ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_RUN_SCENARIO));
    ASSERT_TRUE(apptest::PumpUntil([] { return !theApp.Run().engine.Going(); }, 120000));
    QCoreApplication::processEvents();
    const std::string log = Read("NIVOR2.LOG");
    EXPECT_NE(log.find("Cuttings 2\tCO2 years 3"), std::string::npos) << log;
    EXPECT_NE(log.find("normal end"), std::string::npos) << log;
    CScenarioView* view = qobject_cast<CScenarioView*>(theApp.GetScenarioTemplate()->GetFirstView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetLightBitmap(), 201);
}
