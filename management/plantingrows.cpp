/*
 * Translates between the record's parallel arrays, indexed by planting, and rows of twenty cell
 * texts. PlantingCellsFrom and StorePlantingCells are mirror images: a change of unit, offset or
 * cell index in one needs the same change in the other. Combo cells count from 0 where the
 * record's crop and dependency numbers count from 1, and the threshold is a per cent text against
 * a stored fraction. Storing works on a copy that replaces the record once all rows have passed.
 */
#include "management/plantingrows.h"

#include "shared/cmasterm.h"
#include "shared/convert.h"
#include "shared/dates.h"
#include "shared/griddate.h"
#include "shared/strformat.h"

#include <algorithm>
#include <memory>

namespace {

// Pads with blanks, not zeros, to a fixed eight characters: 5 March 2021 becomes " 3 52021".
std::string MonthDayYear(int month, int day, int year) { return nivor::StrFormat("%2i%2i%4i", month, day, year); }

// The transplanting values: below 0 means "not given", stored as -99.
int NotGivenBelowZero(int v) { return v < 0 ? -99 : v; }
float NotGivenBelowZero(float v) { return v < 0 ? -99.0f : v; }

// The record keeps a fraction, the grid shows per cent: the fewest digits
// whose reading (FractionOfPercent) gives the fraction back bit for bit, so
// that a row stored unedited keeps its value.
std::string PercentText(float fraction)
{
    std::string text;
    // A stored 0.1 is slightly more than 0.1 as a float, so the full product would read
    // 10.0000001490116; six digits give "10", which reads back to the same float, and the loop
    // stops. Seventeen digits are enough to write a double exactly, so the search ends there at
    // the latest.
    for (int digits = 6; digits <= 17; ++digits) {
        text = nivor::StrFormat("%.*g", digits, double(fraction) * 100.0);
        if (float(StrToDouble(text) / 100.0) == fraction)
            break;
    }
    return text;
}

// Divides as a double and narrows last, exactly as the test in PercentText does. If the two
// differed, a text found to be exact there could give another fraction here.
float FractionOfPercent(const std::string& text)
{
    return float(StrToDouble(text) / 100.0);
}

} // namespace

std::vector<PlantingCells> PlantingCellsFrom(const CMasterm& m)
{
    std::vector<PlantingCells> rows;
    for (int i = 0; i < m.PlantingCount(); ++i) {
        PlantingCells c;
        int day = 0, month = 0;
        // The record holds day of year and year. The year is needed for leap years: day 60 is 29
        // February in 2020 but 1 March in 2021.
        DayOfYearToMonthDay(m.pltday[i][0], &day, &month, m.pltday[i][1]);
        // Crop 1 of the record is entry 0 of the crop list; StorePlantingCells adds the 1 again.
        c[0] = IntToStr(m.npr[i] - 1);
        c[1] = MonthDayYear(month, day, m.pltday[i][1]);
        c[2] = FloatToRoundTripStr(m.plden[i]);
        c[3] = FloatToRoundTripStr(m.rowsp[i]);
        c[4] = IntToStr(m.layndx[i]);
        c[5] = IntToStr(m.plform[i]);
        c[6] = IntToStr(m.emergenceDays[i]);
        c[7] = FloatToRoundTripStr(m.transplantMaterial[i]);
        c[8] = FloatToRoundTripStr(m.sproutLength[i]);
        c[9] = IntToStr(m.transplantAge[i]);
        c[10] = IntToStr(m.ihtype[i] - 1);
        c[11] = FloatToRoundTripStr(m.hstage[i]);
        c[12] = IntToStr(m.ihch[i]);
        c[13] = PercentText(m.hperc[i]);
        c[14] = MonthDayYear(m.ihday[i][1], m.ihday[i][0], m.ihday[i][2]);
        // The harvest date is stored as day, month, year, so the first two are swapped for the
        // month-first text. A date that was stored as zeros gives " 0 0   0".
        c[15] = FloatToRoundTripStr(m.stubht[i]);
        c[16] = FloatToRoundTripStr(m.hrveff[i]);
        c[17] = IntToStr(m.harvestTypeIndex[i]);
        c[18] = IntToStr(m.plantingSoilWater[i]);
        c[19] = IntToStr(m.plantingWindow[i]);
        rows.push_back(c);
    }
    return rows;
}

// The texts must match the entries of kHarvestDependencies letter for letter. The result is the
// entry number plus 1, the same numbering as ihtype.
int HarvestDependencyOfText(const std::string& text)
{
    if (text == "Growth Stage")
        return 1;
    if (text == "Growth Class")
        return 2;
    if (text == "Harvest Date")
        return 3;
    return 0;
}

std::vector<int> InapplicableHarvestColumns(int dependency)
{
    switch (dependency) {
    case 1: return {kColGrowthClass, kColThreshold, kColHarvestDate};
    case 2: return {kColGrowthStage, kColHarvestDate};
    case 3: return {kColGrowthStage, kColGrowthClass, kColThreshold};
    default: return {};
    }
}

// Fills planting i from row r; the two drift apart when empty rows are skipped. If row 1 is empty,
// row 2 becomes planting 0, yet a message still says "Row 2", as the user sees it. Reading stops
// once kMaxPlantings rows are stored.
bool StorePlantingCells(const std::vector<PlantingCells>& rows, CMasterm& man, std::string& message)
{
    // Filled on a copy: a refused row leaves the record as it was.
    auto m = std::make_unique<CMasterm>(man);
    int n = 0;
    for (std::size_t r = 0; r < rows.size() && n < kMaxPlantings; ++r) {
        const PlantingCells& c = rows[r];
        if (std::all_of(c.begin(), c.end(), [](const std::string& v) { return v.empty(); }))
            continue;
        const int i = n++;
        int day = 0, month = 0, year = 0;
        if (!ParseGridDate(c[kColPlantingDate - 1], day, month, year)) {
            message = nivor::StrFormat("Row %d needs a planting date.", int(r) + 1);
            return false;
        }
        m->npr[i] = StrToInt(c[0]) + 1;
        m->pltday[i][0] = DayOfYear(day, month, year);
        m->pltday[i][1] = year;
        m->plden[i] = StrToFloat(c[2]);
        m->rowsp[i] = StrToFloat(c[3]);
        m->layndx[i] = StrToInt(c[4]); // the integer part of the 1-decimal depth
        m->plform[i] = StrToInt(c[5]);
        m->emergenceDays[i] = NotGivenBelowZero(StrToInt(c[6]));
        m->transplantMaterial[i] = NotGivenBelowZero(StrToFloat(c[7]));
        m->sproutLength[i] = NotGivenBelowZero(StrToFloat(c[8]));
        m->transplantAge[i] = NotGivenBelowZero(StrToInt(c[9]));
        m->ihtype[i] = StrToInt(c[10]) + 1;
        m->hstage[i] = StrToFloat(c[11]);
        m->ihch[i] = StrToInt(c[12]);
        m->hperc[i] = FractionOfPercent(c[13]);
        // The copy may still hold the date of the planting that had this index before, so it is
        // cleared first. A date is then kept under dependency 3 alone, whatever text the cell has
        // under 1 or 2.
        m->ihday[i][0] = m->ihday[i][1] = m->ihday[i][2] = 0;
        if (m->ihtype[i] == 3) {
            if (!ParseGridDate(c[kColHarvestDate - 1], day, month, year)) {
                message = nivor::StrFormat("Row %d needs a harvest date.", int(r) + 1);
                return false;
            }
            m->ihday[i][0] = day;
            m->ihday[i][1] = month;
            m->ihday[i][2] = year;
        }
        m->stubht[i] = StrToFloat(c[15]);
        m->hrveff[i] = StrToFloat(c[16]);
        m->harvestTypeIndex[i] = StrToInt(c[17]);
        // Derived from the harvest type entry: entries 0 to 3 give 3 to 6.
        m->iharv[i] = m->harvestTypeIndex[i] + 3;
        m->plantingSoilWater[i] = StrToInt(c[18]);
        m->plantingWindow[i] = StrToInt(c[19]);
    }
    // Entries past the new count keep their old contents in the arrays; the count is what ends the
    // list.
    m->npgs = n;
    man = *m;
    return true;
}
