#ifndef CROPS_DSSATCONTROL_H
#define CROPS_DSSATCONTROL_H

// The simulation control of one DSSAT species: switches, factors, output
// files and the root layout, as kept in the species' control file
// ("mzdssat.qvx" ...), and the soil root growth factors of its root layers.

#include <array>
#include <string>

constexpr int kMaxRootLayers = 15;   // root layers the layout uses
constexpr int kRootFactorSlots = 20; // growth factors the record holds

struct DssatControl {
    // Data line 1: soil nitrification, soil fertility, inoculation, N fixation.
    std::array<float, 4> factors{};
    // Data line 2: water, nitrogen, symbiosis, phosphorus, potassium,
    // disease and pest routines, measured PAR. 0 yes, 1 no, -1 none chosen.
    std::array<int, 7> simulation{-1, -1, -1, -1, -1, -1, -1};
    int photosynthesis = -1; // 0 daily ("C"), 1 hourly ("L"), -1 none chosen
    // Data line 3: experiment-code names, overview, summary files ...
    std::array<int, 3> outputA{-1, -1, -1};
    int frequency = 0; // detailed output, days
    // ... growth, carbon, water, nitrogen, mineral nutrients, diseases and
    // pests, long output files.
    std::array<int, 7> outputB{-1, -1, -1, -1, -1, -1, -1};
    int treatment = 0;
    // Data line 4 and the growth factors.
    int rootLayers = 0;
    float maxRootDepth = 200;
    float exponent = 3;
    std::array<float, kRootFactorSlots> depths{5, 15, 30, 45, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360};
    std::array<float, kRootFactorSlots> growthFactors{};

    bool operator==(const DssatControl&) const = default;
};

struct ControlRead {
    bool ok = true;
    std::string error; // "file:line: what"
};

// The control file of a species name in the scenario ("millet" as
// "millet-prl", "apple" too); "" for any other name.
std::string ControlFileOfSpecies(const std::string& species);

// 0 when the word begins with "Y", else 1; and back.
int IsNoFlag(const std::string& word);
const char* YesNoText(int choice);

// Reads data lines 1 to 3 of a control file's text into `c` and, with
// `roots`, data line 4 and its growth factors (at most 15 are kept).
// Missing words keep their values, except measured PAR (no), the
// photosynthesis option (daily), the treatment (1) and the root depth and
// exponent (200 and 3). A number that does not read refuses the text.
ControlRead ParseControlText(const std::string& text, const std::string& fileName, bool roots, DssatControl& c);

// The control file written from `c` under the comment lines of
// `templateText` (the database's "dssat.qvx"; "" when it is missing): its
// data lines are replaced, and the file ends after the growth factors.
std::string FormatControlFile(const std::string& templateText, const DssatControl& c);

// Growth factors of the 15 layers for maximum root depth z and exponent b.
void ComputeRootGrowthFactors(DssatControl& c, float z, float b);

// Cuts the root layers at the soil's deepest node: the layer that reaches
// or passes it ends there. nodeDepths increasing, nodeCount >= 1. A soil
// deeper than the 15th layer keeps 15 layers, the last ending at the
// deepest node.
void FitRootLayersToSoil(DssatControl& c, int nodeCount, const float* nodeDepths);

#endif
