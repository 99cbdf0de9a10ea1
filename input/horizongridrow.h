#ifndef INPUT_HORIZONGRIDROW_H
#define INPUT_HORIZONGRIDROW_H

// One row of the horizon grid as plain values: what the page reads from and
// writes to its grid. Grid columns: 1 texture (combo list index, -1 none),
// 2 bottom depth (cm; the grid shows its whole centimetres), 3 particle
// density, 4 bulk density,
// 5 porosity (the grid's formula, not stored here), 6 sand, 7 silt, 8 clay.

struct CMasterp;

struct HorizonGridRow {
    int textureIndex = -1;
    float depth = 0;
    float particleDensity = 0;
    float bulkDensity = 0;
    float sand = 0;
    float silt = 0;
    float clay = 0;
};

// Row of horizon slot h: texture from its fractions.
HorizonGridRow HorizonRowFromRecord(const CMasterp& site, int h);

// Reads a row back into slot h: horthk = depth, soilpp columns 1..6 = grid
// columns 3..8; the porosity computed as the grid's formula does when a
// density changed (a stored porosity is kept while they are as stored).
void StoreHorizonRow(CMasterp& site, int h, const HorizonGridRow& row);

#endif
