/*
 * Drives the calibration data-entry sheet, its tied-horizons dialog and the calibration wizard
 * without a user, and checks what reaches the settings record, the screen and the disk. Each test
 * gets its own temporary scenario and record set, builds a window on them, fills controls by their
 * numeric ids and then presses a button. Answers to message boxes are queued in a ScriptedPrompter
 * ahead of the action that raises them. Results are read back from the same records the window was
 * given. The StepDone flags run through several tests: some edits must clear them, while others,
 * and Cancel, must leave them set.
 */
#include "estimation/cultivarfile.h"
#include "estimation/pesteditsheet.h"
#include "estimation/pestwizard.h"
#include "estimation/tiedhorizonsdialog.h"
#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "estimationfixtures.h"
#include "layoutchecks.h"
#include "notifycapture.h"
#include "scripted_prompter.h"
#include "shared/cmasterp.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/scenariorecords.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class PestSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUpScenario needs made complete, so the set is moved out of it last. After that move
        // the fixture owns the records, and the local made and writer end with this method.
        EstimationRecords made;
        CPestFileWriter writer{made.pest, made.site};
        SetUpScenario(m_dir, made, writer);
        // The sheets edit records of their own: these, as the fixture made them.
        m_records = std::move(made.set);
        m_records->pest.Fit_macden = 0; // the fixture's count range does not hold the scenario's count
        // Steps start as done, so an edit that clears them shows as a change from 1 to 0. With
        // flags already at 0 the tests could not tell a clear from no effect.
        for (auto& step : m_records->pest.StepDone)
            step = 1;
    }

    // One flag that differs from 1 is enough for false, so a partial clear counts as not kept. It
    // relies on SetUp having set the flags to 1.
    bool StepsKept() const
    {
        for (auto step : m_records->pest.StepDone)
            if (step != 1)
                return false;
        return true;
    }

    // Members are destroyed in reverse order, so the folder object outlives the records and the
    // message capture.
    TempDir m_dir;
    NotifyCapture m_notes;
    std::unique_ptr<ScenarioRecords> m_records;
};

TEST_F(PestSheetTest, PlainOkKeepsStepsAndAShareChangeIsStored)
{
    CPEST_EditSheet sheet(*m_records, m_dir.path(), "PEST - Data Entry");
    ASSERT_TRUE(sheet.InitForTest());
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    // The three radio buttons count down: 2024 stands for share 2, 2025 for share 1 and 2026 for
    // share 0. Checking 2024 must therefore store 2.
    sheet.m_main->CheckRadioButton(2024, 2026, 2024);
    ScriptedPrompter script;
    ASSERT_TRUE(sheet.PressButton(PSBTN_OK));
    EXPECT_TRUE(sheet.IsEnded());
    EXPECT_EQ(sheet.GetResult(), IDOK);
    EXPECT_EQ(m_records->pest.CpuShare, 2);
    // The processor share does not affect the calibration files' steps, so changing it alone
    // leaves the flags at 1.
    EXPECT_TRUE(StepsKept());
}

TEST_F(PestSheetTest, ControlNumberChangeClearsStepsAndStoresPhimaccept)
{
    CPEST_EditSheet sheet(*m_records, m_dir.path(), "PEST - Data Entry");
    ASSERT_TRUE(sheet.InitForTest());
    sheet.m_main->SetDlgItemText(1665, "30");
    // The stored limit is derived from this field, not copied: 2.0 typed here comes back as a
    // PHIMACCEPT of 2.1.
    sheet.m_main->SetDlgItemText(1826, "2.0");
    ScriptedPrompter script;
    sheet.PressButton(PSBTN_OK);
    EXPECT_EQ(m_records->pest.NOPTMAX, 30);
    EXPECT_DOUBLE_EQ(m_records->pest.PHIMACCEPT, 2.1);
    // A changed control number invalidates the whole chain, so each flag is checked for 0 and not
    // just the first.
    for (auto step : m_records->pest.StepDone)
        EXPECT_EQ(step, 0);
}

TEST_F(PestSheetTest, RestoreDefaultsShowsTheDefaultShare)
{
    // Both values differ from the defaults, 0 for the share and 20 for NOPTMAX, so the restore has
    // something visible to change.
    m_records->pest.CpuShare = 1;
    m_records->pest.NOPTMAX = 77;
    CPEST_EditSheet sheet(*m_records, m_dir.path(), "PEST - Data Entry");
    ASSERT_TRUE(sheet.InitForTest());
    EXPECT_TRUE(sheet.m_main->IsDlgButtonChecked(2025));
    sheet.m_main->SendNotify(Notify::Clicked, 1966);
    EXPECT_EQ(m_records->pest.NOPTMAX, 20); // at once, even if the sheet is cancelled
    EXPECT_EQ(sheet.m_main->GetDlgItemText(1665), "20");
    EXPECT_FALSE(sheet.m_main->IsDlgButtonChecked(2025));
    // Default share 0 belongs to button 2026. The old button 2025 must also lose its mark, or the
    // group would show two choices.
    EXPECT_TRUE(sheet.m_main->IsDlgButtonChecked(2026));
    ScriptedPrompter script;
    sheet.PressButton(PSBTN_OK);
    EXPECT_EQ(m_records->pest.CpuShare, 0);
}

// One fitted range per range page that does not hold its value: the checks run
// in page order and the first Cancel keeps the sheet open on its page.
TEST_F(PestSheetTest, OkChecksStopAtTheFirstCancel)
{
    const int pages[] = {2, 3, 4, 5, 6, 7};
    // With cancelAt 4, pages 2 and 3 answer OK and page 4 answers Cancel: three messages, and page
    // 4 stays active. One record set serves all six passes, so each pass writes its ranges anew
    // and does not rely on what the previous sheet left.
    for (int cancelAt : pages) {
        SCOPED_TRACE(cancelAt);
        CPestSettings& s = m_records->pest;
        s.P1Lower[0] = s.P1Upper[0] = 0;             // cultivar: slot 1 P1 fitted, 0 to 0
        // Lower and upper are both 9, a range of no width that the layer's density does not lie
        // in.
        s.BulkDensityLower[0] = s.BulkDensityUpper[0] = 9; // soil, layer 1
        s.FitKsat = 0;
        s.exprLower = s.exprUpper = 0;               // water movement: express fraction
        s.FitLateralKsat = 0;
        s.FitWC3Bar = 1;                             // water capacity, layer 1
        s.WC3BarLower[0] = s.WC3BarUpper[0] = 0.9;
        m_records->masterp.halfssa[1] = 10;
        s.ssbhLower[1] = s.ssbhUpper[1] = 0;         // pesticide 2
        // 0.5 lies below the range 1 to 2 set next, which is what the nitrification check must
        // report.
        m_records->masterp.anit = 0.5f;
        s.nitriLower = 1, s.nitriUpper = 2;          // nutrients: nitrification
        s.Fit_sToi = s.Fit_efden2 = s.Fit_srp = 0;
        // Index 0 keeps the bad ranges set above. Layers 2 to 10 get 1.0 to 1.8 for bulk density
        // and 0.0 to 0.6 for 1/3 bar water, so the box expected on each soil page is the one for
        // layer 1.
        for (int i = 0; i < 10; ++i)
            if (i > 0)
                s.BulkDensityLower[i] = 1.0, s.BulkDensityUpper[i] = 1.8, s.WC3BarLower[i] = 0.0,
                s.WC3BarUpper[i] = 0.6;
        s.eliLower = 0, s.eliUpper = 2;
        CPEST_EditSheet sheet(*m_records, m_dir.path(), "PEST - Data Entry");
        ASSERT_TRUE(sheet.InitForTest());
        // Indexed by page - 2: page 2 takes the crop text at index 0, page 7 the nitrification
        // text at index 5. The order must match the pages array.
        static const char* texts[] = {"Error with crop #1", "Error with bulk density layer #1",
            "Error in Express Fraction ranges.", "Error with 1/3 bar layer #1", "Error with Pesticide #2",
            "Nitrification: Min and max ranges greater"};
        ScriptedPrompter script;
        // Queued before OK is pressed, since the checks raise their boxes during that call. Pages
        // after cancelAt get no entry, because the checks must not reach them.
        for (int page = 2; page <= cancelAt; ++page)
            script.expectMessage(page == cancelAt ? IDCANCEL : IDOK, texts[page - 2]);
        sheet.PressButton(PSBTN_OK);
        EXPECT_FALSE(sheet.IsEnded());
        EXPECT_EQ(sheet.GetActiveIndex(), cancelAt);
        EXPECT_EQ(script.messages().size(), size_t(cancelAt - 1));
        // The refused OK left the sheet open, so it is closed here before the next pass builds
        // another on the same records. The flags must survive both the refused OK and the Cancel.
        sheet.PressButton(PSBTN_CANCEL);
        EXPECT_TRUE(StepsKept());
    }
}

TEST_F(PestSheetTest, CultivarPageOpensOnTheCalibratedCrops)
{
    CPEST_EditSheet sheet(*m_records, m_dir.path(), "PEST - Data Entry");
    ASSERT_TRUE(sheet.InitForTest());
    CPEST_Edit_Cultivar& page = *sheet.m_cultivar;
    // Three calibrated crops and the trailing "Add Crop" tab make four.
    ASSERT_EQ(page.TabCount(), 4);
    EXPECT_EQ(page.TabLabel(3), "Add Crop");
    // The initial values come from the cultivar files.
    EXPECT_DOUBLE_EQ(m_records->pest.P1Initial[0], 160);
    EXPECT_EQ(page.GetDlgItemText(1059), "160");

    // Removing crop 2 of 3 moves crop 3 up and empties slot 3.
    sheet.SetActivePage(2);
    auto* tabs = page.GetDlgItemAs<CTabCtrl>(1948);
    // In MFC, SetCurSel changes the selection without notifying the parent, so the tab change is
    // sent by hand. The page then moves CurrentCrop to 1, the zero-based index of crop 2.
    tabs->SetCurSel(1);
    page.SendNotify(Notify::TabChanged, 1948);
    EXPECT_EQ(page.CurrentCrop, 1);
    ScriptedPrompter script;
    script.expectMessage(IDYES, "Warning! All parameter bounds for crop 2 will be lost.");
    page.SendNotify(Notify::Clicked, 1951);
    EXPECT_EQ(page.TabCount(), 3);
    // Index 1 now holds what was crop 3, its upper G2 bound of 900 and its list entry together. If
    // only one of them moved, the bounds would belong to the wrong cultivar.
    EXPECT_DOUBLE_EQ(page.m_slots.upper[kG2][1], 900);
    EXPECT_EQ(page.m_slots.listIndex[1], 1);
    EXPECT_FALSE(page.m_slots.HasBounds(2));
    // The removal was made in the page's slots. After OK the record must agree: two crops, with
    // 900 at index 1.
    sheet.PressButton(PSBTN_OK);
    EXPECT_EQ(m_records->pest.NumCalibratedCrops, 2);
    EXPECT_DOUBLE_EQ(m_records->pest.G2Upper[1], 900);
}

// The last entry of the Cultivar page's crop list that is a maize, or -1.
int MaizeEntry(CListBox& list)
{
    // The loop has no early exit, so a later match replaces an earlier one. Callers assert that
    // the result is at least 0 before using it as an index.
    int maize = -1;
    for (int i = 0; i < list.GetCount(); ++i)
        if (list.GetText(i).find("maize") != std::string::npos)
            maize = i;
    return maize;
}

// A crop whose cultivar file is missing or cannot be read: the box names
// the file, why, and what to do; its values stay at zero.
TEST_F(PestSheetTest, ACultivarFileThatCannotBeReadIsNamedWithTheReason)
{
    CPEST_EditSheet sheet(*m_records, m_dir.path(), "PEST - Data Entry");
    ASSERT_TRUE(sheet.InitForTest());
    CPEST_Edit_Cultivar& page = *sheet.m_cultivar;
    sheet.SetActivePage(2);
    auto* list = page.GetDlgItemAs<CListBox>(1667);
    ASSERT_NE(list, nullptr);
    const int maize = MaizeEntry(*list);
    ASSERT_GE(maize, 0);
    ScriptedPrompter script;
    EXPECT_TRUE(nivor::DeleteOneFile(m_dir.file("mzcer040.cul")).ok);
    script.expectMessage(IDOK, "Error: " + m_dir.file("mzcer040.cul") +
                                   " can not be found.\nSave the scenario's DSSAT cultivars (Crops) to write it.");
    list->SetCurSel(maize);
    // The handler is called directly, as SetCurSel raises no selection event in MFC. The selection
    // stays in place, so the second call below reads the same crop again.
    page.OnSelchangeCropList();
    // A folder under the file's name exists but cannot be read as a file. That takes the
    // read-error path instead of the not-found one tested just before.
    nivor::MakeDirectory(m_dir.file("mzcer040.cul"));
    script.expectMessage(IDOK, "Error: " + m_dir.file("mzcer040.cul") + ": read error\nCheck that the file can be read.");
    page.OnSelchangeCropList();
    EXPECT_EQ(page.GetDlgItemText(1059), "0");
}

// The cultivar's line is the one its code begins: a file where the code is
// only another line's ecotype, or begins two lines, is told and read not at all.
TEST_F(PestSheetTest, ACultivarWithoutALineOfItsOwnOrWithTwoIsTold)
{
    CPEST_EditSheet sheet(*m_records, m_dir.path(), "PEST - Data Entry");
    ASSERT_TRUE(sheet.InitForTest());
    CPEST_Edit_Cultivar& page = *sheet.m_cultivar;
    sheet.SetActivePage(2);
    auto* list = page.GetDlgItemAs<CListBox>(1667);
    const int maize = MaizeEntry(*list);
    ASSERT_GE(maize, 0);
    const std::string key = CultivarKey(list->GetText(maize));
    ASSERT_FALSE(key.empty());
    const std::string head = "*MAIZE GENOTYPE COEFFICIENTS\n@VAR#  VRNAME..........  ECO#    P1    P2    P5    G2    G3 PHINT\n";
    // Code and name in 24 characters, the ecotype in 6, then the coefficients.
    const auto line = [](std::string codeAndName, const std::string& ecotype, const char* p1) {
        // Pads a short name, or cuts a long one, to exactly 24 characters, so the ecotype starts
        // at column 25 whatever the name's length.
        codeAndName.resize(24, ' ');
        return codeAndName + ecotype + " " + p1 + " 0.750 780.0 750.0 8.50 49.00\n";
    };
    // Carries the wanted code as its ecotype and a P1 of 110.0, against 160.0 on the cultivar's
    // own line. The P1 shown therefore tells which line was read.
    const std::string other = line("ZZ0001 OTHER", key, "110.0");
    const std::string own = line(key + " OWN", "IB0001", "160.0");
    ScriptedPrompter script;
    ASSERT_TRUE(nivor::WriteFileAtomic(m_dir.file("mzcer040.cul"), head + other).ok);
    script.expectMessage(IDOK, "Error: mzcer040.cul: no line begins with the cultivar code " + key +
                                   ".\nNo coefficients were read; choose another crop, or add the cultivar with the "
                                   "DSSAT cultivar editor (Crops).");
    list->SetCurSel(maize);
    page.OnSelchangeCropList();
    EXPECT_EQ(page.GetDlgItemText(1059), "0");
    ASSERT_TRUE(nivor::WriteFileAtomic(m_dir.file("mzcer040.cul"), head + own + other + own).ok);
    script.expectMessage(IDOK, "Error: mzcer040.cul:3 and line 5 both begin with the cultivar code " + key +
                                   ".\nNo coefficients were read: which line is meant is not known. Keep one line "
                                   "per cultivar in the file.");
    page.OnSelchangeCropList();
    EXPECT_EQ(page.GetDlgItemText(1059), "0");
    // The ecotype match now comes first. A search for the code anywhere in the line would stop
    // there and show 110; matching at the line's start gives 160, with no message.
    ASSERT_TRUE(nivor::WriteFileAtomic(m_dir.file("mzcer040.cul"), head + other + own).ok);
    page.OnSelchangeCropList();
    EXPECT_EQ(page.GetDlgItemText(1059), "160");
}

TEST_F(PestSheetTest, OpeningTheSheetWritesNoFile)
{
    // The calibration folder is removed first, so its presence after opening would prove that the
    // sheet wrote something. P1 is zeroed so that the refresh from the cultivar file shows as 160.
    nivor::DeleteFolderTree(m_dir.file("pest"));
    m_records->pest.P1Initial[0] = 0;
    ScriptedPrompter script;
    CPEST_EditSheet sheet(*m_records, m_dir.path(), "PEST - Data Entry");
    ASSERT_TRUE(sheet.InitForTest());
    EXPECT_DOUBLE_EQ(m_records->pest.P1Initial[0], 160); // still refreshed from the cultivar file
    EXPECT_TRUE(m_notes.messages.empty());
    EXPECT_FALSE(nivor::PathExists(m_dir.file("pest")));
}

TEST_F(PestSheetTest, SheetFitsTheScreenOnEveryPage)
{
    CPEST_EditSheet sheet(*m_records, m_dir.path(), "PEST - Data Entry");
    ASSERT_TRUE(sheet.InitForTest());
    ExpectFitsScreen(sheet);
    ScriptedPrompter script;
    // The size is checked again after each switch, since a page activated later can ask for more
    // room than the one the sheet opened on.
    for (int page = 0; page < sheet.GetPageCount(); ++page) {
        ASSERT_TRUE(sheet.SetActivePage(page));
        ExpectFitsScreen(sheet);
    }
}

TEST_F(PestSheetTest, EveryPageNarrowsToASmallScreen)
{
    CPEST_EditSheet sheet(*m_records, m_dir.path(), "PEST - Data Entry");
    ASSERT_TRUE(sheet.InitForTest());
    sheet.show();
    // The vector only borrows the pages; they must stay alive until the narrowing check is done,
    // so the window is destroyed after it.
    std::vector<QWidget*> pages;
    for (int page = 0; page < sheet.GetPageCount(); ++page)
        pages.push_back(sheet.GetPage(page));
    ExpectPagesNarrowTo(sheet, pages);
    sheet.DestroyWindow();
}

TEST_F(PestSheetTest, CultivarFitBoxesFollowTheRowsTheCropTypeUnlocks)
{
    CPEST_EditSheet sheet(*m_records, m_dir.path(), "PEST - Data Entry");
    ASSERT_TRUE(sheet.InitForTest());
    ScriptedPrompter script;
    sheet.SetActivePage(sheet.m_cultivar.get());
    CPEST_Edit_Cultivar& page = *sheet.m_cultivar;
    // Crop 1 is maize (a CERES crop): P1 and G2 are its coefficients, P1D (CROPGRO) is not.
    struct Row {
        int minimum, fit;
        bool editable;
    };
    // Each row pairs a minimum field with its fit box. An unlocked row has an enabled box and a
    // writable field; a locked one has a disabled box and a read-only field, hence the negated
    // comparison.
    for (const Row& row : {Row{1675, 1694, true}, Row{1112, 1684, true}, Row{1676, 1679, false}}) {
        EXPECT_EQ(page.GetDlgItem(row.fit)->IsWindowEnabled(), row.editable) << row.fit;
        EXPECT_EQ(page.GetDlgItemAs<CEdit>(row.minimum)->widget()->property("readOnly").toBool(), !row.editable)
            << row.minimum;
    }
}

// Macropores of radius 0 have no count: it shows 0 with its row fixed, and
// Generate Min/Max gives it no infinite bound.
TEST_F(PestSheetTest, AMacroporeRadiusOfZeroShowsACountOfZeroAndLocksItsRow)
{
    // Set before the sheet is built, because the page works out its rows when it loads. SetUp
    // switched the macropore count fit off; it is switched on here so that the unchecked box below
    // shows the zero radius overriding the record.
    m_records->masterp.yesmac = 1;
    m_records->masterp.mcpor[0][1] = 0;
    m_records->pest.Fit_macden = 1;
    CPEST_EditSheet sheet(*m_records, m_dir.path(), "PEST - Data Entry");
    ASSERT_TRUE(sheet.InitForTest());
    ScriptedPrompter script;
    ASSERT_TRUE(sheet.SetActivePage(sheet.m_waterMove.get()));
    CPEST_Edit_WaterMove& page = *sheet.m_waterMove;
    EXPECT_EQ(page.GetDlgItemText(1712), "0");
    EXPECT_FALSE(page.GetDlgItem(1683)->IsWindowEnabled());
    EXPECT_FALSE(page.IsDlgButtonChecked(1683));
    for (int id : {1073, 1816})
        EXPECT_TRUE(page.GetDlgItemAs<CEdit>(id)->widget()->property("readOnly").toBool()) << id;
    // The radius row beside it stays open.
    EXPECT_TRUE(page.GetDlgItem(1684)->IsWindowEnabled());
    page.GetDlgItemAs<CButton>(1965)->Click();
    // Looks at the minimum, value and maximum as text, since a division by the zero radius would
    // print as "inf" or "nan" in a field.
    for (int id : {1073, 1712, 1816}) {
        const std::string text = page.GetDlgItemText(id);
        EXPECT_EQ(text.find("inf"), std::string::npos) << id << ": " << text;
        EXPECT_EQ(text.find("nan"), std::string::npos) << id << ": " << text;
    }
}

TEST_F(PestSheetTest, GenerateDefaultWeightsOnlyForGroupsPresent)
{
    // The files Write made and Check passed: default weights leave them as they are.
    m_dir.write("pest/main.pst", "checked control file\n");
    m_dir.write("pest/main.ins", "checked instructions\n");
    // Comparing the listing catches files added or removed, while reading the two files back
    // catches changed contents. Both are needed to show that the folder was left alone.
    const auto before = nivor::FindFilesToList(m_dir.file("pest"), "*", nivor::FindKind::Files);
    CPEST_EditSheet sheet(*m_records, m_dir.path(), "PEST - Data Entry");
    ASSERT_TRUE(sheet.InitForTest());
    sheet.m_weights->SendNotify(Notify::Clicked, 1965);
    EXPECT_EQ(m_dir.read("pest/main.pst"), "checked control file\n");
    EXPECT_EQ(m_dir.read("pest/main.ins"), "checked instructions\n");
    EXPECT_EQ(nivor::FindFilesToList(m_dir.file("pest"), "*", nivor::FindKind::Files), before);
    EXPECT_TRUE(StepsKept());
    EXPECT_EQ(sheet.m_weights->GetDlgItemText(1671), "1"); // plant height
    EXPECT_EQ(sheet.m_weights->GetDlgItemText(1668), "1"); // layer water
    EXPECT_EQ(sheet.m_weights->GetDlgItemText(1666), "0"); // LAI: not observed
    EXPECT_EQ(sheet.m_weights->GetDlgItemText(1709), "1"); // tf_pest2
    ScriptedPrompter script;
    sheet.PressButton(PSBTN_CANCEL);
    // The page showed 1 for plant height while the record still holds 0.1, so generated weights
    // wait for OK. Restoring the defaults differs: it changes NOPTMAX in the record at once.
    EXPECT_DOUBLE_EQ(m_records->pest.WeightPlantHeight, 0.1); // Cancel keeps the record's weights
}

TEST_F(PestSheetTest, TiedHorizonsDialogStoresLeaders)
{
    CPEST_Tied_Horizons dialog(m_records->pest, nullptr);
    ASSERT_TRUE(dialog.InitForTest());
    EXPECT_EQ(dialog.GetDlgItemText(1926), "1");
    EXPECT_EQ(dialog.GetDlgItemText(1927), "1"); // horizon 2 follows horizon 1
    // Equal numbers tie only neighbours. The typed groups 1 1, 2 2 and then six 1s form three runs
    // starting at indexes 0, 2 and 4, and each horizon stores its run's first index. The later 1s
    // therefore get 4 and do not rejoin the first group.
    const char* groups[] = {"1", "1", "2", "2", "1", "1", "1", "1", "1", "1"};
    for (int k = 0; k < 10; ++k)
        dialog.SetDlgItemText(1926 + k, groups[k]);
    dialog.OnOK();
    const int32_t expected[10] = {0, 0, 2, 2, 4, 4, 4, 4, 4, 4};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(m_records->pest.TiedHorizon[k], expected[k]);
    EXPECT_EQ(m_records->pest.StepDone[0], 0);
}

TEST_F(PestSheetTest, WizardFinishWithOneNutrientDeviation)
{
    // The value is 0.1 and the deviation typed below is 0.01. The lower bound must be 0.1 - 2 *
    // 0.01 = 0.08, compared with a tolerance because the value is stored as a float.
    m_records->masterp.anit = 0.1f;
    CPestWizardSheet wizard(*m_records, m_dir.path(), "PEST - Wizard");
    wizard.SetWizardMode();
    ASSERT_TRUE(wizard.InitForTest());
    ScriptedPrompter script;
    ASSERT_TRUE(wizard.PressButton(PSBTN_NEXT)); // to the pesticides
    ASSERT_TRUE(wizard.PressButton(PSBTN_NEXT)); // to the nutrients
    // Goes to the active page, so the two Next presses before it must have reached the nutrients.
    // The pages passed without input must stay out of the summary on the finish page.
    wizard.GetActivePage()->SetDlgItemText(1702, "0.01");
    ASSERT_TRUE(wizard.PressButton(PSBTN_NEXT)); // crop
    ASSERT_TRUE(wizard.PressButton(PSBTN_NEXT)); // soil
    ASSERT_TRUE(wizard.PressButton(PSBTN_NEXT)); // finish
    EXPECT_EQ(wizard.GetActivePage()->GetDlgItemText(1660), "Nutrients\n");
    ASSERT_TRUE(wizard.PressButton(PSBTN_FINISH));
    EXPECT_EQ(m_records->pest.NOPTMAX, 30);
    EXPECT_EQ(m_records->pest.Fit_nitri, 1);
    EXPECT_EQ(m_records->pest.CalibrateNutrients, 1);
    EXPECT_NEAR(m_records->pest.nitriLower, 0.08, 1e-7);
    EXPECT_EQ(m_records->pest.FitKsat, 0); // everything else back to the defaults
}

} // namespace
