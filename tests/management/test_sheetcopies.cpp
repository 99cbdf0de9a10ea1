// Every sheet of the scenario window edits a copy of the scenario's records
// and hands it over only after OK saved it. Apply then Cancel, and an OK
// whose save failed then Cancel, leave the records and the store images as
// they were: one table over the sheets.

#include "builddirs.h"
#include "onscenario.h"
#include "input/sitedescriptionsheet.h"
#include "input/initialstatesheet.h"
#include "input/iterationcontrolpage.h"
#include "input/outputcontrolsheet.h"
#include "input/residueconditionsheet.h"
#include "input/sitesheetopener.h"
#include "input/whatifsheet.h"
#include "management/managementpages.h"
#include "management/managementoptionssheet.h"
#include "platform/propertypage.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"
#include "shared/store.h"

#include "modalhookscope.h"
#include "scenariorecordsfixture.h"
#include "scripted_prompter.h"
#include "smallfs.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// A management page that changes the management record it is given when applied.
class MarkingPage : public CPropertyPage {
public:
    explicit MarkingPage(ScenarioRecords& records)
        : CPropertyPage(155, DialogTemplate{"Crop Selection", {}}), m_records(records)
    {
    }
    void OnOK() override { m_records.masterm.npgs = 7; }

private:
    ScenarioRecords& m_records;
};

struct SheetCase {
    const char* name;
    std::function<int(const std::string& folder, ScenarioRecords& records)> open;
    std::function<void(CPropertySheet& sheet)> edit; // an edit the sheet's records take on Apply
};

const SheetCase kSheets[] = {
    {"Site Description",
     [](const std::string& f, ScenarioRecords& r) {
         std::string description = "Loam Maize";
         return OnScenario(f, r, [&](Scenario& s) { return RunSiteDescriptionSheet(s, description); });
     },
     [](CPropertySheet& s) {
         dynamic_cast<CMyPropertySheet&>(s).m_page1.SetDlgItemText(CMyPropertyPage1::IDC_AREA, "20");
         dynamic_cast<CMyPropertySheet&>(s).m_page1.SetDlgItemText(CMyPropertyPage1::IDC_COUNTY, "Story");
     }},
    {"Residue Condition",
     [](const std::string& f, ScenarioRecords& r) {
         return OnScenario(f, r, [](Scenario& s) { return RunResidueConditionSheet(s); });
     },
     [](CPropertySheet& s) { dynamic_cast<CMyPropertySheet2&>(s).Records().masterp.area = 77; }},
    {"Initial System State",
     [](const std::string& f, ScenarioRecords& r) {
         return OnScenario(f, r, [](Scenario& s) { return RunInitialStateSheet(s); });
     },
     [](CPropertySheet& s) { dynamic_cast<CMyPropertySheet3&>(s).Records().masteri.initialSoilTemperature[0] = 33; }},
    {"Program Output Control",
     [](const std::string& f, ScenarioRecords& r) {
         return OnScenario(f, r, [](Scenario& s) { return RunOutputControlSheet(s, CMyPropertySheet4::kIterationPage); });
     },
     [](CPropertySheet& s) {
         dynamic_cast<CMyPropertySheet4&>(s).m_page34.SetDlgItemText(CMyPropertyPage34::IDC_PASSES, "9");
     }},
    {"What If",
     [](const std::string& f, ScenarioRecords& r) {
         return OnScenario(f, r, [](Scenario& s) { return RunWhatIfSheet(s, CMyPropertySheet6::kManagementPage); });
     },
     [](CPropertySheet& s) {
         dynamic_cast<CMyPropertySheet6&>(s).m_page26.SetDlgItemText(CMyPropertyPage26::IDC_FERT_UREA, "80");
     }},
    {"Management Options",
     [](const std::string& f, ScenarioRecords& r) {
         return OnScenario(f, r, [](Scenario& s) { return RunManagementSheet(s); });
     },
     [](CPropertySheet&) {}},
};

std::string Images(const std::string& folder)
{
    std::string all;
    for (int k = 0; k < 7; ++k)
        all += StoreImageBytes(folder, k) + '|';
    return all;
}

class SheetCopies : public ::testing::Test {
protected:
    void SetUp() override { SetManagementPage(kCropSelectionPage, MakeManagementPage<MarkingPage>); }
    void TearDown() override { SetManagementPage(kCropSelectionPage, nullptr); }

    std::unique_ptr<ScenarioRecords> Scenario(const std::string& folder) { return CopyExampleScenario(folder); }
};

} // namespace

TEST_F(SheetCopies, ApplyThenCancelLeavesRecordsAndFilesAsStored)
{
    for (const SheetCase& c : kSheets) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string folder = dir.path() + "/Loam Maize";
        auto records = Scenario(folder);
        const std::string memory = RecordBytes(*records), files = Images(folder);
        ModalHookScope hook([&](CDialog& dlg) {
            auto* sheet = dynamic_cast<CPropertySheet*>(&dlg);
            ASSERT_NE(sheet, nullptr) << "unexpected dialog " << dlg.GetDlgId();
            c.edit(*sheet);
            sheet->OnApplyNow();
            EXPECT_FALSE(sheet->IsEnded());
            sheet->PressButton(PSBTN_CANCEL);
        });
        ScriptedPrompter quiet;
        EXPECT_EQ(c.open(folder, *records), IDCANCEL);
        EXPECT_TRUE(RecordBytes(*records) == memory) << "the records changed";
        EXPECT_TRUE(Images(folder) == files) << "a store image changed";
    }
}

TEST_F(SheetCopies, FailedOkThenCancelLeavesRecordsAndFilesAsStored)
{
    for (const SheetCase& c : kSheets) {
        SCOPED_TRACE(c.name);
        SmallFs fs("4m");
        if (!fs.Mounted())
            GTEST_SKIP() << fs.Why();
        const std::string folder = fs.path() + "/Loam Maize";
        auto records = Scenario(folder);
        const std::string memory = RecordBytes(*records), files = Images(folder);
        ModalHookScope hook([&](CDialog& dlg) {
            auto* sheet = dynamic_cast<CPropertySheet*>(&dlg);
            ASSERT_NE(sheet, nullptr) << "unexpected dialog " << dlg.GetDlgId();
            c.edit(*sheet);
            ASSERT_TRUE(fs.SetReadOnly(true));
            {
                ScriptedPrompter script;
                script.expectMessage(IDOK, "None of the scenario's store files was changed.");
                sheet->PressButton(PSBTN_OK);
                EXPECT_FALSE(sheet->IsEnded());
            }
            ASSERT_TRUE(fs.SetReadOnly(false));
            sheet->PressButton(PSBTN_CANCEL);
        });
        ScriptedPrompter quiet;
        EXPECT_EQ(c.open(folder, *records), IDCANCEL);
        EXPECT_TRUE(RecordBytes(*records) == memory) << "the records changed";
        EXPECT_TRUE(Images(folder) == files) << "a store image changed";
    }
}

// OK with nothing edited writes nothing: every file of the scenario keeps its
// bytes and its time (a rewrite would make the results look older).
TEST_F(SheetCopies, OkWithNoEditLeavesEveryFileAndItsTime)
{
    SetManagementPage(kCropSelectionPage, nullptr);
    const auto stamps = [](const std::string& folder) {
        std::string all;
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
            all += e.path().string() + ' ' +
                   std::to_string(std::filesystem::last_write_time(e.path()).time_since_epoch().count()) + '\n';
        return all;
    };
    for (const SheetCase& c : kSheets) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string folder = dir.path() + "/Loam Maize";
        auto records = Scenario(folder);
        const std::string memory = RecordBytes(*records), files = Images(folder), before = stamps(folder);
        ModalHookScope hook([&](CDialog& dlg) {
            auto* sheet = dynamic_cast<CPropertySheet*>(&dlg);
            ASSERT_NE(sheet, nullptr) << "unexpected dialog " << dlg.GetDlgId();
            sheet->PressButton(PSBTN_OK);
            EXPECT_TRUE(sheet->IsEnded());
        });
        ScriptedPrompter quiet;
        EXPECT_EQ(c.open(folder, *records), IDOK);
        EXPECT_TRUE(Images(folder) == files) << "a store image changed";
        EXPECT_EQ(stamps(folder), before);
    }
}
