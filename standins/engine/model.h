#ifndef STANDINS_ENGINE_MODEL_H
#define STANDINS_ENGINE_MODEL_H

// The stand-in engine's field model: a daily bucket model of six 6-inch soil
// layers with water, temperature, nitrate and ammonium, one generic crop and
// three pesticides. It is no science: it only makes every output follow the
// weather and the soil input deterministically, so charts show something.

#include <map>
#include <string>

#include "standins/engine/analysisfile.h"
#include "standins/engine/ipnames.h"
#include "standins/engine/weather.h"

namespace nivor::standin {

inline constexpr int kLayers = 6;
inline constexpr double kLayerCm = 15.24;  // 6 inches

// What the model takes from the main parameter file and the initial state:
// both are read as text only (their layout belongs to the workbench's
// writer); the fractions among their numbers set the soil's water holding.
struct SoilInputs {
    double fieldCapacity = 0.30;  // cm3/cm3
    double wiltingPoint = 0.13;   // cm3/cm3
    double initialNitrate = 20;   // kg N/ha in the top layer
};
SoilInputs DeriveSoil(const std::string& nivorText, const std::string& qvinitText);

// The saved system state ("STATE.BIN", text despite its name):
//   NIVOR2-STATE 1
//   water w1 .. w6          (cm3/cm3)
//   temp t1 .. t6           (C)
//   no3 n1 .. n6            (kg N/ha)
//   nh4 a1 .. a6            (kg N/ha)
//   pestsoil p1 p2 p3       (kg/ha)
//   pestsurface s1 s2 s3    (kg/ha)
struct SoilState {
    double water[kLayers] = {};
    double temp[kLayers] = {};
    double no3[kLayers] = {};
    double nh4[kLayers] = {};
    double pestSoil[3] = {};
    double pestSurface[3] = {};
};
std::string FormatState(const SoilState& s);

bool ParseState(const std::string& text, const std::string& name, SoilState& s,
                std::string& error);

// Mass-balance flags of "ZUVIZAV.OUT".
inline constexpr int kFlagNonConvergence = 1, kFlagWater = 2, kFlagNitrogen = 4;

class Simulation {
public:
    // restart: the saved state to begin from, or null for the initial state.
    Simulation(const Ipnames& run, const SoilInputs& soil, const SoilState* restart);

    // One day; jd is its Julian day number; stormInches < 0 when the
    // breakpoint file has no storm that day. Returns the mass-balance flags.
    int Step(int jd, const DayWeather& weather, float stormInches);

    // Name ("avg6in" ...) -> text of name + ".OUT": the start value line (the
    // begin year) and one row per day for the 2-D outputs; "profile" holds
    // the rows of a 3-D file (day, depth, three values).
    std::map<std::string, std::string> Outputs() const;

    const SoilState& State() const { return m_s; }
    // The daily analysis file of the days simulated so far.
    std::string AnalysisText() const { return m_analysis.Text(m_run.files[7]); }

private:
    // The parts of a day, in the order Step takes them.
    struct Day;
    Day Weather(int jd, const DayWeather& w0, float stormInches) const;
    void MoveWater(Day& day);
    void SenseCrop(Day& day);
    void GrowCrop(Day& day);
    void TakeWater(Day& day);
    void TurnOverNitrogen(Day& day);
    void MovePesticides(const Day& day);
    void WriteRows(int x, const Day& day);
    void AddAnalysisDay(const Day& day);
    void WriteProfile(int x);
    void Row(const char* name, const std::string& row);

    Ipnames m_run;
    SoilInputs m_soil;
    SoilState m_s;
    int m_firstJulian;  // January 1 of the begin year
    // crop
    double m_gdd = 0, m_lai = 0, m_leaf = 0, m_stem = 0, m_root = 0, m_grain = 0;
    double m_nLeaf = 0, m_nStem = 0, m_nGrain = 0, m_cumUptake = 0;
    double m_cumMineral = 0, m_cumLeached = 0;
    double m_pestDegraded[3] = {}, m_pestLost[3] = {};
    std::map<std::string, std::string> m_rows;
    AnalysisFile m_analysis;
};

} // namespace nivor::standin

#endif
