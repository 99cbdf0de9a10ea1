// The observed-data sheet offscreen: every page loads when it opens, the
// horizon depths page shows the scenario's depths or the file's, OK warns,
// asks and rebuilds "expdata.dat" (measurement sections kept as read),
// Cancel writes nothing, and a failed write keeps the sheet open.

#include "observed/expdatasheet.h"

#include "platform/controls_lists.h"
#include "platform/spreadsheet3.h"
#include "shared/cmastero.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"

#include "scripted_prompter.h"
#include "observedfixtures.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace observed;

namespace {

// The golden file with its depths line and banner folder replaced.
std::string Expected(const std::string& name, const std::string& depthsLine, const std::string& folder)
{
    std::vector<std::string> lines = nivor::SplitLines(Golden(name));
    lines[3] = depthsLine;
    lines[5] = "= " + folder + " =";
    return nivor::JoinLines(lines, nivor::LineEnd::CRLF);
}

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
        m_savedP = g_masterp;
        m_savedO = g_mastero;
        g_masterp.nhor = 3;
        g_masterp.horthk[0] = 30;
        g_masterp.horthk[1] = 60;
        g_masterp.horthk[2] = 120;
        g_mastero = CMastero{};
    }
    void TearDown() override
    {
        g_masterp = m_savedP;
        g_mastero = m_savedO;
    }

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
    CMasterp m_savedP;
    CMastero m_savedO;
};

} // namespace

TEST_F(ExpDataSheetTest, OpensEveryPageAndWithoutDataOkLeavesNoFile)
{
    m_dir.write("expdata.tmp", "");
    ExpDataSheet sheet("Experimental Data", nullptr, 0, m_dir.path());
    ASSERT_EQ(sheet.GetPageCount(), 26);
    ASSERT_TRUE(sheet.InitForTest());
    EXPECT_EQ(sheet.GetTabText(0), "Horizon.out Depths");
    EXPECT_EQ(sheet.GetTabText(1), "Soil Water");
    EXPECT_EQ(sheet.GetTabText(5), "  Pesticides  ");
    EXPECT_EQ(sheet.GetTabText(25), "Soil Organic N ");
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    for (ExpData_CommonValues* page : sheet.PageValues())
        EXPECT_TRUE(page->IsLoaded());
    EXPECT_EQ(DepthCells(sheet), (std::vector<std::string>{"30.00", "60.00", "120.00"}));
    EXPECT_EQ(ListItems(sheet), (std::vector<std::string>{"No Data Present"}));

    sheet.PressButton(PSBTN_OK);
    EXPECT_TRUE(sheet.IsEnded());
    EXPECT_EQ(sheet.GetResult(), IDOK);
    EXPECT_FALSE(nivor::PathExists(m_dir.file("expdata.dat")));
    EXPECT_FALSE(nivor::PathExists(m_dir.file("expdata.tmp")));
    EXPECT_FALSE(nivor::PathExists(m_dir.file("qvzzzz.003")));
    EXPECT_EQ(g_mastero.nProfileOut, 1);
    EXPECT_EQ(g_mastero.profileOutCodes[0], 19);
}

TEST_F(ExpDataSheetTest, OkWritesTheDepthsAndKeepsEveryMeasurementSection)
{
    m_dir.write("expdata.dat", Golden("slowresidue.dat"));
    ExpDataSheet sheet("Experimental Data", nullptr, 0, m_dir.path());
    ASSERT_TRUE(sheet.InitForTest());
    EXPECT_EQ(DepthCells(sheet), (std::vector<std::string>{"30.00", "60.00", "120.00"}));
    EXPECT_EQ(ListItems(sheet), (std::vector<std::string>{"Slow Res. Pool", "Soil Wat. Content"}));

    CSpreadSheet3* grid = sheet.m_horizonOut.GetGrid();
    ASSERT_TRUE(grid->EditCell(1, 1, "10"));
    ASSERT_TRUE(grid->EditCell(1, 2, "20.5"));
    ClearRows(*grid, 3, 3);
    sheet.PressButton(PSBTN_OK);
    ASSERT_TRUE(sheet.IsEnded());
    EXPECT_EQ(m_dir.read("expdata.dat"), Expected("slowresidue.dat", "10.00 20.50 ", m_dir.path()));
    CMastero saved{};
    const std::string image = m_dir.read("qvzzzz.003");
    ASSERT_EQ(image.size(), sizeof saved);
    std::memcpy(&saved, image.data(), sizeof saved);
    EXPECT_EQ(saved.nProfileOut, 3);
    EXPECT_EQ(saved.profileOutCodes[2], 3);
    EXPECT_EQ(saved.outputSwitches[2], 1);
}

TEST_F(ExpDataSheetTest, EmptiedDepthGridWritesTheHorizonDepthsAndReadsThemBack)
{
    m_dir.write("expdata.dat", Golden("layeronly.dat"));
    {
        ExpDataSheet sheet("Experimental Data", nullptr, 0, m_dir.path());
        ASSERT_TRUE(sheet.InitForTest());
        CSpreadSheet3* grid = sheet.m_horizonOut.GetGrid();
        ClearRows(*grid, 1, 3);
        sheet.PressButton(PSBTN_OK);
        ASSERT_TRUE(sheet.IsEnded());
    }
    EXPECT_EQ(m_dir.read("expdata.dat"), Expected("layeronly.dat", "30 60 120 ", m_dir.path()));
    ExpDataSheet again("Experimental Data", nullptr, 0, m_dir.path());
    ASSERT_TRUE(again.InitForTest());
    EXPECT_EQ(DepthCells(again), (std::vector<std::string>{"30.00", "60.00", "120.00"}));
}

TEST_F(ExpDataSheetTest, OrderErrorsWarnThenAskAndNoKeepsEditing)
{
    m_dir.write("expdata.dat", Golden("layeronly.dat"));
    ExpDataSheet sheet("Experimental Data", nullptr, 0, m_dir.path());
    ASSERT_TRUE(sheet.InitForTest());
    CSpreadSheet3* grid = sheet.m_horizonOut.GetGrid();
    ASSERT_TRUE(grid->EditCell(1, 1, "10"));
    ASSERT_TRUE(grid->EditCell(1, 2, "30"));
    ASSERT_TRUE(grid->EditCell(1, 3, "20"));
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Row 2 (value: 30) is greater than row 3 (value: 20)")
            .expectMessage(IDNO, "Continue with exit?");
        sheet.PressButton(PSBTN_OK);
        EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONWARNING));
        EXPECT_EQ(script.messages().at(1).style, unsigned(MB_YESNO | MB_ICONWARNING));
    }
    EXPECT_FALSE(sheet.IsEnded());
    EXPECT_EQ(m_dir.read("expdata.dat"), Golden("layeronly.dat"));
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Row 2").expectMessage(IDYES, "Continue with exit?");
        sheet.PressButton(PSBTN_OK);
    }
    EXPECT_TRUE(sheet.IsEnded());
    EXPECT_EQ(m_dir.read("expdata.dat"), Expected("layeronly.dat", "10.00 30.00 20.00 ", m_dir.path()));
}

TEST_F(ExpDataSheetTest, CancelWritesNothing)
{
    m_dir.write("expdata.dat", Golden("layeronly.dat"));
    ExpDataSheet sheet("Experimental Data", nullptr, 0, m_dir.path());
    ASSERT_TRUE(sheet.InitForTest());
    ASSERT_TRUE(sheet.m_horizonOut.GetGrid()->EditCell(1, 1, "5"));
    sheet.PressButton(PSBTN_CANCEL);
    EXPECT_TRUE(sheet.IsEnded());
    EXPECT_EQ(sheet.GetResult(), IDCANCEL);
    EXPECT_EQ(m_dir.read("expdata.dat"), Golden("layeronly.dat"));
    EXPECT_FALSE(nivor::PathExists(m_dir.file("qvzzzz.003")));
}

TEST_F(ExpDataSheetTest, AFailedReplaceIsReportedAndTheSheetStaysOpen)
{
    // A previous save could not replace "expdata.dat": its data wait in "expdata.tmp".
    m_dir.write("expdata.tmp", Golden("layeronly.dat"));
    std::filesystem::create_directory(m_dir.file("expdata.dat"));
    ExpDataSheet sheet("Experimental Data", nullptr, 0, m_dir.path());
    ASSERT_TRUE(sheet.InitForTest());
    EXPECT_EQ(ListItems(sheet), (std::vector<std::string>{"Soil Wat. Content"}));
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Unable to replace");
    sheet.PressButton(PSBTN_OK);
    EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_FALSE(sheet.IsEnded());
    EXPECT_EQ(m_dir.read("expdata.tmp"), Expected("layeronly.dat", "30.00 60.00 120.00 ", m_dir.path()));
}
