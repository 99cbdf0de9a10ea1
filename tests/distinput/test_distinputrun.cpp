// The distributed-input run: sampling files, templates, user layer sets, the fit tables and
// the case list, and whole runs through the suite and engine stand-ins.

#include "distinput/distinputrunner.h"
#include "distinput/distinputtemplatewriter.h"
#include "distinput/fittables.h"
#include "distinput/runoptions.h"
#include "goldenfile.h"
#include "notifycapture.h"
#include "shared/cmastero.h"
#include "shared/cmasterp.h"
#include "shared/cropstate.h"
#include "shared/distinputsettings.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/workbenchdirs.h"
#include "tempdir.h"
#include "tests/estimation/estimationfixtures.h"
#include "tests/standins/scenariofixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Puts the process-wide records and folders back after each test.
class DistInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDistInputSettings();
        g_masterp = CMasterp{};
        g_strScenarioName = "Field";
    }
    void TearDown() override
    {
        ResetDistInputSettings();
        g_strScenarioDir.clear();
        g_strProjectDir.clear();
        g_strMetDir.clear();
        g_strScenarioName.clear();
        g_DistInputRunner = CDistInputRunner{};
        g_DistInputTemplateWriter = CDistInputTemplateWriter{};
    }
    EstimationStateGuard m_guard;
    CDistInputSettings& s = g_DistInputSettings;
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
    FillSite(g_masterp, 2);
    s.bVaryBulkDensity = 1;
    s.adBulkDensityMin[0] = s.adBulkDensityMin[1] = 1.2;
    s.adBulkDensityMax[0] = s.adBulkDensityMax[1] = 1.6;
    s.nParameterSets = 8;
    s.nSeed = 123;
    CDistInputRunner runner;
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
        EXPECT_EQ(lhs[2], "LHSOUT DistInput\\layers.lsp");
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
    FillSite(g_masterp, 10);
    g_masterp.soilpp[9][2] = 1.5f;
    s.bVaryBulkDensity = 1;
    s.bVaryKsat = 1;
    s.bCustomKsat = 1;  // from the user's sets: not sampled
    s.abVaryWaterMove[3] = 1;
    s.adRangeMacrad[0] = 0.01, s.adRangeMacrad[1] = 0.2;
    for (int h = 0; h < 10; ++h)
        s.adBulkDensityMin[h] = 1.1, s.adBulkDensityMax[h] = 1.7;
    CDistInputRunner runner;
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
    CDistInputRunner runner;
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
    FillSite(g_masterp, 1);
    s.bVaryBulkDensity = 1;
    CDistInputRunner runner;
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
    CDistInputRunner runner;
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
    nivor::DeleteOneFile(dir.file("nivor.dat"));
    EXPECT_FALSE(runner.CheckHydraulicProperties(dir.path()));
}

TEST_F(DistInputTest, RunLogAndCaseOutputs)
{
    TempDir dir;
    CDistInputRunner runner;
    EXPECT_FALSE(runner.CheckRunLog(dir.path()));
    dir.write("case/NIVOR2.LOG", "day 1\nthe run ended: NORMAL TERMINATION of the model\n");
    EXPECT_TRUE(runner.CheckRunLog(dir.file("case")));
    dir.write("case/NIVOR2.LOG", "observed data are not available --- model run successful\n");
    EXPECT_TRUE(runner.CheckRunLog(dir.file("case")));
    dir.write("case/NIVOR2.LOG", "DIRIRirudazu: NIVOR.DAT: not found\n");
    EXPECT_FALSE(runner.CheckRunLog(dir.file("case")));

    for (const char* folder : {"scen/DistInput/Output", "scen/DistInput/NIVOROut", "scen/DistInput/Overview"})
        nivor::MakeDirectory(dir.file(folder));
    dir.write("case/COMP2EXP.OUT", "c");
    dir.write("case/NIVOR.OUT", "n");
    EXPECT_FALSE(runner.SaveCaseOutputs(dir.file("case"), dir.file("scen"), 7));
    EXPECT_EQ(dir.read("scen/DistInput/Output/comp2exp7.OUT"), "c");
    EXPECT_EQ(dir.read("scen/DistInput/NIVOROut/NIVOR7.OUT"), "n");
    dir.write("case/OVERVIEW.OUT", "o");
    EXPECT_TRUE(runner.SaveCaseOutputs(dir.file("case"), dir.file("scen"), 7));
    EXPECT_EQ(dir.read("scen/DistInput/Overview/OVERVIEW7.OUT"), "o");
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
    EXPECT_EQ(s.nSeed, kDefaultSeed);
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
void TemplateScenario(const TempDir& dir, int method)
{
    FillSite(g_masterp, 2);
    g_masterp.mcpor[0][0] = 0.01f, g_masterp.mcpor[0][1] = 0.05f;
    dir.write("nivor.dat", NivorDat(g_masterp, method));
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
        // User sets of 15-bar water content and Ksat; 15 bar from the one-parameter model.
        {"custom", 0, [](CDistInputSettings& s) {
             s.bCustom15Bar = s.bCustomKsat = s.bCustomDistribution = 1;
             s.nWaterCapOption = 2;
             s.nKsatOption = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetDistInputSettings();
        TempDir dir;
        TemplateScenario(dir, c.method);
        c.marks(g_DistInputSettings);
        CDistInputTemplateWriter writer;
        writer.m_strScenarioDir = dir.path();
        ASSERT_TRUE(writer.WritePar2ParFiles().ok);
        ASSERT_TRUE(writer.WriteModelInputTemplate().ok);
        for (const char* file : {"par2par.tpl", "par2par.in", "qvdat.tpl"})
            ExpectGoldenFile(dir.read(std::string("DistInput/") + file),
                             std::string("distinput/golden/") + c.name + "-" + file);
    }
}

TEST_F(DistInputTest, CultivarTemplatesGolden)
{
    TempDir dir;
    TemplateScenario(dir, 0);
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
    CDistInputTemplateWriter writer;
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
