// The stand-in engine's readers of the scenario's crop files: the files the
// workbench ships and writes read, broken ones are refused naming file and
// line, and a run stops on a crop file it cannot read.

#include "shared/cmastero.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/process.h"
#include "standins/engine/cropfiles.h"
#include "standins/engine/fuzz/enginecropsfuzzharness.h"
#include "corpusreplay.h"
#include "tempdir.h"
#include "tests/standins/scenariofixture.h"

#include <gtest/gtest.h>

using namespace nivor::standin;

namespace {

// Reads a file from the data folder of the source tree. A failed read is recorded against the
// running test but does not end it: the caller goes on with whatever bytes came back, so one
// unreadable file can show up as several failures.
std::string Shipped(const std::string& name)
{
    std::string bytes;
    EXPECT_TRUE(nivor::ReadFileBytes(std::string(NIVOR_SOURCE_DIR) + "/data/" + name, bytes).ok) << name;
    return bytes;
}

using Parser = bool (*)(const std::string&, const std::string&, int&, std::string&);

// Gives ParseDssatControlFile, which has no count to hand back, the signature of the other
// readers, so that it fits the same tables. It sets n to 0, which is the count TheShippedFilesRead
// expects for dssat.qvx.
bool ParseControl(const std::string& text, const std::string& name, int& n, std::string& error)
{
    n = 0;
    return ParseDssatControlFile(text, name, error);
}

} // namespace

TEST(EngineCropFiles, TheShippedFilesRead)
{
    struct Case {
        const char* file;
        Parser parse;
        int count;
    };
    const Case cases[] = {
        {"PLGEN.DAT", ParseGenericCropFile, 4},    {"HERMES.dat", ParseHermesFile, 2},
        {"qckplnt.dat", ParseQuickCropFile, 0},     {"qcktree.dat", ParseQuickCropFile, 0},
        {"qckturf.dat", ParseQuickTurfFile, 0},     {"DSSAT/mzcer040.cul", ParseCultivarFile, 5},
        {"DSSAT/dssat.qvx", ParseControl, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Starting from -1 rather than 0 catches a reader that succeeds without setting the count,
        // even in the rows that expect 0.
        int n = -1;
        std::string error;
        EXPECT_TRUE(c.parse(Shipped(c.file), c.file, n, error)) << error;
        EXPECT_EQ(n, c.count);
    }
}

TEST(EngineCropFiles, WhatTheEditorsWriteReads)
{
    // The row "2  150  3" is followed by two root factor lines, 1 and 0.5, and the 2 below the
    // folders by two names. The broken control text in the next test has one factor line after "3
    // 150 3" and is refused for it.
    const char* const control = "= c\n1  1  0.8  1\n= s\nY  Y  Y  N  N  N  N  C\n= o\nN  Y  Y  1  Y  N  Y  Y  N  N  N  1\n"
                                "= r\n2  150  3  \n1\n0.5\n= DATABASE FILE LOCATIONS\n/DB/DSSAT/\n/P/FIELD/\n2\nMZCER040\n"
                                "SBGRO040\n";
    std::string error;
    EXPECT_TRUE(ParseDssatControlFile(control, "mzdssat.qvx", error)) << error;
    int n = 0;
    EXPECT_TRUE(ParseCultivarFile("*MAIZE GENOTYPE COEFFICIENTS\n!\n! P1\n!\n"
                                  "PC0001 2500-2600 GDD    IB0001 160.0 0.750 780.0 1235. 8.500 49.00 244.6 43.07 \n",
                                  "mzcer040.cul", n, error))
        << error;
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(ParseQuickTurfFile("= h\n=* 8001  Kentucky Bluegrass\n====\n5  5  1  90  40\n= c\n1\n"
                                   "150  150  10  3  400  20  \n",
                                   "qckturf.dat", n, error))
        << error;
    EXPECT_EQ(n, 1);
    // A generic file of no crops may end after its separator.
    EXPECT_TRUE(ParseGenericCropFile("= h\n0\n=     ++++\n", "plgen.dat", n, error)) << error;
}

TEST(EngineCropFiles, BrokenFilesAreRefusedWithFileAndLine)
{
    const std::string plgen = Shipped("PLGEN.DAT");
    std::string shortRow = plgen;
    // Cuts the row from five numbers to two; 44 is the length of the text searched for. If the
    // shipped file no longer held this row, find would return npos and replace would throw, so the
    // case cannot run on an unbroken file unnoticed.
    shortRow.replace(shortRow.find("1.50      90.00     8.00      35.00     0.15"), 44, "1.50      90.00");
    std::string hermesCount = Shipped("HERMES.dat");
    // Raises the count line from 2 to 3 while the file still holds two crops. The search text
    // includes the carriage return, so it needs the shipped file's CRLF line ends; 4 is its
    // length.
    hermesCount.replace(hermesCount.find("\n2\r\n"), 4, "\n3\r\n");
    struct Case {
        const char* what;
        Parser parse;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"generic row short of values", ParseGenericCropFile, shortRow,
         "plgen.dat:12: the row of crop 2 in section 1 holds 2 numbers, expected 5"},
        {"generic count a word", ParseGenericCropFile, "= h\nfour\n", "plgen.dat:2: \"four\" is not a number"},
        {"generic file ending in its crop lines", ParseGenericCropFile, "= h\n2\n= sep\n0001  CORN\n",
         "plgen.dat:4: the file ends before the line of crop 2 of 2"},
        {"cultivar coefficient a word", ParseCultivarFile,
         "*T\n!\nPC0001 2500-2600 GDD    IB0001 160.0 fast\n", "mzcer040.cul:3: coefficient \"fast\" is not a number"},
        {"cultivar line too short", ParseCultivarFile, "*T\nPC0001 EARLY\n", "mzcer040.cul:2: a cultivar line needs"},
        {"control switches", ParseControl, "1 1 1 1\nY Y Y N N N N X\n", "mzdssat.qvx:2: expected seven Y/N"},
        {"control root factors missing", ParseControl, "1 1 1 1\nY Y Y N N N N C\nN Y Y 1 Y N Y Y N N N 1\n3 150 3\n1\n",
         "mzdssat.qvx:5: the file ends before a root growth factor"},
        {"HERMES count", ParseHermesFile, hermesCount, "HERMES.dat:"},
        {"quick value line short", ParseQuickCropFile, "= h\n1\n9001  Lettuce\n= v\n  60  120  30\n",
         "qckplnt.dat:5: the values of crop 1 holds 3 numbers, expected 8 to 14"},
        {"turf with seven cuttings", ParseQuickTurfFile, "= h\n5 5 1 90 40\n= c\n7\n",
         "qckturf.dat:4: expected the number of cuttings (a whole number from 0 to 6)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reader is handed the name that its message must begin with, taken from the expected
        // text up to the first colon: "plgen.dat:12: ..." gives "plgen.dat".
        const std::string name = std::string(c.message).substr(0, std::string(c.message).find(':'));
        int n = 0;
        std::string error;
        EXPECT_FALSE(c.parse(c.text, name, n, error));
        // rfind with position 0 matches at the start of the error or not at all, so a row may give
        // just the beginning of its message, as "HERMES.dat:" does.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST(EngineCropFiles, ARunReadsTheCropFilesAndStopsAtOneItCannotRead)
{
    TempDir dir;
    WriteScenarioInputs(dir.path(), {.days = 5});
    CMastero control{};
    control.breakthroughNode = 1;
    WriteControlFile(dir.path(), control);
    // The shipped name is in capitals, but the run's output speaks of plgen.dat, and on a
    // case-sensitive file system these are two different files.
    dir.write("plgen.dat", Shipped("PLGEN.DAT"));
    dir.write("HERMES.dat", Shipped("HERMES.dat"));
    dir.write("qckturf.dat", Shipped("qckturf.dat"));
    nivor::RunResult r = RunStandinEngine(dir.path());
    EXPECT_EQ(r.status.code, 0) << r.output;
    EXPECT_NE(r.output.find("plgen.dat: 4 generic crops"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("HERMES.dat: 2 HERMES crops"), std::string::npos) << r.output;

    // Deleting must succeed, which shows that the first run wrote nutri.OUT. With that copy gone,
    // the file's absence after the second run shows that the run stopped before writing its own.
    EXPECT_TRUE(nivor::DeleteOneFile(dir.file("nutri.OUT")).ok);
    // The "x" stands in the fifth line, where a number belongs, so the run has to end with code 2
    // and name qcktree.dat:5.
    dir.write("qcktree.dat", "= trees\n1\n9501  Apple\n= values\n  200  x\n");
    r = RunStandinEngine(dir.path());
    EXPECT_EQ(r.status.code, 2);
    EXPECT_NE(r.output.find("qcktree.dat:5: \"x\" is not a number"), std::string::npos) << r.output;
    EXPECT_FALSE(nivor::PathExists(dir.file("nutri.OUT")));
}

TEST(EngineCropFilesCorpus, EveryInputReadsOrIsRefusedWithFileAndLine)
{
    ReplayCorpus("standins/enginecrops-corpus", nivor::standin::CheckEngineCropReaders);
}
