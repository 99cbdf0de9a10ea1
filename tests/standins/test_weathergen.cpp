// The stand-in weather generator's station parameters and the fuzzing
// corpus of its readers. Its runs end to end are tested with the driver
// that starts it (tests/weather).

#include "standins/weathergen/fuzz/genfuzzharness.h"
#include "standins/weathergen/geninput.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

using namespace weathergen;

TEST(WeatherGenParams, ImplausibleStationsAreRefusedWithFileAndLine)
{
    // Fifteen values that pass; each bad line below departs from them in one place.
    const std::string good = "41 428 30.2 189 17 35 5 23 11 25 0.15 0.45 13 160 65";
    // A nan must be refused as it is read: comparisons with it are false, so a range check could
    // let it through.
    const struct {
        std::string line;
        const char* error;
    } cases[] = {
        {"41 428 30.2 189 17 35 5 23 11 25 0.15 0.45 13 160", "zepparam.dat:2: expected 15 values, found 14"},
        {"41 428 30.2 189 17 35 5 23 11 25 1.15 0.45 13 160 65", "zepparam.dat:2: a wet-day probability"},
        {"41 428 30.2 189 4 35 5 23 11 25 0.15 0.45 13 160 65", "zepparam.dat:2: temperatures outside"},
        {"41 428 30.2 189 17 35 5 23 11 25 0.15 0.45 0 160 65", "zepparam.dat:2: mean rain of a wet day"},
        {"41 428 30.2 189 17 35 5 23 11 25 0.15 nan 13 160 65", "zepparam.dat:2: value 12: expected a number"},
        {"TX 428 30.2 189 17 35 5 23 11 25 0.15 0.45 13 160 65", "zepparam.dat:2: state code and identifier"},
    };
    for (const auto& c : cases) {
        std::vector<StationParams> out;
        const std::string e = ReadStationParams("= comment\n" + c.line + "\n" + good + "\n", "zepparam.dat", out);
        EXPECT_EQ(e.rfind(c.error, 0), 0u) << e;
    }
    std::vector<StationParams> out;
    ASSERT_EQ(ReadStationParams("= comment\r\n\r\n" + good + "\r\n", "zepparam.dat", out), "");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, 428);
    EXPECT_EQ(out[0].line, 3);
    // The twelfth value of the line, the one given as nan above.
    EXPECT_DOUBLE_EQ(out[0].pWetAfterWet, 0.45);
}

TEST(WeatherGenCorpus, EveryInputIsReadOrRefusedWithFileAndLine)
{
    ReplayCorpus("standins/weathergencorpus", weathergenfuzz::CheckGeneratorReaders);
}
