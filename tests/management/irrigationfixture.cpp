/*
 * Fills the scenario state before each irrigation test and lets a test put rule rows on disk
 * through the same grid design and file writer calls, so that a page has a file to load.
 */
#include "irrigationfixture.h"

#include "management/irrigationgrids.h"
#include "platform/gridfile.h"
#include "shared/fileops.h"
#include "shared/workbenchdirs.h"

const char* const kIrrigationCrops = "0001  CORN (MAIZE)\t0002  SOYBEAN (SOYBEAN)\t";

void IrrigationTest::SetUp()
{
    m_state.selectedCrops = kIrrigationCrops;
    m_state.gridDateMin = "01012001";
    m_state.gridDateMax = "12312005";
}

void IrrigationTest::WriteRules(int kind, const std::vector<std::vector<std::string>>& rows)
{
    GridCore g;
    ApplyGridDesign(g, IrrigationGridDesign(kind, kIrrigationCrops, "", ""));
    // Grid rows count from 1, so rows[0] becomes row 1.
    for (std::size_t r = 0; r < rows.size(); ++r)
        g.setRowValues(int(r) + 1, rows[r]);
    std::string error;
    ASSERT_TRUE(SaveGridFile(g, m_scenario.file(IrrigationGridFile(kind)), true, error)) << error;
}

bool IrrigationTest::Exists(const std::string& name) const
{
    return nivor::PathExists(m_scenario.file(name));
}
