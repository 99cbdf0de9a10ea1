#ifndef POOLINIT_POOLINITINPUT_H
#define POOLINIT_POOLINITINPUT_H

// The contents of "POOLINIT.DAT": ten groups, each after one or more title
// lines beginning with "=", numbers read free-form (see listreader.h):
//   = OM TRANSFORMATION DISTRIBUTION CONSTANTS   6 reals
//   = MISC CONSTANTS                             8 reals
//   = REACTION RATE CONSTANT A VALUES            4 reals
//   = INDIVIDUAL OM DECAY A VALUES               5 reals
//   = DEATH EQUATION A VALUES                    3 reals
//   = KP VALUES                                  3 reals
//   = C:N RATIOS                                 9 reals
//   = DRIVING VARIABLES                          13 values, types F F I I I F I I F F I I I
//   = Soil physical description / horizon        N, then N records of 7 reals
//   = Soil initial nutrient profile              N records of 9 reals
// Arrays below are 1-based (slot 0 unused) so that they read like the
// numbered values of the file.

#include <array>
#include <string>

namespace poolinit {

constexpr int kMaxLayers = 40;
constexpr int kDaysPerYear = 365;
constexpr int kMaxYears = 1000;                    // the longest run
constexpr int kMaxDayNumber = kDaysPerYear * kMaxYears; // bound of every day of the driving line
constexpr double kMinAirTemperature = -100.0;      // deg C
constexpr double kMaxAirTemperature = 100.0;

struct PoolInitLayer {
    double depth = 0.0;         // bottom of the layer, cm
    double thickness = 0.0;     // cm
    double bulkDensity = 0.0;   // g/cm3
    double particleDensity = 0.0;  // g/cm3
    double rootFraction = 0.0;  // share of the crop's nitrogen uptake
    double saturated = 0.0;     // cm3/cm3
    double wiltingPoint = 0.0;  // cm3/cm3
    std::array<double, 10> initial{};  // state values 1..9: pools (ug C/g soil), populations
    int line = 0;               // line of the file the layer record starts on
};

struct PoolInitInput {
    // group 1: shares of a pool's decay that move to another pool
    double stoi = 0, ftof = 0, ftoi = 0, itof = 0, itos = 0, stof = 0;
    std::array<double, 9> misc{};     // group 2, M1..M8
    std::array<double, 5> rateA{};    // group 3: R1 (unused), nitri, denit, hurea
    std::array<double, 6> decayA{};   // group 4: srp, frp, fsh, ish, ssh
    std::array<double, 4> deathA{};   // group 5: A1..A3
    std::array<double, 4> kp{};       // group 6 (unused)
    std::array<double, 10> cn{};      // group 7: CN1..CN9

    // group 8: the idealised year
    double minAirTemperature = 0, maxAirTemperature = 0;  // deg C
    int hemisphere = 0;          // 1 northern, anything else southern
    int uptakeStartDay = 0;      // day of year
    int uptakeLength = 0;        // days
    double seasonalUptake = 0;   // kg N/ha
    int wetCycles = 0;           // 1, 2, anything else 3
    int wetPhase = 0;            // days
    double residueMass = 0;      // kg/ha
    double residueCN = 0;
    int tillageDay = 0;          // day of year
    int startDay = 0;            // day of year the scenario starts
    int years = 0;
    int drivingLine = 0;         // line of the file the driving variables start on

    int layerCount = 0;          // 0..kMaxLayers
    std::array<PoolInitLayer, kMaxLayers + 1> layers{};  // 1..layerCount
};

// Parses the text of "POOLINIT.DAT". On failure returns false with error
// "name:line: what". Counts outside what the program can hold (layers,
// an uptake window longer than a year, more days than a 32-bit day number)
// are refused.
bool ParsePoolInitInput(const std::string& text, const std::string& name, PoolInitInput& input,
                        std::string& error);

}  // namespace poolinit

#endif
