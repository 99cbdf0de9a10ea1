/*
 * Fixes the memory layout of one flat record, so that it can pass to and from a file as a single
 * run of bytes. From the cultivar coefficients on, a block is typically four int32 values as
 * header, then doubles, then one-byte marks, with filler where the next type needs alignment.
 * Cultivar arrays are indexed by crop, soil arrays by layer, and later blocks hold plain pairs or
 * lists. The asserts at the end tie the members to their offsets, so a change that moves one stops
 * the build instead of misreading saved files.
 */
#ifndef SHARED_DISTINPUTSETTINGS_H
#define SHARED_DISTINPUTSETTINGS_H

// The distributed-input settings of a scenario: run options, ranges and vary marks of the
// cultivar coefficients of up to five crops, of ten soil layers and of six water-movement
// parameters, and the use of user-supplied value sets. Stored raw as "qvzzzz.006"
// (6072 bytes): the record is the image byte for byte.
//
// Layout: int32, IEEE double (at offsets divisible by 8) and byte flags (0/1), little-endian.
// Crop c = 0..4 is the cultivar page's crop tab, layer i = 0..9 the scenario's horizon.
// Padding and reserved bytes are explicit members, zero in a new record and kept as loaded.
// Default construction gives the defaults (a constant expression).

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Member order is file order. Inserting, resizing or swapping members breaks files already saved,
// so new data has to take over reserved bytes without moving anything. The struct has no
// constructor, so CDistInputSettings{} fills it from the initialisers below, where {} means zero.
struct CDistInputSettings {
    // reserved: written with the defaults, copied, never read (so are anReserved2, the anGroup
    // block headers, anLayerMap, abReserved and the spare soil arrays)
    int32_t anReserved[10]{1, 4, 6, 3, 6, 3, 4, 1, 2, 1};
    int32_t anReserved2[3]{0, 3, 1};
    // crops of the cultivar page, 0..5
    int32_t nCrops{};
    // nutrient parameters take part in the templates (no page sets it)
    uint8_t bVaryNutrients{};
    // at least one soil-layer or water parameter is varied
    uint8_t bVaryLayers{};
    // any of bCustomBulkDensity, bCustomKsat, bCustom3Bar, bCustom15Bar
    uint8_t bCustomDistribution{};
    // Flags at 56, 57 and 58 leave byte 59 free; one filler byte brings the int32 header to 60, a
    // multiple of 4. Written out as a member, it is zeroed by its initialiser, which implicit
    // padding need not be.
    uint8_t pad59[1]{};
    // Four int32 values take 16 bytes, 60 to 75. They go into a new file as they stand, so editing
    // one changes the saved image even though nothing moves.
    int32_t anGroupRun[4]{2, 0, 0, 1};
    // processors for parallel cases: 2 all, 1 three quarters, 0 half
    int32_t nCpuShare{};
    // 1 normal, 0 log-normal (sampled between the 0.001 and 0.999 quantiles)
    int32_t nDistribution{};
    int32_t anGroupSampling[4]{0, 3, 1, 5};
    int32_t nParameterSets{100};
    int32_t nSeed{};
    // 0 random, 1 Latin hypercube
    int32_t nSamplingMethod{};
    // A byte and not a bool: a loaded file can hold any value from 0 to 255 here, which uint8_t
    // can represent, while reading a bool that holds anything but 0 or 1 is undefined.
    uint8_t bCustomSeed{};
    // keep each case's output files
    uint8_t bSaveCaseOutputs{1};
    uint8_t pad114[2]{};
    int32_t anGroupCrops[4]{0, 6, 2, 5};
    // per crop 0-4: model type 1..6; 0 = no cultivar chosen
    int32_t anCropModelType[5]{};
    // per crop: position of its cultivar among the listed crop entries
    int32_t anCultivarIndex[5]{};
    // Two arrays of five int32 run from 132 to 171, so crop c has its model type at 132 + 4c, its
    // list position at 152 + 4c and this mark at 172 + c; for c = 3 that is 144, 164 and 175.
    uint8_t abCropVaried[5]{};
    uint8_t pad177[3]{};
    int32_t anGroupP2[4]{0, 45, 15, 5};
    // Doubles need an offset divisible by 8. The header ends at 196, which is 24 * 8 + 4, so four
    // bytes go in and the arrays start at 200.
    uint8_t pad196[4]{};
    // cultivar coefficients per crop: adInit, adMin (+40), adMax (+80), abVary
    double adInitP2[5]{};
    // Five doubles are 40 bytes, so a crop's three values lie 40 bytes apart: crop 2 has its
    // initial value at 216, its minimum here at 256 and its maximum at 296.
    double adMinP2[5]{};
    double adMaxP2[5]{};
    uint8_t abVaryP2[5]{};
    uint8_t pad325[3]{};
    int32_t anGroupP1V[4]{0, 9, 3, 5};
    double adInitP1V[5]{};
    double adMinP1V[5]{};
    double adMaxP1V[5]{};
    // This triple starts 120 bytes after the P1V one, 344 + 3 * 40 = 464; the marks of both
    // coefficients come after both triples.
    double adInitP1D[5]{};
    double adMinP1D[5]{};
    double adMaxP1D[5]{};
    uint8_t abVaryP1V[5]{};
    uint8_t abVaryP1D[5]{};
    uint8_t pad594[2]{};
    int32_t anGroupGrowth[4]{0, 24, 8, 5};
    uint8_t pad612[4]{};
    // Fifteen coefficients follow as triples of 120 bytes. Counting from k = 0 for CSDL, the
    // initial value of crop c is at 616 + 120k + 8c, the minimum 40 further and the maximum 80
    // further. LFMAX is k = 7, so for crop 2 they are at 1472, 1512 and 1552.
    double adInitCSDL[5]{};
    double adMinCSDL[5]{};
    double adMaxCSDL[5]{};
    double adInitPPSEN[5]{};
    double adMinPPSEN[5]{};
    double adMaxPPSEN[5]{};
    double adInitEMFL[5]{};
    double adMinEMFL[5]{};
    double adMaxEMFL[5]{};
    double adInitFLSH[5]{};
    double adMinFLSH[5]{};
    double adMaxFLSH[5]{};
    double adInitFLSD[5]{};
    double adMinFLSD[5]{};
    double adMaxFLSD[5]{};
    double adInitSDPM[5]{};
    double adMinSDPM[5]{};
    double adMaxSDPM[5]{};
    double adInitFLLF[5]{};
    double adMinFLLF[5]{};
    double adMaxFLLF[5]{};
    double adInitLFMAX[5]{};
    double adMinLFMAX[5]{};
    double adMaxLFMAX[5]{};
    double adInitSLAVR[5]{};
    double adMinSLAVR[5]{};
    double adMaxSLAVR[5]{};
    double adInitSIZLF[5]{};
    double adMinSIZLF[5]{};
    double adMaxSIZLF[5]{};
    double adInitXFRT[5]{};
    double adMinXFRT[5]{};
    double adMaxXFRT[5]{};
    double adInitWTPSD[5]{};
    double adMinWTPSD[5]{};
    double adMaxWTPSD[5]{};
    double adInitSFDUR[5]{};
    double adMinSFDUR[5]{};
    double adMaxSFDUR[5]{};
    double adInitSDPDV[5]{};
    double adMinSDPDV[5]{};
    double adMaxSDPDV[5]{};
    double adInitPODUR[5]{};
    double adMinPODUR[5]{};
    double adMaxPODUR[5]{};
    // Marks keep the order of the triples, at 2416 + 5k + c, so LFMAX with k = 7 and crop 2 is at
    // 2453. Another order here would mark the wrong coefficient in saved files without changing
    // the total size.
    uint8_t abVaryCSDL[5]{};
    uint8_t abVaryPPSEN[5]{};
    uint8_t abVaryEMFL[5]{};
    uint8_t abVaryFLSH[5]{};
    uint8_t abVaryFLSD[5]{};
    uint8_t abVarySDPM[5]{};
    uint8_t abVaryFLLF[5]{};
    uint8_t abVaryLFMAX[5]{};
    uint8_t abVarySLAVR[5]{};
    uint8_t abVarySIZLF[5]{};
    uint8_t abVaryXFRT[5]{};
    uint8_t abVaryWTPSD[5]{};
    uint8_t abVarySFDUR[5]{};
    uint8_t abVarySDPDV[5]{};
    uint8_t abVaryPODUR[5]{};
    uint8_t pad2491[1]{};
    int32_t anGroupP2O[4]{0, 14, 0, 10};
    uint8_t pad2508[4]{};
    double adInitP2O[5]{};
    double adMinP2O[5]{};
    double adMaxP2O[5]{};
    double adInitP2R[5]{};
    double adMinP2R[5]{};
    double adMaxP2R[5]{};
    double adInitG4[5]{};
    double adMinG4[5]{};
    double adMaxG4[5]{};
    // note: P2R's marks come before P2O's
    uint8_t abVaryP2R[5]{};
    // The triples run P2O, P2R but the marks run P2R, P2O, so a loop that pairs mark k with triple
    // k is right for the growth block and wrong here. Crop 0 has its P2O values from 2512 and its
    // P2O mark at 2877.
    uint8_t abVaryP2O[5]{};
    uint8_t abVaryG4[5]{};
    uint8_t pad2887[1]{};
    int32_t anGroupP1[4]{4, 1, 11, 1};
    // Eight triples of 120 bytes, P1 to TC, with k = 0 to 7 and no filler before them because 2904
    // is 363 * 8. G2 is k = 4 and begins at 2904 + 480 = 3384.
    double adInitP1[5]{};
    double adMinP1[5]{};
    double adMaxP1[5]{};
    double adInitPHINT[5]{};
    double adMinPHINT[5]{};
    double adMaxPHINT[5]{};
    double adInitP5[5]{};
    double adMinP5[5]{};
    double adMaxP5[5]{};
    double adInitG1[5]{};
    double adMinG1[5]{};
    double adMaxG1[5]{};
    double adInitG2[5]{};
    double adMinG2[5]{};
    double adMaxG2[5]{};
    double adInitG3[5]{};
    double adMinG3[5]{};
    double adMaxG3[5]{};
    double adInitPD[5]{};
    double adMinPD[5]{};
    double adMaxPD[5]{};
    double adInitTC[5]{};
    double adMinTC[5]{};
    double adMaxTC[5]{};
    // Again in the order of the triples, at 3864 + 5k + c. The 40 marks end at 3903, and as 3904
    // is a multiple of 4 the soil header follows directly.
    uint8_t abVaryP1[5]{};
    uint8_t abVaryPHINT[5]{};
    uint8_t abVaryP5[5]{};
    uint8_t abVaryG1[5]{};
    uint8_t abVaryG2[5]{};
    uint8_t abVaryG3[5]{};
    uint8_t abVaryPD[5]{};
    uint8_t abVaryTC[5]{};
    int32_t anGroupSoil[4]{0, 12, 6, 1};
    // soil ranges per layer 0-9
    double adBulkDensityMin[10]{};
    // Soil ranges have no initial-value array, just a minimum and a maximum of ten doubles, 80
    // bytes apart: layer 3 has its bulk density limits at 3944 and 4024. Code that assumes the
    // cultivar pattern of three arrays would read the next property.
    double adBulkDensityMax[10]{};
    // Four arrays of 80 bytes keep 4080 to 4399 occupied. They can't be dropped, since adKsatMin
    // has to stay at 4400.
    double adSoilSpare1[10]{};
    double adSoilSpare2[10]{};
    double adSoilSpare3[10]{};
    double adSoilSpare4[10]{};
    double adKsatMin[10]{};
    double adKsatMax[10]{};
    double adLateralKsatMin[10]{};
    double adLateralKsatMax[10]{};
    // The 3 in the name means 1/3 bar, the value that anCustomSets[0] and bCustom3Bar refer to,
    // not 3 bar.
    double ad3BarMin[10]{};
    double ad3BarMax[10]{};
    double ad15BarMin[10]{};
    double ad15BarMax[10]{};
    int32_t anGroupLayerOptions[4]{0, 12, 6, 1};
    // 0 initial values, 1 Ksat = 509.4*(ws-fc33)^3.633, 2 Ksat = 764.5*(ws-fc33)^3.288
    int32_t nKsatOption{};
    // 0 initial values, 1 15 bar = d15BarPercent % of 1/3 bar, 2 one-parameter model
    int32_t nWaterCapOption{};
    // 1 initial values, 0 lateral Ksat = Ksat
    int32_t nLateralKsatOption{};
    // user-supplied value sets: [0] 1/3 bar, [1] 15 bar, [2] Ksat, [3] bulk density
    int32_t anCustomSets[4]{};
    uint8_t pad5084[4]{};
    // at least 1, below 100
    double d15BarPercent{50.0};
    // One mark stands for the whole property, while its limits are kept for ten layers; there is
    // no mark per layer. bVaryLayers near the start sums up these marks and abVaryWaterMove, so it
    // has to be brought up to date when one of them changes.
    uint8_t bVaryBulkDensity{};
    uint8_t bVaryA2{};
    uint8_t bVaryS2{};
    uint8_t bVaryKsat{};
    uint8_t bVaryLateralKsat{};
    uint8_t bVary3Bar{};
    uint8_t bVary15Bar{};
    // The four custom flags run bulk density, Ksat, 1/3 bar, 15 bar, but anCustomSets runs 1/3
    // bar, 15 bar, Ksat, bulk density, so one index can't serve both: this flag at 5103 goes with
    // anCustomSets[3] at 5080. bCustomDistribution repeats the four as a single flag and must
    // agree with them.
    uint8_t bCustomBulkDensity{};
    uint8_t bCustomKsat{};
    uint8_t bCustom3Bar{};
    uint8_t bCustom15Bar{};
    uint8_t pad5107[1]{};
    int32_t anGroupWaterMove[4]{0, 12, 6, 1};
    uint8_t pad5124[4]{};
    // water movement ranges (lower, upper) by template key: eli, expr, macden, macrad, chc, lhg
    double adRangeEli[2]{};
    // A pair is 16 bytes, index 0 the lower and 1 the upper limit. Pair k starts at 5128 + 16k and
    // has its mark at 5224 + k; chc with k = 4 is at 5192 and 5228. These values have no layer
    // index.
    double adRangeExpr[2]{};
    double adRangeMacden[2]{};
    double adRangeMacrad[2]{};
    double adRangeChc[2]{};
    double adRangeLhg[2]{};
    // in the order eli, expr, macden, macrad, chc, lhg
    uint8_t abVaryWaterMove[6]{};
    uint8_t pad5230[2]{};
    int32_t anGroupOmTransfer[4]{0, 10, 5, 1};
    // blocks without a page: only their vary marks are tested
    double adRangeOmTransfer[12]{};
    // stoi, ftof, ftoi, itos, itof, stof
    uint8_t abVaryOmTransfer[6]{};
    uint8_t pad5350[2]{};
    int32_t anGroupRates[4]{0, 4, 2, 1};
    // Twelve doubles for six marks, two to a mark; the 96 bytes end at 5463, and the marks take
    // 5464 to 5469.
    double adRangeRates[12]{};
    // nh3vol, nitri, nitfrn2o, denit, hurea, methane
    uint8_t abVaryRates[6]{};
    uint8_t pad5470[2]{};
    int32_t anGroupPools[4]{0, 14, 1, 3};
    double adRangePools[10]{};
    // srp, frp, fsh, ish, ssh
    uint8_t abVaryPools[5]{};
    uint8_t pad5573[3]{};
    int32_t anGroupDenitrification[4]{1, 0, 0, 10};
    double adRangeDenitrification[4]{};
    // efden1, efden2
    uint8_t abVaryDenitrification[2]{};
    uint8_t pad5626[2]{};
    int32_t anGroupPesticides[4]{0, 0, 7, 1};
    uint8_t pad5644[4]{};
    // The 42 doubles fill 336 bytes up to 5983, which is 14 numbers for each of the three marks
    // below. An index past 41 would land in those marks.
    double adRangePesticides[42]{};
    // parameters of pesticide 1, 2, 3 are varied
    uint8_t abVaryPesticide[3]{};
    // Alignment alone would take one byte here, to 5988; all 17 are needed because anLayerMap is
    // fixed at 6004.
    uint8_t pad5987[17]{};
    int32_t anLayerMap[10]{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    uint8_t pad6044[16]{};
    uint8_t abReserved[7]{};
    // abReserved ends at 6066. The doubles align the struct to 8, so its size must be a multiple
    // of 8, and 6072 is 759 * 8; naming the last five bytes keeps them zeroed and copied like the
    // rest.
    uint8_t pad6067[5]{};
};

// A number of its own and not sizeof, so a change of the struct can't quietly change the expected
// file size.
inline constexpr std::size_t kDistInputSettingsImageSize = 6072;
static_assert(sizeof(CDistInputSettings) == kDistInputSettingsImageSize);
// Trivially copyable is what makes reading and writing the record as raw bytes legal; standard
// layout is what makes offsetof below well defined. A std::string, a virtual function or a private
// member among public ones would fail this line.
static_assert(std::is_trivially_copyable_v<CDistInputSettings> && std::is_standard_layout_v<CDistInputSettings>);
// The size check alone would miss two equally large members trading places, such as nCpuShare and
// nDistribution, so named members are pinned one by one. Filler has no assert of its own: a wrong
// length shows up in the offset of the next member or, for the last one, in the total size.
static_assert(offsetof(CDistInputSettings, anReserved) == 0);
static_assert(offsetof(CDistInputSettings, anReserved2) == 40);
static_assert(offsetof(CDistInputSettings, nCrops) == 52);
static_assert(offsetof(CDistInputSettings, bVaryNutrients) == 56);
static_assert(offsetof(CDistInputSettings, bVaryLayers) == 57);
static_assert(offsetof(CDistInputSettings, bCustomDistribution) == 58);
static_assert(offsetof(CDistInputSettings, anGroupRun) == 60);
static_assert(offsetof(CDistInputSettings, nCpuShare) == 76);
static_assert(offsetof(CDistInputSettings, nDistribution) == 80);
static_assert(offsetof(CDistInputSettings, anGroupSampling) == 84);
static_assert(offsetof(CDistInputSettings, nParameterSets) == 100);
static_assert(offsetof(CDistInputSettings, nSeed) == 104);
static_assert(offsetof(CDistInputSettings, nSamplingMethod) == 108);
static_assert(offsetof(CDistInputSettings, bCustomSeed) == 112);
static_assert(offsetof(CDistInputSettings, bSaveCaseOutputs) == 113);
static_assert(offsetof(CDistInputSettings, anGroupCrops) == 116);
static_assert(offsetof(CDistInputSettings, anCropModelType) == 132);
static_assert(offsetof(CDistInputSettings, anCultivarIndex) == 152);
static_assert(offsetof(CDistInputSettings, abCropVaried) == 172);
static_assert(offsetof(CDistInputSettings, anGroupP2) == 180);
static_assert(offsetof(CDistInputSettings, adInitP2) == 200);
static_assert(offsetof(CDistInputSettings, adMinP2) == 240);
static_assert(offsetof(CDistInputSettings, adMaxP2) == 280);
static_assert(offsetof(CDistInputSettings, abVaryP2) == 320);
static_assert(offsetof(CDistInputSettings, anGroupP1V) == 328);
static_assert(offsetof(CDistInputSettings, adInitP1V) == 344);
static_assert(offsetof(CDistInputSettings, adMinP1V) == 384);
static_assert(offsetof(CDistInputSettings, adMaxP1V) == 424);
static_assert(offsetof(CDistInputSettings, adInitP1D) == 464);
static_assert(offsetof(CDistInputSettings, adMinP1D) == 504);
static_assert(offsetof(CDistInputSettings, adMaxP1D) == 544);
static_assert(offsetof(CDistInputSettings, abVaryP1V) == 584);
static_assert(offsetof(CDistInputSettings, abVaryP1D) == 589);
static_assert(offsetof(CDistInputSettings, anGroupGrowth) == 596);
static_assert(offsetof(CDistInputSettings, adInitCSDL) == 616);
static_assert(offsetof(CDistInputSettings, adMinCSDL) == 656);
static_assert(offsetof(CDistInputSettings, adMaxCSDL) == 696);
static_assert(offsetof(CDistInputSettings, adInitPPSEN) == 736);
static_assert(offsetof(CDistInputSettings, adMinPPSEN) == 776);
static_assert(offsetof(CDistInputSettings, adMaxPPSEN) == 816);
static_assert(offsetof(CDistInputSettings, adInitEMFL) == 856);
static_assert(offsetof(CDistInputSettings, adMinEMFL) == 896);
static_assert(offsetof(CDistInputSettings, adMaxEMFL) == 936);
static_assert(offsetof(CDistInputSettings, adInitFLSH) == 976);
static_assert(offsetof(CDistInputSettings, adMinFLSH) == 1016);
static_assert(offsetof(CDistInputSettings, adMaxFLSH) == 1056);
static_assert(offsetof(CDistInputSettings, adInitFLSD) == 1096);
static_assert(offsetof(CDistInputSettings, adMinFLSD) == 1136);
static_assert(offsetof(CDistInputSettings, adMaxFLSD) == 1176);
static_assert(offsetof(CDistInputSettings, adInitSDPM) == 1216);
static_assert(offsetof(CDistInputSettings, adMinSDPM) == 1256);
static_assert(offsetof(CDistInputSettings, adMaxSDPM) == 1296);
static_assert(offsetof(CDistInputSettings, adInitFLLF) == 1336);
static_assert(offsetof(CDistInputSettings, adMinFLLF) == 1376);
static_assert(offsetof(CDistInputSettings, adMaxFLLF) == 1416);
static_assert(offsetof(CDistInputSettings, adInitLFMAX) == 1456);
static_assert(offsetof(CDistInputSettings, adMinLFMAX) == 1496);
static_assert(offsetof(CDistInputSettings, adMaxLFMAX) == 1536);
static_assert(offsetof(CDistInputSettings, adInitSLAVR) == 1576);
static_assert(offsetof(CDistInputSettings, adMinSLAVR) == 1616);
static_assert(offsetof(CDistInputSettings, adMaxSLAVR) == 1656);
static_assert(offsetof(CDistInputSettings, adInitSIZLF) == 1696);
static_assert(offsetof(CDistInputSettings, adMinSIZLF) == 1736);
static_assert(offsetof(CDistInputSettings, adMaxSIZLF) == 1776);
static_assert(offsetof(CDistInputSettings, adInitXFRT) == 1816);
static_assert(offsetof(CDistInputSettings, adMinXFRT) == 1856);
static_assert(offsetof(CDistInputSettings, adMaxXFRT) == 1896);
static_assert(offsetof(CDistInputSettings, adInitWTPSD) == 1936);
static_assert(offsetof(CDistInputSettings, adMinWTPSD) == 1976);
static_assert(offsetof(CDistInputSettings, adMaxWTPSD) == 2016);
static_assert(offsetof(CDistInputSettings, adInitSFDUR) == 2056);
static_assert(offsetof(CDistInputSettings, adMinSFDUR) == 2096);
static_assert(offsetof(CDistInputSettings, adMaxSFDUR) == 2136);
static_assert(offsetof(CDistInputSettings, adInitSDPDV) == 2176);
static_assert(offsetof(CDistInputSettings, adMinSDPDV) == 2216);
static_assert(offsetof(CDistInputSettings, adMaxSDPDV) == 2256);
static_assert(offsetof(CDistInputSettings, adInitPODUR) == 2296);
static_assert(offsetof(CDistInputSettings, adMinPODUR) == 2336);
static_assert(offsetof(CDistInputSettings, adMaxPODUR) == 2376);
static_assert(offsetof(CDistInputSettings, abVaryCSDL) == 2416);
static_assert(offsetof(CDistInputSettings, abVaryPPSEN) == 2421);
static_assert(offsetof(CDistInputSettings, abVaryEMFL) == 2426);
static_assert(offsetof(CDistInputSettings, abVaryFLSH) == 2431);
static_assert(offsetof(CDistInputSettings, abVaryFLSD) == 2436);
static_assert(offsetof(CDistInputSettings, abVarySDPM) == 2441);
static_assert(offsetof(CDistInputSettings, abVaryFLLF) == 2446);
static_assert(offsetof(CDistInputSettings, abVaryLFMAX) == 2451);
static_assert(offsetof(CDistInputSettings, abVarySLAVR) == 2456);
static_assert(offsetof(CDistInputSettings, abVarySIZLF) == 2461);
static_assert(offsetof(CDistInputSettings, abVaryXFRT) == 2466);
static_assert(offsetof(CDistInputSettings, abVaryWTPSD) == 2471);
static_assert(offsetof(CDistInputSettings, abVarySFDUR) == 2476);
static_assert(offsetof(CDistInputSettings, abVarySDPDV) == 2481);
static_assert(offsetof(CDistInputSettings, abVaryPODUR) == 2486);
static_assert(offsetof(CDistInputSettings, anGroupP2O) == 2492);
static_assert(offsetof(CDistInputSettings, adInitP2O) == 2512);
static_assert(offsetof(CDistInputSettings, adMinP2O) == 2552);
static_assert(offsetof(CDistInputSettings, adMaxP2O) == 2592);
static_assert(offsetof(CDistInputSettings, adInitP2R) == 2632);
static_assert(offsetof(CDistInputSettings, adMinP2R) == 2672);
static_assert(offsetof(CDistInputSettings, adMaxP2R) == 2712);
static_assert(offsetof(CDistInputSettings, adInitG4) == 2752);
static_assert(offsetof(CDistInputSettings, adMinG4) == 2792);
static_assert(offsetof(CDistInputSettings, adMaxG4) == 2832);
// Pins the P2R marks before the P2O marks; both are five bytes long, so putting them in the order
// of the triples would be caught by this assert and the next one and by no other.
static_assert(offsetof(CDistInputSettings, abVaryP2R) == 2872);
static_assert(offsetof(CDistInputSettings, abVaryP2O) == 2877);
static_assert(offsetof(CDistInputSettings, abVaryG4) == 2882);
static_assert(offsetof(CDistInputSettings, anGroupP1) == 2888);
static_assert(offsetof(CDistInputSettings, adInitP1) == 2904);
static_assert(offsetof(CDistInputSettings, adMinP1) == 2944);
static_assert(offsetof(CDistInputSettings, adMaxP1) == 2984);
static_assert(offsetof(CDistInputSettings, adInitPHINT) == 3024);
static_assert(offsetof(CDistInputSettings, adMinPHINT) == 3064);
static_assert(offsetof(CDistInputSettings, adMaxPHINT) == 3104);
static_assert(offsetof(CDistInputSettings, adInitP5) == 3144);
static_assert(offsetof(CDistInputSettings, adMinP5) == 3184);
static_assert(offsetof(CDistInputSettings, adMaxP5) == 3224);
static_assert(offsetof(CDistInputSettings, adInitG1) == 3264);
static_assert(offsetof(CDistInputSettings, adMinG1) == 3304);
static_assert(offsetof(CDistInputSettings, adMaxG1) == 3344);
static_assert(offsetof(CDistInputSettings, adInitG2) == 3384);
static_assert(offsetof(CDistInputSettings, adMinG2) == 3424);
static_assert(offsetof(CDistInputSettings, adMaxG2) == 3464);
static_assert(offsetof(CDistInputSettings, adInitG3) == 3504);
static_assert(offsetof(CDistInputSettings, adMinG3) == 3544);
static_assert(offsetof(CDistInputSettings, adMaxG3) == 3584);
static_assert(offsetof(CDistInputSettings, adInitPD) == 3624);
static_assert(offsetof(CDistInputSettings, adMinPD) == 3664);
static_assert(offsetof(CDistInputSettings, adMaxPD) == 3704);
static_assert(offsetof(CDistInputSettings, adInitTC) == 3744);
static_assert(offsetof(CDistInputSettings, adMinTC) == 3784);
static_assert(offsetof(CDistInputSettings, adMaxTC) == 3824);
static_assert(offsetof(CDistInputSettings, abVaryP1) == 3864);
static_assert(offsetof(CDistInputSettings, abVaryPHINT) == 3869);
static_assert(offsetof(CDistInputSettings, abVaryP5) == 3874);
static_assert(offsetof(CDistInputSettings, abVaryG1) == 3879);
static_assert(offsetof(CDistInputSettings, abVaryG2) == 3884);
static_assert(offsetof(CDistInputSettings, abVaryG3) == 3889);
static_assert(offsetof(CDistInputSettings, abVaryPD) == 3894);
static_assert(offsetof(CDistInputSettings, abVaryTC) == 3899);
static_assert(offsetof(CDistInputSettings, anGroupSoil) == 3904);
static_assert(offsetof(CDistInputSettings, adBulkDensityMin) == 3920);
static_assert(offsetof(CDistInputSettings, adBulkDensityMax) == 4000);
static_assert(offsetof(CDistInputSettings, adSoilSpare1) == 4080);
static_assert(offsetof(CDistInputSettings, adSoilSpare2) == 4160);
static_assert(offsetof(CDistInputSettings, adSoilSpare3) == 4240);
static_assert(offsetof(CDistInputSettings, adSoilSpare4) == 4320);
static_assert(offsetof(CDistInputSettings, adKsatMin) == 4400);
static_assert(offsetof(CDistInputSettings, adKsatMax) == 4480);
static_assert(offsetof(CDistInputSettings, adLateralKsatMin) == 4560);
static_assert(offsetof(CDistInputSettings, adLateralKsatMax) == 4640);
static_assert(offsetof(CDistInputSettings, ad3BarMin) == 4720);
static_assert(offsetof(CDistInputSettings, ad3BarMax) == 4800);
static_assert(offsetof(CDistInputSettings, ad15BarMin) == 4880);
static_assert(offsetof(CDistInputSettings, ad15BarMax) == 4960);
static_assert(offsetof(CDistInputSettings, anGroupLayerOptions) == 5040);
static_assert(offsetof(CDistInputSettings, nKsatOption) == 5056);
static_assert(offsetof(CDistInputSettings, nWaterCapOption) == 5060);
static_assert(offsetof(CDistInputSettings, nLateralKsatOption) == 5064);
static_assert(offsetof(CDistInputSettings, anCustomSets) == 5068);
static_assert(offsetof(CDistInputSettings, d15BarPercent) == 5088);
static_assert(offsetof(CDistInputSettings, bVaryBulkDensity) == 5096);
static_assert(offsetof(CDistInputSettings, bVaryA2) == 5097);
static_assert(offsetof(CDistInputSettings, bVaryS2) == 5098);
static_assert(offsetof(CDistInputSettings, bVaryKsat) == 5099);
static_assert(offsetof(CDistInputSettings, bVaryLateralKsat) == 5100);
static_assert(offsetof(CDistInputSettings, bVary3Bar) == 5101);
static_assert(offsetof(CDistInputSettings, bVary15Bar) == 5102);
static_assert(offsetof(CDistInputSettings, bCustomBulkDensity) == 5103);
static_assert(offsetof(CDistInputSettings, bCustomKsat) == 5104);
static_assert(offsetof(CDistInputSettings, bCustom3Bar) == 5105);
static_assert(offsetof(CDistInputSettings, bCustom15Bar) == 5106);
static_assert(offsetof(CDistInputSettings, anGroupWaterMove) == 5108);
static_assert(offsetof(CDistInputSettings, adRangeEli) == 5128);
static_assert(offsetof(CDistInputSettings, adRangeExpr) == 5144);
static_assert(offsetof(CDistInputSettings, adRangeMacden) == 5160);
static_assert(offsetof(CDistInputSettings, adRangeMacrad) == 5176);
static_assert(offsetof(CDistInputSettings, adRangeChc) == 5192);
static_assert(offsetof(CDistInputSettings, adRangeLhg) == 5208);
static_assert(offsetof(CDistInputSettings, abVaryWaterMove) == 5224);
static_assert(offsetof(CDistInputSettings, anGroupOmTransfer) == 5232);
static_assert(offsetof(CDistInputSettings, adRangeOmTransfer) == 5248);
static_assert(offsetof(CDistInputSettings, abVaryOmTransfer) == 5344);
static_assert(offsetof(CDistInputSettings, anGroupRates) == 5352);
static_assert(offsetof(CDistInputSettings, adRangeRates) == 5368);
static_assert(offsetof(CDistInputSettings, abVaryRates) == 5464);
static_assert(offsetof(CDistInputSettings, anGroupPools) == 5472);
static_assert(offsetof(CDistInputSettings, adRangePools) == 5488);
static_assert(offsetof(CDistInputSettings, abVaryPools) == 5568);
static_assert(offsetof(CDistInputSettings, anGroupDenitrification) == 5576);
static_assert(offsetof(CDistInputSettings, adRangeDenitrification) == 5592);
static_assert(offsetof(CDistInputSettings, abVaryDenitrification) == 5624);
static_assert(offsetof(CDistInputSettings, anGroupPesticides) == 5628);
static_assert(offsetof(CDistInputSettings, adRangePesticides) == 5648);
static_assert(offsetof(CDistInputSettings, abVaryPesticide) == 5984);
static_assert(offsetof(CDistInputSettings, anLayerMap) == 6004);
// 6060 + 7 + 5 gives the 6072 of the size check, so the last filler is covered too.
static_assert(offsetof(CDistInputSettings, abReserved) == 6060);

#endif
