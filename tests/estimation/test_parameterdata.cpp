// Parameter lines, counts and weights of the control file.

#include "estimationfixtures.h"
#include "notifycapture.h"

#include "estimation/cultivarcoefficients.h"
#include "shared/cmasterp.h"
#include "shared/pestsettings.h"

#include <gtest/gtest.h>

namespace {

// The writer is built on records.pest and records.site, so records must be declared before it.
// Tests change the records after that and expect the next write to show it.
class ParameterData : public ::testing::Test {
protected:
    EstimationRecords records;
    CPestFileWriter writer{records.pest, records.site};
    void SetUp() override { FillSite(records.site, 2); }
};

TEST_F(ParameterData, PesticideLinesAreAdjustableOnlyByTheirRuleAndAPositiveValue)
{
    struct Case {
        const char* name;
        std::function<void(CMasterp&)> change;
        const char* line;
    };
    // The three numbers after "factor" are the value and its lower and upper bound. A fixed line
    // ignores the bounds in the settings and takes -1 to 1, widened to hold the value: 60 gives -1
    // to 60, and -5 gives -5 to 1.
    const Case cases[] = {
        {"daughter fraction below 1", [](CMasterp& p) { p.dyield[0] = 0.5f; }, "dpfp_1 fixed factor 0.5 -1 1 pest1dpct 1 0 1"},
        {"daughter fraction 1", [](CMasterp& p) { p.dyield[0] = 1.0f; }, "dpfp_1 log factor 1 0.1 1 pest1dpct 1 0 1"},
        // a fixed line's bounds hold its value
        {"no abiotic half-life fixes the anaerobic one", [](CMasterp& p) { p.halfsb[0] = 0; },
         "anaero_1 fixed factor 60 -1 60 pest1halfl 1 0 1"},
        {"a fixed value below -1", [](CMasterp& p) { p.halfsb[0] = -5; }, "ssah_1 fixed factor -5 -5 1 pest1halfl 1 0 1"},
        {"abiotic half-life fixed too", [](CMasterp& p) { p.halfsb[0] = 0; }, "ssah_1 fixed factor 0 -1 1 pest1halfl 1 0 1"},
        {"anaerobic half-life 0 under an abiotic one", [](CMasterp& p) { p.halfsn[0] = 0; },
         "anaero_1 fixed factor 0 -1 1 pest1halfl 1 0 1"},
        {"adjustable half-life", [](CMasterp&) {}, "aero_1 log factor 45 5 500 pest1halfl 1 0 1"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh site, or the change made by the case before would still be
        // in force.
        FillSite(records.site, 2);
        c.change(records.site);
        // Only lines that stay adjustable show these bounds, such as 5 and 500 on the aero_1 line.
        records.pest.dpfpLower[0] = 0.1, records.pest.dpfpUpper[0] = 1;
        records.pest.aeroLower[0] = 5, records.pest.aeroUpper[0] = 500;
        std::string out;
        writer.m_strTransform = "log";
        writer.WritePesticideParameterData(0, out);
        // The newline ends the match at the last field, so a line with extra text after it does
        // not pass.
        EXPECT_NE(out.find(std::string(c.line) + "\n"), std::string::npos) << c.name << "\n" << out;
    }
    std::string beyond;
    // The index counts from 0, so 2 asks for a third pesticide and must write nothing.
    writer.WritePesticideParameterData(2, beyond); // the scenario has two pesticides
    EXPECT_EQ(beyond, "");
}

TEST_F(ParameterData, CultivarLinesFollowTheTypeTable)
{
    CPestSettings& s = records.pest;
    s.CropListIndex[0] = 0;
    s.CropModelType[0] = 1;
    s.P1Fit[0] = 1;
    s.P1Initial[0] = 160, s.P1Lower[0] = 100, s.P1Upper[0] = 300;
    writer.m_strTransform = "log";
    std::string out;
    writer.WriteCultivarParameterData(0, out);
    // The leading 1 is crop slot 0 counted from 1. P1 is fitted and above zero, so it takes the
    // writer's transform and its own bounds.
    EXPECT_EQ(out.substr(0, out.find('\n')), "1p1   log factor 160 100 300   pl1p1 1 0 1");

    s.CropModelType[1] = 6; // potato: six values on the line, five parameters
    s.CropListIndex[1] = 1;
    out.clear();
    writer.m_strTransform = "none";
    // TC is the only fitted coefficient of this slot, so its line alone carries the transform
    // "none"; the other four are fixed.
    s.TCFit[1] = 1;
    writer.WriteCultivarParameterData(1, out);
    // The whole text is compared, so the order of the lines and the uneven runs of spaces count
    // too.
    EXPECT_EQ(out, "2g2   fixed factor 0 0 0 pl2g2 1 0 1\n"
                   "2g3   fixed factor 0 0 0   pl2g3  1 0 1\n"
                   "2p2   fixed factor 0 0 0   pl2p2 1 0 1\n"
                   "2pd   fixed factor 0 0 0   pl2pd 1 0 1\n"
                   "2tc   none factor 0 0 0   pl2tc 1 0 1\n");

    // The slot has a valid model type, so the empty output comes from the list index of -1.
    s.CropListIndex[2] = -1;
    s.CropModelType[2] = 1;
    out.clear();
    writer.WriteCultivarParameterData(2, out);
    EXPECT_EQ(out, "");
}

TEST_F(ParameterData, AFittedCoefficientAtZeroIsFixedUnderLogOnly)
{
    // The suite takes the logarithm of a log parameter: 0 cannot be one.
    CPestSettings& s = records.pest;
    s.CropListIndex[0] = 0;
    s.CropModelType[0] = 1;
    s.P2Fit[0] = 1;
    s.P2Initial[0] = 0, s.P2Lower[0] = 0, s.P2Upper[0] = 2;
    // The same record is written under both transforms. Under "log" the value 0 turns the line to
    // fixed, while "none" leaves it adjustable; value and bounds stay 0, 0 and 2 in both.
    for (const auto& [transform, line] : std::vector<std::pair<std::string, std::string>>{
             {"log", "1p2   fixed factor 0 0 2   pl1p2 1 0 1"}, {"none", "1p2   none factor 0 0 2   pl1p2 1 0 1"}}) {
        writer.m_strTransform = transform;
        std::string out;
        writer.WriteCultivarParameterData(0, out);
        EXPECT_NE(out.find(line + "\n"), std::string::npos) << transform << "\n" << out;
    }
}

TEST_F(ParameterData, CountsFollowTheSettings)
{
    CPestSettings& s = records.pest;
    s.FitBulkDensity = s.FitWC3Bar = s.FitPoreSizeIndex = 1;
    PestParameterCounts c;
    writer.CountAdjustableParameters(c);
    EXPECT_EQ(c.nParameters, 4); // the pore-size index gives way to the water content
    EXPECT_EQ(c.nParameterGroups, 2);
    EXPECT_TRUE(c.wc && c.bd && !c.porsz);

    // Fresh settings drop the soil fits made above. The counts in c are not reset here, so the
    // call itself must start from zero: 22 parameters, not 26.
    s = CPestSettings{};
    s.NumCalibratedCrops = 1;
    s.CalibrateCrop[0] = s.CalibrateCrop[1] = 1;
    s.CropModelType[0] = s.CropModelType[1] = 3;
    s.CalibratePesticide[2] = 1;
    writer.CountAdjustableParameters(c);
    // One crop of type 3 gives 15 parameters, each in a group of its own. The pesticide adds 7
    // parameters that share three groups: halfl, dpct and abs.
    EXPECT_EQ(c.nParameters, 15 + 7); // the slot beyond NumCalibratedCrops counts nothing
    EXPECT_EQ(c.nParameterGroups, 15 + 3);
    EXPECT_TRUE(c.halfl[2] && c.dpct[2] && c.abs[2]);
}

TEST_F(ParameterData, WeightsByGroupName)
{
    CPestSettings& s = records.pest;
    // The result points into the settings, so the addresses are compared, not the weights. Two
    // names may share one weight, as plantbm and biomass do. The digit in a pesticide name counts
    // from 1: tot_p3abs is index 2. An unknown name, or a fourth pesticide, gives null.
    EXPECT_EQ(CPestFileWriter::ReadObservationWeights(s, "plantbm"), &s.WeightAGBiomass);
    EXPECT_EQ(CPestFileWriter::ReadObservationWeights(s, "biomass"), &s.WeightAGBiomass);
    EXPECT_EQ(CPestFileWriter::ReadObservationWeights(s, "tot_p3abs"), &s.WeightProfileAbsorbedPesticide[2]);
    EXPECT_EQ(CPestFileWriter::ReadObservationWeights(s, "comp_p1sln"), &s.WeightLayerSolutionPesticide[0]);
    EXPECT_EQ(CPestFileWriter::ReadObservationWeights(s, "ro_pest2"), &s.WeightRunoffPesticide[1]);
    EXPECT_EQ(CPestFileWriter::ReadObservationWeights(s, "tot_ihp"), &s.WeightProfileIntermediateHumus);
    EXPECT_EQ(CPestFileWriter::ReadObservationWeights(s, "emergence"), nullptr);
    EXPECT_EQ(CPestFileWriter::ReadObservationWeights(s, "comp_p4sln"), nullptr);

    s.WeightPlantHeight = 0.5;
    // The value -99 keeps its row and number but gets weight 0.0 in place of the group's 0.5, so
    // it adds nothing to the fit.
    std::vector<double> values{45, -99};
    std::string out;
    writer.WriteObservationData(values, "plantht", out);
    EXPECT_EQ(out, "plantht_1 45 0.5 plantht\nplantht_2 -99 0.0 plantht\n");
    // Writing empties the vector, so a caller that still needs the values must copy them first.
    EXPECT_TRUE(values.empty());
}

TEST(CultivarTypes, FileNamesGiveTheModelType)
{
    // The type follows from the cultivar file's name, and a name that is not recognised gives 0.
    const std::pair<const char*, int> cases[] = {{"mzcer040.cul", 1}, {"whcer040.cul", 2}, {"sbgro040.cul", 3},
                                                 {"sgcer040.cul", 4}, {"mlcer040.cul", 5}, {"ptsub040.cul", 6},
                                                 {"unknown.cul", 0}};
    for (const auto& [file, type] : cases)
        EXPECT_EQ(CropModelTypeOfFile(file), type) << file;
    // The parameter count and the group lines come from separate functions and must agree for
    // types 1 to 6. A coefficient added to one of them alone fails here.
    for (int type = 1; type <= 6; ++type)
        EXPECT_EQ(CultivarParameterCount(type), static_cast<int>(CultivarGroupLinesOfType(type).size()));
}

} // namespace
