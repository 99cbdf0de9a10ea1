// The Background Chemistry, PET, Nutrients and NH3 pages of the site sheet
// and the advanced nutrient sheet, driven offscreen through their controls.

#include "builddirs.h"
#include "input/advancednutrientsheet.h"
#include "input/sitedescriptionsheet.h"
#include "input/nutrientparams.h"
#include "input/petoptions.h"

#include "modalhookscope.h"
#include "platform/controls_lists.h"
#include "platform/spreadsheet3.h"
#include "scripted_prompter.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

using P7 = CMyPropertyPage7;
using P8 = CMyPropertyPage8;

namespace {

// Holds the records, state and sheet for tests that open one page by its index. The index is one
// less than the number in the member's name: 5 opens m_page6 and 8 opens m_page9.
class SitePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fields not set below start at 0, and later checks count on it, such as narec still being
        // 0 after a refused entry.
        std::memset(&m_records.masterp, 0, sizeof m_records.masterp);
        m_records.masterp.nhor = 1;
        m_records.masterp.horthk[0] = 30;
        m_records.masterp.a0 = 0.2f;
        m_records.masterp.aw = 0.3f;
        m_records.masterp.xw = 2;
        m_records.masterp.petMethod = 0;
        // The NH3 page shows this as its lag, "14".
        m_records.masterp.nadly = 14;
        m_records.masterp.climateZone = 2; // what the first page asks before it can be left
        m_records.masterp.co2 = 330;
    }

    CMyPropertySheet& Open(int index)
    {
        EXPECT_TRUE(m_sheet.InitForTest());
        EXPECT_TRUE(m_sheet.SetActivePage(index));
        return m_sheet;
    }
    static bool Checked(CControlsHost& page, int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }
    static void Click(CControlsHost& page, int id) { page.GetDlgItemAs<CButton>(id)->Click(); }
    static bool Visible(CControlsHost& page, int id) { return page.GetDlgItem(id)->IsWindowVisible(); }
    // Selects an entry and then sends the change notification itself, so that the page's handler
    // runs as it would after a user's choice.
    static void Choose(CControlsHost& page, int id, int index)
    {
        page.GetDlgItemAs<CComboBox>(id)->SetCurSel(index);
        page.SendNotify(Notify::SelChange, id);
    }

    TempDir m_scenario; // these pages read and write no file of it
    ScenarioRecords m_records;
    ScenarioState m_state;
    // Declared last because it is constructed from the members above.
    CMyPropertySheet m_sheet{m_records, m_scenario.path(), m_state, BuildDirs()};
};

} // namespace

// Row 1 holds the rain values and row 2 the irrigation water. Column 1 is pH, so the ions start at
// column 2 and column 11 is array element 9: the 7.5 typed at (11, 2) ends up in rrc[9].
TEST_F(SitePagesTest, ChemistryGridKeepsUntouchedValuesAndWritesEdits)
{
    m_records.masterp.rainPh = 6.5f;
    m_records.masterp.rac[0] = 0.123456f; // more places than the grid shows
    m_records.masterp.rrc[9] = 4.0f;
    Open(5);
    CSpreadSheet3& g = *m_sheet.m_page6.Grid();
    EXPECT_EQ(g.Core().header(1), "pH");
    EXPECT_EQ(g.Core().header(11), "NO3");
    EXPECT_EQ(g.Core().rowHeader(2), "Irrigation Water Chemistry");
    ASSERT_TRUE(g.EditCell(11, 2, "7.5"));
    { // told: the column, the text and why; pH beyond the scale
        // The prompter lives for this block alone, so its scripted answer covers just this
        // refusal.
        ScriptedPrompter told;
        told.expectMessage(IDOK, "was not taken");
        EXPECT_FALSE(g.EditCell(1, 1, "15"));
    }
    EXPECT_EQ(m_records.masterp.rrc[9], 4.0f);    // nothing before OK
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    EXPECT_EQ(m_records.masterp.rrc[9], 7.5f);
    // OK must not write the grid's shortened text back: a cell that was not edited keeps its full
    // stored value.
    EXPECT_EQ(m_records.masterp.rac[0], 0.123456f);
    EXPECT_EQ(m_records.masterp.rainPh, 6.5f);
}

// The steps share one open page and build on each other; the PET method chosen near the start is
// what OK stores at the end.
TEST_F(SitePagesTest, PetSwitchesTieTheModulesAndTheHourlyStep)
{
    Open(6);
    P7& p = m_sheet.m_page7;
    EXPECT_TRUE(Checked(p, P7::IDC_HOURLY_NO));
    EXPECT_FALSE(Visible(p, P7::IDC_CANOPY_DATA));
    EXPECT_FALSE(p.GetDlgItem(P7::IDC_KC_INITIAL)->IsWindowEnabled()); // Shuttleworth-Wallace

    // The ASCE methods take crop coefficients.
    Choose(p, P7::IDC_PET_METHOD, 1);
    EXPECT_TRUE(p.GetDlgItem(P7::IDC_KC_INITIAL)->IsWindowEnabled());
    EXPECT_TRUE(p.GetDlgItem(P7::IDC_KC_MAX)->IsWindowEnabled());

    // A stress method on OMBER's transpiration brings OMBER and the hourly step.
    Choose(p, P7::IDC_STRESS_METHOD, 4);
    EXPECT_TRUE(Checked(p, P7::IDC_OMBER_YES));
    EXPECT_TRUE(Checked(p, P7::IDC_HOURLY_YES));
    EXPECT_TRUE(Visible(p, P7::IDC_PLASTIC_COVER));
    EXPECT_TRUE(Visible(p, P7::IDC_CANOPY_DATA));

    // Hourly "No" is refused while OMBER is on.
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "OMBER model requires Hourly ET timestamps.");
        Click(p, P7::IDC_HOURLY_NO);
        EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
    }
    // The click on "No" does not stick: after the message the radios are back on "Yes".
    EXPECT_TRUE(Checked(p, P7::IDC_HOURLY_YES));

    // Plastic cover typed beyond 1 shows 1 when the field is left.
    p.SetDlgItemText(P7::IDC_PLASTIC_COVER, "1.7");
    // The limit is applied when the field loses focus, and setting the text does not move the
    // focus, so the notification is sent by hand.
    p.SendNotify(Notify::KillFocus, P7::IDC_PLASTIC_COVER);
    EXPECT_EQ(p.GetDlgItemText(P7::IDC_PLASTIC_COVER), "1");

    // OMBER "No" takes its stress method back to the first and hides its controls.
    Click(p, P7::IDC_OMBER_NO);
    EXPECT_EQ(p.GetDlgItemAs<CComboBox>(P7::IDC_STRESS_METHOD)->GetCurSel(), 0);
    EXPECT_FALSE(Visible(p, P7::IDC_PLASTIC_COVER));
    // The same click that was refused above now goes through, since OMBER is off.
    Click(p, P7::IDC_HOURLY_NO);
    EXPECT_TRUE(Checked(p, P7::IDC_HOURLY_NO));

    // Hourly stands at "No" here, so the ihourly of 1 stored below shows that switching OMBER on
    // brings the hourly step back.
    Click(p, P7::IDC_OMBER_YES);
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    EXPECT_EQ(m_records.masterp.iomber, 1);
    EXPECT_EQ(m_records.masterp.ihourly, 1);
    EXPECT_EQ(m_records.masterp.ipenflux, 0);
    EXPECT_EQ(m_records.masterp.petMethod, 1);
    // The clamped 1 outlives the hiding of its field while OMBER was off.
    EXPECT_EQ(m_records.masterp.plasticCover, 1.0f);
}

// Calls the switch rules directly, with no page. In the initialisers the third value is Zodeduv
// and the fourth the stress method. The functions change the switches in place and return the
// message to show, so both the result and the text are checked.
TEST(PetSwitches, TheModulesExcludeEachOtherWhateverTurnsOneOn)
{
    // OMBER "Yes" while Zodeduv is on.
    PetSwitches s{false, false, true, 0};
    EXPECT_EQ(OmberYes(s), kModulesExclusiveMessage);
    EXPECT_TRUE(s.omber && s.hourly && !s.zodeduv);

    // Zodeduv "Yes" while OMBER is on: OMBER and its stress method go.
    s = PetSwitches{true, true, false, 3};
    EXPECT_EQ(ZodeduvYes(s), kModulesExclusiveMessage);
    EXPECT_TRUE(s.zodeduv && !s.omber);
    // Stress method 3 rests on OMBER, so it cannot stay selected once OMBER is off and returns to
    // the first entry.
    EXPECT_EQ(s.stressMethod, 0);

    // The stress method's path switches Zodeduv off too.
    s = PetSwitches{true, false, true, 0};
    EXPECT_EQ(StressMethodChosen(s, 3), kModulesExclusiveMessage);
    EXPECT_TRUE(s.omber && !s.zodeduv);

    // So does OK's forcing of a stored OMBER stress method.
    CMasterp site{};
    // A contradictory record: a stress method that needs OMBER, with iomber at 0 and ipenflux at
    // 1. Loading and storing it with no user action must settle it in favour of the stress method.
    site.waterStressMethod = 4;
    site.ipenflux = 1;
    StorePetOptions(LoadPetOptions(site), site);
    EXPECT_EQ(site.iomber, 1);
    EXPECT_EQ(site.ihourly, 1);
    EXPECT_EQ(site.ipenflux, 0);

    // Negative input and text that is not a number both become 0; a value within 0 to 1 passes
    // unchanged.
    EXPECT_EQ(ClampPlasticCover("-3"), 0.0f);
    EXPECT_EQ(ClampPlasticCover("abc"), 0.0f);
    EXPECT_EQ(ClampPlasticCover("0.25"), 0.25f);
}

TEST_F(SitePagesTest, NutrientResetsAndRatioGrid)
{
    // Filled with a value that none of the defaults has, so ratios left over from before the reset
    // would be noticed.
    for (float& v : m_records.masterp.cn)
        v = 1;
    Open(7);
    P8& p = m_sheet.m_page8;
    CSpreadSheet3& g = *p.Grid();
    EXPECT_EQ(g.Core().rowHeader(9), "Anaerobic Heterotrophs Pool");
    EXPECT_TRUE(g.Core().isLocked(P8::ColCP, 6)); // no C:P ratio below the fifth pool

    // The reset changes the grid and the record together, before OK is pressed.
    Click(p, P8::IDC_RESET_RATIOS);
    EXPECT_EQ(StrToFloat(g.Core().value(P8::ColCN, 2)), 80.0f);
    EXPECT_EQ(StrToFloat(g.Core().value(P8::ColCP, 2)), 400.0f);
    // Element i belongs to grid row i + 1, so the 80 in row 2 is cn[1]. There are nine C:N values
    // but five C:P values, because the C:P cells further down are locked.
    const float cn[9] = {8, 80, 8, 10, 11, 0, 8, 8, 8};
    const float cp[5] = {500, 400, 500, 500, 500};
    EXPECT_EQ(std::memcmp(m_records.masterp.cn, cn, sizeof cn), 0); // at once
    EXPECT_EQ(std::memcmp(m_records.masterp.cp, cp, sizeof cp), 0);

    Click(p, P8::IDC_RESET_DETAILED);
    // The defaults are compared as float literals, so the stored values must match exactly, not
    // just closely.
    EXPECT_EQ(m_records.masterp.adcay, 8.187e-09f);
    EXPECT_EQ(m_records.masterp.rpop[1], 9500.0f);
    EXPECT_EQ(m_records.masterp.adeath[1], 3.628e-20f);
    EXPECT_EQ(m_records.masterp.xkp[2], 63.1f);
    EXPECT_EQ(m_records.masterp.r45, 0.7f);
    EXPECT_EQ(m_records.masterp.o2lim, 0.6f);

    ASSERT_TRUE(g.EditCell(P8::ColCN, 1, "12"));
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    EXPECT_EQ(m_records.masterp.cn[0], 12.0f);
    // Editing row 1 after the reset leaves the reset value in row 2.
    EXPECT_EQ(m_records.masterp.cn[1], 80.0f);
}

// The detailed sheet behind the Nutrients page applies its pages in order:
// a refusal on the second after the first took an edit, then Cancel, must
// leave the site record as it was; OK takes the edits.
TEST_F(SitePagesTest, TheDetailedSheetChangesTheSiteOnlyWithItsOk)
{
    ResetDetailedNutrients(m_records.masterp);
    const float phosphorus[6] = {0.5f, 0.5f, 0.5f, 0.5f, 1, 1};
    // Element 3 is the extraction coefficient, which is accepted from 0.1 upwards; 0.5 is within
    // that range.
    std::memcpy(m_records.masterp.phosParams, phosphorus, sizeof phosphorus);
    // Taken after the defaults are set, so it is the value that the cancelled round must leave
    // behind.
    const float effmax = m_records.masterp.effmax;
    Open(7);
    // The refused round comes first, so that the second starts from an unchanged record and proves
    // that OK does store the edit.
    for (bool ok : {false, true}) {
        // The hook must exist before the click below, because the detailed sheet is modal and is
        // driven from inside this callback while the click is still running.
        ModalHookScope hook([&](CDialog& dlg) {
            // A cast to a reference throws if some other dialog opens, so the steps below cannot
            // run on the wrong one.
            auto& sheet = dynamic_cast<CMyPropertySheet1&>(dlg);
            ASSERT_TRUE(sheet.SetActivePage(1));
            sheet.m_page21.SetDlgItemText(CMyPropertyPage21::IDC_VOLATILIZATION, ok ? "2500" : "50");
            ASSERT_TRUE(sheet.SetActivePage(0));
            // This field lies on the first page, so its 0.5 is taken before the second page
            // refuses the volatilization of 50. That is the state in which Cancel has something to
            // undo.
            sheet.m_page11.SetDlgItemText(1153, "0.5");
            ScriptedPrompter script;
            if (!ok)
                script.expectMessage(IDOK, kVolatilizationMessage);
            sheet.PressButton(PSBTN_OK);
            EXPECT_EQ(sheet.IsEnded(), ok);
            // A refused OK leaves the sheet open, so it has to be cancelled for the modal call to
            // return.
            if (!ok)
                sheet.PressButton(PSBTN_CANCEL);
        });
        Click(m_sheet.m_page8, P8::IDC_EDIT_DETAILED);
        // The outer sheet's OK is not pressed: the detailed sheet's own OK is enough to change the
        // site record.
        EXPECT_EQ(m_records.masterp.effmax, ok ? 0.5f : effmax) << ok;
    }
}

// The limit is inclusive: 301 recovery days are refused and 300 are stored.
TEST_F(SitePagesTest, Nh3DaysAreCheckedAndStored)
{
    Open(8);
    CMyPropertyPage9& p = m_sheet.m_page9;
    EXPECT_EQ(p.GetDlgItemText(CMyPropertyPage9::IDC_LAG), "14");
    p.SetDlgItemText(CMyPropertyPage9::IDC_RECOVERY, "301");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK);
        // Passes if the press fails or the sheet stays open, so it does not depend on which of the
        // two reports the refusal.
        EXPECT_FALSE(m_sheet.PressButton(PSBTN_OK) && m_sheet.IsEnded());
    }
    EXPECT_EQ(m_records.masterp.narec, 0);
    p.SetDlgItemText(CMyPropertyPage9::IDC_RECOVERY, "300");
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    EXPECT_EQ(m_records.masterp.narec, 300);
    // The lag was not edited and keeps its starting value.
    EXPECT_EQ(m_records.masterp.nadly, 14);
}

TEST_F(SitePagesTest, CancelLeavesTheRecordUntouched)
{
    ResetDetailedNutrients(m_records.masterp);
    // Copied after the defaults are filled in, so the bytewise comparison at the end covers just
    // what the sheet does.
    const CMasterp before = m_records.masterp;
    Open(5);
    // Visits the later pages so that they load their controls and are left again; neither step may
    // write to the record.
    for (int page = 6; page <= 9; ++page)
        ASSERT_TRUE(m_sheet.SetActivePage(page));
    m_sheet.m_page9.SetDlgItemText(CMyPropertyPage9::IDC_LAG, "20");
    // A typed cell waits for OK, unlike the reset buttons, which write to the record at once.
    ASSERT_TRUE(m_sheet.m_page8.Grid()->EditCell(1, 1, "33"));
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_CANCEL));
    EXPECT_EQ(std::memcmp(&before, &m_records.masterp, sizeof m_records.masterp), 0);
}

namespace {

// Runs the detailed sheet on its own, straight on the site record and without the Nutrients page
// around it. The sheet is already initialised when a test begins, so tests start by choosing a
// page.
class AdvancedNutrientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(&m_records.masterp, 0, sizeof m_records.masterp);
        ResetDetailedNutrients(m_records.masterp);
        const float phosphorus[6] = {0.5f, 0.5f, 0.5f, 0.5f, 1, 1};
        std::memcpy(m_records.masterp.phosParams, phosphorus, sizeof phosphorus);
        // A fatal failure here makes gtest skip the test body, so no test runs on a sheet that
        // failed to initialise.
        ASSERT_TRUE(m_sheet.InitForTest());
    }
    ScenarioRecords m_records;
    CMyPropertySheet1 m_sheet{m_records.masterp};
};

} // namespace

TEST_F(AdvancedNutrientTest, SevenPagesInOrder)
{
    const char* captions[] = {"Miscellaneous",     "Reaction Rates",         "OM Decay Rates", "Death Rates",
                              "Activation Energy", "Interpool Coefficients", "P Parameters"};
    ASSERT_EQ(m_sheet.GetPageCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(m_sheet.GetPage(i)->GetCaption(), captions[i]);
}

// Opens the seven pages so that their fields are filled, then compares the whole record byte by
// byte. Writing a field's rounded or limited text back would show up as a difference.
TEST_F(AdvancedNutrientTest, OkWithoutEditsChangesNothing)
{
    const CMasterp before = m_records.masterp;
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(m_sheet.SetActivePage(i));
    // The stored volatilization constant shows within the display limits...
    EXPECT_EQ(m_sheet.m_page21.GetDlgItemText(CMyPropertyPage21::IDC_VOLATILIZATION), "1000");
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    // ...but stays as it is when the user does not touch it.
    EXPECT_EQ(std::memcmp(&before, &m_records.masterp, sizeof m_records.masterp), 0);
}

// The display limit and the accepted range differ: a stored 500 shows as "1000", yet a typed 500
// is accepted, while 50 is refused with a message and the sheet stays open.
TEST_F(AdvancedNutrientTest, VolatilizationIsCheckedWhenEdited)
{
    m_records.masterp.adcay = 500;
    ASSERT_TRUE(m_sheet.SetActivePage(1));
    CMyPropertyPage21& p = m_sheet.m_page21;
    EXPECT_EQ(p.GetDlgItemText(CMyPropertyPage21::IDC_VOLATILIZATION), "1000");
    p.SetDlgItemText(CMyPropertyPage21::IDC_VOLATILIZATION, "50");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, kVolatilizationMessage);
        m_sheet.PressButton(PSBTN_OK);
    }
    EXPECT_FALSE(m_sheet.IsEnded());
    EXPECT_EQ(m_records.masterp.adcay, 500.0f);
    p.SetDlgItemText(CMyPropertyPage21::IDC_VOLATILIZATION, "500");
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    EXPECT_TRUE(m_sheet.IsEnded());
    EXPECT_EQ(m_records.masterp.adcay, 500.0f);
}

// The upper bound of r53 comes from the r14 typed in the same pass, not from the stored one: with
// r14 at 0.6 the bound is 1 - 0.6 = 0.4, so 0.5 is refused and the message names 0.4.
TEST_F(AdvancedNutrientTest, InterpoolBoundsFollowTheValuesJustEntered)
{
    ASSERT_TRUE(m_sheet.SetActivePage(5));
    CMyPropertyPage61& p = m_sheet.m_page61;
    p.SetDlgItemText(CMyPropertyPage61::IDC_R14, "0.6");
    p.SetDlgItemText(CMyPropertyPage61::IDC_R53, "0.5");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "0.4");
        m_sheet.PressButton(PSBTN_OK);
    }
    EXPECT_FALSE(m_sheet.IsEnded());
    // The refused value has not reached the record.
    EXPECT_EQ(m_records.masterp.r53, 0.0f);
    // A value equal to the bound must pass. In float arithmetic 1 - 0.6f falls just below 0.4f, so
    // a bare comparison of the two would refuse it.
    p.SetDlgItemText(CMyPropertyPage61::IDC_R53, "0.4");
    p.SetDlgItemText(CMyPropertyPage61::IDC_R23, "0.2");
    // Also sits right on a bound of the same form: 1 - 0.2 = 0.8.
    p.SetDlgItemText(CMyPropertyPage61::IDC_R43, "0.8");
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    EXPECT_EQ(m_records.masterp.r14, 0.6f);
    EXPECT_EQ(m_records.masterp.r53, 0.4f);
    EXPECT_EQ(m_records.masterp.r43, 0.8f);
}

// The lower limit belongs to the range: 0.05 is refused and exactly 0.1 is stored, in
// phosParams[3].
TEST_F(AdvancedNutrientTest, ExtractionCoefficientFromOneTenth)
{
    ASSERT_TRUE(m_sheet.SetActivePage(6));
    CNutrParamPcoeffi& p = m_sheet.m_pcoeffi;
    p.SetDlgItemText(CNutrParamPcoeffi::IDC_EXTRACTION, "0.05");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK);
        m_sheet.PressButton(PSBTN_OK);
    }
    EXPECT_FALSE(m_sheet.IsEnded());
    p.SetDlgItemText(CNutrParamPcoeffi::IDC_EXTRACTION, "0.1");
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    EXPECT_EQ(m_records.masterp.phosParams[3], 0.1f);
}

TEST_F(AdvancedNutrientTest, CancelWithoutApplyLeavesTheRecord)
{
    const CMasterp before = m_records.masterp;
    ASSERT_TRUE(m_sheet.SetActivePage(0));
    // The same field whose 0.5 ends up in effmax when the sheet is closed with OK.
    m_sheet.m_page11.SetDlgItemText(1153, "0.5");
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_CANCEL));
    EXPECT_EQ(std::memcmp(&before, &m_records.masterp, sizeof m_records.masterp), 0);
}
