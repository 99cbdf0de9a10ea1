#ifndef SHARED_SOILPROPERTIES_H
#define SHARED_SOILPROPERTIES_H

// Brooks-Corey hydraulic properties of a soil horizon: texture class,
// estimates from the texture-class table, fits from measured water contents,
// and the retention curve in both directions.
//
// Heads are pressure heads in cm (negative for suction where a function says
// so); water contents are volume fractions. All values are single precision:
// powers, logarithms and exponentials are evaluated in double on float
// operands and rounded back to float after each call, so results match the
// stored records and the engine to the bit.
//
// A hydraulic record (`soilhp` row of the site record) holds 13 floats,
// 0-based:
//   0 hb (cm)  1 lambda  2 N2  3 Ks (cm/h)  4 theta r  5 theta s
//   6 theta at 333 cm  7 theta at 100 cm  8 theta at 15000 cm
//   9 hbk (cm)  10 C2  11 N1  12 A1
// A physical record (`soilpp` row) holds 7 floats, 0-based: 1 particle
// density (g/cm3, 0 or less means 2.65), 2 bulk density, 4 sand, 5 silt,
// 6 clay fraction.

namespace nivor {

enum SoilHydraulicIndex {
    kHb = 0, kLambda, kN2, kKs, kThetaR, kThetaS, kTheta333, kTheta100, kTheta15000,
    kHbk, kC2, kN1, kA1, kSoilHpCount
};

enum SoilPhysicalIndex {
    kPpFlag = 0, kParticleDensity, kBulkDensity, kPorosity, kSand, kSilt, kClay, kSoilPpCount
};

} // namespace nivor

// Texture-class table, rows 1..13 in hydraulic-record column order (C2 is 0);
// row 0 is unused so that the class number indexes the row. Class 13 (no
// class applies) repeats class 5.
extern const float BrooksCoreyClassTable[14][13];

// Names of classes 1..12 as the soil pages show them ("sand" ... "clay");
// index 0 and 13 give "".
const char* SoilTextureClassName(int textureClass);

// Texture class 1..13 of sand, silt and clay fractions (0..1).
int SoilTextureClass(float sand, float silt, float clay);
inline int TextureClass(float sand, float silt, float clay) { return SoilTextureClass(sand, silt, clay); }

// Scales the horizon's class curve to the water contents the user gave
// (0 or less in theta r, theta s, theta 333 or theta 100 marks a value not
// given). Reads Ks, never writes it.
void EstimateSoilHydraulics(float* soilhp, const float* soilpp);

// Fits from measured water contents; each writes the values it derives.
void EstimateHydraulicsFromThirdBar(float* soilhp);
void EstimateHydraulicsFromTenthAndFifteenBar(float* soilhp);
void EstimateHydraulicsFromThirdAndFifteenBar(float* soilhp);
inline void EstimateBcFromCorrelation33(float* soilhp) { EstimateHydraulicsFromThirdBar(soilhp); }
inline void EstimateBcFrom10And15Bar(float* soilhp) { EstimateHydraulicsFromTenthAndFifteenBar(soilhp); }
inline void EstimateBcFrom33And15Bar(float* soilhp) { EstimateHydraulicsFromThirdAndFifteenBar(soilhp); }

// Recomputes theta at 333, 100 and 15000 cm from hb, lambda, theta r,
// theta s and A1.
void ComputeRetentionPoints(float* soilhp);
inline void WaterContentsFromBc(float* soilhp) { ComputeRetentionPoints(soilhp); }

// Water content at pressure head h (cm, negative for suction).
float WaterContentAtHead(float h, float hb, float lambda, float thetaR, float thetaS, float a1);

// Pressure head (cm, 0 or below) at which the curve gives theta; the water
// content is first raised to at least theta at 15000 cm. currentHead is the
// head the caller holds for that layer before the change.
float HeadAtWaterContent(float theta, float currentHead, float hb, float lambda, float thetaR,
                         float thetaS, float theta15000, float a1);

#endif
