// Day count, progress file, status text, plot files from outputs, run stamp.

#include "runs/enginerunstatus.h"
#include "runs/plotfromoutput.h"
#include "runs/scenariorunstamp.h"

#include "shared/fileio.h"
#include "shared/fileops.h"
#include "immutablefile.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

using namespace nivor;

namespace {

std::string Ipnames(const std::string& period)
{
    std::string t;
    for (int i = 0; i < 8; ++i)
        t += "C:\\x\\file.dat\r\n";
    return t + period + "\r\n0  0\r\n";
}

// Sets the access and the modification time alike. The ASSERT leaves only this helper when it
// fails, so the calling test is marked failed but runs on.
void SetTime(const std::string& path, time_t t)
{
    utimbuf b{t, t};
    ASSERT_EQ(utime(path.c_str(), &b), 0) << path;
}

} // namespace

TEST(CountSimulationDays, ReadsTheSixIntegersAfterEightLines)
{
    TempDir dir;
    const struct {
        std::string text;
        // Both end days count, and dates read day, month, year. 5 Jan 1990 to 3 Dec 1995 is 1826
        // days to 5 Jan 1995 plus 332 more, 2158 apart, hence 2159. A period that cannot be read
        // gives -1.
        int days;
        // Only a part of the message, looked up with find, so the text before ":9:" need not be
        // spelled out.
        const char* error;
    } cases[] = {
        {Ipnames("5  1  1990  3  12  1995"), 2159, ""},
        {Ipnames("1  1  2000  1  1  2000"), 1, ""},
        {Ipnames("1  1  1999  1  1  2000"), 366, ""},
        {Ipnames("1  1  1999\r\n1  1  2000"), 366, ""},  // numbers may run on
        {Ipnames("1  1  1999"), -1, ":9: the begin and end date (six integers) are missing"},
        {Ipnames("1  1  -5  1  1  2000"), -1, "Invalid year in Julain Date."},
        {Ipnames("1  Jan  1999  1  1  2000"), -1, ":9: \"Jan\" is not an integer"},
        {Ipnames("1  1  1999  1  1  99999"), -1, ":9: the begin or end date is no date of the years 1 to 9999"},
        {Ipnames("1  1  1999  1  1  99999999999"), -1, ":9: \"99999999999\" is not an integer"},
        {"short\r\n", -1, ":9: the begin and end date"},
    };
    for (const auto& c : cases) {
        dir.write("ipnames.dat", c.text);
        // Declared inside the loop so that a message left by an earlier case cannot satisfy this
        // one.
        std::string error;
        EXPECT_EQ(CountSimulationDays(dir.path(), &error), c.days) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // A second folder is needed because the first still holds the last case's ipnames.dat.
    TempDir empty;
    std::string error;
    EXPECT_EQ(CountSimulationDays(empty.path(), &error), -1);
    EXPECT_NE(error.find("ipnames.dat: not found"), std::string::npos);
}

TEST(RunProgress, ReadsFiveIntegersAndZeroForWhatIsMissing)
{
    TempDir dir;
    RunProgress p = ReadRunProgress(dir.path());
    EXPECT_EQ(p.day, 0);
    EXPECT_EQ(p.flags, 0);
    dir.write("zuvizav.out", "12 3\n");  // a partial write, another case
    p = ReadRunProgress(dir.path());
    EXPECT_EQ(p.day, 12);
    EXPECT_EQ(p.date[0], 3);
    EXPECT_EQ(p.date[1], 0);
    // The line break before the 6 counts as plain white space: the fifth integer still lands in
    // flags.
    dir.write("zuvizav.out", " 10  4 10 1990\n 6\n");
    p = ReadRunProgress(dir.path());
    EXPECT_EQ(p.day, 10);
    EXPECT_EQ(p.date[2], 1990);
    EXPECT_EQ(p.flags, 6);
    // The overflow costs only its own field; reading goes on, so the 4 still reaches date[0].
    dir.write("zuvizav.out", "99999999999999999999 4\n"); // a day beyond an int reads as none
    p = ReadRunProgress(dir.path());
    EXPECT_EQ(p.day, 0);
    EXPECT_EQ(p.date[0], 4);
}

TEST(RunStatus, TextAndColourFollowTheFlags)
{
    // The braces hold day, date and flags in that order; the second argument is the total number
    // of days.
    const RunStatusText normal = BuildRunStatus({10, {4, 10, 1990}, 0}, 365);
    EXPECT_EQ(normal.dayText, "Day: 10 of 365\nDate: 4/10/1990");
    EXPECT_EQ(normal.status, "Normal Operation");
    EXPECT_TRUE(normal.setColour);
    EXPECT_EQ(normal.colour, 0x556B2Fu);
    EXPECT_EQ(normal.position, 10);

    // Flags are bits: 6 is 2 + 4, and gives two balance lines under one heading, in the warning
    // colour.
    const RunStatusText warn = BuildRunStatus({10, {4, 10, 1990}, 6}, 365);
    EXPECT_EQ(warn.status, " Check MASSBAL.OUT\nWater Mass Balance off; check MBLWAT.OUT (>1.0E-02)\n"
                           "N Mass Balance off; check MBLNIT.OUT (>1.0E-02)\n");
    EXPECT_EQ(warn.colour, 0xCD6600u);

    // 31 is 1 + 2 + 4 + 8 + 16, the five lowest bits together.
    const RunStatusText all = BuildRunStatus({1, {1, 1, 1990}, 31}, 2);
    EXPECT_NE(all.status.find("Non-Convergence of Richard's Equ.; check MBLWAT.OUT\n"), std::string::npos);
    EXPECT_NE(all.status.find("Pesticide Mass Balance off; check MBLP*.OUT (>1.0E-02)\n"), std::string::npos);

    // On day 0 the day text takes the place of the status and no colour is set, even though a flag
    // is up.
    const RunStatusText early = BuildRunStatus({0, {0, 0, 0}, 4}, 365);
    EXPECT_EQ(early.status, "Day: 0 of 365\nDate: 0/0/0");
    EXPECT_FALSE(early.setColour);
}

TEST(BuildPlotFromOutput, PrefixesTheHeaderAndDeletesTheOutput)
{
    TempDir scenario, database;
    database.write("Headers/nutri.hdr", "NIVOR2-2D\nheader\n");
    scenario.write("NUTRI.OUT", "1990\n1 2\n");
    // The name is given in lower case but the output is NUTRI.OUT, so the output is found whatever
    // its case, while the plot takes the name as given.
    EXPECT_TRUE(BuildPlotFromOutput(scenario.path(), database.path(), "nutri"));
    EXPECT_EQ(scenario.read("nutri.plt"), "NIVOR2-2D\nheader\n1990\n1 2\n");
    EXPECT_FALSE(PathExists(scenario.file("NUTRI.OUT")));

    // No header: the output alone. No output: the old plot file stays.
    scenario.write("pest1.OUT", "body\n");
    EXPECT_TRUE(BuildPlotFromOutput(scenario.path(), database.path(), "pest1"));
    EXPECT_EQ(scenario.read("pest1.plt"), "body\n");
    // The first call already removed NUTRI.OUT, so this is the case without an output, and it
    // counts as success.
    EXPECT_TRUE(BuildPlotFromOutput(scenario.path(), database.path(), "nutri"));
    EXPECT_EQ(scenario.read("nutri.plt"), "NIVOR2-2D\nheader\n1990\n1 2\n");

    // A header that is there but cannot be read: no plot passes for a whole one.
    ASSERT_TRUE(MakeDirectory(database.file("Headers/pest2.hdr")).ok);
    // The folder made under the header's name exists but has no bytes to read, which sets it apart
    // from a missing header.
    scenario.write("pest2.OUT", "body\n");
    std::string error;
    EXPECT_FALSE(BuildPlotFromOutput(scenario.path(), database.path(), "pest2", &error));
    // rfind from position 0 tests for a prefix, leaving the system's own reason after the path
    // open.
    EXPECT_EQ(error.rfind("The plot file's header could not be read: " + database.file("Headers/pest2.hdr"), 0), 0u)
        << error;
    // The output must survive the failure, since it is the only copy of the results a later try
    // could use.
    EXPECT_EQ(scenario.read("pest2.OUT"), "body\n");
    EXPECT_FALSE(PathExists(scenario.file("pest2.plt")));
}

// An output that stays would be made into the plot again after a later run
// that did not write it: the plot is written, and the stay is told.
TEST(BuildPlotFromOutput, AnOutputThatStaysIsTold)
{
    TempDir scenario, database;
    scenario.write("NUTRI.OUT", "1990\n1 2\n");
    // Declared after the folders, so it is destroyed before them, while the file's folder still
    // exists.
    ImmutableFile stuck(scenario.file("NUTRI.OUT"));
    if (!stuck.Held())
        GTEST_SKIP() << "this file system keeps no immutable files";
    std::string error;
    // False here does not mean that no plot was written; the message tells this case from a header
    // that could not be read.
    EXPECT_FALSE(BuildPlotFromOutput(scenario.path(), database.path(), "nutri", &error));
    EXPECT_EQ(error, "The plot file was written, but the engine's output could not be removed: " +
                         scenario.file("NUTRI.OUT") + ": Operation not permitted");
    EXPECT_EQ(scenario.read("nutri.plt"), "1990\n1 2\n");
}

TEST(ScenarioRunStamp, WritesNameDescriptionTimesAndStatus)
{
    TempDir project;
    const std::string dir = project.file("Field 7");
    MakeDirectory(dir);
    project.write("Field 7/Scenario.qvp", "Old name\r\nWheat after maize   \r\n1\r\n2\r\n0   1\r\n");
    project.write("Field 7/cntrl.dat", "x");
    project.write("Field 7/qvzzzz.000", "x");
    project.write("Field 7/qvzzzz.002", "x");
    // The times come after every write, because writing a file would set its modification time to
    // the present again.
    SetTime(project.file("Field 7/cntrl.dat"), 1000000);
    SetTime(project.file("Field 7/qvzzzz.000"), 900000);   // older than the run
    SetTime(project.file("Field 7/qvzzzz.002"), 1000500);  // changed after it
    // The trailing slash must not turn the folder's name into an empty one: the stamp still starts
    // with "Field 7". The old name is replaced, the description is kept without its trailing
    // blanks, and the third line takes 1000500 from qvzzzz.002, not 900000.
    ASSERT_TRUE(UpdateScenarioRunStamp(dir + "/"));
    EXPECT_EQ(project.read("Field 7/Scenario.qvp"),
              "Field 7\r\nWheat after maize\r\n1000500\r\n1000000\r\n1   0\r\n");

    // This reads back the stamp just written, so the description must survive a round trip; only
    // the status pair flips.
    ASSERT_TRUE(UpdateScenarioRunStamp(dir, false));
    EXPECT_EQ(project.read("Field 7/Scenario.qvp"),
              "Field 7\r\nWheat after maize\r\n1000500\r\n1000000\r\n0   1\r\n");

    // No scenario file and no control file: empty description, run time 0.
    TempDir bare;
    ASSERT_TRUE(UpdateScenarioRunStamp(bare.path()));
    // The expected name is the last part of the path, as no scenario file supplies one.
    const std::string name = bare.path().substr(bare.path().rfind('/') + 1);
    EXPECT_EQ(bare.read("Scenario.qvp"), name + "\r\n\r\n0\r\n0\r\n1   0\r\n");
}
