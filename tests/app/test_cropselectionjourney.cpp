// A user's path to the crops: the workbench starts as main() starts it,
// opens the example scenario from the project window, picks Management
// Practices from the scenario window's menu and works on its first page,
// Crop Selection; OK saves the crops with the management record.

#include "app/workbenchstartup.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/nivor98app.h"
#include "app/scenarioview.h"
#include "crops/cropparameters.h"
#include "crops/cropselection.h"
#include "crops/mnggenericcrop.h"
#include "management/managementoptionssheet.h"
#include "platform/controls_lists.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/recordutil.h"
#include "shared/store.h"
#include "shared/workbenchdirs.h"

#include "appfixture.h"
#include "scenariorecordsfixture.h"
#include "scripted_prompter.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

using namespace nivor;

namespace {

// Each test works on a copy of the example tree in the working folder, with the scenario "Loam
// Maize" already open, so what it saves lands in that copy. RunManagement drives the property
// sheet, Saved reads the result back from disk and View gives the records held by the open window.
class CropSelectionJourney : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", Cwd()).ok);
        RegisterWorkbench();
        ASSERT_TRUE(StartApp());
        ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
        m_scenario = JoinPath(Cwd(), "Loam Maize");
        ASSERT_EQ(OpenScenarioDir(), m_scenario);
    }
    void TearDown() override
    {
        // The hook captures RunManagement's locals by reference, so it must not outlive that call.
        // Clearing it here covers a test that was left early, for example by an exception.
        SetModalHook(nullptr);
        AppTest::TearDown();
        // Undone after the base class's teardown, so the registration is still in place while the
        // application is taken down.
        UndoWorkbenchRegistration();
    }

    // Management Practices from the menu; `drive` works on its first page.
    void RunManagement(const std::function<void(CMyPropertySheetMan&, CCropSelection&)>& drive)
    {
        // Counts the sheets that opened. Without the check at the end, a menu command that opened
        // none would leave `drive` uncalled and its expectations silently unchecked.
        int sheets = 0;
        // Dialogs opened from the page come through this same hook while `drive` is still running,
        // so it tells them apart by type: the sheet goes to `drive`, the others to `nested`.
        SetModalHook([&](CDialog& dlg) {
            auto* sheet = dynamic_cast<CMyPropertySheetMan*>(&dlg);
            if (!sheet) { // a dialog the page opened
                nested(dlg);
                return;
            }
            ++sheets;
            // A failed ASSERT in here returns from the lambda only, not from the test; the code
            // after the menu command still runs.
            ASSERT_EQ(sheet->GetActiveIndex(), 0);
            auto* page = sheet->GetSlotPageAs<CCropSelection>(kCropSelectionPage);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(sheet->GetTabText(0), "Crop Selection");
            drive(*sheet, *page);
        });
        ChooseScenarioMenuItem(ID_MANAGEMENT_PRACTICES);
        SetModalHook(nullptr);
        EXPECT_EQ(sheets, 1);
    }
    static CScenarioView& View()
    {
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns one.
        auto* view = qobject_cast<CScenarioView*>(theApp.GetScenarioTemplate()->GetFirstView());
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // Loads a fresh record from the scenario's folder on every call, so the tests compare what
    // reached the disk and not what the window holds in memory.
    std::unique_ptr<CMasterm> Saved() const
    {
        auto m = std::make_unique<CMasterm>();
        EXPECT_TRUE(LoadStore(*m, m_scenario).ok);
        return m;
    }

    // By default a nested dialog fails the test. A test that expects some replaces this before it
    // calls RunManagement; the hook looks the member up at each dialog.
    std::function<void(CDialog&)> nested = [](CDialog& d) { ADD_FAILURE() << "unexpected dialog " << d.GetDlgId(); };
    std::string m_scenario;
};

} // namespace

TEST_F(CropSelectionJourney, AnImportedScenarioWithoutASelectionFileKeepsItsCropOnOk)
{
    // With the selection file gone, the corn that the page lists below cannot have come from it.
    ASSERT_TRUE(DeleteOneFile(JoinPath(m_scenario, "QVCropSel.qvq")).ok);
    RunManagement([](CMyPropertySheetMan& sheet, CCropSelection& page) {
        EXPECT_EQ(page.SelectedCrops(), (std::vector<std::string>{"0001  CORN (MAIZE)"}));
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
    });
    EXPECT_EQ(Saved()->npl, 1);
    EXPECT_EQ(Saved()->inxpl[0], 1);
    // OK writes the file anew: the number of crops on the first line, here 1, then the crop as the
    // page lists it.
    EXPECT_EQ(apptest::Read(JoinPath(m_scenario, "QVCropSel.qvq")), "1\n0001  CORN (MAIZE)\n");
}

TEST_F(CropSelectionJourney, CropsChosenOnThePageAreSavedWithTheirParameters)
{
    int parameterDialogs = 0, genericManagers = 0;
    nested = [&](CDialog& d) {
        if (auto* params = dynamic_cast<CCropParameters*>(&d)) {
            ++parameterDialogs;
            GridCore& g = params->Grid().Core();
            // The grid is addressed column first and counts from 1: column 2 is the second crop,
            // and row 1 holds the crop's name. The saved arrays count from 0, so the value typed
            // into column 2 is found at rdx[1].
            EXPECT_EQ(g.maxCols(), 2);
            EXPECT_EQ(g.value(2, 1), "0004  WHEAT (WINTER WHEAT)");
            g.setValue(2, 8, "1.25"); // rooting depth of the wheat
            params->GetDlgItemAs<CButton>(IDOK)->Click();
        } else if (dynamic_cast<CMngGenericCrop*>(&d)) {
            ++genericManagers;
            // It is enough that the button opens this dialog; cancelling it leaves the selection
            // to the steps that follow.
            d.EndDialog(IDCANCEL);
        } else {
            ADD_FAILURE() << "unexpected dialog " << d.GetDlgId();
        }
    };
    RunManagement([&](CMyPropertySheetMan& sheet, CCropSelection& page) {
        page.GetDlgItemAs<CButton>(CCropSelection::IDC_GENERIC_EDITOR)->Click();
        auto* generic = page.GetDlgItemAs<CListBox>(CCropSelection::IDC_GENERIC);
        generic->SetSel(generic->FindStringExact(-1, "0004  WHEAT (WINTER WHEAT)"), true);
        // The corn has to be highlighted again although the scenario already has it, because the
        // button replaces the selection with the highlighted entries. Wheat is highlighted first
        // here, yet corn is saved first: the order is not that of the highlighting.
        generic->SetSel(generic->FindStringExact(-1, "0001  CORN (MAIZE)"), true);
        page.GetDlgItemAs<CButton>(CCropSelection::IDC_RIGHT)->Click();
        // The parameters dialog shows the crops as last applied.
        EXPECT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
        page.GetDlgItemAs<CButton>(CCropSelection::IDC_CROP_PARAMETERS)->Click();
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
    });
    EXPECT_EQ(parameterDialogs, 1);
    EXPECT_EQ(genericManagers, 1);
    const auto saved = Saved();
    EXPECT_EQ(saved->npl, 2);
    // 4 is the number at the start of the list entry "0004  WHEAT (WINTER WHEAT)"; the saved name
    // comes without it.
    EXPECT_EQ(saved->inxpl[1], 4);
    EXPECT_EQ(RecordText(saved->cropName[1]), "WHEAT (WINTER WHEAT)");
    EXPECT_FLOAT_EQ(saved->rdx[1], 1.25f);
    // Every entry ends with a tab, the last one too, so two crops give two tabs.
    EXPECT_EQ(View().GetScenario().State().selectedCrops, "0001  CORN (MAIZE)\t0004  WHEAT (WINTER WHEAT)\t");
}

// Cancel drops what Apply took in, and what an OK that could not save took
// in: the selection's file keeps its bytes and time, the store images and
// the window's records are as they were, and the next OK with no edit saves
// the selection as it was.
TEST_F(CropSelectionJourney, CancelAfterApplyOrAFailedOkLeavesTheSelectionAsItWas)
{
    const std::string file = JoinPath(m_scenario, "QVCropSel.qvq");
    const auto stamp = [&] { return std::filesystem::last_write_time(file); };
    // Set back an hour, so that even a rewrite with the same bytes shows as a newer time on a file
    // system with coarse time stamps. `timeBefore` has to be read after this.
    std::filesystem::last_write_time(file, stamp() - std::chrono::hours(1));
    const std::string fileBefore = apptest::Read(file), manBefore = apptest::Read(StorePath(m_scenario, 2));
    const auto timeBefore = stamp();
    const std::string recordsBefore = RecordBytes(View().GetScenario().Records().masterm);
    // Highlights the wheat alone, which drops the corn from the selection; the list then differs
    // from the saved one in content but not in length.
    const auto addWheat = [](CCropSelection& page) {
        auto* generic = page.GetDlgItemAs<CListBox>(CCropSelection::IDC_GENERIC);
        generic->SetSel(generic->FindStringExact(-1, "0004  WHEAT (WINTER WHEAT)"), true);
        page.GetDlgItemAs<CButton>(CCropSelection::IDC_RIGHT)->Click();
        ASSERT_EQ(page.SelectedCrops(), (std::vector<std::string>{"0004  WHEAT (WINTER WHEAT)"}));
    };
    // Run after each of the three rounds against values taken once at the start, so a change that
    // slipped through in one round also shows in the later ones.
    const auto unchanged = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(apptest::Read(file), fileBefore);
        EXPECT_EQ(stamp(), timeBefore);
        EXPECT_EQ(apptest::Read(StorePath(m_scenario, 2)), manBefore);
        // EXPECT_TRUE on the comparison keeps a failure from printing both records byte by byte.
        EXPECT_TRUE(RecordBytes(View().GetScenario().Records().masterm) == recordsBefore) << "the window's records";
        EXPECT_EQ(View().GetScenario().State().selectedCrops, "0001  CORN (MAIZE)\t");
    };

    RunManagement([&](CMyPropertySheetMan& sheet, CCropSelection& page) {
        addWheat(page);
        EXPECT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
        // The other pages see the applied list: it is the sheet's.
        EXPECT_EQ(sheet.State().selectedCrops, "0004  WHEAT (WINTER WHEAT)\t");
        EXPECT_EQ(sheet.Records().masterm.inxpl[0], 4);
        EXPECT_EQ(apptest::Read(file), fileBefore) << "Apply saves nothing";
        EXPECT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    unchanged("Apply, Cancel");

    RunManagement([&](CMyPropertySheetMan& sheet, CCropSelection& page) {
        addWheat(page);
        SetRenameFaultsForTests({true, false, {1}}); // the first rename of the group fails
        {
            // Lives only for the failing OK: its message has to appear here, before the Cancel
            // that follows.
            ScriptedPrompter script;
            script.expectMessage(IDOK, "None of the scenario's store files was changed.");
            sheet.PressButton(PSBTN_OK);
            // A failed save leaves the sheet open, so the user can still cancel.
            EXPECT_FALSE(sheet.IsEnded());
        }
        // The fault is taken away before the next round, whose OK has to be able to save.
        SetRenameFaultsForTests({});
        EXPECT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    unchanged("a failed OK, Cancel");

    RunManagement([&](CMyPropertySheetMan& sheet, CCropSelection& page) {
        EXPECT_EQ(page.SelectedCrops(), (std::vector<std::string>{"0001  CORN (MAIZE)"}));
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
    });
    unchanged("OK with no edit");
}
