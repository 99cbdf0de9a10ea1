/*
 * Supplies one two-horizon test scenario in three matching forms: nutrient constants as file text,
 * a filled pair of records, and the wizard's answers. The numbers are typed out in each form
 * instead of being derived from one another, so text and records can be checked against
 * independent values. A number changed in one form has to be changed wherever the scenario repeats
 * it.
 */
#include "pool_fixture.h"

#include "shared/cmasteri.h"
#include "shared/cmasterp.h"

#include <cstring>

// Holds the same constants that FillTwoHorizons stores in p. The second section, for example, runs
// from o2lim 0.6 through denc 0.1 to the three rpop values 950, 9500 and 9500.
const char kTwoHorizonConstants[] =
    "= OM TRANSFORMATION DISTRIBUTION CONSTANTS\n"
    "0.3  0.6  0.6  0  0.7  0\n"
    "= MISC CONSTANTS\n"
    "0.6  0.267  0.01  0.133  0.1  950  9500  9500\n"
    "= REACTION RATE CONSTANT A VALUES\n"
    "8.187e-09  1e-09  1e-13  0.00025  \n"
    "= INDIVIDUAL OM DECAY A VALUES\n"
    "1.673e-07  8.14e-06  2.5e-07  5e-08  4.5e-10  \n"
    "= DEATH EQUATION A VALUES\n"
    "3.44e-11  3.628e-20  4.97e-13  \n"
    "= KP VALUES\n"
    "88.6  61  63.1  \n"
    "= C:N RATIOS\n"
    "8  80  8  10  11  0  8  8  8  \n";

void FillTwoHorizons(CMasterp& p, CMasteri& initial)
{
    // Clearing has to come first: it wipes whatever the caller had set, and the entries not
    // assigned below rely on being zero.
    std::memset(&p, 0, sizeof(CMasterp));
    std::memset(&initial, 0, sizeof(CMasteri));
    p.nhor = 2;
    p.horthk[0] = 25;
    // Depth of the lower boundary, not a thickness: the second horizon runs from 25 to 60 cm.
    p.horthk[1] = 60;
    p.soilpp[0][1] = 2.65f;
    p.soilpp[0][2] = 1.4f;
    p.soilpp[1][1] = 2.65f;
    p.soilpp[1][2] = 1.55f;
    // hb (cm), lambda, theta r, theta s, theta at 15000 cm, no linear segment.
    const float curves[2][5] = {{20, 0.3f, 0.05f, 0.45f, 0.12f}, {30, 0.25f, 0.08f, 0.4f, 0.15f}};
    // Entries 2, 3, 6 and 7 of each soilhp row stay zero from the memset.
    for (int i = 0; i < 2; ++i) {
        p.soilhp[i][0] = curves[i][0];
        p.soilhp[i][1] = curves[i][1];
        p.soilhp[i][4] = curves[i][2];
        p.soilhp[i][5] = curves[i][3];
        p.soilhp[i][8] = curves[i][4];
    }
    p.r14 = 0.3f;
    p.r23 = 0.6f;
    p.r34 = 0.6f;
    p.r45 = 0.7f;
    p.o2lim = 0.6f;
    p.effmax = 0.267f;
    p.effni = 0.01f;
    p.effden = 0.133f;
    p.denc = 0.1f;
    const float rpop[3] = {950, 9500, 9500};
    std::memcpy(p.rpop, rpop, sizeof rpop);
    p.adcay = 8.187e-09f;
    p.anit = 1e-09f;
    p.adenit = 1e-13f;
    p.aurea = 0.00025f;
    const float decay[5] = {1.673e-07f, 8.14e-06f, 2.5e-07f, 5e-08f, 4.5e-10f};
    std::memcpy(p.adcayv, decay, sizeof decay);
    const float death[3] = {3.44e-11f, 3.628e-20f, 4.97e-13f};
    std::memcpy(p.adeath, death, sizeof death);
    const float kp[3] = {88.6f, 61, 63.1f};
    std::memcpy(p.xkp, kp, sizeof kp);
    const float cn[9] = {8, 80, 8, 10, 11, 0, 8, 8, 8};
    std::memcpy(p.cn, cn, sizeof cn);
    const float top[14] = {50, 100, 200, 1500, 6000, 7, 1e5, 1e4, 1e4, 0, 10, 2, 5, 6};
    const float sub[14] = {10, 20, 100, 800, 4000, 7, 5e4, 5e3, 5e3, 0, 5, 1, 5, 6};
    std::memcpy(initial.initialPools[0], top, sizeof top);
    std::memcpy(initial.initialPools[1], sub, sizeof sub);
    initial.initialPhosphorusPools[0][0] = 12.5f;
    initial.initialPhosphorusPools[1][3] = 0.4f;
}

nivor::PoolEquilibriumAnswers TwoHorizonAnswers()
{
    nivor::PoolEquilibriumAnswers a;
    a.minAirTemperature = -5;
    a.maxAirTemperature = 25;
    a.hemisphere = 0;
    a.uptakeStartDay = 140;
    a.uptakeLength = 90;
    a.seasonalNUptake = 150;
    a.wetCycleIndex = 1;
    a.firstWetCyclePhase = 30;
    a.incorporatedResidueMass = 5000;
    a.incorporatedResidueCN = 60;
    a.tillageDay = 120;
    a.equilibriumYears = 10;
    a.layerRootFraction[0] = 0.7f;
    a.layerRootFraction[1] = 0.3f;
    // Saturated and wilting water repeat theta s and the 15000 cm value of the curves in
    // FillTwoHorizons, so both descriptions fit the same soil.
    a.layerSaturatedWater[0] = 0.45f;
    a.layerSaturatedWater[1] = 0.4f;
    a.layerWiltingWater[0] = 0.12f;
    a.layerWiltingWater[1] = 0.15f;
    return a;
}
