#ifndef SHARED_CMASTERM_H
#define SHARED_CMASTERM_H

// The scenario's management: selected crops with per-crop values, plantings with harvest
// data, manure, fertilizer, pesticide and tillage applications, irrigation rules with their
// date, timing and amount lists, tile head-gate settings, a yearly CO2 series, cutting events,
// fertilizer-advisor values and monthly irrigation limits. Stored raw as "qvzzzz.002"
// (353020 bytes).
//
// Layout rules: 32-bit int and float, little-endian, natural 4-byte alignment. Arrays of 10 are
// per crop slot (first npl used), arrays of 200 per planting or per application of one kind
// (first npgs, nappm, nappf, napp, numtl or nappi used), arrays of 500 per head-gate setting,
// CO2-series entry or cutting event. 2-D arrays are row-major with the entry first
// (jdoi[r][k][0..1] at 0x29244 + 80 r + 8 k). Dates are (day of year, year) pairs; timing code 5
// means a specific date, the other codes are offsets from crop events. The reserved blocks are
// kept in the image and never read or written here.
//
// No constructor: the global starts zero-filled; a local is 345 kB, so allocate it
// (std::make_unique<CMasterm>() value-initialises it).

#include "shared/recordutil.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct CMasterm {
    // first word of every image: kept as read, written back, never interpreted
    int32_t reservedWord;
    // per crop slot (slot = index in the selected-crop list, 0..9): maximum nitrogen uptake rate
    // (g/plant/day)
    float cnup1[10];
    // per crop slot: fraction of photosynthate respired (0 to 1, per day)
    float alpha[10];
    // per crop slot: specific leaf density (g per unit leaf area)
    float convla[10];
    // per crop slot: plant density on which the leaf density is based (plants)
    float clbase[10];
    float sla3[10];                    // per crop slot: propagule age effect (0 to 1)
    float sla4[10];                    // per crop slot: seed age effect (0 to 1)
    float rdx[10];                     // per crop slot: maximum rooting depth (m)
    float rst[10];                     // per crop slot: minimum leaf stomatal resistance (s/m)
    float sufndx[10];                  // per crop slot: nitrogen sufficiency index (0 to 1)
    float efflux[10];                  // per crop slot: luxury nitrogen uptake factor (0 to 1)
    float plden[200];                  // per planting: planting density (seeds/ha)
    float rowsp[200];                  // per planting: row spacing (cm)
    // per planting: growth stage (0 to 1) at which the crop is harvested when ihtype = 1
    float hstage[200];
    // per planting: harvest threshold as a fraction (the page shows and takes it as a percentage,
    // 0 to 100)
    float hperc[200];
    float hrveff[200];                 // per planting: harvest efficiency (0 to 1)
    float stubht[200];                 // per planting: stubble height (cm)
    float amnh4[200];                  // per manure application: amount of NH4-N (kg/ha)
    float amow[200];                   // per manure application: amount of organic waste (kg/ha)
    float ambed[200];                  // per manure application: amount of bedding material (kg/ha)
    // per manure application: C:N of the bedding, litter or other material
    float cnbed[200];
    float fcmanr[200];                 // per manure application: fraction of carbon in the waste
    float cnmanr[200];                 // per manure application: C:N of the organic waste
    float fnh4in[200];                 // per fertilizer application: NH4-N (kg/ha)
    float fno3in[200];                 // per fertilizer application: NO3-N (kg/ha)
    float furein[200];                 // per fertilizer application: urea-N (kg/ha)
    // per fertilizer application: proportion applied as starter (0 to 1)
    float spltst[200];
    // per fertilizer application: maximum amount of N for each split (kg/ha)
    float spltap[200];
    float ygoal;                       // fertilizer advisor: yield goal (bu/ac)
    float omadj;                       // fertilizer advisor: organic matter adjustment factor
    float usamdp;                      // fertilizer advisor: depth of soil used for NO3 tests (cm)
    // fertilizer advisor: miscellaneous nitrogen credits (lb-N/ac)
    float umiscc;
    float soyyld;                      // fertilizer advisor: soybean yield from last year (lb/ac)
    float fmc;                         // fertilizer advisor: manure nitrogen credit (lb-N/ac)
    // fertilizer advisor: mapping unit conversion factor (lb-N/bu)
    float ygsf;
    // fertilizer advisor: water depth of the default irrigation (cm)
    float bmpirr;
    float bmptil;                      // fertilizer advisor: injector depth for anhydrous NH3 (cm)
    float app[200];                    // per pesticide application: amount applied (kg/ha)
    // per pesticide application: proportion released daily (per day)
    float pdr[200];
    float tndx[200];                   // per tillage operation: tillage intensity
    float udepth[200];                 // per tillage operation: average effective depth (cm)
    // per irrigation rule: maximum total seasonal application (cm)
    float doimax[200];
    float fdoi[200];                   // per irrigation rule: fixed amount (amount kind 1)
    // per irrigation rule: list of amounts (amount kind 2), nvdoi used
    float vdoi[200][100];
    // per irrigation rule: values of the amount list (amount kinds 3-6), nku used
    float xku[200][20];
    // per irrigation rule: values of the timing list (timing kinds 3-6), nmad used
    float xmad[200][20];
    float rrate[200];                  // per irrigation rule: application rate (cm/hr)
    int32_t npl;                       // number of selected crops, 0..10
    // crop id per crop slot (written with 4 digits in the engine input)
    int32_t inxpl[10];
    int32_t npgs;                      // number of plantings, 0..200
    int32_t npr[200];                  // per planting: crop number, the 1-based crop slot
    int32_t layndx[200];               // per planting: planting depth (cm)
    // per planting: what the harvest depends on: 1 growth stage, 2 growth class, 3 harvest date
    int32_t ihtype[200];
    // per planting: harvest date as (day, month, year) when ihtype = 3, else (0, 0, 0)
    int32_t ihday[200][3];
    // per planting: harvest type code; the page offers 3 single harvest of seeds only, 4 single
    // above ground, 5 single roots only, 6 single above and below ground
    int32_t iharv[200];
    // per planting: growth class (1 to 7) at which the crop is harvested when ihtype = 2
    int32_t ihch[200];
    int32_t pltday[200][2];            // per planting: planting date as (day of year, year)
    int32_t nappm;                     // number of manure applications, 0..200
    // per manure application: timing code: 1 preplant, 2 preemergence, 3 postemergence, 4 layby, 5
    // specific date
    int32_t iwmanr[200];
    // per manure application: for timing 5 the date as (day of year, year), otherwise element 0 is
    // the offset in days from the timing event
    int32_t imoff[200][2];
    // per manure application: method: 1 surface broadcast, 2 incorporated broadcast, 3 injected, 4
    // irrigation water
    int32_t immeth[200];
    // per manure application: source of the manure, 1-based position in the page's list of sources
    int32_t imtype[200];
    // per manure application: planting number (1-based; shown as the reference crop)
    int32_t impl[200];
    int32_t nappf;                     // number of fertilizer applications, 0..200
    // per fertilizer application: for timing 5 the date as (day of year, year), otherwise element
    // 0 is the offset in days from the timing event
    int32_t ifoff[200][2];
    // per fertilizer application: method: 1 surface broadcast, 2 incorporated broadcast, 3
    // injected, 4 injected with N-Serve, 5 irrigation water, 6 BMP options
    int32_t ifmeth[200];
    // per fertilizer application: timing code: 1 preplant, 2 preemergence, 3 postemergence, 4
    // layby, 5 specific date, 6 split applications, 7 chlorophyll meter
    int32_t iwfert[200];
    // per fertilizer application: chemical application option for BMPs, 1-based position in the
    // page's list
    int32_t ibmpap[200];
    // per fertilizer application: BMP application option, 1-based position in the page's list
    int32_t ibmpmd[200];
    // per fertilizer application: minimum days between split applications
    int32_t idsplt[200];
    // per fertilizer application: planting number (1-based; shown as the reference crop)
    int32_t ifpl[200];
    // fertilizer advisor: state, 1-based position in the page's list of states
    int32_t istate;
    int32_t isoyb;                     // fertilizer advisor: last crop was soybeans (yes/no switch)
    int32_t napp;                      // number of pesticide applications, 0..200
    int32_t iapp[200];                 // per pesticide application: pesticide number 1..3
    // per pesticide application: for timing 5 the date as (day of year, year), otherwise element 0
    // is the offset in days from the timing event
    int32_t ipoff[200][2];
    // per pesticide application: timing code: 1 preplant, 2 preemergence, 3 postemergence, 4
    // layby, 5 specific date
    int32_t iwpest[200];
    // per pesticide application: method: 1 surface broadcast, 2 incorporated broadcast, 3 foliar
    // application, 4 irrigation water, 5 microencapsulated slow release, 6 incorporated
    // microencapsules, 7 soil surface, 8 fumigation
    int32_t ipmeth[200];
    // per pesticide application: planting number (1-based; shown as the reference crop)
    int32_t ippl[200];
    // per tillage operation: tillage implement, 1-based position in the implement list
    int32_t imp[200];
    // per tillage operation: operation performed: 1 primary, 2 secondary, 3 compaction tillage
    int32_t itl[200];
    // per tillage operation: for timing 5 the date as (day of year, year), otherwise element 0 is
    // the offset in days from the timing event
    int32_t itoff[200][2];
    // per tillage operation: timing code: 1 preplant, 2 preemergence, 3 postemergence, 4 layby, 5
    // specific date
    int32_t iwtill[200];
    int32_t numtl;                     // number of tillage operations, 0..200
    // per tillage operation: planting number (1-based; shown as the reference crop)
    int32_t itpl[200];
    int32_t idoi[200];                 // per irrigation rule: amount kind 1..6
    // per irrigation rule: planting number (1-based; shown as the reference crop)
    int32_t iipl[200];
    int32_t itoi[200];                 // per irrigation rule: timing kind 1..6
    int32_t nappi;                     // number of irrigation rules, 0..200
    int32_t ndairr[200];               // per irrigation rule: minimum days between applications
    // per irrigation rule: irrigation type: 1 sprinkler, 2 furrow, 3 flood, 4 drip, 5
    // subirrigation
    int32_t irrtyp[200];
    int32_t irrint[200];               // per irrigation rule: interval value (timing kind 1)
    int32_t nku[200];                  // per irrigation rule: entries in the amount list
    int32_t nvdoi[200];                // per irrigation rule: entries in vdoi
    int32_t noirr[200];                // per irrigation rule: dates in jdoi
    int32_t nmad[200];                 // per irrigation rule: entries in the timing list
    // per irrigation rule: irrigation dates as (day of year, year) (timing kind 2)
    int32_t jdoi[200][10][2];
    int32_t jku[200][20];              // per irrigation rule: keys of the amount list
    int32_t jmad[200][20];             // per irrigation rule: keys of the timing list
    int32_t irigdb[200];               // per irrigation rule: begin day of month
    int32_t irigmb[200];               // per irrigation rule: begin month
    int32_t irigyb[200];               // per irrigation rule: begin year
    int32_t irigde[200];               // per irrigation rule: end day of month
    int32_t irigme[200];               // per irrigation rule: end month
    int32_t irigye[200];               // per irrigation rule: end year
    // name per crop slot (NUL-terminated); 2 padding bytes follow
    char cropName[10][33];
    char pad_361CE[2]; // alignment
    int32_t numthg;                    // number of tile head-gate settings, 0..500
    int32_t thgoff[500][2];            // per head-gate setting: date as (day of year, year)
    int32_t thgdepth[500];             // per head-gate setting: gate height (cm)
    // per planting: method of planting: 0 seed, 1 transplant, 2 pre-germinated
    int32_t plform[200];
    // per planting: initial plant material at transplanting (kg/ha); the page stores -99 for a
    // negative entry
    float transplantMaterial[200];
    // per planting: sprout length at transplanting (cm); the page stores -99 for a negative entry
    float sproutLength[200];
    // per planting: plant age at transplanting (days); the page stores -99 for a negative entry
    int32_t transplantAge[200];
    // per planting: emergence, in days after planting; the page stores -99 for a negative entry
    int32_t emergenceDays[200];
    // per planting: position of the harvest type in the page's list; iharv = this value + 3; not
    // written to the engine input
    int32_t harvestTypeIndex[200];
    // depth of the soil-water depletion zone of the irrigation rules (0 = active rooting depth), 0
    // to 3000
    int32_t depletedepth;
    float wsi[10];                     // per crop slot: sensitivity index to water stress (0 to 1)
    // 1 = use the monthly irrigation maximums of irrMaxTable (written as the last section of
    // the engine input)
    int32_t irrMaxFlag;
    int32_t irrMaxCount;               // rows of irrMaxTable in use, 0..100
    float irrMaxTable[100][13];        // per row: year, then 12 monthly irrigation limits (cm)
    // [0] minimum and [1] maximum daily irrigation limit (0 to 100), [2] subirrigation depth (0 to
    // 100), [3] amount of the moving-sum irrigation limit (0 to 1000000)
    float irrSettings[4];
    int32_t irrMovingSumYears;         // years of the moving-sum irrigation limit (0 to 99999999)
    // per planting: soil water at planting (cm per 100 cm of soil), whole number
    int32_t plantingSoilWater[200];
    // per planting: planting window (days after the planting date)
    int32_t plantingWindow[200];
    // five rows of canopy values per crop slot (row r, slot i at 0x3A6DC + 40 r + 4 i): [0] leaf
    // angle orientation parameter (0 to 5), [1] critical transpiration temperature (degrees C,
    // default 7), [2] critical leaf water potential (m, negative, -100 to -300), [3] exponent of
    // the stomatal resistance to leaf potential (0 to 20), [4] leaf resistance (in units of 1x10^5
    // m3 s/kg)
    float cropCanopyParams[5][10];
    float Fertp[200];                  // per fertilizer application: P applied (kg/ha)
    char reserved_3AAC4[3200]; // kept in the image, never read or written here
    float Mantpper[200];               // per manure application: P applied (kg/ha)
    float Manweipper[200];             // per manure application: WEIP (%)
    float Manweopper[200];             // per manure application: WEOP (%)
    float Manwcper[200];               // per manure application: manure water content (%)
    char reserved_3C3C4[2400]; // kept in the image, never read or written here
    // seven rows of phosphorus values per crop slot (row r, slot i at 0x3CD24 + 40 r + 4 i): [0]
    // biomass P fraction at emergence, [1] at maturity, [2] at 50% maturity, [4] P uptake
    // distribution parameter, [6] P stress calculation (0 disabled, 1 enabled); rows 3 and 5 are
    // neither edited nor written to the engine input
    float cropPhosphorusParams[7][10];
    // per manure application: slow/fast pool partitioning of the decay: 1 based on C/N; 2, 3, 4, 5
    // and 6 send 0%, 25%, 50%, 75% and 100% to the fast pool
    int32_t Mandecomp[200];
    // entries of the yearly CO2 series (CO2 page, file "yearco2.dat")
    int32_t co2SeriesCount;
    int32_t co2SeriesYear[500];        // CO2 series: year
    int32_t co2SeriesValue[500];       // CO2 series: value
    // number of cutting events (cutting page, file "FORGMOW.DAT")
    int32_t cutCount;
    int32_t cutDate[500][2];           // per cutting event: date as (day of year, year)
    int32_t cutTreatment[500];         // per cutting event: treatment number
    // per cutting event: reset the crop to the vegetative stage (switch)
    int32_t cutResetVegetative[500];
    char reserved_40044[4000]; // kept in the image, never read or written here
    float PManureMixCoeff[200];        // per tillage operation: manure mixing coefficient
    float cutResidualBiomass[500];     // per cutting event: residual biomass after cutting (kg/ha)
    float cutResidualHeight[500];      // per cutting event: residual height after cutting (cm)
    float cutLeavePercent[500];        // per cutting event: percentage left in the residual biomass
    // per irrigation rule: second value of each amount-list entry (amount kind 6)
    float xku2[200][20];
    // per irrigation rule: second value of each timing-list entry (timing kind 6)
    float xmad2[200][20];
    // per irrigation rule: third value of each timing-list entry (timing kind 6)
    float xmad3[200][20];
    char reserved_4E5F4[32004]; // kept in the image, never read or written here
    // trigger option of the depletion irrigation rules: 0 soil water depletion with refill in %, 1
    // depletion with refill in cm, 2 soil water potential with refill in %, 3 potential with
    // refill in cm; written last on the irrigation header line
    int32_t irrTriggerOption;

    // Counts clamped to their arrays, for use as loop bounds.
    int CropCount() const { return ClampCount(npl, 10); } // selected crops
    int PlantingCount() const { return ClampCount(npgs, 200); } // plantings
    int ManureCount() const { return ClampCount(nappm, 200); } // manure applications
    int FertilizerCount() const { return ClampCount(nappf, 200); } // fertilizer applications
    int PesticideAppCount() const { return ClampCount(napp, 200); } // pesticide applications
    int TillageCount() const { return ClampCount(numtl, 200); } // tillage operations
    int IrrigationCount() const { return ClampCount(nappi, 200); } // irrigation rules
    int HeadGateCount() const { return ClampCount(numthg, 500); } // tile head-gate settings
    int Co2SeriesEntries() const { return ClampCount(co2SeriesCount, 500); } // CO2-series entries
    int CuttingCount() const { return ClampCount(cutCount, 500); } // cutting events
    int IrrMaxRows() const { return ClampCount(irrMaxCount, 100); } // rows of irrMaxTable
    int AmountListCount(int r) const { return ClampCount(nku[r], 20); } // entries of rule r's amount list (jku, xku, xku2)
    int AmountValueCount(int r) const { return ClampCount(nvdoi[r], 100); } // entries of rule r's vdoi
    int IrrigationDateCount(int r) const { return ClampCount(noirr[r], 10); } // dates of rule r's jdoi
    int TimingListCount(int r) const { return ClampCount(nmad[r], 20); } // entries of rule r's timing list (jmad, xmad, xmad2, xmad3)
};

inline constexpr std::size_t kMastermImageSize = 353020;
static_assert(sizeof(CMasterm) == kMastermImageSize);
static_assert(std::is_trivially_copyable_v<CMasterm> && std::is_standard_layout_v<CMasterm>);
static_assert(offsetof(CMasterm, reservedWord) == 0x0);
static_assert(offsetof(CMasterm, cnup1) == 0x4);
static_assert(offsetof(CMasterm, alpha) == 0x2C);
static_assert(offsetof(CMasterm, convla) == 0x54);
static_assert(offsetof(CMasterm, clbase) == 0x7C);
static_assert(offsetof(CMasterm, sla3) == 0xA4);
static_assert(offsetof(CMasterm, sla4) == 0xCC);
static_assert(offsetof(CMasterm, rdx) == 0xF4);
static_assert(offsetof(CMasterm, rst) == 0x11C);
static_assert(offsetof(CMasterm, sufndx) == 0x144);
static_assert(offsetof(CMasterm, efflux) == 0x16C);
static_assert(offsetof(CMasterm, plden) == 0x194);
static_assert(offsetof(CMasterm, rowsp) == 0x4B4);
static_assert(offsetof(CMasterm, hstage) == 0x7D4);
static_assert(offsetof(CMasterm, hperc) == 0xAF4);
static_assert(offsetof(CMasterm, hrveff) == 0xE14);
static_assert(offsetof(CMasterm, stubht) == 0x1134);
static_assert(offsetof(CMasterm, amnh4) == 0x1454);
static_assert(offsetof(CMasterm, amow) == 0x1774);
static_assert(offsetof(CMasterm, ambed) == 0x1A94);
static_assert(offsetof(CMasterm, cnbed) == 0x1DB4);
static_assert(offsetof(CMasterm, fcmanr) == 0x20D4);
static_assert(offsetof(CMasterm, cnmanr) == 0x23F4);
static_assert(offsetof(CMasterm, fnh4in) == 0x2714);
static_assert(offsetof(CMasterm, fno3in) == 0x2A34);
static_assert(offsetof(CMasterm, furein) == 0x2D54);
static_assert(offsetof(CMasterm, spltst) == 0x3074);
static_assert(offsetof(CMasterm, spltap) == 0x3394);
static_assert(offsetof(CMasterm, ygoal) == 0x36B4);
static_assert(offsetof(CMasterm, omadj) == 0x36B8);
static_assert(offsetof(CMasterm, usamdp) == 0x36BC);
static_assert(offsetof(CMasterm, umiscc) == 0x36C0);
static_assert(offsetof(CMasterm, soyyld) == 0x36C4);
static_assert(offsetof(CMasterm, fmc) == 0x36C8);
static_assert(offsetof(CMasterm, ygsf) == 0x36CC);
static_assert(offsetof(CMasterm, bmpirr) == 0x36D0);
static_assert(offsetof(CMasterm, bmptil) == 0x36D4);
static_assert(offsetof(CMasterm, app) == 0x36D8);
static_assert(offsetof(CMasterm, pdr) == 0x39F8);
static_assert(offsetof(CMasterm, tndx) == 0x3D18);
static_assert(offsetof(CMasterm, udepth) == 0x4038);
static_assert(offsetof(CMasterm, doimax) == 0x4358);
static_assert(offsetof(CMasterm, fdoi) == 0x4678);
static_assert(offsetof(CMasterm, vdoi) == 0x4998);
static_assert(offsetof(CMasterm, xku) == 0x18218);
static_assert(offsetof(CMasterm, xmad) == 0x1C098);
static_assert(offsetof(CMasterm, rrate) == 0x1FF18);
static_assert(offsetof(CMasterm, npl) == 0x20238);
static_assert(offsetof(CMasterm, inxpl) == 0x2023C);
static_assert(offsetof(CMasterm, npgs) == 0x20264);
static_assert(offsetof(CMasterm, npr) == 0x20268);
static_assert(offsetof(CMasterm, layndx) == 0x20588);
static_assert(offsetof(CMasterm, ihtype) == 0x208A8);
static_assert(offsetof(CMasterm, ihday) == 0x20BC8);
static_assert(offsetof(CMasterm, iharv) == 0x21528);
static_assert(offsetof(CMasterm, ihch) == 0x21848);
static_assert(offsetof(CMasterm, pltday) == 0x21B68);
static_assert(offsetof(CMasterm, nappm) == 0x221A8);
static_assert(offsetof(CMasterm, iwmanr) == 0x221AC);
static_assert(offsetof(CMasterm, imoff) == 0x224CC);
static_assert(offsetof(CMasterm, immeth) == 0x22B0C);
static_assert(offsetof(CMasterm, imtype) == 0x22E2C);
static_assert(offsetof(CMasterm, impl) == 0x2314C);
static_assert(offsetof(CMasterm, nappf) == 0x2346C);
static_assert(offsetof(CMasterm, ifoff) == 0x23470);
static_assert(offsetof(CMasterm, ifmeth) == 0x23AB0);
static_assert(offsetof(CMasterm, iwfert) == 0x23DD0);
static_assert(offsetof(CMasterm, ibmpap) == 0x240F0);
static_assert(offsetof(CMasterm, ibmpmd) == 0x24410);
static_assert(offsetof(CMasterm, idsplt) == 0x24730);
static_assert(offsetof(CMasterm, ifpl) == 0x24A50);
static_assert(offsetof(CMasterm, istate) == 0x24D70);
static_assert(offsetof(CMasterm, isoyb) == 0x24D74);
static_assert(offsetof(CMasterm, napp) == 0x24D78);
static_assert(offsetof(CMasterm, iapp) == 0x24D7C);
static_assert(offsetof(CMasterm, ipoff) == 0x2509C);
static_assert(offsetof(CMasterm, iwpest) == 0x256DC);
static_assert(offsetof(CMasterm, ipmeth) == 0x259FC);
static_assert(offsetof(CMasterm, ippl) == 0x25D1C);
static_assert(offsetof(CMasterm, imp) == 0x2603C);
static_assert(offsetof(CMasterm, itl) == 0x2635C);
static_assert(offsetof(CMasterm, itoff) == 0x2667C);
static_assert(offsetof(CMasterm, iwtill) == 0x26CBC);
static_assert(offsetof(CMasterm, numtl) == 0x26FDC);
static_assert(offsetof(CMasterm, itpl) == 0x26FE0);
static_assert(offsetof(CMasterm, idoi) == 0x27300);
static_assert(offsetof(CMasterm, iipl) == 0x27620);
static_assert(offsetof(CMasterm, itoi) == 0x27940);
static_assert(offsetof(CMasterm, nappi) == 0x27C60);
static_assert(offsetof(CMasterm, ndairr) == 0x27C64);
static_assert(offsetof(CMasterm, irrtyp) == 0x27F84);
static_assert(offsetof(CMasterm, irrint) == 0x282A4);
static_assert(offsetof(CMasterm, nku) == 0x285C4);
static_assert(offsetof(CMasterm, nvdoi) == 0x288E4);
static_assert(offsetof(CMasterm, noirr) == 0x28C04);
static_assert(offsetof(CMasterm, nmad) == 0x28F24);
static_assert(offsetof(CMasterm, jdoi) == 0x29244);
static_assert(offsetof(CMasterm, jku) == 0x2D0C4);
static_assert(offsetof(CMasterm, jmad) == 0x30F44);
static_assert(offsetof(CMasterm, irigdb) == 0x34DC4);
static_assert(offsetof(CMasterm, irigmb) == 0x350E4);
static_assert(offsetof(CMasterm, irigyb) == 0x35404);
static_assert(offsetof(CMasterm, irigde) == 0x35724);
static_assert(offsetof(CMasterm, irigme) == 0x35A44);
static_assert(offsetof(CMasterm, irigye) == 0x35D64);
static_assert(offsetof(CMasterm, cropName) == 0x36084);
static_assert(offsetof(CMasterm, pad_361CE) == 0x361CE);
static_assert(offsetof(CMasterm, numthg) == 0x361D0);
static_assert(offsetof(CMasterm, thgoff) == 0x361D4);
static_assert(offsetof(CMasterm, thgdepth) == 0x37174);
static_assert(offsetof(CMasterm, plform) == 0x37944);
static_assert(offsetof(CMasterm, transplantMaterial) == 0x37C64);
static_assert(offsetof(CMasterm, sproutLength) == 0x37F84);
static_assert(offsetof(CMasterm, transplantAge) == 0x382A4);
static_assert(offsetof(CMasterm, emergenceDays) == 0x385C4);
static_assert(offsetof(CMasterm, harvestTypeIndex) == 0x388E4);
static_assert(offsetof(CMasterm, depletedepth) == 0x38C04);
static_assert(offsetof(CMasterm, wsi) == 0x38C08);
static_assert(offsetof(CMasterm, irrMaxFlag) == 0x38C30);
static_assert(offsetof(CMasterm, irrMaxCount) == 0x38C34);
static_assert(offsetof(CMasterm, irrMaxTable) == 0x38C38);
static_assert(offsetof(CMasterm, irrSettings) == 0x3A088);
static_assert(offsetof(CMasterm, irrMovingSumYears) == 0x3A098);
static_assert(offsetof(CMasterm, plantingSoilWater) == 0x3A09C);
static_assert(offsetof(CMasterm, plantingWindow) == 0x3A3BC);
static_assert(offsetof(CMasterm, cropCanopyParams) == 0x3A6DC);
static_assert(offsetof(CMasterm, Fertp) == 0x3A7A4);
static_assert(offsetof(CMasterm, reserved_3AAC4) == 0x3AAC4);
static_assert(offsetof(CMasterm, Mantpper) == 0x3B744);
static_assert(offsetof(CMasterm, Manweipper) == 0x3BA64);
static_assert(offsetof(CMasterm, Manweopper) == 0x3BD84);
static_assert(offsetof(CMasterm, Manwcper) == 0x3C0A4);
static_assert(offsetof(CMasterm, reserved_3C3C4) == 0x3C3C4);
static_assert(offsetof(CMasterm, cropPhosphorusParams) == 0x3CD24);
static_assert(offsetof(CMasterm, Mandecomp) == 0x3CE3C);
static_assert(offsetof(CMasterm, co2SeriesCount) == 0x3D15C);
static_assert(offsetof(CMasterm, co2SeriesYear) == 0x3D160);
static_assert(offsetof(CMasterm, co2SeriesValue) == 0x3D930);
static_assert(offsetof(CMasterm, cutCount) == 0x3E100);
static_assert(offsetof(CMasterm, cutDate) == 0x3E104);
static_assert(offsetof(CMasterm, cutTreatment) == 0x3F0A4);
static_assert(offsetof(CMasterm, cutResetVegetative) == 0x3F874);
static_assert(offsetof(CMasterm, reserved_40044) == 0x40044);
static_assert(offsetof(CMasterm, PManureMixCoeff) == 0x40FE4);
static_assert(offsetof(CMasterm, cutResidualBiomass) == 0x41304);
static_assert(offsetof(CMasterm, cutResidualHeight) == 0x41AD4);
static_assert(offsetof(CMasterm, cutLeavePercent) == 0x422A4);
static_assert(offsetof(CMasterm, xku2) == 0x42A74);
static_assert(offsetof(CMasterm, xmad2) == 0x468F4);
static_assert(offsetof(CMasterm, xmad3) == 0x4A774);
static_assert(offsetof(CMasterm, reserved_4E5F4) == 0x4E5F4);
static_assert(offsetof(CMasterm, irrTriggerOption) == 0x562F8);

#endif
