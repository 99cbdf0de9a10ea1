#ifndef ESTIMATION_PESTPARAMETERTABLES_H
#define ESTIMATION_PESTPARAMETERTABLES_H

// The soil, pesticide, nutrient and macropore parameters of a calibration: their names, Fit
// flags, bounds, groups and where the scenario keeps their values. Data, shared by every writer
// of calibration or sampling files.

#include "shared/cmasterp.h"
#include "shared/pestsettings.h"

#include <vector>

// A per-horizon soil parameter; names end in the horizon number modulo 10.
struct SoilParameter {
    const char* prefix; // "bd_"
    uint8_t CPestSettings::*fit;
    int tieGroup; // index into TieGroup
    float (*value)(const CMasterp&, int horizon);
    double (CPestSettings::*lower)[10];
    double (CPestSettings::*upper)[10];
    const char* group;            // " bd 1 0 1"
    bool noTransform;             // bubbling pressure is never log-transformed
    bool onlyWithoutWaterContent; // pore-size index and bubbling pressure give way to water contents
    bool waterContent;            // written after the nutrients
};
// In control-file order: lKs_, bd_, s2_, a2_, c1_, then wc3bar_, wc15bar_.
const std::vector<SoilParameter>& SoilParameters();

// The lateral conductivity the engine uses: the vertical one when none of its own is stored.
float LateralKsat(const CMasterp& site, int horizon);

struct PesticideParameter {
    const char* name; // "ssbh_"
    float (*value)(const CMasterp&, int pesticide);
    bool (*adjustable)(const CMasterp&, int pesticide);
    double (CPestSettings::*lower)[3];
    double (CPestSettings::*upper)[3];
    const char* group; // "halfl 1 0 1"
};
const std::vector<PesticideParameter>& PesticideParameters();

struct NutrientParameter {
    const char* pestName; // control file: "sToi "
    const char* name;     // par2par: "stoi"
    uint8_t CPestSettings::*fit;
    float (*value)(const CMasterp&);
    double CPestSettings::*lower;
    double CPestSettings::*upper;
    const char* group; // " nutrrates 1 0 1"
    int groupIndex;    // 0 nutrrates, 1 nutrlgcoef, 2 nutrcoef, 3 nutreff, 4 nutadecay
};
// In control-file order.
const std::vector<NutrientParameter>& NutrientParameters();

struct MacroporeParameter {
    const char* name; // "eli"
    uint8_t CPestSettings::*fit;
    double (*value)(const CMasterp&);
    double CPestSettings::*lower;
    double CPestSettings::*upper;
};
// eli, expr, macden, macrad, chc, lhg.
const std::vector<MacroporeParameter>& MacroporeParameters();

// Macropores per unit area from the macroporosity and radius of the first horizon: 2 x
// macroporosity / (3.14159 r^2), 0 when there is no radius.
double MacroporeDensity(const CMasterp& site);

// The pages that fit or vary the macropore count and radius say so: both are one value for the
// whole profile, taken from the first horizon, and the model input template gives what is
// fitted to every horizon (in the runs and at Import) whatever the soil page holds per horizon.
inline constexpr const char* kMacroporeNote =
    "** Macropore count and radius are those of horizon 1: fitted, they are given to every horizon, "
    "in the runs and at Import.";

#endif
