#ifndef TESTS_ESTIMATION_ESTIMATIONFIXTURES_H
#define TESTS_ESTIMATION_ESTIMATIONFIXTURES_H

// A small calibration scenario: two horizons, two pesticides, three DSSAT crops in two cultivar
// files, a comparison file with plant, tile, phenology, layered and pesticide sections, and a
// "nivor.dat" written from the site record with the section titles the template writer follows.

#include "estimation/pestfilewriter.h"
#include "shared/scenariorecords.h"
#include "tempdir.h"

#include <map>
#include <memory>
#include <string>

// One test's records, fresh (a default site and default settings): the
// writer under test is made on these.
struct EstimationRecords {
    std::unique_ptr<ScenarioRecords> set = std::make_unique<ScenarioRecords>();
    CMasterp& site = set->masterp;
    CPestSettings& pest = set->pest;
};

// Site record with `horizons` horizons (1-10) and two pesticides.
void FillSite(CMasterp& site, int horizons);
// "nivor.dat" for the site; `method` is the hydraulic input method of every horizon. A horizon
// is named as the site names it, "Horizon n" when it has no name.
std::string NivorDat(const CMasterp& site, int method);

// Sets the records' site and calibration settings to the scenario, copies its files into
// dir and makes dir/pest; the writer (made on the records) gets dir as its scenario folder.
void SetUpScenario(const TempDir& dir, EstimationRecords& records, CPestFileWriter& writer, int horizons = 2,
                   int method = 0);
// The same in `folder` (a scenario inside a project folder).
void SetUpScenarioIn(const std::string& folder, EstimationRecords& records, CPestFileWriter& writer,
                     int horizons = 2, int method = 0);

// Runs the whole write step (par2par, cultivar templates, control file, model-input template).
PestResult WriteAll(CPestFileWriter& writer);

// Every file of dir/pest by name.
std::map<std::string, std::string> PestFiles(const TempDir& dir);

#endif
