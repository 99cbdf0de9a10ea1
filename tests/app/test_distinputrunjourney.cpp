// A user's path to a distributed-input run: the workbench starts as main() starts it, opens the
// example scenario from the project window, picks Distributed Input > Run Distributed Input and
// is refused while the scenario has never run; runs it, is stopped by a negative set count,
// chooses a custom seed and runs; the example varies nothing, so the run says so and leaves
// no results. The options are saved with the scenario.

#include "app/commandids.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "distinput/distinputrunsheet.h"
#include "shared/distinputsettings.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/store.h"
#include "shared/workbenchdirs.h"

#include "examplejourney.h"
#include "scripted_prompter.h"

#include <QAction>
#include <QCoreApplication>

namespace {

class DistInputRunJourney : public ExampleJourney {
protected:
    void TearDown() override
    {
        CScenarioView::PlugCommand(ID_DIST_INPUT_RUN, nullptr);
        ExampleJourney::TearDown();
    }
};

using M = CDISTINPUT_Run_Main;

} // namespace

TEST_F(DistInputRunJourney, OptionsAreCheckedSavedAndARunWithoutVariedInputsSaysSo)
{
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    const std::string scenario = nivor::JoinPath(Cwd(), "Loam Maize");
    ASSERT_EQ(OpenScenarioDir(), scenario);

    int sheets = 0, runs = 0;
    std::string label;
    bool okShown = false;
    ScriptedPrompter script;
    // Results not current: refused as a calibration is, with no progress dialog.
    script.expectMessage(IDOK, "Scenario data is not up to date.\nRun scenario before running Distributed Input.");
    SetModalHook([&](CDialog& dlg) {
        auto* sheet = dynamic_cast<CDISTINPUT_RunSheet*>(&dlg);
        ASSERT_NE(sheet, nullptr) << "unexpected dialog " << dlg.GetDlgId();
        ++sheets;
        sheet->m_mainPage.GetDlgItemAs<CButton>(M::IDC_RUN)->Click();
        EXPECT_TRUE(sheet->PressButton(PSBTN_CANCEL));
    });
    ChooseScenarioMenuItem(ID_DIST_INPUT_RUN);
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(script.messages().size(), 1u);
    EXPECT_FALSE(nivor::PathExists(scenario + "/DistInput"));

    SetModalHook(nullptr);
    ASSERT_TRUE(RunScenarioFromMenu());
    script.expectMessage(IDOK, "cannot be negative").expectMessage(IDOK, "You are not using any parameters");
    SetModalHook([&](CDialog& dlg) {
        if (auto* compute = dynamic_cast<CDISTINPUT_Run_Compute*>(&dlg)) {
            ++runs;
            dlg.show();
            ASSERT_TRUE(apptest::PumpUntil([&] { return compute->GetDlgItem(IDOK)->IsWindowVisible(); }, 20000));
            label = compute->LabelText();
            okShown = true;
            dlg.GetDlgItemAs<CButton>(IDOK)->Click();
            return;
        }
        auto* sheet = dynamic_cast<CDISTINPUT_RunSheet*>(&dlg);
        ASSERT_NE(sheet, nullptr) << "unexpected dialog " << dlg.GetDlgId();
        ++sheets;
        EXPECT_EQ(sheet->GetWindowText(), "Run Distributed Input");
        M& page = sheet->m_mainPage;
        // Without a custom seed the box holds the default seed and is hidden.
        EXPECT_EQ(page.GetDlgItemText(M::IDC_SEED), "8675309");
        EXPECT_FALSE(page.GetDlgItem(M::IDC_SEED)->IsWindowVisible());
        page.SetDlgItemText(M::IDC_SETS, "-1");
        page.GetDlgItemAs<CButton>(M::IDC_RUN)->Click();
        EXPECT_EQ(runs, 0);
        page.SetDlgItemText(M::IDC_SETS, "2");
        page.GetDlgItemAs<CButton>(M::IDC_SEED_YES)->Click();
        EXPECT_TRUE(page.GetDlgItem(M::IDC_SEED)->IsWindowVisible());
        page.SetDlgItemText(M::IDC_SEED, "555");
        page.GetDlgItemAs<CButton>(M::IDC_LHS)->Click();
        page.GetDlgItemAs<CButton>(M::IDC_RUN)->Click();
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(sheet->PressButton(PSBTN_OK));
    });
    ChooseScenarioMenuItem(ID_DIST_INPUT_RUN);
    SetModalHook(nullptr);
    EXPECT_EQ(sheets, 2);
    EXPECT_EQ(label, "No variable parameters selected.");
    EXPECT_TRUE(okShown);
    EXPECT_FALSE(nivor::PathExists(scenario + "/DistInput"));
    EXPECT_TRUE(nivor::FindFilesToList(scenario, ".DistInput*", nivor::FindKind::Folders).empty());

    CDistInputSettings saved;
    ASSERT_TRUE(LoadStore(saved, scenario).ok);
    EXPECT_EQ(saved.bCustomSeed, 1);
    EXPECT_EQ(saved.nSeed, 555);
    EXPECT_EQ(saved.nParameterSets, 2);
    EXPECT_EQ(saved.nSamplingMethod, 1);
}
