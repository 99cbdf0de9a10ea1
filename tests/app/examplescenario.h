#ifndef TESTS_APP_EXAMPLESCENARIO_H
#define TESTS_APP_EXAMPLESCENARIO_H

// Builds the example scenario shipped with the workbench (the default
// scenario of the start-up folder and the scenario of examples/Example): a
// loam soil of three horizons under one maize crop, simulated for 2021,
// with a year of daily weather, breakpoint rain and snow parameters. The
// records are filled through the record types and written by the store's own
// savers; the text files by the same writers the workbench uses.

#include <string>

struct CMasterp;
struct CMasteri;
struct CMasterm;
struct CMastero;
struct CMasters;

namespace example {

inline constexpr const char* kWeatherBase = "Example";
inline constexpr int kYear = 2021;
// The crop, as the crop selection names it.
inline constexpr const char* kCropEntry = "0001  CORN (MAIZE)";

// The five records. paths: where the scenario expects its weather files
// (metDir/Example.met ...), which is what its settings record stores.
void BuildRecords(CMasterp& site, CMasteri& init, CMasterm& man, CMastero& out, CMasters& settings,
                  const std::string& metDir, const std::string& description);

// Writes a scenario into scenarioDir: the seven store images, "Scenario.qvp"
// (status not settled: never run), "ipnames.dat", "QVCropSel.qvq" and, unless
// the folder has one, "plgen.dat" (a copy of data/PLGEN.DAT). pathRoot stands for the
// project folder in the paths the files name (the scenario's own folder is
// pathRoot/folderName, weather pathRoot/Meteorology, analysis
// pathRoot/Analysis); the scenario window and Run Scenario rewrite them for
// the folder the scenario is opened from. False with a message on failure.
bool WriteScenario(const std::string& scenarioDir, const std::string& pathRoot, const std::string& folderName,
                   const std::string& description, std::string& message);

// Writes Example.met, Example.brk and Example.sno into dir.
bool WriteWeather(const std::string& dir, std::string& message);

} // namespace example

#endif
