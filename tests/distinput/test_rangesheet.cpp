/*
 * Drives the range sheet and its pages through their control ids and checks what reaches the
 * distributed-input settings. Some tests run the sheet through the modal hook as the scenario
 * window does, where closing it also saves the settings image. Others build the sheet directly on
 * the fixture's records, so they can look at a page before and after a click. In both, a page is
 * activated before its controls are used, and settings are preset with odd values to show what a
 * page must not touch.
 */
#include "distinput/distinputeditsheet.h"

#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"

#include "distinputfixture.h"
#include "onscenario.h"
#include "scripted_prompter.h"

#include <cstring>
#include <functional>

namespace {

using Sheet = CDISTINPUT_EditRunSheet;

// Compares settings as raw memory, so a change in any field shows without naming it. The explicit
// length is needed because the record is full of zero bytes, which would otherwise end the string
// early.
std::string RecordBytes(const CDistInputSettings& s)
{
    return std::string(reinterpret_cast<const char*>(&s), sizeof s);
}

bool IsReadOnly(CPropertyPage& page, int id)
{
    return page.GetDlgItemAs<CEdit>(id)->IsReadOnly();
}

bool IsEnabled(CPropertyPage& page, int id)
{
    return page.GetDlgItem(id)->IsWindowEnabled();
}

// Adds the modal route to the fixture: the hook receives the dialog while RunDistInputRangeSheet
// is still inside its modal call, and the driver has to close the sheet by pressing a button.
class RangeSheetTest : public DistInputTest {
protected:
    // Runs the sheet as the scenario window does, driven by `drive`.
    int Run(std::function<void(Sheet&)> drive)
    {
        SetModalHook([&](CDialog& dlg) {
            if (auto* sheet = dynamic_cast<Sheet*>(&dlg))
                drive(*sheet);
            else
                ADD_FAILURE() << "unexpected dialog " << dlg.GetDlgId();
        });
        const int result = OnScenario(m_dir.path(), *m_records, [&](Scenario& s) {
            return RunDistInputRangeSheet(nullptr, s, "Field", m_dir.path());
        });
        // The hook holds a reference to the local `drive`, so it must be removed before this
        // function returns and that object is gone.
        SetModalHook(nullptr);
        return result;
    }
};

} // namespace

TEST_F(RangeSheetTest, TabsInPageOrderAndNoApplyButton)
{
    Sheet sheet(*m_records, m_dir.path(), "Field", m_dir.path(), NIVOR_BIN_DIR, "Distributed Input - Ranges");
    ASSERT_TRUE(sheet.InitForTest());
    const char* tabs[] = {"General Options",     "Soil Properties", "Soil Water Movement",
                          "Soil Water Capacity", "Cultivar",        "RMSE Results",
                          "R2 Results"};
    ASSERT_EQ(sheet.GetPageCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(sheet.GetTabText(i), tabs[i]);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_FALSE(sheet.PressButton(PSBTN_APPLYNOW));
    // Either outcome is accepted for these two buttons: not created at all, or created but hidden.
    for (int button : {int(ID_APPLY_NOW), int(IDHELP)}) {
        if (CWnd* w = sheet.GetDlgItem(button)) {
            // isVisibleTo asks whether the button would show if the sheet did, so the answer does
            // not depend on the sheet being on the screen.
            EXPECT_FALSE(w->widget()->isVisibleTo(&sheet)) << button;
        }
    }
    EXPECT_TRUE(sheet.GetDlgItem(IDOK)->widget()->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.GetDlgItem(IDCANCEL)->widget()->isVisibleTo(&sheet));
}

// Saved on every close, but only what differs from what was read: a sheet
// only looked at writes nothing.
TEST_F(RangeSheetTest, CancelWithNoEditWritesNothing)
{
    // Values set only in memory, so the settings differ from a fresh record. They must neither be
    // altered nor count as an edit that calls for a save.
    m_records->distInput.adKsatMax[2] = 3.5;
    m_records->distInput.anLayerMap[4] = 44;
    const std::string before = RecordBytes(m_records->distInput);
    const int result = Run([](Sheet& sheet) { sheet.PressButton(PSBTN_CANCEL); });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(RecordBytes(m_records->distInput), before);
    // An empty read means that no settings image was written.
    EXPECT_EQ(m_dir.read("qvzzzz.006"), "");
}

TEST_F(RangeSheetTest, OkAfterOnlyGeneralOptionsChangesOnlyItsTwoFields)
{
    m_records->distInput.nCpuShare = 5; // unknown: shown as half
    m_records->distInput.nDistribution = 1;
    m_records->distInput.bVary15Bar = 1;
    // More digits than an edit field is likely to keep: if the soil page, never shown here, stored
    // its fields on OK, the exact comparison below could catch the rounding.
    m_records->distInput.adBulkDensityMin[0] = 1.234567891;
    CDistInputSettings expected = m_records->distInput;
    // The unknown share 5 is shown as half, and OK stores what is shown, so 0 replaces it. This is
    // the one difference expected in the whole record.
    expected.nCpuShare = 0;
    Run([](Sheet& sheet) {
        EXPECT_TRUE(sheet.m_main->IsDlgButtonChecked(2033));
        EXPECT_TRUE(sheet.m_main->IsDlgButtonChecked(2233));
        sheet.PressButton(PSBTN_OK);
    });
    EXPECT_EQ(std::memcmp(&expected, &m_records->distInput, sizeof expected), 0);
    EXPECT_EQ(m_records->distInput.nCpuShare, 0);
}

TEST_F(RangeSheetTest, SoilPageGeneratesBelowTheHorizonsAndStoresAllTenLayers)
{
    // Index 5 lies below the three horizons. Generate must leave it at 9, both in its field and in
    // the stored settings.
    m_records->distInput.adBulkDensityMin[5] = 9;
    m_records->distInput.adSoilSpare3[7] = 0.125;
    m_records->distInput.nKsatOption = 2;
    Sheet sheet(*m_records, m_dir.path(), "Field", m_dir.path(), NIVOR_BIN_DIR, "Distributed Input - Ranges");
    ASSERT_TRUE(sheet.InitForTest());
    ASSERT_TRUE(sheet.SetActivePage(1));
    CDISTINPUT_Edit_Soil& page = *sheet.m_soil;
    EXPECT_EQ(page.GetDlgItemText(2112), "1.3");
    page.SendNotify(Notify::Clicked, 2099);
    // Field ids run by layer, so with the first minimum at 2102, id 2107 is index 5 and 2111 is
    // index 9. The generated 1.22 to 1.58 and 0.25 to 2.5 are the three-horizon figures of the
    // range rules.
    EXPECT_EQ(page.GetDlgItemText(2102), "1.22");
    EXPECT_EQ(page.GetDlgItemText(2124), "1.58");
    EXPECT_EQ(page.GetDlgItemText(2134), "0.25");
    EXPECT_EQ(page.GetDlgItemText(2152), "2.5");
    EXPECT_EQ(page.GetDlgItemText(2107), "9");
    // Varying Ksat frees the calculated options; the one shown is still stored.
    page.CheckDlgButton(2101, 1);
    page.SendNotify(Notify::Clicked, 2101);
    EXPECT_FALSE(IsEnabled(page, 2164));
    EXPECT_TRUE(page.IsDlgButtonChecked(2164));
    // The tenth layer has no horizon either, but a value typed there is stored like the others.
    page.SetDlgItemText(2111, "1.7");
    // Nothing is scripted, so a message box on OK would fail the test.
    ScriptedPrompter script;
    ASSERT_TRUE(sheet.PressButton(PSBTN_OK));
    const CDistInputSettings& s = m_records->distInput;
    EXPECT_DOUBLE_EQ(s.adBulkDensityMin[2], 1.22);
    EXPECT_DOUBLE_EQ(s.adBulkDensityMin[5], 9);
    EXPECT_DOUBLE_EQ(s.adBulkDensityMin[9], 1.7);
    EXPECT_DOUBLE_EQ(s.adKsatMax[0], 2.5);
    EXPECT_EQ(s.bVaryKsat, 1);
    EXPECT_EQ(s.nKsatOption, 2);
    EXPECT_DOUBLE_EQ(s.adSoilSpare3[7], 0.125);
}

// Showing the page is enough to clear the mark, because method 1 leaves the 15 bar values nothing
// to vary. Since that changes the settings, closing with Cancel saves them, unlike a sheet that
// was only looked at.
TEST_F(RangeSheetTest, BrooksCoreyMethodOneClearsTheFifteenBarMarkEvenOnCancel)
{
    WriteNivorDat(1);
    m_records->distInput.bVary15Bar = 1;
    Run([](Sheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(3));
        CDISTINPUT_Edit_WaterCap& page = *sheet.m_waterCap;
        EXPECT_FALSE(page.IsDlgButtonChecked(2035));
        EXPECT_FALSE(IsEnabled(page, 2035));
        EXPECT_FALSE(IsEnabled(page, 2069));
        EXPECT_FALSE(IsEnabled(page, 2098));
        EXPECT_FALSE(IsEnabled(page, 2066));
        EXPECT_TRUE(IsEnabled(page, 2036));
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(m_records->distInput.bVary15Bar, 0);
    // Read from the saved image as well, because the record in memory alone would not prove that
    // Cancel wrote the file.
    EXPECT_EQ(m_dir.read("qvzzzz.006")[5102], 0);
}

// The counterpart of method 1: with method 3 the 15 bar mark and its range fields stay open, and
// only the option is locked. The sheet is inspected and never closed with a button, so nothing is
// stored.
TEST_F(RangeSheetTest, OtherBrooksCoreyMethodsLockOnlyTheFifteenBarOptions)
{
    WriteNivorDat(3);
    Sheet sheet(*m_records, m_dir.path(), "Field", m_dir.path(), NIVOR_BIN_DIR, "Distributed Input - Ranges");
    ASSERT_TRUE(sheet.InitForTest());
    ASSERT_TRUE(sheet.SetActivePage(3));
    CDISTINPUT_Edit_WaterCap& page = *sheet.m_waterCap;
    EXPECT_FALSE(IsEnabled(page, 2067));
    EXPECT_TRUE(IsEnabled(page, 2035));
    EXPECT_TRUE(IsEnabled(page, 2069));
}

TEST_F(RangeSheetTest, WaterCapacityGeneratesAndCorrectsOnOk)
{
    struct Case {
        const char* typed;
        double stored;
        const char* message;
    };
    const Case cases[] = {{"100", 99, "less than 100%"}, {"0.5", 1, "greater than 1%"}, {"30", 30, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The records outlive each pass of the loop, so the percentage is put back to 0. Otherwise
        // the second case would open with the 99 stored by the first and not with the default of
        // 50.
        m_records->distInput.d15BarPercent = 0;
        m_records->distInput.ad3BarMax[6] = 0.5;
        Sheet sheet(*m_records, m_dir.path(), "Field", m_dir.path(), NIVOR_BIN_DIR, "Distributed Input - Ranges");
        ASSERT_TRUE(sheet.InitForTest());
        ASSERT_TRUE(sheet.SetActivePage(3));
        CDISTINPUT_Edit_WaterCap& page = *sheet.m_waterCap;
        EXPECT_EQ(page.GetDlgItemText(2068), "50");
        ScriptedPrompter script;
        // Scripted before the click, since the box appears and must be answered while SendNotify
        // is still running.
        script.expectMessage(IDOK, "Generated defaults are +- 15%");
        page.SendNotify(Notify::Clicked, 2099);
        // The one-third bar minimum is not 15% below its value: it is lifted to 1.01 times the 15
        // bar maximum, 1.01 * 0.2875 = 0.290375, so that the generated ranges do not overlap.
        EXPECT_EQ(page.GetDlgItemText(2036), "0.290375");
        EXPECT_EQ(page.GetDlgItemText(2056), "0.345");
        EXPECT_EQ(page.GetDlgItemText(2069), "0.2125");
        EXPECT_EQ(page.GetDlgItemText(2089), "0.2875");
        // Both varied, and ranges that touch: one warning, stored as entered.
        page.CheckDlgButton(2034, 1);
        page.CheckDlgButton(2035, 1);
        // Ids 2090 and 2091 are the 15 bar maxima of the second and third layers. Raised to the
        // one-third bar minimum they only touch it, which already counts as overlapping, and two
        // such layers still give a single warning.
        page.SetDlgItemText(2090, "0.290375");
        page.SetDlgItemText(2091, "0.290375");
        page.SetDlgItemText(2068, c.typed);
        script.expectMessage(IDOK, "Warning: Overlapping parameter ranges");
        if (c.message)
            script.expectMessage(IDOK, c.message);
        // Neither message keeps the sheet open: the overlap is stored as typed, and a percentage
        // out of bounds is replaced by 99 or 1 before it is stored.
        ASSERT_TRUE(sheet.PressButton(PSBTN_OK));
        EXPECT_DOUBLE_EQ(m_records->distInput.d15BarPercent, c.stored);
        EXPECT_NEAR(m_records->distInput.ad15BarMax[1], 0.290375, 1e-12);
        EXPECT_DOUBLE_EQ(m_records->distInput.ad3BarMax[6], 0.5);
        EXPECT_EQ(m_records->distInput.bVary15Bar, 1);
    }
}

TEST_F(RangeSheetTest, WithoutMacroporesFourRowsLockAndOnlyTheEliMarkIsCleared)
{
    m_records->masterp.yesmac = 0;
    // All five marks start set, so that it can be seen which of them the page clears by itself.
    for (int r = 0; r < 5; ++r)
        m_records->distInput.abVaryWaterMove[r] = 1;
    Sheet sheet(*m_records, m_dir.path(), "Field", m_dir.path(), NIVOR_BIN_DIR, "Distributed Input - Ranges");
    ASSERT_TRUE(sheet.InitForTest());
    ASSERT_TRUE(sheet.SetActivePage(2));
    CDISTINPUT_Edit_WaterMove& page = *sheet.m_waterMove;
    EXPECT_EQ(m_records->distInput.abVaryWaterMove[0], 0); // at once, whatever OK or Cancel
    // Row r has its minimum at 2166 + r, its maximum at 2178 + r and its mark at 2184 + r. Rows 0
    // to 3 depend on macropores and are locked; row 4 stays open.
    for (int r = 0; r < 4; ++r) {
        EXPECT_FALSE(IsEnabled(page, 2184 + r)) << r;
        EXPECT_TRUE(IsReadOnly(page, 2166 + r)) << r;
        EXPECT_TRUE(IsReadOnly(page, 2178 + r)) << r;
    }
    EXPECT_TRUE(IsEnabled(page, 2188));
    EXPECT_FALSE(IsReadOnly(page, 2170));
    // Generated rows widen to the scenario's values; lateral Ksat below the horizons only.
    m_records->distInput.adLateralKsatMax[8] = 4;
    // The page was filled when it was activated, so a setting changed afterwards reaches its
    // fields only through another load.
    page.LoadFromSettings();
    page.SendNotify(Notify::Clicked, 2099);
    // Row 1 is locked against typing, yet Generate still fills it and OK stores the result. Its
    // maximum is the scenario's own 0.5, which lies above the default range.
    EXPECT_EQ(page.GetDlgItemText(2179), "0.5");     // expr 0.01 to 0.5
    EXPECT_EQ(page.GetDlgItemText(2171), "5e-05");   // lhg 0.00005 to 0.01
    EXPECT_EQ(page.GetDlgItemText(2191), "0.25");
    EXPECT_EQ(page.GetDlgItemText(2213), "2.5");
    // Index 8 has no horizon, so Generate keeps the 4 loaded just before.
    EXPECT_EQ(page.GetDlgItemText(2219), "4");
    ASSERT_TRUE(sheet.PressButton(PSBTN_OK));
    const CDistInputSettings& s = m_records->distInput;
    EXPECT_EQ(s.abVaryWaterMove[0], 0);
    // The locked rows 1 to 3 keep their marks through OK; being locked does not clear them.
    for (int r = 1; r < 5; ++r)
        EXPECT_EQ(s.abVaryWaterMove[r], 1) << r;
    EXPECT_DOUBLE_EQ(s.adRangeExpr[1], 0.5);
    EXPECT_DOUBLE_EQ(s.adRangeLhg[0], 0.00005);
    EXPECT_DOUBLE_EQ(s.adLateralKsatMax[2], 2.5);
    EXPECT_DOUBLE_EQ(s.adLateralKsatMax[8], 4);
}

TEST_F(RangeSheetTest, CultivarListKeepsTheSelectionOrderWithoutGenericCrops)
{
    Sheet sheet(*m_records, m_dir.path(), "Field", m_dir.path(), NIVOR_BIN_DIR, "Distributed Input - Ranges");
    ASSERT_TRUE(sheet.InitForTest());
    ASSERT_TRUE(sheet.SetActivePage(4));
    CDISTINPUT_Edit_Cultivar& page = *sheet.m_cultivar;
    auto* list = page.GetDlgItemAs<CListBox>(1667);
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetText(0), "7001  maize PC0001 2500-2600 GDD");
    EXPECT_EQ(list->GetText(1), "7002  soybean SB0002 MATURITY GROUP 2");
    EXPECT_TRUE(IsReadOnly(page, 1675)); // nothing chosen: every row locked

    // A grain legume opens exactly CSDL to PODUR.
    list->SetCurSel(1);
    page.SendNotify(Notify::SelChange, 1667);
    EXPECT_EQ(m_records->distInput.anCropModelType[0], 3); // written at once
    EXPECT_EQ(page.GetDlgItemText(1089), "13.59");
    EXPECT_EQ(page.TabLabel(0), "soybean MATURITY");
    EXPECT_TRUE(IsReadOnly(page, 1675));  // P1
    EXPECT_FALSE(IsReadOnly(page, 1088)); // CSDL
    EXPECT_FALSE(IsReadOnly(page, 1127)); // PODUR
    EXPECT_TRUE(IsEnabled(page, 1700));
    EXPECT_FALSE(IsEnabled(page, 1694));

    // A maize cultivar with P1 480: "Current Crop" gives 100 to 480.
    list->SetCurSel(0);
    page.SendNotify(Notify::SelChange, 1667);
    page.SendNotify(Notify::Clicked, 1964);
    EXPECT_EQ(page.GetDlgItemText(1675), "100");
    EXPECT_EQ(page.GetDlgItemText(1060), "480");
    page.CheckDlgButton(1694, 1);
    ASSERT_TRUE(sheet.PressButton(PSBTN_OK));
    const CDistInputSettings& s = m_records->distInput;
    EXPECT_EQ(s.nCrops, 1);
    EXPECT_EQ(s.anCropModelType[0], 1);
    EXPECT_EQ(s.anCultivarIndex[0], 0); // position in the listed lines, in file order
    EXPECT_DOUBLE_EQ(s.adMaxP1[0], 480);
    EXPECT_DOUBLE_EQ(s.adInitP1[0], 480);
    EXPECT_EQ(s.abVaryP1[0], 1);
    // Set because one parameter of the crop, P1, was ticked; the test never touches this flag
    // itself.
    EXPECT_EQ(s.abCropVaried[0], 1);
}

// Deleting a crop must move every per-crop array together and clear the slot left at the end. A
// new per-crop field that is not moved along would end up beside the wrong crop.
TEST_F(RangeSheetTest, RemovingCropTwoOfThreeMovesCropThreeUp)
{
    CDistInputSettings& s = m_records->distInput;
    s.nCrops = 3;
    // The bounds carry the crop's index, so the slot a value came from can be read off it: 402 can
    // only be the third crop's.
    for (int k = 0; k < 3; ++k) {
        s.anCropModelType[k] = 1;
        s.adMinP1[k] = 100 + k;
        s.adMaxP1[k] = 400 + k;
        s.abVaryP1[k] = 1;
        s.anCultivarIndex[k] = 0;
    }
    s.anCropModelType[2] = 3;
    s.anCultivarIndex[2] = 1;
    Sheet sheet(*m_records, m_dir.path(), "Field", m_dir.path(), NIVOR_BIN_DIR, "Distributed Input - Ranges");
    ASSERT_TRUE(sheet.InitForTest());
    ASSERT_TRUE(sheet.SetActivePage(4));
    CDISTINPUT_Edit_Cultivar& page = *sheet.m_cultivar;
    // Three crops and the "Add Crop" tab at the end make four.
    ASSERT_EQ(page.TabCount(), 4);
    // Tab indexes start at 0 while the message counts from 1, so index 1 is "crop 2".
    page.GetDlgItemAs<CTabCtrl>(1948)->SetCurSel(1);
    page.SendNotify(Notify::TabChanged, 1948);
    ScriptedPrompter script;
    script.expectMessage(IDYES, "Warning! All parameter bounds for crop 2 will be lost.\nDo you still wish to delete crop 2?");
    page.SendNotify(Notify::Clicked, 1951);
    EXPECT_EQ(page.TabCount(), 3);
    EXPECT_EQ(page.TabLabel(2), "Add Crop");
    ASSERT_TRUE(sheet.PressButton(PSBTN_OK));
    EXPECT_EQ(s.nCrops, 2);
    // The third crop's 400 + 2 now stands in the second slot, together with its model type and
    // cultivar; the old third slot must read as zero.
    EXPECT_DOUBLE_EQ(s.adMaxP1[1], 402);
    EXPECT_EQ(s.anCropModelType[1], 3);
    EXPECT_EQ(s.anCultivarIndex[1], 1);
    EXPECT_DOUBLE_EQ(s.adMaxP1[2], 0);
    EXPECT_EQ(s.abVaryP1[2], 0);
    EXPECT_EQ(s.anCropModelType[2], 0);
    EXPECT_EQ(s.abCropVaried[2], 0);
}

// The Cultivar page only shown stores nothing, not even the crop count it
// would derive from the bounds.
TEST_F(RangeSheetTest, CultivarPageOnlyShownKeepsTheCrops)
{
    CDistInputSettings& s = m_records->distInput;
    s.nCrops = 2;
    s.anCropModelType[0] = 1;
    s.anCropModelType[1] = 1;
    // Only the second crop is given a bound here, so a count worked out again from the bounds
    // could differ from the stored 2.
    s.adMaxP1[1] = 450;
    Sheet sheet(*m_records, m_dir.path(), "Field", m_dir.path(), NIVOR_BIN_DIR, "Distributed Input - Ranges");
    ASSERT_TRUE(sheet.InitForTest());
    ASSERT_TRUE(sheet.SetActivePage(4));
    ASSERT_TRUE(sheet.PressButton(PSBTN_OK));
    EXPECT_EQ(s.nCrops, 2);
    EXPECT_EQ(s.anCropModelType[0], 1);
    EXPECT_DOUBLE_EQ(s.adMaxP1[1], 450);
}
