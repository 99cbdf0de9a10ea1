/*
 * Builds a small calibration scenario in memory and on disk, runs the PEST file writer over it and
 * hands the written files back for tests to compare. SetUpScenarioIn fills the site record and the
 * settings, then derives the engine input text from that same site record, so the file and the
 * records agree. It has to come before WriteAll, which works on the scenario folder, its copied
 * files and the pest subfolder. PestFiles then reads back what landed in that subfolder.
 */
#include "estimationfixtures.h"

#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/recordutil.h"
#include "shared/strformat.h"
#include "shared/workbenchdirs.h"

#include <cstring>
#include <dirent.h>

namespace {

// Six significant digits hide the float-to-double error: 2.65f widens to about 2.6500000954 but
// prints as 2.65, and 1e-5f prints as 1e-05.
std::string G(double v)
{
    return nivor::StrFormat("%g", v);
}

std::string Join(std::initializer_list<double> values)
{
    std::string out;
    for (double v : values)
        out += (out.empty() ? "" : " ") + G(v);
    return out;
}

} // namespace

void FillSite(CMasterp& p, int horizons)
{
    // Starting from a default record keeps a second call free of leftovers, and leaves fields not
    // set below, such as o2lim and effmax, at their defaults.
    p = CMasterp{};
    p.nhor = horizons;
    for (int h = 0; h < horizons; ++h) {
        const float bd = 1.4f + 0.05f * h;
        // Index 0 stays 0 because NivorDat prints from index 1 and puts the method in front.
        // Porosity follows from the bulk density: 1 - 1.4/2.65 = 0.471698 for the first horizon, 1
        // - 1.45/2.65 = 0.45283 for the second.
        const float pp[7] = {0, 2.65f, bd, 1 - bd / 2.65f, 0.4f, 0.4f, 0.2f};
        std::memcpy(p.soilpp[h], pp, sizeof pp);
        const float hp[13] = {20.0f + 5 * h, 0.25f, 2.75f, 1.5f - 0.1f * h, 0.05f, 0.47f, 0.30f,
                              0.35f,         0.12f, 22.0f, 1.0f,            2.0f,  0.015f};
        std::memcpy(p.soilhp[h], hp, sizeof hp);
        p.clat[h] = h == 0 ? 0.0f : 2.0f; // the first horizon uses the vertical conductivity
        const float mac[6] = {0.01f, 0.0f, 0.05f, 10, 10, 0.5f};
        std::memcpy(p.mcpor[h], mac, sizeof mac);
    }
    p.effwr = 0.5f;
    p.effwc = 0.3f;
    p.xpresf = 0.2f;
    p.crustk = 0.1f;
    p.hydgrad = 0.05f;
    p.npest = 2;
    std::strcpy(p.pestName[0], "Atrazine");
    std::strcpy(p.pestName[1], "Metolachlor");
    const float dyield[2] = {0.5f, 1.0f}, xkoc[2] = {100, 200}, halfssa[2] = {10, 0}, halfssb[2] = {30, 40},
                halfsb[2] = {20, 0}, halfsn[2] = {60, 25}, halfsa[2] = {45, 50};
    for (int k = 0; k < 2; ++k) {
        p.dyield[k] = dyield[k];
        p.xkoc[k] = xkoc[k];
        p.halfssa[k] = halfssa[k];
        p.halfssb[k] = halfssb[k];
        p.halfsb[k] = halfsb[k];
        p.halfsn[k] = halfsn[k];
        p.halfsa[k] = halfsa[k];
    }
    p.r14 = 0.1f, p.r23 = 0.2f, p.r34 = 0.3f, p.r43 = 0.05f, p.r45 = 0.4f, p.r53 = 0.02f;
    p.effden = 0.2f, p.denc = 0.3f;
    p.adcay = 1e-5f, p.anit = 2e-6f, p.adenit = 3e-7f, p.aurea = 0.4f, p.methane = 0.05f, p.nitfrn2o = 0.02f;
    const float decay[5] = {1e-4f, 2e-4f, 3e-5f, 4e-6f, 5e-7f};
    std::memcpy(p.adcayv, decay, sizeof decay);
}

// Builds the text section by section in a fixed order, with the titles between them. Numbers the
// fixture does not vary are literals; the rest come from the record, so changing FillSite changes
// this text too.
std::string NivorDat(const CMasterp& p, int method)
{
    const int n = p.HorizonCount();
    std::string s = "= NIVOR2 ENGINE INPUT\n=\n=  SOIL HORIZON PHYSICAL PROPERTIES\n"
                    "=    name, then method, particle density, bulk density, porosity, sand, silt, clay\n";
    for (int h = 0; h < n; ++h) {
        const std::string name = RecordText(p.horizonName[h]);
        s += (name.empty() ? "Horizon " + std::to_string(h + 1) : name) + "\n";
        s += std::to_string(method) + " " +
             Join({p.soilpp[h][1], p.soilpp[h][2], p.soilpp[h][3], p.soilpp[h][4], p.soilpp[h][5], p.soilpp[h][6]}) +
             "\n";
    }
    s += "=  SOIL HYDRAULIC PROPERTIES\n=\n";
    for (int h = 0; h < n; ++h) {
        const float* v = p.soilhp[h];
        // The 13 hydraulic values span two lines: six after the 1-based horizon number, seven on
        // the next.
        s += std::to_string(h + 1) + " " + Join({v[0], v[1], v[2], v[3], v[4], v[5]}) + "\n";
        s += Join({v[6], v[7], v[8], v[9], v[10], v[11], v[12]}) + "\n";
        // A lateral conductivity of zero or less falls back to the vertical one, v[3]: with
        // FillSite's values horizon 1 has clat 0 and prints 1.5, horizon 2 prints its own 2.
        s += G(p.clat[h] <= 0 ? v[3] : p.clat[h]) + "\n";
    }
    s += "=  SOIL HEAT MODEL\n";
    for (int h = 0; h < n; ++h)
        s += "1 0.002\n";
    s += "= M A C R O P O R E  and  I N F I L T R A T I O N \n=\n";
    s += "1 " + G(p.crustk) + " 2 0.9 0.001 5000 5 0.5 0 0 1 100 1000 5 0 " + G(p.hydgrad) + " -15000 -330 -15000\n";
    s += "=  MICROPORES\n0 1 0\n";
    for (int h = 0; h < n; ++h)
        s += "0\n";
    s += "=  macropore information\n1 0.5 " + G(p.xpresf) + "\n" + G(p.effwr) + " " + G(p.effwc) + "\n";
    for (int h = 0; h < n; ++h)
        s += Join({p.mcpor[h][0], p.mcpor[h][1], p.mcpor[h][2], p.mcpor[h][3], p.mcpor[h][4], p.mcpor[h][5]}) +
             "\n";
    s += "=  P E S T I C I D E S \n" + std::to_string(p.npest) + "\n";
    for (int k = 0; k < p.PesticideCount(); ++k) {
        s += std::string(p.pestName[k]) + "\n";
        s += "215.7 0.0003 0 -1 " + G(p.dyield[k]) + " -1 0 -1 0 -1 0 2.6 0\n";
        s += "0.3 25 54 54 0.7 0 100\n0.7 0.5 0.5 0.3\n";
        s += "1.7 0 0.9 " + G(p.xkoc[k]) + " 0 0 7 0.5 10 0.01\n";
    }
    s += "=  Degradation Halflives (SET EQUAL TO -1 IF NOT USED)\n";
    // Fourteen values per pesticide, with -1 for those not used. For Atrazine the seven in the
    // middle are 10 -1 -1 30 45 60 20; a half-life of 0 is printed as 0, not turned into -1.
    for (int k = 0; k < p.PesticideCount(); ++k)
        s += "-1 -1 -1 -1 -1 -1 " + Join({p.halfssa[k], -1, -1, p.halfssb[k], p.halfsa[k], p.halfsn[k], p.halfsb[k]}) +
             " -1\n";
    s += "=  CROPS\n1\n7001  maize\n";
    s += "=  OM TRANSFORMATION DISTRIBUTION CONSTANTS\n" + Join({p.r14, p.r23, p.r34, p.r43, p.r45, p.r53}) + "\n";
    s += "=  NUTRIENT VALUES\n" + Join({p.o2lim, p.effmax, p.effni, p.effden, p.denc, 1, 1, 1}) + "\n";
    s += "=  REACTION RATE CONSTANTS\n" + Join({p.adcay, p.anit, p.adenit, p.aurea, p.methane, p.nitfrn2o}) + "\n";
    s += "=  DECAY VALUES\n" + Join({p.adcayv[0], p.adcayv[1], p.adcayv[2], p.adcayv[3], p.adcayv[4]}) + "\n";
    s += "=  PLANTINGS\n0\n";
    return s;
}

void SetUpScenario(const TempDir& dir, EstimationRecords& records, CPestFileWriter& writer, int horizons, int method)
{
    SetUpScenarioIn(dir.path(), records, writer, horizons, method);
}

void SetUpScenarioIn(const std::string& folder, EstimationRecords& records, CPestFileWriter& writer, int horizons,
                     int method)
{
    const auto write = [&folder](const std::string& name, const std::string& bytes) {
        (void)nivor::MakeDirectory(folder);
        (void)nivor::WriteFileAtomic(nivor::JoinPath(folder, name), bytes);
    };
    FillSite(records.site, horizons);
    // Assigned in place, so the settings object the writer was made on stays the same one and only
    // its contents are reset.
    records.pest = CPestSettings{};
    CPestSettings& s = records.pest;
    s.NumCalibratedCrops = 3;
    for (int i = 0; i < 3; ++i)
        s.CalibrateCrop[i] = 1;
    s.CropListIndex[0] = 0; // 7001 maize PC0001
    s.CropListIndex[1] = 2; // 7003 wheat WH0001
    s.CropListIndex[2] = 1; // 7002 maize PC0003: the maize file is shared, and written second
    // Index 1 is the wheat slot, 0 and 2 are the maize ones. The two maize crops share a cultivar
    // file but fit different coefficients, P1 from 100 to 300 and G2 from 600 to 900.
    s.P1Fit[0] = 1, s.P1Lower[0] = 100, s.P1Upper[0] = 300;
    s.G2Fit[2] = 1, s.G2Lower[2] = 600, s.G2Upper[2] = 900;
    s.P1VFit[1] = 1, s.P1VLower[1] = 1, s.P1VUpper[1] = 60;
    s.FitBulkDensity = s.FitKsat = s.FitLateralKsat = s.FitBubblingPressure = s.FitPoreSizeIndex = 1;
    // Ten horizons, the most FillSite is meant for, get the same bounds, so the horizon count can
    // change freely. The two water contents get bounds but no fit flag here.
    for (int h = 0; h < 10; ++h) {
        s.BulkDensityLower[h] = 1.0, s.BulkDensityUpper[h] = 1.8;
        s.KsatLower[h] = 0.01, s.KsatUpper[h] = 10;
        s.LateralKsatLower[h] = 0.01, s.LateralKsatUpper[h] = 20;
        s.BubblingPressureLower[h] = 5, s.BubblingPressureUpper[h] = 60;
        s.PoreSizeIndexLower[h] = 0.1, s.PoreSizeIndexUpper[h] = 0.6;
        s.WC3BarLower[h] = 0.1, s.WC3BarUpper[h] = 0.45;
        s.WC15BarLower[h] = 0.02, s.WC15BarUpper[h] = 0.3;
    }
    s.TieGroup[2] = 1;
    s.TiedHorizon[1] = 0; // bulk density of horizon 2 follows horizon 1
    s.Fit_macrad = s.Fit_macden = s.Fit_eli = s.Fit_expr = s.Fit_chc = s.Fit_lhg = 1;
    s.macradLower = 0.01, s.macradUpper = 0.5, s.macdenLower = 1, s.macdenUpper = 100;
    s.eliLower = 0.01, s.eliUpper = 2, s.exprLower = 0, s.exprUpper = 1;
    s.chcLower = 0.01, s.chcUpper = 1, s.lhgLower = 0.001, s.lhgUpper = 0.5;
    // Of the site's two pesticides the second, Metolachlor, is switched on; the layer and profile
    // pesticide weights further down use the same index 1.
    s.CalibratePesticide[1] = 1;
    for (int k = 0; k < 3; ++k) {
        s.ssbhLower[k] = 1, s.ssbhUpper[k] = 100, s.splhLower[k] = 2, s.splhUpper[k] = 200;
        s.ssahLower[k] = 3, s.ssahUpper[k] = 300, s.dpfpLower[k] = 0.1, s.dpfpUpper[k] = 1;
        s.kocLower[k] = 10, s.kocUpper[k] = 1000, s.aeroLower[k] = 5, s.aeroUpper[k] = 500;
        s.anaeroLower[k] = 6, s.anaeroUpper[k] = 600;
    }
    s.CalibrateNutrients = 1;
    s.Fit_sToi = s.Fit_nitri = s.Fit_efden2 = s.Fit_srp = 1;
    s.sToiLower = 0.01, s.sToiUpper = 0.5, s.nitriLower = 1e-7, s.nitriUpper = 1e-5;
    s.efden2Lower = 0.1, s.efden2Upper = 0.9, s.srpLower = 1e-5, s.srpUpper = 1e-3;
    s.RLAMBDA1 = 0, s.NUMLAM = 10, s.RELPARMAX = -2, s.FACPARMAX = 0, s.EIGTHRESH = 0;
    s.UsePhiStopThreshold = 1, s.UseRegularisation = 1;
    s.WeightTileWater = 2, s.WeightTileNitrogen = 0.5;
    s.WeightTilePesticide[0] = s.WeightTilePesticide[1] = s.WeightTilePesticide[2] = 100;
    s.WeightPlantHeight = 0.1, s.WeightET = 10, s.WeightAGNitrogen = 0.05, s.WeightAnthesis = 1,
    s.WeightMaturity = 1, s.WeightLayerWater = 20, s.WeightLayerSolutionPesticide[1] = 50,
    s.WeightProfileTotalPesticide[1] = 3, s.WeightAGBiomass = 0.001;

    for (const char* name : {"COMP2EXP.OUT", "QVCropSel.qvq", "mzcer040.cul", "whcer040.cul"}) {
        std::string bytes;
        nivor::ReadFileBytes(TestDataPath(std::string("estimation/scenario/") + name), bytes);
        write(name, bytes);
    }
    // Has to follow FillSite, since the text is built from records.site. The method goes only into
    // this text and is not stored in the record.
    write("NIVOR.DAT", NivorDat(records.site, method));
    nivor::MakeDirectory(nivor::JoinPath(folder, "pest"));
    writer.m_strScenarioDir = folder;
    writer.m_strExecutableDir = "/opt/nivor2/bin";
}

// Stops at the first failing step and returns its result, so the later steps do not run. The
// cultivar step returns the entries the control file needs, which is why its status comes back
// through the pointer argument.
PestResult WriteAll(CPestFileWriter& writer)
{
    PestResult r = writer.WritePar2ParFiles();
    if (!r.ok)
        return r;
    PestResult templates;
    const auto entries = writer.WriteCultivarTemplates(&templates);
    if (!templates.ok)
        return templates;
    r = writer.WriteControlFile(entries);
    if (!r.ok)
        return r;
    return writer.WriteModelInputTemplate();
}

// Keys are bare file names without the pest/ prefix, sorted by the map; subfolders are left out.
std::map<std::string, std::string> PestFiles(const TempDir& dir)
{
    std::map<std::string, std::string> files;
    for (const std::string& name : nivor::FindFilesToList(dir.file("pest"), "*", nivor::FindKind::Files)) {
        std::string bytes;
        nivor::ReadFileBytes(dir.file("pest/" + name), bytes);
        files[name] = bytes;
    }
    return files;
}
