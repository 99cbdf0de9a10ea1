/*
 * Checks the routine that runs the external poolinit program to bring a scenario's nutrient pools
 * to equilibrium, and the readers and grid mapping around it. The data goes from the site and
 * initial records into an input text, through the program in a work folder under the temporary
 * directory, and back into the initial record. Tests cover these steps singly and as a whole, with
 * the real program. Failure cases compare the initial record byte for byte, since a run or reader
 * that fails must leave it untouched. TemporaryFolderIn redirects the temporary folder so
 * leftovers can be found.
 */
#include "input/poolequilibration.h"
#include "input/poolgrid.h"

#include "shared/cmasteri.h"
#include "shared/cmasterp.h"
#include "pool_fixture.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

using nivor::PoolEquilibriumAnswers;

namespace {

// A two-horizon scenario with the workbench's default nutrient parameters.
struct TwoHorizons {
    // The records are created before the constructor body runs, so the fill function gets live
    // objects. Each TwoHorizons owns its own pair, which lets a test run two scenarios side by
    // side.
    std::unique_ptr<CMasterp> site = std::make_unique<CMasterp>();
    std::unique_ptr<CMasteri> initial = std::make_unique<CMasteri>();
    PoolEquilibriumAnswers answers = TwoHorizonAnswers();

    TwoHorizons() { FillTwoHorizons(*site, *initial); }
};

// The folder in which the routine looks for the poolinit program.
const std::string kExeDir = NIVOR_BIN_DIR;

// The system's temporary folder moved into `folder` while it lives, so that
// a test sees the work folders the routine makes there.
struct TemporaryFolderIn {
    std::string before;
    // Tells an unset TMPDIR from one set to an empty string, so that the destructor can restore
    // either state.
    bool had = false;
    // Changes the environment of the whole process. Create it after the TempDir it points to: it
    // is then destroyed first, and the variable is back before the folder goes.
    explicit TemporaryFolderIn(const std::string& folder)
    {
        if (const char* t = std::getenv("TMPDIR")) {
            // Copied, because the pointer from getenv may no longer hold after the setenv below.
            before = t;
            had = true;
        }
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderIn() { had ? (void)::setenv("TMPDIR", before.c_str(), 1) : (void)::unsetenv("TMPDIR"); }
};

} // namespace

TEST(PoolEquilibration, PoolInitFileForTwoHorizons)
{
    TwoHorizons s;
    // Compares the complete text, spacing included. The 91 comes back in the driving variables
    // line, and the 2 is the number of horizons, each of which gets one line in the soil and
    // nutrient sections.
    EXPECT_EQ(nivor::FormatPoolInitFile(*s.site, *s.initial, s.answers, 91, 2),
              std::string(kTwoHorizonConstants) +
              "= DRIVING VARIABLES\n"
              "-5  25  1  140  90  150  2  30  5000  60  120  91  10  \n"
              "= Soil physical description / horizon\n"
              "2\n"
              "25  25  1.4  2.65  0.7  0.45  0.12  \n"
              "60  35  1.55  2.65  0.3  0.4  0.15  \n"
              "= Soil initial nutrient profile\n"
              "50  100  200  1500  6000  7  100000  10000  10000  \n"
              "10  20  100  800  4000  7  50000  5000  5000  \n");
}

TEST(PoolEquilibration, RealPoolinitBringsTheProfileToASteadyState)
{
    TwoHorizons s;
    // Set over the scenario's own answer, to give the pools a century to settle.
    s.answers.equilibriumYears = 100;
    TempDir dir;
    const TemporaryFolderIn temporary(dir.path());
    std::string error;
    // Stops the test on failure, because the pools below would then still be the starting values.
    ASSERT_TRUE(nivor::EquilibratePools(kExeDir, *s.site, s.answers, 91, 2, *s.initial, error))
        << error;
    for (int r = 0; r < 2; ++r) {
        const float* row = s.initial->initialPools[r];
        for (int k = 0; k < 14; ++k)
            EXPECT_TRUE(std::isfinite(row[k])) << r << " " << k;
        // Slots 5, 12 and 13 are left at 0 by the run, so they are checked for exactly that and
        // not for being above it.
        EXPECT_EQ(row[5], 0.0f);
        EXPECT_EQ(row[12], 0.0f);
        EXPECT_EQ(row[13], 0.0f);
        // Slots 6 to 8 are the populations; k + 1 gives their number counted from 1.
        for (int k = 6; k <= 8; ++k)
            EXPECT_GT(row[k], 0.0f) << "population " << k + 1 << " of horizon " << r + 1 << " died out";
    }
    // The run leaves the phosphorus values alone: these are the 12.5 and 0.4 of the scenario,
    // which the grid test also reads.
    EXPECT_EQ(s.initial->initialPhosphorusPools[0][0], 12.5f);
    EXPECT_EQ(s.initial->initialPhosphorusPools[1][3], 0.4f);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the work folder was left behind";

    // Another century from there hardly moves the residue pools: decay keeps up with the yearly input.
    TwoHorizons again;
    again.answers.equilibriumYears = 100;
    // The second run starts from the pools the first one ended with; everything else is the
    // scenario as before.
    std::memcpy(again.initial->initialPools, s.initial->initialPools, sizeof s.initial->initialPools);
    ASSERT_TRUE(nivor::EquilibratePools(kExeDir, *again.site, again.answers, 91, 2,
                                        *again.initial, error))
        << error;
    // Allows a tenth of the pool plus 1, so a pool of 500 may move by 51. The added 1 keeps a pool
    // close to 0 from failing over a tiny change.
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k <= 1; ++k)
            EXPECT_NEAR(again.initial->initialPools[r][k], s.initial->initialPools[r][k],
                        0.1 * s.initial->initialPools[r][k] + 1.0)
                << "horizon " << r + 1 << " pool " << k + 1;
}

TEST(PoolEquilibration, FailedRunLeavesThePoolsUntouched)
{
    struct Case {
        const char* what;
        std::string exeDir;
        std::function<void(TwoHorizons&)> spoil;
        std::string message;
        // Null means the test's own folder is used, so just the case without a work folder has to
        // name one.
        const char* temporary = nullptr; // the temporary folder, when not the test's (one that does not exist)
    };
    const Case cases[] = {
        {"no program", "/nonexistent", [](TwoHorizons&) {}, "Could not start NUTRIENT EQUILIBRIUM ROUTINE !!!!!"},
        {"refused input", kExeDir, [](TwoHorizons& s) { s.site->soilpp[1][2] = 0; },
         "POOLINIT.DAT:20: layer 2: the bulk density 0 is not above 0"},
        {"no work folder", kExeDir, [](TwoHorizons&) {},
         "was not run: no work folder could be made in the system's temporary folder", "missing"},
    };
    for (const Case& c : cases) {
        TwoHorizons s;
        // Done before the copy is taken, so the comparison covers what the routine did and not the
        // spoiling.
        c.spoil(s);
        const CMasteri before = *s.initial;
        TempDir dir;
        // The name "missing" lies inside the test's folder but is not created, so making a work
        // folder in it fails.
        const TemporaryFolderIn temporary(c.temporary ? dir.file(c.temporary) : dir.path());
        std::string error;
        EXPECT_FALSE(nivor::EquilibratePools(c.exeDir, *s.site, s.answers, 91, 2, *s.initial, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(std::memcmp(&before, s.initial.get(), sizeof before), 0) << c.what;
        // No failure may leave a work folder behind, including the one where the program ran and
        // refused its input.
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << c.what;
    }
}

TEST(PoolEquilibration, NewIniReaderIsAllOrNothing)
{
    const std::string row1 =
        "    50.0   100.0   200.0  1500.0  6000.0  0.0   100000.0    10000.0    10000.0    0.000   10.000    2.000    5.000    6.000";
    // The first two values fill their 8 columns and touch, with no blank between them. Splitting
    // at blanks would fail here, so the reader has to go by column width.
    const std::string touching =
        "999999.9999999.9   200.0  1500.0  6000.0  0.0   100000.0    10000.0    10000.0    0.000   10.000    2.000    5.000    6.000";
    struct Case {
        std::string text;
        bool ok;
        std::string error;
    };
    // The errors name the line where reading stopped. Cut to 60 characters, the second line still
    // holds value 7, which ends at column 56, but not value 8, which ends at 67. The eight
    // asterisks are what Fortran prints for a number too wide for its field.
    const Case cases[] = {
        {row1 + "\n" + touching + "\n", true, ""},
        {row1 + "\n", false, "NEWINI.OUT:2: expected 2 horizon lines, found 1"},
        {"", false, "NEWINI.OUT:1: expected 2 horizon lines, found 0"},
        {row1 + "\n" + touching.substr(0, 60) + "\n", false, "NEWINI.OUT:2: the line ends before value 8"},
        {row1 + "\n********" + touching.substr(8) + "\n", false, "NEWINI.OUT:2: value 1: "},
    };
    for (const Case& c : cases) {
        TwoHorizons s;
        const CMasteri before = *s.initial;
        std::string error;
        EXPECT_EQ(nivor::ReadNewInitialPools(c.text, "NEWINI.OUT", 2, *s.initial, error), c.ok) << c.error;
        if (c.ok) {
            EXPECT_EQ(s.initial->initialPools[1][0], 999999.9f);
            EXPECT_EQ(s.initial->initialPools[1][1], 999999.9f);
            EXPECT_EQ(s.initial->initialPools[0][10], 10.0f);
            // The file gives 5.000 for this slot, but the reader sets it to 0.
            EXPECT_EQ(s.initial->initialPools[0][12], 0.0f);
        } else {
            // Compares the beginning only, so a case may leave out the rest of a longer message.
            EXPECT_EQ(error.substr(0, c.error.size()), c.error);
            // In three of the cases the first line is good, so this also shows that no horizon is
            // stored before all have been read.
            EXPECT_EQ(std::memcmp(&before, s.initial.get(), sizeof before), 0) << c.error;
        }
    }
}

TEST(PoolEquilibration, PreviousRunFileSkipsItsHeaderAndReadsPhosphorus)
{
    std::string text = "= title\n= another\nconsumed line\n";
    // Lines to be skipped before the pools: 2, the number of horizons, and 26 more.
    for (int i = 0; i < 2 + 26; ++i)
        text += "skipped " + std::to_string(i) + "\n";
    text += "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18\n";
    // The second horizon is split over two lines of nine, so its 18 values must be read on across
    // the line end.
    text += "21 22 23 24 25 26 27 28 29\n30 31 32 33 34 35 36 37 38\n";
    TwoHorizons s;
    std::string error;
    ASSERT_TRUE(nivor::ReadPreviousRunPools(text, "newint.out", 2, *s.initial, error)) << error;
    EXPECT_EQ(s.initial->initialPools[0][0], 1.0f);
    // The file has 6 and 13 in slots 5 and 12, but both are set to 0.
    EXPECT_EQ(s.initial->initialPools[0][5], 0.0f);
    EXPECT_EQ(s.initial->initialPools[0][12], 0.0f);
    EXPECT_EQ(s.initial->initialPhosphorusPools[0][3], 18.0f);
    // Value 12 of the horizon: 21 to 29 are the first nine, then 30, 31, 32. The first phosphorus
    // value is number 15, which is 35.
    EXPECT_EQ(s.initial->initialPools[1][11], 32.0f);
    EXPECT_EQ(s.initial->initialPhosphorusPools[1][0], 35.0f);

    TwoHorizons t;
    const CMasteri before = *t.initial;
    // Cuts off the last three numbers, so the second horizon ends after 15 of its 18 values.
    const std::string shortText = text.substr(0, text.size() - 10);
    EXPECT_FALSE(nivor::ReadPreviousRunPools(shortText, "newint.out", 2, *t.initial, error));
    EXPECT_NE(error.find("newint.out:"), std::string::npos) << error;
    // Asks for three horizons where the text has two. Like the short text, this must leave the
    // record as it was.
    EXPECT_FALSE(nivor::ReadPreviousRunPools(text + "x", "newint.out", 3, *t.initial, error));
    EXPECT_EQ(std::memcmp(&before, t.initial.get(), sizeof before), 0);
}

TEST(PoolEquilibration, GridSkipsTheHiddenSlot)
{
    TwoHorizons s;
    const CMasteri& initial = *s.initial;
    EXPECT_EQ(nivor::PoolGridValue(initial, 0, 5), 6000.0f);    // slow humus
    EXPECT_EQ(nivor::PoolGridValue(initial, 0, 6), 100000.0f);  // aerobic heterotrophs, past slot 6
    // The grid leaves out slot 5, so column 6 is slot 6. Columns 12 to 15 go on into the
    // phosphorus values, as the two checks below show.
    EXPECT_EQ(nivor::PoolGridValue(initial, 0, 11), 2.0f);      // NH4-N
    EXPECT_EQ(nivor::PoolGridValue(initial, 0, 12), 12.5f);     // first phosphorus value
    EXPECT_EQ(nivor::PoolGridValue(initial, 1, 15), 0.4f);
    EXPECT_STREQ(nivor::PoolGridHeader(6), "Aerobic Heterotrophs (#orgs/g)");
    // Compares addresses: the function returns a reference into the record, so an edit in the grid
    // can write through it.
    EXPECT_EQ(&nivor::PoolGridValue(*s.initial, 1, 9), &s.initial->initialPools[1][9]);
}

// A routine that hangs: the Cancel ends it within a bounded time, and the
// pools stay as they were.
TEST(PoolEquilibration, ACancelEndsARoutineThatHangs)
{
    TempDir exe;
    // The exec makes sleep take the place of the shell, so the process that was started is the one
    // that hangs and no child outlives its end.
    exe.write("poolinit", "#!/bin/sh\nexec sleep 300\n");
    // The file must be executable, or the routine would fail at the start and not hang.
    std::filesystem::permissions(exe.file("poolinit"), std::filesystem::perms::owner_all);
    TwoHorizons s;
    const CMasteri before = *s.initial;
    TempDir dir;
    const TemporaryFolderIn temporary(dir.path());
    std::atomic<bool> stop{false};
    std::thread cancel([&] {
        // Gives the routine time to start, so the Cancel meets a running program.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop = true;
    });
    const auto t0 = std::chrono::steady_clock::now();
    std::string error;
    // The wait function calls step until it reports the end, as a dialog would while the program
    // runs. The flag is set from the other thread, so it is atomic.
    const bool ok = nivor::EquilibratePools(exe.path(), *s.site, s.answers, 91, 2, *s.initial, error,
                                            [](const std::function<bool(int)>& step) { while (!step(20)) {} }, &stop);
    // The thread uses the flag on this stack, and destroying a thread that was not joined would
    // end the program.
    cancel.join();
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "The nutrient equilibrium routine was stopped by Cancel.");
    // Far below the 300 seconds of the sleep, so the routine cannot have waited for the program to
    // finish by itself.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 20);
    EXPECT_EQ(std::memcmp(&before, s.initial.get(), sizeof before), 0);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}
