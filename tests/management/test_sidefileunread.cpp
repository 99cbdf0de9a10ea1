// The cutting and CO2 dialogs on files they cannot read in full: they say
// what they could not read, Cancel and OK with no edit leave the file byte
// for byte, and an edited OK drops the unread records only after a question
// naming how many.

#include "management/co2input.h"
#include "management/cutinput.h"

#include "platform/controls.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/fileio.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"
#include "shared/workbenchdirs.h"

#include "scripted_prompter.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

const std::string kComments = "=\n=\n=\n=\n=\n=\n=\n=\n";

struct Family {
    const char* file;
    std::string damaged;
    const char* opening;  // the notice on opening
    const char* question; // the question before an edited save drops the rest
    // startupDir: the installation's, which holds the files' templates.
    std::function<std::unique_ptr<CDialog>(CMasterm& management, const std::string& scenarioDir,
                                           const std::string& startupDir)>
        make;
    std::function<CSpreadSheet3*(CDialog&)> grid;
    std::vector<std::string> edit; // cells typed into row 1
    int rows = 1;                  // the grid's rows once open
};

// Cuttings on `n` days in a row from 1 January 2001, the first at 2001001.
std::string Cuttings(int n)
{
    std::string text = kComments;
    for (int k = 0; k < n; ++k)
        text += "     1 " + std::to_string((2001 + k / 365) * 1000 + k % 365 + 1) + "     0   100     0     8  \n";
    return text;
}

std::string Co2Years(int n)
{
    std::string text;
    for (int k = 0; k < n; ++k)
        text += "  " + std::to_string(1500 + k) + "  350\n";
    return text;
}

// The weather period the cutting dates must lie in.
const ScenarioState kCuttingPeriod{.gridDateMin = "01011990", .gridDateMax = "12312030"};

std::vector<Family> Families()
{
    return {
        // The second of three cuttings holds five fields: it and the third are not read.
        {"FORGMOW.DAT",
         kComments + "     1 2001032     0   100     0     8  \n"
                     "     1 2001060   500   100     0\n"
                     "     2 2001166  1800    40     1    12  \n",
         "FORGMOW.DAT:10: expected six numbers (treatment, date, biomass, percent left, vegetative reset, height), "
         "found 5\n2 cuttings could not be read and are not shown; saving a change asks before removing them from "
         "FORGMOW.DAT.",
         "2 cuttings could not be read and will be removed from FORGMOW.DAT. Save anyway?",
         [](CMasterm& m, const std::string& dir, const std::string& startup) {
             return std::make_unique<CCUTInput>(m, dir, kCuttingPeriod, startup);
         },
         [](CDialog& d) { return static_cast<CCUTInput&>(d).Grid(); },
         {"", "", "1200"}},
        // A second cutting on the date of the line before is not shown: counted, so never dropped unasked.
        {"FORGMOW.DAT",
         kComments + "     1 2001032     0   100     0     8  \n"
                     "     2 2001032   500   100     0     9  \n",
         "FORGMOW.DAT:10: a second cutting on 2001032 (the date of the line before) is not read\n1 cutting could "
         "not be read and is not shown; saving a change asks before removing it from FORGMOW.DAT.",
         "1 cutting could not be read and will be removed from FORGMOW.DAT. Save anyway?",
         [](CMasterm& m, const std::string& dir, const std::string& startup) {
             return std::make_unique<CCUTInput>(m, dir, kCuttingPeriod, startup);
         },
         [](CDialog& d) { return static_cast<CCUTInput&>(d).Grid(); },
         {"", "", "1200"}},
        // A seventh word would be lost on a save: the line is not read.
        {"FORGMOW.DAT",
         kComments + "     1 2001032     0   100     0     8  \n"
                     "     1 2001060   500   100     0     8     3\n",
         "FORGMOW.DAT:10: expected six numbers (treatment, date, biomass, percent left, vegetative reset, height), "
         "found 7\n1 cutting could not be read and is not shown; saving a change asks before removing it from "
         "FORGMOW.DAT.",
         "1 cutting could not be read and will be removed from FORGMOW.DAT. Save anyway?",
         [](CMasterm& m, const std::string& dir, const std::string& startup) {
             return std::make_unique<CCUTInput>(m, dir, kCuttingPeriod, startup);
         },
         [](CDialog& d) { return static_cast<CCUTInput&>(d).Grid(); },
         {"", "", "1200"}},
        // More cuttings than the grid's 500 rows: the rest is counted, not lost.
        {"FORGMOW.DAT", Cuttings(501),
         "FORGMOW.DAT:509: the cuttings after row 500 are not shown\n1 cutting could not be read and is not shown; "
         "saving a change asks before removing it from FORGMOW.DAT.",
         "1 cutting could not be read and will be removed from FORGMOW.DAT. Save anyway?",
         [](CMasterm& m, const std::string& dir, const std::string& startup) {
             return std::make_unique<CCUTInput>(m, dir, kCuttingPeriod, startup);
         },
         [](CDialog& d) { return static_cast<CCUTInput&>(d).Grid(); },
         {"", "", "1200"}, 500},
        {"yearco2.dat", Co2Years(502),
         "yearco2.dat:501: the years after row 500 are not shown\n2 CO2 years could not be read and are not shown; "
         "saving a change asks before removing them from yearco2.dat.",
         "2 CO2 years could not be read and will be removed from yearco2.dat. Save anyway?",
         [](CMasterm& m, const std::string& dir, const std::string&) { return std::make_unique<CCO2Input>(m, dir); },
         [](CDialog& d) { return static_cast<CCO2Input&>(d).Grid(); },
         {"", "370"}, 500},
        // A word that is no number in the second pair: it and the third year are not read.
        {"yearco2.dat", "  1999  368\n  2000  3x9\n  2001  371\n",
         "yearco2.dat:2: expected a number, found \"3x9\"; the years from here on are not read\n2 CO2 years "
         "could not be read and are not shown; saving a change asks before removing them from yearco2.dat.",
         "2 CO2 years could not be read and will be removed from yearco2.dat. Save anyway?",
         [](CMasterm& m, const std::string& dir, const std::string&) { return std::make_unique<CCO2Input>(m, dir); },
         [](CDialog& d) { return static_cast<CCO2Input&>(d).Grid(); },
         {"", "370"}},
    };
}

class SideFileUnreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startup.write("FORGMOW.DAT", kComments);
    }

    TempDir scenario, startup;
    std::unique_ptr<ScenarioRecords> records = std::make_unique<ScenarioRecords>();
};

} // namespace

TEST_F(SideFileUnreadTest, WhatCouldNotBeReadIsKeptUnlessTheUserAgreesToDropIt)
{
    enum class Step { Cancel, OkUnedited, EditedNo, EditedYes };
    for (const Family& f : Families()) {
        for (Step step : {Step::Cancel, Step::OkUnedited, Step::EditedNo, Step::EditedYes}) {
            SCOPED_TRACE(std::string(f.file) + " step " + std::to_string(int(step)));
            records = std::make_unique<ScenarioRecords>();
            scenario.write(f.file, f.damaged);
            ScriptedPrompter script;
            script.expectMessage(IDOK, f.opening);
            std::unique_ptr<CDialog> dlg = f.make(records->masterm, scenario.path(), startup.path());
            ASSERT_TRUE(dlg->InitForTest());
            EXPECT_EQ(script.messages().at(0).text, f.opening);
            EXPECT_EQ(f.grid(*dlg)->GetDataRowCnt(), f.rows); // the records before the refused one
            if (step == Step::EditedNo || step == Step::EditedYes) {
                for (std::size_t c = 0; c < f.edit.size(); ++c) {
                    if (!f.edit[c].empty()) {
                        ASSERT_TRUE(f.grid(*dlg)->EditCell(int(c) + 1, 1, f.edit[c]));
                    }
                }
                script.expectMessage(step == Step::EditedYes ? IDYES : IDNO, f.question);
            }
            dlg->GetDlgItemAs<CButton>(step == Step::Cancel ? IDCANCEL : IDOK)->Click();
            if (step == Step::EditedYes) {
                EXPECT_EQ(script.messages().back().text, f.question);
                EXPECT_TRUE(dlg->IsEnded());
                EXPECT_NE(scenario.read(f.file), f.damaged);
                continue;
            }
            EXPECT_EQ(scenario.read(f.file), f.damaged); // byte for byte
            EXPECT_EQ(dlg->IsEnded(), step != Step::EditedNo);
            // nor does the record take half the file
            EXPECT_EQ(records->masterm.cutCount + records->masterm.co2SeriesCount, 0);
        }
    }
}

TEST_F(SideFileUnreadTest, AnUneditedOkLeavesAReadableFileAsItIs)
{
    // Written by hand, not as the dialog would write it: kept all the same.
    const std::string text = kComments + "  1 2001032 0 100 0 8\n";
    scenario.write("FORGMOW.DAT", text);
    CCUTInput dlg(records->masterm, scenario.path(), kCuttingPeriod, startup.path());
    ASSERT_TRUE(dlg.InitForTest());
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(scenario.read("FORGMOW.DAT"), text);
    EXPECT_EQ(records->masterm.cutCount, 1); // the record takes what the file holds
}

TEST_F(SideFileUnreadTest, TheRowOfASkippedCo2YearShowsNothingOfTheRecord)
{
    // The record's series differs from the file: the skipped second 1999 must not show the record's second pair.
    records->masterm.co2SeriesCount = 3;
    for (int k = 0; k < 3; ++k) {
        records->masterm.co2SeriesYear[k] = 1980 + k;
        records->masterm.co2SeriesValue[k] = 340 + k;
    }
    scenario.write("yearco2.dat", "  1999  368\n  1999  369\n  2000  370\n");
    ScriptedPrompter script;
    script.expectMessage(IDOK, "yearco2.dat:2: a second value for 1999 (the year before it) is not read");
    CCO2Input dlg(records->masterm, scenario.path());
    ASSERT_TRUE(dlg.InitForTest());
    GridCore& g = dlg.Grid()->Core();
    EXPECT_EQ(g.value(1, 1) + "/" + g.value(2, 1), "1999/368");
    EXPECT_EQ(g.value(1, 2) + "/" + g.value(2, 2), "/");
    EXPECT_EQ(g.value(1, 3) + "/" + g.value(2, 3), "2000/370");
    ASSERT_TRUE(dlg.Grid()->EditCell(2, 1, "367"));
    script.expectMessage(IDYES, "1 CO2 year could not be read and will be removed from yearco2.dat. Save anyway?");
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(scenario.read("yearco2.dat"), "  1999  367\n  2000  370\n");
}
