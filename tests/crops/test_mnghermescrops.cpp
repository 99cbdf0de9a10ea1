/*
 * Drives the HERMES crop manager dialog and its development phase dialog through their controls,
 * and checks what they show and what they store. The fixture gives each test a database folder
 * with the source tree's HERMES.dat and an empty scenario folder. A test writes a scenario file if
 * it needs one, opens the dialog, edits, presses OK, then parses the saved file or compares its
 * bytes. Messages are answered by a ScriptedPrompter, which must exist before the step that raises
 * them. The phase dialog works on a crop in memory, so its tests compare that crop after OK.
 */
#include "crops/hermesphases.h"
#include "crops/mnghermescrops.h"

#include "layoutchecks.h"
#include "modalhookscope.h"
#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "platform/gridcontrol.h"
#include "platform/spreadsheet3.h"
#include "scripted_prompter.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "tempdir.h"

#include <QTabBar>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using M = CMngHERMESCrops;

namespace {

// EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
// returning void. A failed read is recorded and the caller still goes on with whatever is in
// bytes.
std::string DatabaseHermes()
{
    std::string bytes;
    EXPECT_TRUE(nivor::ReadFileBytes(std::string(NIVOR_SOURCE_DIR) + "/data/HERMES.dat", bytes).ok);
    return bytes;
}

// The scenario folder starts without a HERMES.dat, which is itself a tested state. A test that
// needs one has to write it before Open().
class HermesManagerTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a half built
    // folder pair.
    void SetUp() override
    {
        ASSERT_TRUE(nivor::MakeDirectory(dir.file("db")).ok);
        dir.write("db/HERMES.dat", DatabaseHermes());
        ASSERT_TRUE(nivor::MakeDirectory(dir.file("scn")).ok);
    }

    // The dialog reads the scenario folder during this call, so files written later are not what
    // it shows. Any message raised while opening needs its prompter set up beforehand.
    std::unique_ptr<M> Open()
    {
        auto dlg = std::make_unique<M>(dir.file("scn"), dir.file("db"));
        EXPECT_TRUE(dlg->InitForTest());
        return dlg;
    }

    static std::vector<std::string> Tabs(M& dlg)
    {
        std::vector<std::string> tabs;
        auto* t = dlg.GetDlgItemAs<CTabCtrl>(M::IDC_TAB);
        for (int i = 0; i < t->GetItemCount(); ++i)
            tabs.push_back(t->GetItemText(i));
        return tabs;
    }
    // Goes through the Qt tab bar so that its change signal reaches the dialog as it would for a
    // user. QTabBar sends no signal when the index is already current, so clicking the shown tab
    // does nothing.
    static void ClickTab(M& dlg, int index)
    {
        qobject_cast<QTabBar*>(dlg.GetDlgItem(M::IDC_TAB)->widget())->setCurrentIndex(index);
    }
    static void Press(M& dlg, int id) { dlg.GetDlgItemAs<CButton>(id)->Click(); }
    static bool Shown(M& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowVisible(); }
    // baseIndex is a position in the base crop list: 0 is the winter wheat WW1 and 2 is the blank
    // " NewCrop" entry. The added crop becomes the shown tab, which the tests rely on when they
    // edit fields straight afterwards.
    static void Add(M& dlg, int baseIndex)
    {
        dlg.GetDlgItemAs<CComboBox>(M::IDC_BASE)->SetCurSel(baseIndex);
        Press(dlg, M::IDC_ADD);
    }
    // Gives the entry the box displays, which can differ from the type held in the crop when that
    // type is not in the list.
    static std::string TypeShown(M& dlg)
    {
        auto* c = dlg.GetDlgItemAs<CComboBox>(M::IDC_TYPE);
        return c->GetLBText(c->GetCurSel());
    }

    // gtest builds a new fixture object for each test, so no test sees files left by another.
    TempDir dir;
};

} // namespace

TEST_F(HermesManagerTest, WithoutScenarioFileTheControlsHideAndNewCropHasTheDefaults)
{
    auto dlg = Open();
    EXPECT_TRUE(Tabs(*dlg).empty());
    EXPECT_EQ(dlg->GetDlgItemText(M::IDC_NOTE), "NIVOR (HERMES-SUCROS): No User Crops Defined! Add new crop above.");
    for (int id : M::CropControlIds())
        EXPECT_FALSE(Shown(*dlg, id)) << id;
    EXPECT_TRUE(Shown(*dlg, M::IDC_BASE));
    auto* base = dlg->GetDlgItemAs<CComboBox>(M::IDC_BASE);
    ASSERT_EQ(base->GetCount(), 3);
    EXPECT_EQ(base->GetLBText(0), "WH-Winter Wheat  WW1");
    EXPECT_EQ(base->GetLBText(2), " NewCrop");

    {
        // No base crop has been selected yet, so Add must answer with a message. The inner block
        // ends this prompter before the real Add below.
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Error!\nMust select base crop to add a new crop");
        Press(*dlg, M::IDC_ADD);
    }
    Add(*dlg, 2);
    // A title is the type without its "XX-" prefix, then a space and the name. Here nothing stands
    // before the space, although the type box further down already shows its first entry.
    EXPECT_EQ(Tabs(*dlg), std::vector<std::string>{" NewCrop"});
    EXPECT_TRUE(Shown(*dlg, M::IDC_PHASES));
    EXPECT_EQ(dlg->GetDlgItemText(M::IDC_NAME), "NewCrop");
    EXPECT_EQ(dlg->GetDlgItemText(M::IDC_PHASES), "10");
    EXPECT_EQ(dlg->GetDlgItemText(2413), "720");
    EXPECT_EQ(dlg->GetDlgItemText(2395), "100");
    EXPECT_EQ(dlg->GetDlgItemText(2268), "1");
    EXPECT_EQ(dlg->GetDlgItemText(2267), "25");
    EXPECT_EQ(dlg->GetDlgItemText(2269), "50");
    EXPECT_EQ(dlg->GetDlgItemText(2270), "6");
    EXPECT_EQ(dlg->GetDlgItemText(2388), "0");
    EXPECT_EQ(TypeShown(*dlg), "AA-Alfalfa ");
    EXPECT_EQ(dlg->IsDlgButtonChecked(1678), BST_UNCHECKED);
    EXPECT_EQ(dlg->GetDlgItemText(M::IDC_NOTE),
              "Note: changes are saved automatically. Save + exit changes will save permanently.");

    Press(*dlg, IDOK);
    EXPECT_EQ(dlg->GetResult(), IDOK);
    // Reading the file back shows what was really stored: the type displayed by the box has become
    // the crop's own type.
    std::vector<CHERMESCrop> saved;
    ASSERT_TRUE(CHermesCropFile().ReadCrops(dir.read("scn/HERMES.dat"), "HERMES.dat", saved).ok);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].m_strType, "AA-Alfalfa "); // the entry shown at its first save
    EXPECT_EQ(saved[0].m_strName, "NewCrop");
}

TEST_F(HermesManagerTest, CopiesAreIndependentAndSaveWritesThemInTabOrder)
{
    auto dlg = Open();
    Add(*dlg, 0);
    EXPECT_EQ(TypeShown(*dlg), "WH-Winter Wheat ");
    // The second copy is taken from the same base crop, so both tabs carry the same title until
    // one is renamed.
    Add(*dlg, 0);
    EXPECT_EQ(Tabs(*dlg), (std::vector<std::string>{"Winter Wheat  WW1", "Winter Wheat  WW1"}));
    dlg->SetDlgItemText(M::IDC_NAME, "WW2");
    // The edit notification is sent by hand, as typing would do, and the title is checked before
    // any tab change or save could have refreshed it.
    dlg->SendNotify(Notify::EditChange, M::IDC_NAME);
    EXPECT_EQ(Tabs(*dlg)[1], "Winter Wheat  WW2"); // retitled at once
    dlg->SetDlgItemText(2388, "55.5");
    // Leaving the tab stores its fields in the crop. The 55.5 must land in user crop 1 alone: tab
    // 0 still shows 40 and the base crop still holds 40. Both numbers are exact as floats, so
    // plain equality works.
    ClickTab(*dlg, 0);
    EXPECT_EQ(dlg->GetDlgItemText(2388), "40");
    EXPECT_EQ(dlg->UserCrops()[1].m_fCO2Assim, 55.5f);
    EXPECT_EQ(dlg->BaseCrops()[0].m_fCO2Assim, 40.0f);

    Press(*dlg, IDOK);
    ASSERT_EQ(dlg->GetResult(), IDOK);
    const std::string text = dir.read("scn/HERMES.dat");
    // The count comes first, then one line per crop in tab order, made of the type, a space and
    // the name in parentheses.
    EXPECT_NE(text.find("\r\n2\r\nWH-Winter Wheat  (WW1)\r\nWH-Winter Wheat  (WW2)\r\n"), std::string::npos);
    EXPECT_NE(text.find("= Partitioning at end of phase: other\r\n"), std::string::npos);
}

TEST_F(HermesManagerTest, AScenarioCropOfUnknownTypeShowsTheFirstEntryAndRemovingTheFirstOfThree)
{
    CHERMESCrop a, b, c;
    a.m_strType = "ZZ-Unknown ";
    a.m_strName = "A";
    b.m_strType = "MZ-Maize ";
    b.m_strName = "B";
    c.m_strType = "WH-Winter Wheat ";
    c.m_strName = "C";
    dir.write("scn/HERMES.dat", CHermesCropFile().WriteCrops(DatabaseHermes(), {a, b, c}));
    auto dlg = Open();
    EXPECT_EQ(Tabs(*dlg), (std::vector<std::string>{"Unknown  A", "Maize  B", "Winter Wheat  C"}));
    EXPECT_EQ(TypeShown(*dlg), "AA-Alfalfa ");
    ClickTab(*dlg, 2);
    EXPECT_EQ(TypeShown(*dlg), "WH-Winter Wheat ");
    // Removing A moves B to index 0 and C to index 1. The dialog then shows index 1, so the fields
    // belong to C and not to the crop that took the removed one's place.
    ClickTab(*dlg, 0);
    Press(*dlg, M::IDC_REMOVE);
    EXPECT_EQ(Tabs(*dlg), (std::vector<std::string>{"Maize  B", "Winter Wheat  C"}));
    EXPECT_EQ(dlg->CurrentCrop(), 1);
    EXPECT_EQ(dlg->GetDlgItemText(M::IDC_NAME), "C");
}

TEST_F(HermesManagerTest, RefusalsKeepTheDialogAndTheScenarioFile)
{
    dir.write("scn/HERMES.dat", CHermesCropFile().WriteCrops(DatabaseHermes(), {CHERMESCrop{}}));
    const std::string before = dir.read("scn/HERMES.dat");
    auto dlg = Open();
    struct Case {
        int id;
        const char* text;
        const char* message;
    };
    // A word in a number field, an empty number field, and parentheses in a name, which the file
    // itself encloses in parentheses.
    for (const Case& c : {Case{2389, "two", "Type of temperature dependency (C3 = 1/ C4 = 2)"},
                          Case{2270, "", "Maximum Daily N Uptake [kg-N/ha]"},
                          Case{M::IDC_NAME, "a(b)", "Crop Cultivar Name"}}) {
        // The old text is put back at the end of each round, so the next refusal can only come
        // from its own field. The refused text stays in the field until then, ready to be
        // corrected.
        const std::string old = dlg->GetDlgItemText(c.id);
        dlg->SetDlgItemText(c.id, c.text);
        ScriptedPrompter script;
        script.expectMessage(IDOK, c.message);
        Press(*dlg, IDOK);
        EXPECT_FALSE(dlg->IsEnded()) << c.message;
        EXPECT_EQ(dlg->GetDlgItemText(c.id), c.text);
        dlg->SetDlgItemText(c.id, old);
    }
    // Saving needs the database file for its layout, so deleting it makes the write fail after the
    // fields have passed. The edit that follows is needed because OK without a change does not
    // write.
    std::remove(dir.file("db/HERMES.dat").c_str());
    dlg->SetDlgItemText(2388, "12");
    {
        // The message names the file, the reason and what to do.
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Error opening database header file.\n" + dir.file("db/HERMES.dat") + ": ");
        Press(*dlg, IDOK);
        EXPECT_NE(script.messages().at(0).text.find("Restore it in the database folder and press Save and Exit "
                                                     "again; the scenario's HERMES.dat is left as it was."),
                  std::string::npos);
    }
    EXPECT_FALSE(dlg->IsEnded());
    EXPECT_EQ(dir.read("scn/HERMES.dat"), before);
}

TEST_F(HermesManagerTest, ADamagedScenarioFileIsReplacedOnlyWhenTheUserAgrees)
{
    // Both damaged texts come from the database file. The cut one stops in section 10 before
    // either of its two crop rows; the other has the right length but one number with a comma.
    const std::string db = DatabaseHermes();
    std::string cut;
    const std::vector<std::string> lines = nivor::SplitLines(db);
    for (std::size_t i = 0; i < 30; ++i)
        cut += lines[i] + "\r\n";
    std::string comma = db;
    comma.replace(comma.find(" 5.5 "), 5, " 5,5 ");
    struct Fixture {
        const char* name;
        std::string text;
        const char* problem;
    };
    const Fixture fixtures[] = {
        {"cut after 30 of 80 lines", cut, "HERMES.dat:30: the file ends in section 10, after 0 of its 2 lines"},
        {"decimal comma", comma, "HERMES.dat:7: section 2, start N in shoots: expected a number, found \"5,5\""},
    };
    // The ways to leave the dialog after a failed read: cancel, OK with nothing changed, and OK
    // after adding a crop with the question answered no or yes.
    enum class Step { Cancel, OkWithoutEdit, EditedNo, EditedYes };
    for (const Fixture& f : fixtures)
        for (Step step : {Step::Cancel, Step::OkWithoutEdit, Step::EditedNo, Step::EditedYes}) {
            SCOPED_TRACE(std::string(f.name) + ", step " + std::to_string(int(step)));
            // Written anew for each of the eight runs, since the yes step replaces it.
            dir.write("scn/HERMES.dat", f.text);
            // Has to stand before Open(), which reports the damaged file while the dialog is being
            // set up.
            ScriptedPrompter script;
            script.expectMessage(IDOK, f.problem);
            auto dlg = Open();
            EXPECT_NE(script.messages().at(0).text.find("\nHERMES.dat could not be read; saving a change asks "
                                                        "before replacing it."),
                      std::string::npos)
                << script.messages().at(0).text;
            EXPECT_TRUE(Tabs(*dlg).empty()) << "nothing half read is shown";
            // Only an edit leads to the question. Without one, OK closes the dialog and leaves the
            // damaged file as it is.
            if (step == Step::EditedNo || step == Step::EditedYes) {
                Add(*dlg, 0);
                script.expectMessage(step == Step::EditedYes ? IDYES : IDNO,
                                     "HERMES.dat could not be read and will be replaced by what is shown. "
                                     "Save anyway?");
            }
            Press(*dlg, step == Step::Cancel ? IDCANCEL : IDOK);
            if (step == Step::EditedYes) {
                EXPECT_EQ(dlg->GetResult(), IDOK);
                // The new file holds just the added crop; nothing from the damaged text is merged
                // in.
                std::vector<CHERMESCrop> saved;
                ASSERT_TRUE(CHermesCropFile().ReadCrops(dir.read("scn/HERMES.dat"), "HERMES.dat", saved).ok);
                ASSERT_EQ(saved.size(), 1u);
                EXPECT_EQ(saved[0].m_strName, "WW1");
                continue;
            }
            // Answering no returns to the dialog with the edit still open, while cancel and an
            // unedited OK both end it.
            EXPECT_EQ(dlg->IsEnded(), step != Step::EditedNo);
            if (step == Step::EditedNo) {
                EXPECT_NE(script.messages().back().style & MB_DEFBUTTON2, 0u) << "No is the default";
            }
            EXPECT_EQ(dir.read("scn/HERMES.dat"), f.text);
        }
}

TEST_F(HermesManagerTest, OkWithoutAnEditKeepsTheFileAndAnEditKeepsWhatWasNotEdited)
{
    // A type no entry begins with, a name longer than can be typed, and
    // values that need more than six digits.
    CHERMESCrop c;
    c.m_strType = "ZZ-Unknown ";
    c.m_strName = "LongName";
    c.m_fCO2Assim = 160.1234f;
    c.m_afInitWeight[0] = 0.123456789f;
    CHERMESCrop d = c;
    d.m_strName = "D";
    dir.write("scn/HERMES.dat", CHermesCropFile().WriteCrops(DatabaseHermes(), {c, d}));
    const std::string before = dir.read("scn/HERMES.dat");
    {
        auto dlg = Open();
        EXPECT_EQ(dlg->GetDlgItemText(2388), "160.1234");
        // Switching tabs there and back passes the fields through the crops. A value rounded on
        // the way, such as 160.1234 to 160.123, would count as a change and rewrite the file.
        ClickTab(*dlg, 1);
        ClickTab(*dlg, 0);
        Press(*dlg, IDOK);
        EXPECT_EQ(dlg->GetResult(), IDOK);
        EXPECT_EQ(dir.read("scn/HERMES.dat"), before);
    }
    auto dlg = Open();
    dlg->SetDlgItemText(2389, "2");
    Press(*dlg, IDOK);
    ASSERT_EQ(dlg->GetResult(), IDOK);
    std::vector<CHERMESCrop> expected, saved;
    // The expectation is parsed from the earlier file text, not taken from c and d, so both sides
    // have gone through the same number format. Only the edited field is then changed.
    ASSERT_TRUE(CHermesCropFile().ReadCrops(before, "HERMES.dat", expected).ok);
    ASSERT_TRUE(CHermesCropFile().ReadCrops(dir.read("scn/HERMES.dat"), "HERMES.dat", saved).ok);
    expected[0].m_nTempType = 2;
    EXPECT_EQ(saved, expected);
    // The type box can only show a listed entry, yet editing another field must not write that
    // entry over the unknown type.
    EXPECT_EQ(saved[0].m_strType, "ZZ-Unknown ");
    EXPECT_EQ(saved[0].m_strName, "LongName");
}

TEST(HermesPhases, GridsShowThePhaseCountAndOkTakesTheDataExtent)
{
    CHERMESCrop crop;
    // One column of two values, with the other lists empty. OK without an edit must keep this
    // shape instead of padding it to the ten rows shown.
    crop.m_vvPartitioning = {{1, 2}};
    {
        CHERMES_DevelopmentPhases dlg(&crop);
        ASSERT_TRUE(dlg.InitForTest());
        for (int id : {2352, 2353, 2354})
            EXPECT_EQ(GetGridControl(dlg, id)->GetMaxRows(), 10) << id;
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    }
    EXPECT_TRUE(crop.m_vTempSum.empty());
    EXPECT_EQ(crop.m_vvPartitioning, (std::vector<std::vector<float>>{{1, 2}}));
    EXPECT_TRUE(crop.m_vvDeathRate.empty());

    crop.m_vvPartitioning.clear();
    CHERMES_DevelopmentPhases dlg(&crop);
    ASSERT_TRUE(dlg.InitForTest());
    GridCore& phases = GetGridControl(dlg, 2352)->Core();
    // Each cell holds row * 100 + col, so a value tells where it came from: row 6, column 11 gives
    // 611, found later as the last growth stage. Filling six of ten rows makes the extent six.
    for (int row = 1; row <= 6; ++row)
        for (int col = 1; col <= 11; ++col)
            if (!(col == 3 && row == 6)) // an empty cell inside the extent reads 0
                phases.setValue(col, row, std::to_string(row * 100 + col));
    // setValue takes the column first, and the outer vector runs over columns. Cells (1, 1) and
    // (2, 3) span two columns of three rows, and the blanks between them read 0.
    GridCore& part = GetGridControl(dlg, 2353)->Core();
    part.setValue(1, 1, "0.5");
    part.setValue(2, 3, "0.25");
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_EQ(dlg.GetResult(), IDOK);
    for (int c = 0; c < kHermesPhaseLists; ++c)
        EXPECT_EQ(crop.PhaseList(c).size(), 6u) << c;
    EXPECT_EQ(crop.m_vVernalisation[5], 0.0f);
    EXPECT_EQ(crop.m_vGrowthStage[5], 611.0f);
    EXPECT_EQ(crop.m_vvPartitioning, (std::vector<std::vector<float>>{{0.5f, 0, 0}, {0, 0, 0.25f}}));
}

TEST(HermesPhases, AWordInACellIsRefusedAndTheCropKept)
{
    CHERMESCrop crop;
    crop.m_nPhases = 4;
    // Six values against a phase count of four: the grid shows four, and a refused OK must still
    // leave all six in the crop.
    crop.m_vTempSum = {1, 2, 3, 4, 5, 6};
    CHERMES_DevelopmentPhases dlg(&crop);
    ASSERT_TRUE(dlg.InitForTest());
    GridCore& phases = GetGridControl(dlg, 2352)->Core();
    EXPECT_EQ(phases.dataRowCount(), 4); // values past the phase count are not shown
    phases.setValue(2, 2, "warm");
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Base temperature in the phase, phase 2: ");
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_EQ(crop.m_vTempSum.size(), 6u);
}

TEST_F(HermesManagerTest, LabelsAndPhaseTitlesShowWhole)
{
    auto dlg = Open();
    // The crop's controls are hidden while there is no crop, so one is added before the labels are
    // measured.
    Add(*dlg, 1);
    ExpectLabelsClear(*dlg);
    ExpectHeaderTitlesFit(*GetGridControl(*dlg, M::IDC_GRID));

    CHERMESCrop crop;
    CHERMES_DevelopmentPhases phases(&crop);
    ASSERT_TRUE(phases.InitForTest());
    for (int id : {2352, 2353, 2354}) {
        ExpectHeaderTitlesFit(*GetGridControl(phases, id));
        ExpectColumnsVisible(*GetGridControl(phases, id));
    }
}
