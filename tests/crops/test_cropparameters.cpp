// The crop parameters dialog over the selected crops: defaults, locked rows
// of non-generic crops, the leaf-water-potential check, and what the record
// then gives the engine.

#include "crops/cropparameters.h"
#include "crops/cropselection.h"
#include "crops/cropselectionfiles.h"
#include "crops/fuzz/croplistsfuzzharness.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/engineinputwriter.h"
#include "shared/fileops.h"
#include "shared/scenariostate.h"
#include "shared/store.h"

#include "corpusreplay.h"
#include "cropselectionfixture.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"

#include <cstring>
#include <memory>

namespace {

// The dialog works directly on the fixture's masterm record, so a test prepares the record and
// m_crops, calls Open, and later reads the results back from the same record.
class CropParametersTest : public CropFoldersTest {
protected:
    std::unique_ptr<CCropParameters> Open()
    {
        auto dlg = std::make_unique<CCropParameters>(m_records->masterm, m_crops);
        EXPECT_TRUE(dlg->InitForTest());
        return dlg;
    }

    // Entries are the id, two spaces and the name, each closed by a tab. Set it before Open, since
    // the dialog's columns come from it.
    std::string m_crops; // the selected crops the dialog is given
};

// Grid column 1 is the generic crop 0001, column 2 the DSSAT crop 7000. The blanks before the last
// tab belong to the cultivar's name.
const char* const kGenericAndDssat = "0001  CORN (MAIZE)\t7000  maize PC0001 2500-2600 GDD    \t";

} // namespace

TEST_F(CropParametersTest, GenericCropsShowEveryRowOthersOnlyTheirOwnInGrey)
{
    m_crops = kGenericAndDssat;
    // Record arrays count crops from 0 and grid columns from 1, so index 1 is column 2, the DSSAT
    // crop.
    m_records->masterm.cnup1[1] = 3; // a DSSAT crop's generic value does not survive OK
    auto dlg = Open();
    GridCore& g = dlg->Grid().Core();
    ASSERT_EQ(g.maxCols(), 2);
    EXPECT_EQ(g.value(1, 1), "0001  CORN (MAIZE)");
    EXPECT_TRUE(g.isLocked(2, 1));
    EXPECT_EQ(g.rowHeader(15), "Critical Leaf Water Potential (-100m...-300m) ");
    struct Row {
        int row;
        const char* generic;
        const char* other; // "" = empty and locked
    };
    // The record holds zeros for these values, so the cells show the dialog's defaults, in the
    // number of decimals of each row: 5.50 in row 2, 0.00080 in row 19.
    const Row rows[] = {{2, "5.50", ""},         {5, "85000.00", ""},   {9, "200", "200"},     {12, "0.00", ""},
                        {13, "0.00", "0.00"},    {15, "-100.00", "-100.00"}, {17, "100000.00", "100000.00"},
                        {19, "0.00080", "0.00080"}, {22, "0.00", "0.00"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(g.displayText(1, r.row), r.generic);
        EXPECT_FALSE(g.isLocked(1, r.row));
        EXPECT_EQ(g.displayText(2, r.row), r.other);
        // Lock and colour go together: a cell that has no meaning for the crop is empty, locked
        // and grey, any other is white and open.
        EXPECT_EQ(g.isLocked(2, r.row), std::string(r.other).empty());
        EXPECT_EQ(g.backColor(2, r.row), std::string(r.other).empty() ? 0xD0D0D0u : 0xFFFFFFu);
    }
    // Defaults are shown, and reach the record only with an OK after an edit.
    EXPECT_EQ(m_records->masterm.cnup1[0], 0.0f);
    EXPECT_EQ(m_records->masterm.rst[1], 0.0f);

    ASSERT_TRUE(g.commitEdit(1, 3, "0.123456")); // typed: stored to the row's decimals
    dlg->GetDlgItemAs<CButton>(IDOK)->Click();
    ASSERT_EQ(dlg->GetResult(), IDOK);
    EXPECT_FLOAT_EQ(m_records->masterm.alpha[0], 0.12f);
    // The one edit in row 3 makes OK store the untouched defaults too, even those of the second
    // crop, where nothing was typed.
    EXPECT_FLOAT_EQ(m_records->masterm.cnup1[0], 5.5f);
    EXPECT_FLOAT_EQ(m_records->masterm.rst[1], 200);
    // Here the parameter is the first index and the crop the second, so [1][1] is the second
    // crop's value from row 19.
    EXPECT_FLOAT_EQ(m_records->masterm.cropPhosphorusParams[1][1], 0.0008f);
    CMasterm& m = m_records->masterm;
    // Fields that only a generic crop has end as zero for the second crop, which also wipes the 3
    // put into cnup1[1] before opening.
    for (float* field : {m.cnup1, m.alpha, m.clbase, m.rdx, m.sufndx, m.efflux, m.wsi})
        EXPECT_EQ(field[1], 0.0f);
    EXPECT_FLOAT_EQ(m_records->masterm.cropCanopyParams[2][1], -100);
}

TEST_F(CropParametersTest, CancelAndOkWithoutAnEditLeaveTheZerosTheDefaultsStandIn)
{
    m_crops = kGenericAndDssat;
    // Both rounds share one record, so a value wrongly stored by the Cancel round would also show
    // up in the OK round.
    for (int button : {IDCANCEL, IDOK}) {
        auto dlg = Open();
        // Only the Cancel round changes a cell. With a change in the OK round, OK would rightly
        // store it together with the defaults.
        if (button == IDCANCEL)
            dlg->Grid().Core().setValue(1, 2, "7");
        dlg->GetDlgItemAs<CButton>(button)->Click();
        EXPECT_EQ(dlg->GetResult(), button);
        EXPECT_EQ(m_records->masterm.cnup1[0], 0.0f) << button;
        EXPECT_EQ(m_records->masterm.cropCanopyParams[2][1], 0.0f) << button;
    }
}

TEST_F(CropParametersTest, ANonNegativeLeafWaterPotentialStoresNothing)
{
    m_crops = kGenericAndDssat;
    auto dlg = Open();
    GridCore& g = dlg->Grid().Core();
    g.setValue(1, 2, "7");
    // Zero is the limit case: the potential has to be below it. The good 7 stands in an earlier
    // column than the bad value, so the test would notice a store that ran column by column before
    // the check was finished.
    g.setValue(2, 15, "0");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Error!\nLeaf Water Potential Must Be Negative\nSet to -100");
        dlg->GetDlgItemAs<CButton>(IDOK)->Click();
        EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
    }
    EXPECT_FALSE(dlg->IsEnded());
    EXPECT_EQ(g.displayText(2, 15), "-100.00");
    EXPECT_EQ(m_records->masterm.cnup1[0], 0.0f); // the first crop's edit waits for a good OK
    // The refusal itself put -100 into the bad cell, so a second OK passes without another edit
    // and now stores the waiting 7 as well.
    dlg->GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_EQ(dlg->GetResult(), IDOK);
    EXPECT_FLOAT_EQ(m_records->masterm.cnup1[0], 7);
    EXPECT_FLOAT_EQ(m_records->masterm.cropCanopyParams[2][1], -100);
}

TEST_F(CropParametersTest, ShowsAtMostTenCropsAndNoneWithoutASelection)
{
    // Eleven entries are one more than the dialog has columns for; the last gets no column and
    // opening still succeeds.
    for (int i = 0; i < 11; ++i)
        m_crops += "0001  CORN\t";
    EXPECT_EQ(Open()->Grid().Core().maxCols(), 10);
    // An empty list gives a grid without columns, and OK must still close the dialog.
    m_crops.clear();
    auto dlg = Open();
    EXPECT_EQ(dlg->Grid().Core().maxCols(), 0);
    dlg->GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_EQ(dlg->GetResult(), IDOK);
}

TEST_F(CropParametersTest, TheChosenCropsReachTheEngineInput)
{
    // The shipped default scenario, with a generic and a DSSAT crop chosen on
    // the page and their parameters confirmed in the dialog.
    for (const char* name : {"qvzzzz.000", "qvzzzz.001", "qvzzzz.002", "qvzzzz.004", "qvdatcomments.dat", "qvinit.dat"})
        dir.write(std::string("scen/") + name, Shipped(name));
    ASSERT_TRUE(LoadStore(m_records->masterm, Scen("")).ok);
    // Clears what the loaded scenario holds for this one parameter. The other parameters keep
    // their loaded values, which the dialog shows in place of defaults.
    std::memset(&m_records->masterm.cnup1, 0, sizeof m_records->masterm.cnup1);
    // The page reads the selection when it opens, so the file has to be there before the page is
    // made.
    WriteScen(kCropSelectionFile, "2\n0001  CORN (MAIZE)\n7000  maize PC0001 2500-2600 GDD    \n");
    ScenarioState state;
    state.install = Dirs();
    auto page = std::make_unique<CCropSelection>(*m_records, dir.file("scen"), state);
    ASSERT_TRUE(page->InitForTest());
    {
        // The click below runs the dialog modally and returns only after it has ended, so the hook
        // must be in place first to edit and confirm it.
        ModalHookScope hook([](CDialog& dlg) {
            // One edit: the defaults shown beside it are confirmed with it.
            ASSERT_TRUE(static_cast<CCropParameters&>(dlg).Grid().Core().commitEdit(1, 2, "5.6"));
            dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        });
        page->GetDlgItemAs<CButton>(CCropSelection::IDC_CROP_PARAMETERS)->Click();
    }
    // The order matters: Apply puts the selection into the record, SaveStore writes the record
    // into the scenario folder, and the engine input is then built from that folder alone.
    ASSERT_TRUE(page->OnApply());
    ASSERT_TRUE(SaveStore(m_records->masterm, Scen("")).ok);
    ASSERT_TRUE(WriteEngineInputFiles(Scen(""), Scen("")).ok);
    const std::string text = ReadScen("newout.dat");
    const std::size_t crops = text.find("= 18 CROPS");
    const std::size_t next = text.find("= 20", crops);
    ASSERT_NE(crops, std::string::npos);
    ASSERT_NE(next, std::string::npos);
    std::string sections;
    // Heading lines contain '=' and are dropped, so the comparison covers just the count, the crop
    // lines and the parameter lines.
    for (const std::string& line : nivor::SplitLines(text.substr(crops, next - crops)))
        if (line.find('=') == std::string::npos)
            sections += line + "\n";
    // The first crop keeps loaded values such as -150.0, beside the typed 5.6. The second shows
    // defaults such as -100.0 and 100000.0, and 0.0 where a parameter belongs to generic crops
    // only.
    EXPECT_EQ(sections, "2\n"
                        "0001  CORN (MAIZE)\n"
                        "7000  maize PC0001 2500-2600 GDD    \n"
                        "5.6  0.3  50.0  75000.0  0.6  0.45  1.5  100.0  0.95  1.0  0.5  1.0  7.0  -150.0  5.0  2.0  "
                        "0.024  0.0008  0.016  10.0  0.0  \n"
                        "0.0  0.0  0.0  0.0  0.0  0.0  0.0  200.0  0.0  0.0  0.0  0.0  7.0  -100.0  5.0  100000.0  "
                        "0.024  0.0008  0.016  10.0  0.0  \n");
}

TEST(CropListCorpus, EveryInputLoadsIntoCleanEntries)
{
    // Uses the fuzz harness's own check, so an input is judged here by the same rules as in a
    // fuzzing run.
    ReplayCorpus("crops/croplists-corpus", crops::CheckCropListLoaders);
}

TEST_F(CropParametersTest, OkWithoutAnEditKeepsValuesWithMorePlacesThanShown)
{
    m_crops = kGenericAndDssat;
    m_records->masterm.alpha[0] = 0.123456f;
    m_records->masterm.cnup1[0] = 5.55555f;
    m_records->masterm.convla[0] = 0.0100000035f; // eight digits do not give it back
    auto dlg = Open();
    EXPECT_EQ(dlg->Grid().Core().displayText(1, 3), "0.12");
    // Taken after the dialog has opened, so the byte comparison below covers what OK does, over
    // the whole record and not just the three values set above.
    const CMasterm opened = m_records->masterm;
    dlg->GetDlgItemAs<CButton>(IDOK)->Click();
    ASSERT_EQ(dlg->GetResult(), IDOK);
    EXPECT_EQ(m_records->masterm.alpha[0], 0.123456f);
    EXPECT_EQ(m_records->masterm.cnup1[0], 5.55555f);
    EXPECT_EQ(std::memcmp(&m_records->masterm, &opened, sizeof opened), 0);
}
