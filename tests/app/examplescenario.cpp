/*
 * Generates a complete scenario folder and its weather files from constants, so the same arguments
 * give the same input data. WriteScenario has BuildRecords fill five records in memory, saves them
 * with two default settings records, then writes the text files that go with them. WriteWeather is
 * independent of the records; the two meet only in the file names built from kWeatherBase and in
 * kYear. Both writers stop at the first failure they find, put its text in message and leave on
 * disk what was written before it.
 */
#include "examplescenario.h"

#include "app/ipnames.h"
#include "app/scenariofile.h"
#include "input/nutrientparams.h"
#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmastero.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/dates.h"
#include "shared/distinputsettings.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/numericallayers.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/soilproperties.h"
#include "shared/store.h"
#include "shared/strformat.h"
#include "weather/metfile.h"

#include <cmath>
#include <cstring>
#include <memory>

using namespace nivor;

namespace example {

namespace {

// Degrees to radians, pi / 180; latitude and longitude are stored in radians, so 40 degrees
// becomes about 0.698.
constexpr float kRad = 0.017453292f;

// Fills a fixed-size character field. The whole field is zeroed first and at most size - 1 bytes
// are copied, so the text always ends in a null and no old bytes remain to reach a saved record.
// Longer text is cut without notice, and size must be at least 1.
void setText(char* dest, std::size_t size, const std::string& text)
{
    std::memset(dest, 0, size);
    std::strncpy(dest, text.c_str(), size - 1);
}

// Daily rain (mm) of the example year: a shower every sixth day, heavier in summer.
float rainOn(int doy)
{
    if (doy % 6 != 0)
        return 0.0f;
    // Half a sine wave over the year on top of a 4 mm base: day 6 gives about 4.5 mm, day 180
    // about 14.0 mm. Dividing by 366 keeps the sine positive through day 365, so no shower falls
    // below the base.
    return 4.0f + 10.0f * std::sin(3.14159265f * static_cast<float>(doy) / 366.0f);
}

} // namespace

// Resets each record before filling it, so nothing the caller left in them survives. The order
// matters: the site record comes first because the initial water contents are computed from its
// finished hydraulic parameters. Nothing is written to disk here; metDir only goes into the stored
// weather paths.
void BuildRecords(CMasterp& p, CMasteri& i, CMasterm& m, CMastero& o, CMasters& s, const std::string& metDir,
                  const std::string& description)
{
    // --- Site and soil: a loam of three horizons -------------------------------
    p = CMasterp{};
    p.area = 1.0f;
    p.xlat = 40.0f * kRad;
    p.longitude = -90.0f * kRad;
    p.elev = 300.0f;
    p.slope = 0.01f;
    // The horizon count, the arrays below and the loops that run to a literal 3, here and in the
    // initial state, have to change together.
    p.nhor = 3;
    const float bottom[3] = {20.0f, 60.0f, 120.0f};
    const float bulk[3] = {1.35f, 1.45f, 1.50f};
    // Sand, silt and clay are fractions that add up to 1 in each horizon, for example 0.38 + 0.40
    // + 0.22 in the second.
    const float sand[3] = {0.40f, 0.38f, 0.42f};
    const float silt[3] = {0.40f, 0.40f, 0.38f};
    const float clay[3] = {0.20f, 0.22f, 0.20f};
    const float ksat[3] = {1.3f, 1.0f, 0.8f};
    const float fc33[3] = {0.28f, 0.29f, 0.27f};
    for (int h = 0; h < 3; ++h) {
        p.horthk[h] = bottom[h];
        p.soilpp[h][0] = 1.0f; // minimum input: estimated from texture and the 1/3-bar point
        p.soilpp[h][1] = 2.65f;
        p.soilpp[h][2] = bulk[h];
        // Porosity from bulk and particle density: 1 - 1.35 / 2.65 gives about 0.491 in the top
        // horizon. The 2.65 must match the particle density stored two lines up.
        p.soilpp[h][3] = 1.0f - bulk[h] / 2.65f;
        p.soilpp[h][4] = sand[h];
        p.soilpp[h][5] = silt[h];
        p.soilpp[h][6] = clay[h];
        p.soilhp[h][3] = ksat[h];
        p.soilhp[h][6] = fc33[h];
        // Comes after the texture, densities, conductivity and 1/3-bar water content are in place,
        // since the estimate starts from them. The initial state later reads the resulting soilhp
        // row.
        EstimateSoilHydraulics(p.soilhp[h], p.soilpp[h]);
        p.horizonCoef[h] = 0.002f;
        const float macro[6] = {0.01f, 0.0f, 0.05f, 10.0f, 10.0f, 0.5f};
        for (int k = 0; k < 6; ++k)
            p.mcpor[h][k] = macro[k];
        p.textureGroup[h] = 2;
        // The name is derived from the same fractions as the soil data, so a changed texture
        // renames its horizon by itself.
        setText(p.horizonName[h], sizeof p.horizonName[h], SoilTextureClassName(SoilTextureClass(sand[h], silt[h], clay[h])));
    }
    float nodeDepth[kMaxNumericalLayers] = {};
    // Needs the horizon count and depths set above. The layers go into p; the node depths are only
    // received in a local array and not kept.
    BuildNumericalLayers(p, nodeDepth);
    p.aef = 0.8f;
    p.twl = 0.5f;
    p.a = 1.0f;
    p.b = 0.5f;
    p.sfct = 0.5f;
    p.irebot = 2; // unit gradient at the bottom
    p.a0 = 0.25f;
    p.aw = 0.15f;
    p.ac = 0.20f;
    p.ari = 0.60f;
    p.xw = 2.0f;
    p.fsun = 0.6f;
    p.coepan = 0.7f;
    p.rm = 1.0f;
    p.resage = 100.0f;
    p.residueCoverFactor = 1.0f;
    p.hr = 2.0f;
    p.rcn = 50.0f;
    p.worm = 0.5f;
    // Nutrient cycling: the default transfer fractions, efficiencies, populations and rate
    // constants (the Nutrients page's reset), which bring the pools to equilibrium.
    ResetDetailedNutrients(p);
    // Copied after the nutrient reset, so these nine ratios stand whatever the reset leaves in the
    // record. The copy takes its length from the local array, so p.cn must have room for nine
    // floats.
    const float cn[9] = {50.0f, 8.0f, 8.0f, 10.0f, 10.0f, 8.0f, 8.0f, 8.0f, 8.0f};
    std::memcpy(p.cn, cn, sizeof cn);
    p.effwr = 0.5f;
    p.effwc = 0.5f;
    p.rich_eps = 1.0e-4f;
    p.maxiter_rich = 1000;
    p.maxcycle_rich = 5;
    p.climateZone = 3;
    p.hmin = -300000;
    p.wiltingHead = -15000;
    p.fieldCapacityHead = -333.0f;
    p.co2 = 400;
    p.kcInitial = 0.3f;
    p.kcMax = 1.1f;

    // --- Initial state -------------------------------------------------------
    i = CMasteri{};
    for (int h = 0; h < 3; ++h) {
        // Scales the pools down with depth: 1, 1/2 and 1/3 for the three horizons, so a pool of
        // 5000 at the top becomes 2500 and then about 1667.
        const float depthFactor = 1.0f / static_cast<float>(h + 1);
        i.initialSoilWaterPotential[h] = -333.0f;
        // The water content that head gives on the horizon's retention curve,
        // as the site and initial-state sheets keep them together.
        const float* hp = p.soilhp[h];
        // Computed rather than typed in, so head and water content cannot disagree when the soil
        // above is changed.
        i.initialWaterContent[h] = WaterContentAtHead(i.initialSoilWaterPotential[h], hp[0], hp[1], hp[4], hp[5], hp[12]);
        i.initialSoilTemperature[h] = 10.0f;
        i.chemistryProfile[0][h] = 6.5f;    // pH
        i.chemistryProfile[1][h] = 0.0003f; // CO2 partial pressure
        i.chemistryProfile[2][h] = 15.0f;   // CEC
        i.chemistryProfile[3][h] = 0.7f;    // Ca
        i.chemistryProfile[4][h] = 0.05f;   // Na
        i.chemistryProfile[5][h] = 0.2f;    // Mg
        i.chemistryProfile[7][h] = 0.05f;   // Al
        i.waterAdjustmentFactor[h] = 0.3f;
        // The position in this array is the pool's index in the record; zero entries hold the
        // place of pools that start empty and must not be dropped.
        const float pools[14] = {100.0f * depthFactor, 50.0f * depthFactor, 300.0f * depthFactor,
                                 1000.0f * depthFactor, 5000.0f * depthFactor, 0.0f,
                                 1.0e6f * depthFactor, 1.0e5f * depthFactor, 1.0e5f * depthFactor,
                                 0.0f, 10.0f * depthFactor, 2.0f * depthFactor, 0.0f, 0.0f};
        std::memcpy(i.initialPools[h], pools, sizeof pools);
        i.initialPhosphorusPools[h][3] = 4.0f;
    }

    // --- Management: maize planted 1 May, fertilised and tilled before ------------
    std::memset(&m, 0, sizeof m);
    m.npl = 1;
    m.inxpl[0] = 1;
    // The same crop name stands in kCropEntry, which WriteScenario puts into the crop selection
    // file; change both together.
    setText(m.cropName[0], sizeof m.cropName[0], "CORN (MAIZE)");
    m.cnup1[0] = 0.5f;
    m.alpha[0] = 0.3f;
    m.convla[0] = 50.0f;
    m.clbase[0] = 75000.0f;
    m.rdx[0] = 1.5f;
    m.rst[0] = 100.0f;
    m.sufndx[0] = 0.95f;
    m.efflux[0] = 1.0f;
    m.wsi[0] = 0.5f;
    const float canopy[5] = {1.0f, 7.0f, -150.0f, 5.0f, 2.0f};
    // The parameter is the first index and the crop the second, so this fills one column, for crop
    // 0.
    for (int r = 0; r < 5; ++r)
        m.cropCanopyParams[r][0] = canopy[r];
    m.npgs = 1;
    m.npr[0] = 1;
    m.layndx[0] = 5;
    m.plden[0] = 75000.0f;
    m.rowsp[0] = 76.0f;
    m.ihtype[0] = 1;
    m.hstage[0] = 1.0f;
    m.iharv[0] = 3;
    m.harvestTypeIndex[0] = 0;
    m.hrveff[0] = 0.9f;
    m.stubht[0] = 20.0f;
    // Dates are kept as a pair of day of year and year. Planting on 1 May is day 121, after
    // tillage on day 110 and fertiliser on day 115; moving one date means checking that order.
    m.pltday[0][0] = DayOfYear(1, 5, kYear);
    m.pltday[0][1] = kYear;
    m.transplantMaterial[0] = -99.0f;
    m.sproutLength[0] = -99.0f;
    m.transplantAge[0] = -99;
    m.emergenceDays[0] = -99;
    m.nappf = 1;
    // 60 of ammonium and 60 of nitrate make up the 120 kg/ha N that the scenario summary below
    // states in words.
    m.fnh4in[0] = 60.0f;
    m.fno3in[0] = 60.0f;
    m.ifmeth[0] = 2;
    m.iwfert[0] = 5;
    m.ifoff[0][0] = DayOfYear(25, 4, kYear);
    m.ifoff[0][1] = kYear;
    m.ifpl[0] = 1;
    m.numtl = 1;
    m.imp[0] = 1;
    m.itl[0] = 1;
    m.tndx[0] = 0.5f;
    m.udepth[0] = 15.0f;
    m.iwtill[0] = 5;
    m.itoff[0][0] = DayOfYear(20, 4, kYear);
    m.itoff[0][1] = kYear;
    m.itpl[0] = 1;

    // --- Output control --------------------------------------------------------
    o = CMastero{};
    o.breakthroughNode = 1;
    o.microbialGrowthChoice = 1;

    // --- Settings: description, weather files, neutral what-if modifiers ----------
    s = CMasters{};
    setText(s.scenarioDescription, sizeof s.scenarioDescription, description);
    setText(s.scenarioSummary, sizeof s.scenarioSummary,
            "Three-horizon loam under maize planted 1 May 2021 with 120 kg/ha N; one year of example weather.");
    // The three paths share one base name with the files WriteWeather creates. setText would cut a
    // path longer than its field, so a very deep metDir ends up as a wrong path, not as an error.
    setText(s.dailyWeatherPath, sizeof s.dailyWeatherPath, JoinPath(metDir, std::string(kWeatherBase) + ".met"));
    setText(s.breakpointRainPath, sizeof s.breakpointRainPath, JoinPath(metDir, std::string(kWeatherBase) + ".brk"));
    setText(s.snowPath, sizeof s.snowPath, JoinPath(metDir, std::string(kWeatherBase) + ".sno"));
    // 100 percent leaves the amounts unchanged; a zero from the fresh record would instead mean
    // none of the input.
    for (float* pct : {&s.pctFertAmmonium, &s.pctFertNitrate, &s.pctFertUrea, &s.pctIrrigation, &s.pctManureBedding,
                       &s.pctManureAmmonium, &s.pctManureWaste, &s.pctPesticide[0], &s.pctPesticide[1],
                       &s.pctPesticide[2]})
        *pct = 100.0f;
    // Only rows 2 to 7 are percentages set to 100; rows 0 and 1 keep what the fresh record holds.
    for (int r = 2; r < 8; ++r)
        for (int k = 0; k < 12; ++k)
            s.metmod[r][k] = 100.0f;
}

// Files are written to scenarioDir, but the paths stored inside them are built from pathRoot and
// folderName, so a scenario can be generated in one place for use in another.
bool WriteScenario(const std::string& scenarioDir, const std::string& pathRoot, const std::string& folderName,
                   const std::string& description, std::string& message)
{
    if (!MakeDirectory(scenarioDir).ok) {
        message = scenarioDir + ": cannot create the folder";
        return false;
    }
    const std::string metDir = JoinPath(pathRoot, "Meteorology");
    auto p = std::make_unique<CMasterp>();
    auto i = std::make_unique<CMasteri>();
    auto m = std::make_unique<CMasterm>();
    auto o = std::make_unique<CMastero>();
    auto s = std::make_unique<CMasters>();
    BuildRecords(*p, *i, *m, *o, *s, metDir, description);
    // All seven saves are carried out before any result is looked at. If several fail, the message
    // is that of the first in this list, and the other images may already be on disk.
    const StoreResult results[] = {SaveStore(*p, scenarioDir), SaveStore(*i, scenarioDir), SaveStore(*m, scenarioDir),
                                   SaveStore(*o, scenarioDir), SaveStore(*s, scenarioDir),
                                   SaveStore(CPestSettings{}, scenarioDir), SaveStore(CDistInputSettings{}, scenarioDir)};
    for (const StoreResult& r : results)
        if (!r.ok) {
            message = r.message;
            return false;
        }

    ScenarioFileData d;
    d.name = folderName;
    d.description = description;
    d.inputTime = "0";
    d.runTime = "0";
    d.status = kResultsNotSettled;
    FileResult w = WriteScenarioFile(scenarioDir, d);
    if (!w.ok) {
        message = w.error;
        return false;
    }
    // Takes the weather paths from the settings record, so BuildRecords must have run. The
    // simulation period is then set by hand to the whole of kYear, matching the span WriteWeather
    // covers.
    IpnamesInput in = IpnamesFromSettings(*s, JoinPath(pathRoot, folderName), JoinPath(pathRoot, "Analysis"));
    in.beginDay = 1;
    in.beginMonth = 1;
    in.beginYear = kYear;
    in.endDay = 31;
    in.endMonth = 12;
    in.endYear = kYear;
    const std::string text = IpnamesText(in);
    w = WriteFileAtomic(JoinPath(scenarioDir, "ipnames.dat"), text);
    if (!w.ok) {
        message = w.error;
        return false;
    }
    // The maize is the database's generic corn: the scenario keeps its copy
    // of the generic crop file (the start-up folder is the database folder
    // too, whose "PLGEN.DAT" serves) and the crop selection naming it.
    if (FindPathNoCase(JoinPath(scenarioDir, "plgen.dat")).empty()) {
        w = CopyOneFile(JoinPath(NIVOR_SOURCE_DIR, "data/PLGEN.DAT"), JoinPath(scenarioDir, "plgen.dat"), false);
        if (!w.ok) {
            message = w.error;
            return false;
        }
    }
    w = WriteFileAtomic(JoinPath(scenarioDir, "QVCropSel.qvq"), std::string("1\n") + kCropEntry + "\n");
    if (!w.ok) {
        message = w.error;
        return false;
    }
    return true;
}

// Writes the daily file, the breakpoint file and the snow file in that order, each only if the one
// before succeeded. The first two take their rain from rainOn with the same rounding, so a day's
// total agrees between them.
bool WriteWeather(const std::string& dir, std::string& message)
{
    if (!MakeDirectory(dir).ok) {
        message = dir + ": cannot create the folder";
        return false;
    }
    const std::string rule79(79, '=');
    // Fits 2021. A leap year in kYear would need 366 here to reach the 31 December given in the
    // daily file's first record.
    const int days = 365;

    // Daily weather, written as the weather editors write a new daily file.
    std::vector<DailyMetRecord> met;
    for (int doy = 1; doy <= days; ++doy) {
        // Runs from -1 to 1, crossing zero on day 105 and peaking around day 196. The maximum
        // temperature then reaches 27 and the minimum 14; at the winter low they are -1 and -10.
        // The gap is 11 + 2 * season, so the maximum always stays above the minimum.
        const double season = std::sin(2.0 * 3.14159265 * (doy - 105) / 365.0);
        DailyMetRecord r;
        r.day = doy;
        r.year = kYear;
        // Multiplying by 10, rounding and dividing by 10 keeps one decimal.
        r.tempMin = static_cast<float>(std::round((2.0 + 12.0 * season) * 10.0) / 10.0);
        r.tempMax = static_cast<float>(std::round((13.0 + 14.0 * season) * 10.0) / 10.0);
        r.windRun = 150.0f;
        r.radiation = static_cast<float>(std::round((16.0 + 10.0 * season) * 10.0) / 10.0);
        r.rain = static_cast<float>(std::round(rainOn(doy) * 10.0) / 10.0);
        r.humidity = r.rain > 0.0f ? 85.0f : 65.0f;
        met.push_back(r);
    }
    FileResult w = WriteFileAtomic(JoinPath(dir, std::string(kWeatherBase) + ".met"),
                                   BuildDailyMetText(nullptr, Record1FromDates(1, 1, kYear, 31, 12, kYear, 0), met));

    // Breakpoint rain: each shower of the daily file as one storm from 14:00.
    std::vector<std::string> brk = {
        rule79,
        "=",
        "=                         N I V O R 2",
        "=               User edited/created breakpoint rainfall file",
        "=",
        "=",
        "==       B R E A K P O I N T  R A I N F A L L   D A T A",
        "==",
        "== Rec 1: calendar code: =1 - date counted as Julian days",
        "== Rec 2: control info for a breakpoint event:",
        "==        year, date, no. breakpoints, midnight (day spanning, 1=yes)",
        "==        code, total storm depth [in]",
        "== Rec 3: pairs of cum storm dep [in] & clock time [min],",
        "==        5 pairs per rec",
        "== REPEAT Rec 3 to complete data for an event",
        "==",
        "== REPEAT Rec's 2 & 3 for subsequent events",
        "=",
        rule79,
        "1",
    };
    for (int doy = 1; doy <= days; ++doy) {
        const double mm = std::round(rainOn(doy) * 10.0) / 10.0;
        if (mm <= 0.0)
            continue;
        // The breakpoint file wants inches: the 4.5 mm of day 6 become 0.177.
        const double inches = mm / 25.4;
        const double fractions[4] = {0.0, 0.5, 0.85, 1.0};
        // Minutes after midnight, from 14:00 to 16:00. The storm ends the same day, hence the 0
        // for the midnight code in the control line.
        const int times[4] = {840, 870, 900, 960};
        brk.push_back(StrFormat("%9d%9d%9d%9d%9.3f", kYear, doy, 4, 0, inches));
        std::string pairs;
        // Depths are cumulative, so the last pair repeats the storm total; day 6 gives 0.000,
        // 0.089, 0.151 and 0.177. The control line's count of 4 must equal the pairs written here,
        // and more than five would need a second record.
        for (int k = 0; k < 4; ++k)
            pairs += StrFormat("%9.3f %9d", inches * fractions[k], times[k]);
        brk.push_back(pairs);
    }
    if (w.ok)
        w = WriteFileAtomic(JoinPath(dir, std::string(kWeatherBase) + ".brk"), JoinLines(brk, LineEnd::CRLF));

    // Snowpack parameters: the workbench only copies and shows this file.
    const std::vector<std::string> sno = {
        rule79,
        "= NIVOR2 snowpack parameters of the example weather (one value a line)",
        rule79,
        "0.0      = temperature below which precipitation falls as snow [C]",
        "2.0      = temperature above which precipitation falls as rain [C]",
        "0.25     = degree-day melt factor [cm/C/day]",
        "0.80     = albedo of fresh snow [0..1]",
        "0.30     = density of fresh snow [g/cm3]",
        "0.05     = liquid water holding capacity of the pack [fraction]",
    };
    if (w.ok)
        w = WriteFileAtomic(JoinPath(dir, std::string(kWeatherBase) + ".sno"), JoinLines(sno, LineEnd::CRLF));
    // w still holds the first failure, because later writes are skipped once it is not ok.
    if (!w.ok)
        message = w.error;
    return w.ok;
}

} // namespace example
