/*
 * Gives each practice page test its state, database file and page makers, and turns grid rows and
 * records into short strings to compare. The makers sit in slots outside the fixture, so SetUp
 * must fill them before a test opens the sheet, and TearDown empties them for the tests that
 * follow.
 */
#include "practicefixture.h"

#include "management/fertilizerapplication.h"
#include "management/manureapplication.h"
#include "management/tillageoperations.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/commenttemplate.h"
#include "shared/engineinputwriter.h"
#include "shared/fileio.h"
#include "shared/workbenchdirs.h"

#include <cstdlib>
#include <memory>

const char* const kTestCrops = "0001  CORN (MAIZE)\t0002  SOYBEAN (SOYBEAN)\t0003  COTTON\t";

void PracticePageTest::SetUp()
{
    m_state.selectedCrops = kTestCrops;
    m_state.install.database = m_database.path();
    m_state.gridDateMin = "01012001";
    m_state.gridDateMax = "12312005";
    std::string tools;
    // A failure here ends SetUp, and gtest then skips the test body but still runs TearDown.
    ASSERT_TRUE(nivor::ReadFileBytes(std::string(NIVOR_SOURCE_DIR) + "/data/TillTools.qvq", tools).ok);
    m_database.write("TillTools.qvq", tools);
    SetManagementPage(kManurePage, MakeManagementPage<CManureApplication>);
    SetManagementPage(kFertilizationPage, MakeManagementPage<CFertilizerApplication>);
    SetManagementPage(kTillagePage, MakeManagementPage<CTillageOperations>);
}

void PracticePageTest::TearDown()
{
    // The sheet goes before the slots it took its pages from are emptied.
    m_sheet.reset();
    for (int s = 0; s < kManagementPageSlots; ++s)
        SetManagementPage(ManagementPageSlot(s), nullptr);
}

std::string Shown(CSpreadSheet3& grid, int row, int c1, int c2)
{
    std::string s;
    // Separators stand even between empty cells: three of them give "||".
    for (int c = c1; c <= c2; ++c)
        s += (c > c1 ? "|" : "") + grid.Core().displayText(c, row);
    return s;
}

std::string Locks(CSpreadSheet3& grid, int row, int c1, int c2)
{
    std::string s;
    for (int c = c1; c <= c2; ++c)
        s += grid.Core().isLocked(c, row) ? "L" : "-";
    return s;
}

std::string EngineInputOf(const ScenarioRecords& records, const CMasters& settings)
{
    std::string templateText;
    EXPECT_TRUE(nivor::ReadFileBytes(TestDataPath("shared/engine_template.dat"), templateText).ok);
    CommentTemplate tmpl(nivor::SplitLines(templateText));
    std::string out;
    auto site = std::make_unique<CMasterp>(records.masterp);
    const EngineFileResult r = BuildEngineInputText(*site, records.masterm, settings, tmpl, out);
    EXPECT_TRUE(r.ok) << r.message;
    return r.ok ? out : std::string();
}

std::string EngineSections(const std::string& text, int first, int last)
{
    const std::size_t from = text.find("= section " + std::to_string(first) + "\n");
    std::size_t to = text.find("= section " + std::to_string(last) + "\n");
    if (from == std::string::npos || to == std::string::npos)
        return {};
    // The search starts at the mark of section last, so that section's own text is included; the
    // cut falls after the newline before the next "=" line. With no such line the result is empty.
    to = text.find("\n=", to);
    return to == std::string::npos ? std::string() : text.substr(from, to + 1 - from);
}

