#ifndef INPUT_POOLEQUILIBRATION_H
#define INPUT_POOLEQUILIBRATION_H

// Bringing the initial organic-matter pools to equilibrium with poolinit:
// write "POOLINIT.DAT" from the site record, the initial pools and the
// user's summary of climate and management; run poolinit in a work folder
// of its own; read its "NEWINI.OUT" back. Also the reader of "newint.out", the
// state the engine leaves after a run. Every step either succeeds or leaves
// the pools as they were and says why.

#include <atomic>
#include <functional>
#include <string>

struct CMasterp;
struct CMasteri;

namespace nivor {

// The answers of the nutrient-equilibrium wizard.
struct PoolEquilibriumAnswers {
    float minAirTemperature = 0;   // deg C
    float maxAirTemperature = 0;
    int hemisphere = 0;            // 0 northern, 1 southern
    int uptakeStartDay = 0;        // day of year
    int uptakeLength = 0;          // days
    float seasonalNUptake = 0;     // kg N/ha
    int wetCycleIndex = 0;         // 0..2: one to three wet cycles a year
    int firstWetCyclePhase = 0;    // days
    float incorporatedResidueMass = 0;  // kg/ha
    float incorporatedResidueCN = 0;
    int tillageDay = 0;            // day of year
    int equilibriumYears = 0;      // 10..100
    float layerRootFraction[10] = {};
    float layerSaturatedWater[10] = {};
    float layerWiltingWater[10] = {};
};

// The text of "POOLINIT.DAT" for the first `horizons` horizons.
std::string FormatPoolInitFile(const CMasterp& site, const CMasteri& initial,
                               const PoolEquilibriumAnswers& answers, int startDayOfYear, int horizons);

// Writes "POOLINIT.DAT" into `folder`; false with "path: reason".
bool WritePoolInitFile(const std::string& folder, const std::string& text, std::string& error);

// How the caller waits for poolinit: it calls `step` (which waits up to
// stepMs milliseconds and says whether poolinit has ended) until it says
// so, doing what it must in between (the workbench keeps its windows
// painted). Empty: a plain wait.
using PoolWait = std::function<void(const std::function<bool(int stepMs)>& step)>;

// Runs "<exeDir>/poolinit" with `folder` as its working folder and waits.
// False with a message when it cannot start, does not end normally, or
// ends with a non-zero exit (the message then carries what it said).
// Once `stop` is true poolinit is ended (a Cancel), and the message says so.
bool RunPoolInitialiser(const std::string& exeDir, const std::string& folder, std::string& error,
                        const PoolWait& wait = {}, const std::atomic<bool>* stop = nullptr);

// Reads the text of "NEWINI.OUT": 14 numbers per horizon into initialPools
// rows 1..horizons, slots 6, 13 and 14 set to 0. A missing, short or
// unreadable text changes nothing and returns false with "name:line: what".
bool ReadNewInitialPools(const std::string& text, const std::string& name, int horizons, CMasteri& initial,
                         std::string& error);

// Reads the text of "newint.out": the leading "=" lines and one more, then
// horizons + 26 lines, then 18 numbers per horizon (14 pools, 4 phosphorus
// values). All or nothing, as ReadNewInitialPools.
bool ReadPreviousRunPools(const std::string& text, const std::string& name, int horizons, CMasteri& initial,
                          std::string& error);

// The whole pool run: write, run and read in a new work folder below the
// system's temporary folder, then remove it. poolinit reads and writes fixed
// names where it runs ("POOLINIT.DAT", "NEWINI.OUT", "OMNI.OUT"): a
// scenario's files of those names are never its input, its output or
// removed. False with a message and `initial` untouched on any failure.
bool EquilibratePools(const std::string& exeDir, const CMasterp& site,
                      const PoolEquilibriumAnswers& answers, int startDayOfYear, int horizons,
                      CMasteri& initial, std::string& error, const PoolWait& wait = {},
                      const std::atomic<bool>* stop = nullptr);

} // namespace nivor

#endif
