#include "crops/qckcropedit.h"

#include "layoutchecks.h"
#include "platform/spreadsheet3.h"
#include "scripted_prompter.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class QuickPlantEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(nivor::MakeDirectory(dir.file("db")).ok);
        ASSERT_TRUE(nivor::CopyOneFile(std::string(NIVOR_SOURCE_DIR) + "/data/QckPlntInfo.qvq",
                                       dir.file("db/QckPlntInfo.qvq"), false).ok);
    }
    std::unique_ptr<CQckCropEdit> Open(bool addMode = false)
    {
        auto dlg = std::make_unique<CQckCropEdit>(kQckPlantEdit, dir.path(), dir.file("db"), addMode);
        EXPECT_TRUE(dlg->InitForTest());
        return dlg;
    }
    TempDir dir;
};

const char* const kTwoCrops = "= quick plants\n2\n9002  Spinach\n9123  Kept As Is\n= values\n"
                              "  50  110  30  3.5  600  14  0  35  350  20  0  2.5  0  0.65  \n"
                              "  70  1.5  2  3  4  5  6  7  \n";

} // namespace

TEST_F(QuickPlantEditorTest, TwoCropsRoundTripAndAnUnknownIdKeepsItsEntry)
{
    dir.write("qckplnt.dat", kTwoCrops);
    auto dlg = Open();
    GridCore& g = dlg->Grid().Core();
    EXPECT_EQ(g.displayText(1, 1), "9002  Spinach");
    EXPECT_EQ(g.displayText(1, 2), "9123  Kept As Is");
    EXPECT_EQ(g.value(10, 2), "0");  // columns 10 to 15 take the defaults
    EXPECT_EQ(g.value(11, 2), "50");
    EXPECT_EQ(g.value(13, 2), "4");
    EXPECT_EQ(g.value(15, 2), "0.7");
    dlg->GetDlgItemAs<CButton>(IDOK)->Click();
    ASSERT_EQ(dlg->GetResult(), IDOK);
    EXPECT_EQ(dir.read("qckplnt.dat"), "= quick plants\n2\n9002  Spinach\n9123  Kept As Is\n= values\n"
                                       "  50  110  30  3.5  600  14  0  35  350  20  0  2.5  0  0.65  \n"
                                       "  70  1.5  2  3  4  5  6  7  0  50  0  4  0  0.7  \n");
}

TEST_F(QuickPlantEditorTest, PresetFillsTheRowAndAddNeedsAFilledLastRow)
{
    auto dlg = Open(true);
    CSpreadSheet3& grid = dlg->Grid();
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "You must fill the last plant in the list\nbefore adding a new plant");
        dlg->GetDlgItemAs<CButton>(kQckPlantEdit.addId)->Click();
    }
    EXPECT_EQ(grid.GetMaxRows(), 1);
    ASSERT_TRUE(grid.EditCell(1, 1, "9003  Sweet Corn"));
    EXPECT_EQ(grid.Core().value(2, 1), "90");
    EXPECT_EQ(grid.Core().value(4, 1), "220");
    dlg->GetDlgItemAs<CButton>(kQckPlantEdit.addId)->Click();
    EXPECT_EQ(grid.GetMaxRows(), 2);
}

TEST_F(QuickPlantEditorTest, DeletingEveryRowRemovesTheFileAndTheNameListEntries)
{
    dir.write("qckplnt.dat", "= h\n1\n9002  Spinach\n= v\n  50  1  2  3  4  5  6  7  \n");
    dir.write("plname.qvq", "3\n0001  CORN (MAIZE)\n9002  Spinach\n9500  Apple\n");
    auto dlg = Open();
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "You must first select which quick plants to delete");
        dlg->GetDlgItemAs<CButton>(kQckPlantEdit.deleteId)->Click();
    }
    dlg->Grid().SetSelection(-1, 1, -1, 1);
    ScriptedPrompter script;
    script.expectMessage(IDYES, "Deleting the last plant will\nremove quickplant from this scenario");
    dlg->GetDlgItemAs<CButton>(kQckPlantEdit.deleteId)->Click();
    EXPECT_EQ(dlg->GetResult(), IDCANCEL);
    EXPECT_FALSE(nivor::PathExists(dir.file("qckplnt.dat")));
    EXPECT_EQ(dir.read("plname.qvq"), "1\n0001  CORN (MAIZE)\n");
}

TEST_F(QuickPlantEditorTest, AFailedWriteKeepsTheEditorOpen)
{
    dir.write("qckplnt.dat", kTwoCrops);
    ASSERT_TRUE(nivor::MakeDirectory(dir.file("missing")).ok);
    CQckCropEdit dlg(kQckPlantEdit, dir.file("missing/nowhere"), dir.file("db"), true);
    ASSERT_TRUE(dlg.InitForTest());
    ASSERT_TRUE(dlg.Grid().EditCell(1, 1, "9001  Lettuce"));
    ScriptedPrompter script;
    script.expectMessage(IDOK, "The quick crops were not saved");
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_FALSE(dlg.IsEnded());
}

TEST_F(QuickPlantEditorTest, EveryColumnAndItsWholeTitleIsShown)
{
    for (const QuickEditorKind* kind : {&kQckPlantEdit, &kQckTreeEdit}) {
        CQckCropEdit dlg(*kind, dir.path(), dir.file("db"), true);
        ASSERT_TRUE(dlg.InitForTest());
        ExpectHeaderTitlesFit(dlg.Grid());
        ExpectColumnsVisible(dlg.Grid());
    }
}
