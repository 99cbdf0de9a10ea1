#ifndef POOLINIT_KINETICS_H
#define POOLINIT_KINETICS_H

// Rates of change per day of one soil layer's 20 state values (1-based):
//   1-5  slow residue, fast residue, fast humus, intermediate humus, slow humus (ug C/g soil)
//   6    carbon dioxide term          7-9  aerobic heterotrophs, autotrophs, anaerobic
//                                            heterotrophs (population units)
//   10   urea (mol/L of soil water)   11-12 nitrate-N, ammonium-N (mol N/L of soil water)
//   13-19 running sums of nitrogen fluxes (mol N/L), 20 unused
// Five pools decay under three microbial populations; every rate is a
// pre-exponential factor times temperature, moisture, oxygen and pH terms
// times the working population.

#include <array>
#include <iosfwd>

namespace poolinit {

struct PoolInitInput;

constexpr int kStateSize = 20;
using LayerState = std::array<double, kStateSize + 1>;  // slot 0 unused

// The layer's conditions for the day, constant within it.
struct LayerConditions {
    double T = 0.0;      // soil temperature, deg C
    double theta = 0.0;  // volumetric water content, cm3/cm3
    double BD = 0.0;     // bulk density, g/cm3
    double W = 0.0;      // water-filled pore space, %
    double pH = 7.0;
    double z = 0.0;      // depth of the layer's bottom, cm (ammonia is lost only at exactly 1.0)
    double a2 = 0.01;
    double a4 = 0.01;
    double c = 100.0;    // volatilisation argument
};

struct MoistureFactors {
    double f1 = 0.0;  // aerobic
    double f2 = 0.0;  // anaerobic
    double f3 = 0.0;  // split of denitrification
};

// W in percent of the pore space; each factor in [0, 1].
MoistureFactors moisfc(double W);
// Oxygen solubility in mol/L at TK kelvin (below 0 deg C taken as 0 deg C).
double o2sol(double TK);
// Ammonia volatilisation rate (not above 0) of a layer with state y.
double phflux(const double* y, const LayerConditions& cond);

// The process rates of one evaluation, handed from the rate part to the
// assembly of the 20 derivatives (1-based arrays over the five pools).
struct ProcessRates {
    double P = 0.0;   // ug N/g soil per mol N/L of soil water
    double f3 = 0.0;  // split of denitrification
    double D[6] = {}; // aerobic decay, ug C/g soil per day
    double X[6] = {}; // decay driven by nitrate reduction
    double I[6] = {}; // ammonium term of the aerobic decay (mol N/L)
    double J[6] = {}; // nitrogen released by the nitrate-driven decay
    double G[6] = {}; // carbon to the anaerobic heterotrophs
    double Sn = 0.0, Z = 0.0;            // immobilised from nitrate; nitrate denitrified
    double U1 = 0.0, U2 = 0.0, U3 = 0.0; // carbon assimilated by the three populations
    double V2 = 0.0, Q = 0.0;            // autotroph nitrogen uptake; nitrification term
    double Kt[7] = {}, Ctsum = 0.0;      // carbon received by transfers; their CO2 difference
    double Hy = 0.0;                     // urea hydrolysis
    double death[4] = {};
    double Vol = 0.0, Gsum = 0.0, Isum = 0.0;
};

class NutrientKinetics {
public:
    // console receives the population warnings, one line each.
    NutrientKinetics(const PoolInitInput& constants, std::ostream& console);

    LayerConditions conditions;

    // Fills dy[1..20] from y[1..20]. Sets y[10] to 0 when urea hydrolysis
    // would take more urea than there is. Throws PoolInitStop when the
    // transfer shares are 1 or more (codes 3 and 4).
    void nutder(double* y, double* dy) const;

private:
    // Process rates from the state and the conditions; may clear y[10].
    void prcrat(double* y, ProcessRates& r) const;
    // The 20 rates, capped so that no pool or mineral form goes below 0.
    void omnidc(const double* y, ProcessRates& r, double* dy) const;

    const PoolInitInput& m_in;
    std::ostream& m_console;
};

}  // namespace poolinit

#endif
