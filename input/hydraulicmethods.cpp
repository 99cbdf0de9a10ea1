/*
 * Moves each horizon's hydraulic values between the site record and five kinds of grid row, and
 * converts a horizon from one entry method to another. The Fill and Row functions read the record
 * into rows, while the Apply, Store and Set functions write rows back. ConvertHydraulicMethod
 * recomputes the record from the old method's rows but leaves the grids alone, so they must be
 * refilled before they are read again. The record holds the two pressure values with the opposite
 * sign to the grids. ApplyHydraulicsOnOk ties these steps together and checks each horizon after
 * storing it.
 */
#include "input/hydraulicmethods.h"

#include "shared/cmasterp.h"
#include "shared/numericallayers.h"
#include "shared/soilproperties.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cmath>

using namespace nivor;

namespace {

bool ValidHorizon(int h) { return h >= 0 && h < kMaxHorizons; }
// Limits a caller's count to the record's fixed arrays: a negative count becomes 0 and one above
// kMaxHorizons is cut to it.
int Horizons(int n) { return std::clamp(n, 0, kMaxHorizons); }

float Pow(float a, float b) { return static_cast<float>(std::pow(static_cast<double>(a), static_cast<double>(b))); }

// Clears the hydraulic row alone. The lateral Ksat in clat and the field capacity switches lie
// outside it and keep their values.
void EmptyRow(CMasterp& site, int h) { std::fill(site.soilhp[h], site.soilhp[h] + kSoilHpCount, 0.0f); }

// The field capacity and its pressure as the record switch gives them;
// false when the switch is neither 0 nor 1.
bool RecordFieldCapacity(const CMasterp& site, int h, int flag, float& fc, int& pressure)
{
    if (flag == 0) {
        fc = site.soilhp[h][kTheta333];
        pressure = 0;
        return true;
    }
    if (flag == 1) {
        fc = site.soilhp[h][kTheta100];
        pressure = 1;
        return true;
    }
    return false;
}

// One field capacity in its slot and the other cleared; returns the switch.
int PutFieldCapacity(CMasterp& site, int h, float fc, int pressure)
{
    // Anything but 1 counts as 1/3 bar, including -1 for no choice. With fc 0.25, pressure 1
    // leaves 0 in kTheta333 and 0.25 in kTheta100 and returns 1; pressure -1 does the reverse and
    // returns 0, so the row later reads back as 0, not -1.
    const bool tenth = pressure == 1;
    site.soilhp[h][kTheta333] = tenth ? 0.0f : fc;
    site.soilhp[h][kTheta100] = tenth ? fc : 0.0f;
    return tenth ? 1 : 0;
}

// Writes the entered values and leaves the other entries of the row as they were. It neither
// checks h nor sets the lateral Ksat; both are up to the caller.
void StoreFifteenBar(CMasterp& site, int h, const FifteenBarRow& row)
{
    float* hp = site.soilhp[h];
    hp[kKs] = row.ksat;
    SetFullBcFieldCapacity(site, h, row.fieldCapacity, row.pressure);
    hp[kThetaS] = row.thetaS;
    hp[kTheta15000] = row.theta15;
    hp[kThetaR] = row.thetaR;
}

void StoreCorrelation(CMasterp& site, int h, const CorrelationRow& row)
{
    float* hp = site.soilhp[h];
    hp[kKs] = row.ksat;
    hp[kThetaS] = row.thetaS;
    hp[kTheta333] = row.theta33;
    // The row carries a 1/3 bar value only, so a 1/10 bar value from an earlier method must not
    // remain beside it.
    hp[kTheta100] = 0.0f;
    hp[kThetaR] = row.thetaR;
}

// Horizon h from method `from`'s row, for a switch to method `to`.
void ConvertHorizon(CMasterp& site, int h, int from, int to, const HydraulicGrids& g)
{
    // The source is the grid row of the old method, not the record's present values. Methods 1, 4
    // and 5 empty the record row, put their few inputs in and then estimate the rest, in that
    // order, because the estimate works on hp itself. An unknown method changes nothing.
    float* hp = site.soilhp[h];
    switch (from) {
    case kMinimumInputMethod: {
        const MinimumInputRow& row = g.minimum[h];
        EmptyRow(site, h);
        // Going to a free full set, the estimate derives the saturated
        // water content itself; otherwise it starts from the porosity.
        if (to != kFullBcMethod)
            hp[kThetaS] = site.soilpp[h][kPorosity];
        hp[kKs] = row.ksat;
        site.clat[h] = row.ksat;
        // The estimate is handed just the two rows and not the pressure, so the field capacity has
        // to be in its proper slot before the call.
        SetMinimumInputFieldCapacity(site, h, row.fieldCapacity, row.pressure);
        EstimateSoilHydraulics(hp, site.soilpp[h]);
        break;
    }
    case kConstrainedBcMethod:
    case kFullBcMethod:
        StoreBcRow(site, h, from == kConstrainedBcMethod ? g.constrained[h] : g.full[h]);
        // A constrained set begins with the porosity as its saturated water content, replacing the
        // one entered in the free set. In the opposite direction the entered value is kept.
        if (to == kConstrainedBcMethod && from == kFullBcMethod)
            hp[kThetaS] = site.soilpp[h][kPorosity];
        break;
    case kFifteenBarMethod: {
        const FifteenBarRow& row = g.fifteenBar[h];
        EmptyRow(site, h);
        StoreFifteenBar(site, h, row);
        site.clat[h] = row.ksat;
        // A pressure of -1 takes the 1/3 bar branch, which matches the slot PutFieldCapacity has
        // just filled. The two tests must stay in step, or the estimate would start from a cleared
        // field capacity.
        if (row.pressure == 1)
            EstimateBcFrom10And15Bar(hp);
        else
            EstimateBcFrom33And15Bar(hp);
        break;
    }
    case kCorrelationMethod: {
        const CorrelationRow& row = g.correlation[h];
        EmptyRow(site, h);
        StoreCorrelation(site, h, row);
        site.clat[h] = row.ksat;
        EstimateBcFromCorrelation33(hp);
        break;
    }
    default:
        break;
    }
}

// Rows for every horizon the grids may be asked about.
bool GridsCover(const HydraulicGrids& g, int n)
{
    // All five grids are tested although a conversion reads one of them, because the method can
    // change while OK is being processed. Callers leave the record untouched when this fails.
    const std::size_t need = static_cast<std::size_t>(n);
    return g.minimum.size() >= need && g.constrained.size() >= need && g.full.size() >= need &&
           g.fifteenBar.size() >= need && g.correlation.size() >= need;
}

} // namespace

// Radio 1053 is not passed because method 3 is the fallback. If 1052 is still checked when 1054 is
// clicked, the result is 2, not 4.
int CheckedHydraulicMethod(bool radio1044, bool radio1052, bool radio1054, bool radio1055)
{
    if (radio1044)
        return kMinimumInputMethod;
    if (radio1052)
        return kConstrainedBcMethod;
    if (radio1054)
        return kFifteenBarMethod;
    if (radio1055)
        return kCorrelationMethod;
    return kFullBcMethod;
}

void HydraulicGrids::Resize(int n)
{
    const std::size_t k = static_cast<std::size_t>(Horizons(n));
    // Existing rows keep their contents, and added rows start with their defaults, which for a
    // pressure is -1.
    minimum.resize(k);
    constrained.resize(k);
    full.resize(k);
    fifteenBar.resize(k);
    correlation.resize(k);
}

void FillMinimumInputRow(const CMasterp& site, int h, MinimumInputRow& row)
{
    if (!ValidHorizon(h))
        return;
    row.ksat = site.soilhp[h][kKs];
    // The result can be ignored: for a switch other than 0 or 1 the row's two cells are not
    // written. This is why the row is filled in place instead of being returned new.
    RecordFieldCapacity(site, h, site.minInputWcAt10kPa[h], row.fieldCapacity, row.pressure);
}

BcRow ConstrainedBcRow(const CMasterp& site, int h)
{
    // Starts from the free view and overwrites the three dependent columns. Only the returned row
    // changes; the record gets the derived values when the row is stored.
    BcRow row = FullBcRow(site, h);
    if (!ValidHorizon(h))
        return row;
    const float* hp = site.soilhp[h];
    row.col[9] = -hp[kHb];
    row.col[2] = 3.0f * hp[kLambda] + 2.0f;
    // Uses the record's positive hb, since a negative base has no real value at a fractional
    // exponent. For hb 20, lambda 0.25, N1 0.75 and Ksat 0.5, N2 is 2.75, the exponent is 2 and C2
    // is 0.5 x 400 = 200. N2 must be set first, as it is read here.
    row.col[10] = hp[kKs] * Pow(hp[kHb], row.col[2] - hp[kN1]);
    return row;
}

BcRow FullBcRow(const CMasterp& site, int h)
{
    BcRow row;
    if (!ValidHorizon(h))
        return row;
    for (int k = 0; k < kSoilHpCount; ++k)
        row.col[k] = site.soilhp[h][k];
    // The record keeps both pressures positive and the grid shows them negative, so 20 in the
    // record appears as -20. StoreBcRow undoes this, and the two must change together.
    row.col[kHb] = -row.col[kHb];
    row.col[kHbk] = -row.col[kHbk];
    row.col[13] = site.clat[h];
    return row;
}

void FillFifteenBarRow(const CMasterp& site, int h, FifteenBarRow& row)
{
    if (!ValidHorizon(h))
        return;
    const float* hp = site.soilhp[h];
    row.ksat = hp[kKs];
    row.thetaS = hp[kThetaS];
    // Reads the switch that SetFullBcFieldCapacity writes. The minimum-input rows have a switch of
    // their own, so the two pressure choices are remembered separately.
    RecordFieldCapacity(site, h, site.fullBcWcAt10kPa[h], row.fieldCapacity, row.pressure);
    row.theta15 = hp[kTheta15000];
    row.thetaR = hp[kThetaR];
}

CorrelationRow CorrelationRowFrom(const CMasterp& site, int h)
{
    CorrelationRow row;
    if (!ValidHorizon(h))
        return row;
    const float* hp = site.soilhp[h];
    row.ksat = hp[kKs];
    row.thetaS = hp[kThetaS];
    row.theta33 = hp[kTheta333];
    row.thetaR = hp[kThetaR];
    return row;
}

void FillHydraulicGrids(const CMasterp& site, int n, HydraulicGrids& g)
{
    n = Horizons(n);
    g.Resize(n);
    for (int h = 0; h < n; ++h) {
        FillMinimumInputRow(site, h, g.minimum[h]);
        g.constrained[h] = ConstrainedBcRow(site, h);
        g.full[h] = FullBcRow(site, h);
        FillFifteenBarRow(site, h, g.fifteenBar[h]);
        g.correlation[h] = CorrelationRowFrom(site, h);
    }
}

KsatEntry KsatCode(float entered, float thetaS, float fieldCapacity, const float* soilpp)
{
    KsatEntry e;
    e.ksat = entered;
    // A NaN fails this test and each code comparison below, and so ends up refused.
    if (entered >= 0)
        return e;
    const float room = thetaS - fieldCapacity;
    // Exact comparison works because -1, -2 and -3 are exact as floats; -1.5 is refused. With
    // theta s 0.45 and a field capacity of 0.25 the room is 0.20, which gives about 3.84 for code
    // -1 and 1.47 for code -2.
    if (entered == -1.0f || entered == -2.0f) {
        // Written as a negation so that a NaN is caught too. The entry then comes back neither
        // computed nor refused.
        if (!(room > 0))
            return e;
        e.ksat = entered == -1.0f ? 764.5f * Pow(room, 3.29f) : 509.4f * Pow(room, 3.633f);
        e.computed = true;
    } else if (entered == -3.0f) {
        // The only branch that reads soilpp. It ignores the water contents, so it gives a value
        // even when theta s does not exceed the field capacity.
        e.ksat = BrooksCoreyClassTable[SoilTextureClass(soilpp[kSand], soilpp[kSilt], soilpp[kClay])][kKs];
        e.computed = true;
    } else {
        e.refused = true;
    }
    return e;
}

std::string KsatWarningMinimumInput()
{
    return std::string(17, ' ') +
           "Invaid KSat Entry Try Again! \n Enter KSat >=0.0 OR Code (-1,-2,-3) for default calculations";
}

std::string KsatWarningFullSet()
{
    return std::string(15, ' ') +
           "Invaid KSat Entry Try Again! \n Enter KSat >=0.0 OR Code (-1.0,-2.0,-3.0) for default calculations.";
}

// Fills the same two slots of the hydraulic row as SetFullBcFieldCapacity; the two differ in which
// switch they update. Calling the wrong one would make the other method's grid read the slot that
// was cleared.
void SetMinimumInputFieldCapacity(CMasterp& site, int h, float fc, int pressure)
{
    if (ValidHorizon(h))
        site.minInputWcAt10kPa[h] = PutFieldCapacity(site, h, fc, pressure);
}

void SetFullBcFieldCapacity(CMasterp& site, int h, float fc, int pressure)
{
    if (ValidHorizon(h))
        site.fullBcWcAt10kPa[h] = PutFieldCapacity(site, h, fc, pressure);
}

void ApplyMinimumInputEdit(CMasterp& site, const std::vector<MinimumInputRow>& rows)
{
    const int n = Horizons(static_cast<int>(rows.size()));
    for (int i = 0; i < n; ++i) {
        EmptyRow(site, i);
        site.soilhp[i][kKs] = rows[i].ksat;
        site.clat[i] = rows[i].ksat;
        SetMinimumInputFieldCapacity(site, i, rows[i].fieldCapacity, rows[i].pressure);
        // Unlike most conversions, this does not put the porosity in first, so the estimate starts
        // with a saturated water content of 0 and derives it.
        EstimateSoilHydraulics(site.soilhp[i], site.soilpp[i]);
    }
}

// The inverse of FullBcRow, used for both kinds of set. N2, S1 and C2 are stored as the row has
// them and not derived again, so a constrained row must already have them up to date.
void StoreBcRow(CMasterp& site, int h, const BcRow& row)
{
    if (!ValidHorizon(h))
        return;
    for (int k = 0; k < kSoilHpCount; ++k)
        site.soilhp[h][k] = row.col[k];
    site.soilhp[h][kHb] = -row.col[kHb];
    site.soilhp[h][kHbk] = -row.col[kHbk];
    site.clat[h] = row.col[13];
}

// Stores the typed inputs without running an estimate or touching the lateral Ksat. The rest of
// the curve follows when the method is converted, either by a switch or at OK.
void ApplyFifteenBarEdit(CMasterp& site, int h, const FifteenBarRow& row)
{
    if (ValidHorizon(h))
        StoreFifteenBar(site, h, row);
}

void ApplyCorrelationEdit(CMasterp& site, int h, const CorrelationRow& row)
{
    if (ValidHorizon(h))
        StoreCorrelation(site, h, row);
}

void ConvertHydraulicMethod(CMasterp& site, int n, int from, int to, const HydraulicGrids& grids)
{
    n = Horizons(n);
    if (!GridsCover(grids, n))
        return;
    for (int h = 0; h < n; ++h) {
        // With equal methods the hydraulic values stay as they are, but the flag below is still
        // brought in line.
        if (from != to)
            ConvertHorizon(site, h, from, to, grids);
        if (to == kMinimumInputMethod)
            site.soilpp[h][kPpFlag] = 1.0f;
        else if (to != kConstrainedBcMethod)
            site.soilpp[h][kPpFlag] = 0.0f;
    }
}

std::vector<std::string> ApplyHydraulicsOnOk(CMasterp& site, int n, int& method, HydraulicGrids& g)
{
    std::vector<std::string> warnings;
    n = Horizons(n);
    if (!GridsCover(g, n))
        return warnings;
    for (int h = 0; h < n; ++h) {
        float* hp = site.soilhp[h];
        switch (method) {
        case kMinimumInputMethod:
            // No estimate runs here, so the remaining entries of the row stay as the last edit or
            // conversion left them.
            hp[kKs] = g.minimum[h].ksat;
            site.clat[h] = g.minimum[h].ksat;
            SetMinimumInputFieldCapacity(site, h, g.minimum[h].fieldCapacity, g.minimum[h].pressure);
            site.soilpp[h][kPpFlag] = 1.0f;
            break;
        case kConstrainedBcMethod:
        case kFullBcMethod:
            StoreBcRow(site, h, method == kConstrainedBcMethod ? g.constrained[h] : g.full[h]);
            site.soilpp[h][kPpFlag] = 0.0f;
            // Has to follow StoreBcRow, because it works on the row that was just stored.
            WaterContentsFromBc(hp);
            break;
        case kFifteenBarMethod:
        case kCorrelationMethod: {
            if (method == kFifteenBarMethod)
                StoreFifteenBar(site, h, g.fifteenBar[h]);
            else
                StoreCorrelation(site, h, g.correlation[h]);
            site.clat[h] = hp[kKs];
            site.soilpp[h][kPpFlag] = 0.0f;
            // An estimated method becomes a full set for the whole profile;
            // the following horizons are read from that set's grid.
            ConvertHydraulicMethod(site, n, method, kFullBcMethod, g);
            // The conversion changed the record alone. Without this refill the next horizons would
            // be taken from the old rows of the full grid and overwrite their converted values.
            // The method change after it is what sends those horizons to the full-set case.
            FillHydraulicGrids(site, n, g);
            method = kFullBcMethod;
            break;
        }
        default:
            break;
        }
        // Runs after the horizon is stored because it examines the record. It may also lower the
        // saturated water content there, which the grid row does not pick up.
        const std::vector<std::string> found = CheckHorizonHydraulics(site, h);
        warnings.insert(warnings.end(), found.begin(), found.end());
    }
    return warnings;
}

std::vector<std::string> CheckHorizonHydraulics(CMasterp& site, int h)
{
    std::vector<std::string> w;
    if (!ValidHorizon(h))
        return w;
    float* hp = site.soilhp[h];
    const float* pp = site.soilpp[h];
    const int horizon = h + 1;
    // The record's value is positive, so 120 here is the -120 shown on the page. This test applies
    // to minimum input as well as to full sets.
    if (hp[kHb] > 100)
        w.push_back(StrFormat("Warning Bubbling Pressure Exceeds -100\nAdjusting 1/3 Bar Water Content May be "
                              "Needed\nAt Horizon: %d",
                              horizon));
    if (pp[kPpFlag] == 0) {
        const float thetaR = hp[kThetaR];
        if (thetaR > hp[kTheta333] || thetaR > hp[kTheta100] || thetaR > hp[kTheta15000])
            w.push_back(StrFormat("Residual WC Exceeds Others\nAdjust Water Contents\nAt Horizon: %d", horizon));
        if (hp[kTheta15000] > hp[kTheta333])
            w.push_back(StrFormat("1/3b Water Content less than 15b\nAdjust Water Contents\nAt Horizon: %d", horizon));
        if (hp[kTheta333] > hp[kThetaS] || hp[kTheta15000] > hp[kThetaS])
            w.push_back(StrFormat("Saturated Water Content less than Others\nAdjust Water Contents\nAt Horizon: %d",
                                  horizon));
        // Catches a code that KsatCode kept because the saturated water content did not exceed the
        // field capacity.
        if (hp[kKs] < 0)
            w.push_back("Invaid KSat Entry Try Again! \n Enter KSat >=0.0 OR Code (-1.0,-2.0,-3.0) for default "
                        "calculations.");
    }
    // Without a particle density there is no porosity to compare with (and
    // dividing by it would put an infinite value into the record).
    if (pp[kParticleDensity] > 0) {
        const float porosity = 1.0f - pp[kBulkDensity] / pp[kParticleDensity];
        // Densities of 1.325 and 2.65 give a porosity of 0.5, so 0.52 is cut to 0.5, while 0.5005
        // lies within the tolerance and stays. The order tests above have already run on the uncut
        // value and are not repeated.
        if (hp[kThetaS] - porosity > 0.001f) {
            w.push_back(StrFormat(
                "Saturated Water Content Greater than Total Porosity\nSet to Porosity\nAt Horizon: %d", horizon));
            hp[kThetaS] = porosity;
        }
    }
    return w;
}

// Columns count from 1 as in the grid, so column 3 here is BcRow::col[2]. The tips for columns 3,
// 10 and 11 state the rules ConstrainedBcRow applies and must change with it.
std::string ConstrainedGridTip(int col)
{
    switch (col) {
    case 1: return "range (-7 ... -50)\nCan NOT be <= -100";
    case 2: return "range (0.127 ... 0.592)";
    case 3: return "automatically set as\n N2=3 * A2 + 2";
    case 4:
    case 14: return "range (0.6 ... 21.0)";
    case 5: return "range (0.015 ... 0.109)";
    case 6: return "range (0.430 ... 0.555) or (porosity)";
    case 7: return "range (0.0633 ... 0.3789)";
    case 8: return "range (0.1083 ... 0.4283)";
    case 9: return "range (0.0245 ... 0.2655)";
    case 10: return "automatically set\nequal to S2";
    case 11: return "automatically set as\nC2 = C1 * (S1)**(N2-N1)";
    case 12: return "range (0.0 ... 0.415)";
    case 13: return "range (0.0 ... 0.002)";
    default: return "";
    }
}
