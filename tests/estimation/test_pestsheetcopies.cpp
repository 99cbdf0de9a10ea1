// The two calibration sheets edit a copy of the scenario's records and save
// the settings whenever they close. The scenario's records take the settings
// exactly when that save succeeded, follow every other image the sheet's
// steps saved, and keep the edits of other sheets not yet saved: one table
// over the sheets.

#include "estimation/mainpage.h"
#include "estimation/pesteditsheet.h"
#include "estimation/pestrunmain.h"
#include "estimation/pestrunner.h"
#include "estimation/pestrunsheet.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/scenariorecords.h"
#include "shared/scenarioservices.h"
#include "shared/store.h"

#include "estimationfixtures.h"
#include "modalhookscope.h"
#include "onscenario.h"
#include "scenariorecordsfixture.h"
#include "scripted_prompter.h"
#include "smallfs.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SheetCase {
    const char* name;
    std::function<int(const std::string& folder, ScenarioRecords& records)> open;
    // An edit the sheet's records take at once; the expected settings after it.
    std::function<void(CPropertySheet& sheet)> edit;
    std::function<bool(const CPestSettings& s)> edited;
    // What the sheet says on the way about the example, which was never run:
    // no "COMP2EXP.OUT".
    std::vector<std::string> notes;
};

const char kNoComparison[] = "Unable to find Comp2Exp.out.";

// "PEST - Run Controls" on the scenario in `folder`, of the project around it.
int RunControls(const std::string& folder, ScenarioRecords& records)
{
    CPestRunner runner;
    return OnScenario(folder, records, [&](Scenario& s) {
        return RunPestRunSheet(nullptr, s, "Loam Maize", nivor::PathFolder(folder), "", runner);
    });
}

const SheetCase kSheets[] = {
    {"PEST - Data Entry",
     [](const std::string& f, ScenarioRecords& r) {
         // As after a run: the pages read its model input.
         nivor::WriteFileAtomic(nivor::JoinPath(f, "NIVOR.DAT"), NivorDat(r.masterp, 1));
         return OnScenario(f, r, [](Scenario& s) { return RunPestDataEntrySheet(nullptr, s); });
     },
     [](CPropertySheet& s) {
         dynamic_cast<CPEST_EditSheet&>(s).m_main->SetDlgItemText(1665, "37");
         s.OnApplyNow();
     },
     [](const CPestSettings& s) { return s.NOPTMAX == 37; },
     {}},
    {"PEST - Run Controls",
     [](const std::string& f, ScenarioRecords& r) { return RunControls(f, r); },
     [](CPropertySheet& s) { dynamic_cast<CPEST_RunSheet&>(s).MainPage()->OnTestAllSteps(); },
     [](const CPestSettings& s) { return s.StepDone[7] == 1; },
     {kNoComparison, kNoComparison}},
};

// County as Site Description leaves it: in the records until the scenario is saved.
void EnterCounty(ScenarioRecords& records)
{
    std::memset(records.masters.county, 0, sizeof records.masters.county);
    std::strcpy(records.masters.county, "Story");
}

class PestSheetCopies : public ::testing::Test {
protected:
    std::unique_ptr<ScenarioRecords> ExampleRecords(const std::string& folder) { return CopyExampleScenario(folder); }
};

} // namespace

// Cancel saves the settings too: the records and "qvzzzz.005" both take the
// edit; the other images stay as they were, and so do the other records,
// the county not yet saved included.
TEST_F(PestSheetCopies, AnEditThenCancelIsSavedAndTakenIntoTheRecords)
{
    for (const SheetCase& c : kSheets) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string folder = dir.path() + "/Loam Maize";
        auto records = ExampleRecords(folder);
        EnterCounty(*records);
        const auto before = std::make_unique<ScenarioRecords>(*records);
        std::string images[7];
        for (int k = 0; k < 7; ++k)
            images[k] = StoreImageBytes(folder, k);
        ScriptedPrompter script;
        for (const std::string& note : c.notes)
            script.expectMessage(IDOK, note);
        EXPECT_EQ(RunSheetWith<CPropertySheet>([&] { return c.open(folder, *records); }, c.edit, PSBTN_CANCEL),
                  IDCANCEL);
        EXPECT_TRUE(c.edited(records->pest));
        auto stored = std::make_unique<CPestSettings>();
        ASSERT_TRUE(LoadStore(*stored, folder).ok);
        EXPECT_TRUE(RecordBytes(*stored) == RecordBytes(records->pest)) << "the settings differ from their file";
        for (int k : {0, 1, 2, 3, 4, 6})
            EXPECT_TRUE(StoreImageBytes(folder, k) == images[k]) << "image " << k << " changed";
        EXPECT_TRUE(RecordBytes(records->masterp) == RecordBytes(before->masterp));
        EXPECT_TRUE(RecordBytes(records->masterm) == RecordBytes(before->masterm));
        EXPECT_TRUE(RecordBytes(records->masters) == RecordBytes(before->masters)) << "the county not yet saved was lost";
        EXPECT_TRUE(RecordBytes(records->distInput) == RecordBytes(before->distInput));
    }
}

// The save on Cancel fails: the user is told which file and why, the
// records keep the settings their file holds, and no image changed.
TEST_F(PestSheetCopies, AnEditWhoseSaveFailsLeavesTheRecordsAsTheFile)
{
    for (const SheetCase& c : kSheets) {
        SCOPED_TRACE(c.name);
        SmallFs fs("4m");
        if (!fs.Mounted())
            GTEST_SKIP() << fs.Why();
        const std::string folder = fs.path() + "/Loam Maize";
        auto records = ExampleRecords(folder);
        EnterCounty(*records);
        const std::string memory = RecordBytes(*records);
        std::string images[7];
        for (int k = 0; k < 7; ++k)
            images[k] = StoreImageBytes(folder, k);
        ScriptedPrompter script;
        for (const std::string& note : c.notes)
            script.expectMessage(IDOK, note);
        script.expectMessage(IDOK, StorePath(folder, 5));
        const int result = RunSheetWith<CPropertySheet>(
            [&] { return c.open(folder, *records); },
            [&](CPropertySheet& sheet) {
                c.edit(sheet);
                ASSERT_TRUE(fs.SetReadOnly(true));
            },
            PSBTN_CANCEL);
        ASSERT_TRUE(fs.SetReadOnly(false));
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_EQ(script.messages().size(), c.notes.size() + 1);
        EXPECT_NE(script.messages().back().text.find("Read-only file system"), std::string::npos)
            << script.messages().back().text;
        EXPECT_TRUE(RecordBytes(*records) == memory) << "the records changed";
        for (int k = 0; k < 7; ++k)
            EXPECT_TRUE(StoreImageBytes(folder, k) == images[k]) << "image " << k << " changed";
    }
}

// Before the first run there is no model input for the pages to read: the
// data-entry sheet gives the run controls' advice and opens nothing, and no
// file changes (the distributed-input range sheet does the same).
TEST_F(PestSheetCopies, DataEntryBeforeTheFirstRunSaysRunFirstAndOpensNothing)
{
    TempDir dir;
    const std::string folder = dir.path() + "/Loam Maize";
    auto records = ExampleRecords(folder);
    const std::string memory = RecordBytes(*records);
    std::string images[7];
    for (int k = 0; k < 7; ++k)
        images[k] = StoreImageBytes(folder, k);
    ScriptedPrompter script;
    script.expectMessage(IDOK);
    int sheets = 0;
    {
        ModalHookScope hook([&](CDialog&) { ++sheets; });
        EXPECT_EQ(OnScenario(folder, *records, [](Scenario& s) { return RunPestDataEntrySheet(nullptr, s); }), 0);
    }
    EXPECT_EQ(sheets, 0);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].text,
              "Unable to find nivor.dat.\nPlease Run NIVOR at least once before\nattempting to use PEST.");
    EXPECT_EQ(script.messages()[0].caption, "NIVOR2");
    EXPECT_TRUE(RecordBytes(*records) == memory);
    for (int k = 0; k < 7; ++k)
        EXPECT_TRUE(StoreImageBytes(folder, k) == images[k]) << "image " << k << " changed";
}

// The record of a calibration run that ended well: only then are there estimates to import.
void WriteCompleteRunRecord(const std::string& folder)
{
    ASSERT_TRUE(nivor::MakeDirectory(folder + "/pest").ok);
    ASSERT_TRUE(nivor::WriteFileAtomic(folder + "/pest/main.rec",
                                       "OPTIMISATION RESULTS\n   Sum of squared weighted residuals (ie phi) = 12.5\n")
                    .ok);
}

// The files a calibration that estimated the crust conductivity leaves: its
// control and derivation files, the model input template and the model
// input its last run wrote (`crust` in the estimate's field).
void WriteCalibrationEstimate(const std::string& folder, const std::string& crust)
{
    ASSERT_TRUE(nivor::WriteFileAtomic(folder + "/pest/main.pst",
                                       "pcf\n* parameter data\nchc none relative 0.5 0.1 20 chc 1 0 1\n").ok);
    ASSERT_TRUE(nivor::WriteFileAtomic(folder + "/pest/par2par.tpl",
                                       "ptf @\n* parameter data\nchc = @chc         @\n"
                                       "* template and model input data\n\"./pest/qvdat.tpl\" \"./nivor.dat\"\n")
                    .ok);
    ASSERT_TRUE(nivor::WriteFileAtomic(folder + "/pest/qvdat.tpl", "ptf @\ncrust @chc         @ end\n").ok);
    ASSERT_TRUE(nivor::WriteFileAtomic(folder + "/nivor.dat",
                                       "crust " + std::string(14 - crust.size(), ' ') + crust + " end\n")
                    .ok);
}

// Import writes the estimate into ".000": the records follow the file, while
// the county entered in Site Description and not yet saved stays, and no
// other image is written.
TEST_F(PestSheetCopies, ImportedImagesComeIntoTheRecordsAndUnsavedEditsStay)
{
    TempDir dir;
    const std::string folder = dir.path() + "/Loam Maize";
    auto records = ExampleRecords(folder);
    EnterCounty(*records);
    const std::string masters = RecordBytes(records->masters);
    const std::string unchanged[] = {StoreImageBytes(folder, 1), StoreImageBytes(folder, 2), StoreImageBytes(folder, 3),
                                     StoreImageBytes(folder, 4), StoreImageBytes(folder, 6)};

    ScriptedPrompter script;
    script.expectMessage(IDOK, kNoComparison);
    script.expectMessage(IDOK, "Import complete");
    WriteCompleteRunRecord(folder);
    WriteCalibrationEstimate(folder, "12.5");
    RunSheetWith<CPEST_RunSheet>([&] { return RunControls(folder, *records); },
                                 [](CPEST_RunSheet& sheet) { sheet.MainPage()->OnImport(); }, PSBTN_CANCEL);

    EXPECT_FLOAT_EQ(records->masterp.crustk, 12.5f);
    EXPECT_TRUE(StoreImageBytes(folder, 0) == RecordBytes(records->masterp));
    EXPECT_TRUE(RecordBytes(records->masters) == masters) << "the county not yet saved was lost";
    const std::string after[] = {StoreImageBytes(folder, 1), StoreImageBytes(folder, 2), StoreImageBytes(folder, 3),
                                 StoreImageBytes(folder, 4), StoreImageBytes(folder, 6)};
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(after[k] == unchanged[k]) << k;
}

// A model input that is not the run's (the scenario was run since, with
// other lines): Import says which file and line, and changes nothing.
TEST_F(PestSheetCopies, AnImportOfFilesThatAreNotTheRunsIsToldAndChangesNothing)
{
    TempDir dir;
    const std::string folder = dir.path() + "/Loam Maize";
    auto records = ExampleRecords(folder);
    const std::string site = RecordBytes(records->masterp);
    const std::string image = StoreImageBytes(folder, 0);
    ScriptedPrompter script;
    script.expectMessage(IDOK, kNoComparison);
    // (Written after the run's record, as a run of the scenario does.)
    script.expectMessage(IDOK, "The estimated parameters could not be read; nothing was imported.\n"
                               "The model input nivor.dat was written after the calibration ended, as a run of the "
                               "scenario writes it: it no longer holds the estimates. Run PEST (step 3) again, then "
                               "Import.\nnivor.dat:1: the line does not follow its template qvdat.tpl:2");
    WriteCompleteRunRecord(folder);
    WriteCalibrationEstimate(folder, "12.5");
    ASSERT_TRUE(nivor::WriteFileAtomic(folder + "/nivor.dat", "CRUST          12.5 end\n").ok);
    // Both files may fall within one tick of the file system's clock.
    namespace fs = std::filesystem;
    fs::last_write_time(folder + "/nivor.dat",
                        fs::last_write_time(folder + "/pest/main.rec") + std::chrono::seconds(5));
    RunSheetWith<CPEST_RunSheet>([&] { return RunControls(folder, *records); },
                                 [](CPEST_RunSheet& sheet) { sheet.MainPage()->OnImport(); }, PSBTN_CANCEL);
    EXPECT_TRUE(RecordBytes(records->masterp) == site);
    EXPECT_TRUE(StoreImageBytes(folder, 0) == image);
}
