#ifndef INPUT_HORIZONTEXTURE_H
#define INPUT_HORIZONTEXTURE_H

// Texture classes as the horizon grid offers them, their default physical
// values, and what a texture or bulk-density edit does to a horizon's
// records. A texture list index is 0-based (0 "sand" .. 11 "clay"); a texture
// class is 1-based (1..12, 13 when no class applies). Any index or class
// outside the twelve named classes is treated as "no texture": it never
// indexes the names or the tables.

#include <string>

struct CMasterp;
struct CMasteri;

namespace nivor {
constexpr int kTextureClassCount = 12;
constexpr float kDegreesToRadians = 0.017453292f;
} // namespace nivor

// Default physical values of a texture class, in soilpp order 1..6.
struct TextureDefaults {
    float particleDensity; // g/cm3
    float bulkDensity;     // g/cm3
    float porosity;
    float sand;
    float silt;
    float clay;
};

// Name of list index 0..11 ("sand" ... "clay"); "" for any other index.
std::string TextureName(int listIndex);
// The grid's combo list: the twelve names, each followed by a tab.
std::string TextureComboList();
// Defaults of list index 0..11; nullptr for any other index.
const TextureDefaults* TextureClassDefaults(int listIndex);
// The list index the grid shows for the fractions: class - 1, or -1 (no
// selection) when the fractions fit no named class.
int TextureListIndex(float sand, float silt, float clay);

// Total porosity of the grid's formula column ("1-D#/C#": 1 - bulk density /
// particle density of the row); 0 when the particle density is 0 or less.
float PorosityFromDensities(float bulkDensity, float particleDensity);

// The heat model's texture group of a list index: 1 for sand, loamy sand and
// sandy loam, 3 for silty clay loam and finer, 2 otherwise.
int HeatTextureGroup(int listIndex);

// Resets horizon h's hydraulic description from texture list index k (whose
// displayed name is name): names an unnamed horizon, sets its heat texture
// group, clears its hydraulic row and puts in the class's Ks (also the
// lateral conductivity), the class default porosity as saturated water
// content and the class's 1/3-bar water content, estimates the rest, sets the
// initial water content from the initial head, and the microporosity
// fraction. Does nothing when k names no class.
void ResetHorizonHydraulicsFromTexture(CMasterp& site, CMasteri& init, int h, int k, const std::string& name);

// Microporosity fraction of total porosity when none is known: the 15-bar
// water content over (saturated water content x field saturation fraction),
// at most 1; 1 when that product is 0 or less.
float DefaultMicroporosity(float theta15, float thetaS, float aef);

// A texture chosen in the grid for horizon h: names an unnamed horizon,
// writes the class defaults into soilpp[h] 1..6 and resets the hydraulics.
// Returns the defaults written (for the grid's row), nullptr when k names no
// class (then nothing changes).
const TextureDefaults* ApplyTextureChoice(CMasterp& site, CMasteri& init, int h, int k);

// A bulk density edited in the grid for horizon h, with the row's particle
// density: the porosity becomes the saturated water content, the hydraulic
// row is re-estimated and the initial water content follows the initial
// head. Returns the porosity.
float ApplyBulkDensityChange(CMasterp& site, CMasteri& init, int h, float bulkDensity, float particleDensity);

#endif
