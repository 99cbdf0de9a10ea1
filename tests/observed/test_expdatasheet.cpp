// The observed-data sheet offscreen: every page loads when it opens, the
// horizon depths page shows the scenario's depths or the file's, OK warns,
// asks and rebuilds "expdata.dat" (measurement sections kept as read),
// Cancel writes nothing, and a failed write keeps the sheet open.

#include "observed/expdatasheet.h"

#include "observed/expdatafile.h"

#include "platform/controls_lists.h"
#include "platform/spreadsheet3.h"
#include "shared/cmastero.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/store.h"

#include "scripted_prompter.h"
#include "observedfixtures.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>

using namespace observed;

namespace {

// The golden file with its depths line and banner folder replaced.
std::string Expected(const std::string& name, const std::string& depthsLine, const std::string& folder)
{
    // Index 3 is the fourth line, which holds the output depths, and index 5 is the banner line
    // with the scenario folder. A save writes its own folder there, so the golden text must be
    // adapted to the temporary directory before the bytes can be compared.
    std::vector<std::string> lines = nivor::SplitLines(Golden(name));
    lines[3] = depthsLine;
    lines[5] = "= " + folder + " =";
    return nivor::JoinLines(lines, nivor::LineEnd::CRLF);
}

// What every measurement page shows: its rows and its choices.
using PageView = std::pair<std::string, std::pair<int, int>>;
// Copies what the pages show into plain values, so that it can still be compared after the sheet
// is gone. The loop starts at 1 because page 0 is the horizon depths page, which has no unit or
// reset choice.
std::vector<PageView> Shown(ExpDataSheet& s)
{
    std::vector<PageView> out;
    for (int i = 1; i < s.GetPageCount(); ++i) {
        auto* page = dynamic_cast<CExpDataPage*>(s.GetPage(i));
        if (page)
            out.push_back({page->GetGrid()->Core().tabText(), {page->ShownChoices().unit, page->ShownChoices().reset}});
    }
    return out;
}

// The result points into `data`, which therefore has to outlive every use of it. Two sections that
// are needed together take two ExpData objects, as a second call refills the one it is given.
const ExpDataSection* SectionIn(const std::string& text, int part, int index, ExpData& data)
{
    const ExpDataRead r = ParseExpData(text, "expdata.dat", data);
    EXPECT_TRUE(r.ok) << r.error;
    return data.Find(part, index);
}

// Empties the depth column from row1 to row2 with a block action, as a user does by selecting
// cells and deleting them. Block mode is switched off again at the end, so that later calls on the
// grid work on single cells.
void ClearRows(CSpreadSheet3& grid, int row1, int row2)
{
    grid.SetBlockMode(true);
    grid.SetCol(1);
    grid.SetRow(row1);
    grid.SetCol2(1);
    grid.SetRow2(row2);
    grid.SetAction(CSpreadSheet3::ActionClear);
    grid.SetBlockMode(false);
}

class ExpDataSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three horizons at 30, 60 and 120 cm. The page shows these numbers as they are and does
        // not add them up, so they are depths from the surface.
        m_records.masterp.nhor = 3;
        m_records.masterp.horthk[0] = 30;
        m_records.masterp.horthk[1] = 60;
        m_records.masterp.horthk[2] = 120;
    }

    // Reads the stored values, not the displayed ones, because the tests tell a depth taken from
    // the file ("30") from one taken from the scenario ("30.00"). Rows count from 1.
    static std::vector<std::string> DepthCells(ExpDataSheet& s)
    {
        std::vector<std::string> out;
        CSpreadSheet3* g = s.m_horizonOut.GetGrid();
        for (int r = 1; r <= g->GetDataRowCnt(); ++r)
            out.push_back(g->Core().value(1, r));
        return out;
    }
    static std::vector<std::string> ListItems(ExpDataSheet& s)
    {
        std::vector<std::string> out;
        CListBox* list = s.m_horizonOut.LayerVariables();
        for (int i = 0; i < list->GetCount(); ++i)
            out.push_back(list->GetText(i));
        return out;
    }

    TempDir m_dir;
    ScenarioRecords m_records; // the scenario's, as its window holds them
};

} // namespace

TEST_F(ExpDataSheetTest, OpensEveryPageAndWithoutDataOkLeavesNoFile)
{
    // An empty temporary counts as no data. It gives no message when the sheet opens, and OK
    // leaves it as it is.
    m_dir.write("expdata.tmp", "");
    ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
    // One page for the horizon depths and 25 for measurements.
    ASSERT_EQ(sheet.GetPageCount(), 26);
    ASSERT_TRUE(sheet.InitForTest());
    EXPECT_EQ(sheet.GetTabText(0), "Horizon.out Depths");
    EXPECT_EQ(sheet.GetTabText(1), "Soil Water");
    EXPECT_EQ(sheet.GetTabText(5), "  Pesticides  ");
    EXPECT_EQ(sheet.GetTabText(25), "Soil Organic N ");
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    for (ExpData_CommonValues* page : sheet.PageValues())
        EXPECT_TRUE(page->IsLoaded());
    EXPECT_EQ(DepthCells(sheet), (std::vector<std::string>{"30.00", "60.00", "120.00"})); // the horizons, with the column's places
    EXPECT_EQ(ListItems(sheet), (std::vector<std::string>{"No Data Present"}));

    // Nothing changed: nothing is written, nothing registered.
    sheet.PressButton(PSBTN_OK);
    EXPECT_TRUE(sheet.IsEnded());
    EXPECT_EQ(sheet.GetResult(), IDOK);
    EXPECT_FALSE(nivor::PathExists(m_dir.file("expdata.dat")));
    EXPECT_EQ(m_dir.read("expdata.tmp"), "");
    // This file holds the stored output record, so it must not appear when there was nothing to
    // save.
    EXPECT_FALSE(nivor::PathExists(m_dir.file("qvzzzz.003")));
    EXPECT_EQ(m_records.mastero.nProfileOut, 0);
}

TEST_F(ExpDataSheetTest, EmptiedPagesRemoveTheFile)
{
    m_dir.write("expdata.dat", Golden("dailyonly.dat"));
    ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
    ASSERT_TRUE(sheet.InitForTest());
    // Yield is the one section of this file, so clearing its grid leaves no measurement at all.
    // The save then removes the file instead of writing one with just headers and depths.
    sheet.m_yield.GetGrid()->Core().clearAll();
    sheet.PressButton(PSBTN_OK);
    EXPECT_TRUE(sheet.IsEnded());
    EXPECT_FALSE(nivor::PathExists(m_dir.file("expdata.dat")));
    EXPECT_FALSE(nivor::PathExists(m_dir.file("qvzzzz.003")));
    // The record in memory is updated although no file is left: code 19 stays as the single entry
    // of the list.
    EXPECT_EQ(m_records.mastero.nProfileOut, 1);
    EXPECT_EQ(m_records.mastero.profileOutCodes[0], 19);
}

TEST_F(ExpDataSheetTest, OkWritesTheDepthsAndKeepsEveryMeasurementSection)
{
    m_dir.write("expdata.dat", Golden("slowresidue.dat"));
    ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
    ASSERT_TRUE(sheet.InitForTest());
    EXPECT_EQ(DepthCells(sheet), (std::vector<std::string>{"30", "60", "120"})); // as the file holds them
    // The list does not follow the order of the file, where soil water comes before the slow
    // residue pool.
    EXPECT_EQ(ListItems(sheet), (std::vector<std::string>{"Slow Res. Pool", "Soil Wat. Content"}));

    CSpreadSheet3* grid = sheet.m_horizonOut.GetGrid();
    // The page changes its first two depths and loses the third, so the new line holds two
    // numbers. Typed values are written with the two places of the column, 10 as "10.00", and the
    // rest of the file must come back unchanged.
    ASSERT_TRUE(grid->EditCell(1, 1, "10"));
    ASSERT_TRUE(grid->EditCell(1, 2, "20.5"));
    ClearRows(*grid, 3, 3);
    sheet.PressButton(PSBTN_OK);
    ASSERT_TRUE(sheet.IsEnded());
    EXPECT_EQ(m_dir.read("expdata.dat"), Expected("slowresidue.dat", "10.00 20.50 ", m_dir.path()));
    CMastero saved{};
    const std::string image = m_dir.read("qvzzzz.003");
    // The stored record is a plain image of the structure, so its size is checked before the bytes
    // are copied into one.
    ASSERT_EQ(image.size(), sizeof saved);
    std::memcpy(&saved, image.data(), sizeof saved);
    EXPECT_EQ(saved.nProfileOut, 3);
    EXPECT_EQ(saved.profileOutCodes[2], 3);
    EXPECT_EQ(saved.outputSwitches[2], 1);
}

TEST_F(ExpDataSheetTest, EmptiedDepthGridWritesTheHorizonDepthsAndReadsThemBack)
{
    // The file starts with two depths that differ from the horizons, so the result below cannot
    // come from keeping the old line.
    m_dir.write("expdata.dat", Expected("layeronly.dat", "10 20 ", m_dir.path()));
    {
        ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
        ASSERT_TRUE(sheet.InitForTest());
        CSpreadSheet3* grid = sheet.m_horizonOut.GetGrid();
        ClearRows(*grid, 1, 2);
        sheet.PressButton(PSBTN_OK);
        ASSERT_TRUE(sheet.IsEnded());
    }
    // With no depth left in the grid, the scenario's horizons are written, and without decimals,
    // unlike typed depths. On reopening they are shown as the file holds them, "30" and not
    // "30.00".
    EXPECT_EQ(m_dir.read("expdata.dat"), Expected("layeronly.dat", "30 60 120 ", m_dir.path()));
    ExpDataSheet again(m_dir.path(), m_records, "Experimental Data");
    ASSERT_TRUE(again.InitForTest());
    EXPECT_EQ(DepthCells(again), (std::vector<std::string>{"30", "60", "120"}));
}

TEST_F(ExpDataSheetTest, OrderErrorsWarnThenAskAndNoKeepsEditing)
{
    m_dir.write("expdata.dat", Golden("layeronly.dat"));
    ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
    ASSERT_TRUE(sheet.InitForTest());
    CSpreadSheet3* grid = sheet.m_horizonOut.GetGrid();
    // The depths become 10, 30, 20, so row 2 is greater than row 3 and the order check at OK has
    // one error to report.
    ASSERT_TRUE(grid->EditCell(1, 1, "10"));
    ASSERT_TRUE(grid->EditCell(1, 2, "30"));
    ASSERT_TRUE(grid->EditCell(1, 3, "20"));
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Row 2 (value: 30) is greater than row 3 (value: 20)")
            .expectMessage(IDNO, "Continue with exit?");
        sheet.PressButton(PSBTN_OK);
        EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONWARNING));
        // The second button, No, is the default, so pressing Enter by habit keeps the sheet open.
        EXPECT_EQ(script.messages().at(1).style, unsigned(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
    }
    EXPECT_FALSE(sheet.IsEnded());
    // After No the file must still be the old one, which shows that the question comes before
    // anything is written.
    EXPECT_EQ(m_dir.read("expdata.dat"), Golden("layeronly.dat"));
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Row 2").expectMessage(IDYES, "Continue with exit?");
        sheet.PressButton(PSBTN_OK);
    }
    EXPECT_TRUE(sheet.IsEnded());
    // Yes saves the depths in the order typed; they are not sorted.
    EXPECT_EQ(m_dir.read("expdata.dat"), Expected("layeronly.dat", "10.00 30.00 20.00 ", m_dir.path()));
}

TEST_F(ExpDataSheetTest, CancelWritesNothing)
{
    m_dir.write("expdata.dat", Golden("layeronly.dat"));
    ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
    ASSERT_TRUE(sheet.InitForTest());
    // Without an edit, leaving the files alone would prove nothing, as OK would write nothing
    // either.
    ASSERT_TRUE(sheet.m_horizonOut.GetGrid()->EditCell(1, 1, "5"));
    sheet.PressButton(PSBTN_CANCEL);
    EXPECT_TRUE(sheet.IsEnded());
    EXPECT_EQ(sheet.GetResult(), IDCANCEL);
    EXPECT_EQ(m_dir.read("expdata.dat"), Golden("layeronly.dat"));
    EXPECT_FALSE(nivor::PathExists(m_dir.file("qvzzzz.003")));
}

TEST_F(ExpDataSheetTest, AFailedReplaceIsReportedAndTheSheetStaysOpen)
{
    // An older save was interrupted: its data wait in "expdata.tmp", and a
    // folder stands where "expdata.dat" goes.
    m_dir.write("expdata.tmp", Golden("layeronly.dat"));
    // A folder of that name cannot be replaced by a file, which makes the last step of the save
    // fail on purpose.
    std::filesystem::create_directory(m_dir.file("expdata.dat"));
    ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
    ASSERT_TRUE(sheet.InitForTest());
    // The entry can only come from "expdata.tmp", so it shows that the sheet loaded the temporary.
    EXPECT_EQ(ListItems(sheet), (std::vector<std::string>{"Soil Wat. Content"}));
    // The edit gives OK something to save; an unchanged sheet would close without trying to write.
    ASSERT_TRUE(sheet.m_horizonOut.GetGrid()->EditCell(1, 1, "30"));
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Unable to write the experimental data file.\n" + m_dir.file("expdata.dat"));
    sheet.PressButton(PSBTN_OK);
    EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_FALSE(sheet.IsEnded());
    // The save goes all or nothing: the older save's data stay as they were,
    // and the scenario's output record does not take outputs no file names.
    EXPECT_EQ(m_dir.read("expdata.tmp"), Golden("layeronly.dat"));
    // The record is held back together with the data file, on disk and in memory. Otherwise it
    // would list outputs that belong to a file which was not written.
    EXPECT_FALSE(nivor::PathExists(m_dir.file("qvzzzz.003")));
    EXPECT_EQ(m_records.mastero.nProfileOut, 0);
    // Once the folder is gone the same OK writes both, and the record follows.
    std::filesystem::remove(m_dir.file("expdata.dat"));
    // The prompter is still active here and has no message left to expect, so the second attempt
    // has to go through silently.
    sheet.PressButton(PSBTN_OK);
    EXPECT_TRUE(sheet.IsEnded());
    CMastero stored{};
    // The record is read back from disk and compared with the one in memory, as a successful save
    // has to bring both to the same state.
    ASSERT_TRUE(LoadStore(stored, m_dir.path()).ok);
    EXPECT_GT(stored.nProfileOut, 0);
    EXPECT_EQ(m_records.mastero.nProfileOut, stored.nProfileOut);
}

// The Use column is column 8 on the biomass page and column 5 on the leaf area page. A button
// writes its value into the rows that hold data at the time of the click, while a typed value
// changes the page's choice only when OK gathers the pages.
TEST_F(ExpDataSheetTest, ResetButtonsSetTheUseColumnAndOkFollowsIt)
{
    m_dir.write("expdata.dat", Golden("measurements.dat"));
    ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
    ASSERT_TRUE(sheet.InitForTest());
    CSpreadSheet3* grid = sheet.m_biomass.GetGrid();
    sheet.m_biomass.GetDlgItemAs<CButton>(2427)->Click(); // No (DEFAULT)
    // The two cell texts are joined, so "00" means that both loaded rows were set to 0.
    EXPECT_EQ(grid->Core().value(8, 1) + grid->Core().value(8, 2), "00");
    for (const auto& [col, text] : std::vector<std::pair<int, std::string>>{{1, "20"}, {2, "6"}, {3, "2001"}, {4, "100"}})
        ASSERT_TRUE(grid->EditCell(col, 3, text));
    sheet.m_biomass.GetDlgItemAs<CButton>(2428)->Click(); // Yes
    EXPECT_EQ(grid->Core().value(8, 1) + grid->Core().value(8, 2) + grid->Core().value(8, 3), "111");
    // This row gets a date and nothing else, to show below what is written for its empty cells.
    for (const auto& [col, text] : std::vector<std::pair<int, std::string>>{{1, "25"}, {2, "6"}, {3, "2001"}})
        ASSERT_TRUE(grid->EditCell(col, 4, text));
    EXPECT_EQ(grid->Core().value(8, 4), ""); // a row added afterwards is not touched

    // Typing a 1 into the Use column of a page showing "No (DEFAULT)" turns it to "Yes" at OK.
    ASSERT_EQ(sheet.m_lai.ShownChoices().reset, 0);
    ASSERT_TRUE(sheet.m_lai.GetGrid()->EditCell(5, 1, "1"));
    EXPECT_EQ(sheet.m_lai.ShownChoices().reset, 0);
    sheet.PressButton(PSBTN_OK);
    ASSERT_TRUE(sheet.IsEnded());
    EXPECT_EQ(sheet.m_lai.ShownChoices().reset, 1);

    ExpData data;
    const std::string text = m_dir.read("expdata.dat");
    const ExpDataSection* biomass = SectionIn(text, kDailyPart, 1, data);
    ASSERT_NE(biomass, nullptr);
    // Four rows and the reset choice 1.
    EXPECT_EQ(biomass->countLine, "4     1");
    // The four empty measurements are written as -99.0, and the empty Use cell as 0.
    EXPECT_EQ(biomass->RowLines()[3], " 25     6     2001         -99.0   -99.0   -99.0   -99.0     0   ");
    // A second object is needed, because refilling the first would pull the biomass section away
    // from its pointer.
    ExpData data2;
    const ExpDataSection* lai = SectionIn(text, kDailyPart, 9, data2);
    ASSERT_NE(lai, nullptr);
    EXPECT_EQ(lai->countLine, "1    1");
}

// Fills the soil temperature grid to its limit of 24000 rows, saves, reads the file with the
// strict reader and saves once more from a new sheet. The second save has to give the same bytes,
// so no row may be lost or reordered on the way in or out.
TEST_F(ExpDataSheetTest, LayeredGridsOf24000RowsLoadAndSaveWhole)
{
    std::string saved;
    {
        ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
        ASSERT_TRUE(sheet.InitForTest());
        GridCore& core = sheet.m_soilTemp.GetGrid()->Core();
        ASSERT_EQ(core.maxRows(), 24000);
        // 1200 dates with 20 depths each. Days run from 1 to 28, so every date exists in every
        // month, and a year takes 12 * 28 = 336 dates. The last date, 1199, gives day 1199 % 28 +
        // 1 = 24, month 42 % 12 + 1 = 7 and year 1990 + 3 = 1993.
        for (int date = 0; date < 1200; ++date)
            for (int depth = 1; depth <= 20; ++depth)
                core.setRowValues(date * 20 + depth,
                                  {std::to_string(date % 28 + 1), std::to_string(date / 28 % 12 + 1),
                                   std::to_string(1990 + date / 336), std::to_string(depth * 5),
                                   std::to_string(depth) + ".25"});
        sheet.PressButton(PSBTN_OK);
        ASSERT_TRUE(sheet.IsEnded());
        saved = m_dir.read("expdata.dat");
    }
    ExpData data;
    const ExpDataSection* temp = SectionIn(saved, kLayerPart, 17, data);
    ASSERT_NE(temp, nullptr);
    // For a layered section the count line gives the number of dates, not of rows: 24000 / 20 =
    // 1200.
    EXPECT_EQ(temp->countLine, "1200");
    EXPECT_EQ(temp->rowCount, 24000u);
    EXPECT_EQ(temp->RowLines()[23999], " 24     7     1993      100         20.25   ");

    ExpDataSheet again(m_dir.path(), m_records, "Experimental Data");
    ASSERT_TRUE(again.InitForTest());
    EXPECT_EQ(again.m_soilTemp.GetGrid()->GetDataRowCnt(), 24000);
    again.PressButton(PSBTN_OK);
    ASSERT_TRUE(again.IsEnded());
    EXPECT_EQ(m_dir.read("expdata.dat"), saved);
}

TEST_F(ExpDataSheetTest, ASectionLongerThanItsGridIsKeptWhole)
{
    // 150 yield rows where the grid holds 100.
    std::string text = Golden("dailyonly.dat");
    // The file already has one row, so 149 are added. Its count line still says 1, yet all 150
    // rows are loaded: the rows are taken as they stand, and the save writes the count anew.
    for (int i = 2; i <= 150; ++i)
        text += " 20     9     2001       8500.00     0.50     1   \r\n";
    m_dir.write("expdata.dat", text);
    ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
    ASSERT_TRUE(sheet.InitForTest());
    // The grid grows past its usual 100 rows on loading. Cutting the section to the limit would
    // lose the last 50 rows at the next save.
    EXPECT_EQ(sheet.m_yield.GetGrid()->GetDataRowCnt(), 150);
    // The edit is in the last row, well beyond the usual limit, and makes OK rewrite the section
    // from the grid.
    ASSERT_TRUE(sheet.m_yield.GetGrid()->EditCell(4, 150, "8600"));
    sheet.PressButton(PSBTN_OK);
    ASSERT_TRUE(sheet.IsEnded());
    ExpData data;
    const ExpDataSection* yield = SectionIn(m_dir.read("expdata.dat"), kDailyPart, 0, data);
    ASSERT_NE(yield, nullptr);
    EXPECT_EQ(yield->countLine, "150");
    EXPECT_EQ(yield->rowCount, 150u);
}

TEST_F(ExpDataSheetTest, APageNeverShownWritesItsHeaderOverTheFileRows)
{
    m_dir.write("expdata.dat", Golden("measurements.dat"));
    CExpData_LAI page;
    // The page is used without a sheet or a window, so the folder is all it has to find the file.
    // It must be set before the page is asked for data.
    page.SetFolder(m_dir.path());
    EXPECT_TRUE(page.HasSectionData(kDailyPart, 9));
    EXPECT_FALSE(page.HasSectionData(kDailyPart, 8));
    std::ostringstream out;
    page.WriteSectionText(out, kDailyPart, 9);
    // The header comes from the page's own specification, while the count line and the rows are
    // copied from the file.
    EXPECT_EQ(out.str(), JoinExpDataLines(MeasurementHeaderLines(page.Spec())) + "1    0\r\n" +
                             "  1     7     2001          1.25     0   \r\n");
}

TEST_F(ExpDataSheetTest, EveryPageRoundTripsAFileWithEverySectionByteForByte)
{
    m_dir.write("expdata.dat", Golden("allpages.dat"));
    // Kept outside the block so that it outlives the first sheet and can be compared with what a
    // second one shows.
    std::vector<PageView> first;
    {
        ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
        ASSERT_TRUE(sheet.InitForTest());
        first = Shown(sheet);
        ASSERT_EQ(first.size(), 25u);
        EXPECT_EQ(sheet.m_biomass.GetGrid()->Core().value(8, 2), "1");
        // The pair is unit, then reset: biomass has the first unit and reset on, while nitrate
        // below has the second unit and reset off.
        EXPECT_EQ(sheet.m_biomass.ShownChoices(), (MeasurementChoices{0, 1}));
        // Reset field 0: leaf/stem is not read from the row.
        EXPECT_EQ(sheet.m_plantNUp.GetGrid()->Core().value(6, 1), "1.00");
        EXPECT_EQ(sheet.m_no3.ShownChoices(), (MeasurementChoices{1, 0}));
        EXPECT_EQ(sheet.m_nh4.ShownChoices(), (MeasurementChoices{0, 1}));
        EXPECT_EQ(sheet.m_soilWatCon.ShownChoices(), (MeasurementChoices{1, 1}));
        EXPECT_EQ(sheet.m_soilTemp.GetGrid()->GetDataRowCnt(), 3);
        // The marker for a missing value is shown as a number and not turned into an empty cell,
        // so it goes back to the file as it was.
        EXPECT_EQ(sheet.m_yield.GetGrid()->Core().value(5, 2), "-99.00");
        // The pool and pesticide sections merged into rows of one date and depth.
        EXPECT_EQ(sheet.m_soilResidue.GetGrid()->Core().tabText(),
                  "5\t6\t2001\t10.0\t1200.5000\t300.2500\t50.0000\t2000.0000\t15000.0000\n"
                  "5\t6\t2001\t30.0\t800.0000\t\t40.0000\t1500.0000\t12000.0000\n"
                  "6\t6\t2001\t10.0\t1100.0000\t\t\t\t14000.0000\n");
        EXPECT_EQ(sheet.m_soilPest.GetGrid()->GetDataRowCnt(), 3);
        EXPECT_EQ(sheet.m_soilPest.GetGrid()->Core().value(9, 2), "0.0050");
        // One depth changed: every measurement section is written back as read.
        ASSERT_TRUE(sheet.m_horizonOut.GetGrid()->EditCell(1, 1, "25"));
        sheet.PressButton(PSBTN_OK);
        ASSERT_TRUE(sheet.IsEnded());
    }
    // Only the depths line and the folder may differ. The first depth was edited, and all three
    // are now written with two places.
    EXPECT_EQ(m_dir.read("expdata.dat"), Expected("allpages.dat", "25.00 60.00 120.00 ", m_dir.path()));
    CMastero saved{};
    const std::string image = m_dir.read("qvzzzz.003");
    ASSERT_EQ(image.size(), sizeof saved);
    std::memcpy(&saved, image.data(), sizeof saved);
    EXPECT_EQ(saved.nProfileOut, 20); // 19, then the layer codes until the list is full
    ExpDataSheet again(m_dir.path(), m_records, "Experimental Data");
    ASSERT_TRUE(again.InitForTest());
    // The saved file has to load into the same rows and choices, which checks reading and writing
    // against each other beyond the plain bytes.
    EXPECT_EQ(Shown(again), first);
}

TEST_F(ExpDataSheetTest, OkWithoutAnEditWritesValuesWithMorePlacesThanShownByteForByte)
{
    // Every measurement page holds numbers with more or fewer places than its
    // columns show ("88.125", "1200.", "-0", "800.", "12.345"), and the
    // depths block holds "30 60 120 ". The biomass section's reset field is
    // 0, so its leaf/stem fields ("1.", "2.5") are not read, yet kept.
    std::vector<std::string> lines = nivor::SplitLines(Golden("moredecimals.dat"));
    // The folder line is set to this test's directory beforehand, so the whole file can be
    // compared after the save without adjusting it.
    lines[5] = "= " + m_dir.path() + " =";
    const std::string file = nivor::JoinLines(lines, nivor::LineEnd::CRLF);
    m_dir.write("expdata.dat", file);
    {
        ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
        ASSERT_TRUE(sheet.InitForTest());
        GridCore& grain = sheet.m_grainNUp.GetGrid()->Core();
        // The cell keeps the text of the file, and rounding to the column's two places applies to
        // the display alone. Storing the shown "88.12" would change the file at the next save.
        EXPECT_EQ(grain.value(4, 1), "88.125");
        EXPECT_EQ(grain.displayText(4, 1), "88.12");
        EXPECT_EQ(sheet.m_no3.GetGrid()->Core().value(5, 2), "-0");
        EXPECT_EQ(sheet.m_soilResidue.GetGrid()->Core().value(5, 2), "800.");
        // The field is kept in its cell although the reset choice is 0, so that saving can put
        // "1." back.
        EXPECT_EQ(sheet.m_biomass.GetGrid()->Core().value(7, 1), "1.");
        sheet.PressButton(PSBTN_OK);
        ASSERT_TRUE(sheet.IsEnded());
    }
    EXPECT_EQ(m_dir.read("expdata.dat"), file);

    // An edited cell is checked by its type and stored as the type makes it;
    // the cells around it stay as the file held them.
    {
        ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
        ASSERT_TRUE(sheet.InitForTest());
        CSpreadSheet3* grain = sheet.m_grainNUp.GetGrid();
        { // told: the column, the text and why
            ScriptedPrompter told;
            told.expectMessage(IDOK, "was not taken");
            // A refused edit returns false after the message, and the cell keeps 88.125, so the
            // next edit starts from the loaded value.
            EXPECT_FALSE(grain->EditCell(4, 1, "88.1x"));
        }
        EXPECT_TRUE(grain->EditCell(4, 1, "91.257"));
        // Unlike a loaded value, a typed one is rounded when it is stored: 91.257 becomes 91.26
        // with the column's two places.
        EXPECT_EQ(grain->Core().value(4, 1), "91.26");
        sheet.PressButton(PSBTN_OK);
        ASSERT_TRUE(sheet.IsEnded());
    }
    std::string edited = file;
    // The value is right-aligned in a field of 14 characters, so the shorter number gets one more
    // blank in front and the line keeps its length.
    const std::string was = " 20     9     2001        88.125     1   ";
    ASSERT_NE(edited.find(was), std::string::npos);
    edited.replace(edited.find(was), was.size(), " 20     9     2001         91.26     1   ");
    EXPECT_EQ(m_dir.read("expdata.dat"), edited);
}

// The steps build on each other in one row. With day 31 and year 2001 present, month 2 is refused
// because February 2001 has 28 days, and month 3 is taken. Day 32 fails for every month. An
// incomplete date is judged by what is there: the end date has no year yet, but month 9 cannot
// have a day 31.
TEST_F(ExpDataSheetTest, ADateTheCalendarDoesNotHaveIsRefusedWhereTyped)
{
    ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
    ASSERT_TRUE(sheet.InitForTest());
    const struct {
        CSpreadSheet3* grid;
        int col;
        const char* text;
        const char* refusal; // "" = taken
    } steps[] = {
        {sheet.m_yield.GetGrid(), 1, "31", ""},
        {sheet.m_yield.GetGrid(), 3, "2001", ""},
        {sheet.m_yield.GetGrid(), 2, "2", "Month, row 1: \"2\" was not taken (month 2 of 2001 has 28 days).\nThe cell "
                                          "keeps its value."},
        {sheet.m_yield.GetGrid(), 2, "3", ""},
        {sheet.m_yield.GetGrid(), 1, "32", "Day, row 1: \"32\" was not taken (days run from 1 to 31)."},
        // The end date of an ET row is judged on its own.
        {sheet.m_et.GetGrid(), 4, "31", ""},
        {sheet.m_et.GetGrid(), 5, "9", "End Month, row 1: \"9\" was not taken (month 9 has 30 days)."},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.text) + " in column " + std::to_string(step.col));
        ScriptedPrompter script;
        if (*step.refusal)
            script.expectMessage(IDOK, step.refusal);
        // EditCell must report success exactly when no refusal is expected, and the line below
        // checks that a step which is taken shows no message.
        EXPECT_EQ(step.grid->EditCell(step.col, 1, step.text), *step.refusal == '\0');
        EXPECT_EQ(script.messages().size(), *step.refusal ? 1u : 0u);
    }
    // The refused day left the month alone, so the 3 accepted before is still there.
    EXPECT_EQ(sheet.m_yield.GetGrid()->Core().value(2, 1), "3");
}

// The residue and pesticide pages put several sections together and need the flags to know which
// ones exist. Flags from one file and sections from the other would show wrong or empty rows, so
// the test runs both ways: first the temporary has the data, then "expdata.dat" has it and the
// pages must stay empty.
TEST_F(ExpDataSheetTest, PoolsAndPesticidesReadFlagsAndSectionsFromTheSameFile)
{
    // A save that could not replace "expdata.dat" left its data in "expdata.tmp":
    // every page shows the temporary, sections and flags alike.
    m_dir.write("expdata.dat", Golden("layeronly.dat"));
    m_dir.write("expdata.tmp", Golden("allpages.dat"));
    {
        ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
        ASSERT_TRUE(sheet.InitForTest());
        EXPECT_EQ(sheet.m_soilResidue.GetGrid()->GetDataRowCnt(), 3);
        EXPECT_EQ(sheet.m_soilPest.GetGrid()->GetDataRowCnt(), 3);
        EXPECT_EQ(sheet.m_biomass.GetGrid()->GetDataRowCnt(), 2);
    }
    m_dir.write("expdata.dat", Golden("allpages.dat"));
    m_dir.write("expdata.tmp", Golden("layeronly.dat"));
    ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
    ASSERT_TRUE(sheet.InitForTest());
    // All the rows are in "expdata.dat" now, but the temporary takes precedence and has no such
    // sections, so nothing is shown.
    EXPECT_EQ(sheet.m_soilResidue.GetGrid()->GetDataRowCnt(), 0);
    EXPECT_EQ(sheet.m_soilPest.GetGrid()->GetDataRowCnt(), 0);
}

namespace {

// The modification time of a file, set an hour back first so that a rewrite shows.
std::filesystem::file_time_type AgedTime(const std::string& path)
{
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(path, old);
    // The time is read back instead of returning `old`, because a file system may store it in
    // coarser steps and the tests compare for equality.
    return std::filesystem::last_write_time(path);
}

} // namespace

// Runs the same refused file through four endings: Cancel, OK without an edit, and an edit
// followed by No or by Yes. The message on opening comes each time, but the question before
// replacing the file comes only when there is a change to save.
TEST_F(ExpDataSheetTest, AFileTheReaderRefusesIsNamedAndLeftAsItWasUnlessTheUserAgrees)
{
    // One blank line after the layer flag line: the layer sections cannot be placed.
    std::string text = Golden("allpages.dat");
    ExpData data;
    ASSERT_TRUE(ParseExpData(text, "expdata.dat", data).ok);
    // The line is taken from the parsed file rather than written as a number, so the test still
    // holds when the golden file gets a longer header.
    const int firstSection = data.sections.front().firstLine; // 1-based
    std::size_t at = 0;
    // Moves to the start of the first section's line. The blank line inserted there takes over its
    // number, which is why the expected message names firstSection.
    for (int line = 1; line < firstSection; ++line)
        at = text.find('\n', at) + 1;
    text.insert(at, "\r\n");

    enum class Step { Cancel, OkUnedited, EditedNo, EditedYes };
    for (Step step : {Step::Cancel, Step::OkUnedited, Step::EditedNo, Step::EditedYes}) {
        SCOPED_TRACE(int(step));
        // Each ending gets its own directory, as Yes replaces the file that the others must find
        // untouched.
        TempDir dir;
        dir.write("expdata.dat", text);
        const auto time = AgedTime(dir.file("expdata.dat"));
        ScriptedPrompter script;
        script.expectMessage(IDOK, "expdata.dat:" + std::to_string(firstSection) +
                                       ": the section of SWC is missing\nexpdata.dat could not be read; saving a "
                                       "change asks before replacing it.");
        ExpDataSheet sheet(dir.path(), m_records, "Experimental Data");
        ASSERT_TRUE(sheet.InitForTest());
        // Nothing is shown from a refused file, not even the sections that might still be
        // readable.
        EXPECT_EQ(sheet.m_soilWatCon.GetGrid()->GetDataRowCnt(), 0);
        if (step == Step::EditedNo || step == Step::EditedYes) {
            for (const auto& [col, value] : std::vector<std::pair<int, std::string>>{{1, "20"}, {2, "9"}, {3, "2001"}, {4, "7000"}})
                ASSERT_TRUE(sheet.m_yield.GetGrid()->EditCell(col, 1, value));
            // The question is added to the script after the edits, and the script checks that it
            // follows the opening message.
            script.expectMessage(step == Step::EditedYes ? IDYES : IDNO,
                                 "expdata.dat could not be read and will be replaced by what is shown. Save anyway?");
        }
        sheet.PressButton(step == Step::Cancel ? PSBTN_CANCEL : PSBTN_OK);
        // Answering No keeps the sheet open with the edit in place; the other three endings close
        // it.
        EXPECT_EQ(sheet.IsEnded(), step != Step::EditedNo);
        if (step != Step::EditedYes) {
            EXPECT_EQ(dir.read("expdata.dat"), text);
            // Equal bytes alone would not reveal a rewrite with the same content, so the time has
            // to be unchanged as well.
            EXPECT_EQ(std::filesystem::last_write_time(dir.file("expdata.dat")), time);
            EXPECT_FALSE(nivor::PathExists(dir.file("qvzzzz.003")));
            continue;
        }
        ExpData saved;
        const ExpDataSection* yield = SectionIn(dir.read("expdata.dat"), kDailyPart, 0, saved);
        ASSERT_NE(yield, nullptr);
        // The new file holds just what the sheet showed, which is the one row typed. The rows of
        // the refused file are gone, as the question announced.
        EXPECT_EQ(yield->rowCount, 1u);
        // The fourth value follows day, month and year and is the yield.
        EXPECT_EQ(yield->Rows()[0][3], 7000.0);
    }
}

TEST_F(ExpDataSheetTest, ARowWithoutAWholeDateIsRefusedNamingPageAndRow)
{
    m_dir.write("expdata.dat", Golden("dailyonly.dat"));
    const auto time = AgedTime(m_dir.file("expdata.dat"));
    ExpDataSheet sheet(m_dir.path(), m_records, "Experimental Data");
    ASSERT_TRUE(sheet.InitForTest());
    CSpreadSheet3* grid = sheet.m_yield.GetGrid();
    // The first free row below the loaded data.
    const int row = grid->GetDataRowCnt() + 1;
    // A day and a yield without month and year. Each edit is taken by itself, since a row is
    // filled in one cell at a time; the whole date is demanded at OK.
    ASSERT_TRUE(grid->EditCell(1, row, "20"));
    ASSERT_TRUE(grid->EditCell(4, row, "6500"));
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Yield, row " + std::to_string(row) +
                                       ": the day, month and year must all be given; a date column never holds -99.");
        sheet.PressButton(PSBTN_OK);
    }
    EXPECT_FALSE(sheet.IsEnded());
    EXPECT_EQ(m_dir.read("expdata.dat"), Golden("dailyonly.dat"));
    // The refusal comes before the save touches the file, so even its time stays the same.
    EXPECT_EQ(std::filesystem::last_write_time(m_dir.file("expdata.dat")), time);
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Yield, row " + std::to_string(row));
        // The cell takes -99, because it is the usual marker for a missing value, but OK does not
        // let it stand in for a month. The same row is therefore refused again.
        ASSERT_TRUE(grid->EditCell(2, row, "-99")); // the missing marker is no month either
        sheet.PressButton(PSBTN_OK);
    }
    EXPECT_FALSE(sheet.IsEnded());
    ASSERT_TRUE(grid->EditCell(2, row, "9"));
    ASSERT_TRUE(grid->EditCell(3, row, "2001"));
    sheet.PressButton(PSBTN_OK);
    EXPECT_TRUE(sheet.IsEnded());
    ExpData data;
    const ExpDataSection* yield = SectionIn(m_dir.read("expdata.dat"), kDailyPart, 0, data);
    ASSERT_NE(yield, nullptr);
    // The new row was added below the existing ones, so its number is also the number of rows in
    // the saved section.
    EXPECT_EQ(yield->rowCount, std::size_t(row));
}
