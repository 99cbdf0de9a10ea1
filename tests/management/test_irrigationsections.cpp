// Rules converted from the grid files reach the engine: rules of every kind
// and the monthly limits give the irrigation sections of "newout.dat" held
// in a golden file (NIVOR_UPDATE_GOLDEN=1 rewrites it).

#include "management/irrigationgrids.h"
#include "management/irrigationmanagement.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/commenttemplate.h"
#include "shared/engineinputwriter.h"
#include "shared/fileio.h"
#include "shared/store.h"

#include "goldenfile.h"
#include "irrigationfixture.h"

#include <gtest/gtest.h>

#include <memory>

using IrrigationSections = IrrigationTest;

// Rule files are written to the scenario folder, the page turns them into the record, and the
// engine text is built from that record. Comparing the final text means a slip in either step
// shows up.
TEST_F(IrrigationSections, ConvertedRulesGiveTheEngineSections)
{
    const std::string data = std::string(NIVOR_SOURCE_DIR) + "/data";
    ASSERT_TRUE(LoadStore(m_records->masterp, data).ok);
    auto settings = std::make_unique<CMasters>();
    ASSERT_TRUE(LoadStore(*settings, data).ok);

    WriteRules(kIrrFixedInterval, {{"0", "0", "1.5", "05012001", "09012001", "7", "30", "2", "2.5", "3"}});
    // The first rule lists 15 July before 1 June, so its dates reach the page out of calendar
    // order.
    WriteRules(kIrrSpecificDates, {{"1", "2", "", "12", "07152001", "2", "06012001", "3"},
                                   {"0", "3", "", "0", "05202002", "1.25"}});
    WriteRules(kIrrRootZone, {{"0", "0", "0.8", "05012001", "09302001", "3", "25", "0", "50", "80", "60", "40",
                               "70"}});
    WriteRules(kIrrEtDeficit, {{"1", "1", "", "04012002", "08012002", "2", "10", "5", "40", "50"}});
    WriteRules(kIrrCanopyT, {{"0", "4", "", "05012003", "08012003", "4", "15", "10", "30", "60"}});
    WriteRules(kIrrThreeOptions, {{"1", "0", "2", "05012004", "08012004", "5", "20", "12", "30", "40", "50", "99",
                                   "90"}});
    m_records->masterm.nappi = 2;
    m_records->masterm.itoi[0] = kIrrRootZone;
    m_records->masterm.itoi[1] = kIrrSpecificDates;
    m_records->masterm.depletedepth = 60;
    m_records->masterm.irrTriggerOption = 2;
    m_records->masterm.irrSettings[0] = 0.5f;
    m_records->masterm.irrSettings[1] = 5;
    m_records->masterm.irrSettings[2] = 30;
    m_records->masterm.irrSettings[3] = 120;
    m_records->masterm.irrMovingSumYears = 3;
    m_records->masterm.irrMaxFlag = 1;
    m_records->masterm.irrMaxCount = 2;
    // Column 0 of each row holds the year and columns 1 to 12 the months, so 12.5 is the limit for
    // June 2001 and 10 the one for July 2002. irrMaxCount above has to match the rows filled here.
    m_records->masterm.irrMaxTable[0][0] = 2001, m_records->masterm.irrMaxTable[0][6] = 12.5f;
    m_records->masterm.irrMaxTable[1][0] = 2002, m_records->masterm.irrMaxTable[1][7] = 10;

    CIrrigationManagement page(*m_records, m_scenario.path(), m_state);
    ASSERT_TRUE(page.InitForTest());
    page.OnSetActive();
    // The files hold seven rules of six kinds. Three matches the one root zone row plus the two
    // specific dates rows, the kinds that itoi names above.
    ASSERT_EQ(m_records->masterm.nappi, 3);
    std::string out;
    {
        std::string templateText;
        ASSERT_TRUE(nivor::ReadFileBytes(TestDataPath("shared/engine_template.dat"), templateText).ok);
        CommentTemplate tmpl(nivor::SplitLines(templateText));
        // The builder works on a copy of the site record, so the fixture's own record stays out of
        // its reach.
        auto site = std::make_unique<CMasterp>(m_records->masterp);
        const EngineFileResult r = BuildEngineInputText(*site, m_records->masterm, *settings, tmpl, out);
        ASSERT_TRUE(r.ok) << r.message;
    }
    // Sections 34 and 35 close the file.
    const std::size_t from = out.find("= section 34\n");
    // Without this stop a missing heading would make substr throw on npos instead of failing with
    // a clear message.
    ASSERT_NE(from, std::string::npos);
    // Only the tail is compared, so a change in an earlier section leaves this golden file valid.
    ExpectGoldenFile(out.substr(from), "management/irrigation_sections.dat");
}
