// The two distributed-input sheets edit a copy of the scenario's records and
// save its settings whenever they close. The scenario's records take the
// settings exactly when that save succeeded: after Cancel they hold what
// the sheet wrote at once, after a failed save what the file holds. The
// other records keep their unsaved edits, and no other image is written.

#include "distinput/custdistdialog.h"
#include "distinput/distinputeditsheet.h"
#include "distinput/distinputrunsheet.h"
#include "distinput/runoptions.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/recordutil.h"
#include "shared/scenariorecords.h"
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

namespace {

using M = CDISTINPUT_Run_Main;

struct SheetCase {
    const char* name;
    std::function<int(const std::string& folder, ScenarioRecords& records)> open;
    // An edit the sheet writes into its records at once, as the user makes
    // it (not waiting for OK), in the sheet or a dialog it opens.
    std::function<void(CDialog& dialog)> edit;
    // What the edit wrote.
    std::function<void(CDistInputSettings& settings)> edited;
};

// "Layer Entry Data" from the Water Capacity page: one set for every layer,
// saved with OK, counts one supplied set at once.
void SupplyOneFieldCapacitySet(CDialog& dialog)
{
    if (auto* entry = dynamic_cast<CDISTINPUT_Edit_CustDist*>(&dialog)) {
        for (int layer = 1; layer <= entry->Grid()->GetMaxRows(); ++layer) {
            entry->Grid()->SetCol(1);
            entry->Grid()->SetRow(layer);
            entry->Grid()->SetValue("0.3");
        }
        entry->OnOK();
        return;
    }
    auto& sheet = dynamic_cast<CDISTINPUT_EditRunSheet&>(dialog);
    ASSERT_TRUE(sheet.SetActivePage(3));
    sheet.m_waterCap->GetDlgItemAs<CButton>(2236)->Click();
}

// "Run Distributed Input" with three sets: the run applies them first. The
// example varies nothing, so the run ends at once and saves no image.
void RunThreeSets(CDialog& dialog)
{
    if (auto* compute = dynamic_cast<CDISTINPUT_Run_Compute*>(&dialog)) {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "You are not using any parameters");
        compute->RunDistributedInput();
        EXPECT_EQ(compute->LabelText(), "No variable parameters selected.");
        compute->OnOK();
        return;
    }
    auto& sheet = dynamic_cast<CDISTINPUT_RunSheet&>(dialog);
    sheet.m_mainPage.SetDlgItemText(M::IDC_SETS, "3");
    sheet.m_mainPage.GetDlgItemAs<CButton>(M::IDC_RUN)->Click();
}

const SheetCase kSheets[] = {
    {"Distributed Input - Ranges",
     [](const std::string& f, ScenarioRecords& r) {
         return OnScenario(f, r, [&](Scenario& s) {
             return RunDistInputRangeSheet(nullptr, s, "Loam Maize", nivor::PathFolder(f));
         });
     },
     SupplyOneFieldCapacitySet, [](CDistInputSettings& s) { s.anCustomSets[0] = 1; }},
    {"Run Distributed Input",
     [](const std::string& f, ScenarioRecords& r) {
         return OnScenario(f, r, [&](Scenario& s) {
             return RunDistributedInputSheet(nullptr, s, "Loam Maize", nivor::PathFolder(f), "");
         });
     },
     RunThreeSets,
     [](CDistInputSettings& s) {
         RunMainValues shown = RunMainValuesFrom(s);
         shown.sets = 3;
         ApplyRunMainValues(s, shown);
     }},
};

// The images other than the distributed-input settings'.
std::string OtherImages(const std::string& folder)
{
    std::string all;
    for (int k = 0; k < 6; ++k)
        all += StoreImageBytes(folder, k) + '|';
    return all;
}

// The example scenario in folder, as a run leaves it (with "nivor.dat", its
// results current), read as its window reads it, with an edit of the site
// description that waits for Save Scenario.
std::unique_ptr<ScenarioRecords> OpenExample(const std::string& folder)
{
    auto records = CopyExampleScenario(folder);
    EXPECT_TRUE(nivor::WriteFileAtomic(folder + "/nivor.dat", "=  Loam Maize\n==========\n=  SOIL HORIZON PHYSICAL "
                                                              "PROPERTIES\n=  horizon lines\n3\n0 1 1.30 0.45\n")
                    .ok);
    EXPECT_TRUE(nivor::WriteFileAtomic(folder + "/Scenario.qvp", "Loam Maize\r\nrun\r\n100\r\n100\r\n1   0\r\n").ok);
    SetRecordText(records->masters.county, "Story");
    return records;
}

// Runs the sheet, the edit made by `sheetDriver` on the sheet and by `edit`
// on any dialog it opens.
int RunWith(const SheetCase& c, const std::string& folder, ScenarioRecords& records,
            const std::function<void(CPropertySheet&)>& sheetDriver)
{
    ModalHookScope hook([&](CDialog& dlg) {
        auto* sheet = dynamic_cast<CPropertySheet*>(&dlg);
        if (!sheet) {
            c.edit(dlg);
            return;
        }
        c.edit(*sheet);
        sheetDriver(*sheet);
    });
    return c.open(folder, records);
}

} // namespace

TEST(DistInputSheetCopies, CancelSavesWhatTheSheetWroteAtOnceAndTheRecordsTakeIt)
{
    for (const SheetCase& c : kSheets) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string folder = dir.path() + "/Loam Maize";
        auto records = OpenExample(folder);
        auto expected = std::make_unique<ScenarioRecords>(*records);
        c.edited(expected->distInput);
        const std::string others = OtherImages(folder);
        ScriptedPrompter quiet;
        EXPECT_EQ(RunWith(c, folder, *records, [](CPropertySheet& s) { s.PressButton(PSBTN_CANCEL); }), IDCANCEL);
        EXPECT_TRUE(RecordBytes(*records) == RecordBytes(*expected)) << "the records are not the scenario's with the edit";
        EXPECT_TRUE(StoreImageBytes(folder, 6) == RecordBytes(expected->distInput)) << "the settings image is not the edit";
        EXPECT_TRUE(OtherImages(folder) == others) << "another image changed";
    }
}

TEST(DistInputSheetCopies, AFailedSaveLeavesTheRecordsAsTheFileHoldsThem)
{
    for (const SheetCase& c : kSheets) {
        SCOPED_TRACE(c.name);
        SmallFs fs("4m");
        if (!fs.Mounted())
            GTEST_SKIP() << fs.Why();
        const std::string folder = fs.path() + "/Loam Maize";
        auto records = OpenExample(folder);
        const std::string memory = RecordBytes(*records), others = OtherImages(folder), stored = StoreImageBytes(folder, 6);
        ASSERT_EQ(stored, RecordBytes(records->distInput));
        const std::string path = StorePath(folder, 6);
        ScriptedPrompter script;
        RunWith(c, folder, *records, [&](CPropertySheet& sheet) {
            ASSERT_TRUE(fs.SetReadOnly(true));
            script.expectMessage(IDOK, path);
            sheet.PressButton(PSBTN_OK);
            EXPECT_FALSE(sheet.IsEnded()) << "a failed save closed the sheet";
            // Cancel saves too, fails again and says so once the sheet is closed.
            script.expectMessage(IDOK, path);
            sheet.PressButton(PSBTN_CANCEL);
        });
        ASSERT_TRUE(fs.SetReadOnly(false));
        ASSERT_EQ(script.messages().size(), 2u);
        for (const ScriptedMessage& m : script.messages())
            EXPECT_NE(m.text.find("Read-only file system"), std::string::npos) << m.text;
        EXPECT_NE(script.messages()[1].text.find("The sheet's settings were not saved."), std::string::npos);
        EXPECT_TRUE(RecordBytes(*records) == memory) << "the records changed";
        EXPECT_TRUE(StoreImageBytes(folder, 6) == stored) << "the settings image changed";
        EXPECT_TRUE(OtherImages(folder) == others) << "another image changed";
    }
}

// Before the first run the range sheet's pages have no model input to read:
// it says to run first, opens nothing and changes no file.
TEST(DistInputSheetCopies, TheRangeSheetBeforeTheFirstRunSaysRunFirstAndOpensNothing)
{
    TempDir dir;
    const std::string folder = dir.path() + "/Loam Maize";
    auto records = CopyExampleScenario(folder);
    const std::string memory = RecordBytes(*records), images = OtherImages(folder) + StoreImageBytes(folder, 6);
    ScriptedPrompter script;
    script.expectMessage(IDOK);
    int dialogs = 0;
    {
        ModalHookScope hook([&](CDialog&) { ++dialogs; });
        EXPECT_EQ(
            OnScenario(folder, *records,
                       [&](Scenario& s) { return RunDistInputRangeSheet(nullptr, s, "Loam Maize", nivor::PathFolder(folder)); }),
            0);
    }
    EXPECT_EQ(dialogs, 0);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].text,
              "Unable to find nivor.dat.\nPlease Run NIVOR at least once before\nattempting to use Distributed Input.");
    EXPECT_TRUE(RecordBytes(*records) == memory);
    EXPECT_TRUE(OtherImages(folder) + StoreImageBytes(folder, 6) == images);
}
