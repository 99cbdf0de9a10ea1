#ifndef INPUT_SOILPHYSICAL_H
#define INPUT_SOILPHYSICAL_H

// The Soil Physical Properties page as plain values: its grid (one row per
// horizon, row r = horizon slot r - 1), which columns the two check boxes
// open, and what OK writes. Grid columns:
//   1 heat model texture group (combo index = group - 1), 2 dry volumetric
//   heat capacity (J/mm^3/C), 3 microporosity fraction of total porosity,
//   4 total macroporosity (cc/cc), 5 fraction of dead-end macropores,
//   6 average radius of cylindrical pores (cm), 7 width, 8 length and
//   9 depth of cracks (cm).

#include <string>
#include <vector>

struct CMasterp;

struct PhysicalRow {
    int textureGroupIndex = 0;
    float heatCapacity = 0;
    float microporosity = 0;
    float macroporosity = 0;
    float deadEnd = 0;
    float poreRadius = 0;
    float crackWidth = 0;
    float crackLength = 0;
    float crackDepth = 0;
};

PhysicalRow PhysicalRowFrom(const CMasterp& site, int h);
std::vector<PhysicalRow> PhysicalRowsFrom(const CMasterp& site, int n);

// Whether the horizons behind a grid filled with `shown` are still the same:
// every value but the microporosity (which the page refreshes on its own)
// alike. A horizon inserted, deleted or replaced on the horizon page since
// the grid was filled makes them differ.
bool SameHorizonsBehindGrid(const std::vector<PhysicalRow>& shown, const std::vector<PhysicalRow>& now);

// Every horizon's microporosity set to its default (horizontexture.h).
void SetDefaultMicroporosity(CMasterp& site, int n);

// OK of the page: the rows into horizons 0..rows-1, the two switches, and a
// first-horizon pore radius of 0 becomes 0.1 when macropores are present.
void StorePhysicalProperties(CMasterp& site, const std::vector<PhysicalRow>& rows, bool macropores,
                             bool knownMicroporosity);

// What the check boxes open: columns 1 and 2 are always locked; column 3
// with a known microporosity (and the "Use a Specified Microporsity"
// button); columns 4..9 with macropores (and "Advanced Macropore
// Parameters"), the pore radius then limited to 0.01..10.
struct PhysicalColumnState {
    bool locked[10] = {}; // by column 1..9
    bool showMicroporeButton = false;
    bool showMacroporeButton = false;
};
PhysicalColumnState PhysicalGridState(bool knownMicroporosity, bool macropores);

// Tip of a data cell, by column ("" outside 1..9).
std::string PhysicalGridTip(int col);

#endif
