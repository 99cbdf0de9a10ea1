#include "app/runprepare.h"

#include "app/projectops.h"
#include "app/scenariocopy.h"
#include "app/scenarionew.h"
#include "app/scenarioscan.h"
#include "shared/cmasterp.h"
#include "shared/cmasters.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/notify.h"
#include "shared/store.h"

#include "examplescenario.h"
#include "smallfs.h"
#include "tempdir.h"

#include "scenariorecordsfixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using namespace nivor;

namespace {

// A project "Proj" holding the example scenario "Field 7" and its weather,
// in a temporary folder or in `folder`.
struct ExampleProject {
    TempDir root;
    std::string project;
    std::string scenario;
    explicit ExampleProject(const std::string& folder = {})
        : project(JoinPath(folder.empty() ? root.path() : folder, "Proj")), scenario(JoinPath(project, "Field 7"))
    {
        std::string message;
        EXPECT_TRUE(example::WriteScenario(scenario, project, "Field 7", "Loam with maize", message)) << message;
        EXPECT_TRUE(example::WriteWeather(JoinPath(project, "Meteorology"), message)) << message;
        MakeDirectory(JoinPath(project, "Analysis"));
    }
    std::string Read(const std::string& name) const
    {
        std::string bytes;
        ReadFileBytes(JoinPath(scenario, name), bytes);
        return bytes;
    }
};

IpnamesInput runInput(const ExampleProject& e)
{
    CMasters s{};
    LoadStore(s, e.scenario);
    IpnamesInput in = IpnamesFromSettings(s, e.scenario, e.project + "/Analysis");
    in.beginDay = 1;
    in.beginMonth = 1;
    in.beginYear = 2021;
    in.endDay = 31;
    in.endMonth = 12;
    in.endYear = 2021;
    return in;
}

} // namespace

TEST(RunPrepare, FolderPreparation)
{
    TempDir d;
    d.write("expdata.tmp", "new observations");
    d.write("expdata.dat", "old");
    d.write("a.culnew", "");
    d.write("B.CULNEW", "");
    d.write("keep.cul", "");
    d.write("ZUVIZAV.OUT", "progress");
    EXPECT_EQ(PrepareRunFolder(d.path()), "");
    EXPECT_EQ(d.read("expdata.dat"), "new observations");
    EXPECT_FALSE(fs::exists(d.file("a.culnew")));
    EXPECT_FALSE(fs::exists(d.file("B.CULNEW")));
    EXPECT_TRUE(fs::exists(d.file("keep.cul")));
    EXPECT_FALSE(fs::exists(d.file("ZUVIZAV.OUT")));
}

TEST(RunPrepare, StoreSizeDecidesTheLegacyImport)
{
    TempDir d;
    EXPECT_TRUE(NeedsLegacyImport(d.path())); // missing
    for (std::size_t size : {3916u, 4112u, 4160u}) {
        d.write("qvzzzz.000", std::string(size, '\0'));
        EXPECT_FALSE(NeedsLegacyImport(d.path())) << size;
    }
    d.write("qvzzzz.000", std::string(3852, '\0')); // an older layout a run does not take
    EXPECT_TRUE(NeedsLegacyImport(d.path()));
    // Cut short: no layout, so no import over it; the run refuses it with its length.
    d.write("qvzzzz.000", std::string(4000, '\0'));
    EXPECT_FALSE(NeedsLegacyImport(d.path()));
}

TEST(RunPrepare, QueuesTheScenarioAfterWritingItsInputs)
{
    ExampleProject e;
    EXPECT_FALSE(NeedsLegacyImport(e.scenario));
    // Layers spoiled on disk are laid out again from the horizons.
    CMasterp site{};
    LoadStore(site, e.scenario);
    const int goodLayers = site.nn;
    site.nn = 0;
    SaveStore(site, e.scenario);

    auto records = ReadScenarioRecords(e.scenario);
    std::vector<std::string> queue = {"/stale/entry"};
    RunQueueResult r = QueueScenarioRun(runInput(e), *records, queue);
    ASSERT_EQ(r.outcome, RunQueueResult::Queued) << r.message;
    EXPECT_EQ(queue, std::vector<std::string>{e.scenario});
    EXPECT_EQ(r.simStartDayOfYear, 1);
    LoadStore(site, e.scenario);
    EXPECT_EQ(site.nn, goodLayers);
    EXPECT_EQ(records->masterp.nn, goodLayers); // the window's records follow the saved site
    EXPECT_GT(goodLayers, 3);
    int period[6];
    ASSERT_TRUE(ReadSimulationPeriod(e.scenario, period));
    EXPECT_EQ(period[2], 2021);
}

// New observations that do not fit on the disk: the run does not start on
// the old ones, and the message names the file, the reason and what to do.
TEST(RunPrepare, AnObservedDataCopyThatFailsStopsTheRun)
{
    SmallFs fs;
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    ASSERT_TRUE(WriteFileAtomic(fs.file("expdata.tmp"), std::string(64 * 1024, 'n')).ok);
    ASSERT_TRUE(WriteFileAtomic(fs.file("expdata.dat"), "old").ok);
    fs.Fill();
    const std::string message = PrepareRunFolder(fs.path());
    EXPECT_NE(message.find(fs.file("expdata.tmp") + ": not copied, as the file is larger than the free space where "
                                                   "it would go"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("The run was not started. Free space on the disk"), std::string::npos) << message;
    std::string dat;
    ReadFileBytes(fs.file("expdata.dat"), dat);
    EXPECT_EQ(dat, "old");
}

// A progress file of an earlier run that cannot be removed would show its
// days as the new run's: the run does not start, and the file is named.
TEST(RunPrepare, AProgressFileThatCannotBeRemovedStopsTheRun)
{
    SmallFs fs;
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    ASSERT_TRUE(WriteFileAtomic(fs.file("ZUVIZAV.OUT"), "1 1 1 2021 0\n").ok);
    ASSERT_TRUE(fs.SetReadOnly(true));
    const std::string message = PrepareRunFolder(fs.path());
    ASSERT_TRUE(fs.SetReadOnly(false));
    EXPECT_EQ(message.rfind("The run's progress file could not be removed:\n" + fs.file("ZUVIZAV.OUT"), 0), 0u)
        << message;
    EXPECT_TRUE(PathExists(fs.file("ZUVIZAV.OUT")));
    // Once it can go, it goes, and a folder without one is ready as well.
    EXPECT_EQ(PrepareRunFolder(fs.path()), "");
    EXPECT_FALSE(PathExists(fs.file("ZUVIZAV.OUT")));
    EXPECT_EQ(PrepareRunFolder(fs.path()), "");
}

// The run's save of the site and management images on a full disk: nothing
// queued, neither image changed, and the file and the reason told.
TEST(RunPrepare, AFullDiskAtTheSaveQueuesNothingAndChangesNoImage)
{
    SmallFs fs;
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    ExampleProject e(fs.path());
    // Layers spoiled on disk: the laid-out site differs from the file.
    CMasterp spoiled{};
    ASSERT_TRUE(LoadStore(spoiled, e.scenario).ok);
    spoiled.nn = 0;
    ASSERT_TRUE(SaveStore(spoiled, e.scenario).ok);
    const std::string site = e.Read("qvzzzz.000"), man = e.Read("qvzzzz.002");
    const IpnamesInput in = runInput(e);
    auto records = ReadScenarioRecords(e.scenario);
    const ScenarioRecords before = *records;
    fs.Fill(4 * 1024); // room for the run's list, not for the site image
    std::vector<std::string> queue = {"/stale/entry"};
    const RunQueueResult r = QueueScenarioRun(in, *records, queue);
    EXPECT_EQ(r.outcome, RunQueueResult::WriteFailed);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(r.message.rfind("Error writing to binary file " + JoinPath(e.scenario, "qvzzzz.000") +
                                  "\nwrite failed (No space left on device)\n"
                                  "None of the scenario's store files was changed.\nThe run was not started.",
                              0),
              0u)
        << r.message;
    EXPECT_TRUE(e.Read("qvzzzz.000") == site);
    EXPECT_TRUE(e.Read("qvzzzz.002") == man);
    EXPECT_EQ(std::memcmp(&records->masterp, &before.masterp, sizeof before.masterp), 0);
}

TEST(RunPrepare, MissingWeatherStopsBeforeAnythingIsQueued)
{
    ExampleProject e;
    const std::string before = e.root.read("Proj/Field 7/ipnames.dat");
    IpnamesInput in = runInput(e);
    in.snowPath.clear();
    ScenarioRecords records;
    std::vector<std::string> queue = {"/stale/entry"};
    RunQueueResult r = QueueScenarioRun(in, records, queue);
    EXPECT_EQ(r.outcome, RunQueueResult::MissingWeather);
    EXPECT_EQ(r.message, "Must first select a Snow Datafile");
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(e.root.read("Proj/Field 7/ipnames.dat"), before);
}

TEST(ScenarioNew, NewScenarioFromTheDefaultAndSaveAs)
{
    ExampleProject e;
    std::string newDir, message;
    ScenarioRecords records; // the scenario window's
    // The default scenario: the example written as a start-up folder.
    TempDir startup;
    ASSERT_TRUE(example::WriteScenario(startup.path(), "/install/data/..", "data", "Default", message)) << message;

    ASSERT_TRUE(CreateScenario(e.project, "Field B", startup.path(), false, newDir, message, records)) << message;
    EXPECT_EQ(newDir, e.project + "/Field B");
    int period[6];
    ASSERT_TRUE(ReadSimulationPeriod(newDir, period));
    ScenarioScanResult scan = ScanScenarioFolders(e.project);
    ASSERT_EQ(scan.entries.size(), 2u);
    EXPECT_EQ(scan.entries[0].info.name, "Field 7");
    EXPECT_EQ(scan.entries[1].info.name, "Field B");
    EXPECT_EQ(scan.entries[1].status, 2); // a copy holds no results: not settled until it runs
    EXPECT_EQ(scan.entries[1].executed, "");
    std::vector<std::string> lines;
    ReadTextLines(newDir + "/ipnames.dat", lines);
    EXPECT_EQ(lines[0], e.project + "/Field B/cntrl.dat");
    EXPECT_EQ(lines[2], e.project + "/Meteorology/Example.met");
    EXPECT_EQ(lines[7], e.project + "/Analysis/Field B.ana");
    EXPECT_EQ(records.masterp.nhor, 3); // the records describe the new scenario

    EXPECT_FALSE(CreateScenario(e.project, "field b", startup.path(), false, newDir, message, records));
    EXPECT_EQ(message, "New Scenario Directory : field b already exists.  Please choose another...");

    // Save As from the open scenario, with a long description.
    e.root.write("Proj/Field 7/run.TMP", "temp");
    const std::string longText(120, 'd');
    ASSERT_TRUE(SaveScenarioAs(e.project, e.scenario, "Field C", longText, newDir, records).ok);
    EXPECT_EQ(std::strlen(records.masters.scenarioDescription), 90u);
    EXPECT_TRUE(fs::exists(e.project + "/Field C/qvzzzz.002"));
    EXPECT_FALSE(fs::exists(e.project + "/Field C/run.TMP"));
    const ScenarioCopyResult again = SaveScenarioAs(e.project, e.scenario, "Field C", "x", newDir, records);
    EXPECT_FALSE(again.ok);
    EXPECT_TRUE(again.exists);

    // A scenario copied from the open one drops its temporary files.
    ASSERT_TRUE(CreateScenario(e.project, "Field D", e.scenario, true, newDir, message, records));
    EXPECT_FALSE(fs::exists(e.project + "/Field D/run.TMP"));
}

// Every way of making a scenario by a copy, on a disk that fills during the
// copy: the copy that is not whole is removed, the message names the file
// and the reason, and the open scenario's records are not touched. A folder
// that cannot be made is told as such, never as one that "already exists".
TEST(ScenarioNew, ACopyCutShortByAFullDiskIsRemovedAndTold)
{
    SmallFs fs("2m");
    if (!fs.Mounted())
        GTEST_SKIP() << fs.Why();
    ExampleProject e(fs.path());
    TempDir startup;
    std::string message;
    ASSERT_TRUE(example::WriteScenario(startup.path(), "/install", "data", "Default", message)) << message;
    ASSERT_TRUE(example::WriteWeather(startup.path(), message)) << message;
    const std::string other = fs.file("Other");
    ASSERT_TRUE(MakeDirectory(other).ok);
    ScenarioRecords records; // the open scenario's
    std::strcpy(records.masters.scenarioDescription, "the open one");
    std::string newDir;
    ProjectPaths paths;
    const struct {
        const char* what;
        std::function<bool()> make; // true when the call reports success
        std::string copy;           // the folder that must not be left
        bool madeAnyway;            // a new project is made without its example
    } cases[] = {
        {"new scenario", [&] { return CreateScenario(e.project, "Field B", e.scenario, true, newDir, message, records); },
         e.project + "/Field B", false},
        {"save as",
         [&] {
             const ScenarioCopyResult r = SaveScenarioAs(e.project, e.scenario, "Field C", "d", newDir, records);
             EXPECT_FALSE(r.exists);
             message = r.error;
             return r.ok;
         },
         e.project + "/Field C", false},
        {"scenario of another project",
         [&] {
             const ScenarioImportResult r = CopyScenarioFromProject(e.scenario, other);
             message = r.message;
             return r.ok;
         },
         other + "/Field 7", false},
        {"example project", [&] { return CreateNewProject(fs.path(), "P2", "d", true, startup.path(), paths, message); },
         fs.file("P2/New Scenario"), true},
    };
    fs.Fill(32 * 1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        message.clear();
        EXPECT_EQ(c.make(), c.madeAnyway);
        // Refused up front (a file larger than the space left) or cut.
        EXPECT_TRUE(message.find(": cannot copy ") != std::string::npos ||
                    message.find(": not copied, as the file is larger than the free space") != std::string::npos)
            << message;
        EXPECT_EQ(message.find("already exists"), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(c.copy));
        EXPECT_STREQ(records.masters.scenarioDescription, "the open one");
    }
    EXPECT_EQ(paths.scenarioDir, "");

    fs.Free();
    ASSERT_TRUE(fs.SetReadOnly(true));
    EXPECT_FALSE(CreateScenario(e.project, "Field R", e.scenario, true, newDir, message, records));
    ASSERT_TRUE(fs.SetReadOnly(false));
    // The copy is made in a hidden folder first, which could not be made.
    EXPECT_EQ(message, "The scenario could not be copied to " + e.project + "/Field R:\n" + e.project +
                           "/.scenariocopy.XXXXXX: Read-only file system");
}

TEST(ScenarioNew, ExampleProjectFromTheStartupFolder)
{
    TempDir startup, root;
    std::string message;
    ASSERT_TRUE(example::WriteScenario(startup.path(), "/install", "data", "Default", message)) << message;
    ASSERT_TRUE(example::WriteWeather(startup.path(), message)) << message;
    ProjectPaths paths;
    ASSERT_TRUE(CreateNewProject(root.path(), "NIVOR2-Project", "d", true, startup.path(), paths, message));
    EXPECT_TRUE(fs::exists(paths.metDir + "/Example.met"));
    EXPECT_TRUE(fs::exists(paths.metDir + "/Example.brk"));
    EXPECT_TRUE(fs::exists(paths.metDir + "/Example.sno"));
    const ScenarioScanResult scan = ScanScenarioFolders(paths.projectDir);
    ASSERT_EQ(scan.entries.size(), 1u);
    EXPECT_EQ(scan.entries[0].info.name, "New Scenario");
    EXPECT_FALSE(NeedsLegacyImport(paths.scenarioDir));
}
