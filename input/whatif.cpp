/*
 * Moves the what-if modifiers between the settings record and a plain struct of page values, and
 * gives the neutral values, limits and row names that go with them. Loading and storing walk the
 * same two tables of member-pointer pairs, so a modifier added to a table is carried both ways at
 * once. The pesticide percentages are an array and have a loop of their own in each direction.
 */
#include "input/whatif.h"

#include "shared/checkednumbers.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/convert.h"

// Stores a default-built ManagementAdjustments, so the neutral values of that page are the
// struct's own member initialisers: changing a default there changes what a reset writes.
void ResetWhatIfModifiers(CMasters& rec)
{
    StoreManagementAdjustments(ManagementAdjustments{}, rec);
    for (int r = 0; r < kDrivingRows; ++r)
        for (int m = 0; m < kDrivingMonths; ++m)
            rec.metmod[r][m] = r < 2 ? 0.0f : kNeutralPercent;
}

namespace {

// Each page value and the record field it edits.
const struct {
    float ManagementAdjustments::*value;
    float CMasters::*field;
} kPercents[] = {
    {&ManagementAdjustments::fertNitrate, &CMasters::pctFertNitrate},
    {&ManagementAdjustments::fertAmmonium, &CMasters::pctFertAmmonium},
    {&ManagementAdjustments::fertUrea, &CMasters::pctFertUrea},
    {&ManagementAdjustments::manureAmmonium, &CMasters::pctManureAmmonium},
    {&ManagementAdjustments::manureWaste, &CMasters::pctManureWaste},
    {&ManagementAdjustments::manureBedding, &CMasters::pctManureBedding},
    {&ManagementAdjustments::irrigation, &CMasters::pctIrrigation},
};
// Kept apart from the percentages because a pointer to an int member and one to a float member are
// different types.
const struct {
    int ManagementAdjustments::*value;
    int32_t CMasters::*field;
} kShifts[] = {
    {&ManagementAdjustments::fertShift, &CMasters::shiftFertilizer},
    {&ManagementAdjustments::manureShift, &CMasters::shiftManure},
    {&ManagementAdjustments::irrigationShift, &CMasters::shiftIrrigation},
    {&ManagementAdjustments::pesticideShift, &CMasters::shiftPesticide},
    {&ManagementAdjustments::tillageShift, &CMasters::shiftTillage},
};

} // namespace

ManagementAdjustments LoadManagementAdjustments(const CMasters& rec)
{
    ManagementAdjustments v;
    for (const auto& p : kPercents)
        v.*p.value = rec.*p.field;
    for (int i = 0; i < 3; ++i)
        v.pesticide[std::size_t(i)] = rec.pctPesticide[i];
    for (const auto& s : kShifts)
        v.*s.value = rec.*s.field;
    return v;
}

void StoreManagementAdjustments(const ManagementAdjustments& v, CMasters& rec)
{
    for (const auto& p : kPercents)
        rec.*p.field = v.*p.value;
    for (int i = 0; i < 3; ++i)
        rec.pctPesticide[i] = v.pesticide[std::size_t(i)];
    for (const auto& s : kShifts)
        rec.*s.field = v.*s.value;
}

const std::array<const char*, kDrivingRows>& DrivingRowNames()
{
    static const std::array<const char*, kDrivingRows> names = {
        "Min. Air Temp +/- Degrees", "Max. Air Temp +/- Degrees", "Wind Run (%)", "Short Wave Rad. (%)",
        "Pan Evap. (%)",             "Rel. Humidity (%)",         "Rainfall (%)", "CO2 (%)"};
    return names;
}

// The row counts from 1 here, so row 2 is the last temperature row; the reset loop above counts
// from 0 and tests r < 2 for the same two rows.
void DrivingRowLimits(int row, double& min, double& max)
{
    if (row <= 2) {
        min = -100;
        max = 100;
    } else {
        min = kMinWhatIfPercent;
        max = kMaxWhatIfPercent;
    }
}

std::vector<std::string> PesticideRowNames(const CMasterp& site)
{
    std::vector<std::string> names;
    for (int i = 0; i < site.PesticideCount(); ++i)
        names.push_back(RecordText(site.pestName[i]));
    return names;
}
