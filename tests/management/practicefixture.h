#ifndef TESTS_MANAGEMENT_PRACTICEFIXTURE_H
#define TESTS_MANAGEMENT_PRACTICEFIXTURE_H

// The state the practice pages read: empty records of the test's own, three
// selected crops, the weather period 2001-2005 and a database folder
// holding the shipped "TillTools.qvq". Put back afterwards.

#include "management/managementoptionssheet.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"

#include "goldenfile.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class CSpreadSheet3;

// The sheet holds the three practice pages in their places (tabs 0 to 2:
// Manure, Fertilization, Tillage).
class PracticePageTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new sheet over m_records (its first tab shown), then the page of the slot.
    template <class Page>
    Page& Open(ManagementPageSlot slot)
    {
        m_sheet = std::make_unique<CMyPropertySheetMan>(m_scenario.path(), *m_records, m_state);
        EXPECT_TRUE(m_sheet->InitForTest());
        Page* page = m_sheet->GetSlotPageAs<Page>(slot);
        EXPECT_TRUE(page && m_sheet->SetActivePage(page));
        return *page;
    }

    TempDir m_database, m_scenario;
    std::unique_ptr<ScenarioRecords> m_records = std::make_unique<ScenarioRecords>();
    ScenarioState m_state; // the sheet's: kTestCrops selected
    std::unique_ptr<CMyPropertySheetMan> m_sheet;
};

// "0001  CORN (MAIZE)", "0002  SOYBEAN (SOYBEAN)", "0003  COTTON".
extern const char* const kTestCrops;

struct CMasters;

// "newout.dat" built from the records' site and management and the given
// settings with the test template; "" (with the failure recorded) when it
// cannot be built.
std::string EngineInputOf(const ScenarioRecords& records, const CMasters& settings);
// The text of sections first..last of the engine input ("= section N"
// marks), up to the comment lines of the next section.
std::string EngineSections(const std::string& text, int first, int last);

// A row's cells as the user sees them, columns c1..c2, joined by "|".
std::string Shown(CSpreadSheet3& grid, int row, int c1, int c2);
// Whether each cell c1..c2 of a row is locked, as "L" or "-".
std::string Locks(CSpreadSheet3& grid, int row, int c1, int c2);

#endif
