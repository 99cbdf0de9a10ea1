/*
 * Runs the sampling and uncertainty tools inside the test process, each in a temporary folder, and
 * checks the files they leave, their return codes and their messages. The tools feed one another
 * through files: a control file and an uncertainty file become a covariance matrix, from which
 * come either random parameter sets or the input of the Latin hypercube sampler. Tools that ask
 * questions get their answers as one string, a line per answer. A run that succeeds returns 0 and
 * a refused one 2, while the parsers, also called directly, return false and fill an error text.
 */
#include "standins/pest/lhsinput.h"
#include "standins/pest/uncertaintyfiles.h"
#include "standins/pest/uncertaintytools.h"

#include "shared/fileops.h"
#include "shared/pestparameters.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace nivor;

// LHSOBS 20 fixes the sample at 20 rows and so the 20 strata counted below; HIST turns on the
// histograms flag. The text ends with DATASET:, so whatever is appended is read as variable lines.
const char kHeader[] = "LHSTITL Distribution for Field\nLHSMSG pest/lhs.lmo\nLHSOUT pest/lhs.lsp\nLHSRPTS HIST\n"
                       "LHSPVAL  0\nLHSOBS 20\nLHSSEED 8675309\nDATASET:\n";
// Both line layouts and the bounded distributions the suite's own file holds.
const char kVariables[] = "bd_1            NORMAL-B                1.1         1.7         1.4         \n"
                          "1g2     520.000000     LOGNORMAL-B     400.000000     700.000000\n"
                          "s2_1 BOUNDED NORMAL 4.0E-01 1.0E-01 0.2 0.6\n"
                          "lKs_1 BOUNDED LOGNORMAL-N 0.69 1.2 1 100\n"
                          "CORRELATE bd_1 s2_1 0.3\n";

// The sample values as the case files take them from the sample file.
std::vector<std::vector<double>> readSample(const std::string& text, size_t variables)
{
    std::vector<std::vector<double>> rows;
    const size_t start = text.find("@SAMPLEDATA\n");
    std::string rest = text.substr(start + 12);
    size_t pos = 0;
    while (pos < rest.size()) {
        const size_t end = rest.find('\n', pos);
        const std::vector<std::string> w = SplitBlankWords(rest.substr(pos, end - pos));
        EXPECT_EQ(rest[pos], ' ');
        // Two words precede the values on a row, so four variables make six words and the values
        // start at index 2.
        EXPECT_EQ(w.size(), variables + 2);
        std::vector<double> row;
        for (size_t i = 2; i < w.size(); ++i)
            row.push_back(std::stod(w[i]));
        rows.push_back(row);
        pos = end + 1;
    }
    return rows;
}

TEST(Runlhs, OneSampleInEachStratumAndSeedsReproduce)
{
    TempDir dir;
    dir.write("pest/lhs.dat", std::string(kHeader) + kVariables);
    ASSERT_EQ(unc::RunlhsMain({"pest/lhs.dat"}, dir.path()), 0);
    const std::string first = dir.read("pest/lhs.lsp");

    lhs::Input in;
    std::string error;
    ASSERT_TRUE(lhs::ParseInput(std::string(kHeader) + kVariables, "lhs.dat", in, error)) << error;
    // Five lines follow DATASET:, but the CORRELATE line adds no variable.
    ASSERT_EQ(in.variables.size(), 4u);
    EXPECT_TRUE(in.histograms);
    const std::vector<std::vector<double>> rows = readSample(first, 4);
    ASSERT_EQ(rows.size(), 20u);
    for (size_t j = 0; j < 4; ++j) {
        // With 20 rows for 20 strata, a full set means one value in each: two values in one
        // stratum would leave at most 19.
        std::set<int> strata;
        for (const std::vector<double>& row : rows) {
            strata.insert(lhs::StratumOf(in.variables[j], row[j], 20));
            // The bounds get a tenth of a percent of slack, so 1.7 passes up to 1.7017. Widening
            // by a factor works because the bounds here are positive.
            EXPECT_GE(row[j], in.variables[j].lower * 0.999) << in.variables[j].name;
            EXPECT_LE(row[j], in.variables[j].upper * 1.001) << in.variables[j].name;
        }
        EXPECT_EQ(strata.size(), 20u) << in.variables[j].name;
    }
    // NORMAL-B puts its bounds at the 0.001 and 0.999 quantiles around their middle.
    EXPECT_NEAR(in.variables[0].mean, 1.4, 1e-12);
    EXPECT_NEAR(in.variables[0].mean + in.variables[0].sd * unc::InverseNormal(0.999), 1.7, 1e-9);
    // A log-normal variable keeps its mean and sd in natural logarithms, so exp brings the
    // quantile back to the bound of 400.
    EXPECT_NEAR(std::exp(in.variables[1].mean + in.variables[1].sd * unc::InverseNormal(0.001)), 400, 1e-6);

    // Names are taken exactly, as the real program on Linux takes them.
    EXPECT_EQ(unc::RunlhsMain({"pest/LHS.DAT"}, dir.path()), 2);
    ASSERT_EQ(unc::RunlhsMain({"pest/lhs.dat"}, dir.path()), 0);
    EXPECT_EQ(dir.read("pest/lhs.lsp"), first);
    // Only the seed's seven characters change, so a different sample can come from nothing else.
    dir.write("pest/lhs.dat", std::string(kHeader).replace(std::string(kHeader).find("8675309"), 7, "8675310")
                                  + kVariables);
    ASSERT_EQ(unc::RunlhsMain({"pest/lhs.dat"}, dir.path()), 0);
    EXPECT_NE(dir.read("pest/lhs.lsp"), first);
    for (const char* work : {"lhs_2.out", "lhs_3.out", "lhs_7.out", "lhs_8.out", "lhs_9.out"})
        EXPECT_TRUE(PathExists(dir.file(work))) << work;
    EXPECT_NE(dir.read("pest/lhs.lmo").find("correlation not imposed"), std::string::npos);
}

TEST(Runlhs, RandomSampleDrawsWithoutStrata)
{
    const std::string text = std::string(kHeader) + "LHSOPTS   RANDOM SAMPLE\n" + kVariables;
    lhs::Input in;
    std::string error;
    // LHSOPTS after DATASET: is no header key: it is refused as a variable.
    EXPECT_FALSE(lhs::ParseInput(text, "lhs.dat", in, error));
    std::string header = kHeader;
    header.insert(header.find("LHSOBS"), "LHSOPTS   RANDOM SAMPLE\n");
    ASSERT_TRUE(lhs::ParseInput(header + kVariables, "lhs.dat", in, error)) << error;
    EXPECT_TRUE(in.randomSample);
    // Values come row by row, four to a row, so index i * 4 is the first variable of row i.
    const std::vector<double> values = lhs::Sample(in);
    std::set<int> strata;
    for (size_t i = 0; i < 20; ++i)
        strata.insert(lhs::StratumOf(in.variables[0], values[i * 4], 20));
    // Twenty independent draws would fill all 20 strata with a chance of 20!/20^20, about 2 in 100
    // million.
    EXPECT_LT(strata.size(), 20u);
}

TEST(Runlhs, BadInputIsRefusedWithFileAndLine)
{
    struct Case {
        std::string text;
        std::string what;
    } cases[] = {
        {"LHSOBS 5\nLHSOUT x.lsp\n", "lhs.dat:2: no DATASET: line"},
        {"LHSOUT x.lsp\nDATASET:\nx NORMAL-B 1 2 1.5\n", "no LHSOBS line"},
        {"LHSOBS 0\nLHSOUT x.lsp\nDATASET:\n", "lhs.dat:1: LHSOBS needs"},
        {"LHSWHAT 1\n", "lhs.dat:1: unknown header key"},
        {"LHSOBS 5\nLHSOUT x.lsp\nDATASET:\nx NORMAL-B 2 1 1.5\n", "lhs.dat:4: the lower bound"},
        {"LHSOBS 5\nLHSOUT x.lsp\nDATASET:\nx LOGNORMAL-B 0 1 1.5\n", "lhs.dat:4: a log-normal variable"},
        {"LHSOBS 5\nLHSOUT x.lsp\nDATASET:\nx 1 2 1.5\n", "lhs.dat:4: no known distribution"},
        {"LHSOBS 5\nLHSOUT x.lsp\nDATASET:\nx NORMAL-B 1 zz 1.5\n", "lhs.dat:4: expected a number"},
        {"LHSOBS 5\nLHSOUT x.lsp\nDATASET:\n", "no variables"},
    };
    for (const Case& c : cases) {
        lhs::Input in;
        std::string error;
        EXPECT_FALSE(lhs::ParseInput(c.text, "lhs.dat", in, error)) << c.text;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
    // The program leaves no sample behind, not even an earlier one.
    TempDir dir;
    dir.write("x.lsp", "old");
    // Case 4 names x.lsp as its output ahead of the bad bounds. The index depends on the order of
    // the table, so a case inserted before it changes what is tested here.
    dir.write("lhs.dat", cases[4].text);
    EXPECT_EQ(unc::RunlhsMain({"lhs.dat"}, dir.path()), 2);
    EXPECT_FALSE(PathExists(dir.file("x.lsp")));
}

// One parameter of each kind: a is log-transformed, b untransformed, c fixed, and d tied to a by
// the last data line. The starting values of d and a set their ratio at 20 / 10 = 2.
const char kControl[] = "pcf\n* parameter data\n"
                        "a log factor 10 1 100 g 1 0 1\n"
                        "b none factor 0.5 0 1 g 1 0 1\n"
                        "c fixed factor 3 -1 1 g 1 0 1\n"
                        "d tied factor 20 1 200 g 1 0 1\n"
                        "d a\n* observation groups\n";

TEST(UncertaintyStandins, CovarianceThenRandomSetsWithinBounds)
{
    TempDir dir;
    dir.write("pest/main.pst", kControl);
    dir.write("pest/main.unc", "START STANDARD_DEVIATION\n\tstd_multiplier 1.0\n\ta 0.5\n\tb 0.4\nEND STANDARD_DEVIATION");
    ASSERT_EQ(unc::Predunc7Main("pest/main.pst\n1\npest/main.unc\npest/cov.mat\n1\n", dir.path()), 0);
    unc::Matrix m;
    std::string error;
    ASSERT_TRUE(unc::ParseMatrixFile(dir.read("pest/cov.mat"), "cov.mat", m, error)) << error;
    // Only a and b are adjustable; the fixed c and the tied d get no row. The diagonal holds
    // variances: 0.5 squared is 0.25 and 0.4 squared is 0.16.
    ASSERT_EQ(m.names, (std::vector<std::string>{"a", "b"}));
    EXPECT_NEAR(m.At(0, 0), 0.25, 1e-12);
    EXPECT_NEAR(m.At(1, 1), 0.16, 1e-12);

    // The uncertainty file now points at the matrix just written, so the second tool reads the
    // first one's output.
    dir.write("pest/main.unc", "START COVARIANCE_MATRIX\n\tfile \"pest/cov.mat\"\n\tvariance_multiplier 1.0\nEND COVARIANCE_MATRIX");
    const std::string answers = "pest/main.pst\nn\ne\ny\ny\npest/main.unc\n\npest/case\n30\n77\n";
    ASSERT_EQ(unc::RandparMain(answers, dir.path()), 0);
    const std::string first = dir.read("pest/case30.par");
    for (int i = 1; i <= 30; ++i) {
        const std::string par = dir.read("pest/case" + std::to_string(i) + ".par");
        ASSERT_EQ(par.rfind("single point\n", 0), 0u);
        const std::vector<std::string> w = SplitBlankWords(par);
        // The two title words are followed by four words for each of four parameters, 18 in all.
        // The value is the second of each four, at 3, 7, 11 and 15.
        ASSERT_EQ(w.size(), 2u + 4 * 4);
        const double a = std::stod(w[3]), b = std::stod(w[7]), c = std::stod(w[11]), d = std::stod(w[15]);
        EXPECT_GE(a, 1);
        EXPECT_LE(a, 100);
        EXPECT_GE(b, 0);
        EXPECT_LE(b, 1);
        EXPECT_EQ(c, 3);
        // The tied d follows a at twice its value; the tolerance is relative to a.
        EXPECT_NEAR(d, 2 * a, 1e-5 * a);
    }
    ASSERT_EQ(unc::RandparMain(answers, dir.path()), 0);
    EXPECT_EQ(dir.read("pest/case30.par"), first);
    EXPECT_FALSE(PathExists(dir.file("pest/case31.par")));

    // Answers that run out or a parameter without uncertainty end the program.
    EXPECT_EQ(unc::RandparMain("pest/main.pst\nn\n", dir.path()), 2);
    dir.write("pest/main.unc", "START STANDARD_DEVIATION\n\ta 0.5\nEND STANDARD_DEVIATION");
    // The output name is new, so the matrix from the earlier run cannot be mistaken for one left
    // by this run.
    EXPECT_EQ(unc::Predunc7Main("pest/main.pst\n1\npest/main.unc\npest/cov2.mat\n1\n", dir.path()), 2);
    EXPECT_FALSE(PathExists(dir.file("pest/cov2.mat")));
}

TEST(UncertaintyStandins, Pest2lhsWritesSevenHeaderLinesAndBoundedLines)
{
    TempDir dir;
    dir.write("pest/main.pst", kControl);
    dir.write("pest/cov.mat", " 2 2 1\n 0.25 0.1\n 0.1 0.16\n* row and column names\na\nb\n");
    dir.write("pest/main.unc", "START COVARIANCE_MATRIX\n\tfile \"pest/cov.mat\"\nEND COVARIANCE_MATRIX");
    ASSERT_EQ(unc::Pest2lhsMain("pest/main.pst\n1\n1\npest/main.unc\npest/lhs\n50\n8675309\n", dir.path()), 0);
    const std::string text = dir.read("pest/lhs.dat");
    EXPECT_EQ(text.substr(0, text.find("a BOUNDED")),
              "LHSTITL Sampling of pest/main.pst\nLHSMSG pest/lhs.lmo\nLHSOUT pest/lhs.lsp\nLHSPVAL  0\n"
              "LHSOBS 50\nLHSSEED 8675309\nDATASET:\n");
    // The mean is ln 10 = 2.302585. The deviation, the root of 0.25, is 0.5 in log10 units, and
    // times ln 10 it becomes 1.151293. The bounds stay untransformed at 1 and 100.
    EXPECT_NE(text.find("a BOUNDED LOGNORMAL-N 2.302585E+00 1.151293E+00 1 100\n"), std::string::npos) << text;
    EXPECT_NE(text.find("b BOUNDED NORMAL 5.000000E-01 4.000000E-01 0 1\n"), std::string::npos) << text;
    // The covariance over both deviations: 0.1 / (0.5 * 0.4) = 0.5.
    EXPECT_NE(text.find("CORRELATE a b 0.5000\n"), std::string::npos) << text;
    // RUNLHS reads it as it stands.
    EXPECT_EQ(unc::RunlhsMain({"pest/lhs.dat"}, dir.path()), 0);
}

TEST(UncertaintyStandins, MatrixAndUncertaintyFilesRefuseWithFileAndLine)
{
    struct Case {
        const char* text;
        const char* what;
    } cases[] = {
        {"2 3 1\n", "cov.mat:1: a covariance matrix must be square"},
        {" 2 2 1\n 1 0\n 0\n* row and column names\na\nb\n", "cov.mat:4: the matrix holds fewer"},
        {" 1 1 1\n 1\n* row and column names\n", "cov.mat:3: fewer names"},
        {" 1 1 1\n x\n", "cov.mat:2: expected a number"},
        {" 2 2 2\n 1 0\n 0 1\n* row names\na\nb\n* column names\na\nc\n", "cov.mat:9: column names"},
    };
    for (const Case& c : cases) {
        unc::Matrix m;
        std::string error;
        EXPECT_FALSE(unc::ParseMatrixFile(c.text, "cov.mat", m, error));
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
    TempDir dir;
    unc::Matrix m;
    std::string error;
    dir.write("u.unc", "START STANDARD_DEVIATION\n a -1\nEND STANDARD_DEVIATION\n");
    EXPECT_FALSE(unc::ReadUncertaintyFile(dir.file("u.unc"), dir.path(), m, error));
    EXPECT_NE(error.find("u.unc:2: a standard deviation must not be negative"), std::string::npos) << error;
    dir.write("u.unc", "START COVARIANCE_MATRIX\n file \"missing.mat\"\nEND COVARIANCE_MATRIX\n");
    EXPECT_FALSE(unc::ReadUncertaintyFile(dir.file("u.unc"), dir.path(), m, error));
    // The line that names the missing file, then the file and why.
    EXPECT_EQ(error.rfind(dir.file("u.unc") + ":2: the matrix file: ", 0), 0u) << error;
    EXPECT_NE(error.find("missing.mat"), std::string::npos) << error;
}

} // namespace
