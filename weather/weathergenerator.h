#ifndef WEATHER_WEATHERGENERATOR_H
#define WEATHER_WEATHERGENERATOR_H

// Running the outside weather generator "zephraqv.exe" for one station: its
// two work files, the run in a work folder, and the copies of its outputs
// into the meteorology folder.
//
// "zep90.inp", one value a line:       "zep90.usr":
//   41               state code          "<database>/Meteorology"  (quoted)
//   428              station id          -99.9                     (3 lines)
//   0                                    -99.9 -99.9 ... (12 values, 4 lines)
//   1 0 0 0 0 0 0
//   1990             begin year, as typed
//   1                number of years, as typed
//
// The generator leaves "NIVOR.BRK", "NIVOR.MET" and "NIVOR.SNO" (and may
// leave "ZEP90.FIL") in the work folder; they become <base>.BRK, <base>.MET
// and <base>.SNO in the meteorology folder.

#include "shared/process.h"

#include <functional>
#include <string>
#include <vector>

struct GeneratorState {
    const char* name;
    int code;
};

// The 53 states and territories in list order, with the generator's code of
// each: the position counting from 1, except "Puerto Rico" 66 and "Pacific
// Islands" 91.
const std::vector<GeneratorState>& GeneratorStates();
// The code of the state at a 0-based list index; 0 for an index outside the list.
int GeneratorStateCode(int index);

std::string FormatZep90Inp(int stateCode, int stationId, const std::string& beginYear, const std::string& years);
std::string FormatZep90Usr(const std::string& meteorologyDir);

// The files the generator reads and leaves, as the workbench names them.
extern const char* const kGeneratorWorkFiles[3];   // "zep90.inp", "zep90.usr", "ZEP90.FIL"
extern const char* const kGeneratorOutputs[3];     // "NIVOR.BRK", "NIVOR.MET", "NIVOR.SNO"
extern const char* const kGeneratedExtensions[3];  // ".BRK", ".MET", ".SNO", in the order of the outputs

struct WeatherGeneratorJob {
    std::string exeDir;       // where "zephraqv.exe" lies
    std::string workDir;      // the generator runs here (the scenario folder)
    std::string metDir;       // the copies go here
    std::string databaseDir;  // its "Meteorology" folder holds the station data
    std::string baseName;     // of the copies
    int stateCode = 0;
    int stationId = 0;
    std::string beginYear;    // texts as typed
    std::string years;
};

// Starts the generator and waits for it; the dialog passes a runner that
// keeps its windows painted, tests may pass nivor::RunAndWait.
using GeneratorRunner = std::function<nivor::RunResult(const nivor::ProcessSpec&)>;

// The whole run. Old outputs and work files are removed from the work
// folder first, so nothing left by an earlier run can be taken for this
// one's. The copies are made only when the generator ran, ended with exit
// code 0 and left all three outputs, and the weather and breakpoint files
// read as such; otherwise the meteorology folder is left as it was. Every
// output and work file is removed from the work folder afterwards, also on
// failure. False with the message to show; `runner` is not called when a
// work file cannot be written.
bool RunWeatherGenerator(const WeatherGeneratorJob& job, const GeneratorRunner& runner, std::string& message);

// The full paths of the three copies, in the order of kGeneratorOutputs.
std::vector<std::string> GeneratedFilePaths(const std::string& metDir, const std::string& baseName);

// The wait box's text while the generator runs.
std::string GeneratorWaitText(const std::string& baseName);

#endif
