#ifndef POOLINIT_POOLINITMODEL_H
#define POOLINIT_POOLINITMODEL_H

// The idealised year and the day step over all layers: layer set-up, the
// crop's nitrogen uptake table, sine-curve air temperature and soil moisture,
// the yearly residue incorporation into the top layer, one Runge-Kutta day
// per layer, the uptake and the profile totals (kg N/ha) of each day.

#include "poolinit/kinetics.h"
#include "poolinit/poolinitinput.h"

#include <array>
#include <iosfwd>

namespace poolinit {

struct LayerData {
    double SAT = 0.0;     // saturated water content, 0.9 of the input or the wilting point
    LayerState Y{};       // state row between days
    double RA = 0.0, RB = 0.0;            // slow and fast residue carbon per area, g C/cm2
    double U = 0.0, NO3 = 0.0, NH4 = 0.0; // ug N per mL of soil water, lowered by the uptake
    double Hconc = 1e-7;  // hydrogen-ion concentration
    double a2 = 0.01, a4 = 0.01;
    double theta = 0.0, W = 0.0, T = 0.0; // today's water content, pore space %, temperature
    double up = 0.0;      // today's uptake demand, kg N/ha
};

// Totals 1..11 of a day (slot 6 is never set), kg N/ha.
using DayTotals = std::array<double, 12>;

class PoolInitModel {
public:
    // console receives the kinetics' warnings.
    PoolInitModel(const PoolInitInput& input, std::ostream& console);

    // Layer set-up, then the day-0 step with the set-up conditions.
    void SetUp();
    void DayZero();
    // Builds the uptake table F[1..365]; windows running past the year's
    // end or starting before its beginning wrap round into the same year.
    void BuildUptakeTable();
    // Days 1, 2, ... in order: drivers, residue, day step, uptake, totals.
    DayTotals Day(int day);
    // The day step over all layers; day is the running day count (0 for day 0).
    void nutri(int day);

    // Last day of the run (365 x years + start day); below 1, no day runs.
    long long LastDay() const { return 365LL * m_in.years + m_in.startDay; }
    const LayerData& layer(int i) const { return m_layers[i]; }  // 1-based
    // Layer i's conditions for the kinetics, as they are now.
    LayerConditions conditions(int i) const;
    double uptakeShare(int doy) const { return m_F[doy]; }       // 1..365
    int dayOfYear() const { return m_doy; }                      // of the last day run

private:
    const PoolInitInput& m_in;
    NutrientKinetics m_kinetics;
    std::array<LayerData, kMaxLayers + 1> m_layers{};
    std::array<double, kDaysPerYear + 1> m_F{};
    int m_doy = 1;
};

}  // namespace poolinit

#endif
