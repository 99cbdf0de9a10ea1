// The engine stand-in with a scenario's cutting and CO2 files: read when
// present, a line it cannot read fails the run naming file and line.

#include "shared/cmastero.h"
#include "shared/fileops.h"
#include "shared/process.h"
#include "standins/engine/fuzz/sidefilesfuzzharness.h"
#include "standins/engine/sidefiles.h"

#include "corpusreplay.h"
#include "tempdir.h"
#include "tests/standins/scenariofixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace nivor::standin;

namespace {

const std::string kComments = "=\n=\n=\n=\n=\n=\n=\n=\n";

nivor::RunResult RunIn(const TempDir& dir)
{
    nivor::ProcessSpec spec;
    spec.program = std::string(NIVOR_BIN_DIR) + "/DIRIRirudazu";
    spec.workDir = dir.path();
    spec.out = nivor::StreamTarget::Pipe;
    spec.err = nivor::StreamTarget::Stdout;
    return nivor::RunAndWait(spec, 60000);
}

} // namespace

TEST(StandinSideFiles, ParsersReadWhatTheDialogsWriteAndNameTheBadLine)
{
    std::vector<Cutting> cuts;
    std::vector<YearCo2> co2;
    std::string error;
    // The blank line between the cuttings is skipped. A date is a year and a day of the year:
    // 2001032 gives day 32, and 2000366 is a real day because 2000 is a leap year.
    ASSERT_TRUE(ParseCuttings(kComments + "     1 2001032     0   100     0     8  \n\n     2 2000366  1800    40 "
                                          "    1    12  \n",
                              "FORGMOW.DAT", cuts, error))
        << error;
    ASSERT_EQ(cuts.size(), 2u);
    EXPECT_EQ(cuts[0].dayOfYear, 32);
    EXPECT_EQ(cuts[1].year, 2000);
    EXPECT_EQ(cuts[1].height, 12.0f);
    ASSERT_TRUE(ParseYearCo2("  1999  368\n  2000  369\n", "yearco2.dat", co2, error)) << error;
    EXPECT_EQ(co2.size(), 2u);

    const struct {
        bool cutting;
        std::string text, error;
    } bad[] = {
        {true, kComments + "1 2001032 0 100 0\n", "FORGMOW.DAT:9: a cutting needs six numbers"},
        {true, kComments + "\n1 2001366 0 100 0 8\n", "FORGMOW.DAT:10: no date (yyyyddd): 2001366"},
        {true, kComments + "1 2001032 0 1OO 0 8\n", "FORGMOW.DAT:9: field 4: expected a number"},
        {false, "1999 368\n2000\n", "yearco2.dat:2: a line needs a year and a CO2 concentration"},
        {false, "1999 368.5\n", "yearco2.dat:1: the CO2 concentration: expected a number"},
        {false, "0 368\n", "yearco2.dat:1: the year: the number"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.text);
        const bool ok = b.cutting ? ParseCuttings(b.text, "FORGMOW.DAT", cuts, error)
                                  : ParseYearCo2(b.text, "yearco2.dat", co2, error);
        EXPECT_FALSE(ok);
        // Compares only the start of the message, so the reader may say more after it.
        EXPECT_EQ(error.rfind(b.error, 0), 0u) << error;
    }
}

TEST(StandinSideFiles, RunReadsTheFilesOrFailsOnALineItCannotRead)
{
    TempDir dir;
    WriteScenarioInputs(dir.path(), {.days = 5});
    CMastero control{};
    control.breakthroughNode = 1;
    WriteControlFile(dir.path(), control);
    dir.write("forgmow.dat", kComments + "     1 1990003     0   100     0     8  \n");
    dir.write("yearco2.dat", "  1990  354\n  1991  355\n");
    nivor::RunResult r = RunIn(dir);
    ASSERT_TRUE(r.ok()) << r.output;
    EXPECT_EQ(r.status.code, 0);
    EXPECT_NE(r.output.find("Cuttings 1\tCO2 years 2"), std::string::npos) << r.output;

    // The first run's result has to go, or the last check could not tell whether the failed run
    // wrote one.
    EXPECT_TRUE(nivor::DeleteOneFile(dir.file("nutri.OUT")).ok);
    dir.write("yearco2.dat", "  1990  354\n  1991\n");
    r = RunIn(dir);
    EXPECT_EQ(r.status.code, 2);
    EXPECT_NE(r.output.find("yearco2.dat:2:"), std::string::npos) << r.output;
    EXPECT_FALSE(nivor::PathExists(dir.file("nutri.OUT")));
}

TEST(StandinSideFiles, FuzzCorpusIsReadOrRefusedWithFileAndLine)
{
    ReplayCorpus("management/fuzz-cuttings", sidefilesfuzz::CheckSideFileReaders);
}
