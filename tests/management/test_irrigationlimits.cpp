// "Miscellaneous Items": the daily and moving-sum limits, the monthly
// maxima per year with their first year and consecutive years, and
// "ITMonthly.ss2", written only when it holds a limit.

#include "management/irrigationlimits.h"
#include "management/irrigationmanagement.h"
#include "management/irrigationmaxmonthly.h"
#include "management/irrigationrulepage.h"
#include "platform/controls.h"
#include "platform/propertysheet.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/workbenchdirs.h"

#include "irrigationfixture.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using MM = CIrrigationMaxMonthly;

class LimitsPageTest : public IrrigationTest {
protected:
    // The rule sheet on its limits page; `edit` works on it, then `button`
    // (Cancel unless said) unless it ended.
    void WithLimits(const std::function<void(CPropertySheet&, MM&)>& edit, int button = PSBTN_CANCEL)
    {
        RunSheetWith<CPropertySheet>(
            [this] {
                ShowIrrigationRulesSheet(m_records->masterm, m_scenario.path(), m_state);
                return 0;
            },
            [&](CPropertySheet& s) {
                ASSERT_TRUE(s.SetActivePage(6));
                edit(s, dynamic_cast<MM&>(*s.GetPage(6)));
            },
            button);
    }
    // A limits file the page cannot read (said as it opens), and none in the record.
    void StaleLimitsFile(ScriptedPrompter& script)
    {
        m_scenario.write("ITMonthly.ss2", "stale");
        m_records->masterm.irrMaxCount = 0;
        script.expectMessage(IDOK, "ITMonthly.ss2:1: not a NIVOR2 grid file");
    }
    // The year 2001 with 0 for every month but `month` (1 to 12), which gets `value`.
    static void Year2001(CSpreadSheet3& g, int month, const char* value)
    {
        Years(g, {"2001"});
        for (int k = 2; k <= 13; ++k)
            ASSERT_TRUE(g.EditCell(k, 1, k == month + 1 ? value : "0"));
    }
    static void Years(CSpreadSheet3& g, std::initializer_list<const char*> years)
    {
        int row = 1;
        for (const char* y : years)
            ASSERT_TRUE(g.EditCell(1, row++, y)) << y;
    }
};

} // namespace

TEST_F(LimitsPageTest, FirstYearComesFromTheWeatherFile)
{
    m_state.gridDateMin = "01011995";
    WithLimits([](CPropertySheet&, MM& page) {
        EXPECT_EQ(page.Grid()->Core().value(1, 1), "1995");
        EXPECT_EQ(page.Grid()->Core().value(2, 1), "");
        EXPECT_EQ(page.Grid()->GetDataColCnt(), 1);
    });

    m_state.gridDateMin.clear();
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Valid dates cannot be determined without MET files.");
    WithLimits([](CPropertySheet&, MM& page) { EXPECT_EQ(page.Grid()->GetDataRowCnt(), 0); });
    EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONERROR));
}

TEST_F(LimitsPageTest, YearsMustFollowOneAnother)
{
    struct Case {
        std::initializer_list<const char*> years;
        bool refused;
    } cases[] = {
        {{"2001", "2002", "2004"}, true},
        {{"2002", "2001"}, true},
        {{"2001", "2002", "2003"}, false},
    };
    for (const Case& c : cases) {
        std::memset(&m_records->masterm, 0, sizeof m_records->masterm);
        WithLimits([&](CPropertySheet& s, MM& page) {
            Years(*page.Grid(), c.years);
            ASSERT_TRUE(page.Grid()->EditCell(5, 1, "2.5"));
            page.GetDlgItemAs<CEdit>(MM::IDC_MAXIMUM)->SetWindowText("7.5");
            page.GetDlgItemAs<CButton>(MM::IDC_USE_MONTHLY)->Click();
            ScriptedPrompter script;
            if (c.refused)
                script.expectMessage(IDOK, "YEAR ENTRY NOT CONSECUTIVE\nREVISE MONTHLY LIMIT DATA ENTRY");
            EXPECT_TRUE(s.PressButton(PSBTN_OK));
            EXPECT_EQ(s.IsEnded(), !c.refused);
        });
        // A refused Apply followed by Cancel keeps the record as it was, single values included.
        EXPECT_FLOAT_EQ(m_records->masterm.irrSettings[1], c.refused ? 0.0f : 7.5f);
        EXPECT_EQ(m_records->masterm.irrMaxFlag, c.refused ? 0 : 1);
        EXPECT_EQ(m_records->masterm.irrMaxCount, c.refused ? 0 : 3);
        EXPECT_EQ(Exists("ITMonthly.ss2"), !c.refused);
        if (!c.refused) {
            EXPECT_FLOAT_EQ(m_records->masterm.irrMaxTable[2][0], 2003);
            EXPECT_FLOAT_EQ(m_records->masterm.irrMaxTable[0][4], 2.5f);
        }
    }
}

TEST_F(LimitsPageTest, AFileOnlyForLimitsThatAreThere)
{
    struct Case {
        const char* april;
        bool file;
    } cases[] = {{"0", false}, {"0.5", true}, {"", false}};
    for (const Case& c : cases) {
        ScriptedPrompter script;
        StaleLimitsFile(script); // cleared limits must not come back
        WithLimits([&](CPropertySheet& s, MM& page) {
            Year2001(*page.Grid(), 4, c.april);
            script.expectMessage(IDYES, "ITMonthly.ss2 could not be read and will be replaced");
            EXPECT_TRUE(s.PressButton(PSBTN_OK));
            EXPECT_TRUE(s.IsEnded());
        });
        EXPECT_EQ(m_records->masterm.irrMaxCount, 1) << c.april;
        EXPECT_EQ(Exists("ITMonthly.ss2"), c.file) << c.april;
    }
}

// Cleared limits take their file away together with the rule files the OK
// writes, all or none: a rule file that cannot be put in place keeps the
// limits file, and a limits file that cannot be taken away stops the rule
// files too. Either way the record stays as it was.
TEST_F(LimitsPageTest, ClearedLimitsGoWithTheRuleFiles)
{
    enum class Fault { RuleFileFails, LimitsFileStays, None };
    for (Fault fault : {Fault::RuleFileFails, Fault::LimitsFileStays, Fault::None}) {
        SCOPED_TRACE(int(fault));
        ScriptedPrompter script;
        StaleLimitsFile(script);
        WithLimits([&](CPropertySheet& s, MM& page) {
            Year2001(*page.Grid(), 1, "0");
            ASSERT_TRUE(s.SetActivePage(4));
            CSpreadSheet3& rules = *dynamic_cast<CIrrigationRulePage&>(*s.GetPage(4)).Grid();
            for (const auto& [col, text] : {std::pair{1, "0001  CORN (MAIZE)"}, {2, "Flood"}, {4, "01/JUN/2001"},
                                            {5, "01/JUL/2001"}})
                ASSERT_TRUE(rules.EditCell(col, 1, text)) << text;
            script.expectMessage(IDYES, "ITMonthly.ss2 could not be read and will be replaced");
            // The first rename puts the rule file in; the second takes the limits file away.
            if (fault == Fault::RuleFileFails) {
                script.expectMessage(IDOK, "The irrigation rules could not be saved");
                nivor::SetRenameFaultsForTests({.failRenames = {1}});
            } else if (fault == Fault::LimitsFileStays) {
                script.expectMessage(IDOK, "The monthly irrigation limits could not be saved:\n" +
                                               m_scenario.file("ITMonthly.ss2"));
                nivor::SetRenameFaultsForTests({.failRenames = {2}});
            }
            s.PressButton(PSBTN_OK);
            nivor::SetRenameFaultsForTests({});
            EXPECT_EQ(s.IsEnded(), fault == Fault::None);
        });
        EXPECT_EQ(Exists("ITMonthly.ss2"), fault != Fault::None);
        if (fault != Fault::None) {
            EXPECT_EQ(m_scenario.read("ITMonthly.ss2"), "stale");
        }
        EXPECT_EQ(Exists("ITCanopy.ss2"), fault == Fault::None);
        EXPECT_EQ(m_records->masterm.irrMaxCount, fault == Fault::None ? 1 : 0);
        // Nothing set aside is left behind.
        for (const auto& e : std::filesystem::directory_iterator(m_scenario.path()))
            EXPECT_FALSE(nivor::IsWriteTemporaryName(e.path().filename().string())) << e.path();
        (void)nivor::RemoveIfPresent(m_scenario.file("ITCanopy.ss2"));
    }
}

TEST_F(LimitsPageTest, MoreYearsThanTheRecordHoldsAreRefused)
{
    WithLimits([](CPropertySheet& s, MM& page) {
        for (int r = 1; r <= 101; ++r)
            ASSERT_TRUE(page.Grid()->EditCell(1, r, std::to_string(1900 + r)));
        ScriptedPrompter script;
        script.expectMessage(IDOK, "at most 100 years; 101 are entered");
        EXPECT_TRUE(s.PressButton(PSBTN_OK));
        EXPECT_FALSE(s.IsEnded());
    });
    EXPECT_EQ(m_records->masterm.irrMaxCount, 0);
}

TEST_F(LimitsPageTest, RevisitingDropsUnappliedEditsAndResetZeroesTheRecordsYears)
{
    m_records->masterm.irrMaxCount = 2;
    m_records->masterm.irrMaxTable[0][0] = 2001, m_records->masterm.irrMaxTable[0][1] = 4;
    m_records->masterm.irrMaxTable[1][0] = 2003, m_records->masterm.irrMaxTable[1][12] = 6;
    WithLimits([](CPropertySheet& s, MM& page) {
        CSpreadSheet3& g = *page.Grid();
        EXPECT_EQ(g.Core().value(1, 2), "2003");
        EXPECT_EQ(g.Core().displayText(2, 1), "4.00");
        ASSERT_TRUE(g.EditCell(2, 1, "9"));
        ASSERT_TRUE(s.SetActivePage(0));
        ASSERT_TRUE(s.SetActivePage(6));
        EXPECT_EQ(g.Core().displayText(2, 1), "4.00");

        ScriptedPrompter script;
        script.expectMessage(IDOK, "YEAR ENTRY NOT CONSECUTIVE");
        page.GetDlgItemAs<CButton>(MM::IDC_RESET)->Click();
        EXPECT_EQ(g.Core().displayText(2, 1), "0.00");
        EXPECT_EQ(g.Core().displayText(13, 2), "0.00");
    });
    EXPECT_FLOAT_EQ(m_records->masterm.irrMaxTable[0][1], 4); // the zeros wait for the next Apply
}

TEST_F(LimitsPageTest, OkWithoutAnEditKeepsLimitsWithMorePlacesThanShown)
{
    m_records->masterm.irrMaxCount = 1;
    float* year = m_records->masterm.irrMaxTable[0];
    // 0.0100000035 is one of the floats that eight digits do not give back.
    year[0] = 2001, year[1] = 4.125f, year[5] = 0.0100000035f, year[12] = 6.3333f;
    const auto okWith = [this](const std::function<void(CSpreadSheet3&)>& edit) {
        WithLimits([&](CPropertySheet&, MM& page) { edit(*page.Grid()); }, PSBTN_OK);
    };
    okWith([](CSpreadSheet3& g) {
        EXPECT_EQ(g.Core().displayText(2, 1), "4.12");
        EXPECT_EQ(g.Core().displayText(13, 1), "6.33");
    });
    EXPECT_FALSE(Exists("ITMonthly.ss2"));
    // Another month edited: the file is written, and it gives the untouched
    // months back as exactly when the next visit reads it.
    okWith([](CSpreadSheet3& g) { ASSERT_TRUE(g.EditCell(3, 1, "1")); });
    ASSERT_TRUE(Exists("ITMonthly.ss2"));
    okWith([](CSpreadSheet3&) {});
    EXPECT_EQ(year[1], 4.125f);
    EXPECT_EQ(year[2], 1.0f);
    EXPECT_EQ(year[5], 0.0100000035f);
    EXPECT_EQ(year[12], 6.3333f);
}

TEST_F(LimitsPageTest, TheFirstYearFilledInIsNoEdit)
{
    m_state.gridDateMin = "01011995";
    WithLimits([](CPropertySheet&, MM& page) { EXPECT_EQ(page.Grid()->Core().value(1, 1), "1995"); }, PSBTN_OK);
    EXPECT_EQ(m_records->masterm.irrMaxCount, 0);
    EXPECT_FALSE(Exists("ITMonthly.ss2"));
}
