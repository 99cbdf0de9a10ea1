// The output-control, what-if and management commands of the scenario
// window, walked as a user would: the application starts through the same
// registration main() uses, the sheets open from the scenario window's
// menus and buttons, and what OK saves is read back from the store images.

#include "app/workbenchstartup.h"

#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "input/outputcontrolsheet.h"
#include "input/whatifsheet.h"
#include "input/simadjust.h"
#include "management/managementoptionssheet.h"
#include "platform/controls_lists.h"
#include "platform/propertypage.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/cmastero.h"
#include "shared/cmasters.h"
#include "shared/fileio.h"
#include "shared/scenariorecords.h"
#include "shared/store.h"

#include "appfixture.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"
#include "tempdir.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <functional>
#include <memory>

using namespace nivor;

namespace {

// The commands TearDown unplugs. PlugCommand works on the class, not on one view, so a handler
// left in place would outlast its test.
const int kPluggedCommands[] = {ID_SITE_DESCRIPTION, ID_SELECT_OUTPUT,       ID_DEBUGGING_FLAGS, ID_ITERATION_CONTROL,
                                ID_BREAKTHROUGH_NODE, ID_SHUTDOWN_COMPONENTS, ID_WHAT_IF,         ID_MANAGEMENT_PRACTICES,
                                ID_EDIT_DSSAT};

// Starts the application and opens the example scenario afresh for each test. Results are read
// through Saved and Image, which go to the scenario's folder on disk and not to the window's
// records, so a test sees what OK really wrote.
class ScenarioSheetsTest : public AppTest {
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
        // The passes test sets a hook directly that fails on any dialog, so the hook is cleared
        // before the rest is taken down.
        SetModalHook(nullptr);
        for (int id : kPluggedCommands)
            CScenarioView::PlugCommand(id, nullptr);
        CScenarioView::PlugImport({});
        // This also drops the MarkingPage that the management test puts into the first slot.
        for (int s = 0; s < kManagementPageSlots; ++s)
            SetManagementPage(ManagementPageSlot(s), nullptr);
        RegisterProjectWindows(false);
        theApp.GetScenarioTemplate()->SetViewFactory(nullptr);
        // The base goes last here, as it went first in SetUp.
        AppTest::TearDown();
    }

    // Chooses a scenario-window menu item as the user would: the item must
    // be enabled when its menu opens.
    void Choose(int command)
    {
        ChooseScenarioMenuItem(command);
    }

    // Loads a fresh record from the open scenario's stores. A failed load is reported as a test
    // failure, and the record is still returned, so the caller's own checks may then fail too.
    template <class Record>
    Record Saved() const
    {
        auto rec = std::make_unique<Record>();
        EXPECT_TRUE(LoadStore(*rec, OpenScenarioDir()).ok);
        return *rec;
    }

    // Gives the raw bytes of one store file, so that comparing two images also catches changes in
    // fields no test names. Index 0 is the site store, 2 management and 3 output control.
    std::string Image(int index) const
    {
        std::string bytes;
        ReadFileBytes(StorePath(OpenScenarioDir(), index), bytes);
        return bytes;
    }

    TempDir m_project;
    // Borrowed from the application; the fixture never deletes it.
    CScenarioView* m_view = nullptr;
};

// Narrows the dialog given to the hook to the sheet the test expects. The cast is checked at run
// time, so a command that opens some other dialog is reported here.
template <class Sheet>
Sheet& As(CDialog& dlg)
{
    auto* sheet = dynamic_cast<Sheet*>(&dlg);
    EXPECT_NE(sheet, nullptr);
    return *sheet;
}

} // namespace

TEST_F(ScenarioSheetsTest, OutputMenuOpensEachPageAndOkSavesTheControls)
{
    using P14 = CMyPropertyPage14;
    // Breakthrough node and shutdown components share page 3, so four pages serve five commands.
    const struct {
        int command;
        int page;
    } commands[] = {{ID_SELECT_OUTPUT, 0},     {ID_DEBUGGING_FLAGS, 1}, {ID_ITERATION_CONTROL, 2},
                    {ID_BREAKTHROUGH_NODE, 3}, {ID_SHUTDOWN_COMPONENTS, 3}};
    const std::string before = Image(3);
    for (const auto& c : commands) {
        // Stays at -1 if no sheet opens, which matches none of the pages.
        int opened = -1;
        ModalHookScope hook([&](CDialog& dlg) {
            auto& sheet = As<CMyPropertySheet4>(dlg);
            opened = sheet.GetActiveIndex();
            // The hook has to close the sheet, since Choose returns only when the modal dialog has
            // ended.
            sheet.PressButton(PSBTN_CANCEL);
        });
        Choose(c.command);
        EXPECT_EQ(opened, c.page) << c.command;
    }
    EXPECT_EQ(Image(3), before);

    // Variables: the scalar list cleared, two picked and moved, the second
    // as a table; the profile variables as they were.
    ModalHookScope hook([&](CDialog& dlg) {
        auto& sheet = As<CMyPropertySheet4>(dlg);
        P14& page = sheet.m_page14;
        page.GetDlgItemAs<CButton>(P14::IDC_SCALAR_CLEAR)->Click();
        // These are positions in the list, not the codes that get saved: the two picks come back
        // as codes 89 and 5.
        page.GetDlgItemAs<CListBox>(P14::IDC_SCALAR_LIST)->ClickItem(3); // Depth of water table
        page.GetDlgItemAs<CListBox>(P14::IDC_SCALAR_LIST)->ClickItem(16); // Actual evaporation
        page.GetDlgItemAs<CButton>(P14::IDC_TRANSFER)->Click();
        // Row 3 belongs to the second variable, so the 1 entered here is saved in
        // outputSwitches[1], not in outputSwitches[0].
        EXPECT_TRUE(page.Grid()->EditCell(P14::ColTabular, 3, "1"));
        sheet.PressButton(PSBTN_OK);
    });
    // Read before the sheet opens, to compare the fields this edit must leave alone.
    const CMastero old = Saved<CMastero>();
    Choose(ID_SELECT_OUTPUT);
    const CMastero saved = Saved<CMastero>();
    EXPECT_EQ(saved.nScalarOut, 2);
    EXPECT_EQ(saved.scalarOutCodes[0], 89);
    EXPECT_EQ(saved.scalarOutCodes[1], 5);
    EXPECT_EQ(saved.scalarOutCodes[2], 0);
    EXPECT_EQ(saved.outputSwitches[1], 1);
    EXPECT_EQ(saved.nProfileOut, old.nProfileOut);
    EXPECT_EQ(saved.numberOfPasses, old.numberOfPasses);
}

TEST_F(ScenarioSheetsTest, PassesButtonOpensIterationControlAndShowsTheNewCount)
{
    using P34 = CMyPropertyPage34;
    ModalHookScope hook([&](CDialog& dlg) {
        auto& sheet = As<CMyPropertySheet4>(dlg);
        EXPECT_EQ(sheet.GetActiveIndex(), CMyPropertySheet4::kIterationPage);
        sheet.m_page34.SetDlgItemText(P34::IDC_PASSES, "3");
        sheet.PressButton(PSBTN_OK);
    });
    m_view->GetDlgItemAs<CButton>(CScenarioView::IDC_PASSES)->Click();
    // Lets queued events run before the store and the button's text are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Saved<CMastero>().numberOfPasses, 3);
    EXPECT_EQ(m_view->GetDlgItemText(CScenarioView::IDC_PASSES), "3");

    // While a run of the scenario goes, its controls stay closed.
    theApp.Run().engine.SetQueue({m_view->GetScenarioDir()});
    theApp.Run().engine.Begin();
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Simulation model is executing try later");
    // Replaces the hook above, which would have answered a sheet by setting 3 passes and so hidden
    // that it had opened.
    SetModalHook([](CDialog&) { ADD_FAILURE() << "no sheet while the model runs"; });
    Choose(ID_ITERATION_CONTROL);
    // The engine belongs to the global application, so the run is ended before the fixture is
    // taken down.
    theApp.Run().engine.End();
}

TEST_F(ScenarioSheetsTest, WhatIfEditsShowAsActiveAndResetShowsInactive)
{
    using P26 = CMyPropertyPage26;
    EXPECT_EQ(m_view->GetDlgItemText(CScenarioView::IDC_MODIFIERS), "inactive");
    int sheets = 0;
    {
        // One hook serves two nested dialogs. The what-if dialog comes first; its Management
        // button opens the sheet, which enters the hook again and takes the first branch.
        ModalHookScope hook([&](CDialog& dlg) {
            if (auto* sheet = dynamic_cast<CMyPropertySheet6*>(&dlg)) {
                ++sheets;
                EXPECT_EQ(sheet->GetActiveIndex(), CMyPropertySheet6::kManagementPage);
                sheet->m_page26.SetDlgItemText(P26::IDC_FERT_UREA, "80");
                sheet->m_page26.SetDlgItemText(P26::IDC_TILLAGE_SHIFT, "-10");
                sheet->PressButton(PSBTN_OK);
                return;
            }
            auto& what = dynamic_cast<CSimAdjust&>(dlg);
            what.GetDlgItemAs<CButton>(CSimAdjust::IDC_MANAGEMENT)->Click();
            // The click above returns only after the nested sheet has closed, so this OK comes
            // after the edits of 80 and -10 are in.
            what.GetDlgItemAs<CButton>(IDOK)->Click();
        });
        Choose(ID_WHAT_IF);
    }
    EXPECT_EQ(sheets, 1);
    CMasters saved = Saved<CMasters>();
    EXPECT_EQ(saved.pctFertUrea, 80.0f);
    EXPECT_EQ(saved.shiftTillage, -10);
    EXPECT_EQ(m_view->GetDlgItemText(CScenarioView::IDC_MODIFIERS), "active");

    // The window's modifier button opens the same dialog; Reset then
    // Cancel leaves the modifiers as saved, Reset then OK saves the reset.
    for (const int button : {IDCANCEL, IDOK}) {
        {
            ModalHookScope hook([&](CDialog& dlg) {
                auto& what = dynamic_cast<CSimAdjust&>(dlg);
                // Cancel has to be tried before OK: it must find 80 and -10 still saved, while OK
                // then leaves 100 and 0 in the store.
                what.GetDlgItemAs<CButton>(CSimAdjust::IDC_RESET)->Click();
                what.GetDlgItemAs<CButton>(button)->Click();
            });
            m_view->GetDlgItemAs<CButton>(CScenarioView::IDC_MODIFIERS)->Click();
            QCoreApplication::processEvents();
        }
        saved = Saved<CMasters>();
        const bool reset = button == IDOK;
        EXPECT_EQ(saved.pctFertUrea, reset ? 100.0f : 80.0f);
        EXPECT_EQ(saved.shiftTillage, reset ? 0 : -10);
        EXPECT_EQ(m_view->GetDlgItemText(CScenarioView::IDC_MODIFIERS), reset ? "inactive" : "active");
    }
}

TEST_F(ScenarioSheetsTest, ManagementPracticesOpensTheSheetWithItsPages)
{
    // A page plugged into the sheet's first place, as the crop selection
    // will be, that changes the management record when applied.
    class MarkingPage : public CPropertyPage {
    public:
        explicit MarkingPage(ScenarioRecords& records)
            : CPropertyPage(155, DialogTemplate{"Crop Selection", {}}), m_records(records)
        {
        }
        // Changes the records the page was given when it was made. Finding 2 in the saved store
        // afterwards shows that the page and the sheet's save work on the same records.
        void OnOK() override { m_records.masterm.npgs = 2; }

    private:
        ScenarioRecords& m_records;
    };
    // Must come before the command is chosen, since the sheet takes its pages from the slots when
    // it is made.
    SetManagementPage(kCropSelectionPage, MakeManagementPage<MarkingPage>);
    const std::string site = Image(0), management = Image(2);

    ModalHookScope hook([&](CDialog& dlg) {
        auto& sheet = As<CMyPropertySheetMan>(dlg);
        EXPECT_EQ(sheet.GetWindowText(), "Management Options");
        EXPECT_EQ(sheet.GetTabText(0), "Crop Selection");
        sheet.PressButton(PSBTN_OK);
    });
    Choose(ID_MANAGEMENT_PRACTICES);
    EXPECT_EQ(Saved<CMasterm>().npgs, 2);
    // The value 2 alone would prove nothing if the example already held it; the changed bytes show
    // that the page's edit was written.
    EXPECT_NE(Image(2), management);
    EXPECT_EQ(Image(0), site); // saved again, unchanged
}

// Input > "Edit DSSAT40 Paramaters" is enabled and opens the same sheet.
TEST_F(ScenarioSheetsTest, EditDssatParametersOpensTheManagementSheet)
{
    int sheets = 0;
    ModalHookScope hook([&](CDialog& dlg) {
        // Cancel is enough here, as only the opening is tested; the count shows that the hook
        // really ran.
        auto& sheet = As<CMyPropertySheetMan>(dlg);
        ++sheets;
        EXPECT_EQ(sheet.GetWindowText(), "Management Options");
        sheet.PressButton(PSBTN_CANCEL);
    });
    Choose(ID_EDIT_DSSAT);
    EXPECT_EQ(sheets, 1);
}
