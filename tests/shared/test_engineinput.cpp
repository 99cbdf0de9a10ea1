/*
 * Checks how the scenario stores are turned into newout.dat and newint.dat. A Scenario is filled
 * in memory and saved to a temporary folder; WriteEngineInputFiles then gets only two folder
 * paths, reads the stores from the first and the comment templates qvdatcomments.dat and
 * qvinit.dat from the second, and writes both results into the first. The outputs are compared
 * whole with golden files and piecewise with worked values. Further tests cover input that must
 * stop the write, the exported library function and the templates in the data folder.
 */
#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/commenttemplate.h"
#include "shared/engineinputwriter.h"
#include "shared/fileio.h"
#include "shared/initialstatewriter.h"
#include "shared/notify.h"
#include "shared/recordutil.h"
#include "shared/store.h"
#include "shared/strformat.h"
#include "writer/writeoutnivor.h"

#include "notifycapture.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <limits>

#include <functional>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A small scenario that reaches every kind of section: three horizons (one
// with minimum hydraulic input), one pesticide, two crops, a planting, manure,
// fertilizer, pesticide and tillage applications with specific dates and
// offsets, a head-gate setting, four irrigation rules of different kinds and
// the monthly irrigation maximums; what-if percentages and shifts that cross
// a year end.
struct Scenario {
    // Tests change single fields through these pointers. A change has to come before Save to reach
    // WriteEngineInputFiles, which sees the folder and not these objects.
    std::unique_ptr<CMasterp> p = std::make_unique<CMasterp>();
    std::unique_ptr<CMasteri> i = std::make_unique<CMasteri>();
    std::unique_ptr<CMasterm> m = std::make_unique<CMasterm>();
    std::unique_ptr<CMasters> s = std::make_unique<CMasters>();

    Scenario()
    {
        CMasterp& P = *p;
        P.area = 1.5f;
        P.elev = 250;
        P.aspect = 0;
        P.xlat = 0.6981317f;
        P.slope = 0.0001f;
        P.longitude = -1.5707963f;
        P.climateZone = 3;
        P.co2 = 330;
        P.nhor = 3;
        const float depths[3] = {10, 30, 100};
        const char* names[3] = {"Ap", "Bt", "C"};
        for (int h = 0; h < 3; ++h) {
            P.horthk[h] = depths[h];
            SetRecordText(P.horizonName[h], names[h]);
            // The first value is the horizon's type flag. It is 0 here for all three, and the
            // second horizon is switched to 1 after the loop.
            const float pp[7] = {0, 2.65f, 1.4f, 0.47f, 0.4f, 0.4f, 0.2f};
            for (int k = 0; k < 7; ++k)
                P.soilpp[h][k] = pp[k];
            // The last three values are picked for their printed form: 12345.6 becomes
            // 1.23456E+04, 0 becomes 0.0 and 0.00005 becomes 5.000E-05.
            const float hp[13] = {11.15f, 0.22f, 2.66f, 1.32f, 0.027f, 0.463f, 0.2335f,
                                  0.2961f, 0.1164f, 11.15f, 12345.6f, 0, 0.00005f};
            for (int k = 0; k < 13; ++k)
                P.soilhp[h][k] = hp[k];
            // The first horizon has no clat of its own, so the file shows its soilhp value 1.32
            // instead; the other two print 0.8.
            P.clat[h] = h == 0 ? 0 : 0.8f;
            P.horizonCoef[h] = 0.002f;
            P.textureGroup[h] = 2;
            P.micp[h] = 0.1f;
            const float mac[6] = {0.01f, 0, 0.05f, 10, 10, 0.5f};
            for (int k = 0; k < 6; ++k)
                P.mcpor[h][k] = mac[k];
        }
        // The remaining hydraulic values stay in the store, yet the file must show 0.0 for them.
        // Only 1.32, 0.2335 and 0.2961 of this horizon get through.
        P.soilpp[1][0] = 1; // minimum input
        P.icrust = 0;
        P.crustk = 0.5f;
        P.irebot = 2;
        P.aef = 0.9f;
        P.rich_eps = 1e-6f;
        P.maxiter_rich = 2000;
        P.maxcycle_rich = 2;
        P.twl = 0.5f;
        // This value, hydgrad and methane lie far outside the range of plain decimals. Their
        // printed form is covered by the golden comparison alone.
        P.botflx = 123456789.0f;
        P.hydgrad = 2e7f;
        P.hmin = -15000;
        P.fieldCapacityHead = -333;
        P.wiltingHead = -15000;
        // Differs from 1 on purpose, since the writer is expected to put 1.0 whatever is stored
        // here.
        P.a = 0.5f;
        P.b = 0.25f;
        P.nmicp = 1;
        P.yesmac = 1;
        P.sfct = 0.5f;
        P.xpresf = 0.1f;
        P.effwr = 0.5f;
        P.effwc = 0.5f;
        P.a0 = 0.3f;
        P.soilResistance = 37;
        P.plasticProps[0] = 1;
        P.kcMax = 1;
        P.rm = 1;
        P.rcn = 40;
        P.residueCpRatio = 500;
        P.nadly = 1;
        P.nsdly = 2;
        P.narec = 3;
        P.nsrec = 4;
        P.worm = 0.1f;
        P.rainPh = 7;
        P.rac[9] = 3.14159265f;
        P.irrPh = 6.5f;
        P.rrc[0] = 0.001f;
        P.npest = 1;
        SetRecordText(P.pestName[0], "Atrazine");
        P.xmw[0] = 215.7f;
        P.ipanc[0] = 1;
        // Next to a dyield of 0 this code is expected in the file as -1, while the second pair, 5
        // with 0.5, is written as stored.
        P.ipcode[0] = 2;
        P.dyield[0] = 0;
        P.ipcode2[0] = 5;
        P.dyield2[0] = 0.5f;
        P.xkoc[0] = 100;
        P.catkoc[0] = 7;
        P.ankoc[0] = 8;
        P.halff[0] = 5;
        P.halfbd[0] = 60;
        P.r14 = 0.5f;
        P.r53 = 0.1f;
        P.rpop[2] = 1;
        P.methane = 1e-15f;
        P.adcayv[4] = 1;
        P.adeath[2] = 2;
        P.xkp[1] = 3;
        P.cn[0] = 8;
        P.cp[4] = 500;
        P.phosParams[5] = 25;

        CMasteri& I = *i;
        // Mode 0 writes the potentials (-333.0) and mode 1 the water contents (0.3), so both
        // arrays are filled with values that can be told apart.
        I.hydraulicStateMode = 0;
        I.resetInitialState = 3;
        for (int h = 0; h < 3; ++h) {
            I.initialSoilWaterPotential[h] = -333;
            I.initialWaterContent[h] = 0.3f;
            I.initialSoilTemperature[h] = 15;
            I.chemistryProfile[0][h] = 7;
            I.chemistryProfile[7][h] = 0.25f;
            I.waterAdjustmentFactor[h] = 0.2f;
            I.ionConcentrations[h][0] = 1;
            I.ionConcentrations[h][7] = 2;
            I.initialPools[h][0] = 100;
            I.initialPools[h][13] = 0.5f;
            I.initialPhosphorusPools[h][0] = 0;
            I.initialPhosphorusPools[h][1] = 0.25f;
            I.initialPhosphorusPools[h][2] = 12345.6f;
            I.initialPhosphorusPools[h][3] = 4;
            I.initialPestInSoil[h][0] = 0.01f;
        }
        I.chemistryFlags[0][0] = 1;
        I.chemistryFlags[0][1] = 2;
        I.initialPestOnResidue[0] = 1.5f;

        CMasterm& M = *m;
        // Counts such as npl, nappm and nappi tell how many entries of the parallel arrays are in
        // use; entry k of each array belongs to the same crop, application or rule.
        M.npl = 2;
        M.inxpl[0] = 7;
        M.inxpl[1] = 123;
        SetRecordText(M.cropName[0], "Corn");
        SetRecordText(M.cropName[1], "Winter wheat");
        for (int c = 0; c < 2; ++c) {
            M.cnup1[c] = 0.005f;
            M.rdx[c] = 1.2f;
            M.wsi[c] = 0.5f;
            M.cropCanopyParams[2][c] = -100;
            M.cropPhosphorusParams[6][c] = 1;
            M.cropPhosphorusParams[3][c] = 99; // not written
        }
        M.npgs = 1;
        M.npr[0] = 1;
        // Dates here are pairs of day of the year and year, while the file shows day, month and
        // year.
        M.pltday[0][0] = 120;
        M.pltday[0][1] = 2001;
        M.rowsp[0] = 76;
        M.layndx[0] = 5;
        M.plden[0] = 80000;
        M.transplantMaterial[0] = -99;
        M.emergenceDays[0] = -99;
        M.ihtype[0] = 3;
        M.hperc[0] = 0.5f;
        M.ihday[0][0] = 10;
        M.ihday[0][1] = 15;
        M.ihday[0][2] = 2001;
        M.stubht[0] = 10;
        M.hrveff[0] = 0.95f;
        M.iharv[0] = 3;
        M.plantingSoilWater[0] = 12;
        M.plantingWindow[0] = 14;

        M.nappm = 2;
        // Timing 5 is a specific date and timing 1 an offset in days, for which the year stays 0.
        // Both use day 3, so the shift of -5 gives 29 December 2000 for the first and a plain -2
        // for the second.
        const int manureTiming[2] = {5, 1};
        const int manureDate[2][2] = {{3, 2001}, {3, 0}};
        for (int a = 0; a < 2; ++a) {
            M.impl[a] = 1;
            M.iwmanr[a] = manureTiming[a];
            M.imoff[a][0] = manureDate[a][0];
            M.imoff[a][1] = manureDate[a][1];
            M.immeth[a] = 2;
            M.imtype[a] = 4;
            M.amnh4[a] = 100;
            M.amow[a] = 2000;
            M.ambed[a] = 10;
            M.cnmanr[a] = 20;
            M.Mantpper[a] = 30;
            M.Mandecomp[a] = 3;
        }
        M.nappf = 1;
        M.ifpl[0] = 1;
        M.iwfert[0] = 5;
        M.ifoff[0][0] = 360;
        M.ifoff[0][1] = 2000; // leap year: day 360 + 10 is 4 January 2001
        M.ifmeth[0] = 1;
        // These two amounts take different percentages: 100 at 50 % is 50.0 and 33.3 at 150 % is
        // 49.95.
        M.fno3in[0] = 100;
        M.fnh4in[0] = 33.3f;
        M.furein[0] = 0;
        M.ibmpap[0] = 1;
        M.spltst[0] = 0.25f;
        M.Fertp[0] = 12345.6f;
        M.istate = 12;
        M.ygoal = 180;
        M.isoyb = 1;
        M.bmptil = 15;
        M.napp = 2;
        for (int a = 0; a < 2; ++a) {
            M.ippl[a] = 1;
            M.iapp[a] = a; // pesticide 0 is no slot: the amount stays
            M.iwpest[a] = 2;
            M.ipoff[a][0] = 7;
            M.ipmeth[a] = 3;
            M.app[a] = 1.12f;
            M.pdr[a] = 0.01f;
        }
        M.iapp[1] = 1;
        M.numtl = 1;
        M.itpl[0] = 1;
        M.iwtill[0] = 5;
        // The shift of 3 days gives day 368, and 368 - 365 is 3 January 2002.
        M.itoff[0][0] = 365;
        M.itoff[0][1] = 2001;
        M.imp[0] = 3;
        M.udepth[0] = 15;
        M.tndx[0] = 0.6f;
        M.itl[0] = 1;
        M.PManureMixCoeff[0] = 0.2f;
        M.numthg = 1;
        M.thgoff[0][0] = 60;
        M.thgoff[0][1] = 2004; // leap year: 29 February
        M.thgdepth[0] = 90;

        M.nappi = 4;
        M.depletedepth = 30;
        M.irrMaxFlag = 1;
        M.irrSettings[1] = 100;
        M.irrSettings[2] = 15;
        M.irrMovingSumYears = 2;
        M.irrTriggerOption = 1;
        // One rule for each combination of timing and amount kind, so each rule fills a different
        // set of the arrays below. All four share the same begin and end dates, 30 December 2001
        // and 1 September 2002.
        const int timing[4] = {1, 2, 3, 6};
        const int amount[4] = {1, 2, 3, 6};
        for (int r = 0; r < 4; ++r) {
            M.iipl[r] = 1;
            M.irrtyp[r] = r + 1;
            M.itoi[r] = timing[r];
            M.idoi[r] = amount[r];
            M.irigdb[r] = 30;
            M.irigmb[r] = 12;
            M.irigyb[r] = 2001;
            M.irigde[r] = 1;
            M.irigme[r] = 9;
            M.irigye[r] = 2002;
            M.ndairr[r] = 3;
            M.doimax[r] = 50;
            M.rrate[r] = 0.5f;
        }
        // Both values change on the way out: the shift of 2 makes the interval 9, and 150 % makes
        // the amount 3.75.
        M.irrint[0] = 7;
        M.fdoi[0] = 2.5f;
        M.noirr[1] = 2;
        // Day 200 + 2 is 21 July. Day 364 + 2 is one past the end of 2001 and so becomes 1 January
        // 2002.
        M.jdoi[1][0][0] = 200;
        M.jdoi[1][0][1] = 2001;
        M.jdoi[1][1][0] = 364;
        M.jdoi[1][1][1] = 2001;
        M.nvdoi[1] = 2;
        // The amounts of a list are scaled one by one: 2 and 4 at 150 % are written as 3.0 and
        // 6.0.
        M.vdoi[1][0] = 2;
        M.vdoi[1][1] = 4;
        // Each entry pairs a day with a fraction. Neither is touched by the irrigation shift or
        // percentage: 10 with 0.5 is written just so.
        M.nmad[2] = 2;
        M.jmad[2][0] = 10;
        M.xmad[2][0] = 0.5f;
        M.jmad[2][1] = 60;
        M.xmad[2][1] = 0.4f;
        M.nku[2] = 1;
        M.jku[2][0] = 10;
        M.xku[2][0] = 0.9f;
        // This kind of rule carries three values per day in the first list and two in the second,
        // where the rule before it has one in each.
        M.nmad[3] = 1;
        M.jmad[3][0] = 5;
        M.xmad[3][0] = 0.5f;
        M.xmad2[3][0] = 0.6f;
        M.xmad3[3][0] = 0.7f;
        M.nku[3] = 1;
        M.jku[3][0] = 5;
        M.xku[3][0] = 0.9f;
        M.xku2[3][0] = 0.8f;
        M.irrMaxCount = 2;
        for (int row = 0; row < 2; ++row) {
            // Column 0 holds the year and columns 1 to 12 the months. The second row becomes 11 to
            // 22, so a swapped row or column shows up in the output.
            M.irrMaxTable[row][0] = 2001 + row;
            for (int mo = 1; mo < 13; ++mo)
                M.irrMaxTable[row][mo] = 10.0f * row + mo;
        }

        CMasters& S = *s;
        S.pctFertAmmonium = 150;
        S.pctFertNitrate = 50;
        S.pctFertUrea = 100;
        S.pctIrrigation = 150;
        S.pctManureBedding = 100;
        S.pctManureAmmonium = 50;
        S.pctManureWaste = 200;
        // Percentages are stored from index 0 but pesticide slots count from 1: slot 1 takes this
        // 200 % and 1.12 becomes 2.24.
        S.pctPesticide[0] = 200;
        S.pctPesticide[1] = 100;
        S.pctPesticide[2] = 100;
        // The shifts are in days. They are chosen so that the fertilizer, tillage, manure and some
        // irrigation dates cross a year end, where the day number has to be carried into another
        // year.
        S.shiftFertilizer = 10;
        S.shiftIrrigation = 2;
        S.shiftManure = -5;
        S.shiftPesticide = 0;
        S.shiftTillage = 3;
    }

    // A failed assertion leaves only this function. The calling test is marked as failed but runs
    // on with whatever was saved.
    void Save(const std::string& dir) const
    {
        ASSERT_TRUE(SaveStore(*p, dir).ok);
        ASSERT_TRUE(SaveStore(*i, dir).ok);
        ASSERT_TRUE(SaveStore(*m, dir).ok);
        ASSERT_TRUE(SaveStore(*s, dir).ok);
    }
};

std::string Fixture(const std::string& name)
{
    // A function that returns a value cannot use ASSERT, so a missing fixture is recorded as a
    // failure and the caller goes on with what was read.
    std::string bytes;
    EXPECT_TRUE(nivor::ReadFileBytes(TestDataPath("shared/" + name), bytes).ok) << name;
    return bytes;
}

// Compares with a golden file; NIVOR_UPDATE_GOLDEN=1 rewrites it instead.
void ExpectGolden(const std::string& text, const std::string& name)
{
    // Any value switches to rewriting, even 0, because only the presence of the variable is
    // tested. In that mode nothing is compared, so the new files have to be read through before
    // they are kept.
    if (std::getenv("NIVOR_UPDATE_GOLDEN")) {
        ASSERT_TRUE(nivor::WriteFileAtomic(TestDataPath("shared/" + name), text).ok);
        return;
    }
    EXPECT_EQ(text, Fixture(name)) << name;
}

// The scenario folder receives the stores and the results, the startup folder the templates. The
// fixtures are stored under the names the writer opens; tests replace them afterwards to provoke
// failures.
struct Folders {
    TempDir scenario;
    TempDir startup;
    Folders()
    {
        startup.write("qvdatcomments.dat", Fixture("engine_template.dat"));
        startup.write("qvinit.dat", Fixture("init_template.dat"));
    }
};

std::vector<std::string> Lines(const std::string& text) { return nivor::SplitLines(text); }

} // namespace

TEST(EngineInput, ScenarioMatchesTheGoldenFiles)
{
    // Has to be in place before the write, so that any notification sent during it is caught; a
    // successful write must send none.
    NotifyCapture capture;
    Folders f;
    Scenario sc;
    sc.Save(f.scenario.path());
    const EngineFileResult r = WriteEngineInputFiles(f.scenario.path(), f.startup.path());
    ASSERT_TRUE(r.ok) << r.message;
    ExpectGolden(f.scenario.read("newout.dat"), "newout_golden.dat");
    ExpectGolden(f.scenario.read("newint.dat"), "newint_golden.dat");
    EXPECT_TRUE(capture.messages.empty());
}

TEST(EngineInput, SectionsOfTheScenario)
{
    Folders f;
    Scenario sc;
    sc.Save(f.scenario.path());
    ASSERT_TRUE(WriteEngineInputFiles(f.scenario.path(), f.startup.path()).ok);
    const std::string text = f.scenario.read("newout.dat");
    // Each fragment keeps its exact spacing and line ends, so a match also proves the column
    // layout and the order of neighbouring values.
    const auto contains = [&text](const std::string& s) { return text.find(s) != std::string::npos; };

    // Layering of the 10/30/100 cm horizons: 25 layers ending at 100 cm.
    EXPECT_TRUE(contains("= section 3\n25\n1  1.0  1.0  \n2  2.0  1.0  \n3  4.0  3.0  \n"));
    EXPECT_TRUE(contains("25  100.0  0.0  \n= section 4"));
    // Minimum input horizon: only Ks and the two water contents; zero clat takes Ks.
    EXPECT_TRUE(contains("2  0.0  0.0  0.0  1.32  0.0  0.0  \n0.2335  0.2961  0.0  0.0  0.0  0.0  0.0  \n0.8  \n"));
    EXPECT_TRUE(contains("1.23456E+04  0.0  5.000E-05  \n1.32  \n"));
    // a is always written as 1.0.
    EXPECT_TRUE(contains("= section 8\n1  1.0  0.25  \n"));
    // Pesticide without a foliar daughter: process -1.
    EXPECT_TRUE(contains("215.7  0.0  1  -1  0.0  5  0.5  -1  0.0  -1  0.0  "));
    // Manure: specific date 3 January 2001 shifted by -5 days; offset 3 becomes -2.
    EXPECT_TRUE(contains("1  5  29  12  2000  2  4  50.0  4000.0  10.0  "));
    EXPECT_TRUE(contains("1  1  -2  2  4  "));
    // Fertilizer: 100 at 50 % and 33.3 at 150 %, each in the format of the scaled amount;
    // day 360 of 2000 + 10 is 4 January 2001.
    EXPECT_TRUE(contains("1  5  4  1  2001  1  50.0  49.95  0.0  1  0  0  0.25  0.0  1.23456E+04  \n"));
    // Tillage: 31 December 2001 + 3 days.
    EXPECT_TRUE(contains("1 5 3  1  2002  3  15.0  0.6  1  0.2  \n"));
    // Pesticide amounts: slot 1 doubled, no slot unchanged; timing 2 writes the offset only.
    EXPECT_TRUE(contains("1  0  2  7  3  1.12  0.01  \n1  1  2  7  3  2.24  0.01  \n"));
    // Head gate: fixed banner in place of the template's block, then 29 February 2004.
    EXPECT_TRUE(contains("T I L E H E A D G A T E"));
    // The template still has a title for section 33; its absence shows that the block was skipped
    // and not just followed by the banner.
    EXPECT_FALSE(contains("= section 33"));
    EXPECT_TRUE(contains("1\n29  2  2004  90\n"));
    // Irrigation: 30 December 2001 + 2 days; the timing and amount kinds; 2.5 at 150 %.
    EXPECT_TRUE(contains("1  1  1  1 1 1 2002 3 9 2002 3 50.0  0.5  \n9\n3.75  \n"));
    EXPECT_TRUE(contains("2\n21  7  2001\n1  1  2002\n2\n3.0  6.0  \n"));
    EXPECT_TRUE(contains("2\n 10  0.5   60  0.4  \n1\n 10  0.9  \n"));
    EXPECT_TRUE(contains("1\n 5  0.5  0.6  0.7  \n1\n 5  0.9  0.8  \n"));
    // Monthly maximums last.
    EXPECT_TRUE(contains("M O N T H L Y"));
    // The last element is the last row of the table, so the text's final line end adds no empty
    // line. Counting back, the row count 2 stands before the rows of 2001 and 2002.
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "2");
    EXPECT_EQ(lines.back(), " 2002 11.0  12.0  13.0  14.0  15.0  16.0  17.0  18.0  19.0  20.0  21.0  22.0  ");
}

// A what-if percentage must not round a small amount away: the format
// follows the amount written, not the one entered.
TEST(EngineInput, ScaledAmountsKeepTheirDigits)
{
    Folders f;
    Scenario sc;
    // 1.5 at 50 % is 0.75 and 1.0 at 1 % is 0.01. With the single decimal that 1.0 is printed
    // with, the second would turn into 0.0.
    sc.m->fno3in[0] = 1.5f;
    sc.m->fnh4in[0] = 1.0f;
    sc.s->pctFertNitrate = 50;
    sc.s->pctFertAmmonium = 1;
    sc.Save(f.scenario.path());
    ASSERT_TRUE(WriteEngineInputFiles(f.scenario.path(), f.startup.path()).ok);
    EXPECT_NE(f.scenario.read("newout.dat").find("2001  1  0.75  0.01  0.0  "), std::string::npos);
}

TEST(EngineInput, WithoutMonthlyMaximumsTheFileEndsAfterTheLastRule)
{
    Folders f;
    Scenario sc;
    // The three optional parts are switched off together. Without rules, section 34 shrinks to its
    // line of general settings and becomes the end of the file.
    sc.m->irrMaxFlag = 0;
    sc.m->nappi = 0;
    sc.m->numthg = 0;
    sc.Save(f.scenario.path());
    ASSERT_TRUE(WriteEngineInputFiles(f.scenario.path(), f.startup.path()).ok);
    const std::string text = f.scenario.read("newout.dat");
    EXPECT_EQ(text.find("M O N T H L Y"), std::string::npos);
    // The first 0 is the rule count, 30 the depletion depth and the next 0 the switched-off
    // maximums. 100.0 and 15.0 are irrSettings 1 and 2, and the final 2 and 1 are
    // irrMovingSumYears and irrTriggerOption.
    const std::string tail = "= section 34\n0  30  0  0.0  100.0  15.0  0.0  2  1  \n";
    // Without this check a shorter text would make the unsigned subtraction below wrap round, and
    // substr would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // The banner and a zero count are written without head-gate settings.
    EXPECT_NE(text.find("=" + std::string(72 - 1, '=') + "\n0\n= section 34"), std::string::npos);
}

TEST(EngineInput, BannersHaveFifteenLinesOf72Columns)
{
    for (const std::string& banner : {IrrigationMaxBanner(), TileHeadGateBanner()}) {
        const std::vector<std::string> lines = Lines(banner);
        ASSERT_EQ(lines.size(), 15u);
        for (int k : {0, 1, 2, 3, 4, 14})
            EXPECT_EQ(lines[k].size(), 72u) << k;
        EXPECT_EQ(lines[6], "=" + std::string(18, '\t') + "  ");
    }
}

TEST(EngineInput, InitialStateSections)
{
    Folders f;
    Scenario sc;
    sc.Save(f.scenario.path());
    ASSERT_TRUE(WriteEngineInputFiles(f.scenario.path(), f.startup.path()).ok);
    const std::string text = f.scenario.read("newint.dat");
    // Reset choice 3 is not the engine's: written as 0. Potentials in mode 0.
    EXPECT_EQ(text.find("= initial section 1\n0  0\n-333.0  15.0  \n"), 0u);
    EXPECT_NE(text.find("7.0   T  F  F 0.0  "), std::string::npos);
    EXPECT_NE(text.find("0.0  0.25  1.23456E+04  4.0  \n"), std::string::npos);
    // The amount on the residue comes first, followed by one line for each of the three horizons
    // with its amount in the soil.
    EXPECT_NE(text.find("= initial section 4\n1  0.00  1.5  \n0.01  \n0.01  \n0.01  \n"), std::string::npos);

    // From here the text is built straight from the object, so changing it after Save is enough.
    // The two numbers passed are the horizon count and the pesticide count.
    CMasteri& I = *sc.i;
    I.hydraulicStateMode = 1;
    // Choice 2 is kept as it is, in contrast to the 3 above that is written as 0.
    I.resetInitialState = 2;
    CommentTemplate tmpl(Lines(Fixture("init_template.dat")));
    std::string out;
    ASSERT_TRUE(BuildInitialStateText(I, 1, 0, tmpl, out).ok);
    EXPECT_EQ(out.find("= initial section 1\n1  2\n0.3  15.0  \n"), 0u);
    // No pesticides: section 4 empty, section 5 one empty line per horizon.
    const std::string tail = "= initial section 4\n\n";
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);

    // No horizons: the blocks are still copied in order.
    CommentTemplate tmpl0(Lines(Fixture("init_template.dat")));
    // Together with the new template this keeps the exact comparison independent of what the first
    // build left behind.
    out.clear();
    ASSERT_TRUE(BuildInitialStateText(I, 0, 0, tmpl0, out).ok);
    EXPECT_EQ(out, "= initial section 1\n1  2\n= initial section 2\n= initial section 3\n= initial section 4\n");
}

TEST(EngineInput, ShortTemplateStopsTheWriteAndKeepsTheOldFiles)
{
    Folders f;
    Scenario sc;
    sc.Save(f.scenario.path());
    // Existing content makes it visible whether a failed write touches the files; the whole text
    // must still be there afterwards.
    f.scenario.write("newout.dat", "old");
    f.scenario.write("newint.dat", "old");
    std::string shortTemplate = Fixture("engine_template.dat");
    // Cuts right before the title, so sections 1 to 19 are complete and section 20 is the first
    // one that cannot be found.
    shortTemplate = shortTemplate.substr(0, shortTemplate.find("= section 20"));
    f.startup.write("qvdatcomments.dat", shortTemplate);
    EngineFileResult r = WriteEngineInputFiles(f.scenario.path(), f.startup.path());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("section 20"), std::string::npos) << r.message;
    EXPECT_EQ(f.scenario.read("newout.dat"), "old");
    EXPECT_EQ(f.scenario.read("newint.dat"), "old");

    // The engine template is complete again, so the failure can only come from qvinit.dat, which
    // now ends after section 2.
    f.startup.write("qvdatcomments.dat", Fixture("engine_template.dat"));
    f.startup.write("qvinit.dat", "= initial section 1\nx\n= initial section 2\n");
    r = WriteEngineInputFiles(f.scenario.path(), f.startup.path());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("qvinit.dat"), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("section 3"), std::string::npos) << r.message;
    EXPECT_EQ(f.scenario.read("newint.dat"), "old");

    // Adds 1 for each file with "tmp" in its name. A stopped write must not leave a temporary file
    // in the user's folder.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(f.scenario.path()))
        entries += e.path().filename().string().find("tmp") != std::string::npos;
    EXPECT_EQ(entries, 0);
}

TEST(EngineInput, ValuesThatCannotBeWrittenStopTheWriteNamingTheField)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(Scenario&)> damage;
        const char* message;
    };
    // Each case spoils one value and expects a message that leads to it. Positions in messages
    // count from 1, so soilpp[1] is horizon 2. Irrigation rules count within their own page: index
    // 2 is the third rule stored but rule 1 of Root Zone Depletion. The largest int as a shift
    // overflows as soon as a positive day is added, which has to be reported and not wrapped into
    // some other date.
    const Case cases[] = {
        {"huge horizon flag", [](Scenario& sc) { sc.p->soilpp[1][0] = 1e35f; }, "the type flag of horizon 2"},
        {"no horizon flag", [nan](Scenario& sc) { sc.p->soilpp[0][0] = nan; }, "the type flag of horizon 1"},
        {"no year of a monthly maximum", [nan](Scenario& sc) { sc.m->irrMaxTable[1][0] = nan; },
         "the year of row 2 of the monthly irrigation maximums"},
        {"no monthly maximum", [nan](Scenario& sc) { sc.m->irrMaxTable[0][3] = nan; },
         "section 35 holds a value that is not a finite number"},
        {"manure shift beyond an int", [](Scenario& sc) { sc.s->shiftManure = 2147483647; },
         "the date of manure application 1 moved by the date shift"},
        // Rules are named by their page and their place on it, where the user can find them.
        {"irrigation shift beyond an int", [](Scenario& sc) { sc.s->shiftIrrigation = 2147483647; },
         "Irrigation, Fixed Intervals, rule 1: the begin date moved by the date shift"},
        {"year beyond the calendar", [](Scenario& sc) { sc.m->irigyb[0] = 99999999; },
         "Irrigation, Fixed Intervals, rule 1: the begin date moved by the date shift is not a date of the years "
         "1-9999"},
        {"rule without an end date", [](Scenario& sc) { sc.m->irigde[2] = sc.m->irigme[2] = sc.m->irigye[2] = 0; },
         "Irrigation, Root Zone Depletion, rule 1: the end date moved by the date shift is not a date"},
    };
    for (const Case& c : cases) {
        // New folders and a new scenario for each case, so that neither a damaged value nor a
        // result carries over to the next one.
        Folders f;
        Scenario sc;
        // Done before Save, so the bad value has to survive the store file to reach the writer.
        c.damage(sc);
        sc.Save(f.scenario.path());
        f.scenario.write("newout.dat", "old");
        const EngineFileResult r = WriteEngineInputFiles(f.scenario.path(), f.startup.path());
        EXPECT_FALSE(r.ok) << c.name;
        // rfind with position 0 matches only at the start, so this tests the beginning of the
        // message.
        EXPECT_EQ(r.message.rfind("\"newout.dat\" was not written: ", 0), 0u) << r.message;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.name << ": " << r.message;
        EXPECT_EQ(f.scenario.read("newout.dat"), "old") << c.name;
    }
}

TEST(EngineInput, MissingTemplatesAndStores)
{
    Folders f;
    Scenario sc;
    sc.Save(f.scenario.path());
    TempDir emptyStartup;
    EngineFileResult r = WriteEngineInputFiles(f.scenario.path(), emptyStartup.path());
    EXPECT_FALSE(r.ok);
    // The whole message is compared, including the capital O that the message for qvinit.dat does
    // not have.
    EXPECT_EQ(r.message, "Can't Open qvdatcomments.dat");
    EXPECT_FALSE(fs::exists(f.scenario.file("newout.dat")));

    // With the engine template supplied, the next obstacle is qvinit.dat.
    emptyStartup.write("qvdatcomments.dat", Fixture("engine_template.dat"));
    r = WriteEngineInputFiles(f.scenario.path(), emptyStartup.path());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Can't open qvinit.dat");

    TempDir noStores;
    // The templates are complete here, so the failure comes from the stores; the message names the
    // store file that could not be read.
    r = WriteEngineInputFiles(noStores.path(), f.startup.path());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("qvzzzz.000"), std::string::npos) << r.message;
    EXPECT_FALSE(fs::exists(noStores.file("newout.dat")));
}

namespace {
// The library takes a plain function pointer, which cannot carry a captured variable, so the
// messages are collected in a global.
std::vector<std::string> g_libraryMessages;
void CollectLibraryMessage(const char* text, const char* caption, int icon)
{
    g_libraryMessages.push_back(std::string(caption) + "|" + std::to_string(icon) + "|" + text);
}
} // namespace

TEST(EngineInput, LibraryExportReportsThroughItsResult)
{
    Folders f;
    Scenario sc;
    sc.Save(f.scenario.path());
    // The global outlives a single run of the test, so old entries are dropped first.
    g_libraryMessages.clear();
    write_out_NIVOR_SetMessageSink(CollectLibraryMessage);
    EXPECT_EQ(write_out_NIVOR(f.scenario.path().c_str(), f.startup.path().c_str(), "Scenario"), 1);
    // The exported function must produce the same bytes as the direct call, hence the same golden
    // file.
    EXPECT_EQ(f.scenario.read("newout.dat"), Fixture("newout_golden.dat"));
    EXPECT_TRUE(g_libraryMessages.empty());

    TempDir emptyStartup;
    // Failure is seen twice: as the return value 0 and as one message in the sink, joined here as
    // caption, icon number and text.
    EXPECT_EQ(write_out_NIVOR(f.scenario.path().c_str(), emptyStartup.path().c_str(), "Scenario"), 0);
    ASSERT_EQ(g_libraryMessages.size(), 1u);
    EXPECT_EQ(g_libraryMessages[0], "NIVOR2|3|Can't Open qvdatcomments.dat");
    // Unhooks the collector so that later tests do not add to its list.
    write_out_NIVOR_SetMessageSink(nullptr);
}

TEST(EngineInput, ShippedTemplatesHoldEveryBlockInOrder)
{
    Folders f;
    Scenario sc;
    sc.Save(f.scenario.path());
    // Replaces the small fixtures with the templates from the source tree, so a block lost while
    // editing those files is noticed here.
    for (const char* name : {"qvdatcomments.dat", "qvinit.dat"}) {
        std::string bytes;
        ASSERT_TRUE(nivor::ReadFileBytes(std::string(NIVOR_SOURCE_DIR) + "/data/" + name, bytes).ok) << name;
        f.startup.write(name, bytes);
    }
    const EngineFileResult r = WriteEngineInputFiles(f.scenario.path(), f.startup.path());
    ASSERT_TRUE(r.ok) << r.message;

    const std::string out = f.scenario.read("newout.dat");
    // Each search starts at the previous hit, so a title that is present but out of order is not
    // found either.
    size_t at = 0;
    for (int section = 1; section <= 34; ++section) {
        if (section == 33)
            continue; // replaced by the fixed banner
        // The number is padded to two places: section 1 looks for "= 1" with two spaces after it
        // and so cannot match "= 10".
        const std::string title = nivor::StrFormat("= %-2d ", section);
        const size_t found = out.find(title, at);
        ASSERT_NE(found, std::string::npos) << section;
        at = found;
    }
    EXPECT_EQ(out.find("= 33 "), std::string::npos);
    const std::string init = f.scenario.read("newint.dat");
    EXPECT_LT(init.find("= 1  WATER"), init.find("= 2  SOIL CHEMISTRY"));
    EXPECT_LT(init.find("= 3  ORGANIC"), init.find("= 4  PESTICIDE"));
    // The first -333.0 in the file must be the one in the written data line; the + 1 steps over
    // the line end in front of it.
    EXPECT_EQ(init.find("-333.0"), init.find("\n-333.0  15.0  \n") + 1); // sample data is not copied
}
