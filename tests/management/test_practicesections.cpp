// What the three practice pages store reaches the engine: applications
// entered in the grids, with the settings of the shipped default scenario,
// give the manure, fertiliser, fertiliser-advisor and tillage sections of
// "newout.dat" held in a golden file (NIVOR_UPDATE_GOLDEN=1 rewrites it).

#include "management/fertbmp.h"
#include "management/fertilizerapplication.h"
#include "management/fertilizerrows.h"
#include "management/manureapplication.h"
#include "management/manurerows.h"
#include "management/tillageoperations.h"
#include "management/tillagerows.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/commenttemplate.h"
#include "shared/engineinputwriter.h"
#include "shared/fileio.h"
#include "shared/store.h"

#include "goldenfile.h"
#include "modalhookscope.h"
#include "practicefixture.h"
#include "scripted_prompter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using PracticeSections = PracticePageTest;

void Edit(CSpreadSheet3& g, int row, std::initializer_list<std::pair<int, const char*>> cells)
{
    for (const auto& [col, text] : cells)
        ASSERT_TRUE(g.EditCell(col, row, text)) << "column " << col << ": " << text;
}

} // namespace

TEST_F(PracticeSections, PagesGiveTheEngineSections)
{
    const std::string data = std::string(NIVOR_SOURCE_DIR) + "/data";
    ASSERT_TRUE(LoadStore(m_records->masterp, data).ok);
    auto settings = std::make_unique<CMasters>();
    ASSERT_TRUE(LoadStore(*settings, data).ok);
    m_records->masterp.cn[0] = 20;
    m_records->masterp.cn[1] = 25;

    CManureApplication& manure = Open<CManureApplication>(kManurePage);
    Edit(*manure.Grid(), 1,
         {{kManCrop, "0001  CORN (MAIZE)"}, {kManSource, "Dairy Cattle"}, {kManTiming, "Specific Date"},
          {kManOffset, "15/MAR/2001"}, {kManMethod, "Incorporated Broadcast"}, {kManAmmonium, "12.5"},
          {kManWaste, "4000"}, {kManBedding, "300"}, {kManBeddingCN, "40"}, {kManPhosphorus, "22.5"},
          {kManWeip, "1.25"}, {kManWeop, "0.5"}, {kManWater, "82"}, {kManDecay, "50% to fast pool"}});
    Edit(*manure.Grid(), 2,
         {{kManCrop, "0002  SOYBEAN (SOYBEAN)"}, {kManSource, "Chicken/Litter"}, {kManTiming, "Preplant"},
          {kManOffset, "14"}, {kManWaste, "2500"}});

    auto& fert = *m_sheet->GetSlotPageAs<CFertilizerApplication>(kFertilizationPage);
    ASSERT_TRUE(m_sheet->SetActivePage(&fert));
    Edit(*fert.Grid(), 1,
         {{kFertCrop, "0001  CORN (MAIZE)"}, {kFertTiming, "Preplant"}, {kFertOffset, "10"},
          {kFertMethod, "Injected"}, {kFertNitrate, "40"}, {kFertAmmonium, "60.5"}, {kFertUrea, "20"},
          {kFertPhosphorus, "15"}});
    Edit(*fert.Grid(), 2,
         {{kFertCrop, "0001  CORN (MAIZE)"}, {kFertTiming, "Split Applications"}, {kFertOffset, "30"},
          {kFertMethod, "Surface Broadcast"}, {kFertUrea, "90"}, {kFertSplitDays, "14"}, {kFertStarter, "0.25"},
          {kFertSplitMax, "45"}});
    Edit(*fert.Grid(), 3,
         {{kFertCrop, "0002  SOYBEAN (SOYBEAN)"}, {kFertTiming, "Specific Date"}, {kFertOffset, "20/MAY/2002"},
          {kFertMethod, "BMP Options"}, {kFertBmpChemical, "UAN-N"}, {kFertBmpMethod, "Injected"}});
    {
        ModalHookScope hook([](CDialog& dlg) {
            auto& bmp = dynamic_cast<CFertBmp&>(dlg);
            CSpreadSheet3& g = *bmp.Grid();
            for (auto [row, text] : std::initializer_list<std::pair<int, const char*>>{
                     {1, "Iowa/Late Spring"}, {2, "180"}, {7, "45.5"}, {8, "30"}, {9, "1.2"},
                     {10, "2"}, {11, "20"}})
                ASSERT_TRUE(g.EditCell(1, row, text)) << row;
            bmp.GetDlgItemAs<CButton>(IDOK)->Click();
        });
        fert.GetDlgItemAs<CButton>(CFertilizerApplication::IDC_BMP_OPTIONS)->Click();
    }

    auto& till = *m_sheet->GetSlotPageAs<CTillageOperations>(kTillagePage);
    ASSERT_TRUE(m_sheet->SetActivePage(&till));
    Edit(*till.Grid(), 1,
         {{kTillCrop, "0002  SOYBEAN (SOYBEAN)"}, {kTillTiming, "Preemergence"}, {kTillOffset, "0"},
          {kTillImplement, "Chisel plow, twisted points"}, {kTillMixing, "0.6"}});
    Edit(*till.Grid(), 2,
         {{kTillCrop, "0001  CORN (MAIZE)"}, {kTillTiming, "Specific Date"}, {kTillOffset, "01/NOV/2001"},
          {kTillImplement, "Field cultivator"}, {kTillDepth, "8.5"}});

    ScriptedPrompter script;
    script.expectMessage(IDOK, "Slow Pool CN Changed to:  11.00");
    ASSERT_TRUE(m_sheet->PressButton(PSBTN_OK));
    EXPECT_EQ(m_records->masterp.cn[0], 11.0f);

    const std::string out = EngineInputOf(*m_records, *settings);
    const std::string sections = EngineSections(out, 28, 30) + EngineSections(out, 32, 32);
    ASSERT_FALSE(sections.empty());
    ExpectGoldenFile(sections, "management/practice_sections.dat");
}
