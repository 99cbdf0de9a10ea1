#include "standins/engine/model.h"

#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace nivor::standin {

namespace {

// Numbers of the data lines (not "=" comments) of a text.
std::vector<double> DataNumbers(const std::string& text)
{
    std::vector<double> out;
    for (const std::string& line : SplitLines(text)) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '=')
            continue;
        std::istringstream in(t);
        std::string w;
        while (in >> w) {
            char* end = nullptr;
            const double x = std::strtod(w.c_str(), &end);
            if (*end == '\0' && std::isfinite(x))
                out.push_back(x);
        }
    }
    return out;
}

double Clamp(double x, double lo, double hi) { return std::max(lo, std::min(hi, x)); }

const double kHalfLifeSoil[3] = {10, 30, 60};   // days
const double kApplied[3] = {1.0, 0.5, 0.2};     // kg/ha on the first day
const char* const kProfileName = "profile";
constexpr double kLayerMm = kLayerCm * 10;     // water is kept in mm per layer

} // namespace

SoilInputs DeriveSoil(const std::string& nivorText, const std::string& qvinitText)
{
    // Fractions (porosity, sand, silt, clay, water contents) dominate the
    // soil's numbers between 0 and 1; their mean stands for its texture.
    SoilInputs s;
    double sum = 0;
    int n = 0;
    for (double x : DataNumbers(nivorText))
        if (x > 0 && x < 1)
            sum += x, ++n;
    const double m = n ? sum / n : 0.3;
    s.fieldCapacity = Clamp(0.15 + 0.5 * m, 0.15, 0.42);
    s.wiltingPoint = s.fieldCapacity * 0.45;
    double total = 0;
    for (double x : DataNumbers(qvinitText))
        total += std::fabs(x);
    s.initialNitrate = 10 + std::fmod(total, 30.0);
    return s;
}

std::string FormatState(const SoilState& s)
{
    std::string t = "NIVOR2-STATE 1\n";
    auto row = [&](const char* key, const double* v, int n) {
        t += key;
        for (int i = 0; i < n; ++i)
            t += StrFormat(" %.9g", v[i]);
        t += "\n";
    };
    row("water", s.water, kLayers);
    row("temp", s.temp, kLayers);
    row("no3", s.no3, kLayers);
    row("nh4", s.nh4, kLayers);
    row("pestsoil", s.pestSoil, 3);
    row("pestsurface", s.pestSurface, 3);
    return t;
}

bool ParseState(const std::string& text, const std::string& name, SoilState& s,
                std::string& error)
{
    const std::vector<std::string> lines = SplitLines(text);
    struct Row { const char* key; double* v; int n; } rows[] = {
        {"water", s.water, kLayers}, {"temp", s.temp, kLayers}, {"no3", s.no3, kLayers},
        {"nh4", s.nh4, kLayers}, {"pestsoil", s.pestSoil, 3}, {"pestsurface", s.pestSurface, 3}};
    if (lines.size() != 7 || Trim(lines[0]) != "NIVOR2-STATE 1") {
        error = name + ":1: not a saved state of this engine";
        return false;
    }
    for (int r = 0; r < 6; ++r) {
        std::istringstream in(lines[r + 1]);
        std::string key;
        in >> key;
        int i = 0;
        double x;
        while (i < rows[r].n && in >> x)
            rows[r].v[i++] = x;
        if (key != rows[r].key || i != rows[r].n) {
            error = StrFormat("%s:%d: expected \"%s\" and %d numbers", name.c_str(), r + 2,
                              rows[r].key, rows[r].n);
            return false;
        }
    }
    return true;
}

Simulation::Simulation(const Ipnames& run, const SoilInputs& soil, const SoilState* restart)
    : m_run(run), m_soil(soil), m_firstJulian(JulianDayNumber(1, 1, run.beginYear))
{
    if (restart) {
        m_s = *restart;
    } else {
        for (int i = 0; i < kLayers; ++i) {
            m_s.water[i] = soil.wiltingPoint + 0.7 * (soil.fieldCapacity - soil.wiltingPoint);
            m_s.temp[i] = 12.0;
            m_s.no3[i] = soil.initialNitrate / (1 + i);
            m_s.nh4[i] = soil.initialNitrate / 4 / (1 + i);
        }
    }
    for (int p = 0; p < 3; ++p)
        m_s.pestSurface[p] += kApplied[p];
    // The crop has emerged on the first day: a little leaf to start from.
    m_leaf = 0.05;
    m_lai = m_leaf * 2;
    const std::string year = StrFormat("%d\n", run.beginYear);
    for (const char* n : {"avg6in", "nuptak", "nutri", "pest1", "pestp", "pest2", "pest3",
                          "plant0", "plant1", "plant2", "plant3", "plant4", "plant5", "plprod"})
        m_rows[n] = year;
    m_rows[kProfileName] = "";
}

void Simulation::Row(const char* name, const std::string& row)
{
    m_rows[name] += row + "\n";
}

// What one part of a day leaves for the next: the day's weather after the
// run's monthly modifiers, and the fluxes and stresses the rows report.
struct Simulation::Day {
    int d = 0, m = 0, y = 0;
    DayWeather w;
    double rain = 0;  // mm
    double co2 = 0;   // relative to the base concentration
    double tavg = 0;  // C
    int flags = 0;    // mass-balance flags
    // water, mm
    double runoff = 0, drain = 0;
    double leached = 0;  // kg N/ha of nitrate below the profile
    // crop
    double stage = 0, rootCm = 0;
    int rootLayers = 1;
    double ws = 0, tStress = 0, ns = 0;  // water, temperature and nitrogen factors, 0..1
    double pet = 0, cover = 0, nAvail = 0, nDemand = 0, uptake = 0, height = 0;
    double transp = 0, evap = 0;  // mm
    double mineral = 0;           // kg N/ha
    double no3 = 0, nh4 = 0;      // profile totals, kg N/ha
};

int Simulation::Step(int jd, const DayWeather& w0, float stormInches)
{
    Day day = Weather(jd, w0, stormInches);
    MoveWater(day);
    SenseCrop(day);
    GrowCrop(day);
    TakeWater(day);
    TurnOverNitrogen(day);
    MovePesticides(day);
    // Rows. x: days since January 1 of the begin year, counted from 1, so a
    // chart can show them as calendar dates from the start value.
    const int x = jd - m_firstJulian + 1;
    WriteRows(x, day);
    AddAnalysisDay(day);
    WriteProfile(x);
    return day.flags;
}

// The day's weather under the run's monthly modifiers (offsets for the
// temperatures, percentages for the rest); a storm's rain replaces the day's.
Simulation::Day Simulation::Weather(int jd, const DayWeather& w0, float stormInches) const
{
    Day day;
    JulianDayToDate(jd, &day.d, &day.m, &day.y);
    const float* mm[8];
    for (int r = 0; r < 8; ++r)
        mm[r] = m_run.metmod[r];
    const int mo = day.m - 1;
    DayWeather& w = day.w;
    w = w0;
    w.tmin += mm[0][mo];
    w.tmax += mm[1][mo];
    w.wind *= mm[2][mo] / 100;
    w.rad *= mm[3][mo] / 100;
    w.pan *= mm[4][mo] / 100;
    w.rh *= mm[5][mo] / 100;
    day.rain = (stormInches >= 0 ? stormInches * 25.4 : w.rain) * mm[6][mo] / 100;
    day.co2 = mm[7][mo] / 100;
    day.tavg = (w.tmin + w.tmax) / 2;
    if (day.rain > 100)
        day.flags |= kFlagWater;
    if (day.rain > 150)
        day.flags |= kFlagNonConvergence;
    return day;
}

// Water: runoff of heavy rain, the rest fills the layers from the top.
void Simulation::MoveWater(Day& day)
{
    const double fc = m_soil.fieldCapacity;
    day.runoff = day.rain > 50 ? (day.rain - 50) * 0.3 : 0;
    double water = day.rain - day.runoff;
    double no3Moving = 0;
    for (int i = 0; i < kLayers; ++i) {
        const double before = m_s.water[i] * kLayerMm;
        double now = before + water;
        const double cap = fc * kLayerMm;
        const double excess = std::max(0.0, now - cap);
        now -= excess;
        // Nitrate moves with the water that passes through the layer.
        m_s.no3[i] += no3Moving;
        no3Moving = excess > 0 ? m_s.no3[i] * excess / (now + excess) : 0;
        m_s.no3[i] -= no3Moving;
        m_s.water[i] = now / kLayerMm;
        water = excess;
    }
    day.drain = water;
    day.leached = no3Moving;
    m_cumLeached += day.leached;
}

// The crop's stage, root zone and the stresses of the day.
void Simulation::SenseCrop(Day& day)
{
    const double fc = m_soil.fieldCapacity, wp = m_soil.wiltingPoint;
    m_gdd += std::max(0.0, day.tavg - 8);
    day.stage = std::min(2.0, m_gdd / 1000);
    day.rootCm = std::min(kLayers * kLayerCm, 5 + 0.06 * m_gdd);
    day.rootLayers = std::max(1, std::min(kLayers, int(std::ceil(day.rootCm / kLayerCm))));
    double avail = 0, capAvail = 0;
    for (int i = 0; i < day.rootLayers; ++i) {
        avail += std::max(0.0, m_s.water[i] - wp) * kLayerMm;
        capAvail += (fc - wp) * kLayerMm;
    }
    day.ws = Clamp(avail / (0.5 * capAvail), 0, 1);
    day.tStress = Clamp((day.tavg - 2) / 10, 0, 1);
    day.pet = std::max(0.0, 0.0135 * (day.tavg + 17.8) * day.w.rad * 0.408);
    day.cover = 1 - std::exp(-0.6 * m_lai);
    day.nAvail = 0;
    for (int i = 0; i < day.rootLayers; ++i)
        day.nAvail += m_s.no3[i];
}

// Growth limited by the stresses, nitrate uptake from the root zone and the
// share of the growth each organ takes: leaf and stem before stage 1, grain after.
void Simulation::GrowCrop(Day& day)
{
    double dBio = 0.03 * 0.5 * day.w.rad * day.cover * std::min(day.ws, day.tStress) * std::pow(day.co2, 0.3);
    if (day.stage >= 2)
        dBio = 0;
    day.nDemand = dBio * 1000 * 0.025;
    day.uptake = std::min(day.nDemand, 0.3 * day.nAvail);
    day.ns = day.nDemand > 0 ? day.uptake / day.nDemand : 1;
    dBio *= 0.5 + 0.5 * day.ns;
    for (int i = 0; i < day.rootLayers && day.nAvail > 0; ++i)
        m_s.no3[i] -= day.uptake * m_s.no3[i] / day.nAvail;
    m_cumUptake += day.uptake;
    if (day.stage < 1) {
        m_leaf += 0.5 * dBio, m_stem += 0.3 * dBio, m_root += 0.2 * dBio;
        m_nLeaf += 0.6 * day.uptake, m_nStem += 0.4 * day.uptake;
    } else {
        m_leaf += 0.1 * dBio, m_stem += 0.2 * dBio, m_grain += 0.7 * dBio;
        m_nGrain += day.uptake;
    }
    m_lai = std::min(6.0, day.stage < 1 ? m_leaf * 2 : std::max(0.0, m_leaf * 2 * (1 - (day.stage - 1) * 0.8)));
    day.height = std::min(2.5, 0.2 * m_lai + m_stem * 0.1);
}

// Evaporation and transpiration take water from the top and root zone.
void Simulation::TakeWater(Day& day)
{
    const double fc = m_soil.fieldCapacity, wp = m_soil.wiltingPoint;
    day.transp = day.pet * day.cover * day.ws;
    day.evap = day.pet * (1 - day.cover) * Clamp((m_s.water[0] - wp) / (fc - wp), 0, 1);
    m_s.water[0] = std::max(wp * 0.5, m_s.water[0] - day.evap / kLayerMm);
    for (int i = 0; i < day.rootLayers; ++i)
        m_s.water[i] = std::max(wp, m_s.water[i] - day.transp / day.rootLayers / kLayerMm);
}

// Temperature follows the air, damped with depth; mineralisation and
// nitrification follow temperature and water.
void Simulation::TurnOverNitrogen(Day& day)
{
    const double fc = m_soil.fieldCapacity, wp = m_soil.wiltingPoint;
    for (int i = 0; i < kLayers; ++i) {
        m_s.temp[i] += 0.35 / (1 + i) * (day.tavg - m_s.temp[i]);
        const double rel = Clamp((m_s.water[i] - wp) / (fc - wp), 0, 1);
        const double rate = 0.4 / (1 + i) * std::exp(0.07 * (m_s.temp[i] - 20)) * rel;
        m_s.nh4[i] += rate;
        day.mineral += rate;
        const double nitr = 0.1 * m_s.nh4[i];
        m_s.nh4[i] -= nitr;
        m_s.no3[i] += nitr;
    }
    m_cumMineral += day.mineral;
    for (int i = 0; i < kLayers; ++i)
        day.no3 += m_s.no3[i], day.nh4 += m_s.nh4[i];
    if (day.no3 < 0 || day.nh4 < 0)
        day.flags |= kFlagNitrogen;
}

// Pesticides: wash-off from the surface, decay, runoff and leaching losses.
void Simulation::MovePesticides(const Day& day)
{
    for (int p = 0; p < 3; ++p) {
        const double wash = m_s.pestSurface[p] * std::min(1.0, day.rain / 20) * 0.5;
        const double lostRunoff = day.rain > 0 ? m_s.pestSurface[p] * day.runoff / day.rain * 0.1 : 0;
        m_s.pestSurface[p] -= wash + lostRunoff;
        m_s.pestSoil[p] += wash;
        const double surfDecay = m_s.pestSurface[p] * (1 - std::pow(0.5, 1 / 5.0));
        const double soilDecay = m_s.pestSoil[p] * (1 - std::pow(0.5, 1 / kHalfLifeSoil[p]));
        const double lostLeach = m_s.pestSoil[p] * std::min(1.0, day.drain / 500);
        m_s.pestSurface[p] -= surfDecay;
        m_s.pestSoil[p] -= soilDecay + lostLeach;
        m_pestDegraded[p] += surfDecay + soilDecay;
        m_pestLost[p] += lostRunoff + lostLeach;
    }
}

// One row of each 2-D output file.
void Simulation::WriteRows(int x, const Day& day)
{
    std::string r = StrFormat("%d", x);
    for (int i = 0; i < kLayers; ++i)
        r += StrFormat(" %.4f", m_s.water[i]);
    Row("avg6in", r);
    Row("nuptak", StrFormat("%d %.4f %.4f %.4f", x, day.uptake, m_cumUptake, day.nDemand));
    Row("nutri", StrFormat("%d %.4f %.4f %.4f %.4f %.4f", x, day.no3, day.nh4, m_cumMineral, m_cumLeached,
                           day.rain));
    const char* pestNames[3] = {"pest1", "pest2", "pest3"};
    for (int p = 0; p < 3; ++p)
        Row(pestNames[p], StrFormat("%d %.5f %.5f %.5f %.5f", x, m_s.pestSurface[p],
                                    m_s.pestSoil[p], m_pestDegraded[p], m_pestLost[p]));
    Row("pestp", StrFormat("%d %.5f %.5f %.5f", x, m_s.pestSoil[0], m_s.pestSoil[1],
                           m_s.pestSoil[2]));
    Row("plant0", StrFormat("%d %.4f %.4f %.4f", x, m_lai, day.height, day.rootCm / 100));
    Row("plant1", StrFormat("%d %.4f %.4f %.4f", x, day.ws, day.ns, day.tStress));
    Row("plant2", StrFormat("%d %.4f %.4f %.4f %.4f", x, m_leaf, m_stem, m_root, m_grain));
    Row("plant3", StrFormat("%d %.4f %.4f %.4f", x, m_nLeaf, m_nStem, m_nGrain));
    Row("plant4", StrFormat("%d %.2f %.4f", x, m_gdd, day.stage));
    Row("plant5", StrFormat("%d %.4f %.4f %.4f", x, day.pet, day.transp, day.evap));
    const double total = m_leaf + m_stem + m_root + m_grain;
    Row("plprod", StrFormat("%d %.4f %.4f %.4f", x, total, m_grain,
                            total > 0 ? m_grain / total : 0.0));
}

// The day's row of the analysis file: water in cm, nitrogen in kg N/ha,
// biomass in kg/ha.
void Simulation::AddAnalysisDay(const Day& day)
{
    AnalysisFile::Row a{};
    double stored = 0;
    for (int i = 0; i < kLayers; ++i)
        stored += m_s.water[i] * kLayerCm;
    a[1] = stored;
    a[2] = day.rain / 10;
    a[4] = (day.rain - day.runoff) / 10;
    a[5] = day.evap / 10;
    a[6] = day.transp / 10;
    a[7] = day.pet * (1 - day.cover) / 10;
    a[8] = day.pet * day.cover / 10;
    a[9] = day.drain / 10;
    a[11] = day.runoff / 10;
    a[12] = day.ws;
    a[13] = day.nAvail;
    a[20] = day.uptake;
    a[21] = (m_nLeaf + m_nStem) * 1;
    a[23] = m_nGrain;
    a[27] = day.mineral;
    a[29] = day.leached;
    a[39] = day.ns;
    a[40] = (m_leaf + m_stem + m_grain) * 1000;
    a[41] = m_root * 1000;
    a[42] = m_lai;
    a[43] = m_grain * 1000;
    a[44] = std::min(1.0, day.stage / 2);
    for (int p = 0; p < 3; ++p)
        a[46 + 5 * p] = m_s.pestSoil[p];
    a[61] = day.height * 100;
    a[62] = day.rootCm;
    a[63] = day.tStress;
    a[83] = (day.evap + day.transp) / 10;
    a[84] = day.w.tmin;
    a[85] = day.w.tmax;
    a[86] = day.tavg;
    a[87] = day.w.rad;
    a[88] = day.w.rh;
    a[89] = day.w.wind;
    a[98] = day.no3 + day.nh4;
    m_analysis.AddDay(day.y, DayOfYear(day.d, day.m, day.y), a);
}

// The day's rows of the 3-D file, one per layer: single blanks between the values.
void Simulation::WriteProfile(int x)
{
    for (int i = 0; i < kLayers; ++i) {
        const double depth = (i + 0.5) * kLayerCm;
        const double ugPerG = m_s.no3[i] / (kLayerCm * 1.4 * 0.1);  // kg/ha over the layer's mass
        Row(kProfileName, StrFormat("%d %.2f %.4f %.3f %.4f", x, depth, m_s.water[i],
                                    m_s.temp[i], ugPerG));
    }
}

std::map<std::string, std::string> Simulation::Outputs() const
{
    return m_rows;
}

} // namespace nivor::standin
