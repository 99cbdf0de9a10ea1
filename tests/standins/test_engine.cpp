// The stand-in engine run as the workbench runs it: a child process in a
// scenario folder, its output collected from a pipe.

#include "shared/cmastero.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/process.h"
#include "shared/programs.h"
#include "standins/engine/model.h"
#include "tempdir.h"
#include "tests/standins/scenariofixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each name stands for two files: the engine's .OUT in the scenario folder and the .hdr in
// data/Headers that goes before it. A name added here needs both.
const char* const kOutputs[15] = {"avg6in", "nuptak", "nutri",  "pest1",  "pestp",
                                  "pest2",  "pest3",  "plant0", "plant1", "plant2",
                                  "plant3", "plant4", "plant5", "plprod", "profile"};

nivor::RunResult RunEngine(const std::string& dir) { return RunStandinEngine(dir); }

std::string Read(const std::string& path)
{
    std::string bytes;
    // The lookup ignores case, so tests may spell a name differently from the file on disk. The
    // result of the read is not reported; a test that needs content asserts that the text is not
    // empty.
    nivor::ReadFileBytes(nivor::FindPathNoCase(path), bytes);
    return bytes;
}

// Everything not set here stays zero, so by default a run neither reads nor writes STATE.BIN.
CMastero Control(int readState = 0, int writeState = 0)
{
    CMastero o{};
    o.breakthroughNode = 1;
    o.readStateBin = readState;
    o.writeStateBin = writeState;
    return o;
}

// A complete folder, ready to run once constructed. Tests that need a defect change the files
// afterwards, before they start the engine.
struct Scenario {
    TempDir dir;
    explicit Scenario(const FixtureOptions& o = {}, const CMastero& c = Control())
    {
        WriteScenarioInputs(dir.path(), o);
        WriteControlFile(dir.path(), c);
    }
    std::string path(const std::string& name) const { return dir.file(name); }
};

} // namespace

TEST(StandinEngine, RunsTheScenarioAndWritesEveryOutputAsAPlotFileBody)
{
    // The heavy rain is put on the last day because the progress file is read after the run, when
    // it shows that day and its flag.
    Scenario s({.days = 45, .heavyRainDay = 45});
    const nivor::RunResult r = RunEngine(s.dir.path());
    ASSERT_TRUE(r.ok()) << r.output;
    EXPECT_EQ(r.status.code, 0) << r.output;
    EXPECT_NE(r.output.find("normal end"), std::string::npos);
    EXPECT_NE(r.output.find('\t'), std::string::npos);

    // Last progress: day 45 = 14 February 1990, the heavy rain's water flag.
    EXPECT_EQ(Read(s.path("ZUVIZAV.OUT")), "45 2 14 1990 2\n");

    const std::string headers = std::string(NIVOR_SOURCE_DIR) + "/data/Headers/";
    for (const char* name : kOutputs) {
        SCOPED_TRACE(name);
        const std::string out = Read(s.path(std::string(name) + ".OUT"));
        ASSERT_FALSE(out.empty());
        // The header and the engine's output are checked as one file, since neither is a complete
        // plot file alone. The header supplies the identification, counts and labels, the output
        // the start value and rows.
        const std::string hdr = Read(headers + name + ".hdr");
        ASSERT_FALSE(hdr.empty());
        int rows = 0;
        EXPECT_EQ(CheckPlotFile(hdr + out, &rows), "");
        // The profile has one row per layer for each day, the other outputs one row per day.
        EXPECT_EQ(rows, std::string(name) == "profile" ? 45 * nivor::standin::kLayers : 45);
    }
    // The x column counts days from January 1 of the begin year.
    const std::string nutri = Read(s.path("nutri.OUT"));
    // The first line is the start value, the begin year, and the first row then has x = 1 for 1
    // January.
    EXPECT_EQ(nutri.substr(0, 7), "1990\n1 ");
    // The default control record does not ask for the state to be saved.
    EXPECT_FALSE(nivor::PathExists(s.path("STATE.BIN")));
}

TEST(StandinEngine, OutputsFollowTheWeatherAndAreDeterministic)
{
    // a and b have equal inputs in two folders. wetter changes the rain in the weather file
    // itself, while modified leaves that file as it is and changes only the monthly row in
    // ipnames.dat.
    Scenario a, b, wetter({.rainScale = 3.0f}), modified({.rainPercent = 300});
    for (Scenario* s : {&a, &b, &wetter, &modified})
        ASSERT_TRUE(RunEngine(s->dir.path()).ok());
    EXPECT_EQ(Read(a.path("nutri.OUT")), Read(b.path("nutri.OUT")));
    EXPECT_EQ(Read(a.path("profile.OUT")), Read(b.path("profile.OUT")));
    EXPECT_NE(Read(a.path("avg6in.OUT")), Read(wetter.path("avg6in.OUT")));
    // The monthly modifiers reach the rain too.
    EXPECT_NE(Read(a.path("avg6in.OUT")), Read(modified.path("avg6in.OUT")));
}

TEST(StandinEngine, HourlyWeatherIsSummedToDays)
{
    Scenario s({.days = 10, .hourly = true});
    const nivor::RunResult r = RunEngine(s.dir.path());
    ASSERT_TRUE(r.ok()) << r.output;
    // The 240 hourly rows must count as ten days, so the last progress is day 10, 10 January.
    EXPECT_EQ(Read(s.path("ZUVIZAV.OUT")), "10 1 10 1990 0\n");
}

TEST(StandinEngine, SavesAndRestartsFromTheSystemState)
{
    Scenario first({.days = 20}, Control(0, 1));
    ASSERT_TRUE(RunEngine(first.dir.path()).ok());
    const std::string state = Read(first.path("STATE.BIN"));
    // The state file has to begin with this mark; rfind with position 0 looks nowhere else.
    ASSERT_EQ(state.rfind("NIVOR2-STATE 1\n", 0), 0u);

    // The weather and the period are the same as in the first scenario, so a difference in the
    // outputs comes from the state the run starts with.
    Scenario again({.days = 20}, Control(1, 0));
    first.dir.write("unused", "");
    again.dir.write("STATE.BIN", state);
    const nivor::RunResult r = RunEngine(again.dir.path());
    ASSERT_TRUE(r.ok()) << r.output;
    EXPECT_NE(r.output.find("restarting from STATE.BIN"), std::string::npos);
    EXPECT_NE(Read(first.path("avg6in.OUT")), Read(again.path("avg6in.OUT")));
}

TEST(StandinEngine, FindsItsInputsWhateverTheCase)
{
    Scenario s({.days = 5});
    // ipnames.dat lists this file as cntrl.dat, the fixture wrote CNTRL.DAT, and the run now has
    // to find Cntrl.Dat.
    ASSERT_TRUE(nivor::RenameFile(s.path("CNTRL.DAT"), s.path("cntrl.dat.x")).ok);
    ASSERT_TRUE(nivor::RenameFile(s.path("cntrl.dat.x"), s.path("Cntrl.Dat")).ok);
    ASSERT_TRUE(nivor::RenameFile(s.path("ipnames.dat"), s.path("IPNAMES.DAT")).ok);
    const nivor::RunResult r = RunEngine(s.dir.path());
    EXPECT_TRUE(r.ok()) << r.output;
}

// Each refusal: exit code 2, a message naming the file, no outputs.
TEST(StandinEngine, RefusesMissingOrMalformedInput)
{
    struct Case {
        const char* what;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*spoil)(const Scenario&);
        const char* message;
    };
    // Each case spoils one thing in an otherwise complete folder. The text for QVINIT.DAT is given
    // with its length of 4 because the string would otherwise end at the zero byte.
    const Case cases[] = {
        {"no ipnames.dat", [](const Scenario& s) { EXPECT_TRUE(nivor::DeleteOneFile(s.path("ipnames.dat")).ok); },
         "ipnames.dat: not found"},
        {"period with five numbers",
         [](const Scenario& s) {
             // The first match is the begin date at the start of the period line. Dropping its day
             // leaves five numbers where six are expected.
             std::string t = Read(s.path("ipnames.dat"));
             t.replace(t.find("1  1  1990"), 10, "1  1990");
             s.dir.write("ipnames.dat", t);
         },
         "ipnames.dat:9:"},
        {"no control file", [](const Scenario& s) { EXPECT_TRUE(nivor::DeleteOneFile(s.path("CNTRL.DAT")).ok); },
         "CNTRL.DAT: not found"},
        {"control file without a key",
         [](const Scenario& s) { s.dir.write("CNTRL.DAT", "NIVOR2-CNTRL 1\nnScalarOut 0\n"); },
         "CNTRL.DAT: \"scalarOutCodes\" is missing"},
        {"empty NIVOR.DAT", [](const Scenario& s) { s.dir.write("NIVOR.DAT", "  \n"); },
         "NIVOR.DAT: the file is empty"},
        {"binary QVINIT.DAT",
         [](const Scenario& s) { s.dir.write("QVINIT.DAT", std::string("1\0 2", 4)); },
         "QVINIT.DAT: not a text file"},
        {"no weather file", [](const Scenario& s) { EXPECT_TRUE(nivor::DeleteOneFile(s.path("met/field.met")).ok); },
         "ipnames.dat:3: weather file"},
        {"weather line with a word",
         [](const Scenario& s) {
             std::string t = Read(s.path("met/field.met"));
             t.replace(t.find("   180   "), 9, "   fast  ");
             s.dir.write("met/field.met", t);
         },
         "field.met:5: a value is not a number"},
        {"no snowpack file", [](const Scenario& s) { EXPECT_TRUE(nivor::DeleteOneFile(s.path("met/field.sno")).ok); },
         "ipnames.dat:7: snowpack file"},
        {"storm header out of range",
         [](const Scenario& s) { s.dir.write("met/field.brk", "= b\n1\n90 400 1 0 0.1\n0 10\n"); },
         "field.brk:3: expecting a storm header"},
        {"restart without a saved state",
         [](const Scenario& s) { WriteControlFile(s.dir.path(), Control(1, 0)); },
         "STATE.BIN: not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps one case's damage and outputs out of the next.
        Scenario s({.days = 10});
        c.spoil(s);
        const nivor::RunResult r = RunEngine(s.dir.path());
        // Without a started process the exit status checked below would mean nothing, so this one
        // ends the test.
        ASSERT_TRUE(r.started);
        EXPECT_TRUE(r.status.exited);
        EXPECT_EQ(r.status.code, 2);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        EXPECT_FALSE(nivor::PathExists(s.path("nutri.OUT")));
    }
}

TEST(StandinEngine, RefusesWeatherThatDoesNotCoverThePeriod)
{
    Scenario s({.days = 10, .weatherDays = 8});
    const nivor::RunResult r = RunEngine(s.dir.path());
    EXPECT_EQ(r.status.code, 2);
    // Eight days of weather end on 8 January, so the ninth is the first day missing; the message
    // puts the month first.
    EXPECT_NE(r.output.find("no weather for 1/9/1990"), std::string::npos) << r.output;
}

// Also: the outputs of an earlier run are gone while this one simulates,
// so a run stopped part way leaves none of them behind as its own.
TEST(StandinEngine, DaySettingSlowsTheRun)
{
    Scenario s({.days = 6});
    // These stand for files left by an earlier run; the checks below need them to be gone while
    // the engine is still at work.
    for (const char* stale : {"nutri.OUT", "profile.OUT", "LAYER.PLT", "NIVOR.OUT", "OVERVIEW.OUT", "COMP2EXP.OUT"})
        s.dir.write(stale, "an earlier run\n");
    // The child takes its environment when it starts, so the setting is made before Start. It is
    // removed right after, so that engines started later in this process run at full speed.
    setenv("NIVOR_STANDIN_DAY_MS", "100", 1);
    nivor::ProcessSpec spec;
    spec.program = std::string(NIVOR_BIN_DIR) + "/DIRIRirudazu";
    spec.workDir = s.dir.path();
    spec.out = nivor::StreamTarget::Null;
    nivor::Process p;
    ASSERT_TRUE(p.Start(spec)) << p.Error();
    unsetenv("NIVOR_STANDIN_DAY_MS");
    EXPECT_FALSE(p.Wait(200));  // six days take at least 600 ms
    // The progress file shows that the simulation has begun, by which time the old outputs must be
    // gone. The loop also ends if the engine exits, so it cannot wait for ever.
    while (p.IsRunning() && !nivor::PathExists(s.path("ZUVIZAV.OUT")))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // An engine that has already finished would prove nothing about the state during a run.
    ASSERT_TRUE(p.IsRunning());
    for (const char* stale : {"nutri.OUT", "profile.OUT", "LAYER.PLT", "NIVOR.OUT", "OVERVIEW.OUT", "COMP2EXP.OUT"})
        EXPECT_FALSE(nivor::PathExists(s.path(stale))) << stale;
    EXPECT_TRUE(p.Wait(10000));
    // Slowing the run must not change its end: all six days are simulated.
    EXPECT_EQ(Read(s.path("ZUVIZAV.OUT")), "6 1 6 1990 0\n");
}

// The stand-ins the build put in the executable directory carry their mark
// where the workbench and the build look for it; the run wrappers are ours,
// real programs, and carry none.
TEST(StandInMark, TheBuiltStandInsCarryIt)
{
    // The names found are relative to the executable directory, so the programs in its pest folder
    // are listed with that prefix.
    const std::vector<std::string> found = nivor::StandInPrograms(NIVOR_BIN_DIR);
    for (const char* name : {"libscrivo.so", "DIRIRirudazu", "pest/pest", "pest/par2par", "pest/jactest"})
        EXPECT_NE(std::find(found.begin(), found.end(), name), found.end()) << name;
    for (const char* name : {"NIVOR2_PEST_RUN", "NIVOR2_PROJPEST_RUN", "poolinit"})
        EXPECT_EQ(std::find(found.begin(), found.end(), name), found.end()) << name;
}
