// The suite stand-ins LHS2PEST and TEMPCHEK as the case runner starts them.

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/pestparameters.h"
#include "shared/process.h"
#include "standins/pest/distinputtools.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

// Runs one tool to its end with dir as its working directory, so relative file arguments resolve
// there. Standard error is sent into the piped standard output, which lets the tests look for
// diagnostics in the result's output field.
nivor::RunResult RunTool(const std::string& tool, const std::vector<std::string>& args, const std::string& dir)
{
    nivor::ProcessSpec spec;
    spec.program = std::string(NIVOR_BIN_DIR) + "/pest/" + tool;
    spec.args = args;
    spec.workDir = dir;
    spec.out = nivor::StreamTarget::Pipe;
    spec.err = nivor::StreamTarget::Stdout;
    return nivor::RunAndWait(spec);
}

} // namespace

TEST(Lhs2pest, OneValueFilePerSampleNumberedBeforeTheEnding)
{
    TempDir dir;
    // Each data row holds the sample number, the value count, then one value per name in
    // @VARIABLES order.
    dir.write("DistInput/cul1.lsp", "LHS sample of: Field\n@NOBS 2\n@NVAR 2\n@VARIABLES 1p1 1G2\n@SAMPLEDATA\n"
                                    " 1 2 1.6E+02 7.5E+02\n 2 2 1.7E+02 7.2E+02\n");
    nivor::MakeDirectory(dir.file("DistInput/Input"));
    const nivor::RunResult r = RunTool("LHS2PEST", {"DistInput/cul1.lsp", "DistInput/Input/cul1case.par"}, dir.path());
    ASSERT_EQ(r.status.code, 0) << r.output;
    // Sample 2 goes to cul1case2.par: the number lands between the stem cul1case and .par. Its row
    // pairs 1.7E+02 with 1p1 and 7.2E+02 with 1G2, and lines end in CRLF.
    EXPECT_EQ(dir.read("DistInput/Input/cul1case2.par"),
              "single point\r\n" + nivor::FormatParValueLine("1p1", "1.7E+02") + "\r\n" +
                  nivor::FormatParValueLine("1G2", "7.2E+02") + "\r\n");
    EXPECT_FALSE(nivor::PathExists(dir.file("DistInput/Input/cul1case3.par")));

    // A short sample row writes nothing at all.
    dir.write("DistInput/bad.lsp", "@VARIABLES a b\n@SAMPLEDATA\n 1 2 1 2\n 2 2 1\n");
    const nivor::RunResult bad = RunTool("LHS2PEST", {"DistInput/bad.lsp", "DistInput/Input/badcase.par"}, dir.path());
    EXPECT_EQ(bad.status.code, 1);
    // The short row is the fourth line of bad.lsp. The row before it is complete, yet badcase1.par
    // must not appear either.
    EXPECT_NE(bad.output.find("DistInput/bad.lsp:4: "), std::string::npos) << bad.output;
    EXPECT_FALSE(nivor::PathExists(dir.file("DistInput/Input/badcase1.par")));
}

TEST(Tempchek, FillsTheTemplateWithoutRegardToCaseAndRefusesWhatDoesNotFit)
{
    TempDir dir;
    // The first line names @ as the marker delimiter and is not copied to the output.
    dir.write("DistInput/p2pcul1.tpl", "ptf @\n* parameter data\n1p1=@1p1@\n1g2=@1G2@\n");
    dir.write("DistInput/cul1case3.par", "single point\n1P1   172.345   1.0   0.0\n1g2   752.1   1.0   0.0\n");
    const std::string folder = dir.file("DistInput");
    nivor::RunResult r = RunTool("TEMPCHEK", {"p2pcul1.tpl", "p2pcul1.in", "cul1case3.par"}, folder);
    ASSERT_EQ(r.status.code, 0) << r.output;
    // A marker's width counts both delimiters, so @1p1@ gives 5 characters: 172.345 is shortened
    // to 172.3, while 752.1 fits exactly.
    EXPECT_EQ(dir.read("DistInput/p2pcul1.in"), "* parameter data\n1p1=172.3\n1g2=752.1\n");

    struct Case {
        const char* par;
        const char* message;
    };
    const Case cases[] = {
        {"single point\n1p1 -1e-300 1 0\n1g2 1 1 0\n", "p2pcul1.tpl:3"},  // does not fit 5 characters
        {"single point\n1p1 1 1 0\n", "1g2"},                              // a marker without a value
        {"single point\n1p1 x 1 0\n", "bad.par:2: "},                      // no number
    };
    for (const Case& c : cases) {
        // Clears the file left by the successful run above; otherwise the absence check at the end
        // of the loop would fail on stale output. Removal must also report ok when nothing is
        // there, as in later rounds.
        EXPECT_TRUE(nivor::RemoveIfPresent(dir.file("DistInput/p2pcul1.in")).ok);
        dir.write("DistInput/bad.par", c.par);
        r = RunTool("TEMPCHEK", {"p2pcul1.tpl", "p2pcul1.in", "bad.par"}, folder);
        EXPECT_EQ(r.status.code, 1) << c.par;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_FALSE(nivor::PathExists(dir.file("DistInput/p2pcul1.in")));
    }
}
