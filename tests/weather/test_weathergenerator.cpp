// The weather generator run: its work files, the copies into the
// meteorology folder, and what happens when the generator cannot be
// started, fails, crashes or leaves unreadable files (nothing in the
// meteorology folder changes, no work file is left). Mostly with a
// scripted runner; the stand-in generator runs end to end at the end.

#include "weather/weathergenerator.h"

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "weather/brkfile.h"
#include "weather/metfile.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>

using namespace nivor;

namespace {

const std::string kInpDefaults = "1\r\n5550\r\n0\r\n1 0 0 0 0 0 0\r\n1990\r\n1\r\n";

// The read result is dropped, so a file that cannot be read shows up where the caller compares the
// text.
std::string Bytes(const std::string& path)
{
    std::string b;
    ReadFileBytes(path, b);
    return b;
}

// Two days of 1990 that the daily reader accepts. The rain in the last column is 0 on day 1 and
// 2.54 on day 2, which agrees with the storm in ValidBrk: 0.100 * 25.4 = 2.54.
std::string ValidMet()
{
    return "=\r\n    1990 1 1    1990 1 2   0\r\n=\r\n   1   1990   1   10   100   8   0   60   16    0\r\n"
           "   2   1990   2   11   100   8   0   60   16    2.54\r\n";
}

// One storm on day 2 of 1990, with depth and time in pairs: depth 0.000 at 600 and 0.100 at 660,
// the last depth equal to the storm's total.
std::string ValidBrk() { return "=\r\n1\r\n 1990 2 2 0 0.100\r\n 0.000 600 0.100 660\r\n"; }

// Gives each test two fresh folders, one for the generator's work files and one for the user's
// weather, and a filled-in job. Tests change single job fields, run the generator through a
// scripted or real runner, and then use the two Expect helpers to compare both folders with their
// state before the run.
class WeatherGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Compared as text by the tests with a scripted runner; tests that start a real program
        // replace it first.
        m_job.exeDir = "/opt/nivor/bin";
        m_job.workDir = m_scenario.path();
        m_job.metDir = m_met.path();
        m_job.databaseDir = std::string(NIVOR_SOURCE_DIR) + "/data";
        m_job.baseName = "NIVOR2MetData";
        m_job.stateCode = 41;
        m_job.stationId = 428;
        m_job.beginYear = "1990";
        m_job.years = "1";
        // A weather set the user made before: must survive every failure.
        m_met.write("NIVOR2MetData.MET", "old weather");
        m_met.write("NIVOR2MetData.BRK", "old storms");
    }

    // A runner that plays the generator: records what it was given, writes
    // `files` into the work folder and ends as told.
    GeneratorRunner Playing(std::vector<std::pair<std::string, std::string>> files, bool started = true,
                            int code = 0, int signal = 0, std::string said = "")
    {
        // The arguments are copied into the lambda because the runner is called after Playing has
        // returned, in some tests from a table of cases. The fixture itself is held by pointer, so
        // a runner must not outlive its test.
        return [=, this](const ProcessSpec& spec) {
            ++m_runs;
            m_spec = spec;
            // The work files have to be read during the run: RunWeatherGenerator removes them
            // before it returns, so a test could not look at them afterwards.
            m_inp = Bytes(JoinPath(spec.workDir, "zep90.inp"));
            m_usr = Bytes(JoinPath(spec.workDir, "zep90.usr"));
            RunResult r;
            r.started = started;
            // A program that never started writes no files and has no exit status, so this returns
            // before both.
            if (!started) {
                r.message = spec.program + ": No such file or directory";
                return r;
            }
            for (const auto& [name, bytes] : files)
                WriteFileAtomic(JoinPath(spec.workDir, name), bytes);
            // An ending by signal and a normal exit exclude each other: signal 11 gives exited =
            // false, whatever the code is.
            r.status.exited = signal == 0;
            r.status.code = code;
            r.status.signal = signal;
            r.message = DescribeExit(spec.program, r.status);
            r.output = said;
            return r;
        };
    }

    // SetUp writes a .MET and a .BRK but no .SNO, so a .SNO here could come only from copying the
    // outputs of a failed run.
    void ExpectMetFolderUntouched()
    {
        EXPECT_EQ(m_met.read("NIVOR2MetData.MET"), "old weather");
        EXPECT_EQ(m_met.read("NIVOR2MetData.BRK"), "old storms");
        EXPECT_FALSE(PathExists(m_met.file("NIVOR2MetData.SNO")));
    }
    // The test must have written Scenario.qvp first. Comparing the whole listing checks two
    // things: no work file is left, and the cleanup did not take the user's own file with it.
    void ExpectWorkFolderClean()
    {
        EXPECT_EQ(FindFilesToList(m_scenario.path(), "*", FindKind::Files), std::vector<std::string>{"Scenario.qvp"});
    }

    TempDir m_scenario, m_met;
    WeatherGeneratorJob m_job;
    // Counts calls of the scripted runner, so that 0 proves the generator was not started.
    int m_runs = 0;
    ProcessSpec m_spec;
    std::string m_inp, m_usr;
};

} // namespace

TEST(WeatherGeneratorFiles, InpHoldsStateStationAndTheTextsAsTyped)
{
    EXPECT_EQ(FormatZep90Inp(1, 5550, "1990", "1"), kInpDefaults);
    EXPECT_EQ(FormatZep90Inp(41, 428, "", "12"), "41\r\n428\r\n0\r\n1 0 0 0 0 0 0\r\n\r\n12\r\n");
}

TEST(WeatherGeneratorFiles, StateCodesFollowTheListExceptTheTerritories)
{
    // Up to index 50 the code is index + 1 in these cases, for example 40 gives 41; the last two
    // entries, 66 and 91, break that rule and so need their own check.
    const struct {
        int index;
        const char* name;
        int code;
    } cases[] = {{0, "Alabama", 1},       {40, "Texas", 41},        {48, "Washington DC", 49},
                 {50, "Hawaii", 51},      {51, "Puerto Rico", 66},  {52, "Pacific Islands", 91}};
    ASSERT_EQ(GeneratorStates().size(), 53u);
    for (const auto& c : cases) {
        EXPECT_STREQ(GeneratorStates()[c.index].name, c.name);
        EXPECT_EQ(GeneratorStateCode(c.index), c.code) << c.name;
    }
    // With 53 entries the valid indexes are 0 to 52; one step outside on either side gives 0.
    EXPECT_EQ(GeneratorStateCode(-1), 0);
    EXPECT_EQ(GeneratorStateCode(53), 0);
}

TEST(WeatherGeneratorFiles, UsrNamesTheStationDataFolder)
{
    const std::string twelve = "-99.9 -99.9 -99.9 -99.9 -99.9 -99.9 -99.9 -99.9 -99.9 -99.9 -99.9 -99.9\r\n";
    // The folder stands in quotes on the first line, followed by three single values and four
    // lines of twelve.
    EXPECT_EQ(FormatZep90Usr("/db/Meteorology"),
              "\"/db/Meteorology\"\r\n-99.9\r\n-99.9\r\n-99.9\r\n" + twelve + twelve + twelve + twelve);
    EXPECT_EQ(GeneratorWaitText("Base"),
              "\nPLEASE WAIT\n\n3 new NIVOR98 files are being generated:\n\nBase.BRK\nBase.met\nBase.sno");
}

TEST_F(WeatherGeneratorTest, OutputsBecomeTheBaseNameFilesAndWorkFilesGo)
{
    m_scenario.write("Scenario.qvp", "x");
    std::string message;
    // The snow file is written as nivor.sno in lower case, so the output must be found whatever
    // its case, and it still arrives as .SNO. ZEP90.FIL is not copied but has to be cleaned up
    // too.
    ASSERT_TRUE(RunWeatherGenerator(m_job,
                                    Playing({{"NIVOR.MET", ValidMet()}, {"NIVOR.BRK", ValidBrk()},
                                             {"nivor.sno", "snow"}, {"ZEP90.FIL", "listing"}}),
                                    message))
        << message;
    EXPECT_EQ(m_spec.program, "/opt/nivor/bin/zephraqv");
    EXPECT_TRUE(m_spec.args.empty());
    EXPECT_EQ(m_spec.workDir, m_scenario.path());
    EXPECT_EQ(m_inp, "41\r\n428\r\n0\r\n1 0 0 0 0 0 0\r\n1990\r\n1\r\n");
    EXPECT_EQ(m_usr.substr(0, m_usr.find("\r\n")), "\"" + std::string(NIVOR_SOURCE_DIR) + "/data/Meteorology\"");
    EXPECT_EQ(m_met.read("NIVOR2MetData.MET"), ValidMet());
    EXPECT_EQ(m_met.read("NIVOR2MetData.BRK"), ValidBrk());
    EXPECT_EQ(m_met.read("NIVOR2MetData.SNO"), "snow");
    ExpectWorkFolderClean();
}

// Whatever goes wrong, the user's weather files stay as they were, and
// outputs a previous run left behind are never taken for this run's.
TEST_F(WeatherGeneratorTest, AFailedRunChangesNoMeteorologyFile)
{
    // The order matters: the cases below pick all[0], all[1] and all[2] to replace or leave out
    // one output at a time.
    const std::vector<std::pair<std::string, std::string>> all = {
        {"NIVOR.MET", ValidMet()}, {"NIVOR.BRK", ValidBrk()}, {"NIVOR.SNO", "snow"}};
    // The exit code and crash cases write three good outputs and must still fail, so complete
    // files do not outweigh a bad ending. The two unreadable files break on their third and fourth
    // lines, which is where the :3: and :4: in the messages come from.
    const struct {
        const char* what;
        GeneratorRunner runner;
        const char* message;
    } cases[] = {
        {"not started", Playing({}, false), "Could not start ZEPHRA90 !!!!!\n/opt/nivor/bin/zephraqv: No such file"},
        {"exit code", Playing(all, true, 2, 0, "zep90.inp:5: begin year"),
         "ZEPHRA90 failed; no meteorology files were changed.\n\"/opt/nivor/bin/zephraqv\" ended with exit code 2\n\n"
         "zep90.inp:5: begin year"},
        {"crash", Playing(all, true, 0, 11), "ZEPHRA90 failed; no meteorology files were changed.\n"
                                             "\"/opt/nivor/bin/zephraqv\" was ended by signal 11"},
        {"no snow file", Playing({all[0], all[1]}), "ZEPHRA90 did not write NIVOR.SNO; no meteorology files were"},
        {"no outputs", Playing({}), "ZEPHRA90 did not write NIVOR.BRK, NIVOR.MET, NIVOR.SNO;"},
        {"bad weather", Playing({{"NIVOR.MET", "=\r\n    1990 1 1    1990 1 1   0\r\n   1   1990   x\r\n"}, all[1], all[2]}),
         "ZEPHRA90 wrote a file that cannot be read; no meteorology files were changed.\nNIVOR.MET:3:"},
        {"bad storms", Playing({all[0], {"NIVOR.BRK", "=\r\n1\r\n 1990 2 2 0 0.1\r\n 0.0 x\r\n"}, all[2]}),
         "ZEPHRA90 wrote a file that cannot be read; no meteorology files were changed.\nNIVOR.BRK:4:"},
    };
    for (const auto& c : cases) {
        // Left by an earlier run that was never cleaned up.
        m_scenario.write("Scenario.qvp", "x");
        // These stale outputs would pass the readers. If they were not removed before the start,
        // the cases that write no snow file or nothing at all would succeed with old data.
        m_scenario.write("NIVOR.MET", ValidMet());
        m_scenario.write("NIVOR.BRK", ValidBrk());
        m_scenario.write("NIVOR.SNO", "stale snow");
        m_scenario.write("ZEP90.INP", "stale");
        std::string message;
        EXPECT_FALSE(RunWeatherGenerator(m_job, c.runner, message)) << c.what;
        // rfind with position 0 tests for a prefix, so a table entry may stop before the part of
        // the message that varies.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << c.what << ": " << message;
        // The weather files are not written again between cases, so damage done by one case would
        // show in the following ones as well.
        ExpectMetFolderUntouched();
        ExpectWorkFolderClean();
    }
}

TEST_F(WeatherGeneratorTest, AWorkFileThatCannotBeWrittenStopsBeforeTheStart)
{
    // This folder does not exist, so writing zep90.inp fails, and the message has to name that
    // path.
    m_job.workDir = m_scenario.file("gone");
    std::string message;
    EXPECT_FALSE(RunWeatherGenerator(m_job, Playing({}), message));
    EXPECT_EQ(m_runs, 0);
    EXPECT_EQ(message.rfind("Could not write the weather generator's work file, so ZEPHRA90 was not started:\n" +
                                m_scenario.file("gone/zep90.inp"),
                            0),
              0u)
        << message;
    ExpectMetFolderUntouched();
}

// The stand-in generator, from the executable directory, with the database's stations.
TEST_F(WeatherGeneratorTest, TheStandInWritesFilesTheReadersAccept)
{
    m_scenario.write("Scenario.qvp", "x");
    m_job.exeDir = NIVOR_BIN_DIR;
    m_job.beginYear = "1996";
    m_job.years = "2";
    const GeneratorRunner run = [](const ProcessSpec& spec) { return RunAndWait(spec, 60000); };
    std::string message;
    ASSERT_TRUE(RunWeatherGenerator(m_job, run, message)) << message;
    ExpectWorkFolderClean();

    MetFileData met;
    ASSERT_TRUE(ReadMetFile(m_met.file("NIVOR2MetData.MET"), MetKind::Daily, met).ok);
    // 1996 is a leap year: 366 + 365 = 731 records for the two years.
    EXPECT_EQ(met.RecordCount(), 366 + 365);
    EXPECT_EQ(met.record1.beginYear, 1996);
    EXPECT_EQ(met.record1.endYear, 1997);
    EXPECT_EQ(met.record1.endMonth, 12);
    EXPECT_EQ(met.record1.endDay, 31);
    EXPECT_TRUE(DateMismatchMessages(met).empty());
    std::vector<BrkPointStorms> storms;
    ASSERT_TRUE(ReadBrkFile(m_met.file("NIVOR2MetData.BRK"), storms).ok);
    ASSERT_FALSE(storms.empty());
    // Every storm is the rain of its day in the daily file.
    std::map<std::pair<int, int>, float> rain;
    // The day counts within its year, so the key needs the year too; otherwise day 10 of 1997
    // would overwrite day 10 of 1996.
    for (const DailyMetRecord& d : met.daily)
        rain[{d.year, d.day}] = d.rain;
    for (const BrkPointStorms& s : storms) {
        // Checked before the lookup, since operator[] on a map would insert a missing day with
        // rain 0.
        ASSERT_TRUE(rain.count({s.year, s.day}));
        // Storm depths are in inches and daily rain in millimetres, hence 25.4. The tolerance
        // allows for depths rounded when written as text.
        EXPECT_NEAR(rain[std::make_pair(s.year, s.day)], s.totalDepth * 25.4f, 0.01f);
        EXPECT_EQ(s.pairs.front(), 0.0f);
        // Pairs are stored flat as depth, time, depth, time, so the last depth is the element
        // before the last one.
        EXPECT_FLOAT_EQ(s.pairs[s.pairs.size() - 2], s.totalDepth);
    }
    EXPECT_NE(m_met.read("NIVOR2MetData.SNO").find("= temperature below which precipitation falls as snow"),
              std::string::npos);

    // The same station and begin year give the same weather; another begin year other weather.
    const std::string first = m_met.read("NIVOR2MetData.MET");
    ASSERT_TRUE(RunWeatherGenerator(m_job, run, message)) << message;
    EXPECT_EQ(m_met.read("NIVOR2MetData.MET"), first);
    m_job.beginYear = "1997";
    m_job.years = "1";
    ASSERT_TRUE(RunWeatherGenerator(m_job, run, message)) << message;
    // Compares 400 characters from offset 600 on, beyond the file's opening lines. substr throws
    // if the file is shorter than 600 characters.
    EXPECT_NE(m_met.read("NIVOR2MetData.MET").substr(600, 400), first.substr(600, 400));
}

TEST_F(WeatherGeneratorTest, TheStandInRefusesBadInputWithFileAndLine)
{
    m_scenario.write("Scenario.qvp", "x");
    m_job.exeDir = NIVOR_BIN_DIR;
    const GeneratorRunner run = [](const ProcessSpec& spec) { return RunAndWait(spec, 60000); };
    const struct {
        const char* beginYear;
        const char* years;
        int station;
        const char* said;
    } cases[] = {
        {"1990", "", 428, "zep90.inp:6: number of years (1 to 200): expected a number"},
        {"1990", "0", 428, "zep90.inp:6: number of years (1 to 200): the number \"0\" is out of range"},
        {"", "1", 428, "zep90.inp:5: begin year (1 to 9999): expected a number"},
        {"1990", "1", 9999, "zepparam.dat: no station 9999 in state 41"},
    };
    for (const auto& c : cases) {
        // All three fields are set for each case, so nothing carries over from the one before.
        m_job.beginYear = c.beginYear;
        m_job.years = c.years;
        m_job.stationId = c.station;
        std::string message;
        EXPECT_FALSE(RunWeatherGenerator(m_job, run, message));
        EXPECT_NE(message.find("ended with exit code 2"), std::string::npos) << message;
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
        ExpectMetFolderUntouched();
        ExpectWorkFolderClean();
    }
}

// A generator that dies after writing half its files.
TEST_F(WeatherGeneratorTest, ACrashingGeneratorLeavesNothingBehind)
{
    m_scenario.write("Scenario.qvp", "x");
    // The script gets a folder of its own; in the work folder it would itself count as a leftover
    // file.
    TempDir bin;
    const std::string script = bin.write("zephraqv", "#!/bin/sh\necho partial > NIVOR.MET\necho listing > ZEP90.FIL\n"
                                                     "kill -KILL $$\n");
    // The script is started like a program, so it needs execute permission.
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    m_job.exeDir = bin.path();
    std::string message;
    // The real RunAndWait is used here, so the signal comes from an actual process: the shell
    // kills itself with KILL, which is signal 9.
    EXPECT_FALSE(RunWeatherGenerator(m_job, [](const ProcessSpec& spec) { return RunAndWait(spec, 60000); }, message));
    EXPECT_NE(message.find("was ended by signal 9"), std::string::npos) << message;
    ExpectMetFolderUntouched();
    ExpectWorkFolderClean();
}
