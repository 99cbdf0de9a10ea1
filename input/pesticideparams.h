#ifndef INPUT_PESTICIDEPARAMS_H
#define INPUT_PESTICIDEPARAMS_H

// What the "Pesticide Specific Parameters" pages edit of one pesticide
// slot of CMasterp (0 to 2), as plain values, and the rules between them.
//
// Degradation processes are numbered 1 to 13 by compartment: foliar 1-3,
// residue 4-6, soil surface 7-10 (10 = the soil profile lumped), soil
// subsurface 11-13. A daughter names per compartment the process of its
// parent that forms it and the percentage formed; -1 = none.

#include <array>
#include <string>

struct CMasterp;

// A pesticide slot kept within 0-2.
int ClampedPesticideSlot(int slot);

// The fourth entry of the soil-surface list and of the subsurface list
// (blank there): the lumped soil profile, process 10, formed from the
// soil-surface percentage in both compartments.
constexpr int kLumpedPosition = 3;
constexpr int kLumpedProcess = 10;

// "Descriptive/Washoff": properties, wash-off, kind and products.
struct DescriptiveValues {
    std::string name;
    float xmw = 0, xkh = 0, solubility = 0, vapour = 0;
    float ppower = 0, pcoeff = 0, rpower = 0, rcoeff = 0;
    int kind = 0; // 0 Parent, 1 Daughter, 2 GrandDaughter
    // foliar, residue, soil surface, subsurface
    std::array<float, 4> percent{};
    std::array<int, 4> position{-1, -1, -1, -1}; // list position, -1 = none
};

DescriptiveValues LoadDescriptive(const CMasterp& p, int s);
// A product keeps a process only where it forms something (percentage above
// 0); the lumped soil profile (or no subsurface choice with a subsurface
// percentage) stores process 10 with the soil-surface percentage. A Parent
// stores no products.
void StoreDescriptive(DescriptiveValues& v, CMasterp& p, int s);

// The fourteen half-lives (days; 0 or less = process off) in the order the
// half-life tabs show them, then the absorbed pesticide half-life.
enum HalfLifeIndex : int {
    kHalfFoliarBiotic, kHalfFoliarAbiotic, kHalfFoliarPhoto,
    kHalfResidueBiotic, kHalfResidueAbiotic, kHalfResiduePhoto,
    kHalfSurfaceBiotic, kHalfSurfaceVolatile, kHalfSurfacePhoto, kHalfLumped,
    kHalfSubAerobic, kHalfSubAnaerobic, kHalfSubAbiotic,
    kHalfAbsorbed,
    kHalfLives
};
using HalfLives = std::array<float, kHalfLives>;

HalfLives LoadHalfLives(const CMasterp& p, int s);
void StoreHalfLives(const HalfLives& h, CMasterp& p, int s);

// The compartments of the tabs: first half-life and how many.
struct Compartment {
    const char* tab;
    int first;
    int count;
    std::array<const char*, 4> labels;
};
extern const std::array<Compartment, 4> kCompartments;

// ln 2 / half-life per day, 0 for a process that is off.
double DegradationRate(double halfLife);
// The effective rate of processes working together (their sum) and its
// half-life (0 when no process works).
struct EffectiveRate {
    double ks = 0;
    double halfLife = 0;
};
EffectiveRate EffectiveRateOf(const double* halfLives, int count);

// RK2 as stored: an entry between 0 and 1 (exclusive) is taken as a
// desorption half-life in days and stored as its rate, ln 2 / entry.
float StoredRk2(float entered);

#endif
