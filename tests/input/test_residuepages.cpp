// The residue sheet's pages and the two pool wizards, driven offscreen
// through their controls: the pool equilibration through the real poolinit
// of the build, its cancel and failure paths, the previous run's state and
// the organic-matter wizard.

#include "input/residueconditionsheet.h"
#include "input/omwizardsheet.h"
#include "input/omwizardvalues.h"
#include "input/reseqsheet.h"
#include "input/reseqvalues.h"

#include "modalhookscope.h"
#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "platform/ddx.h"
#include "platform/mymodeless.h"
#include "platform/spreadsheet3.h"
#include "pool_fixture.h"
#include "scripted_prompter.h"
#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"
#include "shared/workbenchdirs.h"
#include "tempdir.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace nivor;
using P22 = CMyPropertyPage22;

namespace {

// The button's handler runs to its end inside this call, including a wizard or a poolinit run it
// starts, so checks placed after it see the final state.
void Click(CControlsHost& page, int id)
{
    page.GetDlgItemAs<CButton>(id)->Click();
}

// The pages react to the SelChange notification, so it is sent by hand after the selection is set;
// sent the other way round, a handler would still find the old index.
void ChooseInList(CControlsHost& page, int id, int index)
{
    page.GetDlgItemAs<CListBox>(id)->SetCurSel(index);
    page.SendNotify(Notify::SelChange, id);
}

class ResiduePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillTwoHorizons(m_records.masterp, m_records.masteri);
        // The sheet's program folder: the real poolinit until a test puts its own there.
        const std::string path =
            m_bin.write("poolinit", "#!/bin/sh\nexec '" + std::string(NIVOR_BIN_DIR) + "/poolinit' \"$@\"\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    // A poolinit that keeps a copy of what it was given, then runs the real one.
    void UseRecordingPoolinit()
    {
        // It takes a moment, as the real program does, so the test sees the wait box.
        // The checkout's path may hold quotes: each ' closes, is given escaped, and reopens.
        const auto quoted = [](std::string path) {
            // Stepping by 4 skips the four characters just put in. They contain quotes themselves,
            // so a smaller step would find one of those and replace it again without end. The path
            // it's becomes 'it'\''s'.
            for (std::size_t at = 0; (at = path.find('\'', at)) != std::string::npos; at += 4)
                path.replace(at, 1, "'\\''");
            return "'" + path + "'";
        };
        // The relative name POOLINIT.DAT relies on poolinit being started in the folder that holds
        // its input. The copy goes to m_side, so the scenario folder can still be checked for
        // being empty.
        const std::string script = "#!/bin/sh\ncp POOLINIT.DAT " + quoted(m_side.file("seen.dat")) + "\nsleep 0.3\nexec " +
                                   quoted(std::string(NIVOR_BIN_DIR) + "/poolinit") + " \"$@\"\n";
        const std::string path = m_bin.write("poolinit", script);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }

    // Next through the equilibrium wizard with its defaults and the roots
    // spread 0.7 / 0.3, then Finish.
    static void FinishEquilibriumWizard(CResEqSheet& w)
    {
        // Three presses lead from index 0 to index 3, the root distribution. The fractions go in
        // before the fourth press, because that page refuses to be left until they sum to one.
        for (int page = 0; page < 3; ++page)
            ASSERT_TRUE(w.PressButton(PSBTN_NEXT)) << page;
        CSpreadSheet3* grid = w.m_page4.Grid();
        ASSERT_TRUE(grid->EditCell(CResEqPage4::ColRoots, 1, "0.7"));
        ASSERT_TRUE(grid->EditCell(CResEqPage4::ColRoots, 2, "0.3"));
        ASSERT_TRUE(w.PressButton(PSBTN_NEXT));
        ASSERT_TRUE(w.PressButton(PSBTN_FINISH));
    }

    // Reports a failed InitForTest with EXPECT, since ASSERT cannot be used in a function that
    // returns a value. The records and a previous run's file are read at opening, so a test puts
    // them in place first.
    CMyPropertyPage22& OpenPoolPage()
    {
        EXPECT_TRUE(m_sheet.InitForTest());
        return m_sheet.m_page22;
    }

    // Members are built in this order and destroyed in reverse. m_sheet comes last because its
    // initializer uses the folders, the records and the state, and calls Dirs(), which reads
    // m_bin; moved above them, it would use members not yet constructed.
    TempDir m_scenario, m_bin, m_side;
    ScenarioRecords m_records;
    ScenarioState m_state{.simStartDayOfYear = 91}; // the simulation begins on 1 April
    CMyPropertySheet2 m_sheet{m_records, m_scenario.path(), m_state, Dirs()};

    WorkbenchDirs Dirs() const { return {.executable = m_bin.path()}; }
};

} // namespace

TEST_F(ResiduePagesTest, EquilibrationWritesPoolInitRunsPoolinitAndRefillsTheGrid)
{
    UseRecordingPoolinit();
    CMyPropertyPage22& page = OpenPoolPage();
    CSpreadSheet3* grid = page.Grid();
    ASSERT_EQ(grid->GetMaxRows(), 2);
    // Grid columns count from 1 and record slots from 0, so column 5 shows initialPools[0][4].
    // Slot 5 has no column, which makes column 6 show slot 6. Phosphorus begins at column 12 with
    // initialPhosphorusPools[0][0].
    EXPECT_EQ(grid->Core().value(5, 1), "6000");
    EXPECT_EQ(grid->Core().value(6, 2), "50000"); // past the hidden slot
    // A value typed before the run is what poolinit starts from.
    ASSERT_TRUE(grid->EditCell(1, 1, "55"));

    // The wait box is up while poolinit runs (timers run during the wait).
    std::string waitText;
    QTimer watch;
    // The box exists during the run and is gone when Click returns, so a timer samples its text
    // and waitText keeps the last sample. WaitBox() is asked afresh at each tick because it gives
    // null while no run is on.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (CMyModeless* wait = page.WaitBox())
            waitText = wait->GetDlgItemText(CMyModeless::IDC_TEXT);
    });
    watch.start(1);
    int wizards = 0;
    {
        // The hook takes the user's place: it gets the dialog that Click opens and has to end it,
        // here with Finish, before control goes back to the page.
        ModalHookScope hook([&](CDialog& d) {
            auto* w = dynamic_cast<CResEqSheet*>(&d);
            ASSERT_NE(w, nullptr);
            ++wizards;
            FinishEquilibriumWizard(*w);
        });
        ScriptedPrompter script;
        script.expectMessage(IDOK, "The nutrient pools are equilibrated.");
        Click(page, P22::IDC_EQUILIBRATE);
        EXPECT_EQ(script.messages().size(), 1u); // only the completion
    }
    EXPECT_EQ(wizards, 1);
    EXPECT_EQ(waitText, "\nPLEASE WAIT\n\nNew nutrient pools are being generated");
    EXPECT_EQ(page.WaitBox(), nullptr);

    // The copy shows where the input comes from. The roots 0.7 and 0.3 are the wizard's, -167 is
    // the phase of one wet cycle starting in January, and the second number of a horizon is its
    // own thickness, 60 - 25 = 35 for the lower one. The profile starts with the typed 55, and the
    // 7 is slot 5, which goes to poolinit although the grid does not show it.
    EXPECT_EQ(m_side.read("seen.dat"),
              std::string(kTwoHorizonConstants) +
              "= DRIVING VARIABLES\n"
              "0  30  1  120  100  180  1  -167  5000  30  100  91  10  \n"
              "= Soil physical description / horizon\n"
              "2\n"
              "25  25  1.4  2.65  0.7  0.45  0.12  \n"
              "60  35  1.55  2.65  0.3  0.4  0.15  \n"
              "= Soil initial nutrient profile\n"
              "55  100  200  1500  6000  7  100000  10000  10000  \n"
              "10  20  100  800  4000  7  50000  5000  5000  \n");

    // The pools are poolinit's, in the record and in the grid; the hidden
    // slots are zeroed and phosphorus is left alone.
    for (int r = 0; r < 2; ++r) {
        const float* row = m_records.masteri.initialPools[r];
        // Slots 5, 12 and 13 have no grid column, so these zeros can be seen in the record alone.
        // Slot 5 held 7 before the run.
        EXPECT_EQ(row[5], 0.0f);
        EXPECT_EQ(row[12], 0.0f);
        EXPECT_EQ(row[13], 0.0f);
        for (int k = 6; k <= 8; ++k)
            EXPECT_GT(row[k], 0.0f) << r << " " << k;
        EXPECT_EQ(StrToFloat(grid->Core().value(6, r + 1)), row[6]);
    }
    EXPECT_NE(m_records.masteri.initialPools[0][4], 6000.0f);
    EXPECT_EQ(m_records.masteri.initialPhosphorusPools[0][0], 12.5f);
    EXPECT_EQ(grid->Core().value(12, 1), "12.5");
    EXPECT_TRUE(std::filesystem::is_empty(m_scenario.path())) << "exchange files left behind";
}

TEST_F(ResiduePagesTest, CancelledWizardWritesNothingAndStartsNothing)
{
    // A poolinit that only leaves a mark when it is started.
    const std::string path = m_bin.write("poolinit", "#!/bin/sh\ntouch '" + m_side.file("started") + "'\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    const auto before = std::make_unique<CMasteri>(m_records.masteri);

    // Cancel is tried on the first page and on the last one, index 4, where the answers are
    // already complete. The sheet is created in the first round and used again in the second.
    for (int cancelOnPage : {0, 4}) {
        CMyPropertyPage22& page = m_sheet.IsCreated() ? m_sheet.m_page22 : OpenPoolPage();
        ModalHookScope hook([&](CDialog& d) {
            auto& w = dynamic_cast<CResEqSheet&>(d);
            if (cancelOnPage == 4) {
                for (int p = 0; p < 3; ++p)
                    w.PressButton(PSBTN_NEXT);
                // The second horizon is left at its default, which counts as 0, so 1 + 0 satisfies
                // the page's sum check.
                ASSERT_TRUE(w.m_page4.Grid()->EditCell(CResEqPage4::ColRoots, 1, "1"));
                w.PressButton(PSBTN_NEXT);
                ASSERT_EQ(w.GetActiveIndex(), 4);
            }
            w.PressButton(PSBTN_CANCEL);
        });
        ScriptedPrompter script;
        Click(page, P22::IDC_EQUILIBRATE);
        EXPECT_TRUE(script.messages().empty());
        EXPECT_TRUE(std::filesystem::is_empty(m_scenario.path())) << cancelOnPage;
        EXPECT_FALSE(std::filesystem::exists(m_side.file("started"))) << cancelOnPage;
        EXPECT_EQ(std::memcmp(before.get(), &m_records.masteri, sizeof(CMasteri)), 0) << cancelOnPage;
    }
}

TEST_F(ResiduePagesTest, FailedEquilibrationSaysWhyAndLeavesThePools)
{
    struct Case {
        const char* what;
        std::string exeDir;
        float bulkDensity;
        const char* message;
    };
    const Case cases[] = {
        {"no poolinit", "/nonexistent", 1.55f, "Could not start NUTRIENT EQUILIBRIUM ROUTINE !!!!!"},
        {"refused layer", NIVOR_BIN_DIR, 0.0f, "POOLINIT.DAT:20: layer 2: the bulk density 0 is not above 0"},
    };
    for (const Case& c : cases) {
        FillTwoHorizons(m_records.masterp, m_records.masteri);
        // Layer 2's bulk density is 1.55 in the standard soil, so the first case differs from a
        // good run in its program folder alone. The second uses the real folder, and the density 0
        // makes poolinit itself refuse the layer.
        m_records.masterp.soilpp[1][2] = c.bulkDensity;
        const auto before = std::make_unique<CMasteri>(m_records.masteri);
        CMyPropertySheet2 sheet(m_records, m_scenario.path(), m_state, WorkbenchDirs{.executable = c.exeDir});
        ASSERT_TRUE(sheet.InitForTest());
        CMyPropertyPage22& page = sheet.m_page22;
        ModalHookScope hook([&](CDialog& d) { FinishEquilibriumWizard(dynamic_cast<CResEqSheet&>(d)); });
        {
            ScriptedPrompter script;
            script.expectMessage(IDOK, c.message);
            Click(page, P22::IDC_EQUILIBRATE);
            // ASSERT guards the [0] on the next line. expectMessage is given a part of the text,
            // as the same message must also hold the sentence looked for below.
            ASSERT_EQ(script.messages().size(), 1u) << c.what;
            EXPECT_NE(script.messages()[0].text.find("The nutrient pools were not changed."), std::string::npos);
        }
        EXPECT_EQ(std::memcmp(before.get(), &m_records.masteri, sizeof(CMasteri)), 0) << c.what;
        EXPECT_EQ(page.Grid()->Core().value(5, 1), "6000") << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(m_scenario.path())) << c.what;
    }
}

TEST_F(ResiduePagesTest, PoolGridWritesBackOnlyWhatWasTyped)
{
    m_records.masteri.initialPools[0][1] = 0.1f + 1e-9f; // eight digits would not give this float back
    const float exact = m_records.masteri.initialPools[0][1];
    CMyPropertyPage22& page = OpenPoolPage();
    ASSERT_TRUE(page.Grid()->EditCell(11, 2, "3.5"));   // NH4-N of horizon 2
    ASSERT_TRUE(page.Grid()->EditCell(15, 1, "0.25"));  // stable/active inorganic P
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    // Nothing was typed in this cell, so the record must keep its float exactly instead of getting
    // back a number parsed from the grid's text.
    EXPECT_EQ(m_records.masteri.initialPools[0][1], exact);
    // Row 2, column 11 is slot [1][11], and row 1, column 15 is phosphorus slot [0][3], since 15 -
    // 12 = 3.
    EXPECT_EQ(m_records.masteri.initialPools[1][11], 3.5f);
    EXPECT_EQ(m_records.masteri.initialPhosphorusPools[0][3], 0.25f);
    EXPECT_EQ(m_records.masteri.initialPools[0][5], 7.0f); // never shown, never written
}

TEST_F(ResiduePagesTest, PreviousRunLoadsPoolsAndPhosphorusOrSaysWhyNot)
{
    // Absent: no button.
    {
        // Whether the button is shown is settled from the scenario folder when the sheet opens, so
        // this case has a sheet of its own and m_sheet is opened later, once NEWINT.OUT exists.
        CMyPropertySheet2 sheet(m_records, m_scenario.path(), m_state, Dirs());
        ASSERT_TRUE(sheet.InitForTest());
        EXPECT_FALSE(sheet.m_page22.GetDlgItem(P22::IDC_PREVIOUS_RUN)->IsWindowVisible());
    }
    // The reader has to get past the leading = lines, one further line and 28 more before the
    // first horizon. A data row then holds 18 numbers: 14 pools followed by 4 phosphorus values.
    std::string text = "= initial state\n= of the engine\nnext line\n";
    for (int i = 0; i < 2 + 26; ++i)
        text += "skipped\n";
    text += "1 2 3 4 5 6 7 8 9 10 11 12 13 14 0.1 0.2 0.3 0.4\n";
    text += "21 22 23 24 25 26 27 28 29 30 31 32 33 34 1.1 1.2 1.3 1.4\n";
    m_scenario.write("NEWINT.OUT", text); // the engine's spelling may differ
    CMyPropertyPage22& page = OpenPoolPage();
    ASSERT_TRUE(page.GetDlgItem(P22::IDC_PREVIOUS_RUN)->IsWindowVisible());
    Click(page, P22::IDC_PREVIOUS_RUN);
    EXPECT_EQ(m_records.masteri.initialPools[1][0], 21.0f);
    // The row had 26 in this place; slot 5 is zeroed on loading, as it is after an equilibration.
    EXPECT_EQ(m_records.masteri.initialPools[1][5], 0.0f);
    EXPECT_EQ(m_records.masteri.initialPhosphorusPools[1][3], 1.4f);
    EXPECT_EQ(page.Grid()->Core().value(15, 2), "1.4");

    // Cut short: the reason, and nothing changed.
    m_scenario.write("NEWINT.OUT", "= state\nnext\n1 2 3\n");
    // Taken after the successful load, so the failed one must leave the loaded pools in place, not
    // the fixture's.
    const auto before = std::make_unique<CMasteri>(m_records.masteri);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "NEWINT.OUT");
    Click(page, P22::IDC_PREVIOUS_RUN);
    EXPECT_EQ(std::memcmp(before.get(), &m_records.masteri, sizeof(CMasteri)), 0);
}

TEST_F(ResiduePagesTest, SurfaceResiduePageRangesAndCoverFactorRadios)
{
    m_records.masterp.rm = 3;
    ASSERT_TRUE(m_sheet.InitForTest());
    ASSERT_TRUE(m_sheet.SetActivePage(1));
    CMyPropertyPage12& page = m_sheet.m_page12;
    Click(page, CMyPropertyPage12::IDC_WHEAT);
    EXPECT_EQ(page.GetDlgItemText(CMyPropertyPage12::IDC_COVER_FACTOR), "4.0");
    page.SetDlgItemText(CMyPropertyPage12::IDC_STANDING_HEIGHT, "9999");
    // Leaving a page validates its fields: 1000.5 is above the limit, so one prompt appears and
    // SetActivePage returns false. The limit itself is allowed, as 1000 passes below.
    page.SetDlgItemText(CMyPropertyPage12::IDC_MASS, "1000.5");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, DdxRealRangePrompt("0", "1000"));
        EXPECT_FALSE(m_sheet.SetActivePage(0));
    }
    page.SetDlgItemText(CMyPropertyPage12::IDC_MASS, "1000");
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    EXPECT_EQ(m_records.masterp.rm, 1000.0f);
    EXPECT_EQ(m_records.masterp.residueCoverFactor, 4.0f);
    EXPECT_EQ(m_records.masterp.resstht, 9999.0f);

    // Which crop was pressed is not kept.
    CMyPropertySheet2 again(m_records, m_scenario.path(), m_state, Dirs());
    ASSERT_TRUE(again.InitForTest());
    ASSERT_TRUE(again.SetActivePage(1));
    for (int id : {CMyPropertyPage12::IDC_CORN, CMyPropertyPage12::IDC_SOYBEANS, CMyPropertyPage12::IDC_WHEAT})
        EXPECT_EQ(again.m_page12.IsDlgButtonChecked(id), BST_UNCHECKED);
}

// Values "%g" cannot show exactly, each field its own: opened and left with
// OK, every field is what it was, so no field is shown or stored in another's place.
TEST_F(ResiduePagesTest, SurfaceResiduePageGivesBackWhatItLoaded)
{
    float CMasterp::*const fields[] = {&CMasterp::rm,     &CMasterp::residueCoverFactor, &CMasterp::resage,
                                       &CMasterp::hr,     &CMasterp::rcn,                &CMasterp::residueCpRatio,
                                       &CMasterp::worm,   &CMasterp::ressai,             &CMasterp::resstht,
                                       &CMasterp::resstmass};
    float v = 0.1234567f;
    // The multiplication happens before the assignment, so the first field gets about 0.21 and the
    // tenth about 24.9. Distinct values reveal two swapped fields, and they stay small enough for
    // OK to accept.
    for (auto field : fields)
        m_records.masterp.*field = v *= 1.7f;
    const CMasterp before = m_records.masterp;
    ASSERT_TRUE(m_sheet.InitForTest());
    ASSERT_TRUE(m_sheet.SetActivePage(1));
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    for (auto field : fields)
        EXPECT_EQ(m_records.masterp.*field, before.*field);
}

// The nutrient-equilibrium wizard on its own --------------------------------------

TEST(ResEqValues, FirstWetCyclePhaseIsMidMonthLessHalfACycle)
{
    struct Case {
        int cycles, month, phase;
    };
    // Months count from 0 and the phase is a day of the year. Three cycles last about 122 days
    // each, so mid-March, about day 74, less 61 gives 13. One cycle from January gives 15 - 182 =
    // -167; a negative phase lies before 1 January.
    const Case cases[] = {{3, 2, 13}, {2, 5, 75}, {1, 0, -167}, {1, 10, 137}, {1, 11, 167}, {2, 0, -76}, {3, 0, -46}};
    for (const Case& c : cases)
        EXPECT_EQ(FirstWetCyclePhase(c.cycles, c.month), c.phase) << c.cycles << " " << c.month;
    // The sum is compared with a tolerance: an excess of 0.000005 passes as rounding, a shortfall
    // of 0.0001 does not.
    EXPECT_TRUE(RootFractionsComplete(1.000005));
    EXPECT_FALSE(RootFractionsComplete(0.9999));
}

class ResEqWizardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillTwoHorizons(m_records.masterp, m_records.masteri);
        ASSERT_TRUE(m_wizard.InitForTest());
    }
    ScenarioRecords m_records;
    CResEqSheet m_wizard{m_records.masterp};
};

TEST_F(ResEqWizardTest, CropsAndWetCyclesFillTheirValues)
{
    EXPECT_EQ(m_wizard.GetWizardButtons(), PSWIZB_NEXT);
    ASSERT_TRUE(m_wizard.PressButton(PSBTN_NEXT));
    CResEqPage2& crops = m_wizard.m_page2;
    ChooseInList(crops, CResEqPage2::IDC_CROP, 5);
    EXPECT_EQ(crops.GetDlgItemText(CResEqPage2::IDC_UPTAKE), "10.0");
    EXPECT_EQ(crops.GetDlgItemText(CResEqPage2::IDC_START), "1");
    EXPECT_EQ(crops.GetDlgItemText(CResEqPage2::IDC_LENGTH), "365");

    ASSERT_TRUE(m_wizard.PressButton(PSBTN_NEXT));
    CResEqPage3& wet = m_wizard.m_page3;
    Click(wet, CResEqPage3::IDC_THREE);
    auto* months = wet.GetDlgItemAs<CListBox>(CResEqPage3::IDC_MONTH);
    // With three cycles a year the pattern repeats after 12 / 3 = 4 months, so later starting
    // months would add nothing new. Changing the number of cycles refills the list and goes back
    // to January, which gives 15 - 61 = -46.
    EXPECT_EQ(months->GetCount(), 4);
    EXPECT_EQ(wet.m_phase, -46);
    ChooseInList(wet, CResEqPage3::IDC_MONTH, 2); // March, before the page was ever left
    EXPECT_EQ(wet.m_phase, 13);
    Click(wet, CResEqPage3::IDC_ONE);
    EXPECT_EQ(months->GetCount(), 12);
    EXPECT_EQ(months->GetCurSel(), 0);
    EXPECT_EQ(wet.m_phase, -167);
    Click(wet, CResEqPage3::IDC_TWO);
    ChooseInList(wet, CResEqPage3::IDC_MONTH, 5); // June
    ASSERT_TRUE(m_wizard.PressButton(PSBTN_NEXT));
    const PoolEquilibriumAnswers a = m_wizard.Answers();
    // The index counts from 0, so 1 stands for two cycles. Mid-June, about day 166, less half a
    // cycle of 91 days gives 75.
    EXPECT_EQ(a.wetCycleIndex, 1);
    EXPECT_EQ(a.firstWetCyclePhase, 75);
    EXPECT_EQ(a.seasonalNUptake, 10.0f);
    EXPECT_EQ(a.uptakeLength, 365);
}

TEST_F(ResEqWizardTest, RootsMustSumToOneAndEditedWaterGoesOnlyToTheWizard)
{
    for (int p = 0; p < 3; ++p)
        ASSERT_TRUE(m_wizard.PressButton(PSBTN_NEXT));
    CSpreadSheet3* grid = m_wizard.m_page4.Grid();
    ASSERT_EQ(grid->GetMaxRows(), 2);
    EXPECT_EQ(grid->Core().value(CResEqPage4::ColDepth, 2), "60");
    ASSERT_TRUE(grid->EditCell(CResEqPage4::ColRoots, 1, "0.5"));
    ASSERT_TRUE(grid->EditCell(CResEqPage4::ColRoots, 2, "0.4"));
    ASSERT_TRUE(grid->EditCell(CResEqPage4::ColSaturated, 2, "0.38"));
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Your layered fractions of root distribution is not equal to 1.000\n"
                                   "\nPlease check since the sum was: 0.900000");
        // 0.5 + 0.4 = 0.9, so Next shows the sum and the wizard stays at index 3. Correcting one
        // cell is enough to pass, because the other edits are kept.
        m_wizard.PressButton(PSBTN_NEXT);
        EXPECT_EQ(m_wizard.GetActiveIndex(), 3);
    }
    ASSERT_TRUE(grid->EditCell(CResEqPage4::ColRoots, 2, "0.5"));
    ASSERT_TRUE(m_wizard.PressButton(PSBTN_NEXT));
    EXPECT_EQ(m_wizard.GetActiveIndex(), 4);
    const PoolEquilibriumAnswers a = m_wizard.Answers();
    // Grid rows count from 1 and the answer arrays from 0, so row 2 is index 1. The typed 0.38
    // reaches the answers, while soilhp[1][5] keeps 0.4 and the scenario's soil stays as it was.
    EXPECT_EQ(a.layerSaturatedWater[1], 0.38f);
    EXPECT_EQ(a.layerSaturatedWater[0], 0.45f);
    EXPECT_EQ(a.layerWiltingWater[1], 0.15f);
    EXPECT_EQ(a.layerRootFraction[1], 0.5f);
    EXPECT_EQ(m_records.masterp.soilhp[1][5], 0.4f);
}

TEST_F(ResEqWizardTest, TypedYearsMustLieWithinTenToAHundred)
{
    for (int p = 0; p < 3; ++p)
        ASSERT_TRUE(m_wizard.PressButton(PSBTN_NEXT));
    ASSERT_TRUE(m_wizard.m_page4.Grid()->EditCell(CResEqPage4::ColRoots, 1, "1"));
    ASSERT_TRUE(m_wizard.PressButton(PSBTN_NEXT));
    CResEqPage5& last = m_wizard.m_page5;
    EXPECT_EQ(m_wizard.GetWizardButtons(), PSWIZB_BACK | PSWIZB_FINISH);
    EXPECT_EQ(last.GetDlgItemText(CResEqPage5::IDC_YEARS), "10");
    // 9 and 101 lie just outside the range, whose ends are both allowed: 10 is the default and 100
    // is accepted below. A refused Finish leaves the wizard open.
    for (const char* years : {"5", "101", "9"}) {
        last.SetDlgItemText(CResEqPage5::IDC_YEARS, years);
        ScriptedPrompter script;
        script.expectMessage(IDOK, DdxIntRangePrompt(10, 100));
        m_wizard.PressButton(PSBTN_FINISH);
        EXPECT_FALSE(m_wizard.IsEnded()) << years;
    }
    // Back and again keeps what was typed.
    last.SetDlgItemText(CResEqPage5::IDC_YEARS, "100");
    last.SetDlgItemText(CResEqPage5::IDC_MASS, "4000");
    ASSERT_TRUE(m_wizard.PressButton(PSBTN_BACK));
    ASSERT_TRUE(m_wizard.PressButton(PSBTN_NEXT));
    EXPECT_EQ(last.GetDlgItemText(CResEqPage5::IDC_YEARS), "100");
    ASSERT_TRUE(m_wizard.PressButton(PSBTN_FINISH));
    EXPECT_EQ(m_wizard.GetResult(), ID_WIZFINISH);
    EXPECT_EQ(m_wizard.Answers().equilibriumYears, 100);
    EXPECT_EQ(m_wizard.Answers().incorporatedResidueMass, 4000.0f);
}

// The organic-matter wizard -----------------------------------------------------

TEST(OmWizardValues, SplitsAndNitrogen)
{
    // The fast pool gets 10000 x 0.2 x 0.1 = 200, the intermediate pool the other 0.9 of the 2000,
    // and the slow pool the remaining 8000.
    const HumusPools p = SplitEffectiveCarbon(10000, 0.2, 0.1);
    EXPECT_NEAR(p.fast, 200, 1e-9);
    EXPECT_NEAR(p.intermediate, 1800, 1e-9);
    EXPECT_NEAR(p.slow, 8000, 1e-9);
    // 20 x 1.5 x 0.1 = 3 turns the concentration 200 into 600 of carbon per hectare, which is
    // divided by a C:N ratio of 8. A ratio of 0 yields 0 instead of a division by zero.
    EXPECT_NEAR(PoolNitrogen(200, 20, 1.5, 8), 600.0 / 8, 1e-9);
    EXPECT_EQ(PoolNitrogen(200, 20, 1.5, 0), 0.0);
    EXPECT_NEAR(OrganicCarbonFromPercent(2, 0.58), 11600, 1e-6);
    int none[3];
    StartingPopulations(0, 0, none);
    EXPECT_EQ(none[0] + none[1] + none[2], 0);
}

class OmWizardTest : public ResiduePagesTest {
protected:
    // Organic matter 2 % and 1 %, then the two sliders; Finish when asked.
    void Walk(CMyPropertySheet7& w, int fastIntermediate, int fast, bool finish)
    {
        // A negative slider argument leaves that slider alone. The populations follow the organic
        // matter: 2 % starts from 100000, 1000 and 10000, and 1 % from half of each.
        CSpreadSheet3* om = w.m_page17.Grid();
        ASSERT_TRUE(om->EditCell(CMyPropertyPage17::ColOrganicMatter, 1, "2"));
        ASSERT_TRUE(om->EditCell(CMyPropertyPage17::ColOrganicMatter, 2, "1"));
        EXPECT_EQ(om->Core().value(CMyPropertyPage17::ColCarbon, 1), "11600");
        ASSERT_TRUE(w.PressButton(PSBTN_NEXT));
        const GridCore& pop = w.m_page27.Grid()->Core();
        EXPECT_EQ(pop.value(1, 1), "100000");
        EXPECT_EQ(pop.value(3, 1), "1000");
        EXPECT_EQ(pop.value(5, 1), "10000");
        EXPECT_EQ(pop.value(1, 2), "50000");
        EXPECT_EQ(pop.value(3, 2), "500");
        EXPECT_EQ(pop.value(5, 2), "5000");
        ASSERT_TRUE(w.PressButton(PSBTN_NEXT));
        ASSERT_TRUE(w.PressButton(PSBTN_NEXT));
        if (fastIntermediate >= 0) {
            w.m_page47.GetDlgItemAs<CSliderCtrl>(CMyPropertyPage47::IDC_SLIDER)->SetPos(fastIntermediate);
            w.m_page47.SendNotify(Notify::Scroll, CMyPropertyPage47::IDC_SLIDER);
            EXPECT_EQ(w.m_page47.GetDlgItemText(CMyPropertyPage47::IDC_PERCENT), std::to_string(fastIntermediate));
        }
        ASSERT_TRUE(w.PressButton(PSBTN_NEXT));
        if (fast >= 0) {
            CMyPropertyPage57& split = w.m_page57;
            split.GetDlgItemAs<CSliderCtrl>(CMyPropertyPage57::IDC_SLIDER)->SetPos(fast);
            split.SendNotify(Notify::Scroll, CMyPropertyPage57::IDC_SLIDER);
            // In kg N/ha: thickness x bulk density x 0.1 x carbon / C:N, summed down the profile.
            split.GetDlgItemAs<CButton>(CMyPropertyPage57::IDC_SHOW_NITROGEN)->Click();
            EXPECT_TRUE(split.CarbonGrid()->isHidden());
            EXPECT_FALSE(split.NitrogenGrid()->isHidden());
            // Carbon held by the organisms is taken off first: for horizon 1, 105.26 + 0.11 + 1.05
            // = 106.42, which leaves 11493.58. With 20 % and 10 % the share is 0.02, so the fast
            // pool has about 178.5 kg N/ha, the horizon factors being 25 x 1.4 x 0.1 = 3.5 and 35
            // x 1.55 x 0.1 = 5.425.
            const double e1 = 11600 - (100000 / 950.0 + 1000 / 9500.0 + 10000 / 9500.0);
            const double e2 = 5800 - (50000 / 950.0 + 500 / 9500.0 + 5000 / 9500.0);
            const double share = fastIntermediate * 0.01 * fast * 0.01;
            const double fastN = (25 * 1.4 * 0.1 * e1 + 35 * 1.55 * 0.1 * e2) * share / 8;
            EXPECT_NEAR(StrToDouble(split.Totals()->Core().value(1, 1)), fastN, 1e-3);
            // One totals grid serves both views, so its figure has to be read after the button of
            // the wanted view. Carbon is a plain sum of concentrations, without the thickness and
            // density factors.
            split.GetDlgItemAs<CButton>(CMyPropertyPage57::IDC_SHOW_CARBON)->Click();
            EXPECT_NEAR(StrToDouble(split.Totals()->Core().value(1, 1)), (e1 + e2) * share, 1e-3);
        }
        ASSERT_TRUE(w.PressButton(PSBTN_NEXT));
        EXPECT_EQ(w.GetWizardButtons(), PSWIZB_BACK | PSWIZB_FINISH);
        ASSERT_TRUE(w.PressButton(finish ? PSBTN_FINISH : PSBTN_CANCEL));
    }
};

TEST_F(OmWizardTest, FinishStoresHumusPoolsAndPopulations)
{
    CMyPropertyPage22& page = OpenPoolPage();
    {
        ModalHookScope hook([&](CDialog& d) {
            auto& w = dynamic_cast<CMyPropertySheet7&>(d);
            Walk(w, 20, 10, true);
            EXPECT_FLOAT_EQ(w.m_values.fastIntermediateShare, 0.2f);
            EXPECT_FLOAT_EQ(w.m_values.fastShare, 0.1f);
        });
        Click(page, P22::IDC_INIT_WIZARD);
    }
    const double e = 11600 - (100000 / 950.0 + 1000 / 9500.0 + 10000 / 9500.0);
    const float* row = m_records.masteri.initialPools[0];
    EXPECT_EQ(row[0], 1.0f);
    EXPECT_EQ(row[1], 1.0f);
    // Slots 2, 3 and 4 take the fast, intermediate and slow carbon: about 229.87, 2068.84 and
    // 9194.86 from the 11493.58 left after the organisms' share.
    EXPECT_NEAR(row[2], e * 0.2 * 0.1, 1e-2);
    EXPECT_NEAR(row[3], e * 0.2 * 0.9, 1e-2);
    EXPECT_NEAR(row[4], e * 0.8, 1e-2);
    EXPECT_EQ(row[5], 0.0f);
    EXPECT_EQ(row[6], 100000.0f);
    EXPECT_EQ(m_records.masteri.initialPools[1][8], 5000.0f);
    EXPECT_EQ(row[10], 10.0f); // mineral nitrogen untouched
    // Slot 13 keeps its 6 here, whereas an equilibration sets it to 0.
    EXPECT_EQ(row[13], 6.0f);
    EXPECT_EQ(page.Grid()->Core().value(1, 1), "1"); // the grid refilled
}

TEST_F(OmWizardTest, UntouchedSlidersTakeOnePercentAndCancelStoresNothing)
{
    const auto before = std::make_unique<CMasteri>(m_records.masteri);
    CMyPropertyPage22& page = OpenPoolPage();
    {
        ModalHookScope hook([&](CDialog& d) {
            auto& w = dynamic_cast<CMyPropertySheet7&>(d);
            // The -1 arguments skip both sliders, so the shares come from the pages' starting
            // position of 1 percent. They are computed even though Cancel then stores nothing.
            Walk(w, -1, -1, false);
            EXPECT_FLOAT_EQ(w.m_values.fastIntermediateShare, 0.01f);
            EXPECT_FLOAT_EQ(w.m_values.fastShare, 0.01f);
        });
        Click(page, P22::IDC_INIT_WIZARD);
    }
    EXPECT_EQ(std::memcmp(before.get(), &m_records.masteri, sizeof(CMasteri)), 0);
    EXPECT_EQ(page.Grid()->Core().value(1, 1), "50");
}
