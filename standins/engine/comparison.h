#ifndef STANDINS_ENGINE_COMPARISON_H
#define STANDINS_ENGINE_COMPARISON_H

// "COMP2EXP.OUT": the stand-in engine's comparison of the measurements of
// "expdata.dat" with its simulated values on the same dates and depths (the
// layout is described in README.md). Simulated values come from the day's
// model outputs, scaled by two smooth factors: one of the soil's numbers in
// "NIVOR.DAT" and one of the cultivar coefficients of the scenario's "*.cul"
// files, so that a calibration that moves those inputs moves the fit.

#include "standins/engine/observedfile.h"

#include <map>
#include <string>
#include <vector>

namespace nivor::standin {

// What the model simulated, by Julian day.
struct SimulatedDays {
    // Analysis-file outputs [1..138] of each day.
    std::map<int, std::vector<double>> outputs;
    // Per day the soil layers: depth (cm), water (cm3/cm3), temperature (C), nitrate (ug/g).
    struct Layer {
        double depth, water, temp, no3;
    };
    std::map<int, std::vector<Layer>> layers;
};

// From the texts the model leaves: the daily analysis file and the rows of
// "profile" (day counted from 1 January of `beginYear`).
SimulatedDays ReadSimulatedDays(const std::string& analysisText, const std::string& profileText, int beginYear);

struct ComparisonFactors {
    double soil = 1.0;     // 1 for the mean soil fraction 0.3
    double cultivar = 1.0; // 1 without cultivar files
};
// Soil factor from the text of "NIVOR.DAT"; cultivar factor from the texts of
// the "*.cul" files.
ComparisonFactors DeriveComparisonFactors(const std::string& nivorText, const std::vector<std::string>& cultivarTexts);

// Observed and simulated pairs' statistics; observed -99 (missing) is left out.
struct FitStatistics {
    int n = 0;
    double rmse = -99, r2 = -99, meanError = -99;
};
FitStatistics Fit(const std::vector<double>& observed, const std::vector<double>& simulated);

// The whole file.
std::string BuildComparisonText(const ObservedData& observed, const SimulatedDays& days,
                                const ComparisonFactors& factors);

} // namespace nivor::standin

#endif
