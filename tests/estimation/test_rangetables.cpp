#include "estimation/rangetables.h"
#include "shared/cmasterp.h"
#include "shared/pestsettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

size_t EntryWithMinId(const RangeTable& t, int id, size_t from = 0)
{
    for (size_t i = from; i < t.entries.size(); ++i)
        if (t.entries[i].minId == id)
            return i;
    ADD_FAILURE() << "no entry for control " << id;
    return 0;
}

TEST(RangeRules, RangeTestHoldsExactlyTheValue)
{
    struct Case {
        double minimum, maximum, value;
        bool invalid;
    } cases[] = {
        {0, 0, 0, false}, {0, 0, 1.2, true}, {1, 2, 1, false}, {1, 2, 2, false}, {1, 1, 1, false},
        {1, 2, 2.5, true}, {1, 2, 0.5, true}, {2, 1, 1.5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRangeInvalid(c.minimum, c.maximum, c.value), c.invalid)
            << c.minimum << " " << c.maximum << " " << c.value;
}

// The default ranges the five pages generate, one row per rule.
TEST(RangeTables, GeneratedDefaults)
{
    struct Case {
        const char* what;
        std::function<void(CMasterp&)> scenario;
        std::function<RangeTable(const CMasterp&)> table;
        int minId;
        double minimum, maximum;
    };
    const std::vector<Case> cases = {
        {"bulk density 1.25 / 1.5",
            [](CMasterp& m) { m.nhor = 2, m.soilpp[0][2] = 1.25f, m.soilpp[1][2] = 1.5f; }, SoilPropertiesTable,
            1059, 1.16, 1.59},
        {"bulk density 1.30 / 1.40, single precision",
            [](CMasterp& m) { m.nhor = 2, m.soilpp[0][2] = 1.3f, m.soilpp[1][2] = 1.4f; }, SoilPropertiesTable,
            1679, 1.22, 1.47},
        {"bulk density 0.9 / 1.0 inverted", [](CMasterp& m) { m.nhor = 2, m.soilpp[0][2] = 0.9f, m.soilpp[1][2] = 1.0f; },
            SoilPropertiesTable, 1679, 1.1, 1.05},
        {"Ksat 2 / 8", [](CMasterp& m) { m.nhor = 2, m.soilhp[0][3] = 2.f, m.soilhp[1][3] = 8.f; },
            SoilPropertiesTable, 1208, 1.0, 10.0},
        {"1/3 bar of 0.30 / 0.15", [](CMasterp& m) { m.nhor = 1, m.soilhp[0][6] = 0.30f, m.soilhp[0][8] = 0.15f; },
            WaterCapacityTable, 1846, double(0.85f * 0.30f), double(1.15f * 0.30f)},
        {"15 bar of 0.30 / 0.15", [](CMasterp& m) { m.nhor = 1, m.soilhp[0][6] = 0.30f, m.soilhp[0][8] = 0.15f; },
            WaterCapacityTable, 1877, double(0.85f * 0.15f), double(1.15f * 0.15f)},
        {"1/3 bar lifted above 15 bar", [](CMasterp& m) { m.nhor = 1, m.soilhp[0][6] = 0.20f, m.soilhp[0][8] = 0.18f; },
            WaterCapacityTable, 1846, double(1.01f * (1.15f * 0.18f)), double(1.15f * 0.20f)},
        {"macropore count", [](CMasterp& m) { m.mcpor[0][0] = 0.01f, m.mcpor[0][1] = 0.1f; }, WaterMovementTable, 1073,
            0.001, 1.0},
        {"express fraction 0.5", [](CMasterp& m) { m.xpresf = 0.5f; }, WaterMovementTable, 1072, 0.01, 0.5},
        {"lateral gradient 0.00005", [](CMasterp& m) { m.hydgrad = 0.00005f; }, WaterMovementTable, 1076,
            RoundToSevenDigits(0.00005f), 0.01},
        {"row 0 from a row-5 value of 0.2", [](CMasterp& m) { m.r53 = 0.2f, m.r14 = 0.3f; }, NutrientTable, 1755, 0.01,
            0.99 - double(0.2f)},
        {"nitrification 0.5 tenfold", [](CMasterp& m) { m.anit = 0.5f; }, NutrientTable, 1761, 0.05, 5},
        {"fast residue to slow humus fixed", [](CMasterp& m) { m.r43 = 0.25f; }, NutrientTable, 1771, 0.25, 0.25},
        {"half-life 400", [](CMasterp& m) { m.halfsa[0] = 400; }, PesticideTable, 1754, 0.01, 600},
        {"half-life 100", [](CMasterp& m) { m.halfsa[0] = 100; }, PesticideTable, 1754, 0.01, 200},
        {"half-life 0.005", [](CMasterp& m) { m.halfsa[0] = 0.005f; }, PesticideTable, 1754, double(0.005f), 200},
        {"Koc 20000", [](CMasterp& m) { m.xkoc[1] = 20000; }, PesticideTable, 1062, 0.01, 20000},
    };
    for (const Case& c : cases) {
        CMasterp m{};
        c.scenario(m);
        RangeTable t = c.table(m);
        t.ranges.assign(t.entries.size(), SearchRange{});
        t.Generate();
        const SearchRange& r = t.ranges[EntryWithMinId(t, c.minId)];
        EXPECT_NEAR(r.minimum, c.minimum, 1e-9) << c.what;
        EXPECT_NEAR(r.maximum, c.maximum, 1e-9) << c.what;
    }
}

TEST(RangeTables, GenerationLeavesLayersBeyondTheHorizonsAlone)
{
    CMasterp m{};
    m.nhor = 2;
    m.soilpp[0][2] = 1.25f;
    m.soilpp[1][2] = 1.5f;
    RangeTable t = SoilPropertiesTable(m);
    t.ranges.assign(t.entries.size(), SearchRange{7, 8});
    t.Generate();
    EXPECT_DOUBLE_EQ(t.ranges[EntryWithMinId(t, 1062)].minimum, 7); // layer 3 kept
}

TEST(RangeTables, MacroporeCountShowsSevenDigits)
{
    CMasterp m{};
    m.mcpor[0][0] = 0.01f;
    m.mcpor[0][1] = 0.1f;
    const RangeTable t = WaterMovementTable(m);
    EXPECT_DOUBLE_EQ(t.entries[2].value(), 0.6366203);
}

TEST(RangeTables, LoadingZeroesRangesOfMissingValuesInTheRecordToo)
{
    CMasterp m{};
    m.nhor = 1;
    m.soilpp[0][2] = 1.3f; // layer 2 has no bulk density, layer 1 no Ksat
    CPestSettings s;
    s.BulkDensityLower[0] = 1.1, s.BulkDensityUpper[0] = 1.5;
    s.BulkDensityLower[1] = 1.1, s.BulkDensityUpper[1] = 1.5;
    s.KsatLower[0] = 1, s.KsatUpper[0] = 2;
    s.BubblingPressureLower[3] = 4; // hidden ranges load as they are
    s.FitBulkDensity = 1;
    s.FitKsat = 1;
    RangeTable t = SoilPropertiesTable(m);
    t.Load(s);
    EXPECT_DOUBLE_EQ(t.ranges[EntryWithMinId(t, 1679)].maximum, 1.5);
    EXPECT_DOUBLE_EQ(t.ranges[EntryWithMinId(t, 1059)].maximum, 0);
    EXPECT_DOUBLE_EQ(s.BulkDensityUpper[1], 0);
    EXPECT_DOUBLE_EQ(s.KsatUpper[0], 0);
    EXPECT_EQ(s.FitBulkDensity, 1);
    EXPECT_EQ(s.FitKsat, 0); // layer 1 without Ksat drops the flag
    EXPECT_DOUBLE_EQ(t.ranges[EntryWithMinId(t, 1153)].minimum, 4);
}

TEST(RangeTables, PesticideLoadKeepsFitAndZeroesMissingValues)
{
    CMasterp m{};
    m.halfsa[0] = 0;
    CPestSettings s;
    s.aeroLower[0] = 1, s.aeroUpper[0] = 2;
    s.CalibratePesticide[0] = 1;
    RangeTable t = PesticideTable(m);
    t.Load(s);
    EXPECT_DOUBLE_EQ(s.aeroUpper[0], 0);
    EXPECT_EQ(s.CalibratePesticide[0], 1);
    EXPECT_FALSE(t.Check([](const std::string&) { return true; })); // 0-0 with value 0 passes
}

TEST(RangeTables, StoreAndChangeDetection)
{
    CMasterp m{};
    m.anit = 0.5f;
    CPestSettings s;
    s.nitriLower = 0.05, s.nitriUpper = 5;
    RangeTable t = NutrientTable(m);
    t.Load(s);
    EXPECT_FALSE(t.Differs(s));
    t.ranges[7].maximum = 6;
    EXPECT_TRUE(t.Differs(s));
    t.ranges[7].maximum = 5;
    t.fitOn[7] = 1;
    EXPECT_TRUE(t.Differs(s));
    t.Store(s);
    EXPECT_EQ(s.Fit_nitri, 1);
    EXPECT_FALSE(t.Differs(s));
}

TEST(RangeTables, NutrientCheckNamesTheReasonAndStopsAtCancel)
{
    CMasterp m{};
    m.r14 = 0.25f;
    m.r23 = 0.25f;
    m.r34 = 0.25f;
    m.r45 = 0.25f;
    CPestSettings s;
    RangeTable t = NutrientTable(m);
    t.Load(s);
    t.ranges[0] = {0.3, 0.2};
    t.ranges[1] = {0.1, 0.2};
    t.ranges[2] = {0, 0};
    t.ranges[3] = {0, 0};
    t.fitOn[0] = t.fitOn[1] = t.fitOn[2] = t.fitOn[3] = 1;
    std::vector<std::string> asked;
    EXPECT_TRUE(t.Check([&](const std::string& text) {
        asked.push_back(text);
        return asked.size() == 3;
    }));
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], "Slow Residue to Intermediate Soil Humus: Min value is greater than the max range value."
                        "\nCancel to correct these values, or OK to continue (NOT recommended).");
    EXPECT_EQ(asked[1].find("Fast Residue to Fast Soil Humus: Min and max ranges less than initial value."), 0u);
    EXPECT_EQ(asked[2].find("Fast Soil To Intermediate Soil Humus: Min/max ranges should not be 0.0."), 0u);
}

TEST(RangeTables, SoilCheckAsksPerFittedLayerAndPesticidesOncePerSlot)
{
    CMasterp m{};
    m.nhor = 2;
    m.soilpp[0][2] = 1.3f;
    m.soilpp[1][2] = 1.4f;
    m.halfsa[1] = 30;
    m.halfsn[1] = 30;
    CPestSettings s;
    RangeTable soil = SoilPropertiesTable(m);
    soil.Load(s);
    soil.fitOn[kFitBulkDensity] = 1;
    std::vector<std::string> asked;
    auto answerOk = [&](const std::string& text) {
        asked.push_back(text);
        return false;
    };
    EXPECT_FALSE(soil.Check(answerOk));
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], "Error with bulk density layer #2 Ranges.\nCancel to correct these values, or OK to "
                        "continue (NOT recommended).");

    asked.clear();
    RangeTable pest = PesticideTable(m);
    pest.Load(s);
    pest.fitOn[1] = 1;
    EXPECT_FALSE(pest.Check(answerOk));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].find("Error with Pesticide #2 Ranges."), 0u);
}

} // namespace
