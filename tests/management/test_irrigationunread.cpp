// The irrigation editors on a grid file they cannot read: the Irrigation
// page keeps the record's rules of that kind and says so once; the rule and
// limits pages show the record's rules or limits in its place, leave the
// file byte for byte on Cancel and on an unedited OK, and replace it after
// an edit only on the user's Yes.

#include "management/irrigationgrids.h"
#include "management/irrigationlimits.h"
#include "management/irrigationmanagement.h"
#include "management/irrigationmaxmonthly.h"
#include "management/irrigationrulepage.h"
#include "platform/gridfile.h"
#include "platform/propertysheet.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"

#include "irrigationfixture.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const std::string kDamaged = "these are no grid cells\n";

class IrrigationUnreadTest : public IrrigationTest {
protected:
    // One Specific Dates rule (Furrow, 2 cm on 1 June 2001) and two years
    // of monthly limits in the record.
    void FillRecord()
    {
        CMasterm& m = m_records->masterm;
        m.nappi = 1;
        m.itoi[0] = kIrrSpecificDates, m.idoi[0] = 1;
        m.iipl[0] = 1, m.irrtyp[0] = 2;
        m.fdoi[0] = 2, m.noirr[0] = 1;
        m.jdoi[0][0][0] = 152, m.jdoi[0][0][1] = 2001;
        m.irrMaxCount = 2;
        for (int r = 0; r < 2; ++r) {
            m.irrMaxTable[r][0] = float(2001 + r);
            for (int k = 1; k <= 12; ++k)
                m.irrMaxTable[r][k] = 1.5f;
        }
    }
};

} // namespace

TEST_F(IrrigationUnreadTest, PagesKeepAGridFileTheyCannotReadUnlessTheUserAgreesToReplaceIt)
{
    struct Family {
        const char* file;
        int page; // in the "Irrigation Management" sheet
        const char* shown;  // what the page shows in the file's place
        int editCol;        // an edit of row 1
        const char* edit;
        std::function<bool()> recordAsItWas;
    } families[] = {
        {"ITSpecific.ss2", 0, "The page shows the scenario's 1 Specific Dates rule in its place.", 6, "3.00",
         [this] { return m_records->masterm.nappi == 1 && m_records->masterm.itoi[0] == kIrrSpecificDates; }},
        {"ITMonthly.ss2", 6, "The page shows the scenario's monthly limits in its place.", 2, "2.50",
         [this] {
             const CMasterm& m = m_records->masterm;
             return m.irrMaxCount == 2 && m.irrMaxTable[1][0] == 2002.0f && m.irrMaxTable[0][1] == 1.5f;
         }},
    };
    enum class Step { Cancel, OkUnedited, EditedNo, EditedYes };
    for (const Family& f : families) {
        for (Step step : {Step::Cancel, Step::OkUnedited, Step::EditedNo, Step::EditedYes}) {
            SCOPED_TRACE(std::string(f.file) + " step " + std::to_string(int(step)));
            FillRecord();
            m_scenario.write(f.file, kDamaged);
            ScriptedPrompter script;
            script.expectMessage(IDOK, "could not be read; saving a change asks before replacing it.");
            bool ended = false;
            RunSheetWith<CPropertySheet>(
                [this] {
                    ShowIrrigationRulesSheet(m_records->masterm, m_scenario.path(), m_state);
                    return 0;
                },
                [&](CPropertySheet& s) {
                    ASSERT_TRUE(s.SetActivePage(f.page));
                    ASSERT_EQ(script.messages().size(), 1u);
                    EXPECT_NE(script.messages()[0].text.find(f.shown), std::string::npos)
                        << script.messages()[0].text;
                    CSpreadSheet3& g = f.page == 6
                                           ? *dynamic_cast<CIrrigationMaxMonthly&>(*s.GetPage(f.page)).Grid()
                                           : *dynamic_cast<CIrrigationRulePage&>(*s.GetPage(f.page)).Grid();
                    EXPECT_EQ(g.GetDataRowCnt(), f.page == 0 ? 1 : 2); // the record's, not an empty grid
                    if (step == Step::EditedNo || step == Step::EditedYes) {
                        ASSERT_TRUE(g.EditCell(f.editCol, 1, f.edit));
                        script.expectMessage(step == Step::EditedYes ? IDYES : IDNO,
                                             std::string(f.file) + " could not be read and will be replaced by what "
                                                                   "is shown. Save anyway?");
                    }
                    s.PressButton(step == Step::Cancel ? PSBTN_CANCEL : PSBTN_OK);
                    ended = s.IsEnded();
                    // Switching pages and back keeps the notice to the first visit.
                    if (!ended) {
                        EXPECT_TRUE(s.SetActivePage(f.page == 0 ? 1 : 0) && s.SetActivePage(f.page));
                    }
                },
                PSBTN_CANCEL);
            EXPECT_EQ(ended, step != Step::EditedNo);
            if (step == Step::EditedYes) {
                GridCore written;
                std::string error;
                EXPECT_TRUE(LoadGridFile(written, m_scenario.file(f.file), error)) << error;
                EXPECT_EQ(written.value(f.editCol, 1), f.edit);
                continue;
            }
            EXPECT_EQ(m_scenario.read(f.file), kDamaged); // byte for byte
            EXPECT_TRUE(f.recordAsItWas());
            EXPECT_EQ(script.messages().size(), step == Step::EditedNo ? 2u : 1u);
        }
    }
}

TEST_F(IrrigationUnreadTest, TheIrrigationPageKeepsTheRecordsRulesOfAFileItCannotRead)
{
    FillRecord();
    // All six files there, the Specific Dates one damaged.
    for (int kind = 1; kind <= kIrrigationKinds; ++kind)
        if (kind != kIrrSpecificDates)
            WriteRules(kind, {});
    m_scenario.write("ITSpecific.ss2", kDamaged);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "ITSpecific.ss2 could not be read. The scenario's 1 Specific Dates rule is kept in "
                               "its place; the file stays as it is until a change on the Specific Dates page is "
                               "saved.");
    CIrrigationManagement page(*m_records, m_scenario.path(), m_state);
    ASSERT_TRUE(page.InitForTest());
    page.OnSetActive();
    page.OnSetActive();
    EXPECT_EQ(script.messages().size(), 1u); // said once, not at every conversion
    EXPECT_NE(script.messages()[0].text.find("ITSpecific.ss2:1:"), std::string::npos) << script.messages()[0].text;
    EXPECT_EQ(m_records->masterm.nappi, 1);
    EXPECT_EQ(m_records->masterm.itoi[0], kIrrSpecificDates);
    EXPECT_EQ(m_records->masterm.irrtyp[0], 2);
    EXPECT_EQ(m_records->masterm.jdoi[0][0][0], 152);
    EXPECT_EQ(m_scenario.read("ITSpecific.ss2"), kDamaged);
}
