// The whole write step on the small scenario, byte for byte against golden files, and the
// agreement of the files with each other on a maximal configuration.

#include "estimationfixtures.h"
#include "notifycapture.h"

#include "estimation/cultivarcoefficients.h"
#include "estimation/pestparametertables.h"
#include "estimation/wizardranges.h"
#include "shared/words.h"
#include "shared/checkednumbers.h"
#include "shared/process.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/engineinputwriter.h"
#include "shared/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace {

struct GoldenCase {
    const char* name;
    int horizons;
    int method; // hydraulic input method in "nivor.dat": 1 makes the default Brooks-Corey method 1
    std::function<void(CPestSettings&)> change;
};

// What each case shows, beyond the base scenario (two horizons, bulk density of horizon 2 tied
// to horizon 1, bubbling pressure written "none", RLAMBDA1 0, macropore radius 0 with Fit,
// -99 observations with weight 0.0, only pesticide 2 calibrated, maize file shared as k = 2).
const GoldenCase kCases[] = {
    {"scenario", 2, 0, [](CPestSettings&) {}},
    // horizon 10 named with 0; water content fitted together with bubbling pressure
    {"tenhorizons", 10, 0,
     [](CPestSettings& s) {
         s.FitWC3Bar = 1;
         s.TieGroup[2] = 0;
         s.NumCalibratedCrops = 0;
     }},
    // default Brooks-Corey method 1
    {"minimuminput", 2, 1, [](CPestSettings&) {}},
    // the 15-bar option 2 with its Fit flag, the Ksat formula, lateral Ksat equal to Ksat
    {"wc15option2", 2, 0,
     [](CPestSettings& s) {
         s.WC15BarOption = 2;
         s.FitWC15Bar = 1;
         s.FitKsat = 0;
         s.KsatOption = 1;
         s.FitLateralKsat = 0;
         s.LateralKsatOption = 0;
     }},
};

void PrintTo(const GoldenCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string GoldenFolder(const std::string& name)
{
    return std::string(NIVOR_SOURCE_DIR) + "/tests/data/estimation/golden/" + name;
}

class WriteStep : public ::testing::TestWithParam<GoldenCase> {
protected:
    EstimationRecords records;
    TempDir dir;
    CPestFileWriter writer{records.pest, records.site};
};

TEST_P(WriteStep, FilesMatchTheGoldenOnes)
{
    const GoldenCase& c = GetParam();
    SetUpScenario(dir, records, writer, c.horizons, c.method);
    c.change(records.pest);
    NotifyCapture notes;
    const PestResult r = WriteAll(writer);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(notes.messages.empty());
    const auto files = PestFiles(dir);
    const std::string golden = GoldenFolder(c.name);
    if (std::getenv("NIVOR_UPDATE_GOLDEN")) {
        nivor::DeleteFolderTree(golden);
        nivor::MakeDirectory(golden);
        for (const auto& [name, bytes] : files)
            nivor::WriteFileAtomic(golden + "/" + name, bytes);
    }
    std::set<std::string> expectedNames;
    for (const std::string& name : nivor::FindFilesToList(golden, "*", nivor::FindKind::Files)) {
        expectedNames.insert(name);
        std::string expected;
        ASSERT_TRUE(nivor::ReadFileBytes(golden + "/" + name, expected).ok) << name;
        ASSERT_TRUE(files.count(name)) << name << " was not written";
        EXPECT_EQ(files.at(name), expected) << name;
    }
    for (const auto& [name, bytes] : files)
        EXPECT_TRUE(expectedNames.count(name)) << name << " has no golden file";
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteStep, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WriteStepSettings, ControlNumbersAreMendedInTheSettings)
{
    EstimationRecords records;
    TempDir dir;
    CPestFileWriter writer{records.pest, records.site};
    SetUpScenario(dir, records, writer);
    ASSERT_TRUE(WriteAll(writer).ok);
    const CPestSettings& s = records.pest;
    EXPECT_EQ(s.NUMLAM, 1.0);
    EXPECT_EQ(s.RELPARMAX, 5.0);
    EXPECT_EQ(s.FACPARMAX, 5.0);
    EXPECT_EQ(s.EIGTHRESH, 1e-6);
    EXPECT_EQ(s.CropModelType[0], 1);
    EXPECT_EQ(s.CropModelType[1], 2);
    EXPECT_EQ(s.CropModelType[2], 1);
    // initial values refreshed from the cultivar lines
    EXPECT_EQ(s.P1Initial[0], 160.0);
    EXPECT_EQ(s.G2Initial[2], 800.0);
    EXPECT_EQ(s.P1VInitial[1], 45.0);
}

TEST(WriteStepSettings, ReplacedControlNumbersAreWrittenAndTheSettingsKeepTheirs)
{
    EstimationRecords records;
    TempDir dir;
    CPestFileWriter writer{records.pest, records.site};
    SetUpScenario(dir, records, writer);
    records.pest.NOPTMAX = 20;
    records.pest.UsePhiStopThreshold = 0;
    records.pest.PHISTOPTHRESH = 150;
    ASSERT_TRUE(writer.WriteControlFile({}, {3, true}).ok);
    EXPECT_EQ(nivor::SplitLines(dir.read("pest/main.pst")).at(8), "3 0.01 3 3   .01   3 150");
    ASSERT_TRUE(writer.WriteControlFileForNoptmax(0).ok);
    EXPECT_EQ(nivor::SplitLines(dir.read("pest/main.pst")).at(8), "0 0.01 3 3   .01   3 ");
    EXPECT_EQ(records.pest.NOPTMAX, 20);
    EXPECT_EQ(records.pest.UsePhiStopThreshold, 0);
}

// ---------------------------------------------------------------- maximal configuration

// Upper bounds far above every value, so that the ranges of a test about something else hold
// the scenario's values whatever it fits.
void WideRanges(CPestSettings& s)
{
    for (const SoilParameter& p : SoilParameters())
        for (double& upper : s.*p.upper)
            upper = 1e9;
    for (const MacroporeParameter& p : MacroporeParameters())
        s.*p.upper = 1e9;
    for (const NutrientParameter& p : NutrientParameters())
        s.*p.upper = 1e9;
    for (const PesticideParameter& p : PesticideParameters())
        for (double& upper : s.*p.upper)
            upper = 1e9;
    for (int type = 1; type <= 6; ++type)
        for (const CultivarCoefficient& c : CultivarCoefficientsOfType(type))
            for (double& upper : s.*c.upper)
                upper = 1e9;
}


std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& header)
{
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '*') {
            inside = line == header;
            continue;
        }
        if (inside)
            out.push_back(line);
    }
    return out;
}

// Names between the marker characters of a template ("ptf @" on its first line).
std::set<std::string> TemplateNames(const std::string& text)
{
    std::set<std::string> names;
    const auto lines = nivor::SplitLines(text);
    if (lines.empty() || lines[0].size() < 5)
        return names;
    const char mk = lines[0][4];
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::size_t at = 0;
        while ((at = lines[i].find(mk, at)) != std::string::npos) {
            const std::size_t end = lines[i].find(mk, at + 1);
            if (end == std::string::npos) {
                names.insert("<unbalanced>");
                break;
            }
            names.insert(nivor::ToLowerAscii(SplitWords(lines[i].substr(at + 1, end - at - 1)).at(0)));
            at = end + 1;
        }
    }
    return names;
}

// Both Brooks-Corey methods (the minimum-input method zeroes most derived values), with and
// without the water contents that replace the pore-size index and bubbling pressure.
class MaximalConfiguration : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(MaximalConfiguration, CountsEqualLinesAndNamesFitAndAgree)
{
    EstimationRecords records;
    TempDir dir;
    CPestFileWriter writer{records.pest, records.site};
    const auto [method, waterContents] = GetParam();
    SetUpScenario(dir, records, writer, 10, method);
    CPestSettings& s = records.pest;
    for (uint8_t* flag : {&s.FitBulkDensity, &s.FitPoreSizeIndex, &s.FitBubblingPressure, &s.FitKsat,
                          &s.FitLateralKsat, &s.FitWC3Bar, &s.FitWC15Bar, &s.Fit_eli, &s.Fit_expr, &s.Fit_macden,
                          &s.Fit_macrad, &s.Fit_chc, &s.Fit_lhg, &s.Fit_sToi, &s.Fit_fTof, &s.Fit_fToi, &s.Fit_iTos,
                          &s.Fit_iTof, &s.Fit_sTof, &s.Fit_nh3vol, &s.Fit_nitri, &s.Fit_nitfrn2o, &s.Fit_denit,
                          &s.Fit_hurea, &s.Fit_methane, &s.Fit_srp, &s.Fit_frp, &s.Fit_fsh, &s.Fit_ish, &s.Fit_ssh,
                          &s.Fit_efden1, &s.Fit_efden2})
        *flag = 1;
    s.FitWC3Bar = s.FitWC15Bar = waterContents;
    for (int k = 0; k < 3; ++k)
        s.CalibratePesticide[k] = 1; // the third is beyond the scenario's two pesticides
    for (int t = 0; t < 7; ++t)
        s.TieGroup[t] = 1;
    for (int h = 1; h < 10; ++h)
        s.TiedHorizon[h] = h % 2 ? h - 1 : h;
    s.NumCalibratedCrops = 5;
    for (int i = 0; i < 5; ++i)
        s.CalibrateCrop[i] = 1;
    s.CropListIndex[3] = -1; // no crop line: neither templates nor parameters
    s.CropListIndex[4] = 7;  // beyond the list
    for (uint8_t(&fit)[5] : {std::ref(s.P1Fit), std::ref(s.P2Fit), std::ref(s.P1DFit), std::ref(s.P1VFit)})
        for (uint8_t& f : fit)
            f = 1;
    WideRanges(s);
    ASSERT_TRUE(WriteAll(writer).ok);

    const auto files = PestFiles(dir);
    const auto pst = nivor::SplitLines(files.at("main.pst"));
    const auto counts = SplitWords(pst.at(3));
    const auto groups = Section(pst, "* parameter groups");
    const auto params = Section(pst, "* parameter data");
    const auto obsGroups = Section(pst, "* observation groups");
    const auto obs = Section(pst, "* observation data");
    const auto io = Section(pst, "* model input/output");

    std::set<std::string> groupNames, paramNames, obsGroupNames, tied;
    for (const std::string& line : groups) {
        const std::string name = SplitWords(line).at(0);
        EXPECT_LE(name.size(), 12u) << name;
        EXPECT_TRUE(groupNames.insert(name).second) << name;
    }
    std::size_t paramLines = 0;
    for (const std::string& line : params) {
        const auto w = SplitWords(line);
        if (w.size() == 2) { // a tie
            tied.insert(w[0]);
            continue;
        }
        ++paramLines;
        ASSERT_EQ(w.size(), 10u) << line;
        EXPECT_LE(w[0].size(), 12u) << w[0];
        // the suite reads names without regard to case
        EXPECT_TRUE(paramNames.insert(nivor::ToLowerAscii(w[0])).second) << w[0];
        EXPECT_TRUE(groupNames.count(w[6])) << line;
    }
    for (const std::string& name : tied)
        EXPECT_TRUE(paramNames.count(nivor::ToLowerAscii(name))) << name;
    for (const std::string& line : obsGroups)
        obsGroupNames.insert(SplitWords(line).at(0));
    std::set<std::string> obsNames, usedObsGroups;
    for (const std::string& line : obs) {
        const auto w = SplitWords(line);
        ASSERT_EQ(w.size(), 4u) << line;
        EXPECT_LE(w[0].size(), 20u) << w[0];
        EXPECT_TRUE(obsNames.insert(w[0]).second) << w[0];
        EXPECT_TRUE(obsGroupNames.count(w[3])) << line;
        usedObsGroups.insert(w[3]);
    }
    EXPECT_EQ(usedObsGroups, obsGroupNames);
    EXPECT_EQ(counts, (std::vector<std::string>{std::to_string(paramLines), std::to_string(obs.size()),
                                                std::to_string(groups.size()), "0",
                                                std::to_string(obsGroups.size())}));
    EXPECT_EQ(SplitWords(pst.at(4)).at(0), std::to_string(io.size() - 1)); // NTPLFLE

    // The instruction file reads exactly the observations of the control file.
    std::set<std::string> instructed;
    for (const std::string& line : nivor::SplitLines(files.at("main.ins"))) {
        std::size_t at = 0;
        while ((at = line.find('!', at)) != std::string::npos) {
            const std::size_t end = line.find('!', at + 1);
            instructed.insert(line.substr(at + 1, end - at - 1));
            at = end + 1;
        }
    }
    EXPECT_EQ(instructed, obsNames);

    // Every adjustable parameter stands in a template, and every marker is a parameter.
    std::set<std::string> marked;
    for (const std::string& line : io) {
        const std::string tpl = SplitWords(line).at(0).substr(std::string("./pest/").size());
        if (tpl == "main.ins")
            continue;
        for (const std::string& name : TemplateNames(files.at(tpl)))
            marked.insert(name);
    }
    std::vector<std::string> onlyMarked, onlyParameters;
    std::set_difference(marked.begin(), marked.end(), paramNames.begin(), paramNames.end(),
                        std::back_inserter(onlyMarked));
    std::set_difference(paramNames.begin(), paramNames.end(), marked.begin(), marked.end(),
                        std::back_inserter(onlyParameters));
    EXPECT_EQ(onlyMarked, std::vector<std::string>{});
    EXPECT_EQ(onlyParameters, std::vector<std::string>{});
    EXPECT_FALSE(files.count("cul3.tpl"));
}

INSTANTIATE_TEST_SUITE_P(Methods, MaximalConfiguration, ::testing::Combine(::testing::Values(0, 1), ::testing::Bool()));

TEST(WriteStepAgreement, WithoutComparisonFileTheControlFileHasNoObservations)
{
    EstimationRecords records;
    TempDir dir;
    CPestFileWriter writer{records.pest, records.site};
    SetUpScenario(dir, records, writer);
    EXPECT_TRUE(nivor::DeleteOneFile(dir.file("COMP2EXP.OUT")).ok);
    NotifyCapture notes;
    ASSERT_TRUE(writer.WriteControlFile({}).ok);
    EXPECT_EQ(notes.texts(), std::vector<std::string>{"You must have a comp2exp.out file to use PEST!."});
    const auto pst = nivor::SplitLines(dir.read("pest/main.pst"));
    const auto counts = SplitWords(pst.at(3));
    EXPECT_EQ(counts.at(1), "0");
    EXPECT_EQ(counts.at(4), "0");
    EXPECT_EQ(pst.at(4), "1 1 single point\t1\t0\t0");
    EXPECT_EQ(dir.read("pest/main.ins"), "pif @\n");
}

// A section out of the order the suite reads in and a row without its leading blank are left
// out of both files, and the write says so.
TEST(WriteStepAgreement, WhatBothFilesLeaveOutIsToldWithTheWrite)
{
    EstimationRecords records;
    TempDir dir;
    CPestFileWriter writer{records.pest, records.site};
    SetUpScenario(dir, records, writer);
    dir.write("COMP2EXP.OUT", "  LAI\n h\n h\n h\n   06/01/2020  153  1  1  2.5  2.3\n  RMSE 0.2\n"
                              "  PLANT HEIGHT (CM)\n h\n h\n h\n   06/01/2020  153  1  1  45.0  43.2\n"
                              "06/15/2020  167  1  1  88.0  88.9\n  RMSE 1.0\n");
    NotifyCapture notes;
    ASSERT_TRUE(writer.WriteControlFile({}).ok);
    EXPECT_EQ(notes.texts(),
              std::vector<std::string>{std::string(kLeftOutHeading) +
                                       "\nCOMP2EXP.OUT:1: \"LAI\" stands above \"PLANT HEIGHT (CM)\", out of the order in "
                                       "which the suite reads the sections"
                                       "\nCOMP2EXP.OUT:12: a row of \"PLANT HEIGHT\" that does not begin with a blank"});
    EXPECT_EQ(dir.read("pest/main.ins"), "pif @\n@PLANT HEIGHT (CM)@\nl4 w w w w w w !plantht_1!\n");
    const std::string pst = dir.read("pest/main.pst");
    EXPECT_NE(pst.find("\nplantht_1 45 "), std::string::npos);
    EXPECT_EQ(pst.find("plantht_2"), std::string::npos);
    EXPECT_EQ(pst.find("lai_"), std::string::npos);
}

// A range that is not a number (an older count range generated from a
// radius of 0) is refused with the parameter's line; the control file
// already there is kept.
TEST(WriteStepAgreement, ANonFiniteRangeIsRefusedAndNoControlFileWritten)
{
    EstimationRecords records;
    TempDir dir;
    CPestFileWriter writer{records.pest, records.site};
    SetUpScenario(dir, records, writer);
    const std::string before = nivor::PathExists(dir.file("pest/main.pst")) ? dir.read("pest/main.pst") : "";
    for (double bad : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        records.pest.macdenUpper = bad;
        NotifyCapture notes;
        const PestResult r = writer.WriteControlFile({});
        EXPECT_FALSE(r.ok) << bad;
        ASSERT_EQ(notes.texts().size(), 1u) << bad;
        EXPECT_NE(notes.texts()[0].find("not a number:\nmacden"), std::string::npos) << notes.texts()[0];
        EXPECT_EQ(nivor::PathExists(dir.file("pest/main.pst")) ? dir.read("pest/main.pst") : "", before);
    }
}

TEST(WriteStepAgreement, AFolderThatCannotBeWrittenIsAnErrorAndKeepsNothingHalfWritten)
{
    EstimationRecords records;
    TempDir dir;
    CPestFileWriter writer{records.pest, records.site};
    SetUpScenario(dir, records, writer);
    nivor::DeleteFolderTree(dir.file("pest"));
    NotifyCapture notes;
    const PestResult r = writer.WriteControlFile({});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("Error: Couldn't write main."), std::string::npos) << r.error;
    EXPECT_EQ(notes.messages.size(), 1u);
    EXPECT_FALSE(nivor::PathExists(dir.file("pest")));
}

// The shipped example scenario in dir with the engine input a run gives it and a comparison
// file; site holds its site record.
void CopyExampleScenario(TempDir& dir, CMasterp& site)
{
    const std::string example = std::string(NIVOR_SOURCE_DIR) + "/examples/Example/Loam Maize";
    for (const std::string& name : nivor::FindFilesToList(example, "*", nivor::FindKind::Files)) {
        std::string bytes;
        ASSERT_TRUE(nivor::ReadFileBytes(example + "/" + name, bytes).ok) << name;
        dir.write(name, bytes);
    }
    std::string comparison;
    nivor::ReadFileBytes(TestDataPath("estimation/scenario/COMP2EXP.OUT"), comparison);
    dir.write("COMP2EXP.OUT", comparison);
    const EngineFileResult engine = WriteEngineInputFiles(dir.path(), std::string(NIVOR_SOURCE_DIR) + "/data");
    ASSERT_TRUE(engine.ok) << engine.message;
    dir.write("NIVOR.DAT", dir.read("newout.dat"));
    nivor::MakeDirectory(dir.file("pest"));
    ASSERT_TRUE(LoadStore(site, dir.path()).ok);
    ASSERT_GT(site.HorizonCount(), 1);
}

// The stand-in pestchek's report on dir's "pest/main.pst".
std::string Pestchek(const TempDir& dir)
{
    nivor::ProcessSpec spec;
    spec.program = std::string(NIVOR_BIN_DIR) + "/pest/pestchek";
    spec.args = {"pest/main.pst"};
    spec.workDir = dir.path();
    spec.out = nivor::StreamTarget::Pipe;
    spec.err = nivor::StreamTarget::Stdout;
    return nivor::RunAndWait(spec).output;
}

// The words of the "* parameter data" line of `name`.
std::vector<std::string> ParameterLine(const std::string& pst, const std::string& name)
{
    for (const std::string& line : Section(nivor::SplitLines(pst), "* parameter data")) {
        const auto w = SplitWords(line);
        if (!w.empty() && w[0] == name)
            return w;
    }
    return {};
}

// The wizard centres a lateral-Ksat range where the control file starts the parameter: on the
// example, whose stored lateral Ksat is 0, at Ksat. The file then passes pestchek.
TEST(WriteStepOnTheExample, WizardLateralKsatDeviationGivesAControlFilePestchekPasses)
{
    EstimationRecords records;
    TempDir dir;
    CopyExampleScenario(dir, records.site);
    ASSERT_FALSE(records.site.clat[0] > 0) << "the example stores no lateral Ksat";
    records.pest.WeightLayerWater = 1;
    CPestSettings w = records.pest;
    WizardGroups groups;
    SoilDeviations d;
    d.lateralKsat = 0.15;
    ApplySoilDeviations(w, groups, records.site, d);
    FinishWizard(records.pest, w, groups);
    CPestFileWriter writer{records.pest, records.site};
    writer.m_strScenarioDir = dir.path();
    NotifyCapture notes;
    const PestResult r = WriteAll(writer);
    ASSERT_TRUE(r.ok) << r.error;
    const std::string pst = dir.read("pest/main.pst");
    for (int h = 0; h < records.site.HorizonCount(); ++h) {
        const auto line = ParameterLine(pst, "lKs_" + std::to_string(h + 1));
        ASSERT_GE(line.size(), 6u) << pst;
        double initial = 0, lower = 0, upper = 0;
        ASSERT_EQ(ParseDouble(line[3], initial), NumberStatus::Ok);
        ASSERT_EQ(ParseDouble(line[4], lower), NumberStatus::Ok);
        ASSERT_EQ(ParseDouble(line[5], upper), NumberStatus::Ok);
        EXPECT_FLOAT_EQ(static_cast<float>(initial), records.site.soilhp[h][3]);
        EXPECT_GT(lower, 0) << line[4];
        EXPECT_LE(lower, initial);
        EXPECT_GE(upper, initial);
    }
    const std::string report = Pestchek(dir);
    EXPECT_NE(report.find("Errors ----->\nNo errors encountered."), std::string::npos) << report;
}

// The NH3 volatilisation constant is of the order of 1e-8: its group's derivative increment
// may go as low as the relative increment of such a value, and a range reaching 0 is cut above it.
TEST(WriteStepOnTheExample, NutrientGroupsFitTheirParametersAndLogBoundsStayPositive)
{
    EstimationRecords records;
    TempDir dir;
    CopyExampleScenario(dir, records.site);
    records.site.adcay = 8.2e-9f;
    CPestSettings& s = records.pest;
    s.WeightLayerWater = 1;
    s.CalibrateNutrients = 1;
    s.Fit_nh3vol = 1;
    s.nh3volLower = 0, s.nh3volUpper = 1e-7;
    CPestFileWriter writer{records.pest, records.site};
    writer.m_strScenarioDir = dir.path();
    NotifyCapture notes;
    ASSERT_TRUE(WriteAll(writer).ok);
    const std::string pst = dir.read("pest/main.pst");
    const auto groups = Section(nivor::SplitLines(pst), "* parameter groups");
    const auto group = std::find_if(groups.begin(), groups.end(),
                                    [](const std::string& l) { return l.rfind("nutrlgcoef", 0) == 0; });
    ASSERT_NE(group, groups.end()) << pst;
    const auto words = SplitWords(*group);
    ASSERT_GE(words.size(), 4u);
    double increment = 0, lowest = 0;
    ASSERT_EQ(ParseDouble(words[2], increment), NumberStatus::Ok);
    ASSERT_EQ(ParseDouble(words[3], lowest), NumberStatus::Ok);
    EXPECT_LT(lowest, increment * 8.2e-9) << *group;
    EXPECT_EQ(ParameterLine(pst, "nh3vol"),
              (std::vector<std::string>{"nh3vol", "log", "factor", "8.2e-09", "8.2e-11", "1e-07", "nutrlgcoef", "1", "0", "1"}));
    const std::string report = Pestchek(dir);
    EXPECT_NE(report.find("Errors ----->\nNo errors encountered."), std::string::npos) << report;
}

// A fitted nutrient constant of 0 cannot be log-transformed: it is written fixed, as a soil
// horizon's is, and the file passes pestchek.
TEST(WriteStepOnTheExample, AFittedNutrientConstantAtZeroIsWrittenFixed)
{
    EstimationRecords records;
    TempDir dir;
    CopyExampleScenario(dir, records.site);
    records.site.methane = 0;
    CPestSettings& s = records.pest;
    s.WeightLayerWater = 1;
    s.CalibrateNutrients = 1;
    s.Fit_methane = 1;
    s.methaneLower = 0, s.methaneUpper = 0.001;
    CPestFileWriter writer{records.pest, records.site};
    writer.m_strScenarioDir = dir.path();
    NotifyCapture notes;
    ASSERT_TRUE(WriteAll(writer).ok);
    const std::string pst = dir.read("pest/main.pst");
    EXPECT_EQ(ParameterLine(pst, "methane"),
              (std::vector<std::string>{"methane", "fixed", "factor", "0", "0", "0.001", "nutrcoef", "1", "0", "1"}));
    const std::string report = Pestchek(dir);
    EXPECT_NE(report.find("Errors ----->\nNo errors encountered."), std::string::npos) << report;
}

// The write step on the engine input that a run of the shipped example scenario gets: the
// start-up template's comment blocks carry the section titles the model-input template follows.
TEST(WriteStepOnTheExample, ModelInputTemplateFollowsTheShippedEngineInput)
{
    EstimationRecords records;
    TempDir dir;
    CopyExampleScenario(dir, records.site);

    CPestSettings& s = records.pest;
    for (uint8_t* flag : {&s.FitBulkDensity, &s.FitPoreSizeIndex, &s.FitBubblingPressure, &s.FitKsat,
                          &s.FitLateralKsat, &s.Fit_eli, &s.Fit_expr, &s.Fit_macden, &s.Fit_macrad, &s.Fit_chc,
                          &s.Fit_lhg, &s.Fit_sToi, &s.Fit_iTof, &s.Fit_efden1, &s.Fit_nh3vol, &s.Fit_nitfrn2o,
                          &s.Fit_srp, &s.Fit_ssh, &s.CalibrateNutrients})
        *flag = 1;
    WideRanges(s);
    CPestFileWriter writer{records.pest, records.site};
    writer.m_strScenarioDir = dir.path();
    NotifyCapture notes;
    EXPECT_EQ(writer.ReadBrooksCoreyMethods(), 1); // the example's loam is given by the minimum input
    const PestResult r = WriteAll(writer);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(notes.texts(), std::vector<std::string>{});

    // Every marker of "qvdat.tpl" is a name par2par computes, and every parameter of the
    // control file reaches it through par2par.
    const auto files = PestFiles(dir);
    ASSERT_TRUE(files.count("qvdat.tpl"));
    const std::set<std::string> marked = TemplateNames(files.at("qvdat.tpl"));
    std::set<std::string> computed;
    for (const std::string& line : Section(nivor::SplitLines(files.at("par2par.in")), "* parameter data"))
        computed.insert(nivor::ToLowerAscii(SplitWords(line).at(0)));
    std::vector<std::string> unknown;
    std::set_difference(marked.begin(), marked.end(), computed.begin(), computed.end(), std::back_inserter(unknown));
    EXPECT_EQ(unknown, std::vector<std::string>{});
    for (const char* name : {"bd_1", "por_3", "s2_2", "wc15bar_3", "lks_1", "chc", "lhg", "expr", "eli", "tmac",
                             "macrad", "stoi", "itof", "efden1", "nh3vol", "nitfrn2o", "srp", "ssh"})
        EXPECT_TRUE(marked.count(name)) << name;
    const std::set<std::string> adjustable = TemplateNames(files.at("par2par.tpl"));
    for (const std::string& line : Section(nivor::SplitLines(files.at("main.pst")), "* parameter data"))
        EXPECT_TRUE(adjustable.count(nivor::ToLowerAscii(SplitWords(line).at(0)))) << line;

    // Apart from the markers, the template is the engine input line for line.
    const auto input = nivor::SplitLines(dir.read("NIVOR.DAT"));
    const auto tpl = nivor::SplitLines(files.at("qvdat.tpl"));
    ASSERT_EQ(tpl.size(), input.size() + 1);
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (tpl[i + 1].find('@') == std::string::npos) {
            EXPECT_EQ(tpl[i + 1], input[i]) << "line " << i + 1;
        }
    }
}

// ---------------------------------------------------------------- options and flags

// Markers of a template ("ptf @" on its first line) by name, without regard to case, and how
// often each stands there.
std::map<std::string, int> MarkerCounts(const std::string& text)
{
    std::map<std::string, int> counts;
    for (const std::string& name : TemplateNames(text))
        counts[name] = 0;
    const auto lines = nivor::SplitLines(text);
    for (std::size_t i = 1; i < lines.size(); ++i)
        for (std::size_t at = lines[i].find('@'); at != std::string::npos; at = lines[i].find('@', at + 1)) {
            const std::size_t end = lines[i].find('@', at + 1);
            if (end == std::string::npos)
                break;
            ++counts[nivor::ToLowerAscii(SplitWords(lines[i].substr(at + 1, end - at - 1)).at(0))];
            at = end;
        }
    return counts;
}

// A scenario per combination of the options and flags the writers branch on, each with values
// at and beyond their bounds: a pesticide whose anaerobic half-life stands outside the fixed
// line's -1 to 1, cultivar coefficients fixed with ranges of 0 to 0, macropores of radius 0,
// and (every fourth) a bulk density of 0 in the horizon the second one is tied to. Whatever the
// combination, every parameter of the control file has exactly one marker in the templates it
// names, every marker is a parameter, par2par assigns each name once and the values that
// "qvdat.tpl" takes, and every fixed line holds its value within its bounds.
TEST(WriteStepOptions, ParametersMarkersAndBoundsAgreeForEveryCombination)
{
    int k = 0;
    for (int method : {0, 1})
        for (int wc15Option : {0, 1, 2})
            for (int fit15 : {0, 1})
                for (int fit3 : {0, 1}) {
                    ++k;
                    const int horizons = k % 3 == 0 ? 1 : (k % 3 == 1 ? 2 : 10);
                    const std::string label = "method " + std::to_string(method) + ", 15-bar option " +
                                              std::to_string(wc15Option) + ", fit 15 bar " + std::to_string(fit15) +
                                              ", fit 1/3 bar " + std::to_string(fit3) + ", case " +
                                              std::to_string(k);
                    SCOPED_TRACE(label);
                    EstimationRecords records;
                    TempDir dir;
                    CPestFileWriter writer{records.pest, records.site};
                    SetUpScenario(dir, records, writer, horizons, method);
                    CPestSettings& s = records.pest;
                    s.WC15BarOption = wc15Option;
                    s.WC15BarPercent = 40;
                    s.FitWC15Bar = fit15;
                    s.FitWC3Bar = fit3;
                    s.KsatOption = k % 4; // 3 writes no formula
                    s.FitKsat = k / 4 % 2;
                    s.LateralKsatOption = k % 2;
                    s.FitLateralKsat = k / 2 % 2;
                    s.FitPoreSizeIndex = k % 2;
                    s.FitBubblingPressure = k / 3 % 2;
                    s.CalibrateNutrients = k % 5 != 0;
                    s.CalibratePesticide[0] = k % 2;
                    s.CalibratePesticide[1] = k % 3 != 0;
                    s.NoParameterTransform = k % 7 == 0;
                    records.site.halfsn[1] = 40; // anaerobic, unused: pesticide 2 has no abiotic half-life
                    const bool zeroLeader = k % 4 == 0 && horizons > 1;
                    if (zeroLeader)
                        records.site.soilpp[0][2] = 0;
                    dir.write("NIVOR.DAT", NivorDat(records.site, method));
                    NotifyCapture notes;
                    const PestResult r = WriteAll(writer);
                    ASSERT_TRUE(r.ok) << r.error;
                    const auto files = PestFiles(dir);
                    const auto pst = nivor::SplitLines(files.at("main.pst"));

                    std::set<std::string> parameters;
                    for (const std::string& line : Section(pst, "* parameter data")) {
                        const auto w = SplitWords(line);
                        if (w.size() == 2)
                            continue; // a tie
                        ASSERT_EQ(w.size(), 10u) << line;
                        EXPECT_TRUE(parameters.insert(nivor::ToLowerAscii(w[0])).second) << line;
                        if (w[1] != "fixed")
                            continue;
                        double value = 0, lower = 0, upper = 0;
                        ASSERT_EQ(ParseDouble(w[3], value), NumberStatus::Ok) << line;
                        ASSERT_EQ(ParseDouble(w[4], lower), NumberStatus::Ok) << line;
                        ASSERT_EQ(ParseDouble(w[5], upper), NumberStatus::Ok) << line;
                        EXPECT_TRUE(lower <= value && value <= upper) << line;
                    }

                    std::map<std::string, int> markers;
                    for (const std::string& line : Section(pst, "* model input/output")) {
                        const std::string tpl = SplitWords(line).at(0).substr(std::string("./pest/").size());
                        if (tpl == "main.ins")
                            continue;
                        for (const auto& [name, count] : MarkerCounts(files.at(tpl)))
                            markers[name] += count;
                    }
                    for (const std::string& name : parameters)
                        EXPECT_EQ(markers.count(name) ? markers.at(name) : 0, 1) << name;
                    for (const auto& [name, count] : markers)
                        EXPECT_TRUE(parameters.count(name)) << name << " is marked but no parameter";

                    std::set<std::string> assigned;
                    for (const std::string& line :
                         Section(nivor::SplitLines(files.at("par2par.tpl")), "* parameter data")) {
                        const std::string name = nivor::ToLowerAscii(SplitWords(line).at(0));
                        EXPECT_TRUE(assigned.insert(name).second) << name << " is assigned twice";
                    }
                    for (const std::string& name : TemplateNames(files.at("qvdat.tpl")))
                        EXPECT_TRUE(assigned.count(name)) << name << " is marked in qvdat.tpl but never assigned";
                    if (fit15) {
                        EXPECT_EQ(files.at("par2par.tpl").find("wc15bar_1 = wr_1"), std::string::npos);
                    }

                    const bool tieDropped = zeroLeader && s.FitBulkDensity && !s.NoParameterTransform;
                    EXPECT_EQ(notes.texts(),
                              tieDropped ? std::vector<std::string>{std::string(kKeptFixedHeading) +
                                                                    "\nbd_2 keeps its value 1.45: it is tied to bd_1, "
                                                                    "whose value 0 the suite cannot search on a log "
                                                                    "scale"}
                                         : std::vector<std::string>{});
                }
}

// Where the suite's log scale makes the writer cut a lower bound of 0 or less, a range that then
// cannot hold the value is refused with the numbers entered, and the control file already there
// is kept.
TEST(WriteStepOptions, ALogRangeThatCannotHoldItsValueIsRefusedAsEntered)
{
    EstimationRecords records;
    TempDir dir;
    CPestFileWriter writer{records.pest, records.site};
    SetUpScenario(dir, records, writer);
    ASSERT_TRUE(WriteAll(writer).ok);
    const std::string before = dir.read("pest/main.pst");
    records.pest.BulkDensityLower[0] = records.pest.BulkDensityUpper[0] = 0;
    records.pest.KsatLower[1] = -1, records.pest.KsatUpper[1] = 0.5;
    NotifyCapture notes;
    const PestResult r = writer.WriteControlFile({});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(notes.texts(),
              std::vector<std::string>{std::string(kUnsoundRangeHeading) +
                                       "\nbd_1 (value 1.4): 0 to 0\nc1_2 (value 1.4): -1 to 0.5"
                                       "\nGenerate their Min/Max values, or enter ranges that hold them. main.pst was "
                                       "not written."});
    EXPECT_EQ(dir.read("pest/main.pst"), before);

    // Without the log scale the bounds are written as entered.
    records.pest.NoParameterTransform = 1;
    ASSERT_TRUE(writer.WriteControlFile({}).ok);
    EXPECT_EQ(ParameterLine(dir.read("pest/main.pst"), "c1_2"),
              (std::vector<std::string>{"c1_2", "none", "factor", "1.4", "-1", "0.5", "ksat", "1", "0", "1"}));
}

// A horizon tied to one whose value the log scale cannot take is kept at its value too, as the
// suite refuses a tie to a fixed parameter; the write says so.
TEST(WriteStepOptions, AHorizonTiedToAFixedOneIsFixedAndTold)
{
    EstimationRecords records;
    TempDir dir;
    CPestFileWriter writer{records.pest, records.site};
    SetUpScenario(dir, records, writer);
    records.site.soilpp[0][2] = 0;
    NotifyCapture notes;
    ASSERT_TRUE(writer.WriteControlFile({}).ok);
    const std::string pst = dir.read("pest/main.pst");
    EXPECT_EQ(ParameterLine(pst, "bd_1"),
              (std::vector<std::string>{"bd_1", "fixed", "factor", "0", "0", "1.8", "bd", "1", "0", "1"}));
    EXPECT_EQ(ParameterLine(pst, "bd_2"),
              (std::vector<std::string>{"bd_2", "fixed", "factor", "1.45", "1", "1.8", "bd", "1", "0", "1"}));
    EXPECT_EQ(pst.find("bd_2 bd_1"), std::string::npos);
    EXPECT_EQ(notes.texts(), std::vector<std::string>{std::string(kKeptFixedHeading) +
                                                      "\nbd_2 keeps its value 1.45: it is tied to bd_1, whose value 0 "
                                                      "the suite cannot search on a log scale"});
}

} // namespace
