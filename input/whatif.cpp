#include "input/whatif.h"

#include "shared/checkednumbers.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/convert.h"

void ResetWhatIfModifiers(CMasters& rec)
{
    StoreManagementAdjustments(ManagementAdjustments{}, rec);
    for (int r = 0; r < kDrivingRows; ++r)
        for (int m = 0; m < kDrivingMonths; ++m)
            rec.metmod[r][m] = r < 2 ? 0.0f : kNeutralPercent;
}

ManagementAdjustments LoadManagementAdjustments(const CMasters& rec)
{
    ManagementAdjustments v;
    v.fertNitrate = rec.pctFertNitrate;
    v.fertAmmonium = rec.pctFertAmmonium;
    v.fertUrea = rec.pctFertUrea;
    v.manureAmmonium = rec.pctManureAmmonium;
    v.manureWaste = rec.pctManureWaste;
    v.manureBedding = rec.pctManureBedding;
    v.irrigation = rec.pctIrrigation;
    for (int i = 0; i < 3; ++i)
        v.pesticide[std::size_t(i)] = rec.pctPesticide[i];
    v.fertShift = rec.shiftFertilizer;
    v.manureShift = rec.shiftManure;
    v.irrigationShift = rec.shiftIrrigation;
    v.pesticideShift = rec.shiftPesticide;
    v.tillageShift = rec.shiftTillage;
    return v;
}

void StoreManagementAdjustments(const ManagementAdjustments& v, CMasters& rec)
{
    rec.pctFertNitrate = v.fertNitrate;
    rec.pctFertAmmonium = v.fertAmmonium;
    rec.pctFertUrea = v.fertUrea;
    rec.pctManureAmmonium = v.manureAmmonium;
    rec.pctManureWaste = v.manureWaste;
    rec.pctManureBedding = v.manureBedding;
    rec.pctIrrigation = v.irrigation;
    for (int i = 0; i < 3; ++i)
        rec.pctPesticide[i] = v.pesticide[std::size_t(i)];
    rec.shiftFertilizer = v.fertShift;
    rec.shiftManure = v.manureShift;
    rec.shiftIrrigation = v.irrigationShift;
    rec.shiftPesticide = v.pesticideShift;
    rec.shiftTillage = v.tillageShift;
}

const std::array<const char*, kDrivingRows>& DrivingRowNames()
{
    static const std::array<const char*, kDrivingRows> names = {
        "Min. Air Temp +/- Degrees", "Max. Air Temp +/- Degrees", "Wind Run (%)", "Short Wave Rad. (%)",
        "Pan Evap. (%)",             "Rel. Humidity (%)",         "Rainfall (%)", "CO2 (%)"};
    return names;
}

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

std::string DrivingCellText(float value) { return FloatToStr(value); }

float DrivingCellValue(float storedValue, const std::string& openedText, const std::string& cellText)
{
    if (cellText == openedText)
        return storedValue;
    float v = 0;
    return ParseFloat(cellText, v) == NumberStatus::Ok ? v : 0.0f;
}

std::vector<std::string> PesticideRowNames(const CMasterp& site)
{
    std::vector<std::string> names;
    for (int i = 0; i < site.PesticideCount(); ++i)
        names.push_back(RecordText(site.pestName[i]));
    return names;
}
