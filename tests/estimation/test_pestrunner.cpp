#include "estimation/calibrationrunfolder.h"
#include "estimation/modelcommand.h"
#include "estimation/pestfilewriter.h"
#include "estimation/pestrunner.h"
#include "estimation/pestrunresults.h"

#include "shared/loopbackport.h"
#include "shared/cmasterp.h"
#include "shared/cmastero.h"
#include "shared/checkednumbers.h"
#include "shared/fileio.h"
#include "standins/pest/beonet.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/process.h"
#include "shared/processtree.h"
#include "shared/runfolder.h"
#include "shared/runlock.h"
#include "shared/programs.h"
#include "shared/workbenchdirs.h"
#include "standins/pest/pestcontrol.h"
#include "standins/pest/pestfiles.h"
#include "tests/standins/scenariofixture.h"
#include "cutatstep.h"
#include "filesystemkind.h"
#include "filetree.h"
#include "smallfs.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include <csignal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* kSectionIns = "pif @\n@COMPARED CONCENTRATION OF SWC@\nl4 w w w w w w w w !sw_1!\n"
                          "l1 w w w w w w w w !sw_2!\nl1 w w w w w w w w !sw_3!\n";

std::string readFile(const std::string& path)
{
    std::string s;
    nivor::ReadFileBytes(path, s);
    return s;
}

double recordPhi(const std::string& rec)
{
    const std::size_t res = rec.find("OPTIMISATION RESULTS");
    const std::size_t line = rec.find("(ie phi)", res == std::string::npos ? 0 : res);
    if (res == std::string::npos || line == std::string::npos)
        return -1;
    double phi = -1;
    ParseLeadingDouble(rec.substr(rec.find('=', line) + 1), phi);
    return phi;
}

double initialPhi(const std::string& rec)
{
    const std::size_t k = rec.find("INITIAL CONDITIONS");
    double phi = -1;
    ParseLeadingDouble(rec.substr(rec.find('=', k) + 1), phi);
    return phi;
}

// What a complete run of the engine leaves: its outputs, and its log
// saying that it ended normally.
void LeaveCompleteEngineRun(const nivor::ProcessSpec& s)
{
    for (const char* name : {"NIVOR.OUT", "OVERVIEW.OUT"})
        nivor::WriteFileAtomic(nivor::JoinPath(s.workDir, name), "a run's\n");
    nivor::WriteFileAtomic(s.outFile, "Day 1\nNORMAL TERMINATION\n");
}

struct Captured {
    std::string program;
    std::vector<std::string> args;
    std::string workDir, stdinFile, outFile;
    bool shown = false, keep = false;
};

// A project folder with one scenario that the engine stand-in runs, whose
// calibration moves one soil number of "nivor.dat" through par2par: names
// with blanks and "$ ; & % ( )" on purpose.
class PestRunnerTest : public ::testing::Test {
protected:
    // A calibration with agents; the runner reserves its own port.
    nivor::PestRunReport RunWithAgents()
    {
        ::setenv("NIVOR_BEOPEST_WAIT_S", "30", 1);
        const nivor::PestRunReport r = m_runner.RunBeoPest(0, "main", false, true);
        ::unsetenv("NIVOR_BEOPEST_WAIT_S");
        return r;
    }
    void SetUp() override
    {
        m_project = m_root.file("Proj $x;y&z %P% (1)");
        m_scenario = nivor::JoinPath(m_project, "Scen A&B (1)");
        nivor::MakeDirectory(m_scenario);
        m_runner.SetExecutableDir(NIVOR_BIN_DIR);
        m_runner.SetCpuShare(2);
        m_runner.SetProcessorCount(2);
        m_runner.SetScenario(m_scenario, "Scen A&B (1)");
        m_runner.SetProject(m_project, MetDirOf(m_project));
    }
    void TearDown() override
    {
        CPestRunner::SetLauncher({});
    }
    std::string file(const std::string& rel) const { return nivor::JoinPath(m_scenario, rel); }
    // A copy of the scenario in the same project, and a runner of its own for
    // it (another workbench's), with two agents.
    void secondScenario(const std::string& folder, CPestRunner& runner) const
    {
        ASSERT_TRUE(nivor::CopyFolderTree(m_scenario, folder).ok);
        runner.SetScenario(folder, nivor::PathName(folder));
        runner.SetProject(m_project, MetDirOf(m_project));
        runner.SetProcessorCount(2);
        runner.SetCpuShare(2);
    }
    void write(const std::string& rel, const std::string& text) const
    {
        nivor::MakeDirectory(nivor::PathFolder(file(rel)));
        nivor::WriteFileAtomic(file(rel), text);
    }
    void writeStatus(int status) const { write("Scenario.qvp", "Scen\nx\n0\n0\n" + std::to_string(status) + "   0\n"); }

    // Captures every waited-for start instead of running it; the engine
    // leaves what a complete run of it leaves.
    std::vector<Captured>& capture(std::function<void(const nivor::ProcessSpec&)> effect = {})
    {
        CPestRunner::SetLauncher([this, effect](const nivor::ProcessSpec& s, const nivor::ToolStart& t) {
            m_captured.push_back({nivor::PathName(s.program), s.args, s.workDir, s.stdinFile, s.outFile, t.shown, t.keepOpen});
            if (nivor::PathName(s.program) == "DIRIRirudazu")
                LeaveCompleteEngineRun(s);
            if (effect)
                effect(s);
            nivor::RunResult r;
            r.started = true;
            r.status.exited = true;
            r.status.code = 0;
            return r;
        });
        return m_captured;
    }

    // The scenario the engine stand-in runs, its weather in the project's
    // meteorology folder, and the calibration files: x is the fifth soil
    // number of "nivor.dat"; the observations are what x = 0.62 gives.
    void writeCalibration(int noptmax)
    {
        FixtureOptions o;
        o.beginYear = 2021;
        o.days = 300;
        WriteScenarioInputs(m_scenario, o);
        fs::rename(file("met"), nivor::JoinPath(m_project, "Meteorology"));
        std::string ip = readFile(file("ipnames.dat"));
        for (std::size_t p; (p = ip.find(m_scenario + "/met")) != std::string::npos;)
            ip.replace(p, m_scenario.size() + 4, nivor::JoinPath(m_project, "Meteorology"));
        write("ipnames.dat", ip);
        CMastero control{};
        control.breakthroughNode = 1;
        WriteControlFile(m_scenario, control);
        write("expdata.dat", readFile(std::string(NIVOR_SOURCE_DIR) + "/examples/Example/Loam Maize/expdata.dat"));
        writeStatus(1);
        const std::string soil = "= site\n1.0  300.0  0.0  0.69  0.0\n= soil\n0  2.65  1.4  %s  0.4  0.4  0.2\n";
        auto nivorDat = [&](const std::string& x) {
            std::string t = soil;
            t.replace(t.find("%s"), 2, x);
            return t;
        };
        write("NIVOR.DAT", nivorDat("0.62"));
        ASSERT_EQ(RunStandinEngine(m_scenario).status.code, 0);
        std::map<std::string, double> truth;
        ASSERT_TRUE(nivor::pest::ReadByInstructions(kSectionIns, "main.ins", readFile(file("COMP2EXP.OUT")), "COMP2EXP.OUT", truth).ok);
        write("NIVOR.DAT", nivorDat("0.47"));
        write("pest/qvdat.tpl", "ptf @\n" + nivorDat("@x      @"));
        // The files by the names the writers give them, "/" between folders.
        write("pest/par2par.tpl", "ptf @\n* parameter data\nx = @x    @\n* template and model input data\n"
                                  "\"./pest/qvdat.tpl\"    \"./NIVOR.DAT\"\n");
        write("pest/par2par.in", "* parameter data\nx = 0.47\n* template and model input data\n"
                                 "\"./pest/qvdat.tpl\"    \"./NIVOR.DAT\"\n");
        write("pest/main.ins", kSectionIns);
        std::string obs;
        for (int k = 1; k <= 3; ++k)
            obs += "sw_" + std::to_string(k) + " " + nivor::pest::FormatNumber(truth["sw_" + std::to_string(k)]) + " 10 soilwat\n";
        write("pest/main.pst",
              "pcf\n* control data\nrestart estimation\n1 3 1 0 1\n1 1 single point\t1\t0\t0\n"
              "10 -3.0  0.3  0.03 10 0 lamforgive derforgive\n5 5   .001\n0.1 1\n" +
                  std::to_string(noptmax) + " 0.01 3 3   .01   3 \n1   1   1\n"
              "* parameter groups\ng relative\t0.01\t0.001\tswitch\t2\tparabolic\n"
              "* parameter data\nx none factor 0.47 0.05 0.95 g 1 0 1\n"
              "* observation groups\nsoilwat\n* observation data\n" + obs +
              "* model command line\n" + nivor::ModelCommand("pest") + "\n"
              "* model input/output\n./pest/par2par.tpl     ./pest/par2par.in\n" + m_cultivarPairs +
              "./pest/main.ins    ./COMP2EXP.OUT\n* prior information\n");
        // The model command as the write step gives it.
        // The script uses no record.
        CPestSettings settings;
        const CMasterp site{};
        CPestFileWriter writer{settings, site};
        writer.m_strScenarioDir = m_scenario;
        writer.m_strExecutableDir = NIVOR_BIN_DIR;
        ASSERT_TRUE(writer.WriteModelScript().ok);
    }

    TempDir m_root;
    std::string m_project, m_scenario;
    CPestRunner m_runner;
    std::vector<Captured> m_captured;
    std::string m_cultivarPairs;  // "* model input/output" lines of cultivar derivations
    CPestSettings m_settings{};   // the scenario's calibration settings
};

} // namespace

TEST_F(PestRunnerTest, RunStatusOfTheFifthLine)
{
    EXPECT_EQ(m_runner.IsScenarioCurrent(), 0);  // no Scenario.qvp
    for (const auto& [text, status] : std::vector<std::pair<std::string, int>>{
             {"a\nb\nc\nd\n1  0\n", 1}, {"a\nb\nc\nd\n0\n", 0}, {"a\nb\nc\nd\n", 0}, {"a\nb\nc\nd\nx1\n", 0}}) {
        write("scenario.QVP", text);
        EXPECT_EQ(m_runner.IsScenarioCurrent(), status) << text;
    }
}

TEST_F(PestRunnerTest, AnOutOfDateScenarioStartsNothing)
{
    writeStatus(0);
    std::vector<Captured>& starts = capture();
    for (const nivor::PestRunReport& r : {m_runner.RunPest(0, "main", false, m_scenario, -1, true),
                                          m_runner.RunBeoPest(0, "main", false, true)}) {
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, "Scenario data is not up to date.\nRun scenario before running PEST.");
    }
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(nivor::PathExists(file("pest/pestargs.txt")));
    EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(m_project, "NIVOR2_slaves")));
    // Without the check PEST starts all the same.
    EXPECT_TRUE(m_runner.RunPestNoCheck(1, "main", false, m_scenario, -1, false).ok);
    EXPECT_EQ(starts.size(), 1u);
}

// PARREP that ends well but writes nothing: the set's control file of the
// set before was removed first, so it cannot run under this set's number,
// and the run fails naming the file.
TEST_F(PestRunnerTest, ParrepWithoutItsOutputFails)
{
    write("pest/case.pst", "the set before's\n");
    std::vector<Captured>& starts = capture([](const nivor::ProcessSpec&) {});
    const nivor::PestRunReport r = m_runner.RunParrep(4, "");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "PARREP ended without writing " + file("pest/case.pst") + ".");
    EXPECT_FALSE(nivor::PathExists(file("pest/case.pst")));
    EXPECT_EQ(starts.size(), 1u);
}

TEST_F(PestRunnerTest, EachUtilityGetsItsArgumentsAndFolder)
{
    write("pest/main.pst", "pcf\n* parameter data\nbd_1 log factor 1 0.5 2 bd 1 0 1\nbd_2 none factor 1 0.5 2 bd 1 0 1\n"
                           "bd_3   log factor 1 0.5 2 bd 1 0 1\n* observation groups\n");
    // Each program leaves its output: PWTADJ2 its control file, PARREP the set's.
    std::vector<Captured>& starts = capture([&](const nivor::ProcessSpec& s) {
        write("pest/main2.pst", "pcf\nnew\n");
        if (nivor::PathName(s.program) == "PARREP") {
            nivor::MakeDirectory(nivor::JoinPath(s.workDir, "pest"));
            nivor::WriteFileAtomic(nivor::JoinPath(s.workDir, s.args.at(2)), "pcf\n");
        }
    });
    EXPECT_EQ(m_runner.CountLogParameters(), 2);
    ASSERT_TRUE(m_runner.RunPwtadj2().ok);
    EXPECT_EQ(readFile(file("pest/main.pst")), "pcf\nnew\n");  // main2.pst took its place
    EXPECT_FALSE(nivor::PathExists(file("pest/main2.pst")));
    ASSERT_TRUE(m_runner.RunPestchek("pest\\pstchk.txt").ok);
    ASSERT_TRUE(m_runner.RunParrep(3, nivor::JoinPath(m_project, "NIVOR2_slaves/~slave2/x")).ok);
    ASSERT_TRUE(m_runner.RunJactest("bd_1").ok);
    ASSERT_TRUE(m_runner.RunEngine().ok);
    ASSERT_EQ(starts.size(), 5u);
    EXPECT_EQ(starts[0].program, "PWTADJ2");
    EXPECT_EQ(starts[0].args, (std::vector<std::string>{"pest/main.pst", "pest/main2.pst", "g", "2"}));
    EXPECT_EQ(starts[1].program, "pestchek");
    EXPECT_EQ(starts[1].outFile, file("pest/pstchk.txt"));
    EXPECT_EQ(starts[2].args, (std::vector<std::string>{"./pest/case3.par", "./pest/main.pst", "./pest/case.pst"}));
    EXPECT_EQ(starts[2].workDir, nivor::JoinPath(m_project, "NIVOR2_slaves/~slave2/x"));
    EXPECT_EQ(starts[3].args, (std::vector<std::string>{"pest/main.pst", "bd_1", "4", "pest/test.jac"}));
    EXPECT_TRUE(starts[3].shown);
    EXPECT_EQ(starts[4].program, "DIRIRirudazu");
    EXPECT_EQ(starts[4].workDir, m_scenario);
    EXPECT_EQ(starts[4].outFile, file("NIVOR2.LOG"));  // the log that says whether it ended normally

    // A utility that leaves no (or an empty) main2.pst keeps the control file.
    capture([&](const nivor::ProcessSpec&) { write("pest/main2.pst", ""); });
    const nivor::PestRunReport r = m_runner.RunSubreg1();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(readFile(file("pest/main.pst")), "pcf\nnew\n");

    // An earlier run's output that cannot be removed (a folder under its
    // name) would pass for the utility's: the utility is not started.
    std::vector<Captured>& started = capture();
    started.clear();
    for (const char* output : {"main2.pst", "newweights.pst"}) {
        (void)nivor::RemoveIfPresent(file(std::string("pest/") + output));
        ASSERT_TRUE(nivor::MakeDirectory(file(std::string("pest/") + output + "/inside")).ok);
    }
    const std::string why = " was not run: the output of an earlier run could not be removed:\n";
    EXPECT_EQ(m_runner.RunPwtadj2().message, "Error: PWTADJ2" + why + file("pest/main2.pst") + ": is a folder");
    EXPECT_EQ(m_runner.RunPwtadj1().message, "Error: PWTADJ1" + why + file("pest/newweights.pst") + ": is a folder");
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(readFile(file("pest/main.pst")), "pcf\nnew\n");
    EXPECT_TRUE(nivor::DeleteOneFile(file("pest/main.pst")).ok);
    std::string message;
    EXPECT_EQ(m_runner.CountLogParameters(&message), 0);
    EXPECT_EQ(message, "Error: main.pst is missing.");
}

TEST_F(PestRunnerTest, ANameFromTheControlFileReachesNoRedirection)
{
    // Straight to the runner, a name is one argument, whatever it holds.
    std::vector<Captured>& starts = capture();
    for (const char* name : {"k>../../victim.txt", "a<b", "x|y&z"})
        ASSERT_TRUE(m_runner.RunJactest(name).ok);
    ASSERT_EQ(starts.size(), 3u);
    for (const Captured& c : starts) {
        EXPECT_EQ(c.args.size(), 4u);
        EXPECT_TRUE(c.stdinFile.empty());
        EXPECT_TRUE(c.outFile.empty());
    }
    EXPECT_EQ(starts[0].args[1], "k>../../victim.txt");
    EXPECT_EQ(starts[1].args[1], "a<b");

    // A crafted control file is refused before anything is copied or started.
    starts.clear();
    write("nivor.dat", "x\n");
    write("pest/main.pst", "pcf\n* parameter data\nbd_1 log factor 1 0.5 2 bd 1 0 1\n"
                           "k>../../victim.txt log factor 1 0.5 2 bd 1 0 1\n* observation groups\n");
    std::string message;
    EXPECT_FALSE(nivor::RunJactestOverLogParameters(m_runner, m_scenario, message));
    EXPECT_EQ(message, "main.pst:4: parameter name \"k>../../victim.txt\" holds \">\"");
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(nivor::FindFilesToList(m_scenario, "inputs-aside.*", nivor::FindKind::Both).empty());
    EXPECT_FALSE(nivor::PathExists(file("pest/pestargs.txt")));
}

TEST_F(PestRunnerTest, RestartRunAnswersFromTheWorkFoldersJacobian)
{
    writeStatus(1);
    const std::string work = nivor::JoinPath(m_project, "NIVOR2_slaves/~slave3/Scen A&B (1)");
    nivor::MakeDirectory(nivor::JoinPath(work, "pest"));
    std::string answer, args;
    std::vector<Captured>& starts = capture([&](const nivor::ProcessSpec& s) {
        answer = readFile(s.stdinFile);
        args = readFile(file("pest/pestargs3.txt"));
    });
    ASSERT_TRUE(m_runner.RunPest(1, "case", true, work, 3, false).ok);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].program, "pest");
    EXPECT_EQ(starts[0].args, (std::vector<std::string>{"./pest/case", "/i"}));
    EXPECT_EQ(starts[0].workDir, work);
    EXPECT_EQ(fs::path(starts[0].stdinFile).lexically_normal(), fs::path(nivor::JoinPath(work, "pest/pestIn.txt")));
    EXPECT_FALSE(starts[0].keep);
    EXPECT_EQ(answer, "\"" + work + "/pest/main.jco\"\n");
    EXPECT_EQ(args, work + "\n" + m_scenario + "\n");
    // Both answer and argument files are gone afterwards.
    EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(work, "pest/pestIn.txt")));
    EXPECT_FALSE(nivor::PathExists(file("pest/pestargs3.txt")));
}

TEST_F(PestRunnerTest, CultivarFilesAreKeptAndTheEstimatesSavedAsCulnew)
{
    writeStatus(1);
    write("pest/main.pst", "pcf\n* model input/output\n.\\pest\\par2par.tpl     .\\pest\\par2par.in\n"
                           ".\\pest\\p2pcul1.tpl     .\\pest\\p2pcul1.in\n./pest/p2pcul2.tpl     ./pest/p2pcul2.in\n"
                           ".\\pest\\main.ins    .\\COMP2EXP.OUT\n* prior information\n");
    write("pest/p2pcul1.in", "* parameter data\n1p1 = 200\n* template and model input files\n.\\pest\\cul1.tpl     .\\A.cul\n");
    write("pest/p2pcul2.in", "* parameter data\n* template and model input files\n./pest/cul2.tpl     ./b.CUL\n");
    write("A.cul", "a before\n");
    write("b.CUL", "b before\n");
    write("old.culnew", "stale\n");
    capture([&](const nivor::ProcessSpec&) {
        write("A.cul", "a estimated\n");
        write("b.CUL", "b estimated\n");
    });
    ASSERT_TRUE(m_runner.RunPest(0, "main", false, m_scenario, -1, true).ok);
    EXPECT_EQ(readFile(file("A.cul")), "a before\n");
    EXPECT_EQ(readFile(file("b.CUL")), "b before\n");
    EXPECT_EQ(readFile(file("A.culnew")), "a estimated\n");
    EXPECT_EQ(readFile(file("b.culnew")), "b estimated\n");
    EXPECT_TRUE(nivor::FindFilesToList(m_scenario, "*.cultemp").empty());
    EXPECT_FALSE(nivor::PathExists(file("old.culnew")));
    EXPECT_FALSE(nivor::PathExists(file("pest/pestargs.txt")));
}

TEST_F(PestRunnerTest, AgentFoldersAreRewrittenForTheirOwnNumber)
{
    writeCalibration(2);
    write("maize.qvx", "= DATABASE FILE LOCATIONS\nx\ny\n" + nivor::ToUpperAscii(m_scenario) + "/\nlast\n");
    m_runner.PrepareSlaveFolders();
    ASSERT_EQ(m_runner.m_nSlaves, 2);
    for (int n = 1; n <= 2; ++n) {
        const std::string agent = m_runner.SlaveScenarioDir(n);
        const std::string agentDir = m_runner.m_strSlaveBase + std::to_string(n);
        EXPECT_EQ(readFile(file("pest/pestargs" + std::to_string(n) + ".txt")), agent + "\n" + m_scenario + "\n");
        const std::string ip = readFile(nivor::JoinPath(agent, "ipnames.dat"));
        EXPECT_EQ(ip.find(m_scenario + "/"), std::string::npos);
        EXPECT_NE(ip.find(agentDir + "/Meteorology/field.met"), std::string::npos) << ip;
        EXPECT_NE(ip.find("\r\nfield.ana\r\n"), std::string::npos);
        EXPECT_TRUE(nivor::PathExists(nivor::JoinPath(agentDir, "Meteorology/field.met")));
        EXPECT_NE(readFile(nivor::JoinPath(agent, "maize.qvx")).find("\r\n" + agent + "/\r\n"), std::string::npos);
        // One folder name in one case, and the serial file's names.
        EXPECT_EQ(nivor::FindFilesToList(agent, "pest", nivor::FindKind::Folders), std::vector<std::string>{"pest"});
        // The agent's script names the agent's own argument file.
        const std::string pst = readFile(nivor::JoinPath(agent, "pest/main.pst"));
        EXPECT_NE(pst.find("* model command line\n./pest/runmodel.sh\n"), std::string::npos) << pst;
        EXPECT_EQ(readFile(nivor::JoinPath(agent, "pest/runmodel.sh")),
                  nivor::ModelScriptText(nivor::ProgramPath(NIVOR_BIN_DIR, "NIVOR2_PEST_RUN.BAT"),
                                         file("pest/pestargs" + std::to_string(n) + ".txt")));
        EXPECT_NE(pst.find("\n./pest/par2par.tpl     ./pest/par2par.in\n./pest/main.ins    ./COMP2EXP.OUT\n"),
                  std::string::npos) << pst;
        EXPECT_EQ(pst.find('\\'), std::string::npos) << pst;
        EXPECT_EQ(readFile(nivor::JoinPath(agent, "pest/par2par.in")),
                  "* parameter data\nx = 0.47\n* template and model input data\n\"./pest/qvdat.tpl\"    \"./NIVOR.DAT\"\n");
    }
    // A list whose first line lies outside the project is left as copied.
    const std::string agent1 = m_runner.SlaveScenarioDir(1);
    nivor::WriteFileAtomic(nivor::JoinPath(agent1, "ipnames.dat"), "/elsewhere/cntrl.dat\r\n");
    std::vector<std::string> messages;
    EXPECT_FALSE(m_runner.RewriteSlaveIpnames(0, m_runner.m_strSlaveBase, &messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Error: Incorrect paths in ipnames.dat!\n\n  Rerun the Scenario then retry");
    EXPECT_EQ(readFile(nivor::JoinPath(agent1, "ipnames.dat")), "/elsewhere/cntrl.dat\r\n");

    // A second preparation starts from fresh folders; removal leaves the
    // root only when something else lies in it.
    nivor::WriteFileAtomic(nivor::JoinPath(m_runner.m_strSlaveBase + "1", "stale.txt"), "x");
    m_runner.PrepareSlaveFolders();
    EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(m_runner.m_strSlaveBase + "1", "stale.txt")));
    nivor::MakeDirectory(nivor::JoinPath(m_runner.m_strSlavesRoot, "Real"));
    nivor::WriteFileAtomic(nivor::JoinPath(m_runner.m_strSlavesRoot, "Real/Scenario.qvp"), "x");
    nivor::MakeDirectory(nivor::JoinPath(m_runner.m_strSlavesRoot, "~slave9"));
    nivor::WriteFileAtomic(nivor::JoinPath(m_runner.m_strSlavesRoot, "~slave9/Scenario.qvp"), "x");
    m_runner.RemoveSlaveFolders();
    EXPECT_FALSE(nivor::PathExists(m_runner.m_strSlaveBase + "1"));
    EXPECT_TRUE(nivor::PathExists(nivor::JoinPath(m_runner.m_strSlavesRoot, "Real/Scenario.qvp")));
    EXPECT_TRUE(nivor::PathExists(nivor::JoinPath(m_runner.m_strSlavesRoot, "~slave9/Scenario.qvp")));
    EXPECT_FALSE(nivor::PathExists(file("pest/pestargs1.txt")));
}

TEST_F(PestRunnerTest, TheModelScriptHandsItsPathsToTheProgramAsTheyAre)
{
    // What sh would split, expand or end a quote at stays one argument.
    const std::string argument = file("it's a \"$HOME\" `x` \\ & ; (1).txt");
    const std::string script = file("pest/runmodel.sh");
    nivor::MakeDirectory(file("pest"));
    ASSERT_TRUE(nivor::WriteModelScript(script, "/bin/echo", argument).ok);
    nivor::ProcessSpec spec;
    spec.program = script;
    spec.workDir = m_scenario;
    spec.out = nivor::StreamTarget::Pipe;
    const nivor::RunResult r = nivor::RunAndWait(spec);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(r.output, argument + "\n");
}

TEST_F(PestRunnerTest, TheBestRunComesBackOnlyFromAnAgentFolderOfThisRun)
{
    m_runner.m_nSlaves = 3;
    m_runner.m_strSlavesRoot = nivor::JoinPath(m_project, "NIVOR2_slaves");
    m_runner.m_strSlaveBase = nivor::JoinPath(m_runner.m_strSlavesRoot, "~slave");
    const std::string agent3 = m_runner.SlaveScenarioDir(3);
    nivor::MakeDirectory(agent3);
    nivor::WriteFileAtomic(nivor::JoinPath(agent3, "NIVOR.DAT"), "best nivor\n");
    nivor::WriteFileAtomic(nivor::JoinPath(agent3, "COMP2EXP.OUT"), "best comparison\n");
    nivor::WriteFileAtomic(nivor::JoinPath(agent3, "a.cul"), "best cultivar\n");
    write("a.cul", "old\n");
    write("nivor.dat", "old\n");
    auto record = [&](const std::string& folder) {
        write("pest/main.rmr", "head\nNode  12 : /x/y\nRUNNING MODEL ONE LAST TIME WITH BEST PARAMETERS\n"
                               "Model run by node 3.\n\nNode  13 : /z\nNode   3 : " + folder + "\n");
    };
    record("/tmp/not/ours");
    nivor::PestRunReport r = m_runner.FinishBeoPestRun("main");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("no agent folder of this run"), std::string::npos);
    EXPECT_EQ(readFile(file("nivor.dat")), "old\n");

    record(nivor::ToUpperAscii(agent3));  // paths compare without regard to case
    r = m_runner.FinishBeoPestRun("main");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(readFile(file("nivor.dat")), "best nivor\n");
    EXPECT_EQ(readFile(file("COMP2EXP.OUT")), "best comparison\n");
    EXPECT_EQ(readFile(file("a.cul")), "best cultivar\n");

    write("pest/main.rmr", "head\nNode   3 : " + agent3 + "\n");
    r = m_runner.FinishBeoPestRun("main");
    EXPECT_EQ(r.message, "Error: PEST did not run to completion.\nCheck main.rmr for details");
    EXPECT_TRUE(nivor::DeleteOneFile(file("pest/main.rmr")).ok);
    EXPECT_EQ(m_runner.FinishBeoPestRun("main").message, "Error: main.rmr is missing.");
}

TEST_F(PestRunnerTest, SerialCalibrationThroughTheSuiteLowersPhi)
{
    writeCalibration(3);
    const nivor::PestRunReport r = m_runner.RunPest(1, "main", false, m_scenario, -1, false);
    ASSERT_TRUE(r.ok) << r.message;
    const std::string rec = readFile(file("pest/main.rec"));
    EXPECT_LT(recordPhi(rec), initialPhi(rec) / 10) << rec;
    EXPECT_FALSE(nivor::PathExists(file("pest/pestargs.txt")));
}


TEST_F(PestRunnerTest, ParallelCalibrationWithTwoAgentsLowersPhiAndCleansUp)
{
    writeCalibration(2);
    const std::string before = readFile(file("NIVOR.DAT"));
    const nivor::PestRunReport r = RunWithAgents();
    ASSERT_TRUE(r.ok) << r.message << "\n" << readFile(file("pest/beopest32.log"));
    const std::string rec = readFile(file("pest/main.rec"));
    EXPECT_LT(recordPhi(rec), initialPhi(rec) / 10) << rec;
    // The best run's model input came back; the agents' folders are gone.
    EXPECT_NE(readFile(file("NIVOR.DAT")), before);
    EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(m_project, "NIVOR2_slaves")));
    EXPECT_FALSE(nivor::PathExists(file("pest/pestargs1.txt")));
    EXPECT_FALSE(nivor::PathExists(file("pest/pestargs2.txt")));
}

namespace {

// The user's files of names like the calibration's, and edits of the
// scenario's inputs and of a calibration file that was there before.
const std::pair<const char*, const char*> kUsersFiles[] = {
    {"pest/main.pst.bak", "the user's backup\n"}, {"pest/main.old", "an old control file\n"},
    {"pest/case.notes", "notes on the cases\n"},  {"pest/case-study.par", "the user's parameters\n"},
    {"pest/best.par", "x 0.5 1 0\n"},            {"pest/main.txt", "notes, edited during the run\n"},
    {"expdata.dat", "measured, corrected\n"},     {"A.cul", "cultivar, edited during the run\n"},
};

} // namespace

// The run-file list as the run's engine reads it: the scenario's files are
// the run's copies, the analysis file goes into the run's own place, the
// project's weather stays where it is, and the line ends stay.
TEST(IpnamesInRunFolder, NamesTheRunsCopiesAndItsAnalysisPlace)
{
    const std::string text = "/p/Loam/cntrl.dat\r\n/p/Loam/nivor.dat\r\n/p/Met/x.met\r\n/p/Met/x.brk\r\n"
                             "/P/LOAM/qvinit.dat\r\n/p/Loam/plgen.dat\r\n/p/Met/x.sno\r\n/p/Analysis/Loam.ana\r\n"
                             "1  1  2021  31  12  2021\r\n= /p/Loam/ in a comment\r\n";
    const nivor::RunFileListResult r =
        nivor::IpnamesInRunFolder(text, "/p/Loam", "/p/.~Loam.run.ab12CD", "/p/Analysis", {"pest"});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.text,
              "/p/.~Loam.run.ab12CD/cntrl.dat\r\n/p/.~Loam.run.ab12CD/nivor.dat\r\n/p/Met/x.met\r\n/p/Met/x.brk\r\n"
              "/p/.~Loam.run.ab12CD/qvinit.dat\r\n/p/.~Loam.run.ab12CD/plgen.dat\r\n/p/Met/x.sno\r\n"
              "/p/.~Loam.run.ab12CD/.analysis/Loam.ana\r\n1  1  2021  31  12  2021\r\n= /p/Loam/ in a comment\r\n");
    // Without an analysis folder of the project's, line 8 names a place of
    // the run's that does not exist, as its own folder does not: the engine
    // writes none, and never the user's file. (More forms: RunFileLists.)
    const nivor::RunFileListResult none =
        nivor::IpnamesInRunFolder("a\nb\nc\nd\ne\nf\ng\n/elsewhere/Loam.ana", "/p/Loam", "/p/.~r", "", {"pest"});
    ASSERT_TRUE(none.ok) << none.error;
    EXPECT_EQ(none.text, "/p/.~r/a\n/p/.~r/b\n/p/.~r/c\n/p/.~r/d\n/p/.~r/e\n/p/.~r/f\n/p/.~r/g\n"
                         "/p/.~r/.analysis/none/Loam.ana");
}

// A calibration works in a folder of its own beside the scenario, on copies
// of the scenario and its calibration folder, serially and with agents. Its
// record, its best model input and the estimated cultivar values reach the
// scenario when it completes; the inputs it re-pointed into its folder and
// the model inputs the suite rewrote for each trial stay the user's, and
// every file the user added or edited meanwhile, of any name, stays byte for
// byte, with nothing put beside it.
TEST_F(PestRunnerTest, ACalibrationWorksInAFolderOfItsOwnAndPublishesWhatItWroteWhenComplete)
{
    for (const bool agents : {false, true}) {
        SCOPED_TRACE(agents ? "agents" : "serial");
        m_cultivarPairs = "./pest/p2pcul1.tpl     ./pest/p2pcul1.in\n";
        writeCalibration(2);
        write("pest/p2pcul1.tpl", "ptf @\n* parameter data\nc = @x    @\n* template and model input files\n"
                                  "\"./pest/cul1.tpl\"    \"./A.cul\"\n");
        write("pest/p2pcul1.in", "* parameter data\nc = 0.47\n* template and model input files\n"
                                 "\"./pest/cul1.tpl\"    \"./A.cul\"\n");
        // A cultivar line: its name in columns 1-24, its ecotype in 25-30.
        const std::string line = "PC0001 TEST CULTIVAR    IB0001 ";
        write("pest/cul1.tpl", "ptf @\n" + line + "@c      @\n");
        write("A.cul", line + "0.47\n");
        write("pest/main.txt", "notes\n");
        const Tree before = TreeOf(m_project);
        const std::string ipnames = readFile(file("ipnames.dat"));

        nivor::RunFolder run;
        ASSERT_TRUE(nivor::MakeCalibrationRunFolder(run, m_scenario, m_project).ok);
        EXPECT_EQ(nivor::PathFolder(run.Path()), m_project);
        const std::string runIpnames = readFile(nivor::JoinPath(run.Path(), "ipnames.dat"));
        EXPECT_NE(runIpnames.find(run.Path() + "/cntrl.dat"), std::string::npos) << runIpnames;
        EXPECT_EQ(runIpnames.find(m_scenario + "/"), std::string::npos) << runIpnames;
        for (const auto& [name, bytes] : kUsersFiles)
            write(name, bytes);
        m_runner.SetScenario(run.Path(), "Scen A&B (1)");
        const nivor::PestRunReport r = agents ? RunWithAgents() : m_runner.RunPest(1, "main", false, run.Path(), -1, false);
        m_runner.SetScenario(m_scenario, "Scen A&B (1)");
        ASSERT_TRUE(r.ok) << r.message << readFile(nivor::JoinPath(run.Path(), "pest/beopest32.log"))
                          << readFile(nivor::JoinPath(run.Path(), "pest/main.rec"));
        // Nothing of the run is in the scenario before its publish.
        Tree during = before;
        for (const auto& [name, bytes] : kUsersFiles)
            during["Scen A&B (1)/" + std::string(name)] = bytes;
        for (const auto& [name, bytes] : TreeOf(m_project))
            if (name.rfind(nivor::PathName(run.Path()), 0) != 0) {
                EXPECT_TRUE(during.count(name) && during.at(name) == bytes) << name;
            }

        nivor::KeepSuiteScratchFromPublish(run, m_scenario);
        const nivor::PublishResult published = run.Publish();
        ASSERT_TRUE(published.ok) << published.error;
        // The user's edits of three files the run read: published, not
        // current, and named; nothing put beside.
        EXPECT_EQ(published.inputsChanged.size(), 3u) << run.Told();
        EXPECT_TRUE(published.besides.empty()) << run.Told();
        EXPECT_FALSE(published.AllPublished());
        const std::string rec = readFile(file("pest/main.rec"));
        EXPECT_LT(recordPhi(rec), initialPhi(rec)) << rec;
        EXPECT_NE(readFile(file("NIVOR.DAT")), before.at("Scen A&B (1)/NIVOR.DAT"));
        EXPECT_NE(readFile(file("A.culnew")), "");
        EXPECT_EQ(readFile(file("pest/par2par.in")), before.at("Scen A&B (1)/pest/par2par.in"));
        EXPECT_EQ(readFile(file("pest/p2pcul1.in")), before.at("Scen A&B (1)/pest/p2pcul1.in"));
        EXPECT_EQ(readFile(file("ipnames.dat")), ipnames);
        for (const auto& [name, bytes] : kUsersFiles)
            EXPECT_EQ(readFile(file(name)), bytes) << name;
        const Tree after = TreeOf(m_project);
        for (const auto& [name, bytes] : after)
            EXPECT_EQ(name.find(".from-run"), std::string::npos) << name;
        EXPECT_TRUE(nivor::RunFoldersLeftBeside(m_scenario).empty());
        EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(m_project, "NIVOR2_slaves")));
        // The next case starts from a scenario of its own.
        fs::remove_all(m_project);
        SetUp();
    }
}

// A calibration killed at any step of its start (the run's folder made,
// marked and filled), of its runs' own writes, of its publish or of its
// clean-up: after the next open's finish the scenario, its calibration
// folder and the project's analysis file are byte for byte either the last
// complete run's or the new complete run's, never a mix, and no folder of
// the run stays.
TEST_F(PestRunnerTest, ACalibrationKilledAtAnyStepLeavesTheLastOrTheNewCompleteRun)
{
    writeCalibration(1);
    write("pest/main.rec", "the last complete run's record\n");
    const Tree lastRun = TreeOf(m_project);
    const auto calibrate = [this] {
        nivor::RunFolder run;
        if (!nivor::MakeCalibrationRunFolder(run, m_scenario, m_project).ok)
            return false;
        m_runner.SetScenario(run.Path(), "Scen A&B (1)");
        const bool ran = m_runner.RunPest(1, "main", false, run.Path(), -1, false).ok;
        m_runner.SetScenario(m_scenario, "Scen A&B (1)");
        nivor::KeepSuiteScratchFromPublish(run, m_scenario);
        return ran && run.Publish().ok;
    };
    ASSERT_EQ(RunCutAt(0, {}, calibrate), 0);
    const Tree newRun = TreeOf(m_project);
    ASSERT_NE(newRun.at("Scen A&B (1)/pest/main.rec"), lastRun.at("Scen A&B (1)/pest/main.rec"));
    // What the new run changed: never some of it without the rest.
    std::set<std::string> changed;
    for (const auto& [name, bytes] : newRun)
        if (!lastRun.count(name) || lastRun.at(name) != bytes)
            changed.insert(name);
    int cuts = 0, leftLast = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE("cut at step " + std::to_string(k));
        fs::remove_all(m_project);
        SetUp();
        writeCalibration(1);
        write("pest/main.rec", "the last complete run's record\n");
        ASSERT_TRUE(TreeOf(m_project) == lastRun);
        const int code = RunCutAt(k, {}, calibrate);
        ASSERT_NE(code, 1);
        std::vector<std::string> notes;
        ASSERT_TRUE(nivor::FinishLeftRunFolders(m_scenario, notes).ok) << Joined(notes);
        const Tree now = TreeOf(m_project);
        leftLast += code != 0 && now == lastRun;
        if (now != lastRun) {
            EXPECT_EQ(now.size(), newRun.size()) << Joined(notes);
            for (const std::string& name : changed)
                EXPECT_TRUE(now.count(name) && now.at(name) != (lastRun.count(name) ? lastRun.at(name) : ""))
                    << name << " is not the new run's\n" << Joined(notes);
            for (const auto& [name, bytes] : now)
                if (!changed.count(name)) {
                    EXPECT_TRUE(lastRun.count(name) && lastRun.at(name) == bytes) << name;
                }
        }
        EXPECT_TRUE(nivor::RunFoldersLeftBeside(m_scenario).empty());
        if (code == 0)
            break;
        ++cuts;
    }
    EXPECT_GT(cuts, 20);
    std::fprintf(stderr, "calibration cut at %d steps: %d left the last complete run, %d the new one (on %s)\n", cuts,
                 leftLast, cuts - leftLast, FileSystemKindOf(m_project).c_str());
}

TEST_F(PestRunnerTest, RunRecordPhiSetsTheThreshold)
{
    std::string message;
    EXPECT_FALSE(nivor::ReadRunRecord(m_scenario, m_settings, message));
    EXPECT_EQ(message, "Error: main.rec is missing");
    write("pest/main.rec", "x\nSum of squared weighted residuals (ie phi) = 9\nOPTIMISATION RESULTS\n");
    EXPECT_FALSE(nivor::ReadRunRecord(m_scenario, m_settings, message));
    EXPECT_EQ(message, "Error: PEST did not run to completion.\nCheck main.rec for details");
    EXPECT_EQ(m_settings.PHISTOPTHRESH, 150.0);
    write("pest/main.rec", "OPTIMISATION RESULTS\n   Sum of squared weighted residuals (ie phi)   =  120.5\n");
    ASSERT_TRUE(nivor::ReadRunRecord(m_scenario, m_settings, message));
    EXPECT_EQ(m_settings.CalibrationPhi, 120.5);
    EXPECT_DOUBLE_EQ(m_settings.PHISTOPTHRESH, 126.525);
}

TEST_F(PestRunnerTest, PestchekReportTexts)
{
    EXPECT_EQ(nivor::PestchekErrors(file("pest/pstchk.txt")).text, "ERROR: Pestchek did not run to completion!");
    write("pest/pstchk.txt", "head\nErrors ----->\nbad one\nWarnings ----->\nwarn one\nwarn two\n    End of report.\nafter\n");
    EXPECT_EQ(nivor::PestchekErrors(file("pest/pstchk.txt")).text, "Errors ----->bad one");
    EXPECT_EQ(nivor::PestchekWarnings(file("pest/pstchk.txt")).text, "warn onewarn two    End of report.");
    write("pest/pstchk.txt", "Errors ----->\n" + std::string(300, 'e') + "\nWarnings ----->\n");
    const nivor::PestchekText t = nivor::PestchekErrors(file("pest/pstchk.txt"));
    EXPECT_TRUE(t.tooLong);
    EXPECT_EQ(t.text, "To many errors detected to display.\nPlease check " + file("pest/pstchk.txt") + " for details");
}

TEST_F(PestRunnerTest, JactestTestsTheLogParametersAndPutsTheScenarioBack)
{
    std::string message;
    EXPECT_FALSE(nivor::RunJactestOverLogParameters(m_runner, m_scenario, message));
    EXPECT_EQ(message, "You must have a main.pst file to use jactest!.");
    writeCalibration(0);
    std::string pst = readFile(file("pest/main.pst"));
    pst.replace(pst.find("x none factor"), 13, "x log factor");
    pst.replace(pst.find("* observation groups"), 0, "y log factor 0.4 0.1 0.9 g 1 0 1\nz fixed factor 1 0.5 2 g 1 0 1\n");
    write("pest/main.pst", pst);
    const std::string cultivar = "*MAIZE CULTIVAR COEFFICIENTS\n!comment\nIB0001 EXAMPLE HYBRID     IB0001 200 0.3 800 700 8.5 38\n";
    write("a.cul", cultivar);
    // A folder of the user's that happens to be called "backup" is left alone.
    write("backup/NIVOR.DAT", "the user's own\n");
    write("backup/a.cul", "the user's cultivars\n");
    const std::string nivorBefore = readFile(file("NIVOR.DAT"));
    ASSERT_TRUE(nivor::RunJactestOverLogParameters(m_runner, m_scenario, message)) << message;
    std::vector<std::string> jac;
    ASSERT_TRUE(nivor::ReadTextLines(file("pest/data.jac"), jac).ok);
    std::vector<std::string> names;
    for (const std::string& l : jac)
        if (l.rfind(std::string(18, ' '), 0) != 0)
            names.push_back(l);
    EXPECT_EQ(names, (std::vector<std::string>{"Parameter    Observation_name       Relative_difference_discrepancy", "x", "y"}));
    EXPECT_EQ(readFile(file("NIVOR.DAT")), nivorBefore);
    EXPECT_EQ(readFile(file("a.cul")), cultivar);
    EXPECT_EQ(readFile(file("backup/NIVOR.DAT")), "the user's own\n");
    EXPECT_EQ(readFile(file("backup/a.cul")), "the user's cultivars\n");
    EXPECT_TRUE(nivor::RunFoldersLeftBeside(m_scenario).empty());
    EXPECT_FALSE(nivor::PathExists(file("pest/test.jac")));
    EXPECT_FALSE(nivor::PathExists(file("pest/post.jac")));
    EXPECT_FALSE(nivor::PathExists(file("pest/pestargs.txt")));
    EXPECT_NE(nivor::JactestResultsText(m_scenario).find("\nx\n"), std::string::npos);
}

// A working file of the test that cannot be removed in its folder (here
// jactest's output turned into a folder) goes with that folder: the results
// reach the calibration folder and no working file does.
TEST_F(PestRunnerTest, JactestsWorkingFilesGoWithItsFolder)
{
    writeCalibration(0);
    std::string pst = readFile(file("pest/main.pst"));
    pst.replace(pst.find("x none factor"), 13, "x log factor");
    write("pest/main.pst", pst);
    capture([&](const nivor::ProcessSpec& s) {
        if (nivor::PathName(s.program) == "postjactest") {
            (void)nivor::WriteFileAtomic(nivor::JoinPath(s.workDir, "pest/post.jac"), "header\nsoilwat_1   1.5\n");
            (void)nivor::RemoveIfPresent(nivor::JoinPath(s.workDir, "pest/test.jac"));
            nivor::MakeDirectory(nivor::JoinPath(s.workDir, "pest/test.jac/inside"));
        }
    });
    std::string message;
    EXPECT_TRUE(nivor::RunJactestOverLogParameters(m_runner, m_scenario, message));
    EXPECT_EQ(message, "");
    EXPECT_NE(readFile(file("pest/data.jac")).find("soilwat_1   1.5"), std::string::npos);
    for (const char* name : {"pest/test.jac", "pest/post.jac", "pest/pestargs.txt"})
        EXPECT_FALSE(nivor::PathExists(file(name))) << name;
    EXPECT_TRUE(nivor::RunFoldersLeftBeside(m_scenario).empty());
}

// The test's model runs fill the calibration's par2par.in with trial
// values: it is back as it was however the test ends, complete or
// cancelled in its first JACTEST.
TEST_F(PestRunnerTest, JactestLeavesTheCalibrationsPar2parInputAsItWas)
{
    writeCalibration(0);
    std::string pst = readFile(file("pest/main.pst"));
    pst.replace(pst.find("x none factor"), 13, "x log factor");
    write("pest/main.pst", pst);
    const std::string par2par = "* parameter data\nbd_1 = 1.35\n";
    write("pest/par2par.in", par2par);
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "complete");
        CPestRunner::SetLauncher([&](const nivor::ProcessSpec& s, const nivor::ToolStart&) {
            nivor::RunResult r;
            r.started = true;
            r.status.exited = true;
            r.status.code = 0;
            // The test's programs run in its own folder.
            if (nivor::PathName(s.program) == "jactest") {
                (void)nivor::WriteFileAtomic(nivor::JoinPath(s.workDir, "pest/par2par.in"),
                                             "* parameter data\nbd_1 = 1.9\n");
                r.cancelled = cancel;
            } else if (nivor::PathName(s.program) == "postjactest") {
                (void)nivor::WriteFileAtomic(nivor::JoinPath(s.workDir, "pest/post.jac"), "header\nsoilwat_1   1.5\n");
            }
            return r;
        });
        std::string message;
        EXPECT_EQ(nivor::RunJactestOverLogParameters(m_runner, m_scenario, message), !cancel) << message;
        // A cancel is told as one, not as a program's failure.
        EXPECT_EQ(message.rfind("JACTEST was cancelled while testing x.", 0) == 0, cancel) << message;
        EXPECT_EQ(message.find("failed"), std::string::npos) << message;
        EXPECT_EQ(readFile(file("pest/par2par.in")), par2par);
        EXPECT_TRUE(nivor::RunFoldersLeftBeside(m_scenario).empty());
    }
}

// The test's model runs start from the scenario's last run: it is refused
// on results that are not current. They run in the test's own folder, so
// the scenario's inputs, outputs and results stamp are as before, whether
// the test completes or a model run fails, and no engine run of the
// scenario is needed after it.
TEST_F(PestRunnerTest, JactestNeedsCurrentResultsAndLeavesThemCurrent)
{
    writeCalibration(0);
    std::string pst = readFile(file("pest/main.pst"));
    pst.replace(pst.find("x none factor"), 13, "x log factor");
    write("pest/main.pst", pst);
    const auto status = [&] {
        std::vector<std::string> qvp;
        (void)nivor::ReadTextLines(file("Scenario.qvp"), qvp);
        return qvp.size() > 4 ? qvp[4] : "?";
    };
    std::vector<std::string> starts; // the programs the workbench started
    bool postFails = false;
    CPestRunner::SetLauncher([&](const nivor::ProcessSpec& spec, const nivor::ToolStart& start) {
        starts.push_back(nivor::PathName(spec.program));
        if (postFails && starts.back() == "postjactest") {
            nivor::RunResult r;
            r.started = r.status.exited = true;
            r.status.code = 1;
            return r;
        }
        nivor::ProcessSpec s = spec;
        if (s.out != nivor::StreamTarget::File)
            s.out = s.err = nivor::StreamTarget::Null;
        return nivor::RunAndWait(s, -1, start.tick, start.stop);
    });

    writeStatus(0);
    std::string message;
    EXPECT_FALSE(nivor::RunJactestOverLogParameters(m_runner, m_scenario, message));
    EXPECT_EQ(message, "Scenario data is not up to date.\nRun scenario before running JACTEST.");
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(nivor::PathExists(file("pest/data.jac")));
    EXPECT_TRUE(nivor::RunFoldersLeftBeside(m_scenario).empty());

    writeStatus(1);
    const Tree before = TreeOf(m_project);
    ASSERT_TRUE(nivor::RunJactestOverLogParameters(m_runner, m_scenario, message)) << message;
    EXPECT_EQ(message, "");
    EXPECT_EQ(starts, (std::vector<std::string>{"jactest", "postjactest"}));
    EXPECT_EQ(status(), "1   0");
    Tree after = TreeOf(m_project);
    EXPECT_TRUE(after.count("Scen A&B (1)/pest/data.jac"));
    after.erase("Scen A&B (1)/pest/data.jac");
    after.erase("Scen A&B (1)/pest/.~run-published");
    EXPECT_TRUE(after == before);

    // A test that fails after its model runs leaves everything as it was,
    // the last complete test's results included.
    postFails = true;
    const Tree beforeFailure = TreeOf(m_project);
    EXPECT_FALSE(nivor::RunJactestOverLogParameters(m_runner, m_scenario, message));
    EXPECT_EQ(message.rfind("POSTJACTEST failed for x:", 0), 0u) << message;
    EXPECT_TRUE(TreeOf(m_project) == beforeFailure);
    EXPECT_EQ(status(), "1   0");
    EXPECT_TRUE(nivor::RunFoldersLeftBeside(m_scenario).empty());
}

TEST_F(PestRunnerTest, BackupsKeepTheStateBeforeTheFirstRun)
{
    write("nivor.dat", "first\n");
    write("mzcer.v48.cul", "cul first\n");
    ASSERT_TRUE(nivor::BackupModelInputs(m_scenario).ok);
    write("nivor.dat", "second\n");
    write("mzcer.v48.cul", "cul second\n");
    ASSERT_TRUE(nivor::BackupModelInputs(m_scenario).ok);
    EXPECT_EQ(readFile(file("nivor.pestbackup")), "first\n");
    EXPECT_EQ(readFile(file("mzcer.pestbackup")), "cul first\n");
}

// On a full disk the backup of the inputs cannot be made: the result names
// the file and why (the run page then starts no calibration), and no
// backup cut short is left to pass for the state before the first run.
TEST(PestInputsBackup, AFullDiskIsToldAndLeavesNoCutBackup)
{
    SmallFs fs;
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    ASSERT_TRUE(nivor::WriteFileAtomic(fs.file("nivor.dat"), std::string(200 * 1024, 'n')).ok);
    fs.Fill(16 * 1024);
    const nivor::FileResult r = nivor::BackupModelInputs(fs.path());
    ASSERT_FALSE(r.ok);
    // Larger than the space left: refused before a byte is written, the file named first.
    EXPECT_EQ(r.error.rfind(fs.file("nivor.dat") + ": not copied, as the file is larger than the free space", 0), 0u)
        << r.error;
    EXPECT_FALSE(nivor::PathExists(fs.file("nivor.pestbackup")));
}

TEST_F(PestRunnerTest, WeightBalancingTakesPwtadj1sWeightsAndWritesTheCalibrationsNoptmaxLast)
{
    writeCalibration(0);
    const std::string pst = readFile(file("pest/main.pst"));
    // The suite's files as the settings make them, with the NOPTMAX given.
    std::vector<int32_t> written;
    auto writeFiles = [&](int32_t noptmax) {
        written.push_back(noptmax);
        std::string t = pst;
        const std::size_t line9 = t.find("0 0.01 3 3");
        t.replace(line9, 1, std::to_string(noptmax));
        const std::string weight = " " + nivor::pest::FormatNumber(m_settings.WeightLayerWater) + " soilwat";
        for (std::size_t p = 0; (p = t.find(" 10 soilwat", p)) != std::string::npos; p += weight.size())
            t.replace(p, 11, weight);
        write("pest/main.pst", t);
    };
    auto field = [this](const std::string& group) { return group == "soilwat" ? &m_settings.WeightLayerWater : nullptr; };
    m_settings.NOPTMAX = 7;
    m_settings.WeightLayerWater = 10;
    const nivor::PestRunReport r = nivor::RunWithWeightAdjustment(m_runner, 7, m_scenario, writeFiles, field);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(written, (std::vector<int32_t>{0, 7}));
    EXPECT_EQ(m_settings.NOPTMAX, 7);
    EXPECT_NE(m_settings.WeightLayerWater, 10);
    EXPECT_GT(m_settings.WeightLayerWater, 0);
    EXPECT_FALSE(nivor::PathExists(file("pest/newweights.pst")));
    EXPECT_NE(readFile(file("pest/main.pst")).find("\n7 0.01 3 3"), std::string::npos);

    // PWTADJ1 ends 0 without writing its file: the weights stay, and the
    // run is told that they were not balanced.
    ::setenv("NIVOR_STANDIN_NO_OUTPUT", "PWTADJ1", 1);
    written.clear();
    m_settings.WeightLayerWater = 10;
    const nivor::PestRunReport unbalanced = nivor::RunWithWeightAdjustment(m_runner, 7, m_scenario, writeFiles, field);
    ::unsetenv("NIVOR_STANDIN_NO_OUTPUT");
    EXPECT_TRUE(unbalanced.ok);
    EXPECT_EQ(unbalanced.message, "The weights were not balanced: PWTADJ1 wrote no " + file("pest/newweights.pst") +
                                      ".\nPEST runs with the weights as they are.");
    EXPECT_EQ(m_settings.WeightLayerWater, 10);
    EXPECT_EQ(written, (std::vector<int32_t>{0, 7}));

    // A PEST run that cannot happen leaves the settings alone and writes
    // nothing more: the run's put-back gives the calibration's files back.
    written.clear();
    writeStatus(0);
    m_settings.NOPTMAX = 9;
    const nivor::WeightAdjustmentReport failed = nivor::RunWithWeightAdjustment(m_runner, 9, m_scenario, writeFiles, field);
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.pestFailed);
    EXPECT_EQ(m_settings.NOPTMAX, 9);
    EXPECT_EQ(written, (std::vector<int32_t>{0}));
}

TEST_F(PestRunnerTest, BalancedWeightOfAGroupIsItsFirstNonZeroOne)
{
    // A group whose first observation is missing (-99, weight 0), a group of
    // missing values only, and the prior information's group.
    write("pest/newweights.pst", "pcf\n* observation data\n"
                                 "soilwat_1 -99 0.0 soilwat\nsoilwat_2 0.3 4.5 soilwat\nsoilwat_3 0.2 4.5 soilwat\n"
                                 "lai_1 -99 0.0 lai\nlai_2 -99 0.0 lai\n"
                                 "et_1 2 0.25 et\n"
                                 "pi_x 1 3.0 regul_g\n* model command line\n");
    double soilwat = 1, lai = 2, et = 3;
    auto field = [&](const std::string& group) -> double* {
        return group == "soilwat" ? &soilwat : group == "lai" ? &lai : group == "et" ? &et : nullptr;
    };
    std::string message;
    ASSERT_TRUE(nivor::RewriteWeights(m_scenario, field, message)) << message;
    EXPECT_DOUBLE_EQ(soilwat, 4.5);
    EXPECT_DOUBLE_EQ(lai, 2);  // nothing observed: the user's weight stays
    EXPECT_DOUBLE_EQ(et, 0.25);
}

TEST_F(PestRunnerTest, JactestWithoutAControlFileLeavesNoBackupFolder)
{
    // No suite programs either, and an earlier test's results: they stay.
    TempDir noPrograms;
    const std::string kEarlier = "Parameter    Observation_name       Relative_difference_discrepancy\nx\n"
                                 "                  soilwat_1   12.5\n";
    m_runner.SetExecutableDir(noPrograms.path());
    write("pest/data.jac", kEarlier);
    write("nivor.dat", "x\n");
    std::string message;
    EXPECT_FALSE(nivor::RunJactestOverLogParameters(m_runner, m_scenario, message));
    EXPECT_EQ(message, "You must have a main.pst file to use jactest!.");
    EXPECT_TRUE(nivor::FindFilesToList(m_scenario, "inputs-aside.*", nivor::FindKind::Both).empty());
    EXPECT_EQ(readFile(file("nivor.dat")), "x\n");
    EXPECT_EQ(readFile(file("pest/data.jac")), kEarlier);

    // With a control file but no jactest to run, the test fails as such: the
    // earlier results stay and the inputs are put back.
    writeCalibration(0);
    std::string pst = readFile(file("pest/main.pst"));
    pst.replace(pst.find("x none factor"), 13, "x log factor");
    write("pest/main.pst", pst);
    write("nivor.dat", "x\n");
    EXPECT_FALSE(nivor::RunJactestOverLogParameters(m_runner, m_scenario, message));
    EXPECT_EQ(message.rfind("JACTEST failed for x:", 0), 0u) << message;
    EXPECT_TRUE(nivor::FindFilesToList(m_scenario, "inputs-aside.*", nivor::FindKind::Both).empty());
    EXPECT_EQ(readFile(file("nivor.dat")), "x\n");
    EXPECT_EQ(readFile(file("pest/data.jac")), kEarlier);
}

TEST_F(PestRunnerTest, ParallelCultivarCalibrationRunsThroughTheExactNamesOfTheSuite)
{
    // A cultivar derivation as the cultivar templates give it: PEST fills
    // "pest/p2pcul1.in", and the model run's par2par derives the cultivar
    // file from it. The agents' copies must name these files as the serial
    // control file does, in a folder spelled the same.
    m_cultivarPairs = "./pest/p2pcul1.tpl     ./pest/p2pcul1.in\n";
    writeCalibration(2);
    write("pest/p2pcul1.tpl", "ptf @\n* parameter data\n1p1 = @x    @ * 100\n* template and model input files\n"
                              "./pest/cul1.tpl     ./plant.cultivar\n");
    write("pest/cul1.tpl", "ptf @\nPC0001 @1p1      @\n");
    const nivor::PestRunReport r = RunWithAgents();
    ASSERT_TRUE(r.ok) << r.message << "\n" << readFile(file("pest/beopest32.log"));
    const std::string rec = readFile(file("pest/main.rec"));
    EXPECT_LT(recordPhi(rec), initialPhi(rec) / 10) << rec;
}

TEST_F(PestRunnerTest, AFailedParallelCalibrationLeavesNoAgentCopies)
{
    writeCalibration(2);
    write("pest/main.pst", "not a control file\n");
    const nivor::PestRunReport r = RunWithAgents();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("BEOPEST ended before it listened for its agents"), std::string::npos) << r.message;
    EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(m_project, "NIVOR2_slaves")));
}

TEST_F(PestRunnerTest, AgentsUseTheNextFreePortWhenTheirsIsTaken)
{
    // Another calibration's master holds the port.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(53412);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool held = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(fd, 1) == 0;
    writeCalibration(1);
    ::setenv("NIVOR_BEOPEST_WAIT_S", "30", 1);
    const nivor::PestRunReport r = m_runner.RunBeoPest(0, "main", false, true);
    ::unsetenv("NIVOR_BEOPEST_WAIT_S");
    ::close(fd);
    ASSERT_TRUE(r.ok) << r.message << "\n" << readFile(file("pest/beopest32.log"));
    if (held) {
        EXPECT_GT(m_runner.m_nPort, 53412);
    }
    EXPECT_TRUE(nivor::PathExists(file("pest/main.rmr")));
}

// The agent folders a master's run record names ("Node   3 : <folder>").
std::vector<std::string> recordNodeFolders(const std::string& rmr)
{
    std::vector<std::string> folders;
    const std::size_t at = rmr.find("Node descriptions:");
    if (at == std::string::npos)
        return folders;
    for (const std::string& line : nivor::SplitLines(rmr.substr(at)))
        if (const std::size_t sep = line.find(" : "); line.rfind("Node", 0) == 0 && sep != std::string::npos)
            folders.push_back(line.substr(sep + 3));
    return folders;
}

// Two workbenches press Run at the same moment, their masters slow to
// listen: each run holds its own port, and each master hears only its own
// agents, which ran the model in their own copies.
TEST_F(PestRunnerTest, TwoRunsStartedTogetherEachKeepTheirOwnAgents)
{
    writeCalibration(1);
    const std::string second = nivor::JoinPath(m_project, "Second");
    CPestRunner other;
    other.SetExecutableDir(NIVOR_BIN_DIR);
    secondScenario(second, other);
    ::setenv("NIVOR_BEOPEST_WAIT_S", "30", 1);
    ::setenv("NIVOR_BEOPEST_LISTEN_DELAY_MS", "1500", 1);
    nivor::PestRunReport first, next;
    std::thread a([&] { first = m_runner.RunBeoPest(0, "main", false, false); });
    std::thread b([&] { next = other.RunBeoPest(0, "main", false, false); });
    a.join();
    b.join();
    ::unsetenv("NIVOR_BEOPEST_LISTEN_DELAY_MS");
    ::unsetenv("NIVOR_BEOPEST_WAIT_S");
    ASSERT_TRUE(first.ok) << first.message << "\n" << readFile(file("pest/beopest32.log"));
    ASSERT_TRUE(next.ok) << next.message << "\n" << readFile(nivor::JoinPath(second, "pest/beopest32.log"));
    EXPECT_NE(m_runner.m_nPort, other.m_nPort);
    for (const auto& [runner, scenario] : {std::pair<CPestRunner*, std::string>{&m_runner, m_scenario}, {&other, second}}) {
        const std::vector<std::string> nodes = recordNodeFolders(readFile(nivor::JoinPath(scenario, "pest/main.rmr")));
        EXPECT_EQ(nodes.size(), 2u) << scenario;
        for (const std::string& folder : nodes)
            EXPECT_EQ(folder.rfind(runner->m_strSlavesRoot + "/", 0), 0u) << folder << " in the run of " << scenario;
    }
    EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(m_project, "NIVOR2_slaves")));
}

// A master that never listens: no agent starts, the master is ended, the
// agents' copies go, and the user hears why.
TEST_F(PestRunnerTest, AMasterThatDoesNotListenStartsNoAgent)
{
    writeCalibration(1);
    ::setenv("NIVOR_BEOPEST_LISTEN_DELAY_MS", "20000", 1);
    m_runner.SetListenWait(2000);
    const auto since = std::chrono::steady_clock::now();
    const nivor::PestRunReport r = m_runner.RunBeoPest(0, "main", false, false);
    ::unsetenv("NIVOR_BEOPEST_LISTEN_DELAY_MS");
    EXPECT_LT(std::chrono::steady_clock::now() - since, std::chrono::seconds(10));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "BEOPEST did not listen for its agents on port " + std::to_string(m_runner.m_nPort) +
                             " within 2 seconds; it was ended and no agent was started.");
    EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(m_project, "NIVOR2_slaves")));
    EXPECT_FALSE(nivor::PathExists(file("pest/main.rmr")));

    // A master that ends before it listens (a control file it cannot read) says why.
    write("pest/main.pst", "not a control file\n");
    const nivor::PestRunReport bad = m_runner.RunBeoPest(0, "main", false, false);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(bad.message.rfind("BEOPEST ended before it listened for its agents on port ", 0), 0u) << bad.message;
    EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(m_project, "NIVOR2_slaves")));
}

// The port lock holds against a second taker in the same process too, and
// goes with its holder.
TEST(PortLock, ASecondTakerGetsTheNextPortUntilTheFirstLetsGo)
{
    TempDir runtime;
    const char* before = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = before ? before : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    const int from = nivor::FreeLoopbackPort(40000 + ::getpid() % 9000);
    std::string error;
    nivor::PortLock one, two;
    ASSERT_TRUE(one.Take(from, error)) << error;
    ASSERT_TRUE(two.Take(from, error)) << error;
    EXPECT_EQ(one.Port(), from);
    EXPECT_GT(two.Port(), from);
    EXPECT_TRUE(nivor::PathExists(runtime.path() + "/nivor2-agents-" + std::to_string(from) + ".lock"));
    one.Release();
    nivor::PortLock three;
    ASSERT_TRUE(three.Take(from, error)) << error;
    EXPECT_EQ(three.Port(), from);
    // A runtime folder that cannot hold a lock file is told, path and reason.
    ::setenv("XDG_RUNTIME_DIR", (runtime.path() + "/missing").c_str(), 1);
    EXPECT_EQ(nivor::PortLockFolder().rfind("/", 0), 0u);
    EXPECT_NE(nivor::PortLockFolder(), runtime.path() + "/missing");
    if (before)
        ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

// Two workbenches on one shared project: each run makes and removes only its
// own agents' folder; the other run's agents keep working.
TEST_F(PestRunnerTest, ASecondRunLeavesTheFirstRunsAgentsAlone)
{
    writeCalibration(2);
    const std::string second = nivor::JoinPath(m_project, "Second");
    CPestRunner other;
    other.SetExecutableDir(NIVOR_BIN_DIR);
    secondScenario(second, other);
    ASSERT_EQ(m_runner.PrepareSlaveFolders(), "");
    ASSERT_EQ(other.PrepareSlaveFolders(), "");
    const std::string slaves = nivor::JoinPath(m_project, "NIVOR2_slaves");
    EXPECT_EQ(nivor::PathFolder(m_runner.m_strSlavesRoot), slaves);
    EXPECT_EQ(nivor::PathFolder(other.m_strSlavesRoot), slaves);
    EXPECT_NE(m_runner.m_strSlavesRoot, other.m_strSlavesRoot);
    const std::string firstAgent = m_runner.SlaveScenarioDir(2);
    EXPECT_EQ(nivor::PathFolder(nivor::PathFolder(firstAgent)), m_runner.m_strSlavesRoot);

    // A third run of the first runner starts afresh and removes only its own earlier folder.
    const std::string earlier = m_runner.m_strSlavesRoot;
    ASSERT_EQ(m_runner.PrepareSlaveFolders(), "");
    EXPECT_FALSE(nivor::PathExists(earlier));
    EXPECT_TRUE(nivor::PathExists(nivor::JoinPath(other.SlaveScenarioDir(2), "ipnames.dat")));

    other.RemoveSlaveFolders();
    EXPECT_FALSE(nivor::PathExists(other.m_strSlavesRoot));
    EXPECT_TRUE(nivor::PathExists(nivor::JoinPath(m_runner.SlaveScenarioDir(2), "ipnames.dat")));
    m_runner.RemoveSlaveFolders();
    EXPECT_FALSE(nivor::PathExists(slaves));
}

// The disk fills while the agents' copies are made: the agent whose copy is
// cut short is not made, the preparation says which and why, and nothing is left.
TEST_F(PestRunnerTest, AnAgentWhoseCopyFailsIsNotMade)
{
    SmallFs disk("2m");
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    const std::string project = disk.file("Proj");
    const std::string scenario = nivor::JoinPath(project, "Field");
    ASSERT_TRUE(nivor::MakeDirectory(nivor::JoinPath(scenario, "pest")).ok);
    ASSERT_TRUE(nivor::WriteFileAtomic(nivor::JoinPath(scenario, "Scenario.qvp"), "Field\nx\n0\n0\n1   0\n").ok);
    ASSERT_TRUE(nivor::WriteFileAtomic(nivor::JoinPath(scenario, "ipnames.dat"), project + "/Field/cntrl.dat\r\n").ok);
    ASSERT_TRUE(nivor::WriteFileAtomic(nivor::JoinPath(scenario, "qvzzzz.002"), std::string(300 * 1024, 'x')).ok);
    disk.Fill(400 * 1024);  // room for the first agent's copy, not the second's
    CPestRunner runner;
    runner.SetExecutableDir(NIVOR_BIN_DIR);
    runner.SetScenario(scenario, "Field");
    runner.SetProject(project, MetDirOf(project));
    const std::string problem = runner.PrepareSlaveFolders(2);
    EXPECT_NE(problem.find("The agent folder 2 could not be prepared."), std::string::npos) << problem;
    EXPECT_NE(problem.find("qvzzzz.002"), std::string::npos) << problem;
    runner.RemoveSlaveFolders();
    EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(project, "NIVOR2_slaves")));
    disk.Free();
}

// The backup of a cultivar file cannot be made: nothing runs and the
// scenario's files stay as they are. A put-back that fails keeps the backup
// and names the file left with the suite's values.
TEST_F(PestRunnerTest, CultivarFilesAreNeverLeftWithTheSuitesValuesWithoutAWord)
{
    writeStatus(1);
    write("pest/main.pst", "pcf\n* model input/output\n./pest/p2pcul1.tpl     ./pest/p2pcul1.in\n* prior information\n");
    write("pest/p2pcul1.in", "* parameter data\n* template and model input files\n./pest/cul1.tpl     ./A.cul\n");
    write("A.cul", "a before\n");
    nivor::MakeDirectory(file("A.cultemp/in the way"));
    std::vector<Captured>& starts = capture([&](const nivor::ProcessSpec&) { write("A.cul", "a estimated\n"); });
    nivor::PestRunReport r = m_runner.RunPest(0, "main", false, m_scenario, -1, true);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("could not be backed up"), std::string::npos) << r.message;
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(readFile(file("A.cul")), "a before\n");

    // The backup is made; then the scenario's file cannot be replaced.
    nivor::DeleteFolderTree(file("A.cultemp"));
    capture([&](const nivor::ProcessSpec&) {
        EXPECT_TRUE(nivor::DeleteOneFile(file("A.cul")).ok);
        nivor::MakeDirectory(file("A.cul/in the way"));
    });
    r = m_runner.RunPest(0, "main", false, m_scenario, -1, true);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("keeps the values the calibration wrote"), std::string::npos) << r.message;
    EXPECT_EQ(readFile(file("A.cultemp")), "a before\n");
}

// A model that hangs: the run's stop ends it within a bounded time, and the
// run says it was stopped.
TEST_F(PestRunnerTest, AStopEndsAModelThatHangs)
{
    writeCalibration(0);
    ::setenv("NIVOR_STANDIN_DAY_MS", "1000", 1);  // 300 days: five minutes
    std::atomic<bool> stop{false};
    const CPestRunner::Stop before = m_runner.SetStop({&stop, {}});
    std::thread cancel([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        stop = true;
    });
    const auto t0 = std::chrono::steady_clock::now();
    const nivor::PestRunReport r = m_runner.RunPest(1, "main", false, m_scenario, -1, false);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cancel.join();
    ::unsetenv("NIVOR_STANDIN_DAY_MS");
    m_runner.SetStop(before);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "PEST was stopped by Cancel.");
    EXPECT_LT(seconds, 30);
}

// With agents, only the user's Cancel (the run's stop, or the Cancel of the
// window that waits for the master) makes a cancelled run, as with a serial
// run: a master ended from outside by SIGKILL (a crash, the out-of-memory
// killer, a user's kill) is a failure that says how it ended.
TEST_F(PestRunnerTest, WithAgentsOnlyTheStopCancelsAndAKilledMasterFails)
{
    writeCalibration(4);
    // The master: its control file is its first argument, an agent's host its last.
    const auto master = [] {
        for (pid_t pid : nivor::ProcessesBelow(::getpid())) {
            std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
            std::string name;
            std::getline(comm, name);
            std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
            const std::string args((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
            if (name == "beopest32" && args.find("/p1") != std::string::npos)
                return pid;
        }
        return pid_t(-1);
    };
    ::setenv("NIVOR_STANDIN_DAY_MS", "5", 1);
    enum class End { Stop, WindowsCancel, Kill };
    for (const End how : {End::Stop, End::WindowsCancel, End::Kill}) {
        SCOPED_TRACE(how == End::Stop ? "the Cancel" : how == End::Kill ? "SIGKILL to the master" : "the window's Cancel");
        const bool byCancel = how != End::Kill;
        ASSERT_TRUE(nivor::RemoveIfPresent(file("pest/main.rec")).ok);
        std::atomic<bool> stop{false};
        bool ended = false;
        // Once the master's record holds its first model run.
        const auto end = [&] {
            const pid_t pid = master();
            if (ended || pid < 0 || !nivor::PathExists(file("pest/main.rec")))
                return;
            ended = how == End::Stop ? (stop = true) : ::kill(pid, SIGKILL) == 0;
        };
        // The window's Cancel: the waiter ends the master, the first process
        // it waits for, and says so.
        int waited = 0;
        const nivor::ProcessWaiter previous = CPestRunner::SetWaiter([&](nivor::Process& p) {
            if (waited++ > 0 || how != End::WindowsCancel) {
                p.Wait(-1);
                return false;
            }
            while (!p.Wait(20)) {
                if (master() > 0 && nivor::PathExists(file("pest/main.rec"))) {
                    p.Terminate();
                    ended = true;
                    return true;
                }
            }
            return false;
        });
        const CPestRunner::Stop before = how == End::WindowsCancel ? CPestRunner::Stop{} : m_runner.SetStop({&stop, end});
        const nivor::PestRunReport r = RunWithAgents();
        if (how != End::WindowsCancel)
            m_runner.SetStop(before);
        CPestRunner::SetWaiter(previous);
        EXPECT_TRUE(ended);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.cancelled, byCancel) << r.message;
        EXPECT_EQ(r.message, byCancel ? "BEOPEST was stopped before it finished."
                                      : "BEOPEST did not finish: \"" + nivor::JoinPath(NIVOR_BIN_DIR, "pest/beopest32") +
                                            "\" was ended by signal 9 (Killed).");
        EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(m_project, "NIVOR2_slaves")));
    }
    ::unsetenv("NIVOR_STANDIN_DAY_MS");
}

namespace {

// The agents' folder of the run working in `runDir`, found as another
// process would ("" until it is there).
std::string AgentsRootIn(const std::string& runDir)
{
    const std::vector<std::string> roots = nivor::FindFilesToList(runDir, ".~agents-*", nivor::FindKind::Folders);
    return roots.size() == 1 ? nivor::JoinPath(runDir, roots.front()) : std::string();
}

// Entries of the workbench's own in `folder` (".~...") and a NIVOR2_slaves.
std::vector<std::string> WorkbenchLeftovers(const std::string& folder)
{
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(".~", 0) == 0 || name == "NIVOR2_slaves")
            left.push_back(name);
    }
    return left;
}

} // namespace

// A parallel calibration in a folder of its own puts its agents' copies in
// that folder, each copy's run-file list and database locations naming the
// copy itself, and its weather copy beside it; the agents' model runs read
// and write their own copies only, so the calibration finds what the same
// calibration with its agents below NIVOR2_slaves finds.
TEST_F(PestRunnerTest, AParallelCalibrationKeepsItsAgentsInItsRunsFolderAndFindsTheSameValues)
{
    writeCalibration(2);
    write("maize.qvx", "= DATABASE FILE LOCATIONS\nx\n" + m_scenario + "/\nlast\n");
    ASSERT_TRUE(RunWithAgents().ok);
    const std::string outside = readFile(file("NIVOR.DAT")), outsideRec = readFile(file("pest/main.rec"));
    fs::remove_all(m_project);
    SetUp();
    writeCalibration(2);
    write("maize.qvx", "= DATABASE FILE LOCATIONS\nx\n" + m_scenario + "/\nlast\n");

    nivor::RunFolder run;
    ASSERT_TRUE(nivor::MakeCalibrationRunFolder(run, m_scenario, m_project).ok);
    m_runner.SetScenario(run.Path(), "Scen A&B (1)");
    // Looked at once an agent's model run has written its first day.
    std::atomic<bool> stop{false};
    bool seen = false;
    const auto look = [&] {
        const std::string root = m_runner.m_strSlavesRoot;
        if (seen || root.empty() ||
            !(nivor::PathExists(nivor::JoinPath(m_runner.SlaveScenarioDir(1), "ZUVIZAV.OUT")) ||
              nivor::PathExists(nivor::JoinPath(m_runner.SlaveScenarioDir(2), "ZUVIZAV.OUT"))))
            return;
        seen = true;
        EXPECT_EQ(root, AgentsRootIn(run.Path()));
        EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(m_project, "NIVOR2_slaves")));
        for (int n = 1; n <= 2; ++n) {
            const std::string agent = m_runner.SlaveScenarioDir(n);
            EXPECT_EQ(agent, root + "/~slave" + std::to_string(n) + "/Scen A&B (1)");
            const std::vector<std::string> list = nivor::SplitLines(readFile(nivor::JoinPath(agent, "ipnames.dat")));
            ASSERT_GE(list.size(), 8u);
            for (const int line : {0, 1, 4, 5})
                EXPECT_EQ(list[line].rfind(agent + "/", 0), 0u) << list[line];
            EXPECT_EQ(list[2], nivor::JoinPath(m_project, "Meteorology/field.met"));
            EXPECT_EQ(list[7].find('/'), std::string::npos) << list[7];
            EXPECT_NE(readFile(nivor::JoinPath(agent, "maize.qvx")).find("\r\n" + agent + "/\r\n"), std::string::npos);
            EXPECT_TRUE(nivor::PathExists(nivor::JoinPath(agent, "../Meteorology/field.met")));
        }
        // The run's own copy of the scenario gets no model run's output from them.
        for (const char* output : {"ZUVIZAV.OUT", "NIVOR.OUT", "COMP2EXP.OUT", "NIVOR.DAT"})
            EXPECT_FALSE(run.Wrote(m_scenario, output)) << output;
    };
    ::setenv("NIVOR_STANDIN_DAY_MS", "2", 1);
    const CPestRunner::Stop before = m_runner.SetStop({&stop, look});
    const nivor::PestRunReport r = RunWithAgents();
    m_runner.SetStop(before);
    ::unsetenv("NIVOR_STANDIN_DAY_MS");
    m_runner.SetScenario(m_scenario, "Scen A&B (1)");
    ASSERT_TRUE(r.ok) << r.message << readFile(nivor::JoinPath(run.Path(), "pest/beopest32.log"));
    EXPECT_TRUE(seen);
    // The master's record names the agents' folders in the run's.
    const std::vector<std::string> nodes = recordNodeFolders(readFile(nivor::JoinPath(run.Path(), "pest/main.rmr")));
    EXPECT_EQ(nodes.size(), 2u);
    for (const std::string& folder : nodes)
        EXPECT_EQ(folder.rfind(run.Path() + "/.~agents-", 0), 0u) << folder;
    EXPECT_EQ(AgentsRootIn(run.Path()), "");
    nivor::KeepSuiteScratchFromPublish(run, m_scenario);
    ASSERT_TRUE(run.Publish().ok);
    EXPECT_EQ(readFile(file("NIVOR.DAT")), outside);
    EXPECT_EQ(recordPhi(readFile(file("pest/main.rec"))), recordPhi(outsideRec));
    EXPECT_EQ(WorkbenchLeftovers(m_project), std::vector<std::string>{});
}

// However a parallel calibration in its own folder ends (complete, by the
// Cancel, or with its workbench killed while the agents ran), nothing of its
// agents' copies is left once the scenario is opened again, and a run that
// did not complete changed nothing of the user's.
TEST_F(PestRunnerTest, NothingOfAParallelRunsAgentsStaysWhateverEndsIt)
{
    // An agent's model run has written its first day.
    const auto agentsRunning = [this] {
        const std::vector<std::string> runs = nivor::RunFoldersLeftBeside(m_scenario);
        const std::string root = runs.size() == 1 ? AgentsRootIn(runs.front()) : std::string();
        return !root.empty() && (nivor::PathExists(nivor::JoinPath(root, "~slave1/Scen A&B (1)/ZUVIZAV.OUT")) ||
                                 nivor::PathExists(nivor::JoinPath(root, "~slave2/Scen A&B (1)/ZUVIZAV.OUT")));
    };
    // What the workbench does: the run in its folder, published when it completed.
    const auto calibrate = [this](const CPestRunner::Stop& stop) {
        nivor::RunFolder run;
        if (!nivor::MakeCalibrationRunFolder(run, m_scenario, m_project).ok)
            return nivor::PestRunReport{};
        m_runner.SetScenario(run.Path(), "Scen A&B (1)");
        const CPestRunner::Stop before = m_runner.SetStop(stop);
        nivor::PestRunReport r = RunWithAgents();
        m_runner.SetStop(before);
        m_runner.SetScenario(m_scenario, "Scen A&B (1)");
        nivor::KeepSuiteScratchFromPublish(run, m_scenario);
        const nivor::PublishResult published = r.ok ? run.Publish() : nivor::PublishResult{};
        if (const nivor::FileResult ended = r.ok ? nivor::FileResult{published.ok, published.error} : run.Discard();
            !ended.ok)
            r = {false, ended.error};
        return r;
    };
    for (const char* end : {"complete", "cancelled", "killed"}) {
        SCOPED_TRACE(end);
        fs::remove_all(m_project);
        SetUp();
        writeCalibration(1);
        const Tree before = TreeOf(m_project);
        const std::string how = end;
        if (how == "complete") {
            const nivor::PestRunReport r = calibrate({});
            ASSERT_TRUE(r.ok) << r.message;
            EXPECT_NE(TreeOf(m_project), before);
        } else if (how == "cancelled") {
            ::setenv("NIVOR_STANDIN_DAY_MS", "5", 1);
            std::atomic<bool> stop{false};
            const nivor::PestRunReport r = calibrate({&stop, [&] {
                                                          if (agentsRunning())
                                                              stop = true;
                                                      }});
            ::unsetenv("NIVOR_STANDIN_DAY_MS");
            EXPECT_TRUE(stop);
            EXPECT_TRUE(r.cancelled) << r.message;
            EXPECT_EQ(TreeOf(m_project), before);
        } else {
            const pid_t workbench = ::fork();
            ASSERT_GE(workbench, 0);
            if (workbench == 0) {
                ::setenv("NIVOR_STANDIN_DAY_MS", "20", 1);
                calibrate({});
                ::_exit(0);
            }
            const auto since = std::chrono::steady_clock::now();
            while (!agentsRunning() && std::chrono::steady_clock::now() - since < std::chrono::seconds(60))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const bool running = agentsRunning();
            ::kill(workbench, SIGKILL);
            ASSERT_EQ(::waitpid(workbench, nullptr, 0), workbench);
            ASSERT_TRUE(running);
            const std::vector<std::string> left = nivor::RunFoldersLeftBeside(m_scenario);
            ASSERT_EQ(left.size(), 1u);
            // The guards end the agents, and with the last of them the run lock goes.
            EXPECT_TRUE(nivor::WaitForRunLocks(left, 20000));
        }
        std::vector<std::string> notes;
        ASSERT_TRUE(nivor::FinishLeftRunFolders(m_scenario, notes).ok) << Joined(notes);
        EXPECT_EQ(WorkbenchLeftovers(m_project), std::vector<std::string>{}) << Joined(notes);
        if (how == "killed") {
            EXPECT_EQ(TreeOf(m_project), before);
        }
    }
}
