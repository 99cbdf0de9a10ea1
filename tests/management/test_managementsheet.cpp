// The management options sheet with pages plugged into its places: tab
// order, ownership, and what OK and Cancel save.

#include "management/managementoptionssheet.h"

#include "platform/propertypage.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/scenariostate.h"
#include "shared/store.h"

#include "modalhookscope.h"
#include "onscenario.h"
#include "scenariorecordsfixture.h"
#include "scripted_prompter.h"
#include "smallfs.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the pages did, in order: "init Tillage", "apply Crop Selection", "delete Manure".
std::vector<std::string> g_log;

// A page that stands for a real one: it writes one field of a record when
// the sheet applies it and, when asked, a side file when it opens.
class FakePage : public CPropertyPage {
public:
    // The page has a caption and no controls. Both callbacks are optional, so a test passes only
    // the step it wants to watch.
    explicit FakePage(const std::string& caption, std::function<void()> apply = {},
                      std::function<void()> open = {})
        : CPropertyPage(0, DialogTemplate{caption, {}}), m_apply(std::move(apply)), m_open(std::move(open))
    {
    }
    // Logging from the destructor lets a test see who owns a page and in which order the pages go.
    ~FakePage() override { g_log.push_back("delete " + GetCaption()); }
    // Runs only for a page that is shown, so a missing "init" entry in the log means the tab was
    // never opened. The open callback does its work here, before and apart from any OK.
    bool OnInitDialog() override
    {
        g_log.push_back("init " + GetCaption());
        if (m_open)
            m_open();
        return CPropertyPage::OnInitDialog();
    }
    // Stands for a page storing its controls: the callback changes the records or the state the
    // factory was given, and saving is left to the sheet.
    void OnOK() override
    {
        g_log.push_back("apply " + GetCaption());
        if (m_apply)
            m_apply();
    }

private:
    // Calling an empty std::function throws, hence the test before each call.
    std::function<void()> m_apply, m_open;
};

// Each test starts from a folder with both record images on disk and the records read back from
// them. The starting values, nhor 3 and npgs 1, differ from what the fake pages write, so an
// applied page can be told from one that was not.
class ManagementSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log is a global and would otherwise still hold the entries of the test before.
        g_log.clear();
        auto site = std::make_unique<CMasterp>();
        site->nhor = 3;
        auto man = std::make_unique<CMasterm>();
        man->npgs = 1;
        ASSERT_TRUE(SaveStore(*site, dir.path()).ok);
        ASSERT_TRUE(SaveStore(*man, dir.path()).ok);
        records = ReadScenarioRecords(dir.path());
    }
    // The registered factories outlive a test unless they are cleared, and some capture its local
    // variables by reference. Emptying the slots also gives the next test a sheet without pages.
    void TearDown() override
    {
        for (int s = 0; s < kManagementPageSlots; ++s)
            SetManagementPage(ManagementPageSlot(s), nullptr);
    }

    // Gives the raw bytes of a file in the scenario folder, so a test can show that an image was
    // not rewritten at all, not just that one field kept its value.
    std::string Image(const char* name) const
    {
        std::string bytes;
        nivor::ReadFileBytes(dir.file(name), bytes);
        return bytes;
    }

    TempDir dir;
    std::unique_ptr<ScenarioRecords> records;
    ScenarioState state{.selectedCrops = "0001  CORN\t"};
};

} // namespace

// Registers the pages in the reverse of their tab order, then checks that the slot alone decides
// where each one lands.
TEST_F(ManagementSheetTest, PagesTakeTheirPlacesWhateverTheOrderOfRegistration)
{
    // The caption is captured as a pointer, which is sound because the callers pass string
    // literals.
    auto page = [](const char* caption) {
        return [caption](const std::string&, ScenarioRecords&, ScenarioState&) {
            return std::make_unique<FakePage>(caption);
        };
    };
    SetManagementPage(kTillagePage, page("Tillage"));
    SetManagementPage(kManurePage, page("Manure"));
    SetManagementPage(kCropSelectionPage, page("Crop Selection"));
    // This slot is one past the last valid one. The count of three below shows that the
    // registration is ignored.
    SetManagementPage(kManagementPageSlots, page("Nowhere"));
    {
        // The inner scope destroys both sheets before the log is compared.
        CMyPropertySheetMan sheet(dir.path(), *records, state);
        ASSERT_EQ(sheet.GetPageCount(), 3);
        EXPECT_EQ(sheet.GetPage(0)->GetCaption(), "Crop Selection");
        EXPECT_EQ(sheet.GetPage(1)->GetCaption(), "Manure");
        EXPECT_EQ(sheet.GetPage(2)->GetCaption(), "Tillage");
        // Lookup by slot differs from lookup by tab index: an unregistered slot takes no tab, and
        // asking for it gives null.
        EXPECT_EQ(sheet.GetSlotPage(kManurePage), sheet.GetPage(1));
        EXPECT_EQ(sheet.GetSlotPage(kPlantingPage), nullptr);
        EXPECT_NE(sheet.GetSlotPageAs<FakePage>(kTillagePage), nullptr);
        // Each sheet makes its own pages.
        CMyPropertySheetMan other(dir.path(), *records, state);
        // The second sheet is declared later and so destroyed first. Each sheet deletes its three
        // pages, which makes the six log entries below.
        EXPECT_NE(other.GetPage(0), sheet.GetPage(0));
    }
    // Owned by the sheet and deleted with it, last page first.
    EXPECT_EQ(g_log, (std::vector<std::string>{"delete Tillage", "delete Manure", "delete Crop Selection",
                                               "delete Tillage", "delete Manure", "delete Crop Selection"}));
}

// Follows one edit from the page to the sheet's copy, then to disk, and last to the caller's
// records and state.
TEST_F(ManagementSheetTest, OkSavesBothImagesWithOnlyTheShownPagesApplied)
{
    std::string madeFor;
    ScenarioRecords* given = nullptr;
    SetManagementPage(kCropSelectionPage, [&](const std::string& scenarioDir, ScenarioRecords& r,
                                                   ScenarioState& st) {
        madeFor = scenarioDir;
        // This address is used only inside the hook, while the sheet is open.
        given = &r;
        return std::make_unique<FakePage>("Crop Selection", [&r, &st] {
            r.masterm.npgs = 2;
            st.selectedCrops = "0002  SOYBEAN\t";
        });
    });
    // This page is never opened, so its 9 must not reach the record; the saved value stays at the
    // 2 from the first page.
    SetManagementPage(kPlantingPage, [](const std::string&, ScenarioRecords& r, ScenarioState&) {
        return std::make_unique<FakePage>("Crop Planting", [&r] { r.masterm.npgs = 9; });
    });
    int sheets = 0;
    {
        // The hook takes the user's place: it gets the modal sheet, checks it and presses the
        // button that ends it.
        ModalHookScope hook([&](CDialog& dlg) {
            ++sheets;
            auto& sheet = dynamic_cast<CMyPropertySheetMan&>(dlg);
            EXPECT_EQ(sheet.GetWindowText(), "Management Options");
            EXPECT_EQ(sheet.GetTabText(1), "Crop Planting");
            EXPECT_EQ(sheet.GetActiveIndex(), 0);
            // The pages edit a copy of the scenario's records.
            ASSERT_NE(given, nullptr);
            EXPECT_NE(given, records.get());
            EXPECT_EQ(given->masterp.nhor, 3);
            EXPECT_EQ(given->masterm.npgs, 1);
            sheet.PressButton(PSBTN_OK);
        });
        // The side files are made from the sheet's state as OK found it.
        const auto sideFiles = [&](const ScenarioState& edited) {
            // The callback receives the edited state as its argument while the scenario's own
            // state still holds the old crop. Both are looked at here because the difference is
            // gone once the save is done.
            EXPECT_EQ(state.selectedCrops, "0001  CORN\t") << "the scenario's state changes only after the save";
            return std::vector<SideFile>{{dir.file("QVCropSel.qvq"), edited.selectedCrops}};
        };
        EXPECT_EQ(OnScenario(dir.path(), *records, state, [&](Scenario& s) { return RunManagementSheet(s, sideFiles); }), IDOK);
    }
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(state.selectedCrops, "0002  SOYBEAN\t");
    EXPECT_EQ(Image("QVCropSel.qvq"), "0002  SOYBEAN\t");
    EXPECT_EQ(madeFor, dir.path()) << "pages are made for the folder the sheet was opened on";
    // Crop Planting has a "delete" entry but neither "init" nor "apply": it was made with the
    // sheet and never shown.
    EXPECT_EQ(g_log, (std::vector<std::string>{"init Crop Selection", "apply Crop Selection", "delete Crop Planting",
                                               "delete Crop Selection"}));
    // The image is loaded afresh, so the check covers what is on disk; the next one covers the
    // records in memory.
    auto man = std::make_unique<CMasterm>();
    ASSERT_TRUE(LoadStore(*man, dir.path()).ok);
    EXPECT_EQ(man->npgs, 2);
    EXPECT_EQ(records->masterm.npgs, 2);
}

// The Irrigation page writes its file on opening, not on OK, so Cancel has nothing to hold back
// there. The record edits of both pages must vanish.
TEST_F(ManagementSheetTest, CancelSavesNoImageButKeepsSideFiles)
{
    // The bytes are taken before the sheet runs, for the comparison after Cancel.
    const std::string site = Image("qvzzzz.000"), man = Image("qvzzzz.002");
    const std::string sideFile = dir.file("ITSpecific.ss2");
    SetManagementPage(kCropSelectionPage, [](const std::string&, ScenarioRecords& r, ScenarioState&) {
        return std::make_unique<FakePage>("Crop Selection", [&r] { r.masterm.npgs = 2; });
    });
    SetManagementPage(kIrrigationPage, [&](const std::string&, ScenarioRecords& r, ScenarioState&) {
        return std::make_unique<FakePage>(
            "Irrigation", [&r] { r.masterp.nhor = 1; },
            [&] { ASSERT_TRUE(nivor::WriteFileAtomic(sideFile, "rules\n").ok); });
    });
    ModalHookScope hook([&](CDialog& dlg) {
        auto& sheet = dynamic_cast<CMyPropertySheetMan&>(dlg);
        // The page has to be shown, since its open callback is what writes the side file.
        ASSERT_TRUE(sheet.SetActivePage(1));
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(OnScenario(dir.path(), *records, state, [&](Scenario& s) { return RunManagementSheet(s); }), IDCANCEL);
    // No page applied: the records stay as they were.
    EXPECT_EQ(records->masterm.npgs, 1);
    EXPECT_EQ(records->masterp.nhor, 3);
    EXPECT_EQ(Image("qvzzzz.000"), site);
    EXPECT_EQ(Image("qvzzzz.002"), man);
    EXPECT_EQ(Image("ITSpecific.ss2"), "rules\n");
}

// OK on a scenario whose folder has become read-only: the box names the
// image and the reason, the sheet stays open with its edits, and OK once
// the folder is writable saves both images.
TEST_F(ManagementSheetTest, AFolderThatRefusesTheSaveKeepsTheSheetOpen)
{
    // The test needs a file system of its own that can be switched to read-only. Where none can be
    // mounted it is skipped rather than failed.
    SmallFs fs;
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    // Starting with the same bytes in both folders lets the fixture's copy serve later as the
    // unchanged original.
    for (const char* name : {"qvzzzz.000", "qvzzzz.002"})
        ASSERT_TRUE(nivor::WriteFileAtomic(fs.file(name), Image(name)).ok);
    SetManagementPage(kCropSelectionPage, [](const std::string&, ScenarioRecords& r, ScenarioState&) {
        return std::make_unique<FakePage>("Crop Selection", [&r] { r.masterm.npgs = 2; });
    });
    ModalHookScope hook([&](CDialog& dlg) {
        auto& sheet = dynamic_cast<CMyPropertySheetMan&>(dlg);
        ASSERT_TRUE(fs.SetReadOnly(true));
        {
            // The scripted answer covers only the first OK. The second is pressed after this scope
            // ends and is expected to bring no message.
            ScriptedPrompter script;
            script.expectMessage(IDOK, "Unable to open write binary file " + fs.file("qvzzzz.002") +
                                           "\ncannot create a temporary file (Read-only file system)\n"
                                           "None of the scenario's store files was changed.");
            sheet.PressButton(PSBTN_OK);
            EXPECT_FALSE(sheet.IsEnded());
        }
        EXPECT_FALSE(nivor::PathExists(fs.file("QVCropSel.qvq"))) << "the side file goes with the images";
        // The sheet runs on the other folder, so the fixture's image still holds the original
        // bytes.
        EXPECT_EQ(Image("qvzzzz.002"), [&] {
            std::string bytes;
            nivor::ReadFileBytes(fs.file("qvzzzz.002"), bytes);
            return bytes;
        }());
        ASSERT_TRUE(fs.SetReadOnly(false));
        // Nothing is edited again between the two presses, so the npgs of 2 checked at the end
        // comes from the edits the sheet kept after the failed save.
        sheet.PressButton(PSBTN_OK);
        EXPECT_TRUE(sheet.IsEnded());
    });
    // The records are read from the small file system, the folder this sheet is opened on, not
    // from the fixture's.
    auto onFs = ReadScenarioRecords(fs.path());
    const auto sideFiles = [&](const ScenarioState&) {
        return std::vector<SideFile>{{fs.file("QVCropSel.qvq"), "1\n0001  CORN\n"}};
    };
    // One run covers both presses: the refused OK does not end it, and the result is that of the
    // second.
    EXPECT_EQ(OnScenario(fs.path(), *onFs, state, [&](Scenario& s) { return RunManagementSheet(s, sideFiles); }), IDOK);
    EXPECT_TRUE(nivor::PathExists(fs.file("QVCropSel.qvq")));
    EXPECT_EQ(onFs->masterm.npgs, 2);
    auto man = std::make_unique<CMasterm>();
    ASSERT_TRUE(LoadStore(*man, fs.path()).ok);
    EXPECT_EQ(man->npgs, 2);
}

// A sheet with no tabs must still open and accept OK.
TEST_F(ManagementSheetTest, OpensWithNoPagesRegistered)
{
    ModalHookScope hook([&](CDialog& dlg) {
        auto& sheet = dynamic_cast<CMyPropertySheetMan&>(dlg);
        EXPECT_EQ(sheet.GetPageCount(), 0);
        sheet.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(OnScenario(dir.path(), *records, state, [&](Scenario& s) { return RunManagementSheet(s); }), IDOK);
}
