#ifndef ESTIMATION_CALIBRATIONIMPORT_H
#define ESTIMATION_CALIBRATIONIMPORT_H

// The import of a finished calibration: the values it estimated go into the
// scenario's site record, and nothing else of the record changes.
//
// The estimated values are those of the model run the suite made last, with
// the best parameters: the model input file it wrote from the template
// ("nivor.dat" from "pest/qvdat.tpl") holds at each marker of the template
// the value the engine ran with. A marker's value is taken when the
// calibration estimated it: its parameter is adjustable (not "fixed") in the
// control file, or the derivation file ("pest/par2par.tpl") computes it from
// one that is (porosity from an estimated bulk density). Every other value,
// written out at the run's start from the record with fewer digits, stays as
// the record holds it; so does an adjustable parameter the run left where
// it started (the file shows the number the start wrote for the record's
// value, or more digits that all agree with it), and then every value
// derived from it alone: the record never mixes a kept estimate with a
// value derived from a moved one.
//
//   CMasterp site = records.masterp;
//   const std::string problem = ReadCalibrationEstimates(scenarioDir, site);

#include "shared/cmasterp.h"

#include <string>
#include <vector>

struct NamedText {
    std::string name; // what messages call the file
    std::string text;
};

// A template and the model input file the suite wrote from it.
struct TemplatePair {
    NamedText modelTemplate, modelInput;
};

struct CalibrationFiles {
    NamedText control;     // "main.pst"
    NamedText derivations; // "par2par.tpl"
    std::vector<TemplatePair> models;
};

// Sets the estimates of `files` into `site`: "" when all were read and
// set, else "file:line: what" and `site` is as it was.
std::string SetCalibrationEstimates(const CalibrationFiles& files, CMasterp& site);

// The same from the files the last calibration run left in scenarioDir:
// the control and derivation files in its calibration folder, and each
// template and model input file the derivation file names (plain names
// below the scenario folder only).
std::string ReadCalibrationEstimates(const std::string& scenarioDir, CMasterp& site);

#endif
