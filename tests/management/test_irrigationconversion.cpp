// Irrigation rules between the rule grids and the management record: the
// conversion of the kinds in use, its amounts, dates and sets, the rebuild
// of grids from a record, and the summary's dates.

#include "management/fuzz/irrigationfuzzharness.h"
#include "management/irrigationconversion.h"
#include "management/irrigationgrids.h"
#include "shared/cmasterm.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Checks the conversion between the rule grids and the CMasterm record in both directions. The
// fixture holds one zeroed record and one grid per irrigation kind; tests fill grid rows as text,
// run the conversion and read the record's parallel arrays, or fill the record, rebuild the grids
// and read their cells. Rules of all kinds in use share one list in the record, so the order in
// which kinds are converted decides each rule's index. The plain tests at the end cover date
// comparison, the use flags and the check of grid file text.
const char* const kCrops = "0001  CORN (MAIZE)\t0002  SOYBEAN (SOYBEAN)\t";

class IrrigationConversionTest : public ::testing::Test {
protected:
    // Also called by hand inside the case loops below, where it replaces the record and the grids
    // so that no row or field of one case reaches the next.
    void SetUp() override
    {
        m = std::make_unique<CMasterm>();
        std::memset(m.get(), 0, sizeof *m);
        // Kinds count from 1 and index the arrays directly, so element 0 of the grids stays null.
        for (int kind = 1; kind <= kIrrigationKinds; ++kind) {
            grids[std::size_t(kind)] = std::make_unique<GridCore>();
            ApplyGridDesign(*grids[std::size_t(kind)], IrrigationGridDesign(kind, kCrops, kNoLatestDate, ""));
        }
    }

    GridCore& Grid(int kind) { return *grids[std::size_t(kind)]; }
    void Row(int kind, int row, const std::vector<std::string>& values) { Grid(kind).setRowValues(row, values); }

    // Hands over the grids of all kinds, filled or not, and sets the use flag only for those
    // listed; a test can therefore leave rows in a grid and still keep them out of the record. The
    // result lands in m, while the returned value carries the summary and the number of rules left
    // out.
    IrrigationConversion Convert(std::initializer_list<int> kinds)
    {
        IrrigationUse use{};
        for (int k : kinds)
            use[std::size_t(k)] = true;
        ConstIrrigationGrids g{};
        for (int kind = 1; kind <= kIrrigationKinds; ++kind)
            g[std::size_t(kind)] = grids[std::size_t(kind)].get();
        return ConvertIrrigationGrids(g, use, *m);
    }
    // Reads m and writes into the fixture's own grids, so a following Convert sees exactly what
    // the rebuild left there.
    void Rebuild()
    {
        IrrigationGrids g{};
        for (int kind = 1; kind <= kIrrigationKinds; ++kind)
            g[std::size_t(kind)] = grids[std::size_t(kind)].get();
        RebuildIrrigationGrids(*m, g);
    }
    // Only the first nappi entries of itoi are rules; what lies behind them is not part of the
    // list.
    std::vector<int> Kinds() const { return std::vector<int>(m->itoi, m->itoi + m->nappi); }

    std::unique_ptr<CMasterm> m;
    std::unique_ptr<GridCore> grids[7];
};

// A rule-set row: crop, Sprinkler at rate 1.5, 1 May to 30 Sep 2001, 3 days, 25 cm.
std::vector<std::string> RuleSetRow(std::vector<std::string> sets)
{
    // Crop and method are list positions from 0, while the record counts from 1: crop "1" becomes
    // iipl 2 and method "0" becomes irrtyp 1. The seven values fill columns 1 to 7, so the sets
    // passed in begin at column 8.
    std::vector<std::string> row{"1", "0", "1.5", "05012001", "09302001", "3", "25"};
    row.insert(row.end(), sets.begin(), sets.end());
    return row;
}

} // namespace

TEST_F(IrrigationConversionTest, KindsInUseBecomeRulesInTheirOrder)
{
    // Specific dates have their own layout: the maximum is in column 4 and the date and amount
    // pairs start at column 5. The rate is left blank here.
    Row(kIrrSpecificDates, 1, {"0", "1", "", "10", "06012001", "2"});
    Row(kIrrFixedInterval, 1, {"0", "2", "", "05012001", "06012001", "7", "20", "1"});
    Row(kIrrRootZone, 1, RuleSetRow({"0", "50", "80"}));
    Row(kIrrCanopyT, 1, RuleSetRow({"10", "30", "60"}));
    Row(kIrrCanopyT, 2, RuleSetRow({"20", "40", "70"}));
    Row(kIrrThreeOptions, 1, RuleSetRow({"5", "1", "2", "3", "99", "90"}));

    Convert({kIrrSpecificDates, kIrrFixedInterval, kIrrRootZone, kIrrCanopyT, kIrrThreeOptions});
    // The result follows the conversion's own order of kinds, not their numbers and not the order
    // of the list passed to Convert. Both canopy rows come first, in row order, then three
    // options, root zone, fixed interval and specific dates.
    EXPECT_EQ(Kinds(), (std::vector<int>{5, 5, 6, 3, 1, 2}));
    EXPECT_EQ(m->idoi[0], 5);
    EXPECT_EQ(m->irrtyp[3], 1);
    EXPECT_EQ(m->irrtyp[4], 3); // Flood
    EXPECT_EQ(m->irrtyp[5], 2); // Furrow

    // Kinds not in use leave no rule; with none at all every rule's kind and mode is cleared.
    m->itoi[150] = m->idoi[150] = 4;
    // The kind is in use but its grid is empty, so the list ends up with no rules. Entry 150 lies
    // far behind any rule written here and shows that the clearing covers more than the entries
    // used before.
    Convert({kIrrEtDeficit});
    EXPECT_EQ(m->nappi, 0);
    EXPECT_EQ(m->itoi[150], 0);
    EXPECT_EQ(m->idoi[150], 0);
}

TEST_F(IrrigationConversionTest, SetValuesAndTheirScaleByKind)
{
    Row(kIrrCanopyT, 1, RuleSetRow({"10", "30", "60"}));
    Row(kIrrThreeOptions, 1, RuleSetRow({"5", "11", "22", "33", "99", "90"}));
    Row(kIrrEtDeficit, 1, RuleSetRow({"7", "40", "50"}));
    Convert({kIrrCanopyT, kIrrThreeOptions, kIrrEtDeficit});
    ASSERT_EQ(m->nappi, 3);
    // The first cell of a set feeds both jmad and jku; the record has two fields where the grid
    // has one column.
    EXPECT_EQ(m->jmad[0][0], 10);
    EXPECT_EQ(m->jku[0][0], 10);
    // The scale depends on the kind: a canopy trigger of 30 stays 30 while its recharge of 60
    // becomes 0.6. For ET deficit both are divided, 40 to 0.4 and 50 to 0.5.
    EXPECT_FLOAT_EQ(m->xmad[0][0], 30);
    EXPECT_FLOAT_EQ(m->xku[0][0], 0.6f);
    EXPECT_FLOAT_EQ(m->xmad[1][0], 11);
    EXPECT_FLOAT_EQ(m->xmad2[1][0], 22);
    EXPECT_FLOAT_EQ(m->xmad3[1][0], 33);
    // Columns 12 and 13 hold 99 and 90. Both xku and xku2 come from column 13, so the 99 appears
    // nowhere in the record.
    EXPECT_FLOAT_EQ(m->xku[1][0], 0.9f); // the grey column is not read
    EXPECT_FLOAT_EQ(m->xku2[1][0], 0.9f);
    EXPECT_FLOAT_EQ(m->xmad[2][0], 0.4f);
    EXPECT_FLOAT_EQ(m->xku[2][0], 0.5f);
    EXPECT_EQ(m->ndairr[2], 3);
    EXPECT_FLOAT_EQ(m->doimax[2], 25);
    EXPECT_FLOAT_EQ(m->rrate[2], 1.5f);
    // Grid dates are MMDDYYYY text, and the record splits them into day, month and year:
    // "05012001" gives day 1, month 5, year 2001.
    EXPECT_EQ(m->irigdb[2], 1);
    EXPECT_EQ(m->irigmb[2], 5);
    EXPECT_EQ(m->irigyb[2], 2001);
    EXPECT_EQ(m->irigde[2], 30);
    EXPECT_EQ(m->irigme[2], 9);
    EXPECT_EQ(m->irigye[2], 2001);
}

TEST_F(IrrigationConversionTest, RootZoneValuesArePerCentOrCentimetresByOption)
{
    struct Case {
        int option;
        float trigger, recharge;
    } cases[] = {{0, 0.5f, 0.8f}, {1, 50, 80}, {2, 0.5f, 0.8f}, {3, 50, 80}};
    // Options 0 and 2 store fractions, so 50 and 80 become 0.5 and 0.8; options 1 and 3 store the
    // centimetres as typed. The option is read from the record, so it has to be set after SetUp
    // has zeroed it and before either direction runs.
    for (const Case& c : cases) {
        SetUp();
        m->irrTriggerOption = c.option;
        Row(kIrrRootZone, 1, RuleSetRow({"0", "50", "80"}));
        Convert({kIrrRootZone});
        EXPECT_FLOAT_EQ(m->xmad[0][0], c.trigger) << "option " << c.option;
        EXPECT_FLOAT_EQ(m->xku[0][0], c.recharge) << "option " << c.option;

        // Back into a grid: the per-cent options multiply again.
        SetUp();
        m->irrTriggerOption = c.option;
        m->nappi = 1;
        m->itoi[0] = m->idoi[0] = kIrrRootZone;
        m->nmad[0] = m->nku[0] = 1;
        m->xmad[0][0] = c.trigger;
        m->xku[0][0] = c.recharge;
        Rebuild();
        EXPECT_EQ(Grid(kIrrRootZone).displayText(9, 1), "50.00") << "option " << c.option;
        EXPECT_EQ(Grid(kIrrRootZone).displayText(10, 1), "80.00") << "option " << c.option;
    }
}

// The Irrigation page rebuilds a missing rule file from the record and
// converts it back whenever it is shown: a rule nobody edited must come back
// bit for bit, floats that eight digits do not carry and per cents included.
TEST_F(IrrigationConversionTest, ARebuiltRuleConvertsBackToTheSameValues)
{
    const float awkward = std::nextafter(0.01f, 1.0f); // 0.0100000007, "%.8G" gives 0.010000001
    for (int option : {0, 1}) {
        SetUp();
        m->irrTriggerOption = option;
        m->nappi = 3;
        // In conversion order: root zone, fixed interval, specific dates.
        m->itoi[0] = m->idoi[0] = kIrrRootZone;
        m->iipl[0] = m->irrtyp[0] = 1;
        m->rrate[0] = std::nextafter(1.5f, 2.0f);
        m->doimax[0] = std::nextafter(25.0f, 30.0f);
        m->nmad[0] = m->nku[0] = 2;
        m->xmad[0][0] = std::nextafter(0.29f, 1.0f), m->xku[0][0] = 0.29f;
        // No per-cent text gives every fraction back (0.0100000007 has none);
        // the cm values may be any float.
        m->xmad[0][1] = option ? awkward : std::nextafter(0.8f, 1.0f), m->xku[0][1] = 0.8f;
        // Equal on purpose: the grid keeps one cell for both, so differing values could not
        // survive the trip.
        m->jmad[0][1] = m->jku[0][1] = 20;
        m->itoi[1] = kIrrFixedInterval;
        m->idoi[1] = 2;
        m->iipl[1] = m->irrtyp[1] = 1;
        m->irrint[1] = 7;
        m->nvdoi[1] = 2;
        m->vdoi[1][0] = awkward, m->vdoi[1][1] = std::nextafter(3.0f, 4.0f);
        m->itoi[2] = kIrrSpecificDates;
        m->idoi[2] = 1;
        m->iipl[2] = m->irrtyp[2] = 1;
        m->noirr[2] = 1;
        m->jdoi[2][0][0] = 152, m->jdoi[2][0][1] = 2001;
        m->fdoi[2] = awkward;
        // Convert writes into the same record that Rebuild reads, so the expected values have to
        // be copied first.
        const auto before = std::make_unique<CMasterm>(*m);
        Rebuild();
        Convert({kIrrRootZone, kIrrFixedInterval, kIrrSpecificDates});
        SCOPED_TRACE(option);
        // EXPECT_EQ compares the floats exactly. EXPECT_FLOAT_EQ accepts a difference of up to 4
        // units in the last place and would pass even if a nextafter value came back as its
        // neighbour.
        EXPECT_EQ(m->rrate[0], before->rrate[0]);
        EXPECT_EQ(m->doimax[0], before->doimax[0]);
        for (int s = 0; s < 2; ++s) {
            EXPECT_EQ(m->xmad[0][s], before->xmad[0][s]) << s;
            EXPECT_EQ(m->xku[0][s], before->xku[0][s]) << s;
        }
        EXPECT_EQ(m->vdoi[1][0], before->vdoi[1][0]);
        EXPECT_EQ(m->vdoi[1][1], before->vdoi[1][1]);
        EXPECT_EQ(m->fdoi[2], before->fdoi[2]);
    }
}

TEST_F(IrrigationConversionTest, AnEmptySetIsSkippedAndLaterSetsMoveUp)
{
    // The second of three sets is blank. The third, 40/35/65, lands at index 1, and the counts and
    // the summary say 2.
    Row(kIrrCanopyT, 1, RuleSetRow({"10", "30", "60", "", "", "", "40", "35", "65"}));
    const IrrigationConversion c = Convert({kIrrCanopyT});
    EXPECT_EQ(m->nmad[0], 2);
    EXPECT_EQ(m->nku[0], 2);
    EXPECT_EQ(m->jmad[0][1], 40);
    EXPECT_FLOAT_EQ(m->xmad[0][1], 35);
    EXPECT_EQ(c.kinds[kIrrCanopyT].count, 2);
}

TEST_F(IrrigationConversionTest, FixedIntervalAmounts)
{
    struct Case {
        int amounts;
        int mode, listed;
    } cases[] = {{0, 1, 0}, {1, 1, 0}, {3, 2, 3}, {13, 2, 10}};
    for (const Case& c : cases) {
        SetUp();
        std::vector<std::string> row{"0", "0", "1", "05012001", "09012001", "7", "30"};
        for (int a = 0; a < c.amounts; ++a)
            row.push_back(std::to_string(a + 2));
        Row(kIrrFixedInterval, 1, row);
        // Set to a value that neither mode uses, so the check fails if the conversion leaves the
        // old mode standing.
        m->idoi[0] = 3; // left by an earlier rule
        const IrrigationConversion r = Convert({kIrrFixedInterval});
        EXPECT_EQ(m->itoi[0], 1);
        EXPECT_EQ(m->idoi[0], c.mode) << c.amounts;
        EXPECT_EQ(m->nvdoi[0], c.listed) << c.amounts;
        // fdoi takes the first amount in list mode too, and is 0 when there is none.
        EXPECT_FLOAT_EQ(m->fdoi[0], c.amounts ? 2 : 0) << c.amounts;
        EXPECT_EQ(m->irrint[0], 7);
        EXPECT_EQ(r.kinds[kIrrFixedInterval].count, std::min(c.amounts, 10));
        if (c.amounts > 0) {
            EXPECT_FLOAT_EQ(m->vdoi[0][0], 2);
            // The amounts run 2, 3, 4 and so on, so the last one kept is the count plus 1: with 13
            // entered, the tenth is 11.
            EXPECT_FLOAT_EQ(m->vdoi[0][std::min(c.amounts, 10) - 1], float(std::min(c.amounts, 10) + 1));
        }
    }
}

TEST_F(IrrigationConversionTest, SpecificDatesOutOfOrderKeepTheirOrderAndSpanTheRule)
{
    // The events are listed as July, June, August. The rule's begin and end are the earliest and
    // latest of them, 1 June and 20 August, although neither is the first entry.
    Row(kIrrSpecificDates, 1, {"1", "3", "", "12", "07152001", "2", "06012001", "3", "08202001", "1.5"});
    const IrrigationConversion c = Convert({kIrrSpecificDates});
    EXPECT_EQ(m->noirr[0], 3);
    EXPECT_EQ(m->idoi[0], 2);
    EXPECT_EQ(m->nvdoi[0], 3);
    EXPECT_FLOAT_EQ(m->fdoi[0], 2);
    EXPECT_EQ(m->jdoi[0][0][0], 196); // 15 July keeps its place
    EXPECT_EQ(m->jdoi[0][1][0], 152);
    EXPECT_EQ(m->jdoi[0][2][1], 2001);
    // A specific dates row has no begin and end columns, so the span in these fields is derived
    // from the events.
    EXPECT_EQ(m->irigdb[0], 1);
    EXPECT_EQ(m->irigmb[0], 6);
    EXPECT_EQ(m->irigde[0], 20);
    EXPECT_EQ(m->irigme[0], 8);
    EXPECT_EQ(m->iipl[0], 2);
    EXPECT_FLOAT_EQ(m->doimax[0], 12);
    EXPECT_EQ(c.kinds[kIrrSpecificDates].count, 3);
    EXPECT_FLOAT_EQ(c.kinds[kIrrSpecificDates].sum, 6.5f);
}

TEST_F(IrrigationConversionTest, EmptyRowsAreNoRulesAndRulesBeyond200AreLeftOut)
{
    Row(kIrrFixedInterval, 1, {"0", "0", "1", "05012001", "06012001", "7", "20", "1"});
    // Row 2 stays empty between two filled rows. It takes up no index, so row 3 becomes the second
    // rule, recognisable by crop 2.
    Row(kIrrFixedInterval, 3, {"1", "0", "1", "07012001", "08012001", "7", "20", "1"});
    Convert({kIrrFixedInterval});
    EXPECT_EQ(m->nappi, 2);
    EXPECT_EQ(m->iipl[1], 2);

    for (int r = 1; r <= 200; ++r) {
        Row(kIrrCanopyT, r, RuleSetRow({"10", "30", "60"}));
        Row(kIrrSpecificDates, r, {"0", "1", "", "10", "06012001", "2"});
    }
    // The canopy rows are converted first and fill all 200 places, so each of the 200 specific
    // dates rows is left out. The fixed interval rows are still in their grid but not in use, and
    // do not count.
    const IrrigationConversion c = Convert({kIrrCanopyT, kIrrSpecificDates});
    EXPECT_EQ(m->nappi, 200);
    EXPECT_EQ(m->itoi[199], kIrrCanopyT);
    EXPECT_EQ(c.leftOut, 200);
}

TEST_F(IrrigationConversionTest, SummaryRunsOverTheKindsConverted)
{
    Row(kIrrEtDeficit, 1, RuleSetRow({"7", "40", "50", "30", "40", "50"}));
    Row(kIrrRootZone, 1, {"0", "0", "1", "03012000", "04012000", "3", "5", "0", "50", "80"});
    Row(kIrrSpecificDates, 1, {"0", "1", "", "10", "12312002", "2", "06012001", "3"});
    IrrigationConversion c = Convert({kIrrEtDeficit, kIrrRootZone, kIrrSpecificDates});
    const IrrigationSummaryGroup& et = c.kinds[kIrrEtDeficit];
    EXPECT_TRUE(et.shown);
    EXPECT_EQ(et.count, 2);
    EXPECT_EQ(et.earliest, "05012001");
    EXPECT_EQ(et.latest, "09302001");
    EXPECT_FLOAT_EQ(et.sum, 25);
    const IrrigationSummaryGroup& rz = c.kinds[kIrrRootZone];
    // Count and dates run on from the kinds converted before: 2 ET deficit sets plus 1 root zone
    // set make 3, and the latest date is still the ET deficit's. The sum does not run on; it is
    // the root zone's own 5.
    EXPECT_EQ(rz.count, 3); // the ET deficit sets too
    EXPECT_EQ(rz.earliest, "03012000");
    EXPECT_EQ(rz.latest, "09302001");
    EXPECT_FLOAT_EQ(rz.sum, 5);
    EXPECT_EQ(c.kinds[kIrrSpecificDates].latest, "12312002");
    EXPECT_EQ(c.overall.count, 5);
    // Adds the kinds' own sums: 25 for ET deficit, 5 for root zone and 2 + 3 for the specific
    // dates.
    EXPECT_FLOAT_EQ(c.overall.sum, 35);
    EXPECT_EQ(c.overall.earliest, "03012000");
    EXPECT_FALSE(c.kinds[kIrrCanopyT].shown);

    c = Convert({});
    EXPECT_FALSE(c.overall.shown);
    EXPECT_EQ(FormatSummaryDate(c.overall.earliest), "");
}

TEST(IrrigationSummaryDates, CompareAndFormat)
{
    // The result is 1 when the first date is earlier, 2 when it is later and 0 when they are
    // equal. The year sits at the end of the text, so comparing the strings directly would put
    // December 2000 after January 2001.
    EXPECT_EQ(CompareGridDates("12312000", "01012001"), 1);
    EXPECT_EQ(CompareGridDates("01022001", "01012001"), 2);
    EXPECT_EQ(CompareGridDates("02012001", "01312001"), 2);
    EXPECT_EQ(CompareGridDates("03152001", "03152001"), 0);
    EXPECT_EQ(FormatSummaryDate("03152001"), "15/MAR/2001");
    EXPECT_EQ(FormatSummaryDate("12012099"), "01/DEC/2099");
    // Both "no date" markers and an impossible month, such as 13 below, format as empty text.
    EXPECT_EQ(FormatSummaryDate(kNoEarliestDate), "");
    EXPECT_EQ(FormatSummaryDate(kNoLatestDate), "");
    EXPECT_EQ(FormatSummaryDate("13012001"), "");
}

TEST(IrrigationUseFlags, ExclusiveKindsAndSpecificDates)
{
    IrrigationUse use{};
    use[kIrrRootZone] = use[kIrrEtDeficit] = true; // as a record with both opens
    // Specific dates can be combined with the other kinds, so switching them on clears nothing.
    // Switching on canopy clears root zone and ET deficit but leaves specific dates, and a second
    // toggle switches off canopy alone.
    ToggleIrrigationUse(use, kIrrSpecificDates);
    EXPECT_TRUE(use[kIrrRootZone] && use[kIrrEtDeficit] && use[kIrrSpecificDates]);
    ToggleIrrigationUse(use, kIrrCanopyT);
    EXPECT_TRUE(use[kIrrCanopyT] && use[kIrrSpecificDates]);
    EXPECT_FALSE(use[kIrrRootZone] || use[kIrrEtDeficit]);
    ToggleIrrigationUse(use, kIrrCanopyT);
    EXPECT_FALSE(use[kIrrCanopyT]);
    EXPECT_TRUE(use[kIrrSpecificDates]);
}

TEST_F(IrrigationConversionTest, RebuildWritesEachRuleIntoItsKindsGrid)
{
    m->nappi = 4;
    m->irrTriggerOption = 1;
    int k = 0;
    // Fixed interval, a list of amounts, Drip (no rate).
    m->itoi[k] = 1;
    m->idoi[k] = 2;
    m->iipl[k] = 2;
    m->irrtyp[k] = 4;
    // The record holds a rate, but Drip takes none: the rebuilt cell is expected locked and blank,
    // not "3".
    m->rrate[k] = 3;
    m->irigdb[k] = 5, m->irigmb[k] = 6, m->irigyb[k] = 2001;
    m->irigde[k] = 15, m->irigme[k] = 9, m->irigye[k] = 2001;
    m->irrint[k] = 7;
    m->doimax[k] = 40;
    m->nvdoi[k] = 2;
    m->vdoi[k][0] = 2.5f, m->vdoi[k][1] = 3;
    // Specific dates, three events, two amounts: the last amount repeats.
    k = 1;
    m->itoi[k] = 2;
    m->idoi[k] = 2;
    m->iipl[k] = 1;
    m->irrtyp[k] = 1;
    m->rrate[k] = 0.5f;
    m->noirr[k] = 3;
    m->nvdoi[k] = 2;
    // With three events and two amounts, the third event is given 2 as well. It sits in columns 9
    // and 10, since each event takes a date and an amount column from 5 on.
    m->vdoi[k][0] = 1, m->vdoi[k][1] = 2;
    const int days[3] = {152, 160, 170};
    for (int e = 0; e < 3; ++e)
        m->jdoi[k][e][0] = days[e], m->jdoi[k][e][1] = 2001;
    // Three options: whole numbers, recharges ×100.01.
    k = 2;
    m->itoi[k] = m->idoi[k] = 6;
    m->iipl[k] = 1;
    m->irrtyp[k] = 5;
    m->nmad[k] = 1;
    m->jmad[k][0] = 12;
    m->xmad[k][0] = 30.7f, m->xmad2[k][0] = 40, m->xmad3[k][0] = 50;
    // As a float, 0.29 lies slightly below 0.29, so times 100 it would be cut to 28. Times 100.01
    // it is about 29.003 and gives 29. The trigger 30.7 is cut to 30.
    m->xku[k][0] = 0.29f, m->xku2[k][0] = 0.6f;
    // A kind the grids do not have.
    m->itoi[3] = 9;
    // The fourth rule is within nappi, so the rebuild does meet the unknown kind and has to pass
    // over it.
    Rebuild();

    const GridCore& fi = Grid(kIrrFixedInterval);
    EXPECT_EQ(fi.dataRowCount(), 1);
    EXPECT_EQ(fi.displayText(1, 1), "0002  SOYBEAN (SOYBEAN)");
    EXPECT_EQ(fi.displayText(2, 1), "Drip");
    EXPECT_TRUE(fi.isLocked(3, 1));
    EXPECT_EQ(fi.value(3, 1), "");
    EXPECT_EQ(fi.value(4, 1), "06052001");
    EXPECT_EQ(fi.value(5, 1), "09152001");
    EXPECT_EQ(fi.value(6, 1), "7");
    EXPECT_EQ(fi.displayText(8, 1), "2.50");
    EXPECT_EQ(fi.displayText(9, 1), "3.00");

    const GridCore& sd = Grid(kIrrSpecificDates);
    EXPECT_FALSE(sd.isLocked(3, 1));
    EXPECT_EQ(sd.displayText(3, 1), "0.50");
    EXPECT_EQ(sd.value(5, 1), "06012001");
    EXPECT_EQ(sd.value(9, 1), "06192001");
    EXPECT_EQ(sd.displayText(10, 1), "2.00");

    const GridCore& to = Grid(kIrrThreeOptions);
    EXPECT_FALSE(to.isLocked(3, 1)); // Subirrigation keeps its rate
    EXPECT_EQ(to.value(8, 1), "12");
    EXPECT_EQ(to.value(9, 1), "30");
    EXPECT_EQ(to.value(12, 1), "29");
    EXPECT_EQ(to.value(13, 1), "60");

    // And back: the kinds in use come out in conversion order.
    Convert({kIrrFixedInterval, kIrrSpecificDates, kIrrThreeOptions});
    // The record began as 1, 2, 6 and comes back as 6, 1, 2, so the indexes below differ from
    // those set above.
    EXPECT_EQ(Kinds(), (std::vector<int>{6, 1, 2}));
    // Was 0.29 before the trip. Both recharges are read back from column 13, so the first one
    // takes the value of the second.
    EXPECT_FLOAT_EQ(m->xku[0][0], 0.6f);
    // The repeated amount is now a real third entry, because the rebuild wrote it into its own
    // cell.
    EXPECT_FLOAT_EQ(m->vdoi[2][2], 2);
    EXPECT_EQ(m->jdoi[2][1][0], 160);
}

TEST(IrrigationGridFiles, FuzzCorpusReplays)
{
    ReplayCorpus("management/fuzz-irrigation", management::CheckIrrigationGrids);
}

TEST(IrrigationGridFiles, ACropOrMethodTheRecordCannotHoldIsRefusedWithItsLine)
{
    const struct {
        int col;
        const char* text;
        const char* problem; // "" = read
    } cases[] = {
        {kIrrCrop, "2147483647", "the crop of row 1 (\"2147483647\") is no list position"},
        {kIrrMethod, "99999999999", "the method of row 1 (\"99999999999\") is no list position"},
        {kIrrMethod, "Furrow", "the method of row 1 (\"Furrow\") is no list position"},
        {kIrrCrop, "2147483646", ""},
        {kIrrMethod, "1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The text under test goes into the crop or the method cell; the other cell gets a valid
        // position, so only one problem can be reported.
        const std::string row = c.col == kIrrCrop ? std::string("row\t1\t") + c.text + "\t1\t1.5\n"
                                                  : std::string("row\t1\t0\t") + c.text + "\t1.5\n";
        const std::string text = "NIVOR2 grid file 1\nsize\t20\t200\n" + row + "end\n";
        // The row is the third line of the text, after the heading and the size line, hence the
        // ":3:" in the message.
        EXPECT_EQ(IrrigationGridFileProblem(text, "ITInterval.ss2"),
                  *c.problem ? std::string("ITInterval.ss2:3: ") + c.problem : std::string());
    }
    // Taken from elsewhere, the largest cells are capped rather than overflowing.
    GridCore g;
    ApplyGridDesign(g, IrrigationGridDesign(kIrrFixedInterval, kCrops, "01011900", ""));
    // Loading the grid text accepts cells that the check above refuses, so the conversion must
    // cope with them itself.
    ASSERT_TRUE(g.loadGridFileText("NIVOR2 grid file 1\nsize\t" + std::to_string(g.maxCols()) + "\t200\n"
                                   "row\t1\t99999999999\t2147483647\t1.5\nend\n",
                                   "ITInterval.ss2")
                    .ok);
    // The other entries stay null, which fits their use flags being false.
    ConstIrrigationGrids grids{};
    grids[kIrrFixedInterval] = &g;
    IrrigationUse use{};
    use[kIrrFixedInterval] = true;
    auto m = std::make_unique<CMasterm>();
    std::memset(m.get(), 0, sizeof *m);
    ConvertIrrigationGrids(grids, use, *m);
    ASSERT_EQ(m->nappi, 1);
    // The crop is too large for an int, and the method would overflow when 1 is added; both end at
    // the largest int.
    EXPECT_EQ(m->iipl[0], 2147483647);
    EXPECT_EQ(m->irrtyp[0], 2147483647);
}
