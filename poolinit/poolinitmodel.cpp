/*
 * Steps every soil layer through the days of an idealised year. SetUp fills m_layers, DayZero
 * integrates once under those starting conditions, BuildUptakeTable fills m_F, and Day then has to
 * be called for 1, 2, ... in sequence, because each call moves m_doy on by one. Day sets the
 * drivers, adds residue, has nutri integrate the layers, and takes out the crop's uptake. What it
 * leaves in m_layers is the next day's start.
 */
#include "poolinitmodel.h"

#include "poolinit/integrator.h"

#include <cmath>

namespace poolinit {

namespace {

// Angular frequencies of one, two and three cycles a year and the phases of
// the idealised year, with pi taken as 4 x 1.570796326795.
constexpr double kOmega1 = 0.017214206321041096;
constexpr double kOmega2 = 0.03442841264208219;
constexpr double kOmega3 = 0.05164261896312329;
constexpr double kPhase1 = 1.570796326795;
constexpr double kPhase3 = 4.7123889803850005;

// The remainder of a negative number is negative in C++, hence the added year: day 0 goes through
// -1 and 364 to 365, and day 366 becomes 1.
int WrapDay(int d) { return ((d - 1) % kDaysPerYear + kDaysPerYear) % kDaysPerYear + 1; }

}  // namespace

// Only a reference to input is kept, so input has to outlive the model.
PoolInitModel::PoolInitModel(const PoolInitInput& input, std::ostream& console)
    : m_in(input), m_kinetics(input, console)
{
}

void PoolInitModel::SetUp()
{
    for (int i = 1; i <= m_in.layerCount; ++i) {
        const PoolInitLayer& in = m_in.layers[i];
        LayerData& l = m_layers[i];
        l = LayerData{};
        // The floor keeps the moisture swing in Day from turning negative: saturated 0.40 gives
        // 0.36, which a wilting point of 0.38 lifts to 0.38.
        l.SAT = 0.9 * in.saturated;
        if (in.wiltingPoint > l.SAT)
            l.SAT = in.wiltingPoint;
        for (int k = 1; k <= 9; ++k)
            l.Y[k] = in.initial[k];
        l.Hconc = std::pow(10.0, -7.0);
        l.a2 = 0.01;
        l.a4 = 0.01;
        l.theta = (l.SAT + in.wiltingPoint) * 0.5;
        l.W = l.theta * 100.0 / (1.0 - in.bulkDensity / in.particleDensity);
        l.T = (m_in.minAirTemperature + m_in.maxAirTemperature) * 0.5;
        // q converts g/cm2 to ug per g of soil. For 10 cm at 1.25 g/cm3 it is 80000, so 800 ug C/g
        // becomes 0.01 g C/cm2.
        const double q = 1000000.0 / (in.thickness * in.bulkDensity);
        l.RA = l.Y[1] * (1.0 / q);
        l.RB = (1.0 / q) * l.Y[2];
    }
    m_doy = 1;
}

void PoolInitModel::DayZero() { nutri(0); }

void PoolInitModel::BuildUptakeTable()
{
    m_F.fill(0.0);
    const double N = m_in.seasonalUptake;
    const int L = m_in.uptakeLength;
    if (N == 0.0 || L < 1)
        return;
    // N cancels out and leaves slope = 4 / L^2, so the table holds factors on the seasonal uptake,
    // not kilograms. For L = 10 the slope is 0.04 and both middle days get 0.24.
    const double area = N * 0.5 * L * 0.5;
    const double slope = (1.0 / L) * N * (1.0 / area);
    const int half = static_cast<int>(L * 0.5);
    const int s = WrapDay(m_in.uptakeStartDay);
    const int end = s + L;
    // The rising and the mirrored falling flank, written in the same order as
    // a day-by-day sweep would, so the two middle days of an even window share the peak.
    for (int k = 1; k <= half + 1; ++k) {
        m_F[WrapDay(s + k - 1)] = k * slope;
        m_F[WrapDay(end - k)] = k * slope;
    }
}

LayerConditions PoolInitModel::conditions(int i) const
{
    const PoolInitLayer& in = m_in.layers[i];
    const LayerData& l = m_layers[i];
    LayerConditions c;
    c.T = l.T;
    c.theta = l.theta;
    c.BD = in.bulkDensity;
    c.W = l.W;
    c.pH = -std::log10(l.Hconc);
    c.z = in.depth;
    c.a2 = l.a2;
    c.a4 = l.a4;
    c.c = 100.0;
    return c;
}

void PoolInitModel::nutri(int day)
{
    for (int i = 1; i <= m_in.layerCount; ++i) {
        const PoolInitLayer& in = m_in.layers[i];
        LayerData& l = m_layers[i];
        // The derivative callback is handed only the state, so this layer's conditions must be set
        // before nutint runs.
        m_kinetics.conditions = conditions(i);

        const double topm = (1.0 / (in.bulkDensity * in.thickness)) * 1000000.0;
        double y[kStateSize + 1] = {};
        double rates[kStateSize + 1] = {};
        // RA and RB, not Y, carry the residue from day to day, because Day adds fresh residue to
        // them.
        y[1] = l.RA * topm;
        y[2] = topm * l.RB;
        l.Y[1] = y[1];
        l.Y[2] = y[2];
        for (int k = 3; k <= 9; ++k)
            y[k] = l.Y[k];
        // The factors are 1/28000 and 1/14000, with two nitrogen atoms per urea molecule: 14 ug
        // nitrate N/mL is 0.001 mol/L.
        y[10] = l.U * 3.571428571428572e-05;
        y[11] = l.NO3 * 7.142857142857143e-05;
        y[12] = l.NH4 * 7.142857142857143e-05;
        for (int k = 13; k <= 20; ++k)
            y[k] = l.Y[k];

        nutint(y, rates, day, day + 1.0,
               [this](double* s, double* ds) { m_kinetics.nutder(s, ds); });

        l.U = 28000.0 * y[10];
        l.NO3 = y[11] * 14000.0;
        l.NH4 = y[12] * 14000.0;
        for (int k = 1; k <= 9; ++k)
            l.Y[k] = y[k];
        // Slots 10 to 12 keep the values from before the uptake; Day lowers only NO3 and NH4.
        l.Y[10] = 28000.0 * y[10];
        l.Y[11] = 14000.0 * y[11];
        l.Y[12] = 14000.0 * y[12];
        for (int k = 13; k <= 20; ++k)
            l.Y[k] = y[k];
        l.RA = y[1] * (1.0 / topm);
        l.RB = (1.0 / topm) * y[2];
    }
}

DayTotals PoolInitModel::Day(int day)
{
    // 1. Day of year: day 1 is day of year 2, day 365 wraps to day of year 1.
    m_doy = m_doy + 1;
    if (m_doy > kDaysPerYear)
        m_doy = 1;
    const double up = m_in.seasonalUptake * m_F[m_doy];

    // 2. Air temperature: coldest at the turn of the northern year.
    const double Tmean = 0.5 * (m_in.minAirTemperature + m_in.maxAirTemperature);
    const double Tamp = m_in.maxAirTemperature - Tmean;
    const double phase = m_in.hemisphere == 1 ? kPhase1 : kPhase3;
    const double Tair = Tmean + (-Tamp) * std::sin(day * kOmega1 + phase);

    // 3. Soil moisture between wilting point and the adjusted saturation.
    const double omegaw = m_in.wetCycles == 1 ? kOmega1 : (m_in.wetCycles == 2 ? kOmega2 : kOmega3);
    for (int i = 1; i <= m_in.layerCount; ++i) {
        const PoolInitLayer& in = m_in.layers[i];
        LayerData& l = m_layers[i];
        const double mid = (in.wiltingPoint + l.SAT) * 0.5;
        const double amp = l.SAT - mid;
        // On day wetPhase the sine is -1 and theta equals SAT; half a cycle later it is down at
        // the wilting point.
        l.theta = mid + (-amp) * std::sin(omegaw * (static_cast<double>(day) - m_in.wetPhase) - kPhase1);
        l.W = (100.0 * l.theta) / (1.0 - in.bulkDensity / in.particleDensity);
        l.T = Tair;
        l.up = in.rootFraction * up;
    }

    // 4. The yearly residue incorporation, into the top layer.
    const double M = m_in.residueMass, r = m_in.residueCN;
    // The running day is tested here, not m_doy: a tillage day of 100 matches days 100, 465 and
    // 830.
    if (M > 0.0 && m_in.tillageDay > 0 && r > 0.0 && (day - m_in.tillageDay) % kDaysPerYear == 0 &&
        m_in.layerCount > 0) {
        const double CN1 = m_in.cn[1], CN2 = m_in.cn[2];
        // f is the share going to RB, chosen so that the mix has the residue's N:C ratio. CN1 =
        // 10, CN2 = 100 and r = 20 give f = 0.556.
        double f;
        if (r <= CN1)
            f = 0.0;
        else if (r >= CN2)
            f = 1.0;
        else
            f = (1.0 / r - 1.0 / CN1) / (1.0 / CN2 - 1.0 / CN1);
        m_layers[1].RA = m_layers[1].RA + (1.0 - f) * M * 1e-05 * 0.3;
        m_layers[1].RB = m_layers[1].RB + M * f * 1e-05 * 0.3;
    }

    // 5. The day step.
    nutri(day);

    // 6-7. Crop uptake from the mineral nitrogen, then the profile totals.
    DayTotals T{};
    for (int i = 1; i <= m_in.layerCount; ++i) {
        const PoolInitLayer& in = m_in.layers[i];
        LayerData& l = m_layers[i];
        const double cc = in.bulkDensity * in.thickness * 0.1;
        const double cn = 0.1 * (in.thickness * l.theta);
        const double av = (l.NH4 + l.NO3) * cn;
        // No demand and no supply also ends up here, which keeps av = 0 out of the division below.
        if (l.up >= av) {
            l.up = av;
            l.NO3 = 0.0;
            l.NH4 = 0.0;
        } else {
            const double keep = 1.0 - l.up / av;
            l.NO3 = l.NO3 * keep;
            l.NH4 = l.NH4 * keep;
        }
        for (int k = 1; k <= 5; ++k)
            T[k] += l.Y[k] * (1.0 / m_in.cn[k]) * cc;
        T[7] += l.Y[7] * (1.0 / m_in.misc[6]) * (1.0 / m_in.cn[7]) * cc;
        T[8] += l.Y[8] * (1.0 / m_in.misc[7]) * (1.0 / m_in.cn[8]) * cc;
        T[9] += l.Y[9] * (1.0 / m_in.misc[8]) * (1.0 / m_in.cn[9]) * cc;
        T[10] += l.NO3 * cn;
        T[11] += l.NH4 * cn;
    }
    return T;
}

}  // namespace poolinit
