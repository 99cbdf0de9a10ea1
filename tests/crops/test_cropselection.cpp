// The crop selection page over small scenario folders: its lists, the
// arrows and moves with their messages, Apply, and the editors it opens.

#include "crops/cropselection.h"
#include "crops/cropselectionfiles.h"
#include "crops/plgenfile.h"
#include "platform/controls_lists.h"
#include "shared/cmasterm.h"
#include "shared/scenariostate.h"
#include "shared/fileops.h"
#include "shared/recordutil.h"

#include "cropselectionfixture.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

using S = CCropSelection;

namespace {

// Old id lines: 7003 names its base crop in parentheses, 7004 none.
const char* const kOldGenericFile = "= generic crops\r\n4\r\n=     ++++\r\n0001  CORN (MAIZE)\r\n"
                                    "7003 mysweet (CORN test)\r\n1000  CORN (EARLY)\r\n7004 myline\r\n= 1\r\n";

// Runs the page on the fixture's folders. The lists are read when the page opens, so a test writes
// its scenario files before it calls Open, then works the controls by their ids.
class CropSelectionTest : public CropFoldersTest {
protected:
    // Each call builds a new page on the same record, folder and m_state, so a second call shows
    // what the first one left behind in the files.
    std::unique_ptr<S> Open()
    {
        auto page = std::make_unique<S>(*m_records, dir.file("scen"), m_state);
        EXPECT_TRUE(page->InitForTest());
        return page;
    }
    static std::vector<std::string> Items(const S& page, int id)
    {
        std::vector<std::string> items;
        const auto* list = page.GetDlgItemAs<CListBox>(id);
        for (int i = 0; i < list->GetCount(); ++i)
            items.push_back(list->GetText(i));
        return items;
    }
    // Adds to what is already selected in the list, so several calls build up a multiple
    // selection. The text must match a whole entry, with its trailing blanks. A missing entry ends
    // only this helper; the calling test goes on with the failure recorded.
    static void Select(S& page, int id, const std::string& text)
    {
        auto* list = page.GetDlgItemAs<CListBox>(id);
        const int i = list->FindStringExact(-1, text);
        ASSERT_GE(i, 0) << text;
        list->SetSel(i, true);
    }
    static void Click(S& page, int id) { page.GetDlgItemAs<CButton>(id)->Click(); }
    // The file OK would save with the store images ("" when none).
    std::string ToSave(const S& page) const
    {
        // Nothing is written here; the call only tells what would be saved. No file means the one
        // on disk already holds the list, which differs from an emptied selection: that one gives
        // "0\n".
        const std::vector<SideFile> files = CropSelectionToSave(dir.file("scen"), page.SelectedCrops());
        EXPECT_LE(files.size(), 1u);
        return files.empty() ? std::string() : files.front().bytes;
    }

    ScenarioState m_state; // the sheet's, on the fixture's installation

    void SetUp() override
    {
        CropFoldersTest::SetUp();
        // The page finds the database and start-up folders through the state, so they must be set
        // before any Open.
        m_state.install = Dirs();
    }

    // Two maize cultivars with the maize control file.
    void WriteMaizeCultivars()
    {
        WriteScen("mzcer040.cul", "*MAIZE GENOTYPE COEFFICIENTS\n!\n! P1\n!\n"
                                  "PC0001 2500-2600 GDD    IB0001 160.0 0.750 780.0 750.0 8.500 49.00 \n"
                                  "PC0002 2600-2650 GDD    IB0001 185.0 0.750 850.0 750.0 8.500 49.00 \n");
        // The first two letters tie the control file to mzcer040.cul. Without it the cultivars
        // would not be listed.
        WriteScen("mzdssat.qvx", Shipped("DSSAT/dssat.qvx"));
    }
};

} // namespace

TEST_F(CropSelectionTest, GenericListPutsCustomCropsFirstAndRewritesOldIdLinesOnce)
{
    WriteScen("plgen.dat", kOldGenericFile);
    auto page = Open();
    // Custom crops keep their order in the file (7003, 1000, 7004), and the base crop 0001, first
    // in the file, moves behind them.
    EXPECT_EQ(Items(*page, S::IDC_GENERIC),
              (std::vector<std::string>{"7003  CORN (MYSWEET CORN TEST)", "1000  CORN (EARLY)", "7004 MYLINE",
                                        "0001  CORN (MAIZE)"}));
    EXPECT_EQ(page->GetDlgItemText(S::IDC_GENERIC_EDITOR), "Edit Custom Generic Crop Parameters");
    // The base crop named in the parentheses moves to the front and the old name goes inside:
    // "mysweet (CORN test)" becomes "CORN (MYSWEET CORN TEST)". A line without a base crop is only
    // put in capitals. Comment lines, the other crops and the CR LF line ends stay as they were.
    const std::string upgraded = "= generic crops\r\n4\r\n=     ++++\r\n0001  CORN (MAIZE)\r\n"
                                 "7003  CORN (MYSWEET CORN TEST)\r\n1000  CORN (EARLY)\r\n7004 MYLINE\r\n= 1\r\n";
    EXPECT_EQ(ReadScen("plgen.dat"), upgraded);
    // In their new form the lines name their base crop second.
    EXPECT_FALSE(HasNonBaseCropName("7003  CORN (MYSWEET CORN TEST)"));
    // A second opening must find nothing left to rewrite; otherwise the names would change again
    // with each visit to the page.
    Open();
    EXPECT_EQ(ReadScen("plgen.dat"), upgraded);
    // A base crop is found without parentheses as well, and the new name then carries a CUSTCROP
    // number. The line without one is again only put in capitals.
    EXPECT_EQ(UpgradeGenericCropText("= h\n1\n=\n1000 sweet red corn\n1001 x\n"),
              "= h\n1\n=\n1000  CORN (SWEET CUSTCROP 1)\n1001 X\n");
}

TEST_F(CropSelectionTest, AScenarioWithoutAGenericFileGetsOneWithoutCrops)
{
    // Opening the page is what creates plgen.dat; nothing is clicked or applied.
    auto page = Open();
    EXPECT_TRUE(Items(*page, S::IDC_GENERIC).empty());
    EXPECT_EQ(page->GetDlgItemText(S::IDC_GENERIC_EDITOR), "Add Custom Generic Crop Parameters");
    // The new file reads as a crop file (the generic crop manager opens it)
    // with the database's comment lines.
    CropFile made, database;
    ASSERT_TRUE(ReadCropFile(Scen("plgen.dat"), made).ok);
    ASSERT_TRUE(ReadCropFile(dir.file("db/PLGEN.DAT"), database).ok);
    EXPECT_TRUE(made.crops.empty());
    EXPECT_EQ(made.header, database.header);
    // With its crops removed, the database's file is exactly what the new scenario file should
    // contain, so the two can be compared as text.
    database.crops.clear();
    EXPECT_EQ(ReadScen("plgen.dat"), FormatCropFile(database));
}

TEST_F(CropSelectionTest, CultivarsAreListedPerSpeciesCodeOfTheirFileWhenTheControlFileExists)
{
    WriteMaizeCultivars();
    // "ptsub040" holds the codes of potato and sunflower.
    WriteScen("ptsub040.cul", "*POTATO GENOTYPE COEFFICIENTS\n!\n@VAR#  VRNAME..........  ECO#    G2    G3\n"
                              "IB0001 MAJESTIC           IB0001 2000. 22.50 \n");
    // Two control files go with the one cultivar file, so its single line is listed twice, once as
    // potato and once as sunflower.
    WriteScen("ptdssat.qvx", "x");
    WriteScen("sudssat.qvx", "x");
    // No control file: not listed.
    WriteScen("sbgro040.cul", "*SOYBEAN GENOTYPE COEFFICIENTS\n!\nIB0001 BRAGG              IB0001 12.58 \n");
    auto page = Open();
    // The name keeps its padding, so the trailing blanks are part of an entry and have to be given
    // when one is selected.
    EXPECT_EQ(Items(*page, S::IDC_DSSAT),
              (std::vector<std::string>{"maize PC0001 2500-2600 GDD    ", "maize PC0002 2600-2650 GDD    ",
                                        "potato IB0001 MAJESTIC         ", "sunflower IB0001 MAJESTIC         "}));
    EXPECT_EQ(page->GetDlgItemText(S::IDC_DSSAT_EDITOR), "Edit DSSAT CSM Parameters");
}

TEST_F(CropSelectionTest, RightTakesGenericThenNumberedDssatThenNumberedHermesEntries)
{
    WriteScen("plgen.dat", Shipped("PLGEN.DAT"));
    WriteMaizeCultivars();
    WriteScen("HERMES.dat", Shipped("HERMES.dat"));
    // A selection that is already there, to show that the right arrow replaces it: 0004 is missing
    // from the result below.
    WriteScen(kCropSelectionFile, "1\n0004  WHEAT (WINTER WHEAT)\n");
    auto page = Open();
    EXPECT_EQ(Items(*page, S::IDC_HERMES), (std::vector<std::string>{"MZ-Maize  (MZ1)", "WH-Winter Wheat  (WW1)"}));
    EXPECT_EQ(page->GetDlgItemText(S::IDC_HERMES_EDITOR), "Edit HERMES Parameters");
    Select(*page, S::IDC_GENERIC, "0002  SOYBEAN (SOYBEAN)");
    Select(*page, S::IDC_DSSAT, "maize PC0001 2500-2600 GDD    ");
    Select(*page, S::IDC_DSSAT, "maize PC0002 2600-2650 GDD    ");
    Select(*page, S::IDC_HERMES, "WH-Winter Wheat  (WW1)");
    Click(*page, S::IDC_RIGHT);
    // Generic crops bring their own ids. DSSAT entries are numbered from 7000 and HERMES entries
    // from 9700, in the order they are taken and not by their place in the list.
    EXPECT_EQ(page->SelectedCrops(),
              (std::vector<std::string>{"0002  SOYBEAN (SOYBEAN)", "7000  maize PC0001 2500-2600 GDD    ",
                                        "7001  maize PC0002 2600-2650 GDD    ", "9700  WH-Winter Wheat  (WW1)"}));
    EXPECT_TRUE(page->IsModified());
    // The source lists are cleared after the move. If they were not, the next click would take the
    // same crops again along with the new choice.
    for (int id : {S::IDC_GENERIC, S::IDC_DSSAT, S::IDC_HERMES})
        EXPECT_EQ(page->GetDlgItemAs<CListBox>(id)->GetSelCount(), 0);
    // Alone, the second cultivar is 7000.
    Select(*page, S::IDC_DSSAT, "maize PC0002 2600-2650 GDD    ");
    Click(*page, S::IDC_RIGHT);
    EXPECT_EQ(page->SelectedCrops(), (std::vector<std::string>{"7000  maize PC0002 2600-2650 GDD    "}));
    // Nothing chosen: nothing happens.
    Click(*page, S::IDC_RIGHT);
    EXPECT_EQ(page->SelectedCrops().size(), 1u);
}

TEST_F(CropSelectionTest, PerennialsAskFirstAndOnlyTurfAndTreesAreTaken)
{
    // Lettuce has an id outside the turf and tree ranges. It gets into the combo box because it
    // stands in the tree file, which lets the test try to add it.
    WriteScen("qcktree.dat", "= trees\n2\n9501  Apple\n9001  Lettuce\n= values\n");
    WriteScen("qckturf.dat", "= turf\n=* 8001  Kentucky Bluegrass\n====\n5 5 1 90 40\n= c\n0\n");
    WriteScen(kCropSelectionFile, "1\n0001  CORN (MAIZE)\n");
    auto page = Open();
    auto* combo = page->GetDlgItemAs<CComboBox>(S::IDC_PERENNIALS);
    // The prompt line, one turf and the two entries of the tree file.
    ASSERT_EQ(combo->GetCount(), 4);
    EXPECT_EQ(combo->GetLBText(0), kSelectPerennial);
    EXPECT_EQ(page->GetDlgItemText(S::IDC_QUICK_TURF_EDITOR), "Edit Qckturf Parameters");
    EXPECT_EQ(page->GetDlgItemText(S::IDC_QUICK_TREE_EDITOR), "Edit QckTree Parameters");
    const auto choose = [&](const std::string& text) { combo->SetCurSel(combo->FindStringExact(-1, text)); };
    {
        ScriptedPrompter script;
        // Answering No leaves the selection alone and puts the combo box back on its prompt line.
        script.expectMessage(IDNO, "You have choosen a QuickTurf plant\nNo other crops can be grown at the same time.");
        choose("8001  Kentucky Bluegrass");
        Click(*page, S::IDC_RIGHT);
    }
    EXPECT_EQ(page->SelectedCrops(), (std::vector<std::string>{"0001  CORN (MAIZE)"}));
    EXPECT_EQ(combo->GetCurSel(), 0);
    // An id outside both ranges is never added, and nothing is asked.
    choose("9001  Lettuce");
    Click(*page, S::IDC_RIGHT);
    EXPECT_EQ(page->SelectedCrops().size(), 1u);
    {
        ScriptedPrompter script;
        // Answering Yes replaces the whole selection, since a perennial cannot share the field:
        // the corn is gone afterwards and only the apple is left.
        script.expectMessage(IDYES, "You have choosen a QuickTree plant");
        choose("9501  Apple");
        Click(*page, S::IDC_RIGHT);
        EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
    }
    EXPECT_EQ(page->SelectedCrops(), (std::vector<std::string>{"9501  Apple"}));
}

TEST_F(CropSelectionTest, TheTurfComesFromTheCropNameListWhenItsFileNamesNone)
{
    // This turf file gives no crop name, so the loader turns to plname.qvq and takes just the
    // entry with a turf id. Corn and lettuce are passed over, and the blanks after "Tall Fescue"
    // are trimmed.
    WriteScen("qckturf.dat", Shipped("qckturf.dat"));
    WriteScen("plname.qvq", "3\n0001  CORN (MAIZE)\n8002  Tall Fescue  \n9001  Lettuce\n");
    PerennialList list = LoadPerennials(Scen(""));
    EXPECT_EQ(list.entries, (std::vector<std::string>{"8002  Tall Fescue"}));
    EXPECT_FALSE(list.turfAdd);
    // There is no tree file in the folder, so the tree editor would add one.
    EXPECT_TRUE(list.treesAdd);
    EXPECT_TRUE(nivor::DeleteOneFile(Scen("plname.qvq")).ok);
    list = LoadPerennials(Scen(""));
    EXPECT_TRUE(list.entries.empty());
    // The turf file is still there, but with no name to be found anywhere the turf counts as not
    // yet added.
    EXPECT_TRUE(list.turfAdd);
}

TEST_F(CropSelectionTest, MovesTakeExactlyOneCropAndStopAtTheEnds)
{
    WriteScen(kCropSelectionFile, "3\n0001  A\n0002  B\n0003  C\n");
    auto page = Open();
    auto* list = page->GetDlgItemAs<CListBox>(S::IDC_SELECTED);
    struct Case {
        std::vector<int> selected;
        int button;
        const char* message;
    };
    // In turn: nothing selected, two selected, the first crop moved up and the last moved down.
    // Each gets its own message and leaves the page unmodified.
    const Case refused[] = {
        {{}, S::IDC_MOVE_UP, "Choose a crop to move"},
        {{0, 2}, S::IDC_MOVE_DOWN, "Can only move one crop at a time"},
        {{0}, S::IDC_MOVE_UP, "Cannot move the top crop up."},
        {{2}, S::IDC_MOVE_DOWN, "Cannot move the bottom crop down."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.message);
        // Index -1 stands for every entry, so this clears what the previous case selected.
        list->SetSel(-1, false);
        for (int i : c.selected)
            list->SetSel(i, true);
        ScriptedPrompter script;
        script.expectMessage(IDOK, c.message);
        Click(*page, c.button);
        EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
    }
    EXPECT_FALSE(page->IsModified());
    list->SetSel(-1, false);
    list->SetSel(0, true);
    // The selection travels with the crop, which is why two clicks in a row carry "0001  A" from
    // index 0 to index 2 without selecting it again.
    Click(*page, S::IDC_MOVE_DOWN);
    Click(*page, S::IDC_MOVE_DOWN);
    EXPECT_EQ(page->SelectedCrops(), (std::vector<std::string>{"0002  B", "0003  C", "0001  A"}));
    EXPECT_EQ(list->GetSelItems(), (std::vector<int>{2}));
    EXPECT_TRUE(page->IsModified());
    // Takes out the selected crop only, here the one just moved to the end; Reset below empties
    // the whole list.
    Click(*page, S::IDC_LEFT);
    EXPECT_EQ(page->SelectedCrops().size(), 2u);
    Click(*page, S::IDC_RESET);
    EXPECT_TRUE(page->SelectedCrops().empty());
}

// Apply changes only the sheet's copies; the file is saved with the store
// images on OK (the sheet's opener), so a Cancel after it leaves the file.
TEST_F(CropSelectionTest, ApplyTakesTheListIntoTheSheetsRecordAndStateOnly)
{
    // Longer than the 32 characters the record keeps of a name, so the cut can be seen.
    const std::string longName(40, 'n');
    const std::string file = "3\n1000  " + longName + "\n12\n7000  maize IB0001\n";
    WriteScen(kCropSelectionFile, file);
    auto page = Open();
    // Opening the page already fills the sheet's state from the file, with names in full length
    // and a tab after each entry.
    EXPECT_EQ(m_state.selectedCrops, "1000  " + longName + "\t12\t7000  maize IB0001\t");
    ASSERT_TRUE(page->OnApply());
    const CMasterm& m = m_records->masterm;
    EXPECT_EQ(m.npl, 3);
    // The short line "12" still gives its number, though it is too short to give a name.
    EXPECT_EQ(std::vector<int>(m.inxpl, m.inxpl + 3), (std::vector<int>{1000, 12, 7000}));
    EXPECT_EQ(RecordText(m.cropName[0]), std::string(32, 'n')); // cut in the record only
    EXPECT_EQ(RecordText(m.cropName[1]), "");                   // shorter than seven characters
    EXPECT_EQ(RecordText(m.cropName[2]), "maize IB0001");
    EXPECT_EQ(ToSave(*page), "") << "the file holds this list already";

    Click(*page, S::IDC_RESET);
    ASSERT_TRUE(page->OnApply());
    EXPECT_EQ(m_records->masterm.npl, 0);
    EXPECT_EQ(m_state.selectedCrops, "");
    EXPECT_EQ(ReadScen(kCropSelectionFile), file);
    // An emptied list is a change to save: it is written as a count of zero, and until then the
    // file keeps its three crops.
    EXPECT_EQ(ToSave(*page), "0\n");
}

TEST_F(CropSelectionTest, AFileHoldingTheListIsNotSavedAgain)
{
    // As another program writes it: CR LF, a blank line.
    WriteScen(kCropSelectionFile, "2\r\n0001  CORN (MAIZE)\r\n\r\n7000  maize IB0001\r\n");
    auto page = Open();
    // The file is compared by the crops it holds, so other line ends or a blank line do not make
    // it count as changed.
    EXPECT_EQ(ToSave(*page), "");
    ASSERT_TRUE(page->OnApply());
    EXPECT_EQ(m_records->masterm.npl, 2);
    EXPECT_EQ(m_records->masterm.inxpl[1], 7000);

    // A count that does not match the lines is written anew.
    WriteScen(kCropSelectionFile, "3\n0001  CORN (MAIZE)\n7000  maize IB0001\n");
    // The file is read again at this point, not remembered from the opening. The page still holds
    // two crops, so the wrong count of 3 is enough to have it rewritten.
    EXPECT_EQ(ToSave(*page), "2\n0001  CORN (MAIZE)\n7000  maize IB0001\n");
}

TEST_F(CropSelectionTest, ApplyRefusesMoreThanTenCropsAndChangesNothing)
{
    // Values unlike those in the file, so a refused Apply that still touched the record would be
    // noticed.
    m_records->masterm.npl = 1;
    m_records->masterm.inxpl[0] = 1;
    SetRecordText(m_records->masterm.cropName[0], "CORN (MAIZE)");
    std::string eleven = "11\n";
    for (int i = 0; i < 11; ++i)
        eleven += "000" + std::to_string(i % 10) + "  crop\n";
    WriteScen(kCropSelectionFile, eleven);
    auto page = Open();
    // Opening has already put all eleven crops into the state; the refusal has to leave it as it
    // was then, not empty it.
    const std::string shown = m_state.selectedCrops;
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "At most 10 crops can be simulated at one time");
        EXPECT_FALSE(page->OnApply());
    }
    EXPECT_EQ(m_records->masterm.npl, 1);
    EXPECT_EQ(m_records->masterm.inxpl[0], 1);
    EXPECT_EQ(m_state.selectedCrops, shown);
    EXPECT_EQ(ReadScen(kCropSelectionFile), eleven);
}

TEST_F(CropSelectionTest, AScenarioWithoutASelectionFileStartsFromTheRecordsCrops)
{
    m_records->masterm.npl = 2;
    m_records->masterm.inxpl[0] = 1;
    m_records->masterm.inxpl[1] = 7000;
    SetRecordText(m_records->masterm.cropName[0], "CORN (MAIZE)");
    SetRecordText(m_records->masterm.cropName[1], "maize IB0001");
    auto page = Open();
    // Entries are rebuilt from the record's number and name: 1 and "CORN (MAIZE)" give "0001  CORN
    // (MAIZE)", with the number filled up to four digits.
    EXPECT_EQ(page->SelectedCrops(), (std::vector<std::string>{"0001  CORN (MAIZE)", "7000  maize IB0001"}));
    EXPECT_EQ(m_state.selectedCrops, "0001  CORN (MAIZE)\t7000  maize IB0001\t");
    ASSERT_TRUE(page->OnApply());
    EXPECT_EQ(m_records->masterm.npl, 2);
    // With no file on disk, even an unchanged list has to be saved.
    EXPECT_EQ(ToSave(*page), "2\n0001  CORN (MAIZE)\n7000  maize IB0001\n");
}

TEST_F(CropSelectionTest, EachEditorButtonOpensItsEditor)
{
    WriteScen("plgen.dat", Shipped("PLGEN.DAT"));
    auto page = Open();
    // Pairs each button with the id of the dialog it should open.
    const struct {
        int button;
        int dialog;
    } cases[] = {{S::IDC_CROP_PARAMETERS, 149}, {S::IDC_GENERIC_EDITOR, 368}, {S::IDC_DSSAT_EDITOR, 231},
                 {S::IDC_HERMES_EDITOR, 393},   {S::IDC_QUICK_PLANT_EDITOR, 210}, {S::IDC_QUICK_TURF_EDITOR, 213},
                 {S::IDC_QUICK_TREE_EDITOR, 258}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Set back to 0 for each button, so one that opens nothing cannot pass on the id left by
        // the button before it.
        int opened = 0;
        // Notes the dialog's id and cancels it at once, which lets the click return.
        ModalHookScope hook([&](CDialog& dlg) {
            opened = dlg.GetDlgId();
            dlg.EndDialog(IDCANCEL);
        });
        Click(*page, c.button);
        EXPECT_EQ(opened, c.dialog);
    }
}

TEST_F(CropSelectionTest, AQuickEditorInAddModeWorksOnTheTemplateAndLeavesNothingWhenCancelled)
{
    // The scenario has no qckplnt.dat, so the button offers to add one.
    auto page = Open();
    EXPECT_EQ(page->GetDlgItemText(S::IDC_QUICK_PLANT_EDITOR), "Add Qckplant Parameters");
    bool sawTemplate = false;
    {
        ModalHookScope hook([&](CDialog& dlg) {
            // Checked while the editor is open, because the copy of the template is in the
            // scenario folder only until the Cancel.
            sawTemplate = ReadScen("qckplnt.dat") == Shipped("qckplnt.dat");
            dlg.EndDialog(IDCANCEL);
        });
        Click(*page, S::IDC_QUICK_PLANT_EDITOR);
    }
    EXPECT_TRUE(sawTemplate);
    EXPECT_FALSE(nivor::PathExists(Scen("qckplnt.dat")));
    EXPECT_EQ(page->GetDlgItemText(S::IDC_QUICK_PLANT_EDITOR), "Add Qckplant Parameters");
    {
        // Ending with OK keeps the copied file even though nothing was edited, and the button's
        // text changes from Add to Edit.
        ModalHookScope hook([&](CDialog& dlg) { dlg.EndDialog(IDOK); });
        Click(*page, S::IDC_QUICK_PLANT_EDITOR);
    }
    EXPECT_TRUE(nivor::PathExists(Scen("qckplnt.dat")));
    EXPECT_EQ(page->GetDlgItemText(S::IDC_QUICK_PLANT_EDITOR), "Edit Qckplant Parameters");
}
