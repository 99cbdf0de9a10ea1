// The agents' working copies of a run that works in a folder of its own go
// inside that folder, and with it: the publish never takes anything from
// them, and the open after a crash removes them with the run's folder. A run
// without such a folder keeps them below "<project>/NIVOR2_slaves".

#include "shared/slavefolders.h"

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/runfolder.h"
#include "cutatstep.h"
#include "filetree.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace nivor;

namespace fs = std::filesystem;

namespace {

// A project with the scenario "Field", its calibration folder and the
// project's weather; the run-file list as the run's folder has it.
struct Project {
    TempDir dir;
    const std::string scenario = dir.file("Field");
    Project()
    {
        dir.write("Field/Scenario.qvp", "stamp\n");
        dir.write("Field/NIVOR.OUT", "last summary\n");
        dir.write("Field/nivor.dat", "saved input\n");
        dir.write("Field/pest/case.pst", "last control\n");
        dir.write("Meteorology/field.met", "weather\n");
    }
};

// What an agent's copy holds once it ran: its scenario copy, with outputs
// and a rewritten input, and the weather copy beside it.
void FillAgents(const std::string& root)
{
    for (int k = 1; k <= 2; ++k) {
        const std::string agent = JoinPath(root, "~slave" + std::to_string(k));
        ASSERT_TRUE(MakeDirectory(JoinPath(agent, "Field/pest")).ok);
        ASSERT_TRUE(MakeDirectory(JoinPath(agent, "Meteorology")).ok);
        for (const char* name : {"Field/Scenario.qvp", "Field/NIVOR.OUT", "Field/nivor.dat", "Field/new.OUT",
                                 "Field/pest/case.pst", "Meteorology/field.met"})
            ASSERT_TRUE(WriteFileAtomic(JoinPath(agent, name), "agent's " + std::string(name) + "\n").ok);
    }
}

} // namespace

TEST(SlaveFolders, AnAgentsRootIsInsideTheRunsFolderOnlyWhenItIsOne)
{
    Project p;
    RunFolder run;
    ASSERT_TRUE(run.Make(p.scenario, {}, {{JoinPath(p.scenario, "pest"), "pest"}}).ok);
    EXPECT_TRUE(IsRunFolderOf(run.Path(), "Field"));
    const std::string inRun = NewAgentsRoot(p.dir.path(), run.Path(), "Field");
    EXPECT_EQ(PathFolder(inRun), run.Path());
    EXPECT_EQ(PathName(inRun).rfind(".~agents-", 0), 0u) << inRun;
    EXPECT_FALSE(PathExists(inRun));

    // The scenario, a folder of a run's name that carries no mark (the
    // user's), or a run's folder of another scenario: below NIVOR2_slaves.
    const std::string unmarked = p.dir.file(".~Field.run.abc123");
    ASSERT_TRUE(MakeDirectory(unmarked).ok);
    for (const auto& [work, name] : std::vector<std::pair<std::string, std::string>>{
             {p.scenario, "Field"}, {unmarked, "Field"}, {run.Path(), "Other"}, {run.Path(), ""}}) {
        EXPECT_FALSE(IsRunFolderOf(work, name)) << work << " of " << name;
        const std::string root = NewAgentsRoot(p.dir.path(), work, name);
        EXPECT_EQ(PathFolder(root), p.dir.file("NIVOR2_slaves")) << work << " of " << name;
        EXPECT_EQ(PathName(root).rfind("run-", 0), 0u) << root;
    }

    // Their removal takes the agents' folder and leaves the run's.
    FillAgents(inRun);
    DeleteSlaveTree(inRun);
    EXPECT_FALSE(PathExists(inRun));
    EXPECT_TRUE(IsRunFolderOf(run.Path(), "Field"));
    ASSERT_TRUE(run.Discard().ok);
}

// A complete run publishes its own files and none of its agents' (outputs,
// a rewritten input, a calibration file of the same names); a discarded run
// and one whose workbench died take them with their folder, the latter at
// the next open.
TEST(SlaveFolders, TheAgentsCopiesGoWithTheRunsFolderAndAreNeverPublished)
{
    for (const char* end : {"publish", "discard", "killed"}) {
        SCOPED_TRACE(end);
        Project p;
        const Tree before = TreeOf(p.dir.path());
        const auto runWithAgents = [&p](RunFolder& run, std::string& root) {
            ASSERT_TRUE(run.Make(p.scenario, {"*.OUT"}, {{JoinPath(p.scenario, "pest"), "pest"}}).ok);
            root = NewAgentsRoot(p.dir.path(), run.Path(), "Field");
            FillAgents(root);
            ASSERT_TRUE(WriteFileAtomic(JoinPath(run.Path(), "NIVOR.OUT"), "the run's summary\n").ok);
        };
        std::string root;
        if (std::string(end) == "killed") {
            // The workbench ends without a word while the agents' copies are there.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                RunFolder run;
                std::string agents;
                runWithAgents(run, agents);
                ::_exit(testing::Test::HasFailure() || !PathExists(agents) ? 1 : 0);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            const std::vector<std::string> left = RunFoldersLeftBeside(p.scenario);
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(FindFilesToList(left.front(), ".~agents-*", FindKind::Folders).size(), 1u);
            std::vector<std::string> notes;
            ASSERT_TRUE(FinishLeftRunFolders(p.scenario, notes).ok) << Joined(notes);
            EXPECT_EQ(TreeOf(p.dir.path()), before);
        } else {
            RunFolder run;
            runWithAgents(run, root);
            ASSERT_TRUE(std::string(end) == "publish" ? run.Publish().ok : run.Discard().ok);
            Tree expected = before, after = TreeOf(p.dir.path());
            if (std::string(end) == "publish") {
                expected["Field/NIVOR.OUT"] = "the run's summary\n";
                // The record of what the run published names identities and times.
                EXPECT_EQ(after.erase("Field/.~run-published"), 1u);
            }
            EXPECT_EQ(after, expected);
        }
        EXPECT_TRUE(RunFoldersLeftBeside(p.scenario).empty());
        EXPECT_FALSE(PathExists(p.dir.file("NIVOR2_slaves")));
    }
}

// The run-file list of an agent's copy of a run's folder names that copy
// where the run's list names the run's folder; the project's weather stays
// where it is, and only the analysis file's line keeps its bare name (a
// folder whose name holds ".ana" is no analysis file).
TEST(SlaveFolders, AnAgentsListNamesItsCopyWhereTheRunsNamesTheRunsFolder)
{
    TempDir dir;
    const std::string project = dir.file("Data.analysis");
    const std::string run = JoinPath(project, ".~Loam.run.ab12CD");
    const std::string agent = JoinPath(run, ".~agents-x1y2z3/~slave2/Loam");
    const std::string list = dir.write("Data.analysis/.~Loam.run.ab12CD/.~agents-x1y2z3/~slave2/Loam/ipnames.dat",
                                       run + "/cntrl.dat\r\n" + run + "/nivor.dat\r\n" + project +
                                           "/Met/x.met\r\n" + run + "/.analysis/Loam.ANA \r\n1 1 2021 31 12 2021\r\n");
    std::string message;
    ASSERT_TRUE(RetargetSlaveIpnames(list, run, agent, &message)) << message;
    EXPECT_EQ(dir.read("Data.analysis/.~Loam.run.ab12CD/.~agents-x1y2z3/~slave2/Loam/ipnames.dat"),
              agent + "/cntrl.dat\r\n" + agent + "/nivor.dat\r\n" + project + "/Met/x.met\r\nLoam.ANA\r\n"
                  "1 1 2021 31 12 2021\r\n");
    // A list that names the scenario rather than the run's folder is refused
    // and left as it is: the agent would read the user's files.
    const std::string scenarios = project + "/Loam/cntrl.dat\r\n";
    ASSERT_TRUE(WriteFileAtomic(list, scenarios).ok);
    EXPECT_FALSE(RetargetSlaveIpnames(list, run, agent, &message));
    EXPECT_EQ(message, "Error: Incorrect paths in ipnames.dat!\n\n  Rerun the Scenario then retry");
    EXPECT_EQ(dir.read("Data.analysis/.~Loam.run.ab12CD/.~agents-x1y2z3/~slave2/Loam/ipnames.dat"), scenarios);
}
