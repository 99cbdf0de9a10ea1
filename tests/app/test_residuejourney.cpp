// A user's path to the initial state: the workbench starts as main() starts
// it, opens the example scenario, picks Residue State from the scenario
// window's menu, brings the pools to equilibrium through the nutrient
// wizard and the build's poolinit, presses OK and finds the pools saved;
// then Initial State, a head typed in, OK, saved. Cancel saves nothing.

#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "input/initialstatesheet.h"
#include "input/residueconditionsheet.h"
#include "input/outputcontrolsheet.h"
#include "input/omwizardsheet.h"
#include "input/reseqsheet.h"
#include "platform/dialog.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/soilproperties.h"
#include "shared/store.h"

#include "examplejourney.h"
#include "scripted_prompter.h"

#include <QAction>
#include <QCoreApplication>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

using namespace nivor;

namespace {

class ResidueJourney : public ExampleJourney {
protected:
    // The scenario menu's command, with every dialog it opens handed to `drive`.
    void Run(int command, const std::function<void(CDialog&)>& drive)
    {
        SetModalHook([&](CDialog& dlg) { drive(dlg); });
        ChooseScenarioMenuItem(command);
        SetModalHook(nullptr);
    }

    std::unique_ptr<CMasteri> SavedInitialState()
    {
        auto saved = std::make_unique<CMasteri>();
        EXPECT_TRUE(LoadStore(*saved, m_scenario).ok);
        return saved;
    }

    std::string m_scenario;
};

} // namespace

TEST_F(ResidueJourney, EquilibratedPoolsAreSavedOnOk)
{
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    m_scenario = JoinPath(Cwd(), "Loam Maize");
    ASSERT_EQ(OpenScenarioDir(), m_scenario);
    const auto before = SavedInitialState();
    auto site = std::make_unique<CMasterp>();
    ASSERT_TRUE(LoadStore(*site, m_scenario).ok);
    const int n = site->nhor;
    ASSERT_GE(n, 1);
    // Files of the names poolinit reads and writes are the user's in the
    // scenario: the routine works elsewhere and leaves them as they are.
    const char* const usersNames[] = {"POOLINIT.DAT", "NEWINI.OUT", "OMNI.OUT"};
    for (const char* name : usersNames)
        ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, name), std::string("the user's ") + name + "\n").ok);

    // The example keeps the default nutrient rates, so its pools settle.
    int sheets = 0, wizards = 0;
    auto equilibrate = [&](const char* expected) {
        Run(ID_RESIDUE_STATE, [&](CDialog& d) {
            if (auto* w = dynamic_cast<CResEqSheet*>(&d)) {
                ++wizards;
                for (int p = 0; p < 3; ++p)
                    ASSERT_TRUE(w->PressButton(PSBTN_NEXT));
                CSpreadSheet3* roots = w->m_page4.Grid();
                ASSERT_EQ(roots->GetMaxRows(), n);
                for (int r = 1; r <= n; ++r)
                    ASSERT_TRUE(roots->EditCell(CResEqPage4::ColRoots, r, r == 1 ? "1" : "0"));
                ASSERT_TRUE(w->PressButton(PSBTN_NEXT));
                ASSERT_TRUE(w->PressButton(PSBTN_FINISH));
                return;
            }
            auto* sheet = dynamic_cast<CMyPropertySheet2*>(&d);
            ASSERT_NE(sheet, nullptr) << d.GetDlgId();
            ++sheets;
            CMyPropertyPage22& page = sheet->m_page22;
            EXPECT_EQ(page.Grid()->GetMaxRows(), n);
            ScriptedPrompter script;
            if (expected)
                script.expectMessage(IDOK, expected);
            page.GetDlgItemAs<CButton>(CMyPropertyPage22::IDC_EQUILIBRATE)->Click();
            ASSERT_EQ(script.messages().size(), expected ? 1u : 0u);
            if (expected) { // poolinit's daily warnings stay out of the box
                const std::string& text = script.messages()[0].text;
                EXPECT_LT(std::count(text.begin(), text.end(), '\n'), 10) << text;
            }
            EXPECT_TRUE(sheet->PressButton(PSBTN_OK));
        });
    };
    equilibrate("The nutrient pools are equilibrated.\nThe new pools are shown; OK on the sheet keeps them.");
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(wizards, 1);

    const auto saved = SavedInitialState();
    EXPECT_NE(std::memcmp(saved->initialPools, before->initialPools, sizeof saved->initialPools), 0);
    for (int r = 0; r < n; ++r) {
        EXPECT_EQ(saved->initialPools[r][5], 0.0f);
        EXPECT_GT(saved->initialPools[r][6], 0.0f) << "aerobic heterotrophs of horizon " << r + 1;
    }
    EXPECT_EQ(std::memcmp(saved->initialPhosphorusPools, before->initialPhosphorusPools,
                          sizeof saved->initialPhosphorusPools),
              0);
    for (const char* name : usersNames) {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(JoinPath(m_scenario, name), bytes).ok) << name;
        EXPECT_EQ(bytes, std::string("the user's ") + name + "\n");
    }
}

TEST_F(ResidueJourney, CancelSavesNothingAndInitialStateIsSavedOnOk)
{
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    m_scenario = JoinPath(Cwd(), "Loam Maize");
    const auto before = SavedInitialState();

    // The organic-matter wizard finished, then the sheet cancelled.
    Run(ID_RESIDUE_STATE, [&](CDialog& d) {
        if (auto* w = dynamic_cast<CMyPropertySheet7*>(&d)) {
            ASSERT_TRUE(w->m_page17.Grid()->EditCell(CMyPropertyPage17::ColOrganicMatter, 1, "3"));
            for (int p = 0; p < 5; ++p)
                ASSERT_TRUE(w->PressButton(PSBTN_NEXT));
            ASSERT_TRUE(w->PressButton(PSBTN_FINISH));
            return;
        }
        auto& sheet = dynamic_cast<CMyPropertySheet2&>(d);
        sheet.m_page22.GetDlgItemAs<CButton>(CMyPropertyPage22::IDC_INIT_WIZARD)->Click();
        EXPECT_EQ(sheet.m_page22.Grid()->Core().value(1, 1), "1");
        sheet.PressButton(PSBTN_CANCEL);
    });
    EXPECT_EQ(std::memcmp(SavedInitialState().get(), before.get(), sizeof(CMasteri)), 0);

    Run(ID_INITIAL_STATE, [&](CDialog& d) {
        auto& sheet = dynamic_cast<CMyPropertySheet3&>(d);
        CMyPropertyPage13& page = sheet.m_page13;
        page.GetDlgItemAs<CButton>(CMyPropertyPage13::IDC_POTENTIAL)->Click();
        ASSERT_TRUE(page.HeadGrid()->EditCell(CMyPropertyPage13::ColWater, 1, "-250"));
        ScriptedPrompter script;
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
        EXPECT_TRUE(script.messages().empty());
    });
    const auto saved = SavedInitialState();
    EXPECT_EQ(saved->initialSoilWaterPotential[0], -250.0f);
    EXPECT_EQ(saved->hydraulicStateMode, 0);
    // The water content went along with the head.
    auto site = std::make_unique<CMasterp>();
    ASSERT_TRUE(LoadStore(*site, m_scenario).ok);
    const float* bc = site->soilhp[0];
    EXPECT_EQ(FloatToStr(saved->initialWaterContent[0]),
              FloatToStr(WaterContentAtHead(-250, bc[0], bc[1], bc[4], bc[5], bc[12])));
}
