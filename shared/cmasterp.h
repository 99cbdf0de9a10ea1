#ifndef SHARED_CMASTERP_H
#define SHARED_CMASTERP_H

// The scenario's site and soil record: field geometry, soil horizons with their physical,
// hydraulic and macropore properties, numerical layering, hydraulic control, energy balance and
// PET, residue, background water chemistry, up to three pesticides, nutrient-cycle and
// phosphorus parameters. Stored raw as "qvzzzz.000" (4160 bytes).
//
// Layout rules (the image is the record byte for byte): 32-bit int and IEEE float,
// little-endian, natural 4-byte alignment, explicit padding after odd-length texts. Arrays of 10
// are per horizon (index 0 = top horizon; the first nhor used), arrays of 3 per pesticide (the
// first npest used); 2-D arrays are row-major (soilhp[i][k] at 0x608 + 52 i + 4 k); char[33] is a
// NUL-terminated text of at most 32 characters. Yes/no choices are 1/0, angles are radians
// (degrees x 0.017453292), pressure heads cm as negative numbers (1 bar = -1000 cm).
// Editors keep 1 <= nhor <= 10, horthk increasing, nn <= 300, 0 <= npest <= 3; an image from the
// field may hold anything, so loops use the clamped counts below.
//
// No constructor: the global starts zero-filled; declare a local as CMasterp rec{}.

#include "shared/recordutil.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct CMasterp {
    // first word of every image: kept as read, written back, never interpreted
    int32_t reservedWord;
    float area;                        // field area (ha)
    // latitude (radians; entered in degrees, stored as degrees x 0.017453292)
    float xlat;
    float elev;                        // elevation (m)
    float slope;                       // slope (radians)
    float aspect;                      // aspect (radians)
    // depth of the bottom of each horizon below the surface (cm), increasing; element nhor-1 is
    // the profile depth
    float horthk[10];
    // thickness of each numerical soil layer (cm), filled by BuildNumericalLayers from horthk
    float delz[300];
    // per horizon, 7 physical values: [0] hydraulic input method of the horizon (1.0 = minimum
    // input, 0 = full Brooks-Corey set), [1] particle density and [2] bulk density (g/cm3), [3]
    // total porosity (1 - [2]/[1]), [4] sand, [5] silt and [6] clay fraction (the three sum to
    // 1.000)
    float soilpp[10][7];
    // per horizon, 13 hydraulic values: [0] bubbling pressure (cm, stored positive), [1] pore-size
    // index, [3] saturated conductivity (cm/hr; -1, -2, -3 ask for a default calculation), [4]
    // residual and [5] saturated water content, [6] water content at 1/3 bar, [7] at 1/10 bar, [8]
    // at 15 bar (wilting point), [9] bubbling pressure of the conductivity curve (cm, stored
    // positive), [10] second intercept, [11] first exponent and [2] second exponent of the
    // conductivity curve, [12] slope of the linear segment of the retention curve near saturation
    float soilhp[10][13];
    // per horizon, lateral saturated conductivity (cm/hr); a value <= 0 means the vertical one,
    // soilhp[i][3]
    float clat[10];
    // per horizon, dry volumetric heat capacity (J/mm^3/C), 0..9 (0.002 when a soil is chosen from
    // the database)
    float horizonCoef[10];
    float crustk;                      // crust conductivity (cm/hr), 0..1000
    float botflx;                      // water-table leakage rate (cm/hr), 0..10000
    float aef;                         // field saturation fraction, 0..1
    // management soil-moisture threshold: first-horizon moisture depletion, 0..1
    float twl;
    float drdep;                       // depth from the surface to the drain (cm), 0..10000
    float drspac;                      // drain spacing (cm), 0..10000
    float drrad;                       // drain radius (cm), 0..10000
    // value written before b in the engine input, where it is always 1.0
    float a;
    float b;                           // uniform surface mixing parameter (1/cm), 0..100
    float micp[10];                    // per horizon, known microporosity fraction
    float sfct;                        // sorptivity factor for lateral infiltration, 0..1
    // per horizon, 6 macropore values: [0] total macroporosity (cc/cc), [1] average radius of
    // cylindrical pores (cm), [2] width, [3] length and [4] depth of cracks (cm), [5] fraction of
    // dead-end macropores; the engine keys of the six columns are mcpor, rp, wp, pl, agsz, fdep
    // (defaults when a soil is chosen 0.01, 0, 0.05, 10, 10, 0.5)
    float mcpor[10][6];
    float a0;                          // albedo of dry soil, 0..1
    float aw;                          // albedo of wet soil, 0..1
    float ac;                          // albedo of the crop at maturity, 0..1
    float ari;                         // albedo of fresh residue, 0..1
    float xw;                          // wind measurement height (m), 0..100
    float fsun;                        // average daily sunshine fraction, 0..1
    float coepan;                      // average daily pan coefficient of the crop, 0..1
    float rm;                          // mass of flat surface residue (t/ha), 0..1000
    // age of the residue at the start of the simulation (days), 0..1000
    float resage;
    float residueCoverFactor;          // residue cover factor of the dominant residue type, 0..10
    float hr;                          // average height of the flat residue layer (cm), 0..1000
    float rcn;                         // C:N ratio of the dominant residue material
    // surface residue decomposition constant (yearly fraction extracted each day)
    float worm;
    float rainPh;                      // pH of rain water (<= 0: neutral)
    float rac[10];                     // background chemical concentrations of rain water
    float irrPh;                       // pH of irrigation water (<= 0: neutral)
    float rrc[10];                     // background chemical concentrations of irrigation water
    // per pesticide (index 0..2, here and below): molecular weight (g/mole)
    float xmw[3];
    float xkh[3];                      // Henry's law constant
    // product formation of the daughter formed on the foliage (0 = none)
    float dyield[3];
    // reference volumetric soil water content (cc/cc) of the degradation modifiers
    float thetar[3];
    float tmpr[3];                     // reference soil temperature (C)
    float ea[3];                       // aerobic Arrhenius temperature adjustment (kJ/mol/C)
    float en[3];                       // anaerobic Arrhenius temperature adjustment (kJ/mol/C)
    float walkerb[3];                  // Walker soil moisture adjustment
    float vmax[3];                     // maximum relative depth adjustment of the half-life (cm)
    float pcoeff[3];                   // foliage wash-off fraction
    float ppower[3];                   // foliage wash-off power (1/mm)
    float rcoeff[3];                   // residue wash-off fraction
    float rpower[3];                   // residue wash-off power (1/mm)
    float xpka[3];                     // acid dissociation (pKa)
    float xpkb[3];                     // base protonation (pKb)
    float freund[3];                   // Freundlich isotherm exponent (1/n)
    float xkoc[3];                     // Koc of the neutral form (cc/g)
    float ankoc[3];                    // Koc of the anionic form (cc/g)
    float catkoc[3];                   // Koc of the cationic form (cc/g)
    float refph[3];                    // reference soil pH
    float f[3];                        // fraction of kinetic adsorption sites (0..1)
    float rk2[3];                      // kinetic desorption half-life (days)
    float rdif[3];                     // diffusion rate between micropores and mesopores (cm/hr)
    float halff[3];                    // half-life (days) of degradation process 1, foliar biotic
    float halffp[3];                   // half-life (days), foliar photodegradation (process 2)
    float halffb[3];                   // half-life (days), foliar abiotic (process 3)
    float halfr[3];                    // half-life (days), residue biotic (process 4)
    float halfrp[3];                   // half-life (days), residue photodegradation (process 5)
    float halfrb[3];                   // half-life (days), residue abiotic (process 6)
    float halfsa[3];                   // half-life (days), soil subsurface aerobic (process 11)
    float halfsn[3];                   // half-life (days), soil subsurface anaerobic (process 12)
    float halfsb[3];                   // half-life (days), soil subsurface abiotic (process 13)
    // half-life (days), soil surface photodegradation (process 9)
    float halfssp[3];
    float halfssb[3];                  // half-life (days), soil profile lumped (process 10)
    float halfbd[3];                   // absorbed pesticide half-life (days)
    // water solubility (mg/L), shown on the first pesticide page, not passed to the engine input
    float waterSolubility[3];
    // vapour pressure (mmHg), shown on the first pesticide page (0..100), not passed to the engine
    // input
    float vaporPressure[3];
    // transfer fraction from the slow residue pool (1) to the intermediate soil humus pool (4)
    float r14;
    // transfer fraction from the fast residue pool (2) to the fast soil humus pool (3)
    float r23;
    // transfer fraction from the fast soil humus pool (3) to the intermediate soil humus pool (4)
    float r34;
    // transfer fraction from the intermediate soil humus pool (4) to the slow soil humus pool (5)
    float r45;
    // oxygen limitation: pore-water saturation fraction for CH4 emission (0..1)
    float o2lim;
    // efficiency of biomass converting decayed organic-matter uptake to assimilated biomass
    float effmax;
    // efficiency of autotrophs converting nitrified NH4 to autotroph biomass N
    float effni;
    // fraction of denitrification going to microbial biomass (the rest to N2, N2O)
    float effden;
    // factor converting the denitrification rate to an anaerobic organic-matter decay rate
    float denc;
    // population conversion factors: aerobic heterotrophs, autotrophs, anaerobic heterotrophs
    // (0..10000)
    float rpop[3];
    float adcay;                       // NH3 volatilization constant
    float anit;                        // nitrification rate constant
    float adenit;                      // denitrification rate constant
    float aurea;                       // urea hydrolysis rate constant
    // Arrhenius decay A values of the slow residue, fast residue, fast soil humus, intermediate
    // soil humus and slow soil humus pools
    float adcayv[5];
    // biomass death-equation coefficients: aerobic heterotrophs, autotrophs, anaerobic
    // heterotrophs
    float adeath[3];
    // Kp values for the activation energy: aerobic heterotrophs, autotrophs, anaerobic
    // heterotrophs
    float xkp[3];
    float cn[9];                       // C:N ratios of the nutrient pools
    int32_t nhor;                      // number of horizons, 1..10
    // number of numerical layers, at most 300 (filled by BuildNumericalLayers)
    int32_t nn;
    int32_t iugflw;                    // unit-gradient flow during infiltration: 1 yes, 0 no
    int32_t icrust;                    // crusting surface: 1 yes, 0 no
    int32_t yesmac;                    // macropores present: 1 yes, 0 no
    // bottom boundary during redistribution: 1 constant head, 2 unit gradient flow, 3 constant
    // flux
    int32_t irebot;
    int32_t itbl;                      // high water table present: 1 yes, 0 no
    int32_t nmicp;                     // known microporosity fractions entered: 1 yes, 0 no
    // per horizon, texture class index of the heat model: 1 coarse, 2 medium, 3 fine (set to 1 for
    // the three sandiest texture classes, 2 for the next five, 3 for the four most clayey when a
    // soil is chosen)
    int32_t textureGroup[10];
    // after an anhydrous ammonia application without nitrification inhibitor: lag until
    // nitrification starts to recover (days), 0..300
    int32_t nadly;
    // with nitrification inhibitor: additional lag until nitrification starts to recover (days),
    // 0..300
    int32_t nsdly;
    // without nitrification inhibitor: time from the start of recovery to full recovery (days),
    // 0..300
    int32_t narec;
    // with nitrification inhibitor: time from the start of recovery to full recovery (days),
    // 0..300
    int32_t nsrec;
    // per pesticide, role as radio index: parent, daughter or granddaughter
    int32_t ipanc[3];
    // per pesticide, degradation process (1..3) forming the foliar daughter product
    int32_t ipcode[3];
    // per pesticide, adjust the effective half-life by depth: 1 yes, 0 no
    int32_t ipdep[3];
    int32_t npest;                     // number of pesticides, 0..3
    // per pesticide, entry chosen from the pesticide database file "pest.dat"
    int32_t pestDbIndex[3];
    // per horizon, name (NUL-terminated; the soil series or texture-class name)
    char horizonName[10][33];
    // per pesticide, name (NUL-terminated); 3 padding bytes follow
    char pestName[3][33];
    char pad_EB1[3]; // alignment
    // effective lateral infiltration wetting thickness of radial holes (cm), 0.01..2.0
    float effwr;
    // effective lateral infiltration wetting thickness of columns and cracks (cm), 0.01..2.0
    float effwc;
    float rich_eps;                    // Richards-equation convergence value, 1e-13..10
    int32_t idrain;                    // drains present: 1 yes, 0 no
    int32_t maxiter_rich;              // Richards-equation maximum iterations, 1000..10000
    int32_t maxcycle_rich;             // Richards-equation maximum cycles, 1..10
    int32_t iomber;                    // heat-and-water (OMBER) module on: 1, off: 0
    int32_t ihourly;                   // hourly ET time step: 1 yes, 0 no
    // per pesticide half-life (days), soil surface biotic (process 7)
    float halfssa[3];
    // per pesticide half-life (days), soil surface volatilization (process 8)
    float halfssv[3];
    // per pesticide, octanol-water partitioning coefficient (Kow)
    float xkow[3];
    float pbind[3];                    // per pesticide value
    float hydgrad;                     // lateral hydraulic gradient (dh/dL)
    float xpresf;                      // macropore / tile-drain express fraction, 0..1
    float ressai;                      // residue stem area index, 0..100
    float resstht;                     // average height of standing residue (cm), 0..9999
    float resstmass;                   // mass of standing residue (t/ha), 0..1000
    int32_t ipenflux;                  // energy-flux module on: 1, off: 0
    // climate zone 1..3 (rain per year: 1 below 10 in, 2 from 10 to 20 in, 3 above 20 in)
    int32_t climateZone;
    float longitude;                   // longitude (radians; entered in degrees, -180..180)
    // per horizon, minimum-input method: 1 when the 1/10-bar water content was entered
    // (soilhp[i][7]), 0 when the 1/3-bar one was (soilhp[i][6])
    int32_t minInputWcAt10kPa[10];
    // minimum pressure head (cm, negative; entered in bar, stored x -1000)
    int32_t hmin;
    // surface soil resistance for the Shuttleworth-Wallace PET (s/m), -2..9999
    int32_t soilResistance;
    float nitfrn2o;                    // N2O fraction in nitrification
    float methane;                     // methane production rate constant
    int32_t waterStressMethod;         // plant water stress calculation method, 0..4 (combo index)
    // wilting-point pressure head (cm, negative; entered in bar 1..200, stored x -1000)
    int32_t wiltingHead;
    // field-capacity pressure head (cm, negative; entered in bar 0..0.9, stored x -1000)
    float fieldCapacityHead;
    // per pesticide, product formation of the daughter formed on the residue
    float dyield2[3];
    // per pesticide, product formation of the daughter formed at the soil surface
    float dyield3[3];
    // per pesticide, product formation of the daughter formed in the subsurface soil
    float dyield4[3];
    // per pesticide, degradation process (4..6) forming the residue daughter
    int32_t ipcode2[3];
    // per pesticide, degradation process (7..10) forming the soil-surface daughter
    int32_t ipcode3[3];
    // per pesticide, degradation process (11 and above) forming the subsurface daughter
    int32_t ipcode4[3];
    int32_t co2;                       // ambient CO2 (ppm), 0..1000
    float plasticCover;                // fraction of plastic cover, 0..1
    float plasticProps[5];             // plastic-cover properties (emissivity dialog)
    // PET calculation method 0..2 (combo index; 0 Shuttleworth-Wallace)
    int32_t petMethod;
    float kcInitial;                   // initial crop coefficient
    float kcMax;                       // maximum crop coefficient
    float plasticProp6;                // plastic-cover property (emissivity dialog)
    float plasticProp7;                // plastic-cover property (emissivity dialog)
    // per horizon, full Brooks-Corey method: 1 when the 1/10-bar water content was entered, 0 when
    // the 1/3-bar one was
    int32_t fullBcWcAt10kPa[10];
    // transfer fraction from the slow residue pool (1) to the slow soil humus pool (5);
    // at most 1 - r14
    float r53;
    // transfer fraction from the fast residue pool (2) to the slow soil humus pool (5);
    // at most 1 - r23
    float r43;
    // phosphorus values: [0] replenishment rate coefficient, [1] detachability coefficient, [2]
    // filtration coefficient, [3] P extraction coefficient, [4] initial dissolved reactive P in
    // the groundwater reservoir (kg/ha), [5] initial particulate P in the groundwater reservoir
    // (kg/ha, 0..25)
    float phosParams[6];
    float cp[5];                       // C:P ratios of the nutrient pools
    float residueCpRatio;              // C:P ratio of the dominant residue material, 0..1000

    // Counts clamped to their arrays, for use as loop bounds.
    int HorizonCount() const { return ClampCount(nhor, 10); } // horizons
    int LayerCount() const { return ClampCount(nn, 300); } // numerical layers
    int PesticideCount() const { return ClampCount(npest, 3); } // pesticides
};

inline constexpr std::size_t kMasterpImageSize = 4160;
static_assert(sizeof(CMasterp) == kMasterpImageSize);
static_assert(std::is_trivially_copyable_v<CMasterp> && std::is_standard_layout_v<CMasterp>);
static_assert(offsetof(CMasterp, reservedWord) == 0x0);
static_assert(offsetof(CMasterp, area) == 0x4);
static_assert(offsetof(CMasterp, xlat) == 0x8);
static_assert(offsetof(CMasterp, elev) == 0xC);
static_assert(offsetof(CMasterp, slope) == 0x10);
static_assert(offsetof(CMasterp, aspect) == 0x14);
static_assert(offsetof(CMasterp, horthk) == 0x18);
static_assert(offsetof(CMasterp, delz) == 0x40);
static_assert(offsetof(CMasterp, soilpp) == 0x4F0);
static_assert(offsetof(CMasterp, soilhp) == 0x608);
static_assert(offsetof(CMasterp, clat) == 0x810);
static_assert(offsetof(CMasterp, horizonCoef) == 0x838);
static_assert(offsetof(CMasterp, crustk) == 0x860);
static_assert(offsetof(CMasterp, botflx) == 0x864);
static_assert(offsetof(CMasterp, aef) == 0x868);
static_assert(offsetof(CMasterp, twl) == 0x86C);
static_assert(offsetof(CMasterp, drdep) == 0x870);
static_assert(offsetof(CMasterp, drspac) == 0x874);
static_assert(offsetof(CMasterp, drrad) == 0x878);
static_assert(offsetof(CMasterp, a) == 0x87C);
static_assert(offsetof(CMasterp, b) == 0x880);
static_assert(offsetof(CMasterp, micp) == 0x884);
static_assert(offsetof(CMasterp, sfct) == 0x8AC);
static_assert(offsetof(CMasterp, mcpor) == 0x8B0);
static_assert(offsetof(CMasterp, a0) == 0x9A0);
static_assert(offsetof(CMasterp, aw) == 0x9A4);
static_assert(offsetof(CMasterp, ac) == 0x9A8);
static_assert(offsetof(CMasterp, ari) == 0x9AC);
static_assert(offsetof(CMasterp, xw) == 0x9B0);
static_assert(offsetof(CMasterp, fsun) == 0x9B4);
static_assert(offsetof(CMasterp, coepan) == 0x9B8);
static_assert(offsetof(CMasterp, rm) == 0x9BC);
static_assert(offsetof(CMasterp, resage) == 0x9C0);
static_assert(offsetof(CMasterp, residueCoverFactor) == 0x9C4);
static_assert(offsetof(CMasterp, hr) == 0x9C8);
static_assert(offsetof(CMasterp, rcn) == 0x9CC);
static_assert(offsetof(CMasterp, worm) == 0x9D0);
static_assert(offsetof(CMasterp, rainPh) == 0x9D4);
static_assert(offsetof(CMasterp, rac) == 0x9D8);
static_assert(offsetof(CMasterp, irrPh) == 0xA00);
static_assert(offsetof(CMasterp, rrc) == 0xA04);
static_assert(offsetof(CMasterp, xmw) == 0xA2C);
static_assert(offsetof(CMasterp, xkh) == 0xA38);
static_assert(offsetof(CMasterp, dyield) == 0xA44);
static_assert(offsetof(CMasterp, thetar) == 0xA50);
static_assert(offsetof(CMasterp, tmpr) == 0xA5C);
static_assert(offsetof(CMasterp, ea) == 0xA68);
static_assert(offsetof(CMasterp, en) == 0xA74);
static_assert(offsetof(CMasterp, walkerb) == 0xA80);
static_assert(offsetof(CMasterp, vmax) == 0xA8C);
static_assert(offsetof(CMasterp, pcoeff) == 0xA98);
static_assert(offsetof(CMasterp, ppower) == 0xAA4);
static_assert(offsetof(CMasterp, rcoeff) == 0xAB0);
static_assert(offsetof(CMasterp, rpower) == 0xABC);
static_assert(offsetof(CMasterp, xpka) == 0xAC8);
static_assert(offsetof(CMasterp, xpkb) == 0xAD4);
static_assert(offsetof(CMasterp, freund) == 0xAE0);
static_assert(offsetof(CMasterp, xkoc) == 0xAEC);
static_assert(offsetof(CMasterp, ankoc) == 0xAF8);
static_assert(offsetof(CMasterp, catkoc) == 0xB04);
static_assert(offsetof(CMasterp, refph) == 0xB10);
static_assert(offsetof(CMasterp, f) == 0xB1C);
static_assert(offsetof(CMasterp, rk2) == 0xB28);
static_assert(offsetof(CMasterp, rdif) == 0xB34);
static_assert(offsetof(CMasterp, halff) == 0xB40);
static_assert(offsetof(CMasterp, halffp) == 0xB4C);
static_assert(offsetof(CMasterp, halffb) == 0xB58);
static_assert(offsetof(CMasterp, halfr) == 0xB64);
static_assert(offsetof(CMasterp, halfrp) == 0xB70);
static_assert(offsetof(CMasterp, halfrb) == 0xB7C);
static_assert(offsetof(CMasterp, halfsa) == 0xB88);
static_assert(offsetof(CMasterp, halfsn) == 0xB94);
static_assert(offsetof(CMasterp, halfsb) == 0xBA0);
static_assert(offsetof(CMasterp, halfssp) == 0xBAC);
static_assert(offsetof(CMasterp, halfssb) == 0xBB8);
static_assert(offsetof(CMasterp, halfbd) == 0xBC4);
static_assert(offsetof(CMasterp, waterSolubility) == 0xBD0);
static_assert(offsetof(CMasterp, vaporPressure) == 0xBDC);
static_assert(offsetof(CMasterp, r14) == 0xBE8);
static_assert(offsetof(CMasterp, r23) == 0xBEC);
static_assert(offsetof(CMasterp, r34) == 0xBF0);
static_assert(offsetof(CMasterp, r45) == 0xBF4);
static_assert(offsetof(CMasterp, o2lim) == 0xBF8);
static_assert(offsetof(CMasterp, effmax) == 0xBFC);
static_assert(offsetof(CMasterp, effni) == 0xC00);
static_assert(offsetof(CMasterp, effden) == 0xC04);
static_assert(offsetof(CMasterp, denc) == 0xC08);
static_assert(offsetof(CMasterp, rpop) == 0xC0C);
static_assert(offsetof(CMasterp, adcay) == 0xC18);
static_assert(offsetof(CMasterp, anit) == 0xC1C);
static_assert(offsetof(CMasterp, adenit) == 0xC20);
static_assert(offsetof(CMasterp, aurea) == 0xC24);
static_assert(offsetof(CMasterp, adcayv) == 0xC28);
static_assert(offsetof(CMasterp, adeath) == 0xC3C);
static_assert(offsetof(CMasterp, xkp) == 0xC48);
static_assert(offsetof(CMasterp, cn) == 0xC54);
static_assert(offsetof(CMasterp, nhor) == 0xC78);
static_assert(offsetof(CMasterp, nn) == 0xC7C);
static_assert(offsetof(CMasterp, iugflw) == 0xC80);
static_assert(offsetof(CMasterp, icrust) == 0xC84);
static_assert(offsetof(CMasterp, yesmac) == 0xC88);
static_assert(offsetof(CMasterp, irebot) == 0xC8C);
static_assert(offsetof(CMasterp, itbl) == 0xC90);
static_assert(offsetof(CMasterp, nmicp) == 0xC94);
static_assert(offsetof(CMasterp, textureGroup) == 0xC98);
static_assert(offsetof(CMasterp, nadly) == 0xCC0);
static_assert(offsetof(CMasterp, nsdly) == 0xCC4);
static_assert(offsetof(CMasterp, narec) == 0xCC8);
static_assert(offsetof(CMasterp, nsrec) == 0xCCC);
static_assert(offsetof(CMasterp, ipanc) == 0xCD0);
static_assert(offsetof(CMasterp, ipcode) == 0xCDC);
static_assert(offsetof(CMasterp, ipdep) == 0xCE8);
static_assert(offsetof(CMasterp, npest) == 0xCF4);
static_assert(offsetof(CMasterp, pestDbIndex) == 0xCF8);
static_assert(offsetof(CMasterp, horizonName) == 0xD04);
static_assert(offsetof(CMasterp, pestName) == 0xE4E);
static_assert(offsetof(CMasterp, pad_EB1) == 0xEB1);
static_assert(offsetof(CMasterp, effwr) == 0xEB4);
static_assert(offsetof(CMasterp, effwc) == 0xEB8);
static_assert(offsetof(CMasterp, rich_eps) == 0xEBC);
static_assert(offsetof(CMasterp, idrain) == 0xEC0);
static_assert(offsetof(CMasterp, maxiter_rich) == 0xEC4);
static_assert(offsetof(CMasterp, maxcycle_rich) == 0xEC8);
static_assert(offsetof(CMasterp, iomber) == 0xECC);
static_assert(offsetof(CMasterp, ihourly) == 0xED0);
static_assert(offsetof(CMasterp, halfssa) == 0xED4);
static_assert(offsetof(CMasterp, halfssv) == 0xEE0);
static_assert(offsetof(CMasterp, xkow) == 0xEEC);
static_assert(offsetof(CMasterp, pbind) == 0xEF8);
static_assert(offsetof(CMasterp, hydgrad) == 0xF04);
static_assert(offsetof(CMasterp, xpresf) == 0xF08);
static_assert(offsetof(CMasterp, ressai) == 0xF0C);
static_assert(offsetof(CMasterp, resstht) == 0xF10);
static_assert(offsetof(CMasterp, resstmass) == 0xF14);
static_assert(offsetof(CMasterp, ipenflux) == 0xF18);
static_assert(offsetof(CMasterp, climateZone) == 0xF1C);
static_assert(offsetof(CMasterp, longitude) == 0xF20);
static_assert(offsetof(CMasterp, minInputWcAt10kPa) == 0xF24);
static_assert(offsetof(CMasterp, hmin) == 0xF4C);
static_assert(offsetof(CMasterp, soilResistance) == 0xF50);
static_assert(offsetof(CMasterp, nitfrn2o) == 0xF54);
static_assert(offsetof(CMasterp, methane) == 0xF58);
static_assert(offsetof(CMasterp, waterStressMethod) == 0xF5C);
static_assert(offsetof(CMasterp, wiltingHead) == 0xF60);
static_assert(offsetof(CMasterp, fieldCapacityHead) == 0xF64);
static_assert(offsetof(CMasterp, dyield2) == 0xF68);
static_assert(offsetof(CMasterp, dyield3) == 0xF74);
static_assert(offsetof(CMasterp, dyield4) == 0xF80);
static_assert(offsetof(CMasterp, ipcode2) == 0xF8C);
static_assert(offsetof(CMasterp, ipcode3) == 0xF98);
static_assert(offsetof(CMasterp, ipcode4) == 0xFA4);
static_assert(offsetof(CMasterp, co2) == 0xFB0);
static_assert(offsetof(CMasterp, plasticCover) == 0xFB4);
static_assert(offsetof(CMasterp, plasticProps) == 0xFB8);
static_assert(offsetof(CMasterp, petMethod) == 0xFCC);
static_assert(offsetof(CMasterp, kcInitial) == 0xFD0);
static_assert(offsetof(CMasterp, kcMax) == 0xFD4);
static_assert(offsetof(CMasterp, plasticProp6) == 0xFD8);
static_assert(offsetof(CMasterp, plasticProp7) == 0xFDC);
static_assert(offsetof(CMasterp, fullBcWcAt10kPa) == 0xFE0);
static_assert(offsetof(CMasterp, r53) == 0x1008);
static_assert(offsetof(CMasterp, r43) == 0x100C);
static_assert(offsetof(CMasterp, phosParams) == 0x1010);
static_assert(offsetof(CMasterp, cp) == 0x1028);
static_assert(offsetof(CMasterp, residueCpRatio) == 0x103C);

#endif
