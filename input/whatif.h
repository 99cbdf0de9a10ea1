#ifndef INPUT_WHATIF_H
#define INPUT_WHATIF_H

// The what-if modifiers of CMasters over plain data: their neutral values
// and limits, the management adjustments page's fifteen values, the
// driving-variable grid's cells, and the pesticide rows shown. The
// modifiers act only while the engine's input is written; the scenario's
// own input never changes.

#include <array>
#include <string>
#include <vector>

struct CMasterp;
struct CMasters;

// Percentages multiply an amount by p / 100 (0..2000, neutral 100); date
// offsets add days (-50..50, neutral 0).
inline constexpr float kMinWhatIfPercent = 0, kMaxWhatIfPercent = 2000, kNeutralPercent = 100;
inline constexpr int kMinWhatIfShift = -50, kMaxWhatIfShift = 50;

// Every modifier back to neutral: offsets 0, percentages 100, the two
// temperature rows 0 and the six percentage rows 100.
void ResetWhatIfModifiers(CMasters& rec);

// The management adjustments page's values.
struct ManagementAdjustments {
    float fertNitrate = 100, fertAmmonium = 100, fertUrea = 100;
    float manureAmmonium = 100, manureWaste = 100, manureBedding = 100;
    float irrigation = 100;
    std::array<float, 3> pesticide{100, 100, 100};
    int fertShift = 0, manureShift = 0, irrigationShift = 0, pesticideShift = 0, tillageShift = 0;
};
ManagementAdjustments LoadManagementAdjustments(const CMasters& rec);
void StoreManagementAdjustments(const ManagementAdjustments& values, CMasters& rec);

// The driving-variable grid: 8 rows (the record's metmod rows) of 12
// months, January first.
inline constexpr int kDrivingRows = 8, kDrivingMonths = 12;
const std::array<const char*, kDrivingRows>& DrivingRowNames();
// Rows 1 and 2 (1-based) add degrees, -100..100; rows 3 to 8 are
// percentages, 0..2000.
void DrivingRowLimits(int row, double& min, double& max);


// The names labelling the pesticide rows: one per pesticide of the scenario.
std::vector<std::string> PesticideRowNames(const CMasterp& site);

#endif
