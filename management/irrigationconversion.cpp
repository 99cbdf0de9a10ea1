/*
 * Carries irrigation rules between the page grids and the arrays of CMasterm.
 * ConvertIrrigationGrids walks the grids in use in a fixed order, gives each filled row the next
 * rule index and gathers counts, sums and date spans for the summary. RebuildIrrigationGrids goes
 * the other way, and IrrigationGridsRestateRecord uses it to tell whether the grids still say what
 * the record holds. The record's trigger option must be set before either direction runs, because
 * it decides whether root zone values are per cent.
 */
#include "management/irrigationconversion.h"

#include "management/irrigationgrids.h"
#include "platform/gridcore/gridcore.h"
#include "shared/checkednumbers.h"
#include "shared/cmasterm.h"
#include "shared/convert.h"
#include "shared/dates.h"
#include "shared/irrigationrules.h"
#include "shared/strformat.h"

#include <algorithm>
#include <climits>

// Starting values for the search for the earliest and latest date: the first lies far ahead and
// the second far back, so an ordinary date replaces them at the first comparison. One still in
// place means no date was found, and FormatSummaryDate shows it as blank.
const char* const kNoEarliestDate = "12312099";
const char* const kNoLatestDate = "01011900";

namespace {

// Rule rows beyond this number are not stored but counted in leftOut.
constexpr int kMaxRules = 200;
// Sets of a rule beyond this number are dropped without being counted.
constexpr int kMaxSets = 20;
constexpr int kMaxAmounts = 100;
// Per cent <-> fraction of the rule-set values, in single precision as the
// record keeps them; the rebuild's factor is a hair above 100 so that a
// fraction such as 0.29 does not come back as 28.999.
constexpr float kPercentUp = 100.01f;
constexpr float kPercentDown = 100.0f;

bool IsExclusive(int kind)
{
    return kind != kIrrSpecificDates;
}

// A float truncated toward zero, as the grids show whole-number sets; values
// no int holds show as 0.
std::string TruncatedText(float x)
{
    int n = 0;
    if (!CheckedFloatToInt(double(x), n))
        n = 0;
    return IntToStr(n);
}

// A fraction the record keeps as the per cent a grid shows: the text whose
// value divided by 100 is the fraction again, so that a rebuilt grid read
// back stores what the record held (x 100.01 would add a hundredth of a per
// cent at every rebuild).
std::string PercentText(float fraction)
{
    // Tries the shortest text first and takes the first that reads back to exactly the same float.
    // For 0.3 held in single precision the product is about 30.0000012, six digits give "30", and
    // 30 / 100 is the same float again. A NaN matches nothing and ends in the fallback.
    for (int precision = 6; precision <= 9; ++precision) {
        const std::string text = nivor::StrFormat("%.*g", precision, double(fraction) * 100.0);
        if (StrToFloat(text) / kPercentDown == fraction)
            return text;
    }
    return FloatToRoundTripStr(fraction * kPercentDown);
}

// Parts are padded with blanks, not zeros: 5 March 2021 gives " 3 52021". The fixed widths let
// SplitDate cut the text at the same places.
std::string DateCellText(int day, int month, int year)
{
    return nivor::StrFormat("%2i%2i%4i", month, day, year);
}

// A part the text is too short for becomes 0, so "0315" gives month 3, day 15 and year 0, and an
// empty cell clears all three.
void SplitDate(const std::string& v, int32_t& day, int32_t& month, int32_t& year)
{
    month = v.size() >= 2 ? StrToInt(v.substr(0, 2)) : 0;
    day = v.size() >= 4 ? StrToInt(v.substr(2, 2)) : 0;
    year = v.size() >= 8 ? StrToInt(v.substr(4, 4)) : 0;
}

// Only the length is tested; it keeps empty and half-typed cells out of the date spans.
bool IsDate(const std::string& v)
{
    return v.size() == 8;
}

bool RowIsEmpty(const GridCore& g, int row)
{
    for (int c = 1; c <= g.maxCols(); ++c)
        if (!g.value(c, row).empty())
            return false;
    return true;
}

// A 0-based list cell as the record's 1-based number. The loaders refuse a
// file whose cell would not fit; the cap keeps a cell from anywhere else
// from overflowing.
int ListPosition(const std::string& cell)
{
    return std::min(StrToInt(cell), INT_MAX - 1) + 1;
}

// One pass of the conversion: the rule index and the running totals.
struct Pass {
    CMasterm& m;
    const GridCore& g;
    // The 1-based grid row being read; value and number depend on it.
    int row = 0;
    // The 0-based rule index in the record. It runs on across the kinds, unlike row, which starts
    // again with each grid.
    int k = 0;
    // Both spans run on from grid to grid, as does setTotal.
    std::string earliest = kNoEarliestDate, latest = kNoLatestDate;
    int setTotal = 0;

    std::string value(int col) const { return g.value(col, row); }
    float number(int col) const { return StrToFloat(g.value(col, row)); }

    void Common(int kind)
    {
        m.itoi[k] = kind;
        m.iipl[k] = ListPosition(value(kIrrCrop));
        m.irrtyp[k] = ListPosition(value(kIrrMethod));
        m.rrate[k] = number(kIrrRate);
    }
    void Earlier(const std::string& d)
    {
        // CompareGridDates returns 1 when its first date is the earlier one, and 2 when it is the
        // later.
        if (IsDate(d) && CompareGridDates(d, earliest) == 1)
            earliest = d;
    }
    void Later(const std::string& d)
    {
        if (IsDate(d) && CompareGridDates(d, latest) == 2)
            latest = d;
    }
    void RuleDates()
    {
        const std::string start = value(kIrrStart), end = value(kIrrEnd);
        SplitDate(start, m.irigdb[k], m.irigmb[k], m.irigyb[k]);
        SplitDate(end, m.irigde[k], m.irigme[k], m.irigye[k]);
        // Only starts compete for the earliest date and only ends for the latest.
        Earlier(start);
        Later(end);
    }
    // Amount j of an event rule: the first is the single amount, a second
    // makes it a list.
    void Amount(int j, float x)
    {
        // Calls must come with j = 0, 1, 2 and so on, since each sets the mode and count anew.
        // Three amounts end with idoi 2 and nvdoi 3, while fdoi keeps the first amount.
        if (j == 0) {
            m.idoi[k] = 1;
            m.fdoi[k] = x;
            m.nvdoi[k] = 0;
        } else {
            m.idoi[k] = 2;
            m.nvdoi[k] = j + 1;
        }
        m.vdoi[k][j] = x;
    }

    // Stores a rule made of repeated column sets. The sum grows by the season maximum, as these
    // rules have no amounts of their own.
    void RuleSet(int kind, bool rootZonePercent, float& sum)
    {
        Common(kind);
        // Rule sets keep their kind here, where event rules keep the amount mode 1 or 2.
        m.idoi[k] = kind;
        RuleDates();
        m.ndairr[k] = StrToInt(value(kIrrDays));
        m.doimax[k] = number(kIrrSeasonMax);
        sum += m.doimax[k];
        const int w = IrrigationSetWidth(kind);
        int s = 0;
        // Only a set's first column decides whether it exists. Empty sets are skipped without
        // advancing s, so the stored sets have no gaps: with the second of three sets empty, the
        // third is stored at index 1.
        for (int c = kIrrFirstSet; c <= g.dataColCount() && s < kMaxSets; c += w) {
            if (value(c).empty())
                continue;
            // One day cell serves both the trigger list and the refill list, which is why both get
            // the same count at the end.
            m.jmad[k][s] = m.jku[k][s] = StrToInt(value(c));
            switch (kind) {
            case kIrrCanopyT:
                m.xmad[k][s] = number(c + 1);
                m.xku[k][s] = number(c + 2) / kPercentDown;
                break;
            case kIrrThreeOptions:
                m.xmad[k][s] = number(c + 1);
                m.xmad2[k][s] = number(c + 2);
                m.xmad3[k][s] = number(c + 3);
                m.xku[k][s] = m.xku2[k][s] = number(c + 5) / kPercentDown;
                break;
            case kIrrEtDeficit:
                m.xmad[k][s] = number(c + 1) / kPercentDown;
                m.xku[k][s] = number(c + 2) / kPercentDown;
                break;
            default:
                m.xmad[k][s] = number(c + 1);
                m.xku[k][s] = number(c + 2);
                // With a per cent trigger option a typed 50 is stored as 0.5; otherwise both
                // values are stored as typed.
                if (rootZonePercent) {
                    m.xmad[k][s] /= kPercentDown;
                    m.xku[k][s] /= kPercentDown;
                }
                break;
            }
            ++s;
        }
        m.nmad[k] = m.nku[k] = s;
        setTotal += s;
    }

    // Returns the amounts taken.
    int FixedInterval(float& sum)
    {
        Common(kIrrFixedInterval);
        RuleDates();
        m.irrint[k] = StrToInt(value(kIrrDays));
        m.doimax[k] = number(kIrrSeasonMax);
        // A row without amounts is one amount of 0, not the mode a former rule left.
        Amount(0, 0);
        int j = 0;
        // The first empty cell ends the list, so an amount typed after a gap is not taken. A row
        // without amounts returns 0 although the record then holds one amount of 0.
        for (int c = kIrrFirstSet; c <= g.maxCols() && j < kMaxIrrigationEvents && !value(c).empty(); ++c, ++j) {
            Amount(j, number(c));
            sum += m.vdoi[k][j];
        }
        return j;
    }

    // Returns the events taken.
    int SpecificDates(float& sum)
    {
        // Stores a rule made of date and amount pairs. Its period is not typed but worked out from
        // the events.
        Common(kIrrSpecificDates);
        m.doimax[k] = number(kIrrDatesSeasonMax);
        Amount(0, 0);
        m.noirr[k] = 0;
        // Cleared first so that a rule without events does not keep the period of the rule that
        // held this index before.
        m.irigdb[k] = m.irigmb[k] = m.irigyb[k] = 0;
        m.irigde[k] = m.irigme[k] = m.irigye[k] = 0;
        std::string rowEarliest = kNoEarliestDate, rowLatest = kNoLatestDate;
        int e = 0;
        // A pair is taken only when its amount column exists too, and the first empty date ends
        // the list.
        for (int c = kIrrFirstEvent; c + 1 <= g.maxCols() && e < kMaxIrrigationEvents && !value(c).empty();
             c += 2, ++e) {
            const std::string d = value(c);
            int32_t day, month, year;
            SplitDate(d, day, month, year);
            // A negative year never reaches DayOfYear; the day is stored as -1 instead.
            m.jdoi[k][e][0] = year >= 0 ? DayOfYear(day, month, year) : -1;
            m.jdoi[k][e][1] = year;
            Amount(e, number(c + 1));
            Earlier(d);
            Later(d);
            // These comparisons follow this row alone and set the rule's own period, so the events
            // need not be in order. Earlier and Later above keep the span over all rules.
            if (CompareGridDates(d, rowEarliest) == 1) {
                rowEarliest = d;
                SplitDate(d, m.irigdb[k], m.irigmb[k], m.irigyb[k]);
            }
            if (CompareGridDates(d, rowLatest) == 2) {
                rowLatest = d;
                SplitDate(d, m.irigde[k], m.irigme[k], m.irigye[k]);
            }
            sum += m.vdoi[k][e];
            m.noirr[k] = e + 1;
        }
        return e;
    }
};

} // namespace

IrrigationUse IrrigationUseFromRecord(const CMasterm& m)
{
    // The flags are indexed by the kind itself, so index 0 stays unused. Rules with a kind out of
    // range are passed over.
    IrrigationUse use{};
    for (int r = 0; r < m.IrrigationCount(); ++r)
        if (m.itoi[r] >= 1 && m.itoi[r] <= kIrrigationKinds)
            use[std::size_t(m.itoi[r])] = true;
    return use;
}

// Specific dates may stand beside any other kind, but the rest exclude one another: switching one
// of them on switches the others off. Switching a kind off changes nothing else.
void ToggleIrrigationUse(IrrigationUse& use, int kind)
{
    if (kind < 1 || kind > kIrrigationKinds)
        return;
    use[std::size_t(kind)] = !use[std::size_t(kind)];
    if (use[std::size_t(kind)] && IsExclusive(kind))
        for (int other = 1; other <= kIrrigationKinds; ++other)
            if (other != kind && IsExclusive(other))
                use[std::size_t(other)] = false;
}

// Asked by both the conversion and the rebuild; if they disagreed, root zone values would change
// by a factor of 100 on a round trip.
bool RootZoneInPercent(int triggerOption)
{
    return triggerOption == 0 || triggerOption == 2;
}

// Leaves the other grid pointers null, so the shared rebuild skips their rules. A kind out of
// range fills nothing.
void RebuildIrrigationGrid(const CMasterm& m, int kind, GridCore& g)
{
    IrrigationGrids grids{};
    if (kind >= 1 && kind <= kIrrigationKinds)
        grids[std::size_t(kind)] = &g;
    RebuildIrrigationGrids(m, grids);
}

std::string RulesShownInstead(int kind, int rules)
{
    const std::string name = IrrigationKindName(kind);
    if (rules == 0)
        return "The scenario holds no " + name + " rules, so the page shows none in its place.";
    return "The page shows the scenario's " + std::to_string(rules) + " " + name + (rules == 1 ? " rule" : " rules") +
           " in its place.";
}

std::string RulesKeptInstead(int kind, int rules)
{
    const std::string name = IrrigationKindName(kind);
    const std::string kept = rules == 0 ? "The scenario holds no " + name + " rules, so none are"
                                        : "The scenario's " + std::to_string(rules) + " " + name +
                                              (rules == 1 ? " rule is" : " rules are");
    return std::string(IrrigationGridFile(kind)) + " could not be read. " + kept +
           " kept in its place; the file stays as it is until a change on the " + name + " page is saved.";
}

// Writes only the cells a rule has and never clears the grid, so the caller must pass grids
// without old rows.
void RebuildIrrigationGrids(const CMasterm& m, const IrrigationGrids& grids)
{
    // One row counter per kind, indexed by the kind. Rules of kinds A, B, A go to row 1 of A, row
    // 1 of B and row 2 of A.
    int rows[7] = {};
    for (int i = 0; i < m.IrrigationCount(); ++i) {
        const int kind = m.itoi[i];
        if (kind < 1 || kind > kIrrigationKinds || !grids[std::size_t(kind)])
            continue;
        GridCore& g = *grids[std::size_t(kind)];
        const int row = ++rows[kind];
        // Rules that find no room in the grid are left out, and the loop goes on because other
        // kinds may still have rows free.
        if (row > g.maxRows())
            continue;
        auto put = [&](int col, const std::string& v) { g.setValue(col, row, v); };
        // Undoes the + 1 of ListPosition: the record counts crops and methods from 1, the combo
        // cells from 0.
        put(kIrrCrop, IntToStr(m.iipl[i] - 1));
        put(kIrrMethod, IntToStr(m.irrtyp[i] - 1));
        // Only sprinkler and subirrigation rules have a rate; for other methods the cell is locked
        // and shown empty.
        const bool rated = m.irrtyp[i] == kIrrSprinkler || m.irrtyp[i] == kIrrSubirrigation;
        g.setLock({kIrrRate, row, kIrrRate, row}, !rated);
        put(kIrrRate, rated ? FloatToRoundTripStr(m.rrate[i]) : "");

        if (kind == kIrrSpecificDates) {
            put(kIrrDatesSeasonMax, FloatToRoundTripStr(m.doimax[i]));
            const int amounts = m.AmountValueCount(i);
            for (int e = 0; e < m.IrrigationDateCount(i); ++e) {
                int day = 0, month = 0;
                DayOfYearToMonthDay(m.jdoi[i][e][0], &day, &month, m.jdoi[i][e][1]);
                put(kIrrFirstEvent + 2 * e, DateCellText(day, month, m.jdoi[i][e][1]));
                // A single amount applies to every date. When a list is shorter than the dates,
                // its last amount repeats: with five dates and three amounts, the fourth and fifth
                // dates show the third amount.
                float x = m.fdoi[i];
                if (m.idoi[i] == 2 && amounts > 0)
                    x = m.vdoi[i][std::min(e, amounts - 1)];
                put(kIrrFirstEvent + 2 * e + 1, FloatToRoundTripStr(x));
            }
            continue;
        }
        put(kIrrStart, DateCellText(m.irigdb[i], m.irigmb[i], m.irigyb[i]));
        put(kIrrEnd, DateCellText(m.irigde[i], m.irigme[i], m.irigye[i]));
        put(kIrrSeasonMax, FloatToRoundTripStr(m.doimax[i]));
        if (kind == kIrrFixedInterval) {
            put(kIrrDays, IntToStr(m.irrint[i]));
            // A rule in any other amount mode leaves the amount cells untouched.
            if (m.idoi[i] == 1)
                put(kIrrFirstSet, FloatToRoundTripStr(m.fdoi[i]));
            else if (m.idoi[i] == 2)
                for (int a = 0; a < m.AmountValueCount(i) && kIrrFirstSet + a <= g.maxCols(); ++a)
                    put(kIrrFirstSet + a, FloatToRoundTripStr(m.vdoi[i][a]));
            continue;
        }
        put(kIrrDays, IntToStr(m.ndairr[i]));
        const int w = IrrigationSetWidth(kind);
        const bool percent = RootZoneInPercent(m.irrTriggerOption);
        for (int s = 0; s < m.TimingListCount(i); ++s) {
            const int c = kIrrFirstSet + s * w;
            // A set is written only if all its columns fit, so the grid never shows half a set.
            if (c + w - 1 > g.maxCols())
                break;
            put(c, IntToStr(m.jmad[i][s]));
            switch (kind) {
            case kIrrRootZone:
                // Root zone values must survive being read back, so they keep their full
                // precision, unlike the truncated values of the other kinds.
                put(c + 1, percent ? PercentText(m.xmad[i][s]) : FloatToRoundTripStr(m.xmad[i][s]));
                put(c + 2, percent ? PercentText(m.xku[i][s]) : FloatToRoundTripStr(m.xku[i][s]));
                break;
            case kIrrEtDeficit:
                // The raised factor makes up for truncation: 0.29 gives about 29.003 and shows as
                // 29.
                put(c + 1, TruncatedText(m.xmad[i][s] * kPercentUp));
                put(c + 2, TruncatedText(m.xku[i][s] * kPercentUp));
                break;
            case kIrrCanopyT:
                put(c + 1, TruncatedText(m.xmad[i][s]));
                put(c + 2, TruncatedText(m.xku[i][s] * kPercentUp));
                break;
            default:
                put(c + 1, TruncatedText(m.xmad[i][s]));
                put(c + 2, TruncatedText(m.xmad2[i][s]));
                put(c + 3, TruncatedText(m.xmad3[i][s]));
                put(c + 4, TruncatedText(m.xku[i][s] * kPercentUp));
                put(c + 5, TruncatedText(m.xku2[i][s] * kPercentUp));
                break;
            }
        }
    }
}

// Replaces the record's rules with those of the grids in use and returns the summary figures.
// Kinds that are switched off or have no grid add nothing, so their rules are gone from the record
// afterwards.
IrrigationConversion ConvertIrrigationGrids(const ConstIrrigationGrids& grids, const IrrigationUse& use,
                                            CMasterm& m)
{
    IrrigationConversion out;
    static const GridCore kEmpty;
    // Carries the running state between grids and is never asked for a cell. A Pass holds its grid
    // by reference and cannot be pointed at another, so each grid gets its own.
    Pass p{m, kEmpty};
    const bool percent = RootZoneInPercent(m.irrTriggerOption);
    int intervalAmounts = 0, specificEvents = 0;
    float total = 0;
    for (int kind : kIrrigationConversionOrder) {
        const GridCore* grid = grids[std::size_t(kind)];
        if (!use[std::size_t(kind)] || !grid)
            continue;
        // The values follow the order of the fields in Pass; a field added or moved there must be
        // matched here.
        Pass q{m, *grid, 0, p.k, p.earliest, p.latest, p.setTotal};
        float sum = 0;
        int count = 0;
        for (q.row = 1; q.row <= grid->dataRowCount(); ++q.row) {
            // An empty row between rules is no rule (it would be crop 1 without dates).
            if (RowIsEmpty(*grid, q.row))
                continue;
            // With 205 rule rows, 200 are stored and leftOut becomes 5. Empty rows are skipped
            // before this test and so are never counted.
            if (q.k >= kMaxRules) {
                ++out.leftOut;
                continue;
            }
            if (kind == kIrrFixedInterval)
                count += q.FixedInterval(sum);
            else if (kind == kIrrSpecificDates)
                count += q.SpecificDates(sum);
            else
                q.RuleSet(kind, percent, sum);
            ++q.k;
        }
        if (kind == kIrrFixedInterval)
            intervalAmounts = count;
        else if (kind == kIrrSpecificDates)
            specificEvents = count;
        else
            count = q.setTotal;
        total += sum;
        IrrigationSummaryGroup& s = out.kinds[kind];
        s.count = count;
        s.sum = sum;
        s.earliest = q.earliest;
        s.latest = q.latest;
        s.shown = count > 0;
        // Hands the state on, so that the next grid's rules follow directly after this one's.
        p.k = q.k;
        p.earliest = q.earliest;
        p.latest = q.latest;
        p.setTotal = q.setTotal;
    }
    m.nappi = p.k;
    // Only a record left without rules is wiped. Otherwise entries from nappi upward keep their
    // old values, so readers must stop at nappi.
    if (p.k == 0)
        for (int r = 0; r < kMaxRules; ++r)
            m.itoi[r] = m.idoi[r] = 0;
    // Adds up different things: four rule sets and three dated events give 7.
    out.overall.count = p.setTotal + intervalAmounts + specificEvents;
    out.overall.sum = total;
    out.overall.earliest = p.earliest;
    out.overall.latest = p.latest;
    out.overall.shown = out.overall.count > 0;
    return out;
}

bool IrrigationGridsRestateRecord(const ConstIrrigationGrids& grids, const IrrigationUse& use, const CMasterm& m,
                                  const std::string& selectedCrops)
{
    // The cheap comparison comes first; a kind switched on or off already means a difference.
    if (use != IrrigationUseFromRecord(m))
        return false;
    for (int kind = 1; kind <= kIrrigationKinds; ++kind) {
        const GridCore* grid = grids[std::size_t(kind)];
        // A kind without a grid is not compared.
        if (!grid)
            continue;
        GridCore rebuilt;
        // The design has to come before the rebuild, which is bound by the grid's rows and
        // columns. Kinds not in use are compared too, so a row left in such a grid also counts as
        // a difference.
        ApplyGridDesign(rebuilt, IrrigationGridDesign(kind, selectedCrops, kNoLatestDate, ""));
        RebuildIrrigationGrid(m, kind, rebuilt);
        if (rebuilt.tabText() != grid->tabText())
            return false;
    }
    return true;
}

// Returns 1 when a is earlier, 2 when it is later and 0 when they are the same. Year, month and
// day are compared in turn as text: "12312020" against "01012021" is decided by the year and gives
// 1.
int CompareGridDates(const std::string& a, const std::string& b)
{
    auto part = [](const std::string& s, std::size_t from, std::size_t n) {
        // A text too short for a part gives an empty one, which sorts first; substr would throw
        // for a start beyond the end.
        return from < s.size() ? s.substr(from, n) : std::string();
    };
    for (auto [from, n] : {std::pair<std::size_t, std::size_t>{4, 4}, {0, 2}, {2, 2}}) {
        const int c = part(a, from, n).compare(part(b, from, n));
        if (c < 0)
            return 1;
        if (c > 0)
            return 2;
    }
    return 0;
}

// Turns "03152021" into "15/MAR/2021". The starting values, short texts and months outside 1 to 12
// give an empty string, and the month test also guards the index into the names.
std::string FormatSummaryDate(const std::string& date)
{
    static const char* const kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    if (date == kNoEarliestDate || date == kNoLatestDate || date.size() < 8)
        return {};
    const int month = StrToInt(date.substr(0, 2));
    if (month < 1 || month > 12)
        return {};
    return date.substr(2, 2) + "/" + kMonths[month - 1] + "/" + date.substr(4, 4);
}
