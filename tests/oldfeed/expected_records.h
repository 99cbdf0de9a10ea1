/*
 * Builds by hand the records that reading two legacy folders must produce, one function for each
 * record of each folder. The functions share no state and can be called in any order. Each starts
 * from a value-initialised record and assigns fields one by one, so a field left alone is expected
 * to keep its initial value. The values are those after the reader's corrections and date
 * conversions, and can therefore differ from the text in the files. Counts such as nhor or npest
 * say how many leading slots of the matching arrays are in use.
 */
#ifndef TESTS_OLDFEED_EXPECTED_RECORDS_H
#define TESTS_OLDFEED_EXPECTED_RECORDS_H

// The records the two hand-written legacy folders under
// tests/data/oldfeed/ must give, set value by value from the files.

#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/recordutil.h"

#include <cstring>
#include <memory>

// "keyword": two horizons, one pesticide (short value line), two crops,
// irrigation in the keyword layout.
inline CMasterp ExpectedKeywordP()
{
    // Whatever is not assigned below keeps its value from this initialisation, so deleting an
    // assignment changes the expected value instead of dropping the field from the expectation.
    CMasterp p{};
    p.area = 1.5f;
    p.elev = 250.0f;
    p.aspect = 0.1f;
    p.xlat = 0.7f;
    p.slope = 0.02f;
    p.longitude = 1.815142f;
    p.climateZone = 2;
    p.co2 = 330;
    // With two horizons, the arrays kept per horizon are filled at index 0 and 1 below.
    p.nhor = 2;
    p.horthk[0] = 30.0f;
    p.horthk[1] = 120.0f;
    p.nn = 3;
    SetRecordText(p.horizonName[0], "Topsoil loam");
    SetRecordText(p.horizonName[1], "Subsoil clay");
    const float pp0[7] = {1.0f, 2.65f, 1.4f, 0.47f, 0.40f, 0.40f, 0.20f};
    const float pp1[7] = {0.0f, 2.65f, 1.5f, 0.43f, 0.20f, 0.20f, 0.60f};
    // The size comes from the source array, so the row in the record must have room for seven
    // floats.
    std::memcpy(p.soilpp[0], pp0, sizeof pp0);
    std::memcpy(p.soilpp[1], pp1, sizeof pp1);
    // The fourth value is the saturated conductivity, which comes back in clat below. The sixth
    // and ninth values, 0.463 and 0.1164, are the inputs of the first micp value.
    const float hp0[13] = {11.15f, 0.22f, 2.66f, 1.32f, 0.027f, 0.463f, 0.30f, 0.0f, 0.1164f, 11.15f, 0.0f, 2.0f, 0.0f};
    const float hp1[13] = {37.3f, 0.131f, 2.393f, 0.06f, 0.09f, 0.475f, 0.0f, 0.35f, 0.2655f, 37.3f, 0, 0, 0};
    std::memcpy(p.soilhp[0], hp0, sizeof hp0);
    std::memcpy(p.soilhp[1], hp1, sizeof hp1);
    p.clat[0] = 1.32f; // 0 in the file: the saturated conductivity
    p.clat[1] = 0.06f;
    // Horizon 2 gives only the 1/10-bar water content.
    p.minInputWcAt10kPa[1] = 1;
    p.fullBcWcAt10kPa[1] = 1;
    p.textureGroup[0] = 1;
    // The two horizons show both sides of an upper limit of 1: 0.5 is kept as given, while 1.5
    // comes down to 1.
    p.horizonCoef[0] = 0.5f;
    p.textureGroup[1] = 2;
    p.horizonCoef[1] = 1.0f; // 1.5 in the file
    p.icrust = 1;
    p.crustk = 0.5f;
    p.irebot = 2;
    // The numeric folder gives 0.9 for this field, and that value is kept, so the replacement
    // concerns the zero.
    p.aef = 1.0f; // 0 in the file
    p.rich_eps = 1e-6f;
    p.maxiter_rich = 2000;
    p.maxcycle_rich = 2;
    p.twl = 0.8f;
    p.itbl = 0;
    p.botflx = 0.1f;
    p.idrain = 1;
    p.drdep = 100.0f;
    p.drspac = 1500.0f;
    p.drrad = 5.0f;
    p.iugflw = 1;
    p.hydgrad = 0.0f;
    p.hmin = -15000;
    p.fieldCapacityHead = -333.0f;
    p.wiltingHead = -15000;
    p.nmicp = 0;
    p.a = 1.0f; // 0.5 in the file
    p.b = 0.3f;
    // The ninth hydraulic value is divided by the sixth, which gives about 0.251 in place of the
    // 0.1 read. It is left as an expression in float so that rounding follows the calculation.
    p.micp[0] = 0.1164f / (0.463f * 1.0f); // 0.1 in the file
    // This horizon does not follow the calculation above: 0.2655 / 0.475 would give about 0.56,
    // but 0.25 is expected.
    p.micp[1] = 0.25f;
    p.yesmac = 1;
    p.sfct = 0.5f;
    p.effwr = 0.5f;
    p.effwc = 0.6f;
    const float mac0[6] = {0.01f, 0.1f, 0.05f, 10.0f, 10.0f, 0.5f}; // radius 0 in the file
    const float mac1[6] = {0.02f, 0.1f, 0.06f, 11.0f, 12.0f, 0.4f};
    std::memcpy(p.mcpor[0], mac0, sizeof mac0);
    std::memcpy(p.mcpor[1], mac1, sizeof mac1);
    p.a0 = 0.2f;
    p.aw = 0.15f;
    p.ac = 0.25f;
    p.ari = 0.3f;
    p.xw = 2.0f;
    p.fsun = 0.6f;
    p.coepan = 0.8f;
    p.ihourly = 1;
    p.iomber = 0;
    p.ipenflux = 1;
    p.soilResistance = 40;
    p.waterStressMethod = 2;
    p.plasticCover = 0.1f;
    const float em[5] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f};
    // Five values are copied, and anything in the record beyond them is left as it was
    // initialised.
    std::memcpy(p.plasticProps, em, sizeof em);
    // The line ends after the emissivities: albedo and transmissivity stay 0.
    p.petMethod = 0;
    p.kcInitial = 0.4f;
    p.kcMax = 1.0f;
    p.rm = 2.0f;
    p.resage = 10.0f;
    p.residueCoverFactor = 0.5f;
    p.hr = 5.0f;
    p.rcn = 40.0f;
    p.residueCpRatio = 500.0f;
    p.nadly = 10;
    p.nsdly = 20;
    p.narec = 30;
    p.nsrec = 40;
    p.worm = 0.005f;
    // A zero is replaced by the neutral value 7. The numeric folder's 5.5 shows that a given value
    // is kept.
    p.rainPh = 7.0f; // 0 in the file
    // Consecutive values 1 to 10 make a shifted or swapped element visible.
    for (int i = 0; i < 10; ++i)
        p.rac[i] = static_cast<float>(i + 1);
    p.irrPh = 6.5f;
    const float rrc[10] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    std::memcpy(p.rrc, rrc, sizeof rrc);
    // One pesticide means that only index 0 of the pesticide arrays is filled below.
    p.npest = 1;
    SetRecordText(p.pestName[0], "Atrazine");
    p.xmw[0] = 215.7f;
    p.xkh[0] = 2.5e-9f;
    p.ipanc[0] = 1;
    // The three codes without a daughter are -1 here, whereas the third pesticide of the numeric
    // folder expects 0. The two values must not be exchanged for each other.
    p.ipcode[0] = -1;
    p.ipcode2[0] = -1;
    p.ipcode3[0] = 8; // code 8 forms the soil-surface daughter
    p.ipcode4[0] = -1;
    // All four yields are 0.3, including those whose code is -1.
    p.dyield[0] = p.dyield2[0] = p.dyield3[0] = p.dyield4[0] = 0.3f;
    p.xkow[0] = 2.6f;
    p.pbind[0] = 0.0f;
    p.thetar[0] = 0.3f;
    p.tmpr[0] = 25.0f;
    p.ea[0] = 54.0f;
    p.en[0] = 54.0f;
    p.walkerb[0] = 0.7f;
    p.ipdep[0] = 1;
    p.vmax[0] = 10.0f;
    p.pcoeff[0] = 0.5f;
    p.ppower[0] = 0.6f;
    p.rcoeff[0] = 0.7f;
    p.rpower[0] = 0.8f;
    p.xpka[0] = 1.7f;
    p.xpkb[0] = 0.0f;
    p.freund[0] = 1.0f; // 0.9 in the file
    p.xkoc[0] = 100.0f;
    p.catkoc[0] = 500.0f;
    p.ankoc[0] = 50.0f;
    p.refph[0] = 7.5f;
    p.f[0] = 0.3f;
    // A rate below 1 is turned into a half-life as ln 2 divided by the rate: 0.693147 / 0.5 is
    // about 1.386. The numeric folder covers values that are not converted.
    p.rk2[0] = 0.693147181f / 0.5f; // a rate of 0.5 in the file
    p.rdif[0] = 0.01f;
    p.vaporPressure[0] = 1.0e-6f;
    // The fourteen half-lives run from 1 to 14, so a value stored in a neighbouring field cannot
    // pass unnoticed.
    p.halff[0] = 1;
    p.halffp[0] = 2;
    p.halffb[0] = 3;
    p.halfr[0] = 4;
    p.halfrp[0] = 5;
    p.halfrb[0] = 6;
    p.halfssa[0] = 7;
    p.halfssv[0] = 8;
    p.halfssp[0] = 9;
    p.halfssb[0] = 10;
    p.halfsa[0] = 11;
    p.halfsn[0] = 12;
    p.halfsb[0] = 13;
    p.halfbd[0] = 14;
    p.r14 = 0.1f;
    p.r23 = 0.2f;
    p.r34 = 0.3f;
    p.r43 = 0.4f;
    p.r45 = 0.5f;
    p.r53 = 0.6f;
    p.o2lim = 0.9f;
    p.effmax = 0.4f;
    p.effni = 0.2f;
    p.effden = 0.1f;
    p.denc = 1.0f;
    p.rpop[0] = 1e6f;
    p.rpop[1] = 2e6f;
    p.rpop[2] = 3e6f;
    p.adcay = 0.01f;
    p.anit = 0.02f;
    p.adenit = 0.03f;
    p.aurea = 0.04f;
    p.methane = 1.0e-15f;
    p.nitfrn2o = 0.0016f;
    for (int i = 0; i < 5; ++i)
        p.adcayv[i] = static_cast<float>(i + 1);
    p.adeath[0] = 0.1f;
    p.adeath[1] = 0.2f;
    p.adeath[2] = 0.3f;
    p.xkp[0] = 0.4f;
    p.xkp[1] = 0.5f;
    p.xkp[2] = 0.6f;
    // The nine values run from 8 to 16.
    for (int i = 0; i < 9; ++i)
        p.cn[i] = static_cast<float>(i + 8);
    const float cp[5] = {500.0f, 400.0f, 500.0f, 500.0f, 500.0f};
    std::memcpy(p.cp, cp, sizeof cp);
    const float phos[6] = {1.0f, 1.0f, 1.0f, 1.0f, 25.0f, 25.0f};
    std::memcpy(p.phosParams, phos, sizeof phos);
    return p;
}

// The record is created on the heap and the caller owns it. make_unique value-initialises it, so
// the rule for unassigned fields is the same as in the records returned by value.
inline std::unique_ptr<CMasterm> ExpectedKeywordM()
{
    auto m = std::make_unique<CMasterm>();
    // Two crops are in use, so the crop arrays are filled at index 0 and 1.
    m->npl = 2;
    m->inxpl[0] = 12;
    m->inxpl[1] = 15;
    SetRecordText(m->cropName[0], "maize");
    SetRecordText(m->cropName[1], "millet-prl pearl");
    const float c0[10] = {0.01f, 0.2f, 0.1f, 5.0f, 0.5f, 0.5f, 1.5f, 100.0f, 0.9f, 1.2f};
    const float c1[10] = {0.02f, 0.3f, 0.2f, 6.0f, 0.6f, 0.6f, 1.6f, 110.0f, 0.8f, 1.1f};
    // The pointers stand in the same order as the values in c0 and c1, and the two must be changed
    // together. For example, k = 3 puts 5.0 into clbase[0] and 6.0 into clbase[1].
    float* const fields[10] = {m->cnup1, m->alpha, m->convla, m->clbase, m->sla3,
                               m->sla4,  m->rdx,   m->rst,    m->sufndx, m->efflux};
    for (int k = 0; k < 10; ++k) {
        fields[k][0] = c0[k];
        fields[k][1] = c1[k];
    }
    m->wsi[1] = 0.0f; // 1.5 in the file
    const float canopy[5] = {2.0f, 8.0f, -150.0f, 6.0f, 90000.0f};
    // The parameter is the first index and the crop the second. Only the second crop gets canopy
    // values here, so the first keeps the initial ones.
    for (int r = 0; r < 5; ++r)
        m->cropCanopyParams[r][1] = canopy[r];
    // Both crops expect the same values. Row 3 is passed over on purpose of the expectation: it
    // keeps its initial value.
    for (int c = 0; c < 2; ++c) {
        m->cropPhosphorusParams[0][c] = 0.024f;
        m->cropPhosphorusParams[1][c] = 0.0008f;
        m->cropPhosphorusParams[2][c] = 0.016f;
        m->cropPhosphorusParams[4][c] = 10.0f;
    }
    // Two plantings follow, the first at index 0 and the second at index 1.
    m->npgs = 2;
    m->npr[0] = 1;
    // A planting date is kept as day of the year and year: 31 + 28 + 31 + 30 + 1 = 121.
    m->pltday[0][0] = 121; // 1 May 1995
    m->pltday[0][1] = 1995;
    m->rowsp[0] = 76.0f;
    m->layndx[0] = 5;
    m->plden[0] = 80000.0f;
    m->plform[0] = 0;
    // The first planting has -99 in its four optional values, in the float fields as well as the
    // integer ones. The second planting gives real values for the same fields.
    m->transplantMaterial[0] = -99.0f;
    m->emergenceDays[0] = -99;
    m->sproutLength[0] = -99.0f;
    m->transplantAge[0] = -99;
    m->ihtype[0] = 3;
    m->hstage[0] = 0.9f;
    m->ihch[0] = 6;
    m->hperc[0] = 0.5f;
    // Harvest dates are kept as day, month and year, unlike the planting dates. 20 January comes
    // before 1 May 1995, so the year moves on to 1996.
    m->ihday[0][0] = 20; // day 20 falls before the planting: next year
    m->ihday[0][1] = 1;
    m->ihday[0][2] = 1996;
    m->stubht[0] = 20.0f;
    m->hrveff[0] = 0.95f;
    m->iharv[0] = 3; // 1 in the file
    m->harvestTypeIndex[0] = 0;
    m->npr[1] = 2;
    // The leap day makes 30 April the same day number as 1 May of the year before: 31 + 29 + 31 +
    // 30 = 121.
    m->pltday[1][0] = 121; // 30 April 1996
    m->pltday[1][1] = 1996;
    m->rowsp[1] = 76.2f;
    m->layndx[1] = 4;
    m->plden[1] = 70000.0f;
    m->plform[1] = 1;
    m->transplantMaterial[1] = 250.5f;
    m->emergenceDays[1] = 10;
    m->sproutLength[1] = 3.5f;
    m->transplantAge[1] = 20;
    m->ihtype[1] = 3;
    m->hstage[1] = 0.0f;
    m->ihch[1] = 0;
    m->hperc[1] = 0.9f;
    // 15 October comes after the planting of 30 April, so the harvest stays in 1996.
    m->ihday[1][0] = 15;
    m->ihday[1][1] = 10;
    m->ihday[1][2] = 1996;
    m->stubht[1] = 10.0f;
    m->hrveff[1] = 0.9f;
    m->iharv[1] = 4;
    m->harvestTypeIndex[1] = 1;
    m->plantingSoilWater[1] = 50;
    m->plantingWindow[1] = 7;
    m->nappm = 1;
    m->impl[0] = 1;
    m->iwmanr[0] = 5;
    // The two-digit year is widened to 1996, and the day number is 31 + 3 = 34.
    m->imoff[0][0] = 34; // 3 February 96
    m->imoff[0][1] = 1996;
    m->immeth[0] = 2;
    m->imtype[0] = 1;
    m->amnh4[0] = 10.0f;
    m->amow[0] = 100.0f;
    m->ambed[0] = 50.0f;
    m->cnbed[0] = 25.0f;
    m->cnmanr[0] = 20.0f;
    m->fcmanr[0] = 0.4f;
    m->Mantpper[0] = 30.0f;
    m->Manweipper[0] = 3.0f;
    m->Manweopper[0] = 5.0f;
    m->Manwcper[0] = 40.0f;
    m->nappf = 1;
    m->ifpl[0] = 1;
    m->iwfert[0] = 1;
    // Timing code 5 goes with a real date in these records, as for the manure above. Entries with
    // code 1 or 2, like this one, carry 1990 in the year slot.
    m->ifoff[0][0] = 45;
    m->ifoff[0][1] = 1990;
    m->ifmeth[0] = 1;
    m->fno3in[0] = 10.0f;
    m->fnh4in[0] = 20.0f;
    m->furein[0] = 30.0f;
    m->ibmpap[0] = 1;
    m->ibmpmd[0] = 2;
    m->idsplt[0] = 3;
    m->spltst[0] = 0.5f;
    m->spltap[0] = 50.0f;
    m->istate = 5;
    m->ygoal = 150.0f;
    m->omadj = 1.0f;
    m->usamdp = 30.0f;
    m->isoyb = 1;
    m->umiscc = 10.0f;
    m->soyyld = 40.0f;
    m->fmc = 20.0f;
    m->ygsf = 1.2f;
    m->bmpirr = 2.5f;
    m->bmptil = 15.0f;
    m->napp = 2;
    m->ippl[0] = 1;
    m->iapp[0] = 1;
    m->iwpest[0] = 5;
    // 1996 is a leap year, so 1 May is day 122 here and not 121 as in 1995.
    m->ipoff[0][0] = 122; // 1 May 96
    m->ipoff[0][1] = 1996;
    m->ipmeth[0] = 1;
    m->app[0] = 2.0f;
    m->pdr[0] = 0.1f;
    m->ippl[1] = 1;
    m->iapp[1] = 1;
    m->iwpest[1] = 2;
    m->ipoff[1][0] = 10;
    m->ipoff[1][1] = 1990;
    m->ipmeth[1] = 3;
    m->app[1] = 1.5f;
    m->pdr[1] = 0.2f;
    m->numtl = 1;
    m->itpl[0] = 1;
    m->iwtill[0] = 5;
    // 31 + 28 + 31 + 15 = 105, with the year widened from 95.
    m->itoff[0][0] = 105; // 15 April 95
    m->itoff[0][1] = 1995;
    m->imp[0] = 3;
    m->udepth[0] = 10.0f;
    m->tndx[0] = 0.5f;
    m->itl[0] = 1;
    m->PManureMixCoeff[0] = 0.2f;
    m->numthg = 1;
    // The day number includes the leap day, 31 + 29 + 31 + 30 + 31 + 1 = 153, although the year
    // keeps its two digits.
    m->thgoff[0][0] = 153; // 1 June of the year 96, as the file gives it
    m->thgoff[0][1] = 96;
    m->thgdepth[0] = 30;
    m->nappi = 1;
    m->iipl[0] = 1;
    m->irrtyp[0] = 1; // "Sprinkler"
    m->itoi[0] = 2;
    m->idoi[0] = 3;
    // The irrigation period is kept as separate day, month and year fields, here from 1 May to 30
    // September 1995, and not as day numbers.
    m->irigdb[0] = 1;
    m->irigmb[0] = 5;
    m->irigyb[0] = 1995;
    m->irigde[0] = 30;
    m->irigme[0] = 9;
    m->irigye[0] = 1995;
    m->ndairr[0] = 3;
    m->doimax[0] = 2.5f;
    m->rrate[0] = 1.0f;
    // Two dates follow in jdoi, indexed by irrigation entry, then date, then day number or year.
    // 15 June is 151 + 15 = 166 in a year without a leap day.
    m->noirr[0] = 2;
    m->jdoi[0][0][0] = 166; // 15 June 95
    m->jdoi[0][0][1] = 1995;
    m->jdoi[0][1][0] = 182; // 1 July 1995
    m->jdoi[0][1][1] = 1995;
    // This counts the pairs that follow, where jku and xku at the same index belong together.
    m->nku[0] = 2;
    m->jku[0][0] = 50;
    m->xku[0][0] = 1.5f;
    m->jku[0][1] = 80;
    m->xku[0][1] = 2.0f;
    return m;
}

inline CMasteri ExpectedKeywordI()
{
    CMasteri i{};
    // Mode 0 goes with water potentials for each horizon. The numeric folder has mode 1 and fills
    // the water contents instead.
    i.hydraulicStateMode = 0;
    i.initialSoilWaterPotential[0] = -100.0f;
    i.initialSoilTemperature[0] = 12.5f;
    i.initialSoilWaterPotential[1] = -200.0f;
    i.initialSoilTemperature[1] = 11.0f;
    const float chem0[8] = {6.5f, 0.0003f, 12.0f, 0.6f, 0.05f, 0.2f, 0.05f, 0.1f};
    const float chem1[8] = {7.0f, 0.0004f, 14.0f, 0.5f, 0.1f, 0.2f, 0.1f, 0.1f};
    // The profile is indexed by column first and horizon second, so a horizon's values do not lie
    // next to each other and cannot be copied as one block.
    for (int c = 0; c < 8; ++c) {
        i.chemistryProfile[c][0] = chem0[c];
        i.chemistryProfile[c][1] = chem1[c];
    }
    // Here the horizon comes first and the flag second. Flags that were not set stay at their
    // initial value.
    i.chemistryFlags[0][0] = 1;
    i.chemistryFlags[0][2] = 1;
    i.chemistryFlags[1][2] = 1; // "F t T": a lower-case t is not set
    i.waterAdjustmentFactor[0] = 0.25f;
    i.waterAdjustmentFactor[1] = 0.3f;
    const float ions0[8] = {10, 2, 3, 4, 5, 6, 7, 8};
    const float ions1[8] = {11, 12, 13, 14, 15, 16, 17, 18};
    // The horizon is the first index here, so its eight values can be copied in one go.
    std::memcpy(i.ionConcentrations[0], ions0, sizeof ions0);
    std::memcpy(i.ionConcentrations[1], ions1, sizeof ions1);
    // The first horizon gets 1 to 14 and the second 21 to 34. The ranges do not overlap, so
    // mixed-up horizons show.
    for (int k = 0; k < 14; ++k) {
        i.initialPools[0][k] = static_cast<float>(k + 1);
        i.initialPools[1][k] = static_cast<float>(k + 21);
    }
    // The first horizon expects just the fourth pool, and its other three keep their initial
    // values. The second horizon fills all four.
    i.initialPhosphorusPools[0][3] = 4.0f;
    i.initialPhosphorusPools[1][0] = 1.5f;
    i.initialPhosphorusPools[1][1] = 2.5f;
    i.initialPhosphorusPools[1][2] = 3.5f;
    i.initialPhosphorusPools[1][3] = 4.0f;
    i.initialPestOnResidue[0] = 0.5f;
    // The soil amounts are indexed by horizon and then pesticide, so the single pesticide is in
    // column 0 of both rows.
    i.initialPestInSoil[0][0] = 0.01f;
    i.initialPestInSoil[1][0] = 0.02f;
    return i;
}

// "numeric": one horizon, three pesticides (long value lines), no crops,
// every optional value given, irrigation in the numeric layout with
// monthly limits.
inline CMasterp ExpectedNumericP()
{
    // One horizon is in use, so the horizon arrays are filled at index 0 and the later slots keep
    // their initial values.
    CMasterp p{};
    p.area = 2.0f;
    p.elev = 300.0f;
    p.aspect = 0.2f;
    p.xlat = 0.8f;
    p.slope = 0.03f;
    p.longitude = -1.5f;
    p.climateZone = 3;
    p.co2 = 400;
    p.nhor = 1;
    p.horthk[0] = 50.0f;
    p.nn = 0;
    // The name has 59 characters and is passed whole, so fitting it to the record is left to
    // SetRecordText.
    SetRecordText(p.horizonName[0], "Only horizon, with a name longer than thirty-two characters");
    const float pp[7] = {1.0f, 2.65f, 1.3f, 0.5f, 0.9f, 0.05f, 0.05f};
    std::memcpy(p.soilpp[0], pp, sizeof pp);
    const float hp[13] = {7.26f, 0.592f, 3.776f, 21.0f, 0.02f, 0.437f, 0.0633f,
                          0.1083f, 0.0245f, 7.26f, 0.1f, 0.2f, 0.3f};
    std::memcpy(p.soilhp[0], hp, sizeof hp);
    // This value is not zero and is kept, although the saturated conductivity in the fourth
    // hydraulic value is 21.
    p.clat[0] = 4.5f;
    p.textureGroup[0] = 2;
    p.horizonCoef[0] = 0.7f;
    p.icrust = 0;
    p.crustk = 0.0f;
    p.irebot = 1;
    p.aef = 0.9f;
    p.rich_eps = 1e-5f;
    p.maxiter_rich = 3000;
    p.maxcycle_rich = 3;
    p.twl = 0.5f;
    p.itbl = 1;
    p.botflx = 0.2f;
    // With idrain 0 the drain depth, spacing and radius are not assigned and keep their initial
    // values.
    p.idrain = 0;
    p.iugflw = 0;
    p.hydgrad = 0.01f;
    p.hmin = -10000;
    p.fieldCapacityHead = -330.0f;
    p.wiltingHead = -12000;
    p.nmicp = 1;
    p.a = 1.0f;
    p.b = 0.4f;
    // With nmicp 1 there is no calculation. The one used for the keyword folder would give 0.0245
    // / 0.437, about 0.056.
    p.micp[0] = 0.1f; // kept: the file gives known microporosities
    p.yesmac = 0;
    p.sfct = 0.3f;
    p.xpresf = 0.25f;
    p.effwr = 0.4f;
    p.effwc = 0.45f;
    const float mac[6] = {0.03f, 0.0f, 0.07f, 9.0f, 8.0f, 0.3f};
    std::memcpy(p.mcpor[0], mac, sizeof mac);
    p.a0 = 0.21f;
    p.aw = 0.16f;
    p.ac = 0.26f;
    p.ari = 0.31f;
    p.xw = 2.1f;
    p.fsun = 0.61f;
    p.coepan = 0.81f;
    p.ihourly = 0;
    p.iomber = 1;
    p.ipenflux = 0;
    p.soilResistance = 45;
    p.waterStressMethod = 1;
    p.plasticCover = 0.2f;
    const float em[5] = {0.95f, 0.85f, 0.75f, 0.65f, 0.55f};
    std::memcpy(p.plasticProps, em, sizeof em);
    p.petMethod = 2;
    p.kcInitial = 0.5f;
    p.kcMax = 1.2f;
    // These two values are held outside plasticProps. They are the ones that the keyword folder's
    // shorter line leaves at 0.
    p.plasticProp6 = 0.3f;
    p.plasticProp7 = 0.8f;
    p.rm = 3.0f;
    p.resage = 11.0f;
    p.residueCoverFactor = 0.6f;
    p.hr = 6.0f;
    p.rcn = 41.0f;
    // The three standing values are given in this folder and have no counterpart in the keyword
    // record.
    p.ressai = 0.5f;
    p.resstht = 20.0f;
    p.resstmass = 1.5f;
    p.residueCpRatio = 600.0f;
    p.nadly = 1;
    p.nsdly = 2;
    p.narec = 3;
    p.nsrec = 4;
    p.worm = 0.0004f; // 0 in the file
    p.rainPh = 5.5f;
    p.irrPh = 7.0f;
    for (int i = 0; i < 10; ++i) {
        p.rac[i] = 1.0f;
        p.rrc[i] = 2.0f;
    }
    p.npest = 3;
    SetRecordText(p.pestName[0], "Alachlor");
    SetRecordText(p.pestName[1], "Metolachlor");
    SetRecordText(p.pestName[2], "Daughter");
    const float xmw[3] = {269.8f, 283.8f, 100.0f};
    const float xkh[3] = {3.2e-8f, 9.0e-9f, 1.0e-9f};
    const int ipanc[3] = {1, 2, 3};
    // Each row belongs to one pesticide and holds its four codes. The third pesticide has zeros
    // for both codes and yields.
    const int codes[3][4] = {{2, 5, 8, 12}, {1, 4, 9, 11}, {0, 0, 0, 0}};
    const float yields[3][4] = {{0.1f, 0.2f, 0.3f, 0.4f}, {0.2f, 0.3f, 0.4f, 0.5f}, {0, 0, 0, 0}};
    const float xkow[3] = {3.0f, 3.1f, 1.0f};
    const float pbind[3] = {0.5f, 0.6f, 0.0f};
    // The last value shows that a zero is not treated as a rate: it stays 0 and is not used as a
    // divisor.
    const float rk2[3] = {2.0f, 1.0f, 0.0f}; // 1 and above are half-lives already
    // The formulas give each pesticide its own value in most fields, so data stored under the
    // wrong pesticide shows. For s = 2, tmpr is 22 and vmax is 7.
    for (int s = 0; s < 3; ++s) {
        const float fs = static_cast<float>(s);
        p.xmw[s] = xmw[s];
        p.xkh[s] = xkh[s];
        p.ipanc[s] = ipanc[s];
        p.ipcode[s] = codes[s][0];
        p.ipcode2[s] = codes[s][1];
        p.ipcode3[s] = codes[s][2];
        p.ipcode4[s] = codes[s][3];
        p.dyield[s] = yields[s][0];
        p.dyield2[s] = yields[s][1];
        p.dyield3[s] = yields[s][2];
        p.dyield4[s] = yields[s][3];
        p.xkow[s] = xkow[s];
        p.pbind[s] = pbind[s];
        p.thetar[s] = 0.25f + 0.01f * fs;
        p.tmpr[s] = 20.0f + fs;
        p.ea[s] = 50.0f + fs;
        p.en[s] = 50.0f + fs;
        p.walkerb[s] = 0.5f + 0.1f * fs;
        p.ipdep[s] = s == 1 ? 1 : 0;
        p.vmax[s] = 5.0f + fs;
        p.pcoeff[s] = 0.4f + 0.1f * fs;
        p.ppower[s] = 0.5f + 0.1f * fs;
        p.rcoeff[s] = 0.6f + 0.1f * fs;
        p.rpower[s] = 0.7f + 0.1f * fs;
        p.freund[s] = 1.0f;
        p.refph[s] = 7.0f;
        p.rk2[s] = rk2[s];
        p.vaporPressure[s] = 1.0e-6f;
        // The table holds pointers into the record, so writing through them sets the real fields.
        // All fourteen get the same number for one pesticide, 1, 2 or 3. This tests the pesticide
        // index, while the keyword record tests the field order.
        float* const halfLives[] = {p.halff,   p.halffp,  p.halffb,  p.halfr,   p.halfrp,
                                    p.halfrb,  p.halfssa, p.halfssv, p.halfssp, p.halfssb,
                                    p.halfsa,  p.halfsn,  p.halfsb,  p.halfbd};
        for (float* field : halfLives)
            field[s] = fs + 1.0f;
    }
    // The file's values, written out where a sum would not give the same float.
    p.thetar[1] = 0.26f;
    // These assignments must stay after the loop, which would otherwise overwrite them. Index 0
    // needs none, since adding zero leaves the constant exact.
    p.thetar[2] = 0.27f;
    p.walkerb[1] = 0.6f;
    p.walkerb[2] = 0.7f;
    p.pcoeff[1] = 0.5f;
    p.pcoeff[2] = 0.6f;
    p.ppower[1] = 0.6f;
    p.ppower[2] = 0.7f;
    p.rcoeff[1] = 0.7f;
    p.rcoeff[2] = 0.8f;
    p.rpower[1] = 0.8f;
    p.rpower[2] = 0.9f;
    p.xkoc[0] = 170.0f;
    p.xkoc[1] = 200.0f;
    p.xkoc[2] = 300.0f;
    p.r14 = 0.11f;
    p.r23 = 0.21f;
    p.r34 = 0.31f;
    p.r43 = 0.41f;
    p.r45 = 0.51f;
    p.r53 = 0.61f;
    p.o2lim = 0.8f;
    p.effmax = 0.3f;
    p.effni = 0.1f;
    p.effden = 0.2f;
    p.denc = 2.0f;
    p.rpop[0] = 4e6f;
    p.rpop[1] = 5e6f;
    p.rpop[2] = 6e6f;
    p.adcay = 0.05f;
    p.anit = 0.06f;
    p.adenit = 0.07f;
    p.aurea = 0.08f;
    p.methane = 1e-14f;
    p.nitfrn2o = 0.002f;
    for (int i = 0; i < 5; ++i)
        p.adcayv[i] = static_cast<float>(i + 6);
    p.adeath[0] = 0.4f;
    p.adeath[1] = 0.5f;
    p.adeath[2] = 0.6f;
    p.xkp[0] = 0.7f;
    p.xkp[1] = 0.8f;
    p.xkp[2] = 0.9f;
    for (int i = 0; i < 9; ++i)
        p.cn[i] = static_cast<float>(i + 8);
    const float cp[5] = {510.0f, 410.0f, 520.0f, 530.0f, 540.0f};
    std::memcpy(p.cp, cp, sizeof cp);
    const float phos[6] = {1.1f, 1.2f, 1.3f, 1.4f, 26.0f, 27.0f};
    std::memcpy(p.phosParams, phos, sizeof phos);
    return p;
}

inline std::unique_ptr<CMasterm> ExpectedNumericM()
{
    // There are no crops or plantings in this folder, so those counts and arrays are not assigned.
    auto m = std::make_unique<CMasterm>();
    m->nappf = 1;
    m->ifpl[0] = 1;
    m->iwfert[0] = 5;
    // 31 + 28 + 2 = 61, the day number of 2 March in a year without a leap day.
    m->ifoff[0][0] = 61; // 2 March 1997
    m->ifoff[0][1] = 1997;
    m->ifmeth[0] = 2;
    m->fno3in[0] = 1.0f;
    m->fnh4in[0] = 2.0f;
    m->furein[0] = 3.0f;
    m->ibmpap[0] = 4;
    m->ibmpmd[0] = 5;
    m->idsplt[0] = 6;
    m->spltst[0] = 0.1f;
    m->spltap[0] = 20.0f;
    m->Fertp[0] = 3.5f;
    m->istate = 1;
    m->ygoal = 100.0f;
    m->omadj = 0.9f;
    m->usamdp = 20.0f;
    m->isoyb = 0;
    m->umiscc = 5.0f;
    m->soyyld = 30.0f;
    m->fmc = 10.0f;
    m->ygsf = 1.1f;
    m->bmpirr = 2.0f;
    m->bmptil = 10.0f;
    m->napp = 1;
    m->ippl[0] = 1;
    m->iapp[0] = 2;
    m->iwpest[0] = 1;
    m->ipoff[0][0] = 30;
    m->ipoff[0][1] = 1990;
    m->ipmeth[0] = 1;
    m->app[0] = 1.0f;
    m->pdr[0] = 0.05f;
    // Two irrigation entries follow. They use different lists, and each list has its own count.
    m->nappi = 2;
    m->depletedepth = 50;
    m->irrMaxFlag = 1;
    m->irrSettings[0] = 10.0f;
    m->irrSettings[1] = 100.0f;
    m->irrSettings[2] = 20.0f;
    m->irrSettings[3] = 100000.0f;
    m->irrMovingSumYears = 5;
    m->irrTriggerOption = 2;
    m->iipl[0] = 1;
    m->irrtyp[0] = 1;
    m->itoi[0] = 4;
    m->idoi[0] = 2;
    m->irigdb[0] = 1;
    m->irigmb[0] = 5;
    m->irigyb[0] = 1995;
    m->irigde[0] = 30;
    m->irigme[0] = 9;
    m->irigye[0] = 1995;
    m->ndairr[0] = 3;
    m->doimax[0] = 3.0f;
    m->rrate[0] = 1.2f;
    // The count gives the number of jmad and xmad pairs, and nvdoi below does the same for the
    // amounts in vdoi.
    m->nmad[0] = 2;
    m->jmad[0][0] = 10;
    m->xmad[0][0] = 0.5f;
    m->jmad[0][1] = 20;
    m->xmad[0][1] = 0.6f;
    m->nvdoi[0] = 3;
    m->vdoi[0][0] = 1.0f;
    m->vdoi[0][1] = 2.0f;
    m->vdoi[0][2] = 3.0f;
    m->iipl[1] = 1;
    m->irrtyp[1] = 4;
    m->itoi[1] = 6;
    m->idoi[1] = 6;
    m->irigdb[1] = 1;
    m->irigmb[1] = 6;
    m->irigyb[1] = 95; // no two-digit year rule here
    m->irigde[1] = 31;
    m->irigme[1] = 8;
    m->irigye[1] = 95;
    m->ndairr[1] = 2;
    m->doimax[1] = 4.0f;
    m->rrate[1] = 0.8f;
    // The count stays at 1 although index 1 is filled as well: the extra pairs are not counted.
    // Their real values go to xmad2 and xmad3, while they share one integer slot, where 3 is what
    // remains.
    m->nmad[1] = 1;
    m->jmad[1][0] = 5;
    m->xmad[1][0] = 0.7f;
    m->jmad[1][1] = 3; // the second extra pair replaces the first's integer
    m->xmad2[1][1] = 0.8f;
    m->xmad3[1][1] = 0.9f;
    // One extra pair works the same way here: 200 goes to index 1 of jku and 1.2 to xku2, with the
    // count left at 1.
    m->nku[1] = 1;
    m->jku[1][0] = 100;
    m->xku[1][0] = 1.1f;
    m->jku[1][1] = 200;
    m->xku2[1][1] = 1.2f;
    m->irrMaxCount = 2;
    // Column 0 holds the year and columns 1 to 12 the monthly limits. The first row runs from 1 to
    // 12 and the second from 2 to 13, so shifted months or swapped rows show.
    for (int k = 0; k < 13; ++k) {
        m->irrMaxTable[0][k] = k == 0 ? 1995.0f : static_cast<float>(k);
        m->irrMaxTable[1][k] = k == 0 ? 1996.0f : static_cast<float>(k + 1);
    }
    return m;
}

inline CMasteri ExpectedNumericI()
{
    CMasteri i{};
    // Mode 1 goes with a water content, so the water potential is left at its initial value.
    i.hydraulicStateMode = 1;
    i.resetInitialState = 2;
    i.initialWaterContent[0] = 0.30f;
    i.initialSoilTemperature[0] = 15.0f;
    const float chem[8] = {7.2f, 0.0002f, 10.0f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f};
    // With a single horizon only column 0 of the profile is filled.
    for (int c = 0; c < 8; ++c)
        i.chemistryProfile[c][0] = chem[c];
    i.waterAdjustmentFactor[0] = 0.3f;
    for (int k = 0; k < 8; ++k)
        i.ionConcentrations[0][k] = static_cast<float>(k + 1);
    for (int k = 0; k < 14; ++k)
        i.initialPools[0][k] = static_cast<float>(k + 1);
    i.initialPhosphorusPools[0][0] = 0.1f;
    i.initialPhosphorusPools[0][1] = 0.2f;
    i.initialPhosphorusPools[0][2] = 0.3f;
    i.initialPhosphorusPools[0][3] = 5.0f;
    // Each amount goes to the slot its line's pesticide number names.
    i.initialPestOnResidue[0] = 0.5f;
    i.initialPestOnResidue[1] = 0.6f;
    i.initialPestOnResidue[2] = 0.7f;
    // All three amounts lie in row 0, the only horizon, with one column for each pesticide.
    i.initialPestInSoil[0][0] = 0.1f;
    i.initialPestInSoil[0][1] = 0.2f;
    i.initialPestInSoil[0][2] = 0.3f;
    return i;
}

#endif
