/*
 * Tests the control file's text format in both directions, and the shared library that writes such
 * a file from a saved record. One sample record feeds the tests: it is formatted and parsed back,
 * spoiled one piece at a time, and saved for the library to convert. FormatControlFile is the
 * reference for the last of these, so the library has to produce the same bytes.
 */
#include "standins/scrivo/cntrlfile.h"

#include "shared/cmastero.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/store.h"
#include "standins/scrivo/scrivo.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>

namespace {

// The fields set here are not zero, so one lost in writing or reading shows against the zeroed
// record that is parsed into. A field left at zero here would not show.
CMastero Sample()
{
    CMastero o{};
    o.reservedWord = 77;
    o.nScalarOut = 2;
    o.scalarOutCodes[0] = 11, o.scalarOutCodes[1] = -12;
    o.nProfileOut = 1;
    o.profileOutCodes[0] = 4;
    o.outputSwitches[1] = 1;
    o.breakthroughNode = 3;
    o.debugFlag = -11;
    o.microbialGrowthChoice = 1;
    o.readStateBin = 1;
    o.writeStateBin = 1;
    o.replaceSections[9] = 1;
    o.numberOfPasses = 3;
    o.phosphorusSim = 1;
    return o;
}

} // namespace

TEST(ControlFile, CarriesEveryFieldButTheReservedWord)
{
    const CMastero in = Sample();
    CMastero out{};
    std::string error;
    ASSERT_TRUE(nivor::standin::ParseControlFile(nivor::standin::FormatControlFile(in), "f", out,
                                                 error)) << error;
    CMastero expected = in;
    expected.reservedWord = 0;
    EXPECT_EQ(std::memcmp(&out, &expected, sizeof out), 0);
}

TEST(ControlFile, RefusesWhatIsNotExactlyTheFormat)
{
    const std::string good = nivor::standin::FormatControlFile(Sample());
    // The text to replace must occur in the good file: on a miss find returns npos and replace
    // throws.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // The line numbers in some messages depend on the order in which FormatControlFile writes the
    // keys, so a key added or moved there shifts them.
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"", "f:1: not an engine control file"},
        {replaced("nScalarOut 2\n", ""), "f: \"nScalarOut\" is missing"},
        {replaced("scalarOutCodes 11 -12", "scalarOutCodes 11"), "f:4: \"scalarOutCodes\" takes 2 values, found 1"},
        {replaced("outputSwitches 0 1 0 0", "outputSwitches 0 1 0"), "takes 4 values"},
        {replaced("debugFlag -11", "debugFlag x"), "f:9: \"x\" is not an integer"},
        {replaced("debugFlag -11", "debugFlag 1 2"), "\"debugFlag\" takes one value"},
        {good + "colour 3\n", "unknown key \"colour\""},
        {good + "debugFlag 0\n", "\"debugFlag\" given twice"},
        {replaced("nScalarOut 2", "nScalarOut 21"), "between 0 and 20"},
    };
    for (const auto& c : cases) {
        CMastero o{};
        std::string error;
        EXPECT_FALSE(nivor::standin::ParseControlFile(c.text, "f", o, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(Scrivo, WritesTheControlFileFromTheSavedRecord)
{
    // RTLD_NOW resolves the library's functions at load, so a missing one fails here with a
    // dlerror text and not in the middle of a call.
    void* lib = dlopen((std::string(NIVOR_BIN_DIR) + "/libscrivo.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(lib) << dlerror();
    auto fn = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(lib, "scrivo"));
    ASSERT_TRUE(fn);

    TempDir dir;
    EXPECT_EQ(fn(dir.path().c_str(), "/nowhere"), 1);  // no qvzzzz.003
    EXPECT_FALSE(nivor::PathExists(dir.file("newcntrl.dat")));

    const CMastero o = Sample();
    ASSERT_TRUE(SaveStore(o, dir.path()).ok);
    EXPECT_EQ(fn(dir.path().c_str(), "/nowhere"), 0);
    EXPECT_EQ(dir.read("newcntrl.dat"), nivor::standin::FormatControlFile(o));
    dlclose(lib);
}
