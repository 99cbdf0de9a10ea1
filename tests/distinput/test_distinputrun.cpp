// The distributed-input run: sampling files, templates, user layer sets, the fit tables and
// the case list, and whole runs through the suite and engine stand-ins.

#include "distinput/custdistfile.h"
#include "distinput/customcases.h"
#include "distinput/distinputrun.h"
#include "distinput/distinputrunner.h"
#include "distinput/distinputtemplatewriter.h"
#include "distinput/par2paroutputs.h"
#include "distinput/fittables.h"
#include "distinput/runoptions.h"
#include "cutatstep.h"
#include "goldenfile.h"
#include "notifycapture.h"
#include "smallfs.h"
#include "shared/cmastero.h"
#include "shared/cmasterp.h"
#include "shared/distinputsettings.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/paths.h"
#include "shared/recordutil.h"
#include "shared/runmark.h"
#include "shared/slavefolders.h"
#include "shared/workbenchdirs.h"
#include "tempdir.h"
#include "tests/distinput/runfixture.h"
#include "tests/estimation/estimationfixtures.h"
#include "tests/standins/scenariofixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace {

// Records of the test's own.
class DistInputTest : public ::testing::Test {
protected:
    std::unique_ptr<ScenarioRecords> m_records = std::make_unique<ScenarioRecords>();
    CDistInputSettings& s = m_records->distInput;
    CMasterp& site = m_records->masterp;
};

std::string SamplingText(CDistInputRunner& runner, const DistCultivarGroup* group)
{
    std::string lines, names, error;
    const bool ok = group ? runner.CultivarParameterLines(*group, lines, names, error)
                          : runner.LayerParameterLines(lines, names, error);
    EXPECT_TRUE(ok) << error;
    return runner.SamplingHeader(group ? "cul1" : "layers") + lines;
}

std::vector<std::string> Lines(const std::string& text)
{
    return nivor::SplitLines(text);
}

} // namespace

TEST_F(DistInputTest, SamplingMethodsDifferOnlyInTheRandomSampleLine)
{
    FillSite(site, 2);
    s.bVaryBulkDensity = 1;
    s.adBulkDensityMin[0] = s.adBulkDensityMin[1] = 1.2;
    s.adBulkDensityMax[0] = s.adBulkDensityMax[1] = 1.6;
    s.nParameterSets = 8;
    s.bCustomSeed = 1, s.nSeed = 123;
    CDistInputRunner runner(s, site);
    runner.m_strExecutableDir = NIVOR_BIN_DIR;
    runner.m_strScenarioName = "Field";
    for (int distribution : {0, 1}) {
        runner.m_strDistribution = distribution ? "NORMAL-B" : "LOGNORMAL-B";
        s.nSamplingMethod = 0;
        std::vector<std::string> random = Lines(SamplingText(runner, nullptr));
        s.nSamplingMethod = 1;
        const std::vector<std::string> lhs = Lines(SamplingText(runner, nullptr));
        ASSERT_EQ(random.size(), lhs.size() + 1);
        EXPECT_EQ(random[5], "LHSOPTS   RANDOM SAMPLE");
        random.erase(random.begin() + 5);
        EXPECT_EQ(random, lhs);
        EXPECT_EQ(lhs[0], "LHSTITL Distribution for Field");
        EXPECT_EQ(lhs[2], "LHSOUT DistInput/layers.lsp");
        EXPECT_EQ(lhs[5], "LHSOBS 8");
        EXPECT_EQ(lhs[6], "LHSSEED 123");
        EXPECT_EQ(lhs[7], "DATASET:");
        for (std::size_t k = 8; k < lhs.size(); ++k)
            EXPECT_NE(lhs[k].find(distribution ? "     NORMAL-B     " : "     LOGNORMAL-B     "), std::string::npos)
                << lhs[k];
    }
}

TEST_F(DistInputTest, LayerLinesNameTheTenthHorizonZeroAndFollowTheVaryMarks)
{
    FillSite(site, 10);
    site.soilpp[9][2] = 1.5f;
    s.bVaryBulkDensity = 1;
    s.bVaryKsat = 1;
    s.bCustomKsat = 1;  // from the user's sets: not sampled
    s.abVaryWaterMove[3] = 1;
    s.adRangeMacrad[0] = 0.01, s.adRangeMacrad[1] = 0.2;
    for (int h = 0; h < 10; ++h)
        s.adBulkDensityMin[h] = 1.1, s.adBulkDensityMax[h] = 1.7;
    CDistInputRunner runner(s, site);
    runner.m_strExecutableDir = NIVOR_BIN_DIR;
    runner.m_strDistribution = "NORMAL-B";
    std::string lines, names, error;
    ASSERT_TRUE(runner.LayerParameterLines(lines, names, error)) << error;
    const std::vector<std::string> l = Lines(lines);
    ASSERT_EQ(l.size(), 11u);
    EXPECT_EQ(l[0].substr(0, 11), "macrad     ");
    EXPECT_EQ(l[10], "bd_0     1.500000     NORMAL-B     1.100000     1.700000");
    EXPECT_EQ(Lines(names).back(), "bd_0");
    EXPECT_EQ(lines.find("c1_"), std::string::npos);
}

TEST_F(DistInputTest, CultivarLinesFollowTheTypesCoefficientList)
{
    s.nCrops = 2;
    s.anCropModelType[0] = 2;
    s.abVaryP5[0] = 1;
    s.adInitP5[0] = 500, s.adMinP5[0] = 450, s.adMaxP5[0] = 550;
    // Type 6 has no sampled coefficients in the old table; its template marks G4, so it is sampled.
    s.anCropModelType[1] = 6;
    s.abVaryG4[1] = 1;
    s.adInitG4[1] = 0.9, s.adMinG4[1] = 0.5, s.adMaxG4[1] = 1.2;
    CDistInputRunner runner(s, site);
    runner.m_strExecutableDir = NIVOR_BIN_DIR;
    runner.m_strDistribution = "NORMAL-B";
    const DistCultivarGroup group{"x.cul", {0, 1}, {"wheat", "potato"}, {"", ""}};
    std::string lines, names, error;
    ASSERT_TRUE(runner.CultivarParameterLines(group, lines, names, error)) << error;
    EXPECT_EQ(lines, "1p5     500.000000     NORMAL-B     450.000000     550.000000\r\n"
                     "2g4     0.900000     NORMAL-B     0.500000     1.200000\r\n");
    EXPECT_EQ(names, "1p5\r\n2g4\r\n");
}

TEST_F(DistInputTest, RangesTheSamplerCannotHonourAreRefusedByName)
{
    FillSite(site, 1);
    s.bVaryBulkDensity = 1;
    CDistInputRunner runner(s, site);
    runner.m_strExecutableDir = NIVOR_BIN_DIR;
    struct Case {
        const char* distribution;
        double lower, upper;
        const char* message;  // "" = accepted
    };
    const Case cases[] = {
        {"NORMAL-B", 1.6, 1.2, "Error: the lower end of bd_1 (1.6) is above its upper end (1.2)."},
        {"LOGNORMAL-B", 0, 1.2, "Error: bd_1 needs a lower end above 0 for the log-normal distribution."},
        {"NORMAL-B", 0, 1.2, ""},
        {"LOGNORMAL-B", 1.2, 1.2, ""},
        // The sampling file's six decimals would turn these into other ranges.
        {"NORMAL-B", 4e-7, 1.2,
         "Error: the range of bd_1 (4e-07 to 1.2) cannot be written with the six decimals of the sampling file: it "
         "would read 0.000000 to 1.200000.\nGive bounds that differ from 0 and from each other by at least 0.000001."},
        {"NORMAL-B", -1.2, -4e-7,
         "Error: the range of bd_1 (-1.2 to -4e-07) cannot be written with the six decimals of the sampling file: it "
         "would read -1.200000 to -0.000000.\nGive bounds that differ from 0 and from each other by at least 0.000001."},
        {"NORMAL-B", 1.2000001, 1.2000004,
         "Error: the range of bd_1 (1.2000001 to 1.2000004) cannot be written with the six decimals of the sampling "
         "file: it would read 1.200000 to 1.200000.\nGive bounds that differ from 0 and from each other by at least "
         "0.000001."},
        {"NORMAL-B", 1e-6, 2e-6, ""},
    };
    for (const Case& c : cases) {
        runner.m_strDistribution = c.distribution;
        s.adBulkDensityMin[0] = c.lower, s.adBulkDensityMax[0] = c.upper;
        std::string lines, names, error;
        EXPECT_EQ(runner.LayerParameterLines(lines, names, error), *c.message == 0) << c.message;
        EXPECT_EQ(error, c.message);
    }
}

TEST_F(DistInputTest, BubblingPressureAbove200RejectsTheCase)
{
    TempDir dir;
    CDistInputRunner runner(s, site);
    runner.m_strExecutableDir = NIVOR_BIN_DIR;
    const std::string rule(72, '=');
    auto nivorDat = [&](const char* s2) {
        return "x\n=        SOIL HORIZON HYDRAULIC PROPERTIES\n" + rule + "\n1  30.5  0.2\na\nb\n2  " + s2 +
               "  0.3\nc\nd\n" + rule + "\n";
    };
    dir.write("nivor.dat", nivorDat("200"));
    EXPECT_TRUE(runner.CheckHydraulicProperties(dir.path()));
    dir.write("nivor.dat", nivorDat("200.01"));
    EXPECT_FALSE(runner.CheckHydraulicProperties(dir.path()));
    dir.write("nivor.dat", "no hydraulic block\n");
    EXPECT_TRUE(runner.CheckHydraulicProperties(dir.path()));
    EXPECT_TRUE(nivor::DeleteOneFile(dir.file("nivor.dat")).ok);
    EXPECT_FALSE(runner.CheckHydraulicProperties(dir.path()));
}

TEST_F(DistInputTest, RunLogAndCaseOutputs)
{
    TempDir dir;
    CDistInputRunner runner(s, site);
    runner.m_strExecutableDir = NIVOR_BIN_DIR;
    EXPECT_FALSE(runner.CheckRunLog(dir.path()));
    dir.write("case/NIVOR2.LOG", "day 1\nthe run ended: NORMAL TERMINATION of the model\n");
    EXPECT_TRUE(runner.CheckRunLog(dir.file("case")));
    dir.write("case/NIVOR2.LOG", "observed data are not available --- model run successful\n");
    EXPECT_TRUE(runner.CheckRunLog(dir.file("case")));
    dir.write("case/NIVOR2.LOG", "DIRIRirudazu: NIVOR.DAT: not found\n");
    EXPECT_FALSE(runner.CheckRunLog(dir.file("case")));

    // Into the run's "DistInput", apart from the scenario's.
    runner.m_strScenarioDir = dir.file("scen");
    runner.m_strRunDir = dir.file("run");
    for (const char* folder : {"run/DistInput/Output", "run/DistInput/NIVOROut", "run/DistInput/Overview"})
        nivor::MakeDirectory(dir.file(folder));
    dir.write("case/COMP2EXP.OUT", "c");
    dir.write("case/NIVOR.OUT", "n");
    EXPECT_FALSE(runner.SaveCaseOutputs(dir.file("case"), 7));
    EXPECT_EQ(dir.read("run/DistInput/Output/comp2exp7.OUT"), "c");
    EXPECT_EQ(dir.read("run/DistInput/NIVOROut/NIVOR7.OUT"), "n");
    dir.write("case/OVERVIEW.OUT", "o");
    EXPECT_TRUE(runner.SaveCaseOutputs(dir.file("case"), 7));
    EXPECT_EQ(dir.read("run/DistInput/Overview/OVERVIEW7.OUT"), "o");
}

TEST_F(DistInputTest, UserSetsGoIntoTheCaseFiles)
{
    TempDir dir;
    nivor::MakeDirectory(dir.file("DistInput/Input"));
    const custdist::Sets wc3 = {{"0.27", "0.28", "0.29", "0.3"},
                                {"0.31", "0.32", "0.33", "0.34"},
                                {"1234567", "0.1", "0.2", "0.3"}};
    ASSERT_TRUE(custdist::SaveSets(dir.path(), 0, wc3).ok);
    ASSERT_TRUE(custdist::SaveSets(dir.path(), 1, {{"0.1", "0.1"}, {"0.2", "0.2"}, {"0.3", "0.3"}}).ok);
    s.bCustomDistribution = s.bCustom3Bar = 1;
    s.nParameterSets = 3;
    std::string error;
    ASSERT_TRUE(WriteCustomDistributionCases(dir.path(), dir.path(), s, false, error)) << error;
    EXPECT_EQ(dir.read("DistInput/Input/layercase1.par"),
              "single point\r\n"
              "wc3bar_1        0.27                        1.0    0.0\r\n"
              "wc3bar_2        0.28                        1.0    0.0\r\n"
              "wc3bar_3        0.29                        1.0    0.0\r\n"
              "wc3bar_4        0.3                         1.0    0.0\r\n");
    EXPECT_NE(dir.read("DistInput/Input/layercase3.par").find("wc3bar_1        1.23457e+06                 1.0"),
              std::string::npos);
    EXPECT_FALSE(nivor::PathExists(dir.file("DistInput/Input/layercase4.par")));

    // Sampled layers too: the user's lines follow the sampled ones, 1/3 bar before 15 bar.
    s.bCustom15Bar = 1;
    dir.write("DistInput/Input/layercase2.par", "single point\r\nbd_1   1.5   1.0   0.0\r\n");
    for (int n : {1, 3})
        dir.write("DistInput/Input/layercase" + std::to_string(n) + ".par", "single point\r\n");
    ASSERT_TRUE(WriteCustomDistributionCases(dir.path(), dir.path(), s, true, error)) << error;
    const std::vector<std::string> two = Lines(dir.read("DistInput/Input/layercase2.par"));
    ASSERT_EQ(two.size(), 8u);
    EXPECT_EQ(two[1], "bd_1   1.5   1.0   0.0");
    EXPECT_EQ(two[2].substr(0, 16), "wc3bar_1        ");
    EXPECT_EQ(two[6], "wc15bar_1       0.2                         1.0    0.0");

    // Too few sets, or a value that is no number: refused, naming the file.
    s.nParameterSets = 4;
    EXPECT_FALSE(WriteCustomDistributionCases(dir.path(), dir.path(), s, false, error));
    EXPECT_NE(error.find("holds 3 sets; the run needs 4"), std::string::npos) << error;
    s.nParameterSets = 1;
    ASSERT_TRUE(custdist::SaveSets(dir.path(), 0, {{"0.2", "x1"}}).ok);
    EXPECT_FALSE(WriteCustomDistributionCases(dir.path(), dir.path(), s, false, error));
    EXPECT_NE(error.find("QVCustomDistribution.dat: \"Field capacity (1/3 bar)\", set 1, layer 2"), std::string::npos)
        << error;
}

TEST(DistInputTables, CaseListAndFitLines)
{
    EXPECT_EQ(CaseListLine(7, true), "Case 7     : successful");
    EXPECT_EQ(CaseListLine(12, false), "Case 12    : unsuccessful");
    EXPECT_EQ(CaseListText({true, false}),
              "Good Parameter Case Numbers\r\nCase 1     : successful\r\nCase 2     : unsuccessful\r\n"
              "Total Successful Cases: 1");

    const std::string both = "x\nROOT MEAN SQUARE ERRORS FOR THE COMPARED VARIABLES\n----\nLAI  ET\n0.5  1.25\n"
                             "R SQUARED (R2) FOR THE COMPARED VARIABLES\n----\nLAI  ET\n0.9  -99\n";
    CaseFitLines lines;
    ASSERT_TRUE(ReadCaseFitLines(both, 7, lines));
    EXPECT_EQ(lines.rmseHeader, "Set-ID,LAI,ET,");
    EXPECT_EQ(lines.rmseRow, "7,0.5,1.25,");
    EXPECT_EQ(lines.r2Header, "Set-ID,LAI,ET,");
    EXPECT_EQ(lines.r2Row, "7,0.9,-99,");
    // Only one block, or a block cut short: nothing for either table.
    EXPECT_FALSE(ReadCaseFitLines(both.substr(0, both.find("R SQUARED")), 7, lines));
    EXPECT_FALSE(ReadCaseFitLines(both.substr(0, both.size() - 10), 7, lines));
}

TEST_F(DistInputTest, RunOptionsSeedsAndSetCounts)
{
    // The user's own seed is shown again; without a custom seed the default.
    s.bCustomSeed = 1, s.nSeed = 4242;
    EXPECT_EQ(RunMainValuesFrom(s).seed, 4242);
    s.bCustomSeed = 0;
    EXPECT_EQ(RunMainValuesFrom(s).seed, kDefaultSeed);
    RunMainValues v = RunMainValuesFrom(s);
    v.seed = 77;
    EXPECT_EQ(ApplyRunMainValues(s, v), ApplyOutcome::Applied);
    // Without a custom seed the run takes the default; the stored seed stays.
    EXPECT_EQ(s.nSeed, 4242);
    EXPECT_EQ(SeedForRun(s), kDefaultSeed);
    v.customSeed = true;
    ApplyRunMainValues(s, v);
    EXPECT_EQ(s.nSeed, 77);

    // Three user sets cap ten requested sets at three; a second apply goes through.
    s.bCustomDistribution = 1, s.bCustom3Bar = 1, s.anCustomSets[0] = 3, s.anCustomSets[1] = 2;
    EXPECT_EQ(GetMaxCustomSets(s), 3);
    v.sets = 10;
    EXPECT_EQ(ApplyRunMainValues(s, v), ApplyOutcome::CutToCustomSets);
    EXPECT_EQ(v.sets, 3);
    EXPECT_EQ(s.nParameterSets, 3);
    EXPECT_EQ(ApplyRunMainValues(s, v), ApplyOutcome::Applied);
    // A negative count never reaches the record.
    v.sets = -2;
    EXPECT_EQ(ApplyRunMainValues(s, v), ApplyOutcome::NegativeSets);
    EXPECT_EQ(s.nParameterSets, 3);
    // Layers count as varied only when sampled, not when the user's sets supply them.
    EXPECT_FALSE(VariesLayers(s));
    s.bVary3Bar = 1;
    EXPECT_FALSE(VariesLayers(s));
    s.bVaryLateralKsat = 1;
    EXPECT_TRUE(VariesLayers(s));
}

namespace {

// A scenario folder for the template writer: two horizons, "nivor.dat" with the sections the
// model-input template follows, the crop selection and the cultivar files.
void TemplateScenario(const TempDir& dir, CMasterp& site, int method)
{
    FillSite(site, 2);
    site.mcpor[0][0] = 0.01f, site.mcpor[0][1] = 0.05f;
    dir.write("nivor.dat", NivorDat(site, method));
    dir.write("QVCropSel.qvq", "3 crops\n7001  maize PC0001 2500-2600 GDD\n7004  soybean SB0002 MG 3\n"
                               "7002  maize PC0003 2650-2700 GDD\n");
    for (const char* file : {"estimation/scenario/mzcer040.cul", "distinput/sbgro040.cul"}) {
        std::string bytes;
        ASSERT_TRUE(nivor::ReadFileBytes(TestDataPath(file), bytes).ok);
        dir.write(nivor::PathName(file), bytes);
    }
    nivor::MakeDirectory(dir.file("DistInput"));
}

} // namespace

TEST_F(DistInputTest, SoilTemplatesGolden)
{
    struct Case {
        const char* name;
        int method;
        void (*marks)(CDistInputSettings&);
    };
    const Case cases[] = {
        // Brooks-Corey method 1: the derived retention values are zero lines.
        {"bc1", 1, [](CDistInputSettings& s) { s.bVaryBulkDensity = s.bVary3Bar = 1; }},
        // Only the macropore radius: its marker among the scalars, the density as a value, then tmac.
        {"macrad", 0, [](CDistInputSettings& s) { s.abVaryWaterMove[3] = 1; }},
        // User sets of 15-bar water content and Ksat: the set's 15-bar values win over the
        // one-parameter model, which then neither derives them nor the retention curve.
        {"custom", 0, [](CDistInputSettings& s) {
             s.bCustom15Bar = s.bCustomKsat = s.bCustomDistribution = 1;
             s.nWaterCapOption = 2;
             s.nKsatOption = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s = CDistInputSettings{};
        TempDir dir;
        TemplateScenario(dir, site, c.method);
        c.marks(s);
        CDistInputTemplateWriter writer(s, site);
        writer.m_strScenarioDir = dir.path();
        ASSERT_TRUE(writer.WritePar2ParFiles().ok);
        ASSERT_TRUE(writer.WriteModelInputTemplate().ok);
        for (const char* file : {"par2par.tpl", "par2par.in", "qvdat.tpl"})
            ExpectGoldenFile(dir.read(std::string("DistInput/") + file),
                             std::string("distinput/golden/") + c.name + "-" + file);
    }
}

// Distributed input reads the method and marks the engine input through the calibration's
// writer: a first horizon whose name holds "=" keeps the minimum input and its markers' lines.
TEST_F(DistInputTest, AHorizonNamedWithEqualsKeepsItsMethodAndItsLines)
{
    for (const char* name : {"Clay=loam", "=Clay loam over sand"}) {
        SCOPED_TRACE(name);
        s = CDistInputSettings{};
        TempDir dir;
        TemplateScenario(dir, site, 1);
        SetRecordText(site.horizonName[0], name);
        dir.write("nivor.dat", NivorDat(site, 1));
        s.bVaryBulkDensity = s.bVary3Bar = 1;
        CDistInputTemplateWriter writer(s, site);
        writer.m_strScenarioDir = dir.path();
        NotifyCapture notes;
        EXPECT_EQ(writer.ReadBrooksCoreyMethods(), 1);
        ASSERT_TRUE(writer.WritePar2ParFiles().ok);
        ASSERT_TRUE(writer.WriteModelInputTemplate().ok);
        EXPECT_EQ(notes.texts(), std::vector<std::string>{});
        const std::string in = dir.read("DistInput/par2par.in");
        EXPECT_NE(in.find("\nws_1 = 0\nws_2 = 0\n"), std::string::npos) << in;
        EXPECT_NE(dir.read("DistInput/qvdat.tpl").find(std::string(name) + "\n1  2.65  @bd_1 "), std::string::npos);
    }
}

TEST_F(DistInputTest, CultivarTemplatesGolden)
{
    TempDir dir;
    TemplateScenario(dir, site, 0);
    s.nCrops = 3;
    // Tab 1: maize PC0001 with P1 and G2 varied; tab 2: soybean with only LFMAX varied (14
    // fixed values and one marker); tab 3: maize PC0003 without varied coefficients.
    s.anCropModelType[0] = 1, s.anCultivarIndex[0] = 0, s.abCropVaried[0] = 1;
    s.abVaryP1[0] = s.abVaryG2[0] = 1;
    s.adInitP1[0] = 160, s.adInitP2[0] = 0.75, s.adInitP5[0] = 780, s.adInitG2[0] = 750, s.adInitG3[0] = 8.5;
    s.adInitPHINT[0] = 49;
    s.anCropModelType[1] = 3, s.anCultivarIndex[1] = 1, s.abCropVaried[1] = 1;
    s.abVaryLFMAX[1] = 1;
    const double soy[15] = {13.4, 0.285, 19, 7, 15, 33.9, 26, 1.03, 375, 180, 1, 0.19, 23, 2.2, 10};
    double(CDistInputSettings::*const fields[15])[5] = {
        &CDistInputSettings::adInitCSDL,  &CDistInputSettings::adInitPPSEN, &CDistInputSettings::adInitEMFL,
        &CDistInputSettings::adInitFLSH,  &CDistInputSettings::adInitFLSD,  &CDistInputSettings::adInitSDPM,
        &CDistInputSettings::adInitFLLF,  &CDistInputSettings::adInitLFMAX, &CDistInputSettings::adInitSLAVR,
        &CDistInputSettings::adInitSIZLF, &CDistInputSettings::adInitXFRT,  &CDistInputSettings::adInitWTPSD,
        &CDistInputSettings::adInitSFDUR, &CDistInputSettings::adInitSDPDV, &CDistInputSettings::adInitPODUR};
    for (int k = 0; k < 15; ++k)
        (s.*fields[k])[1] = soy[k];
    s.anCropModelType[2] = 1, s.anCultivarIndex[2] = 2, s.abCropVaried[2] = 1;
    CDistInputTemplateWriter writer(s, site);
    writer.m_strScenarioDir = dir.path();
    ASSERT_TRUE(writer.WriteCultivarTemplates().ok);
    for (const char* file : {"cul1.tpl", "p2pcul1.tpl", "p2pcul1.in", "cul2.tpl", "p2pcul2.tpl", "p2pcul2.in"})
        ExpectGoldenFile(dir.read(std::string("DistInput/") + file), std::string("distinput/golden/") + file);
    EXPECT_FALSE(nivor::PathExists(dir.file("DistInput/cul3.tpl")));
    const std::vector<std::string> soybean = Lines(dir.read("DistInput/cul2.tpl"));
    ASSERT_GE(soybean.size(), 6u);
    // The file's headings hold "@", so the markers use "$": one marker, fourteen values.
    EXPECT_EQ(soybean[0], "ptf $");
    EXPECT_EQ(std::count(soybean[5].begin(), soybean[5].end(), '$'), 2) << soybean[5];
    EXPECT_NE(soybean[5].find(" $2LF$ "), std::string::npos) << soybean[5];
}

TEST(Par2ParOutputs, TheFilesNamedUnderTheModelInputLine)
{
    const struct {
        const char* text;
        std::vector<std::string> files;
    } cases[] = {
        {"* parameter data\nx=1\n* template and model input data\n\"./DistInput/qvdat.tpl\"    \"./nivor.dat\"\n",
         {"nivor.dat"}},
        {"* template and model input files\r\n./DistInput/cul1.tpl     ./mzcer040.cul\r\n", {"mzcer040.cul"}},
        {"* template and model input files\na.tpl \"my file.dat\"\n\nb.tpl c.dat\n* other\nd.tpl e.dat\n",
         {"my file.dat", "c.dat"}},
        {"* parameter data\nx=1\n", {}},
        {"* template and model input files\nonly.tpl\na.tpl \"\"\n", {}},
        // A quote ends an unquoted word: no name holds one.
        {"* template and model input files\na.tpl b\"c d\"\n", {"b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nivor::Par2ParOutputFiles(c.text), c.files) << c.text;
}

// A crop line without a cultivar key ("7001  maize") owns no line of the
// cultivar file: an empty key would be found in every line and mark them all.
TEST_F(DistInputTest, ACropLineWithoutACultivarKeyMarksNoCultivar)
{
    TempDir dir;
    TemplateScenario(dir, site, 0);
    dir.write("QVCropSel.qvq", "1 crops\n7001  maize\n");
    s.nCrops = 1;
    s.anCropModelType[0] = 1, s.anCultivarIndex[0] = 0, s.abCropVaried[0] = 1;
    s.abVaryP1[0] = 1;
    s.adInitP1[0] = 160;
    CDistInputTemplateWriter writer(s, site);
    writer.m_strScenarioDir = dir.path();
    ASSERT_TRUE(writer.WriteCultivarTemplates().ok);
    const std::vector<std::string> tpl = Lines(dir.read("DistInput/cul1.tpl"));
    const std::vector<std::string> cul = Lines(dir.read("mzcer040.cul"));
    ASSERT_EQ(tpl.size(), cul.size() + 1);
    for (std::size_t k = 0; k < cul.size(); ++k)
        EXPECT_EQ(tpl[k + 1], cul[k]) << k;
    EXPECT_EQ(dir.read("DistInput/p2pcul1.in").find("1p1="), std::string::npos);
}

namespace {

// Whole runs in the project of runfixture.h, on two workers.
class DistInputRunTest : public DistInputTest {
protected:
    void SetUp() override
    {
        DistInputTest::SetUp();
        m_where = WriteDistInputProject(m_project.path(), s);
    }
    std::string dist(const std::string& name) const { return m_project.read("Field/DistInput/" + name); }
    // Every file below the scenario's "DistInput" with its bytes, and every folder ("name/").
    std::map<std::string, std::string> results() const
    {
        std::map<std::string, std::string> files;
        const std::filesystem::path root = m_project.file("Field/DistInput");
        if (!std::filesystem::exists(root))
            return files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
            const std::string name = std::filesystem::relative(e.path(), root).string();
            files[e.is_directory() ? name + "/" : name] = e.is_directory() ? "" : m_project.read("Field/DistInput/" + name);
        }
        return files;
    }
    // What runs left beside the results.
    std::vector<std::string> workingFolders() const
    {
        return nivor::FindFilesToList(m_project.file("Field"), ".DistInput*", nivor::FindKind::Folders);
    }
    // A whole run as the dialog starts it, on `processors` processors.
    DistRunResult Run(const DistRunCallbacks& cb = {}, int processors = 2) const
    {
        return RunDistributedInput({.scenarioDir = m_where.scenarioDir, .scenarioName = m_where.scenarioName,
                                    .projectDir = m_where.projectDir, .metDir = m_where.metDir,
                                    .executableDir = NIVOR_BIN_DIR, .settings = s,
                                    .site = site, .processors = processors},
                                   cb);
    }

    TempDir m_project;
    DistInputProject m_where;
    NotifyCapture m_notes;
};

} // namespace

TEST_F(DistInputRunTest, EightCasesRunInParallelAndFillTheTables)
{
    s.nParameterSets = 8;
    std::vector<std::string> status;
    DistRunCallbacks cb;
    cb.status = [&](const std::string& text) { status.push_back(text); };
    const DistRunResult result = Run(cb);
    ASSERT_EQ(result.label, "Run Complete") << ::testing::PrintToString(m_notes.texts());
    EXPECT_EQ(result.successful, 8);
    EXPECT_TRUE(m_notes.texts().empty()) << ::testing::PrintToString(m_notes.texts());

    // Every case has its own sampled values, and its outputs came back.
    std::set<std::string> cultivarFiles;
    for (int n = 1; n <= 8; ++n) {
        const std::vector<std::string> par = Lines(dist("Input/cul1case" + std::to_string(n) + ".par"));
        ASSERT_EQ(par.size(), 3u);
        EXPECT_EQ(par[0], "single point");
        EXPECT_EQ(par[1].substr(0, 4), "1p1 ");
        cultivarFiles.insert(par[1] + par[2]);
        EXPECT_FALSE(dist("Output/comp2exp" + std::to_string(n) + ".OUT").empty());
        EXPECT_NE(dist("NIVOROut/NIVOR" + std::to_string(n) + ".OUT").find("summary"), std::string::npos);
        EXPECT_FALSE(dist("Overview/OVERVIEW" + std::to_string(n) + ".OUT").empty());
    }
    EXPECT_EQ(cultivarFiles.size(), 8u);
    for (const char* table : {"r2.unc", "rmse.unc"}) {
        const std::vector<std::string> rows = Lines(dist(table));
        ASSERT_EQ(rows.size(), 9u) << table;
        EXPECT_EQ(rows[0].substr(0, 7), "Set-ID,");
        // In case order, whichever case ended first.
        for (std::size_t k = 1; k < rows.size(); ++k) {
            EXPECT_EQ(rows[k].back(), ',');
            EXPECT_EQ(rows[k].substr(0, rows[k].find(',')), std::to_string(k)) << table;
        }
    }
    const std::vector<std::string> list = Lines(dist("SuccessfulCaseNumbers.out"));
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[7], "Case 7     : successful");
    EXPECT_EQ(list[9], "Total Successful Cases: 8");
    // The working copies are gone; the sampling work files too.
    EXPECT_FALSE(nivor::PathExists(m_project.file("NIVOR2_slaves")));
    EXPECT_FALSE(nivor::PathExists(m_project.file("Field/lhs_2.out")));
    EXPECT_NE(std::find(status.begin(), status.end(), "Creating results files"), status.end());
    // The scenario's own cultivar file is untouched.
    EXPECT_NE(m_project.read("Field/mzcer040.cul").find("PC0001 2500-2600 GDD    IB0001 160.0"), std::string::npos);
}

TEST_F(DistInputRunTest, TheTablesAreTheSameForOneAndFourWorkers)
{
    s.nParameterSets = 6;
    s.nCpuShare = 2;
    std::vector<std::string> tables[2];
    for (const int processors : {1, 4}) {
        ASSERT_EQ(Run({}, processors).label, "Run Complete");
        for (const char* table : {"rmse.unc", "r2.unc", "SuccessfulCaseNumbers.out"})
            tables[processors == 1 ? 0 : 1].push_back(dist(table));
    }
    EXPECT_EQ(tables[0], tables[1]);
    EXPECT_EQ(Lines(tables[0][0]).size(), 7u);
}

TEST_F(DistInputRunTest, ZeroSetsEndInErrorAndLeaveNoResults)
{
    s.nParameterSets = 0;
    const DistRunResult result = Run();
    EXPECT_EQ(result.label, "Error in run");
    EXPECT_FALSE(nivor::PathExists(m_project.file("Field/DistInput")));
    EXPECT_TRUE(workingFolders().empty());
}

namespace {

// The runner on the written project, with this many processors (one agent each).
void PointAt(CDistInputRunner& runner, const DistInputProject& where, int processors)
{
    runner.m_strExecutableDir = NIVOR_BIN_DIR;
    runner.SetProcessorCount(processors);
    runner.m_strScenarioDir = where.scenarioDir;
    runner.m_strScenarioName = where.scenarioName;
    runner.m_strProjectDir = where.projectDir;
    runner.m_strMetDir = where.metDir;
}

} // namespace

TEST_F(DistInputRunTest, ACaseWithoutItsValuesIsUnsuccessfulAndNoOutputsAreKept)
{
    // Case 2's sample is lost: it must not run on what case 1 left in its slave folder.
    s.nParameterSets = 3;
    s.bSaveCaseOutputs = 0;
    s.nCpuShare = 0;
    CDistInputRunner runner(s, site);
    PointAt(runner, m_where, 1);
    ASSERT_TRUE(nivor::MakeDirectory(m_project.file("Field/DistInput/Input")).ok);
    ASSERT_TRUE(runner.RunLhsSampling());
    EXPECT_TRUE(nivor::DeleteOneFile(m_project.file("Field/DistInput/Input/cul1case2.par")).ok);
    CDistInputTemplateWriter templates(s, site);
    templates.m_strScenarioDir = m_where.scenarioDir;
    ASSERT_TRUE(templates.WriteCultivarTemplates().ok);
    ASSERT_EQ(runner.PrepareSlaveFolders(), 1);
    const std::string caseDir = runner.CaseDir(1);
    EXPECT_TRUE(runner.RunCase(caseDir, 1));
    EXPECT_TRUE(runner.CheckRunLog(caseDir));
    EXPECT_FALSE(runner.RunCase(caseDir, 2));
    EXPECT_FALSE(runner.CheckRunLog(caseDir));
    EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(caseDir, "COMP2EXP.OUT")));
    runner.DeleteSlaveFolders();
    EXPECT_FALSE(nivor::PathExists(m_project.file("NIVOR2_slaves")));

    // The whole run: case lines for all three, no per-case copies with "No".
    const DistRunResult result = Run({}, 1);
    EXPECT_EQ(result.label, "Run Complete");
    EXPECT_EQ(result.successful, 3);
    EXPECT_TRUE(nivor::FindFilesToList(m_project.file("Field/DistInput/Output"), "*", nivor::FindKind::Files).empty());
    EXPECT_EQ(Lines(dist("r2.unc")).size(), 4u);
}

// A disk that fills while the agents' folders are copied: no agent is made
// on a cut copy, and the run says which file and why.
TEST_F(DistInputTest, AnAgentWhoseCopyFailsIsNotMade)
{
    SmallFs fs("24m");
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    const DistInputProject where = WriteDistInputProject(fs.path(), s);
    s.nParameterSets = 2;
    s.nCpuShare = 2;
    CDistInputRunner runner(s, site);
    PointAt(runner, where, 2);
    NotifyCapture notes;
    fs.Fill(8 * 1024);
    EXPECT_EQ(runner.PrepareSlaveFolders(), 0);
    ASSERT_EQ(notes.texts().size(), 1u);
    const std::string text = notes.texts()[0];
    EXPECT_NE(text.find("Error: the working folder " + fs.path() + "/"), std::string::npos) << text;
    // Cut by the full disk, or refused up front as larger than the space left.
    EXPECT_TRUE(text.find("No space left on device") != std::string::npos ||
                text.find("not copied, as the file is larger than the free space") != std::string::npos)
        << text;
    for (const auto& e : std::filesystem::recursive_directory_iterator(fs.path()))
        EXPECT_NE(e.path().filename().string().rfind("~slave", 0), 0u) << e.path();
    fs.Free();
    EXPECT_EQ(runner.PrepareSlaveFolders(), 2);
    runner.DeleteSlaveFolders();
}

// A FIFO in the weather folder is left out of every agent's copy, which is
// made all the same with the rest, and the run names it once.
TEST_F(DistInputTest, TheAgentsWeatherCopiesLeaveOutAPipeAndSaySoOnce)
{
    TempDir dir;
    const DistInputProject where = WriteDistInputProject(dir.path(), s);
    s.nParameterSets = 2;
    s.nCpuShare = 2;
    CDistInputRunner runner(s, site);
    PointAt(runner, where, 2);
    const std::vector<std::string> weather = nivor::FindFilesToList(where.metDir, "*", nivor::FindKind::Files);
    ASSERT_FALSE(weather.empty());
    const std::string pipe = nivor::JoinPath(where.metDir, "feed.wth");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    NotifyCapture notes;
    ASSERT_EQ(runner.PrepareSlaveFolders(), 2);
    EXPECT_EQ(notes.texts(), std::vector<std::string>{"Each agent's copy of " + where.metDir +
                                                      " leaves out these entries, which are not plain files and are "
                                                      "never read:\n" + pipe + ": a FIFO (named pipe)"});
    for (int k = 1; k <= 2; ++k) {
        const std::string copy = nivor::JoinPath(nivor::PathFolder(runner.CaseDir(k)),
                                                 nivor::PathName(nivor::NormalFolder(where.metDir)));
        EXPECT_EQ(nivor::FindFilesToList(copy, "*", nivor::FindKind::Files), weather) << copy;
        EXPECT_FALSE(nivor::EntryPresent(nivor::JoinPath(copy, "feed.wth"))) << copy;
    }
    runner.DeleteSlaveFolders();
}

TEST_F(DistInputRunTest, ACompleteRunReplacesTheResultsAndWhatKilledRunsLeftGoes)
{
    // Nothing of the previous results, nor of what killed runs left beside
    // them, passes for this run's.
    s.nParameterSets = 2;
    m_project.write("Field/DistInput/Output/comp2exp9.OUT", "an earlier run's case 9");
    m_project.write("Field/DistInput/rmse.unc", "Set-ID,stale\r\n");
    for (const char* left : {".DistInput-previous-Ab12Cd", ".DistInput-run-Ef34Gh", ".DistInput-new-Ij56Kl"})
        m_project.write("Field/" + std::string(left) + "/Output/comp2exp1.OUT", "left by a killed run");
    // The killed run's mark, which no process holds any more.
    m_project.write("Field/.DistInput-run-Ef34Gh/" + std::string(nivor::kRunMarkName), "");
    EXPECT_EQ(Run().label, "Run Complete");
    m_notes.messages.clear();
    EXPECT_FALSE(nivor::PathExists(m_project.file("Field/DistInput/Output/comp2exp9.OUT")));
    EXPECT_TRUE(nivor::PathExists(m_project.file("Field/DistInput/Output/comp2exp2.OUT")));
    EXPECT_EQ(dist("rmse.unc").find("stale"), std::string::npos);
    EXPECT_EQ(Lines(dist("rmse.unc")).size(), 3u);
    EXPECT_TRUE(workingFolders().empty());
    // The sampler's work files stayed in the run's own folder.
    EXPECT_FALSE(nivor::PathExists(m_project.file("Field/lhs_2.out")));

    // A "DistInput" that holds a scenario is never replaced: the run is refused.
    m_project.write("Field/DistInput/Scenario.qvp", "a real scenario");
    const auto before = results();
    EXPECT_EQ(Run().label, "Error in run");
    ASSERT_EQ(m_notes.texts().size(), 1u);
    EXPECT_NE(m_notes.texts()[0].find("holds a scenario"), std::string::npos) << m_notes.texts()[0];
    EXPECT_TRUE(results() == before);
}

// What a killed run left (its working folder in the scenario and its
// cases' copies below "NIVOR2_slaves", each marked, its mark held by no
// process) goes at the next run, named; a folder of a run still going (its
// mark held) and one without a mark stay, whatever they hold.
TEST_F(DistInputRunTest, TheNextRunRemovesOnlyWhatAKilledRunLeftAndNamesIt)
{
    s.nParameterSets = 2;
    const std::string mark = nivor::kRunMarkName;
    for (const char* dead : {"Field/.DistInput-run-Dead01", "NIVOR2_slaves/run-dead01"}) {
        m_project.write(std::string(dead) + "/" + mark, "");
        m_project.write(std::string(dead) + "/~slave1/Field/NIVOR.DAT", "a killed run's copy");
    }
    m_project.write("Field/.DistInput-run-Live01/DistInput/rmse.unc", "a live run's table");
    m_project.write("NIVOR2_slaves/run-live01/~slave1/Field/NIVOR.DAT", "a live run's copy");
    nivor::HeldRunMark live, liveSlaves;
    ASSERT_TRUE(live.Hold(m_project.file("Field/.DistInput-run-Live01")).ok);
    ASSERT_TRUE(liveSlaves.Hold(m_project.file("NIVOR2_slaves/run-live01")).ok);
    m_project.write("Field/.DistInput-run-User01/notes.txt", "no mark: not a run's");
    m_project.write("Field/.DistInput-new-Live01/rmse.unc", "the live run's results, being swapped in");
    EXPECT_EQ(Run().label, "Run Complete");
    EXPECT_EQ(nivor::RunMarkOf(m_project.file("Field/.DistInput-run-Live01")), nivor::RunMarkState::Live);
    for (const char* gone : {"Field/.DistInput-run-Dead01", "NIVOR2_slaves/run-dead01"})
        EXPECT_FALSE(nivor::PathExists(m_project.file(gone))) << gone;
    EXPECT_EQ(m_project.read("Field/.DistInput-run-Live01/DistInput/rmse.unc"), "a live run's table");
    EXPECT_EQ(m_project.read("NIVOR2_slaves/run-live01/~slave1/Field/NIVOR.DAT"), "a live run's copy");
    EXPECT_EQ(m_project.read("Field/.DistInput-run-User01/notes.txt"), "no mark: not a run's");
    EXPECT_EQ(m_project.read("Field/.DistInput-new-Live01/rmse.unc"), "the live run's results, being swapped in");
    ASSERT_FALSE(m_notes.messages.empty());
    const std::string told = m_notes.messages[0].text;
    EXPECT_EQ(told, "What earlier Distributed Input runs that were stopped left was removed:\n" +
                        m_project.file("Field/.DistInput-run-Dead01") + "\n" +
                        m_project.file("NIVOR2_slaves/run-dead01"));
    // Once the live run has ended (its process gone, here its mark let go),
    // the next run takes its folders too.
    live.Release();
    liveSlaves.Release();
    EXPECT_EQ(Run().label, "Run Complete");
    for (const char* gone : {"Field/.DistInput-run-Live01", "NIVOR2_slaves/run-live01", "Field/.DistInput-new-Live01"})
        EXPECT_FALSE(nivor::PathExists(m_project.file(gone))) << gone;
    EXPECT_TRUE(nivor::PathExists(m_project.file("Field/.DistInput-run-User01/notes.txt")));
}

TEST_F(DistInputRunTest, SlaveCleanupLeavesAFolderHoldingAScenario)
{
    // What else lies in "NIVOR2_slaves" (another run's folders, a scenario
    // of the user's) is never deleted: the run removes only its own folder.
    m_project.write("NIVOR2_slaves/~slave1/Scenario.qvp", "a real scenario");
    s.nParameterSets = 2;
    EXPECT_EQ(Run().label, "Run Complete");
    EXPECT_EQ(m_project.read("NIVOR2_slaves/~slave1/Scenario.qvp"), "a real scenario");
    EXPECT_EQ(nivor::FindFilesToList(m_project.file("NIVOR2_slaves"), "~*", nivor::FindKind::Folders),
              std::vector<std::string>{"~slave1"});
}

// Without measured data no case could be judged; on results that are not
// current the cases would vary inputs the scenario no longer has. The run
// says so before it samples or copies anything, and the last run's results stay.
TEST_F(DistInputRunTest, AScenarioNotCurrentOrWithoutMeasuredDataRunsNothingAndSaysWhy)
{
    const struct {
        const char* name;
        const char* file;
        const char* bytes; // nullptr: the file goes
        std::string said;
    } cases[] = {
        {"not current", "Scenario.qvp", "Field\r\nfixture\r\n100\r\n100\r\n0   1\r\n",
         "Scenario data is not up to date.\nRun scenario before running Distributed Input."},
        {"never run", "Scenario.qvp", "Field\r\nfixture\r\n0\r\n0\r\n2   0\r\n",
         "Scenario data is not up to date.\nRun scenario before running Distributed Input."},
        {"no Scenario.qvp", "Scenario.qvp", nullptr,
         "Scenario data is not up to date.\nRun scenario before running Distributed Input."},
        {"no measured data", "expdata.dat", nullptr,
         "This scenario has no measured data (no expdata.dat in " + m_where.scenarioDir + ")."},
    };
    s.nParameterSets = 2;
    m_project.write("Field/DistInput/rmse.unc", "Set-ID,last run\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string kept = m_project.read(std::string("Field/") + c.file);
        if (c.bytes)
            m_project.write(std::string("Field/") + c.file, c.bytes);
        else
            ASSERT_TRUE(nivor::DeleteOneFile(m_project.file(std::string("Field/") + c.file)).ok);
        std::map<std::string, std::string> before;
        for (const std::string& name : nivor::FindFilesToList(m_where.scenarioDir, "*", nivor::FindKind::Files))
            before[name] = m_project.read("Field/" + name);
        m_notes.messages.clear();
        const DistRunResult result = Run();
        EXPECT_EQ(result.label, "Error in run");
        ASSERT_EQ(m_notes.texts().size(), 1u);
        EXPECT_EQ(m_notes.texts()[0].rfind(c.said, 0), 0u) << m_notes.texts()[0];
        EXPECT_EQ(DistRunRefusal(m_where.scenarioDir).rfind(c.said, 0), 0u);
        std::map<std::string, std::string> after;
        for (const std::string& name : nivor::FindFilesToList(m_where.scenarioDir, "*", nivor::FindKind::Files))
            after[name] = m_project.read("Field/" + name);
        EXPECT_TRUE(after == before) << "a file of the scenario changed";
        EXPECT_EQ(dist("rmse.unc"), "Set-ID,last run\r\n");
        EXPECT_TRUE(workingFolders().empty());
        EXPECT_FALSE(nivor::PathExists(m_project.file("NIVOR2_slaves")));
        m_project.write(std::string("Field/") + c.file, kept);
    }
    EXPECT_EQ(DistRunRefusal(m_where.scenarioDir), "");
}

// However a run ends short of complete, the last complete run's results
// stay byte for byte, and nothing of its own passes for them.
TEST_F(DistInputRunTest, ACancelAFailureOrAKillKeepsTheLastCompleteResults)
{
    s.nParameterSets = 3;
    ASSERT_EQ(Run().label, "Run Complete");
    const auto complete = results();
    ASSERT_EQ(complete.count("rmse.unc"), 1u);
    ASSERT_EQ(Lines(complete.at("rmse.unc")).size(), 4u);
    s.nParameterSets = 6;

    std::atomic<bool> cancel{false};
    int started = 0;
    DistRunCallbacks cancelAtFirstCase;
    cancelAtFirstCase.cancel = &cancel;
    cancelAtFirstCase.status = [&](const std::string& text) {
        if (text.rfind("Running parameter set", 0) == 0) {
            ++started;
            cancel = true;
        }
    };
    const struct {
        const char* name;
        std::function<std::string()> run; // the run's label, or how it was ended
        const char* label;
    } ends[] = {
        {"cancelled as the first case starts", [&] { cancel = false; return Run(cancelAtFirstCase).label; },
         "Run Cancelled"},
        {"cancelled before it starts", [&] { cancel = true; return Run(cancelAtFirstCase).label; }, "Run Cancelled"},
        {"no case succeeds",
         [&] {
             const std::string model = m_project.read("Field/NIVOR.DAT");
             m_project.write("Field/NIVOR.DAT", ""); // the engine refuses an empty file
             const std::string label = Run().label;
             m_project.write("Field/NIVOR.DAT", model);
             return label;
         },
         "Error in run"},
        {"nothing is varied",
         [&] {
             s.abCropVaried[0] = 0;
             const std::string label = Run().label;
             s.abCropVaried[0] = 1;
             return label;
         },
         "No variable parameters selected."},
        // One worker: the copies are made on the calling thread (threads a
        // pool kept before the fork are not the child's).
        {"killed while the agents' folders are copied",
         [&] {
             return RunCutAt(3, {}, [&] { return Run({}, 1).end == DistRunEnd::Complete; }) == nivor::kCrashSeamExit
                        ? std::string("killed")
                        : std::string("not killed");
         },
         "killed"},
    };
    for (const auto& e : ends) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.run(), e.label);
        EXPECT_TRUE(results() == complete) << "the last complete results changed";
        // The workers' copies go on every end but a kill.
        EXPECT_EQ(nivor::PathExists(m_project.file("NIVOR2_slaves")), std::string(e.label) == "killed");
    }
    // A cancel starts no further case.
    EXPECT_EQ(started, 1);
    // Only the killed run left its working folder; the next run takes it away.
    EXPECT_EQ(workingFolders().size(), 1u);
    ASSERT_EQ(Run().label, "Run Complete");
    EXPECT_TRUE(workingFolders().empty());
    EXPECT_EQ(Lines(dist("rmse.unc")).size(), 7u);
}

// A run whose engine exits 0 in every case having written nothing ends in
// "Error in run", and the box says which case failed, why, and where the
// engine's log of that case is kept, beside the results no clean-up
// reaches; the last complete results stay. A later failed run whose engine
// never started says so, and the kept log of the earlier run goes with it.
TEST_F(DistInputRunTest, ARunNoCaseSucceedsInNamesTheCaseItsReasonAndTheKeptLog)
{
    s.nParameterSets = 2;
    ASSERT_EQ(Run().label, "Run Complete");
    const auto complete = results();
    m_notes.messages.clear();
    s.nParameterSets = 3;
    const std::string kept = m_project.file("Field/distinput-failed.log");
    {
        ::setenv("NIVOR_STANDIN_NO_OUTPUT", "DIRIRirudazu", 1);
        const struct Unset {
            ~Unset() { ::unsetenv("NIVOR_STANDIN_NO_OUTPUT"); }
        } unset;
        EXPECT_EQ(Run().label, "Error in run");
    }
    ASSERT_EQ(m_notes.messages.size(), 1u);
    const std::string box = m_notes.messages[0].text;
    EXPECT_EQ(box.rfind("Error in run: none of the 3 cases succeeded.\nCase 1 failed: \"" +
                            nivor::JoinPath(NIVOR_BIN_DIR, "DIRIRirudazu") +
                            "\" exited 0, but its log does not say that it terminated normally.\n"
                            "What the engine wrote in case 1 is kept as " + kept + ".\n",
                        0),
              0u)
        << box;
    EXPECT_EQ(m_project.read("Field/distinput-failed.log"),
              "NIVOR2 stand-in engine\tending without output (NIVOR_STANDIN_NO_OUTPUT)\n");
    EXPECT_TRUE(results() == complete);
    EXPECT_TRUE(workingFolders().empty());
    EXPECT_FALSE(nivor::PathExists(m_project.file("NIVOR2_slaves")));

    // An installation without the engine: no case gets as far as a log.
    TempDir install;
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(NIVOR_BIN_DIR))
        if (entry.path().filename() != "DIRIRirudazu")
            fs::create_symlink(entry.path(), fs::path(install.path()) / entry.path().filename());
    m_notes.messages.clear();
    const DistRunResult noEngine =
        RunDistributedInput({.scenarioDir = m_where.scenarioDir, .scenarioName = m_where.scenarioName,
                             .projectDir = m_where.projectDir, .metDir = m_where.metDir,
                             .executableDir = install.path(), .settings = s, .site = site, .processors = 1},
                            {});
    EXPECT_EQ(noEngine.label, "Error in run");
    ASSERT_EQ(m_notes.messages.size(), 1u);
    const std::string told = m_notes.messages[0].text;
    EXPECT_EQ(told.rfind("Error in run: none of the 3 cases succeeded.\nCase 1 failed: ", 0), 0u) << told;
    EXPECT_NE(told.find(nivor::JoinPath(install.path(), "DIRIRirudazu")), std::string::npos) << told;
    EXPECT_NE(told.find("\nThe engine did not run in case 1.\n"), std::string::npos) << told;
    EXPECT_FALSE(nivor::PathExists(kept));
    EXPECT_TRUE(results() == complete);

    // An engine that ran and wrote nothing in its log: no log is said kept.
    install.write("DIRIRirudazu", "#!/bin/sh\nexit 0\n");
    fs::permissions(install.file("DIRIRirudazu"), fs::perms::owner_all);
    m_notes.messages.clear();
    std::vector<int> bar;
    DistRunCallbacks watch;
    watch.progress = [&bar](int position) { bar.push_back(position); };
    const DistRunResult silent =
        RunDistributedInput({.scenarioDir = m_where.scenarioDir, .scenarioName = m_where.scenarioName,
                             .projectDir = m_where.projectDir, .metDir = m_where.metDir,
                             .executableDir = install.path(), .settings = s, .site = site, .processors = 1},
                            watch);
    EXPECT_EQ(silent.label, "Error in run");
    // The bar went back to its start: only a complete run ends it full.
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ(bar.back(), 0);
    ASSERT_EQ(m_notes.messages.size(), 1u);
    const std::string empty = m_notes.messages[0].text;
    EXPECT_NE(empty.find("\nThe engine wrote nothing in its log of case 1.\n"), std::string::npos) << empty;
    EXPECT_EQ(empty.find("is kept"), std::string::npos) << empty;
    EXPECT_FALSE(nivor::PathExists(kept));
    EXPECT_TRUE(results() == complete);
}
