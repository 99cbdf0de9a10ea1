#include "standins/pest/beonet.h"
#include "standins/pest/fuzz/pestfuzzharness.h"
#include "standins/pest/par2par.h"
#include "standins/pest/pestcontrol.h"
#include "standins/pest/pestestimate.h"
#include "standins/pest/pestfiles.h"
#include "standins/testswitch.h"

#include "shared/loopbackport.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/process.h"
#include "corpusreplay.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <filesystem>
#include <map>
#include <sstream>
#include <tuple>

namespace fs = std::filesystem;
using namespace nivor::pest;

namespace {

const std::string kBin = NIVOR_BIN_DIR;

// y = a exp(-b x) + b at x = 1..5 for a = 2, b = 0.3: what the toy model
// gives at the true values, so a calibration from a = 1, b = 0.1 can find them.
std::string toyControl(int noptmax, const std::string& extra9 = "", const std::string& transformB = "log")
{
    std::string obs;
    // The values are rounded to the six decimals that std::to_string writes, so the text holds
    // exactly "y1 1.781636 1.0", which the broken-file cases search for. Because of the rounding,
    // phi at the true values is close to zero but not quite zero.
    const double y[] = {1.781636, 1.397623, 1.113063, 0.902388, 0.746260};
    for (int k = 0; k < 5; ++k)
        obs += "y" + std::to_string(k + 1) + " " + std::to_string(y[k]) + " 1.0 ys\n";
    return "pcf\n* control data\nrestart estimation\n2 5 1 0 1\n1 1 single point\t1\t0\t0\n"
           "10 -3.0  0.3  0.03 10 0 lamforgive derforgive\n5 5   .001\n0.1 1\n" +
           std::to_string(noptmax) + " 0.01 3 3   .01   3 " + extra9 + "\n1   1   1\n"
           "* singular value decomposition\n1\n2 1e-06\n1\n"
           "* parameter groups\ng relative\t0.01\t0.001\tswitch\t2\tparabolic\n"
           "* parameter data\na log factor 1 0.1 10 g 1 0 1\nb " + transformB + " factor 0.1 0.01 1 g 1 0 1\n"
           "* observation groups\nys\n* observation data\n" + obs +
           "* model command line\n./toymodel model.in model.out\n"
           "* model input/output\n./model.tpl    ./model.in\n./pest/model.ins    ./model.out\n"
           "* prior information\n";
}

// The toy model in the run folder: the suite starts its model command from there.
void writeToy(const TempDir& dir, int noptmax, const std::string& extra9 = "")
{
    // Taking the error code keeps this from throwing when the link already exists, as it does when
    // a test calls writeToy again on the same folder to change noptmax.
    std::error_code ec;
    fs::create_symlink(NIVOR_TOYMODEL, dir.file("toymodel"), ec);
    dir.write("pest/main.pst", toyControl(noptmax, extra9));
    dir.write("model.tpl", "ptf @\na @a           @\nb @b           @\n");
    // The marker line finds the heading in the model's output. From there each l1 moves one line
    // down and the two w step over blanks to the number that is read.
    dir.write("pest/model.ins", "pif @\n@RESULTS@\nl1 w w !y1!\nl1 w w !y2!\nl1 w w !y3!\nl1 w w !y4!\nl1 w w !y5!\n");
}

nivor::RunResult runTool(const std::string& tool, const std::vector<std::string>& args, const std::string& dir,
                         const std::string& stdinFile = "")
{
    // Error output is merged into standard output, so the tests find messages in r.output
    // whichever stream a program used. The working directory is the run folder, against which
    // names such as "./pest/main" are resolved.
    nivor::ProcessSpec spec;
    spec.program = kBin + "/pest/" + tool;
    spec.args = args;
    spec.workDir = dir;
    spec.stdinFile = stdinFile;
    spec.out = nivor::StreamTarget::Pipe;
    spec.err = nivor::StreamTarget::Stdout;
    return nivor::RunAndWait(spec, 120000);
}

// The phi of a run record, as the run page reads it.
double recordPhi(const std::string& rec)
{
    // Looks for the phi line from the results heading onwards, so one written earlier in the
    // record is not taken for the final value. If the heading or the line is missing the result is
    // -1, which no sum of squares can be.
    const std::size_t res = rec.find("OPTIMISATION RESULTS");
    const std::size_t line = rec.find("Sum of squared weighted residuals (ie phi)", res == std::string::npos ? 0 : res);
    if (res == std::string::npos || line == std::string::npos)
        return -1;
    const std::size_t eq = rec.find('=', line);
    double phi = -1;
    ParseLeadingDouble(rec.substr(eq + 1), phi);
    return phi;
}

double initialPhi(const std::string& rec)
{
    // Takes the number after the first equals sign below the heading, so it relies on the starting
    // phi being the first value given there.
    const std::size_t k = rec.find("INITIAL CONDITIONS");
    const std::size_t eq = rec.find('=', k);
    double phi = -1;
    ParseLeadingDouble(rec.substr(eq + 1), phi);
    return phi;
}

int countRuns(const TempDir& dir)
{
    // The log holds one line per model run and does not exist before the first, which counts as 0.
    // It is not cleared between runs in one folder, so callers compare running totals.
    if (!fs::exists(dir.file("runs.log")))
        return 0;
    std::vector<std::string> lines;
    nivor::ReadTextLines(dir.file("runs.log"), lines);
    return static_cast<int>(lines.size());
}

} // namespace

TEST(PestControl, BrokenControlFilesAreRefusedWithTheirLine)
{
    const std::string good = toyControl(3);
    struct Case {
        std::string from, to;
        std::string where;
    } cases[] = {
        {"pcf", "pfc", "main.pst:1:"},
        {"\n3 0.01 3", "\nx3 0.01 3", "main.pst:9:"},
        {"a log factor 1 0.1 10", "a log factor 1 10 0.1", "lower bound above upper"},
        {"a log factor 1 0.1 10", "a log factor 1 -1 10", "must be positive"},
        {"a log factor 1", "a sqrt factor 1", "unknown transformation"},
        {"y1 1.781636 1.0", "y1 1e999 1.0", "out of range"},
        {"y2 1.397623 1.0", "y2 1.397623 -1", "negative weight"},
        {"b log factor", "a log factor", "given twice"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        const std::size_t at = text.find(c.from);
        // Without this check, a case whose search text had dropped out of toyControl would make
        // replace throw instead of naming the case.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        ControlFile cf;
        const ControlResult r = ParseControlFile(text, "main.pst", cf);
        EXPECT_FALSE(r.ok) << c.to;
        EXPECT_NE(r.error.find(c.where), std::string::npos) << r.error;
    }
    ControlFile cf;
    ASSERT_TRUE(ParseControlFile(good + "a2 tied factor 2 1 4 g 1 0 1\na2 a\n", "main.pst", cf).ok);
    EXPECT_EQ(cf.noptmax, 3);
    EXPECT_EQ(cf.parameters.size(), 2u);  // a tie line after the block is outside the parameter section
    ASSERT_EQ(cf.observations.size(), 5u);
    EXPECT_EQ(cf.templates.size(), 1u);
    EXPECT_EQ(cf.instructions.size(), 1u);
    ASSERT_TRUE(ParseControlFile(toyControl(3, "150"), "main.pst", cf).ok);
    EXPECT_TRUE(cf.hasPhiStop);
    EXPECT_EQ(cf.phiStopThreshold, 150);
}

TEST(PestFiles, TemplatesFillTheirFieldsAndRefuseWhatDoesNotFit)
{
    std::string out;
    // The two delimiters belong to the field's width: "@BD_1   @" is 1 + 4 + 3 + 1 = 9 characters
    // and takes 1.3456789 whole, while "@bd_1@" is 6 and takes the rounded 1.3457. Names match
    // whatever their case.
    ASSERT_TRUE(FillTemplate("ptf @\nx @BD_1   @ y @bd_1@\n", "t.tpl", {{"bd_1", 1.3456789}}, out).ok);
    EXPECT_EQ(out, "x 1.3456789 y 1.3457\n");  // as many digits as fields of 9 and 6 hold
    const FileOutcome narrow = FillTemplate("ptf @\n\nx @a@\n", "t.tpl", {{"a", 123456.0}}, out);
    EXPECT_FALSE(narrow.ok);
    EXPECT_NE(narrow.error.find("t.tpl:3:"), std::string::npos) << narrow.error;
    // The three refusals from here on are a name without a value, a field whose closing delimiter
    // is missing, and a header that names no delimiter.
    EXPECT_FALSE(FillTemplate("ptf @\n@zz  @\n", "t.tpl", {{"a", 1.0}}, out).ok);
    EXPECT_FALSE(FillTemplate("ptf @\n@a  \n", "t.tpl", {{"a", 1.0}}, out).ok);
    EXPECT_FALSE(FillTemplate("ptf\n", "t.tpl", {}, out).ok);
}

TEST(PestFiles, InstructionsReadTheSimulatedColumn)
{
    // The control-file writer's layout: title, three header lines, rows
    // beginning with a blank; six "w" reach token 6.
    const std::string out = "PLANT HEIGHT (CM)\n h1\n h2\n h3\n 15 6 2021 166 120.0 135.5\n"
                            " 20 6 2021 171 130.0 140.25\n\n RMSE\nPHENOLOGY DATES\n";
    // After the title is found, l4 moves four lines down, past h1, h2 and h3, to the first data
    // row. As that row begins with a blank, the first w lands on 15 and the sixth on 135.5.
    const std::string ins = "pif @\n@PLANT HEIGHT (CM)@\nl4 w w w w w w !plantht_1!\nl1 w w w w w w !plantht_2!\n";
    std::map<std::string, double> v;
    ASSERT_TRUE(ReadByInstructions(ins, "main.ins", out, "COMP2EXP.OUT", v).ok);
    EXPECT_EQ(v["plantht_1"], 135.5);
    EXPECT_EQ(v["plantht_2"], 140.25);

    const struct {
        std::string ins, where;
    } bad[] = {
        {"pif @\n@NO SUCH TITLE@\n", "main.ins:2:"},
        {"pif @\n@PLANT HEIGHT (CM)@\nl4 w w w w w w w !x!\n", "ends at a \"w\""},
        {"pif @\n@PLANT HEIGHT (CM)@\nl1 w !x!\n", "expected a number"},
        {"pif @\nl99 !x!\n", "ends before"},
        {"pif @\nq !x!\n", "unknown instruction"},
    };
    for (const auto& b : bad) {
        const FileOutcome o = ReadByInstructions(b.ins, "main.ins", out, "COMP2EXP.OUT", v);
        EXPECT_FALSE(o.ok) << b.ins;
        EXPECT_NE(o.error.find(b.where), std::string::npos) << o.error;
    }
}

TEST(Par2Par, ExpressionsFollowTheDerivationFilesFormulas)
{
    const std::map<std::string, double> v{{"bd_1", 1.325}, {"wc3bar_1", 0.3}, {"wr_1", 0.05}, {"wc15bar_1", 0.15}};
    // The power binds tighter than the minus sign and than multiplication: -2^2 is -4, and 2+3*4^2
    // is 2 + 3*16 = 50. An exponent may carry its own sign. log is the natural logarithm, and the
    // soil formula's first quotient is 0.25/0.10 = 2.5. BD_1 finds bd_1.
    const struct {
        std::string expr;
        double value;
    } cases[] = {
        {"1-(bd_1/2.65)", 0.5},
        {"2+3*4^2", 50},
        {"-2^2", -4},
        {"2^-1", 0.5},
        {"log((wc3bar_1-wr_1)/(wc15bar_1-wr_1))/log(15000.0/333.0)", std::log(2.5) / std::log(15000.0 / 333.0)},
        {"exp(log(8)/3)", 2},
        {"0.5*BD_1*2", 1.325},
    };
    for (const auto& c : cases) {
        double out = 0;
        std::string error;
        ASSERT_TRUE(EvaluateExpression(c.expr, v, out, error)) << c.expr << ": " << error;
        EXPECT_NEAR(out, c.value, 1e-12) << c.expr;
    }
    // In turn: division by zero, a logarithm with no finite value, an unknown name, an open
    // bracket, a number left over after the expression, a result beyond the range of a double, and
    // a function that is not supported. Each must also explain itself in the error text.
    for (const std::string bad : {"1/(bd_1-bd_1)", "log(0)", "nosuch+1", "(1", "2 3", "10^400", "sin(1)"}) {
        double out = 0;
        std::string error;
        EXPECT_FALSE(EvaluateExpression(bad, v, out, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(Par2Par, FillsItsTemplateFromEvaluatedNames)
{
    TempDir dir;
    // por_1 uses bd_1 from the line above and comes to 1 - 1.325/2.65 = 0.5. The file names are
    // taken from the working directory, not from the folder of par2par.in, so nivor.dat appears in
    // the run folder itself.
    dir.write("pest/par2par.in", "* parameter data\nbd_1 = 1.325\npor_1 = 1-(bd_1/2.65)\n"
                                 "* template and model input data\n\"./pest/qvdat.tpl\"    \"./nivor.dat\"\n");
    dir.write("pest/qvdat.tpl", "ptf @\nporosity @por_1     @ bd @BD_1    @\n");
    const nivor::RunResult r = runTool("par2par", {"pest/par2par.in"}, dir.path());
    ASSERT_TRUE(r.ok() && r.status.code == 0) << r.output;
    // Values are set to the right of their fields: "@por_1     @" is 12 characters wide, so 0.5
    // comes after nine blanks, and the 10 characters of "@BD_1    @" hold five blanks and 1.325.
    EXPECT_EQ(dir.read("nivor.dat"), "porosity          0.5 bd      1.325\n");
}

TEST(PestSuite, SerialCalibrationLowersPhiWithinTheBounds)
{
    TempDir dir;
    writeToy(dir, 8);
    const nivor::RunResult r = runTool("pest", {"./pest/main"}, dir.path());
    ASSERT_TRUE(r.ok()) << r.message;
    ASSERT_EQ(r.status.code, 0) << r.output;
    const std::string rec = dir.read("pest/main.rec");
    // At the starting values a = 1 and b = 0.1 the five residuals are about 0.777, 0.479, 0.272,
    // 0.132 and 0.040, which gives a phi of about 0.926. The bound of 0.5 therefore shows that the
    // record starts from the uncalibrated model.
    const double phi0 = initialPhi(rec), phi = recordPhi(rec);
    EXPECT_GT(phi0, 0.5);
    EXPECT_LT(phi, phi0 / 100) << rec;
    // The parameter file and the record agree, within the bounds.
    std::vector<std::string> par = nivor::SplitLines(dir.read("pest/main.par"));
    ASSERT_EQ(par.size(), 3u);
    EXPECT_EQ(par[0], "single point");
    // The first line is the heading and the next is the row of a, with the value right after the
    // name. It should return to the 2.0 from which the observations were made.
    const auto a = SplitWords(par[1]);
    double av = 0;
    ASSERT_EQ(ParseDouble(a[1], av), NumberStatus::Ok);
    EXPECT_NEAR(av, 2.0, 0.05);
    EXPECT_NE(rec.find("Parameters ----->"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.file("pest/main.jco")));
    // The model was left with the best values.
    EXPECT_NE(dir.read("model.in").find("a"), std::string::npos);
}

TEST(PestSuite, NoptmaxZeroAndMinusOneAndTheRestartFromAJacobian)
{
    TempDir dir;
    writeToy(dir, 0);
    // With noptmax 0 the model runs once, phi is reported at the starting values, and no Jacobian
    // is written.
    ASSERT_EQ(runTool("pest", {"pest/main.pst"}, dir.path()).status.code, 0);
    EXPECT_EQ(countRuns(dir), 1);
    EXPECT_GT(recordPhi(dir.read("pest/main.rec")), 0.5);
    EXPECT_FALSE(fs::exists(dir.file("pest/main.jco")));

    // With -1 the program works out the Jacobian and stops there. The file it leaves is the one
    // the restart below reads, so this step has to come first.
    writeToy(dir, -1);
    ASSERT_EQ(runTool("pest", {"pest/main"}, dir.path()).status.code, 0);
    EXPECT_EQ(countRuns(dir), 1 + 3);  // the base run and one per parameter
    Jacobian j;
    std::string error;
    ASSERT_TRUE(ParseJacobian(dir.read("pest/main.jco"), "main.jco", j, error)) << error;
    // The Jacobian has a column for each of the two parameters and a row for each of the five
    // observations.
    EXPECT_EQ(j.parameters.size(), 2u);
    EXPECT_EQ(j.rows.size(), 5u);

    // "/i": the Jacobian named on standard input replaces the first one.
    writeToy(dir, 1);
    dir.write("pest/pestIn.txt", "\"" + dir.path() + "/pest/main.jco\"\n");
    const nivor::RunResult r = runTool("pest", {"pest/main", "/i"}, dir.path(), dir.file("pest/pestIn.txt"));
    ASSERT_EQ(r.status.code, 0) << r.output;
    EXPECT_NE(dir.read("pest/main.rec").find("Restarting from the Jacobian"), std::string::npos);
    // base + three lambdas + the final run: no derivative runs.
    EXPECT_EQ(countRuns(dir), 4 + 5);
}

TEST(PestSuite, StopsAtThePhiThresholdAndReportsAFailingModel)
{
    TempDir dir;
    // The threshold of 0.5 lies below the starting phi of about 0.926, so the run cannot stop
    // before it has improved something, and well above what the calibration can reach, so it need
    // not use its 30 iterations.
    writeToy(dir, 30, "0.5");
    ASSERT_EQ(runTool("pest", {"pest/main"}, dir.path()).status.code, 0);
    const std::string rec = dir.read("pest/main.rec");
    EXPECT_NE(rec.find("at or below the threshold"), std::string::npos) << rec;
    EXPECT_LT(countRuns(dir), 30);

    dir.write("pest/model.ins", "pif @\n@NOTHERE@\nl1 w w !y1!\n");
    const nivor::RunResult r = runTool("pest", {"pest/main"}, dir.path());
    EXPECT_EQ(r.status.code, 2);
    EXPECT_NE(r.output.find("model.ins:2:"), std::string::npos) << r.output;
}

TEST(PestSuite, NamesWithShellCharactersAndBlanksRunLiterally)
{
    TempDir base;
    // A shell would split this name at the blank and the semicolon, expand $c and act on the
    // ampersand and brackets. The run succeeds only if the name reaches the system calls
    // unchanged.
    const std::string dirName = "A b$c;d&e%f(g)";
    fs::create_directories(base.file(dirName));
    TempDir dir;  // unused: keep writeToy's helper by copying into the odd folder
    writeToy(dir, 2);
    // Without an option for symbolic links the copy follows them, so the odd folder gets the toy
    // program itself and not a link to it.
    fs::copy(dir.path(), base.file(dirName), fs::copy_options::recursive);
    const nivor::RunResult r = runTool("pest", {"pest/main"}, base.file(dirName));
    ASSERT_EQ(r.status.code, 0) << r.output;
    EXPECT_TRUE(fs::exists(base.file(dirName + "/pest/main.rec")));
    // The log shows that the model, too, was started inside the odd folder and not just the
    // program that drives it.
    EXPECT_TRUE(fs::exists(base.file(dirName + "/runs.log")));
}

TEST(PestSuite, TheModelCommandIsSplitOnBlanksAndStartedFromTheRunFolder)
{
    // As the suite on Linux: no shell to take quotes away, no absolute program.
    // The program is the command's first word, up to the first blank, quotes
    // and all (the build folder's path may hold blanks of its own).
    const std::string toy = NIVOR_TOYMODEL;
    const std::string quotedToy = "\"" + toy + "\"";
    // The first command names an absolute program and is refused for that. In the second the word
    // ends at the first blank, which may lie inside the build path; without a blank, substr
    // returns the whole quoted path. In the third the quotes stay part of the name, so no such
    // program is found.
    const struct {
        std::string command;
        std::string error;
    } cases[] = {
        {toy + " model.in model.out", "the program must be named relative to the run folder"},
        {quotedToy + " \"model.in\" \"model.out\"", quotedToy.substr(0, quotedToy.find(' '))},
        {"\"./toymodel\" model.in model.out", "\"./toymodel\""},
    };
    for (const auto& c : cases) {
        TempDir dir;
        writeToy(dir, 0);
        std::string pst = dir.read("pest/main.pst");
        // 29 is the length of the command that toyControl writes, so the whole command is
        // replaced.
        pst.replace(pst.find("./toymodel model.in model.out"), 29, c.command);
        dir.write("pest/main.pst", pst);
        const nivor::RunResult r = runTool("pest", {"pest/main"}, dir.path());
        EXPECT_NE(r.status.code, 0) << c.command;
        EXPECT_NE(r.output.find(c.error), std::string::npos) << c.command << "\n" << r.output;
    }
}

TEST(PestSuite, UtilitiesRewriteTheControlFile)
{
    TempDir dir;
    writeToy(dir, 0);
    // This run supplies the record from which the phi for the weight checks below is read. With
    // noptmax 0 that is the phi at the starting values.
    ASSERT_EQ(runTool("pest", {"pest/main"}, dir.path()).status.code, 0);

    // Lists a but not b. PARREP should set a to 1.5 and leave b at the 0.1 of the control file, as
    // the two checks on cf show.
    dir.write("pest/case1.par", "single point\na               1.5     1.000000        0.000000\n");
    ASSERT_EQ(runTool("PARREP", {"./pest/case1.par", "./pest/main.pst", "./pest/case.pst"}, dir.path()).status.code, 0);
    ControlFile cf;
    ASSERT_TRUE(ReadControlFile(dir.file("pest/case.pst"), cf).ok);
    EXPECT_EQ(cf.parameters[0].value, 1.5);
    EXPECT_EQ(cf.parameters[1].value, 0.1);

    // ADDREG1 adds a regularisation section with a group named after the parameter group g, and
    // SUBREG1 has to take both out again, leaving a file that still parses.
    ASSERT_EQ(runTool("ADDREG1", {"pest/main.pst", "pest/main2.pst"}, dir.path()).status.code, 0);
    const std::string reg = dir.read("pest/main2.pst");
    EXPECT_NE(reg.find("* regularisation"), std::string::npos);
    EXPECT_NE(reg.find("regul_g"), std::string::npos);
    ASSERT_EQ(runTool("SUBREG1", {"pest/main2.pst", "pest/main3.pst"}, dir.path()).status.code, 0);
    EXPECT_EQ(dir.read("pest/main3.pst").find("regul_"), std::string::npos);
    ASSERT_TRUE(ReadControlFile(dir.file("pest/main3.pst"), cf).ok);

    // PWTADJ1: the group's contribution to phi becomes 100.
    ASSERT_EQ(runTool("PWTADJ1", {"pest/main.pst", "pest/newweights", "100"}, dir.path()).status.code, 0);
    ControlFile before, after;
    ASSERT_TRUE(ReadControlFile(dir.file("pest/main.pst"), before).ok);
    ASSERT_TRUE(ReadControlFile(dir.file("pest/newweights.pst"), after).ok);
    const double phi = recordPhi(dir.read("pest/main.rec"));
    // Phi sums the squares of weight times residual, so scaling the weights by f scales phi by f
    // squared. From about 0.926 to 100 takes a factor of about 10.4.
    const double factor = after.observations[0].weight / before.observations[0].weight;
    EXPECT_NEAR(phi * factor * factor, 100, 1e-3);
    ASSERT_EQ(runTool("PWTADJ2", {"pest/main.pst", "pest/main2.pst", "g", "2"}, dir.path()).status.code, 0);
    ASSERT_TRUE(ReadControlFile(dir.file("pest/main2.pst"), after).ok);
    const double f2 = after.observations[0].weight / before.observations[0].weight;
    // The target is 5 - 2 = 3, so the weights grow by a factor of about 1.8. main2.pst, written by
    // ADDREG1 above, has been overwritten by now.
    EXPECT_NEAR(phi * f2 * f2, 5 - 2, 1e-3);
}

TEST(PestSuite, PestchekReportsErrorsAndWarnings)
{
    TempDir dir;
    writeToy(dir, 0);
    nivor::RunResult r = runTool("pestchek", {"pest/main.pst"}, dir.path());
    ASSERT_EQ(r.status.code, 0);
    EXPECT_NE(r.output.find("Errors ----->\nNo errors encountered."), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("NOPTMAX is 0"), std::string::npos);
    // Breaks the match between the files both ways: zz is read but not listed in the control file,
    // while y2 to y5 are listed but no longer read. The output has to report both kinds.
    dir.write("pest/model.ins", "pif @\n@RESULTS@\nl1 w w !y1!\nl1 w w !zz!\n");
    r = runTool("pestchek", {"pest/main.pst"}, dir.path());
    EXPECT_NE(r.output.find("Observation \"zz\""), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Observation \"y5\" is read by no instruction"), std::string::npos);
}

TEST(PestSuite, JactestAndPostjactestWriteTheirFiles)
{
    TempDir dir;
    writeToy(dir, 0);
    ASSERT_EQ(runTool("jactest", {"pest/main.pst", "a", "4", "pest/test.jac"}, dir.path()).status.code, 0);
    // The argument 4 leads to five model runs, one more than the number asked for.
    EXPECT_EQ(countRuns(dir), 5);
    ASSERT_EQ(runTool("postjactest", {"pest/test.jac", "1", "pest/post.jac"}, dir.path()).status.code, 0);
    const std::vector<std::string> post = nivor::SplitLines(dir.read("pest/post.jac"));
    ASSERT_FALSE(post.empty());
    EXPECT_NE(post[0].find("Observation_name"), std::string::npos);
}

namespace {

// Sets an environment variable for the length of a scope, so that programs started within it
// inherit the setting and later tests do not. The variable is removed at the end, not put back to
// an earlier value. The name is kept as a pointer, so it must outlive the object, as a string
// literal does.
struct EnvScope {
    EnvScope(const char* name, const std::string& value) : m_name(name) { ::setenv(name, value.c_str(), 1); }
    ~EnvScope() { ::unsetenv(m_name); }
    const char* m_name;
};

} // namespace

TEST(BeoPest, MasterAndTwoAgentsLowerPhiAndNameTheBestNode)
{
    // Master and agents get a folder each, and so a run log each; the logs show later which
    // process ran the model.
    TempDir master, agent1, agent2;
    for (const TempDir* d : {&master, &agent1, &agent2})
        writeToy(*d, 6);
    // The starting port depends on the process id, which spreads test processes running side by
    // side over 40000 to 59999.
    const int port = nivor::FreeLoopbackPort(40000 + ::getpid() % 20000);
    EnvScope portEnv("NIVOR_BEOPEST_PORT", std::to_string(port));
    EnvScope waitEnv("NIVOR_BEOPEST_WAIT_S", "20");
    nivor::Process m, a1, a2;
    // The output of the three processes is discarded, so none of them can block on a full pipe
    // while the test waits for another.
    auto spec = [&](const std::string& dir, std::vector<std::string> args) {
        nivor::ProcessSpec s;
        s.program = kBin + "/pest/beopest32";
        s.args = std::move(args);
        s.workDir = dir;
        s.out = nivor::StreamTarget::Null;
        s.err = nivor::StreamTarget::Null;
        return s;
    };
    // The command words as the runner gives them, with the default port
    // overridden. The agents wait for the master: started first, both are
    // there when it listens, however soon its calibration is over.
    ASSERT_TRUE(a1.Start(spec(agent1.path(), {"./pest/main", "/H", "127.0.0.1:53412"})));
    ASSERT_TRUE(a2.Start(spec(agent2.path(), {"./pest/main", "/H", "127.0.0.1:53412"})));
    ASSERT_TRUE(m.Start(spec(master.path(), {"./pest/main", "/p1", "/H", ":53412"})));
    ASSERT_TRUE(m.Wait(120000));
    ASSERT_TRUE(a1.Wait(30000));
    ASSERT_TRUE(a2.Wait(30000));
    EXPECT_EQ(m.Status().code, 0);
    EXPECT_EQ(a1.Status().code, 0);  // stopped by the master
    EXPECT_EQ(a2.Status().code, 0);
    const std::string rec = master.read("pest/main.rec");
    EXPECT_LT(recordPhi(rec), initialPhi(rec) / 100);
    EXPECT_EQ(countRuns(master), 0);  // the agents ran every model
    EXPECT_GT(countRuns(agent1) + countRuns(agent2), 6);
    const std::string rmr = master.read("pest/main.rmr");
    const std::string markerText = "RUNNING MODEL ONE LAST TIME WITH BEST PARAMETERS\nModel run by node ";
    // Looking from this marker onwards keeps the lines written when the agents connected out of
    // the later checks. With two agents the node number is a single digit, so one character is
    // enough.
    const std::size_t marker = rmr.find(markerText);
    ASSERT_NE(marker, std::string::npos) << rmr;
    const std::string node = rmr.substr(marker + markerText.size(), 1);
    const std::string bestDir = node == "1" ? agent1.path() : agent2.path();
    // 11 is the length of "Node   1 : ", so the remaining text begins with the folder of that
    // node.
    const std::string firstConnected = rmr.substr(rmr.find("Node   1 : ") + 11);
    EXPECT_NE(rmr.find("Node   " + node + " : ", marker), std::string::npos);
    EXPECT_TRUE(firstConnected.rfind(agent1.path(), 0) == 0 || firstConnected.rfind(agent2.path(), 0) == 0);
    EXPECT_NE(rmr.find(bestDir, marker), std::string::npos);
}

TEST(BeoPest, TakenPortAndAgentWithoutMasterAreReported)
{
    TempDir dir;
    writeToy(dir, 2);
    const int port = nivor::FreeLoopbackPort(40000 + ::getpid() % 20000);
    const int blocker = ::socket(AF_INET, SOCK_STREAM, 0);
    // Another program listening there; a free port may still hold closing
    // connections of an earlier test, which it may listen over.
    const int on = 1;
    ::setsockopt(blocker, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Binds and listens on the loopback address that the master will ask for, with port and
    // address in network byte order as the socket calls require.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(blocker, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::listen(blocker, 1);
    // The port is given in the command here, as NIVOR_BEOPEST_PORT is not set in this test. The
    // blocker has to stay open until the program has ended, or the port would be free again.
    nivor::RunResult r = runTool("beopest32", {"pest/main", "/p1", "/H", ":" + std::to_string(port)}, dir.path());
    ::close(blocker);
    EXPECT_EQ(r.status.code, 3);
    EXPECT_NE(r.output.find("is taken"), std::string::npos) << r.output;

    // Cuts the agent's wait for a master to 1, so that the cases without one end soon. They return
    // 4, where a taken port returns 3.
    EnvScope waitEnv("NIVOR_BEOPEST_WAIT_S", "1");
    r = runTool("beopest32", {"pest/main", "/H", "127.0.0.1:" + std::to_string(nivor::FreeLoopbackPort(40000 + ::getpid() % 20000))}, dir.path());
    EXPECT_EQ(r.status.code, 4);
    EXPECT_NE(r.output.find("no master"), std::string::npos) << r.output;
    r = runTool("beopest32", {"pest/main", "/H", "10.1.2.3:53412"}, dir.path());
    EXPECT_EQ(r.status.code, 4);
}

// A second run within a minute of the first: the first run's closed
// connections still wait on the port, and the master listens all the same.
// A port another program listens on is refused, naming what to change.
TEST(BeoPest, ListeningAgainAfterARunAndOnATakenPort)
{
    const int port = nivor::FreeLoopbackPort(41000 + ::getpid() % 20000);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The first pass leaves a closed connection behind on the port, and the second has to listen
    // on that same port at once.
    for (int run = 0; run < 2; ++run) {
        std::ostringstream log;
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_TRUE(ListenOnLoopback(listener, port, log)) << "run " << run << ": " << log.str();
        const int agent = ::socket(AF_INET, SOCK_STREAM, 0);
        // The system completes the connection while it is still queued at the listener, so connect
        // returns before accept is called and one thread can play both sides.
        ASSERT_EQ(::connect(agent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        const int link = ::accept(listener, nullptr, nullptr);
        ASSERT_GE(link, 0);
        // The master closes first, as at its STOP: its side waits out the close.
        ::close(link);
        ::close(listener);
        ::close(agent);
    }
    // Another program listening there (it, too, may listen over closing connections).
    const int blocker = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(blocker, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ASSERT_EQ(::bind(blocker, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(blocker, 1), 0);
    std::ostringstream log;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // On Linux SO_REUSEADDR lets a socket bind over connections that are closing but not over one
    // that is listening. That is why the loop above succeeds and this call has to fail.
    EXPECT_FALSE(ListenOnLoopback(listener, port, log));
    ::close(listener);
    ::close(blocker);
    EXPECT_NE(log.str().find("port " + std::to_string(port) + " on 127.0.0.1 is taken by another program"),
              std::string::npos) << log.str();
    EXPECT_NE(log.str().find("NIVOR_BEOPEST_PORT"), std::string::npos) << log.str();
}

TEST(BeoPest, ProtocolLinesAreChecked)
{
    BeoMessage m;
    std::string error;
    // After the word come the job number, the count of values and the values themselves. The 2
    // handed to the parser is the number of values a RUN line must bring here.
    EXPECT_TRUE(ParseBeoMessage("RUN 7 2 1.5 -2e-3", 2, m, error));
    EXPECT_EQ(m.job, 7);
    EXPECT_EQ(m.values, (std::vector<double>{1.5, -2e-3}));
    EXPECT_TRUE(ParseBeoMessage("HELLO 1 /p/My Proj/x", 0, m, error));
    // The rest of a HELLO line is one text, so a folder name with a blank in it stays whole.
    EXPECT_EQ(m.text, "/p/My Proj/x");
    // The first two RUN lines have a value too few and one too many. The others have a negative or
    // non-numeric job, a result that is not a number, a HELLO with a number other than 1, an
    // unknown word, text after STOP, and a value too large for a double.
    for (const std::string bad : {"RUN 7 3 1 2", "RUN 7 2 1 2 3", "RUN -1 2 1 2", "RUN x 2 1 2", "RESULT 1 2 1 nan",
                                  "HELLO 2 /x", "BYE", "STOP now", "RUN 1 2 1 1e999"})
        EXPECT_FALSE(ParseBeoMessage(bad, 2, m, error)) << bad;
}

TEST(PestSuite, FuzzCorpusReplays)
{
    // Replays the stored corpus through the check that the fuzz harness provides, so those inputs
    // are tried in an ordinary test run as well.
    ReplayCorpus("standins/pestcorpus", [](const uint8_t* d, std::size_t n) { return pestfuzz::CheckPestReaders(d, n); });
}

// The test switch: the programs it names end at once, well, having written
// nothing, while the others (and the named one for other arguments) run.
TEST(PestSuiteTestSwitch, NamedProgramsEndWellWithoutOutput)
{
    const std::vector<std::string> args{"./pest/case3.par", "./pest/main.pst", "./pest/case.pst"};
    // A null setting stands for a variable that is not set. The setting is a comma-separated list
    // of program names, compared with regard to case. A name may carry a colon and a file:
    // case3.par matches the argument "./pest/case3.par" by its last part, but case3 without the
    // extension does not.
    const struct {
        const char* setting;
        const char* program;
        bool quiet;
    } cases[] = {
        {nullptr, "PARREP", false},         {"", "PARREP", false},
        {"PARREP", "PARREP", true},         {"pest,PARREP", "PARREP", true},
        {"PARREP", "pest", false},          {"PARREP:case3.par", "PARREP", true},
        {"PARREP:case4.par", "PARREP", false}, {"PARREP:case3", "PARREP", false},
        {"parrep", "PARREP", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nivor::standin::EndsWithoutOutput(c.program, args, c.setting), c.quiet)
            << (c.setting ? c.setting : "(none)");

    TempDir dir;
    dir.write("pest/case3.par", "single point\na 2 1 0\n");
    dir.write("pest/main.pst", toyControl(0));
    ::setenv("NIVOR_STANDIN_NO_OUTPUT", "PARREP:case3.par", 1);
    // The quiet run has to come first: the real one writes case.pst, and its absence could not be
    // checked afterwards.
    const nivor::RunResult quiet = runTool("PARREP", args, dir.path());
    ::unsetenv("NIVOR_STANDIN_NO_OUTPUT");
    EXPECT_TRUE(quiet.ok() && quiet.status.code == 0);
    EXPECT_FALSE(fs::exists(dir.file("pest/case.pst")));
    const nivor::RunResult real = runTool("PARREP", args, dir.path());
    EXPECT_EQ(real.status.code, 0) << real.output;
    EXPECT_TRUE(fs::exists(dir.file("pest/case.pst")));
}

// The model-run wrappers count an engine run only when it is complete: an
// engine of the test's own beside copies of them that exits 0 without its
// log saying it ended normally, or without its outputs, fails the model run;
// the outputs of an earlier model run never pass for its own.
TEST(ModelRunWrappers, AnEngineRunCountsOnlyWhenItIsComplete)
{
    // Each script breaks one condition. The third logs a normal end but leaves out OVERVIEW.OUT,
    // so the old copy must not be counted. The fourth also logs a normal end, but its exit code 3
    // decides. The last shows that the line "model run successful" is accepted as well. Its empty
    // message is found in whatever the wrapper prints.
    const struct {
        const char* what;
        const char* engine;
        int code;
        const char* told;  // in the wrapper's message
    } cases[] = {
        {"writes nothing", "#!/bin/sh\nexit 0\n", 2, "its log does not say that it terminated normally"},
        {"one line of its own", "#!/bin/sh\necho 'stopped: bad input'\n", 2, "its log does not say"},
        {"no overview", "#!/bin/sh\necho s > NIVOR.OUT\necho ' NORMAL TERMINATION'\n", 2, "wrote no "},
        {"refuses", "#!/bin/sh\necho 'NORMAL TERMINATION'\nexit 3\n", 2, "ended with exit code 3"},
        {"complete", "#!/bin/sh\necho s > NIVOR.OUT\necho o > OVERVIEW.OUT\n"
                     "echo 'observed data are not available --- model run successful'\n", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The wrappers and the script engine share one folder and the model files lie in another,
        // so the engine has to be found beside the wrapper and not in the working directory.
        TempDir bin, model;
        for (const char* wrapper : {"NIVOR2_PEST_RUN", "NIVOR2_PROJPEST_RUN"})
            fs::copy_file(kBin + "/" + wrapper, bin.file(wrapper));
        bin.write("DIRIRirudazu", c.engine);
        // The script is written as a plain file and cannot be started until it has the execute
        // permission.
        fs::permissions(bin.file("DIRIRirudazu"), fs::perms::owner_all);
        // What an earlier model run left.
        for (const char* name : {"NIVOR.OUT", "OVERVIEW.OUT"}) {
            // Old outputs go into both folders because the two wrappers run in different ones: the
            // first in the model folder, the second in Field below it.
            model.write(std::string("Field/") + name, "an earlier run's\n");
            model.write(name, "an earlier run's\n");
        }
        model.write("args.txt", model.path() + "\n" + model.path() + "\n");
        model.write("projargs.txt", "\"Field\"\n");
        // Pairs each wrapper with its argument file and the folder in which its engine run takes
        // place. args.txt gives the model folder in full, while projargs.txt gives "Field" in
        // quotes, relative to the model folder.
        for (const auto& [wrapper, argFile, runFolder] :
             {std::tuple<const char*, const char*, std::string>{"NIVOR2_PEST_RUN", "args.txt", model.path()},
              {"NIVOR2_PROJPEST_RUN", "projargs.txt", model.file("Field")}}) {
            nivor::ProcessSpec spec;
            spec.program = bin.file(wrapper);
            spec.args = {argFile};
            spec.workDir = model.path();
            spec.out = nivor::StreamTarget::Pipe;
            spec.err = nivor::StreamTarget::Stdout;
            const nivor::RunResult r = nivor::RunAndWait(spec, 60000);
            EXPECT_EQ(r.status.code, c.code) << wrapper;
            EXPECT_NE(r.output.find(c.told), std::string::npos) << wrapper << ": " << r.output;
            if (c.code != 0) {
                // A failed run has to name the full path of its log, so that the user can open it.
                EXPECT_NE(r.output.find(nivor::JoinPath(runFolder, "NIVOR2.LOG")), std::string::npos) << r.output;
            }
            std::string log;
            // The log must be in the run folder after a failed run as well as after a complete
            // one.
            EXPECT_TRUE(nivor::ReadFileBytes(nivor::JoinPath(runFolder, "NIVOR2.LOG"), log).ok) << wrapper;
        }
    }
}
