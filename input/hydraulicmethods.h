#ifndef INPUT_HYDRAULICMETHODS_H
#define INPUT_HYDRAULICMETHODS_H

// The five ways a horizon's Brooks-Corey description is entered on the Soil
// Hydraulics page, each with its own grid (one row per horizon, row r =
// horizon slot r - 1), and what an edit, a change of method and OK do to the
// site record. The grids are plain rows here; the page reads them from and
// writes them to its grid controls.
//
// Methods (the radio that selects each):
//   1 minimum input (1044): Ksat and one field-capacity water content; the
//     rest comes from the texture class's reference curve
//   2 full set, constrained (1052): N2, S1 and C2 follow from the others
//   3 full set, not constrained (1053)
//   4 estimated from the 15 bar and the 1/3 or 1/10 bar water contents (1054)
//   5 estimated from correlations with the 1/3 bar water content (1055)
// soilpp column 0 of a horizon keeps which kind it holds: 1.0 minimum input,
// 0 a full set.
//
// A field-capacity pressure is a combo index: 0 = 1/3 bar, 1 = 1/10 bar
// (-1 = nothing chosen, taken as 1/3 bar).

#include <array>
#include <string>
#include <vector>

struct CMasterp;

enum HydraulicMethod : int {
    kMinimumInputMethod = 1,
    kConstrainedBcMethod = 2,
    kFullBcMethod = 3,
    kFifteenBarMethod = 4,
    kCorrelationMethod = 5,
};

// The method the radios select, tested in this order: 1044 gives 1, else
// 1052 gives 2, else 1054 gives 4, else 1055 gives 5, otherwise 3. The five
// radios form four groups ({1044, 1052}, {1053}, {1054}, {1055}), so the
// radio checked before a click stays checked unless it shares the clicked
// one's group, and this order decides which one counts.
int CheckedHydraulicMethod(bool radio1044, bool radio1052, bool radio1054, bool radio1055);

// Grid 1120: column 1 Ksat (cm/hr), 3 field-capacity water content,
// 4 its pressure.
struct MinimumInputRow {
    float ksat = 0;
    float fieldCapacity = 0;
    int pressure = -1;
};

// Grids 1127 and 1128, columns 1..14 as shown: 1 -hb (cm), 2 A2, 3 N2,
// 4 Ksat, 5 theta r, 6 theta s, 7 FC33, 8 FC10, 9 FC15, 10 -S1 (cm), 11 C2,
// 12 N1, 13 A1, 14 lateral Ksat to the drains. col[0] is column 1.
struct BcRow {
    std::array<float, 14> col{};
};

// Grid 1555: 1 Ksat, 3 theta s, 4 field capacity, 5 FC15, 6 theta r,
// 7 field-capacity pressure.
struct FifteenBarRow {
    float ksat = 0;
    float thetaS = 0;
    float fieldCapacity = 0;
    float theta15 = 0;
    float thetaR = 0;
    int pressure = -1;
};

// Grid 1556: 1 Ksat, 3 theta s, 4 FC33, 5 theta r.
struct CorrelationRow {
    float ksat = 0;
    float thetaS = 0;
    float theta33 = 0;
    float thetaR = 0;
};

struct HydraulicGrids {
    std::vector<MinimumInputRow> minimum;      // 1120
    std::vector<BcRow> constrained;            // 1127
    std::vector<BcRow> full;                   // 1128
    std::vector<FifteenBarRow> fifteenBar;     // 1555
    std::vector<CorrelationRow> correlation;   // 1556
    void Resize(int n);
};

// Fill rules, from the record into a row. The minimum-input and 15-bar rows
// take their field capacity and pressure from the horizon's 1/10-bar switch
// (0: FC33 at 1/3 bar, 1: FC10 at 1/10 bar); any other switch value leaves
// those two cells as they are.
void FillMinimumInputRow(const CMasterp& site, int h, MinimumInputRow& row);
// The constrained view: -hb in columns 1 and 10, N2 = 3 A2 + 2, C2 =
// Ksat x hb^(N2 - N1).
BcRow ConstrainedBcRow(const CMasterp& site, int h);
BcRow FullBcRow(const CMasterp& site, int h);
void FillFifteenBarRow(const CMasterp& site, int h, FifteenBarRow& row);
CorrelationRow CorrelationRowFrom(const CMasterp& site, int h);
// All five grids for horizons 0..n-1 (resized to n).
void FillHydraulicGrids(const CMasterp& site, int n, HydraulicGrids& grids);

// A Ksat typed into a method grid. Codes: -1 gives 764.5 x (theta s -
// FC)^3.29, -2 gives 509.4 x (theta s - FC)^3.633, -3 the Ksat of the
// horizon's texture class (soilpp is the horizon's physical row). A value of
// 0 or more is kept; any other negative is kept and refused (the page warns).
// When theta s does not exceed FC the power has no value: the code is kept
// as entered (the engine computes its own default for a code).
struct KsatEntry {
    float ksat = 0;
    bool computed = false; // a code was replaced by its value
    bool refused = false;  // an invalid negative entry
};
KsatEntry KsatCode(float entered, float thetaS, float fieldCapacity, const float* soilpp);

// The warnings of an invalid Ksat: on a 1/3-bar row of the minimum-input
// grid, and on the other grids.
std::string KsatWarningMinimumInput();
std::string KsatWarningFullSet();

// Field capacity of horizon h at a pressure: 1/10 bar sets FC10 and clears
// FC33, otherwise FC33 and clears FC10; the horizon's switch follows.
void SetMinimumInputFieldCapacity(CMasterp& site, int h, float fc, int pressure);
void SetFullBcFieldCapacity(CMasterp& site, int h, float fc, int pressure);

// Edits, after the page has applied any Ksat code to the row.
// Minimum input: every horizon of rows is rebuilt from its row (hydraulic
// row emptied, Ksat and lateral Ksat, field capacity, then estimated from
// the texture class).
void ApplyMinimumInputEdit(CMasterp& site, const std::vector<MinimumInputRow>& rows);
// Constrained or full: columns 1..13 into the hydraulic row (1 and 10
// negated), column 14 into the lateral Ksat.
void StoreBcRow(CMasterp& site, int h, const BcRow& row);
void ApplyFifteenBarEdit(CMasterp& site, int h, const FifteenBarRow& row);
void ApplyCorrelationEdit(CMasterp& site, int h, const CorrelationRow& row);

// The page switching from method `from` (what the radios said before the
// click) to `to` (the clicked radio): horizons 0..n-1 are converted from
// from's grid rows unless the two are equal; then soilpp column 0 becomes
// 1.0 for method 1, 0 for methods 3, 4 and 5, and stays for method 2.
void ConvertHydraulicMethod(CMasterp& site, int n, int from, int to, const HydraulicGrids& grids);

// OK of the page: each horizon from the grid of the method in force (method
// 4 and 5 convert the whole profile to a full set at the first horizon, and
// the rest is then taken from the refilled grid of method 3), then its
// checks. Returns the warnings in order; method becomes the method in force
// afterwards (3 after a conversion). The warnings never stop the OK.
std::vector<std::string> ApplyHydraulicsOnOk(CMasterp& site, int n, int& method, HydraulicGrids& grids);

// Checks of horizon h (0-based) at OK, messages in order: bubbling pressure,
// and for a full set the order of the water contents and Ksat; a saturated
// water content above the total porosity is cut to the porosity.
std::vector<std::string> CheckHorizonHydraulics(CMasterp& site, int h);

// Tip of a data cell of the constrained grid (1127), by column; "" beyond 14.
std::string ConstrainedGridTip(int col);

#endif
