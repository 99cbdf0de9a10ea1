/*
 * Checks the functions that prepare, start and collect the sampling of parameter sets for
 * uncertainty runs. Each test builds a scenario in a temporary folder, mostly around the same
 * small control file, calls one of the functions and compares the files it leaves with exact text
 * or with the parameters' bounds. The writers of answer files, main.unc, lhs.dat and case files
 * are tried alone first, on handwritten input. The later tests go through RunLhs, RunPredunc7 and
 * RunRandpar, which chain these steps around the external programs. Order matters there: RANDPAR
 * samples from the covariance matrix that PREDUNC7 has left behind.
 */
#include "estimation/uncertaintyruns.h"

#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/pestsettings.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <vector>

namespace {

// A control file's parameter section as the calibration writes it: log, none,
// fixed and tied parameters, a tie line, and groups after it.
const char kControl[] =
    "pcf\n"
    "* control data\n"
    "restart estimation\n"
    "* parameter data\n"
    "lKs_1 log factor 2 1 100 ksat 1 0 1\n"
    "s2_1  none factor 0.4 0.2 0.6 abbubpr 1 0 1\n"
    "ssbh_2 fixed factor 7.5 -1 1 pest2halfl 1 0 1\n"
    "bd_1 log factor 1.4 1 1.8 bd 1 0 1\n"
    "bd_2 tied factor 2.8 1 3.6 bd 1 0 1\n"
    "bd_2 bd_1\n"
    "* observation groups\n"
    "plantht\n";

// The result of the read is not looked at here, so tests that index into the lines assert their
// number first.
std::vector<std::string> lines(const std::string& path)
{
    std::vector<std::string> out;
    nivor::ReadTextLines(path, out);
    return out;
}

// The seed fields keep their defaults, so a test that wants its own seed sets both useCustomSeed
// and randomSeed afterwards.
UncertaintySetup setupIn(const TempDir& dir)
{
    UncertaintySetup s;
    s.scenarioDir = dir.path();
    s.exeDir = NIVOR_BIN_DIR;
    return s;
}

TEST(UncertaintyAnswers, SeedsAndTiesOfTheControlFileWritten)
{
    TempDir dir;
    // Writing a file creates the folder in upper case without a control file, so the first answers
    // are written with no tie to be found.
    dir.write("PEST/keep", "");
    UncertaintySetup s = setupIn(dir);
    ASSERT_TRUE(WriteLhsAnswerFile(s, 50).ok);
    ASSERT_TRUE(WriteRandparAnswerFile(s, 50).ok);
    ASSERT_TRUE(WritePreduncAnswerFile(s.scenarioDir).ok);
    // Written into the folder as it is spelled on disk, and named so: the
    // programs open exactly the names they are given.
    EXPECT_EQ(dir.read("PEST/lhsIn.txt"), "PEST/main.pst\n1\n1\nPEST/main.unc\nPEST/lhs\n50\n8675309\n");
    // Without a custom seed RANDPAR gets a blank last line, whereas the LHS answers spell out
    // 8675309.
    EXPECT_EQ(dir.read("PEST/randparIn.txt"), "PEST/main.pst\nn\ne\ny\nPEST/main.unc\n\nPEST/case\n50\n\n");
    EXPECT_EQ(dir.read("PEST/preduncIn.txt"), "PEST/main.pst\n1\nPEST/main.unc\nPEST/cov.mat\n1\n");

    // RANDPAR asks about ties only when the control file holds a tied
    // parameter, whatever the settings say.
    dir.write("PEST/main.pst", kControl);
    s.useCustomSeed = true;
    s.randomSeed = 123;
    ASSERT_TRUE(WriteLhsAnswerFile(s, 50).ok);
    ASSERT_TRUE(WriteRandparAnswerFile(s, 50).ok);
    EXPECT_EQ(lines(dir.file("PEST/lhsIn.txt")).back(), "123");
    // The second "y" in a row is the answer about ties, and 123 now stands where the blank line
    // was. One answer too many or too few would shift all the later ones to the wrong question.
    EXPECT_EQ(dir.read("PEST/randparIn.txt"), "PEST/main.pst\nn\ne\ny\ny\nPEST/main.unc\n\nPEST/case\n50\n123\n");
    std::string untied = kControl;
    // Both words with their blanks are 6 characters long, so the rest of the bd_2 line stays as it
    // was. The tie line, 10 characters with its line end, has to go as well, or the file would
    // still tie a parameter that is no longer marked tied.
    untied.replace(untied.find(" tied "), 6, " none ");
    untied.erase(untied.find("bd_2 bd_1\n"), 10);
    dir.write("PEST/main.pst", untied);
    ASSERT_TRUE(WriteRandparAnswerFile(s, 50).ok);
    EXPECT_EQ(dir.read("PEST/randparIn.txt"), "PEST/main.pst\nn\ne\ny\nPEST/main.unc\n\nPEST/case\n50\n123\n");
}

TEST(UncertaintyFile, StandardDeviationsPerTransformation)
{
    TempDir dir;
    dir.write("pest/main.pst", kControl);
    // The deviation is a quarter of the range. For s2_1 that is (0.6 - 0.2) / 4 = 0.1. A log
    // parameter takes a quarter of the natural log of upper / lower, but at most 0.25: ln 100 / 4
    // = 1.151 is cut to 0.25, while ln 1.8 / 4 = 0.146947 stays.
    ASSERT_TRUE(WriteStdDevUncertaintyFile(dir.path()).ok);
    // log 1..100: 0.25 ln 100 is larger than 0.25; none 0.2..0.6: 0.1; bd_1: 0.25 ln 1.8;
    // fixed and tied parameters get no line.
    EXPECT_EQ(dir.read("pest/main.unc"), "START STANDARD_DEVIATION\n\tstd_multiplier 1.0\n"
                                         "\tlKs_1 0.25\n\ts2_1 0.1\n\tbd_1 0.146947\n"
                                         "END STANDARD_DEVIATION");
    // The covariance form replaces the whole file instead of adding a block. It only names the
    // matrix, so it can be written although this folder holds no cov.mat.
    ASSERT_TRUE(WriteCovarianceUncertaintyFile(dir.path()).ok);
    EXPECT_EQ(dir.read("pest/main.unc"), "START COVARIANCE_MATRIX\n\tfile \"pest/cov.mat\"\n"
                                         "\tvariance_multiplier 1.0\nEND COVARIANCE_MATRIX");
}

TEST(UncertaintyFile, RefusesWithoutAReadableControlFile)
{
    struct Case {
        const char* control;  // nullptr: no file
        // Compared as a whole, unlike detail, which only has to occur somewhere in the result's
        // detail.
        const char* message;
        const char* detail;
    } cases[] = {
        {nullptr, "Error: main.pst is missing.", ""},
        {"* parameter data\nx log factor 1 0 10 g 1 0 1\n", "The control file main.pst cannot be read.",
         "main.pst:2: log parameter \"x\" needs bounds above 0"},
        {"* parameter data\nx none factor 1 abc 10 g 1 0 1\n", "The control file main.pst cannot be read.",
         "main.pst:2: lower bound: expected a number"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // Makes the pest folder exist in every case, so that the first one fails for the missing
        // control file and not for a missing folder.
        dir.write("pest/keep", "");
        if (c.control)
            dir.write("pest/main.pst", c.control);
        const UncertaintyResult r = WriteStdDevUncertaintyFile(dir.path());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, c.message);
        EXPECT_NE(r.detail.find(c.detail), std::string::npos) << r.detail;
        // A refusal must come before anything is written, or a later run could pick up an
        // incomplete main.unc.
        EXPECT_FALSE(nivor::PathExists(dir.file("pest/main.unc")));
    }
}

const char kLhsHeader[] = "LHSTITL t\nLHSMSG pest\\lhs.lmo\nLHSOUT pest\\lhs.lsp\nLHSPVAL  0\nLHSOBS 5\n"
                          "LHSSEED 8675309\nDATASET:\n";

TEST(LhsInputRewrite, TakesBoundsAndInitialValuesFromTheControlFile)
{
    TempDir dir;
    dir.write("pest/main.pst", kControl);
    // The parameter lines directly below DATASET: are turned into the "-B" forms with lower bound,
    // upper bound and initial value from main.pst, so lKs_1 gets 1, 100 and 2 in place of its mean
    // and deviation. The second s2_1 line, below CORRELATE, shows that the rewriting has stopped
    // by then: it comes out unchanged.
    dir.write("pest/lhs.dat", std::string(kLhsHeader)
                                  + "lKs_1 BOUNDED LOGNORMAL-N 6.9E-01 5.7E-01 1 100\n"
                                    "s2_1 BOUNDED NORMAL 4.0E-01 1.0E-01 0.2 0.6\n"
                                    "bd_1 BOUNDED LOGNORMAL-N 3.3E-01 3.3E-01 1 1.8\n"
                                    "CORRELATE lKs_1 s2_1 0.5\n"
                                    "s2_1 BOUNDED NORMAL 1 1 1 1\n");
    ASSERT_TRUE(RewriteLhsInput(dir.path()).ok);
    EXPECT_EQ(dir.read("pest/lhs.dat"),
              "LHSTITL t\nLHSMSG pest\\lhs.lmo\nLHSOUT pest\\lhs.lsp\nLHSPVAL  0\nLHSOBS 5\nLHSRPTS HIST\n"
              "LHSSEED 8675309\nDATASET:\n"
              "lKs_1           LOGNORMAL-B             1           100         2           \n"
              "s2_1            NORMAL-B                0.2         0.6         0.4         \n"
              "bd_1            LOGNORMAL-B             1           1.8         1.4         \n"
              "CORRELATE lKs_1 s2_1 0.5\n"
              "s2_1 BOUNDED NORMAL 1 1 1 1\n");
}

TEST(LhsInputRewrite, AParameterMissingFromTheControlFileEndsIt)
{
    TempDir dir;
    dir.write("pest/main.pst", kControl);
    // The first parameter is known and the second is not, so the failure comes after one line
    // could already have been converted.
    const std::string lhs = std::string(kLhsHeader) + "lKs_1 BOUNDED LOGNORMAL-N 1 1 1 100\n"
                                                      "gone_1 BOUNDED NORMAL 1 1 0 2\n";
    dir.write("pest/lhs.dat", lhs);
    const UncertaintyResult r = RewriteLhsInput(dir.path());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "LHC Failed to produce sets of cases.");
    EXPECT_NE(r.detail.find("lhs.dat:9: parameter \"gone_1\" is not in the control file"), std::string::npos)
        << r.detail;
    // The file is kept byte for byte: the good lKs_1 line is not converted on its own either.
    EXPECT_EQ(dir.read("pest/lhs.dat"), lhs);

    // A dataset without a single parameter line is a failure too.
    dir.write("pest/lhs.dat", "LHSTITL t\nDATASET:\n");
    EXPECT_FALSE(RewriteLhsInput(dir.path()).ok);
}

TEST(CaseParFiles, FixedAndTiedParametersTakeNoSample)
{
    TempDir dir;
    dir.write("PEST/main.pst", kControl);
    // After two leading numbers, each row holds one value for each of lKs_1, s2_1 and bd_1, the
    // parameters that are neither fixed nor tied. ssbh_2 therefore keeps its 7.5 from the control
    // file. bd_2 follows bd_1 by the ratio of their initial values, 2.8 / 1.4 = 2, so a sample of
    // 1.5 gives 3.0 and 1.2 gives 2.4. Sampled values keep their text; the tied one is formatted
    // anew.
    dir.write("PEST/lhs.lsp", "LHS sample\n@VARIABLES lKs_1 s2_1 bd_1\n@SAMPLEDATA\n"
                              " 1 3 5.0E+00 3.0E-01 1.5E+00\n"
                              " 2 3 7.0E+00 4.5E-01 1.2E+00\n");
    const UncertaintyResult r = WriteCaseParFiles(dir.path(), 2);
    ASSERT_TRUE(r.ok) << r.message << " " << r.detail;
    EXPECT_EQ(dir.read("PEST/case1.par"), "single point\n"
                                          "lKs_1                5.0E+00     1.000000        0.000000    \n"
                                          "s2_1                 3.0E-01     1.000000        0.000000    \n"
                                          "ssbh_2                   7.5     1.000000        0.000000    \n"
                                          "bd_1                 1.5E+00     1.000000        0.000000    \n"
                                          "bd_2            3.000000E+00     1.000000        0.000000    \n");
    const std::vector<std::string> second = lines(dir.file("PEST/case2.par"));
    // The heading "single point" and one line for each of the five parameters.
    ASSERT_EQ(second.size(), 6u);
    // The name fills the first 15 columns and the value ends at column 28; the run tests cut the
    // value out with the same widths.
    EXPECT_EQ(second[3].substr(0, 28), "ssbh_2                   7.5");
    EXPECT_EQ(second[4].substr(0, 28), "bd_1                 1.2E+00");
    EXPECT_EQ(second[5].substr(0, 28), "bd_2            2.400000E+00");
}

TEST(CaseParFiles, ShortOrBrokenSamplesAreReported)
{
    TempDir dir;
    dir.write("pest/main.pst", kControl);
    // One row for three requested sets. It is read without a @VARIABLES line, and the set it gives
    // is written and kept although the result is a failure.
    dir.write("pest/lhs.lsp", "@SAMPLEDATA\n 1 3 5.0E+00 3.0E-01 1.5E+00\n");
    UncertaintyResult r = WriteCaseParFiles(dir.path(), 3);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Only 1 of 3 case parameter files were written.");
    EXPECT_TRUE(nivor::PathExists(dir.file("pest/case1.par")));
    EXPECT_FALSE(nivor::PathExists(dir.file("pest/case2.par")));

    dir.write("pest/lhs.lsp", "@SAMPLEDATA\n 1 3 5.0E+00 oops 1.5E+00\n");
    r = WriteCaseParFiles(dir.path(), 1);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.detail.find("lhs.lsp:2: expected a number"), std::string::npos) << r.detail;
}

// The runs with the stand-in programs of the build's executable directory.
TEST(UncertaintyRuns, LatinHypercubeSetsBecomeCaseFiles)
{
    TempDir dir;
    dir.write("pest/main.pst", kControl);
    // The test writes main.unc itself before RunLhs, in the form with standard deviations.
    ASSERT_TRUE(WriteStdDevUncertaintyFile(dir.path()).ok);
    // A work file of an earlier run, which has to be gone afterwards like the new ones.
    dir.write("lhs_3.out", "left over");
    const UncertaintyResult r = RunLhs(setupIn(dir), 4);
    ASSERT_TRUE(r.ok) << r.message << "\n" << r.detail << "\n" << r.output;
    for (int i = 1; i <= 4; ++i) {
        const std::vector<std::string> par = lines(dir.file("pest/case" + std::to_string(i) + ".par"));
        ASSERT_EQ(par.size(), 6u) << i;
        double ks = 0, bd1 = 0, bd2 = 0;
        ks = std::stod(par[1].substr(15, 13));
        bd1 = std::stod(par[4].substr(15, 13));
        bd2 = std::stod(par[5].substr(15, 13));
        EXPECT_GE(ks, 1.0);
        EXPECT_LE(ks, 100.0);
        // The tie ratio of 2 has to survive the sampling; the tolerance allows for the rounding of
        // the values in the file.
        EXPECT_NEAR(bd2, 2 * bd1, 1e-5);
        EXPECT_EQ(par[3].substr(0, 28), "ssbh_2                   7.5");
    }
    // The LHS answer file stays in the folder, while those of PREDUNC7 and RANDPAR are removed
    // after their runs.
    EXPECT_TRUE(nivor::PathExists(dir.file("pest/lhsIn.txt")));
    // This line comes from the rewrite of lhs.dat, so finding it shows that the step took place
    // within the run.
    EXPECT_NE(dir.read("pest/lhs.dat").find("LHSRPTS HIST"), std::string::npos);
    // The work files are looked for in the scenario folder and in its pest folder.
    for (const char* work : {"lhs_2.out", "lhs_3.out", "lhs_7.out", "lhs_8.out", "lhs_9.out"}) {
        EXPECT_FALSE(nivor::PathExists(dir.file(work))) << work;
        EXPECT_FALSE(nivor::PathExists(dir.file(std::string("pest/") + work))) << work;
    }
}

TEST(UncertaintyRuns, Predunc7ThenRandparSampleFromTheCovarianceMatrix)
{
    TempDir dir;
    dir.write("pest/main.pst", kControl);
    UncertaintySetup s = setupIn(dir);
    // No main.unc is prepared here: RunPredunc7 writes the form with standard deviations first and
    // leaves the covariance form once it has succeeded.
    UncertaintyResult r = RunPredunc7(s);
    ASSERT_TRUE(r.ok) << r.message << "\n" << r.detail << "\n" << r.output;
    EXPECT_NE(dir.read("pest/main.unc").find("COVARIANCE_MATRIX"), std::string::npos);
    EXPECT_TRUE(nivor::PathExists(dir.file("pest/cov.mat")));
    EXPECT_FALSE(nivor::PathExists(dir.file("pest/preduncIn.txt")));

    // Depends on the run above, which left both cov.mat and the main.unc that points at it.
    r = RunRandpar(s, 3);
    ASSERT_TRUE(r.ok) << r.message << "\n" << r.detail << "\n" << r.output;
    EXPECT_FALSE(nivor::PathExists(dir.file("pest/randparIn.txt")));
    for (int i = 1; i <= 3; ++i) {
        const std::vector<std::string> par = lines(dir.file("pest/case" + std::to_string(i) + ".par"));
        ASSERT_EQ(par.size(), 6u);
        const double s2 = std::stod(par[2].substr(15, 13));
        EXPECT_GE(s2, 0.2);
        EXPECT_LE(s2, 0.6);
    }
    // No more sets than the three asked for.
    EXPECT_FALSE(nivor::PathExists(dir.file("pest/case4.par")));
}

TEST(UncertaintyRuns, FailuresAreReportedNotHidden)
{
    TempDir dir;
    dir.write("pest/keep", "");
    UncertaintyResult r = RunPredunc7(setupIn(dir));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Error: main.pst is missing.");

    // PREDUNC7 refuses a control file whose parameter has no uncertainty: no
    // covariance form of main.unc then points at a matrix that is not there.
    dir.write("pest/main.pst", kControl);
    // An old matrix must not outlive a failed run, or it would be taken for the new result.
    dir.write("pest/cov.mat", "stale");
    UncertaintySetup s = setupIn(dir);
    s.exeDir = dir.path();  // no suite here
    r = RunPredunc7(s);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "PREDUNC7 could not be started.");
    // The file still has the form written before the start, since the switch to the covariance
    // form comes only after success.
    EXPECT_NE(dir.read("pest/main.unc").find("STANDARD_DEVIATION"), std::string::npos);
    EXPECT_FALSE(nivor::PathExists(dir.file("pest/cov.mat")));

    r = RunLhs(s, 3);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "LHC Failed to produce sets of cases.");
}

// The sampled sets of an earlier run go by what the folder holds: every
// "case<digits>.par" (the letters in any case), past a gap in the numbers
// too, and nothing else; one that cannot go (a folder of its name) is
// named, and the others go all the same.
TEST(UncertaintyRuns, EverySampledSetOfAnEarlierRunGoesAndNothingElse)
{
    TempDir dir;
    for (const char* name : {"case1.par", "case3.par", "case12.par", "CASE4.PAR"})
        dir.write(std::string("pest/") + name, "x\n");
    // Each name misses the pattern in one way: no digits, something other than digits, an ending
    // after ".par", a letter behind the digits, letters in front, another extension.
    const char* kept[] = {"case.par", "case-study.par", "case2.par.bak", "case2a.par", "mycase5.par", "case6.pst"};
    for (const char* name : kept)
        dir.write(std::string("pest/") + name, "x\n");
    ASSERT_TRUE(RemoveSampledSets(dir.file("pest")).ok);
    for (const char* name : {"case1.par", "case3.par", "case12.par", "CASE4.PAR"})
        EXPECT_FALSE(nivor::PathExists(dir.file(std::string("pest/") + name))) << name;
    for (const char* name : kept)
        EXPECT_TRUE(nivor::PathExists(dir.file(std::string("pest/") + name))) << name;

    // A file written below this name makes case5.par a folder, which cannot be deleted as a file.
    dir.write("pest/case5.par/inside", "");
    dir.write("pest/case6.par", "x\n");
    const nivor::FileResult r = RemoveSampledSets(dir.file("pest"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, dir.file("pest/case5.par") + ": is a folder");
    EXPECT_FALSE(nivor::PathExists(dir.file("pest/case6.par")));
    // A folder that is not there holds no set.
    EXPECT_TRUE(RemoveSampledSets(dir.file("none")).ok);
}

// An earlier run's output that cannot be removed (here a folder under its
// name) would pass for the new one: the program is not run, and the
// message names the file and why.
TEST(UncertaintyRuns, AnOutputOfAnEarlierRunThatStaysRunsNothing)
{
    const struct {
        const char* stale;
        // The program whose output is blocked. For RunLhs that is PEST2LHS, as lhs.dat is its
        // output.
        const char* tool;
        std::function<UncertaintyResult(const UncertaintySetup&)> run;
    } cases[] = {
        {"pest/cov.mat", "PREDUNC7", [](const UncertaintySetup& s) { return RunPredunc7(s); }},
        {"pest/case2.par", "RANDPAR", [](const UncertaintySetup& s) { return RunRandpar(s, 3); }},
        {"pest/lhs.dat", "PEST2LHS", [](const UncertaintySetup& s) { return RunLhs(s, 3); }},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("pest/main.pst", kControl);
        // Gives each run its main.unc, so that the leftover output is the only reason to stop.
        ASSERT_TRUE(WriteStdDevUncertaintyFile(dir.path()).ok);
        dir.write(std::string(c.stale) + "/inside", "");
        const UncertaintyResult r = c.run(setupIn(dir));
        EXPECT_FALSE(r.ok) << c.tool;
        EXPECT_EQ(r.message, std::string(c.tool) +
                                 " was not run: the output of an earlier run could not be removed:\n" +
                                 dir.file(c.stale) + ": is a folder")
            << c.tool;
        EXPECT_EQ(r.output, "") << c.tool << " ran";
    }
}

} // namespace
