#ifndef TESTS_STANDINS_SCENARIOFIXTURE_H
#define TESTS_STANDINS_SCENARIOFIXTURE_H

// A hand-made scenario folder that the stand-in engine accepts: the run-file
// list, control file, parameter and initial-state files, and a small weather
// set (daily file, breakpoint file, snowpack file) in a "met" folder beside it.

#include "shared/process.h"

#include <string>

struct CMastero;

struct FixtureOptions {
    int beginDay = 1, beginMonth = 1, beginYear = 1990;
    int days = 40;             // simulated days; the weather covers them all
    int weatherDays = -1;      // days the weather file holds (-1: days)
    float rainScale = 1.0f;    // multiplies every day's rain
    float rainPercent = 100;   // the rainfall row of the monthly modifiers
    int heavyRainDay = 0;      // day (from 1) with 120 mm of rain, 0 for none
    bool hourly = false;       // write an hourly weather file instead
};

// Writes ipnames.dat, NIVOR.DAT, QVINIT.DAT and the weather into `dir`
// (weather in dir + "/met"). Returns the ipnames.dat text.
std::string WriteScenarioInputs(const std::string& dir, const FixtureOptions& o = {});

// The ipnames.dat text for the folder and options.
std::string IpnamesText(const std::string& dir, const FixtureOptions& o);

// Runs the stand-in engine in `dir` as the workbench does, its standard
// output and error collected.
nivor::RunResult RunStandinEngine(const std::string& dir);

// Writes CNTRL.DAT from the record.
void WriteControlFile(const std::string& dir, const CMastero& o);

// Parses a plot-definition file the way the workbench's plot reader does
// (identification, counts, sub-plots, labels, start value, rows); "" when
// it is valid, else what is wrong. rows receives the number of data rows.
std::string CheckPlotFile(const std::string& text, int* rows = nullptr);

#endif
