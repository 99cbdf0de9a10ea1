/*
 * Checks how general site data moves between the page's GeneralInfo and the stored records.
 * StoreGeneralInfo writes to the site record and the settings, converting angles from degrees to
 * radians, and LoadGeneralInfo brings them back. The tests concentrate on what a round trip could
 * spoil: the digits of an angle, the bits of an unedited value, and names outside the horizons in
 * use. The last test covers the limits on the input itself.
 */
#include "input/generalinfo.h"
#include "input/horizontexture.h"

#include "horizon_fixture.h"
#include "shared/cmasters.h"
#include "shared/soilproperties.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace nivor;

TEST(GeneralInfo, AnglesRoundTripThroughRadians)
{
    Profile p;
    auto settings = std::make_unique<CMasters>();
    GeneralInfo info;
    info.identifyingName = "Field trial";
    info.county = "Story";
    info.state = "Iowa";
    info.fieldNumber = "12";
    info.soilSeriesName = "Clarion";
    info.slope = 45.0f;
    info.latitude = -90.0f;
    info.longitude = 180.0f;
    info.co2 = 0;
    // The 2 is the number of horizons to name, so slots 0 and 1 get "Clarion" and slot 2 stays
    // empty.
    StoreGeneralInfo(info, *p.site, *settings, 2);
    EXPECT_FLOAT_EQ(p.site->slope, 0.785398f);
    EXPECT_EQ(p.site->slope, 45.0f * 0.017453292f);
    EXPECT_STREQ(settings->scenarioDescription, "Field trial");
    EXPECT_STREQ(settings->state, "Iowa");
    EXPECT_STREQ(p.site->horizonName[1], "Clarion");
    EXPECT_STREQ(p.site->horizonName[2], "");

    const GeneralInfo back = LoadGeneralInfo(*p.site, *settings);
    EXPECT_FLOAT_EQ(back.slope, 45.0f);
    EXPECT_FLOAT_EQ(back.latitude, -90.0f);
    EXPECT_FLOAT_EQ(back.longitude, 180.0f);
    EXPECT_EQ(back.soilSeriesName, "Clarion");
    EXPECT_EQ(back.county, "Story");
    EXPECT_EQ(back.co2, 0);
    EXPECT_TRUE(ShowCo2InputButton(back.co2));
    EXPECT_FALSE(ShowCo2InputButton(330));
}

// Angles read back from the engine's input files carry that text's six
// digits of radians; the page shows the degrees the user typed.
TEST(GeneralInfo, AnglesShowAsTypedAndUneditedOnesKeepTheirRadians)
{
    const struct {
        float radians;
        float degrees;
    } cases[] = {
        {-1.5708f, -90.0f},                      // "-1.5708" of the legacy import: not -90.0002
        {0.698132f, 40.0f},                      // "0.698132"
        {1.81514f, 104.0f},                      // "1.81514"
        {-90.0f * kDegreesToRadians, -90.0f},    // typed on the page
        {45.12345f * kDegreesToRadians, 45.12345f},
        {104.5f * kDegreesToRadians, 104.5f},
        {0.0f, 0.0f},
    };
    // Compared exactly, which pulls in two directions: -1.5708 converts to about -90.0002 and must
    // show as -90, yet 45.12345 has to keep its five decimals.
    for (const auto& c : cases)
        EXPECT_EQ(DegreesFromRadians(c.radians), c.degrees) << c.radians;

    Profile p;
    auto settings = std::make_unique<CMasters>();
    p.site->longitude = -1.5708f;
    p.site->xlat = 0.698132f;
    GeneralInfo info = LoadGeneralInfo(*p.site, *settings);
    EXPECT_EQ(info.longitude, -90.0f);
    // Only the latitude is edited. Converting the displayed -90 back would give about -1.570796
    // for the longitude, so the test can tell a rewritten value from a kept one.
    info.latitude = 41.0f;
    StoreGeneralInfo(info, *p.site, *settings, 1);
    EXPECT_EQ(p.site->longitude, -1.5708f); // unedited: the stored bits stay
    EXPECT_EQ(p.site->xlat, 41.0f * kDegreesToRadians);
}

// An empty series name makes the texture supply the name. The test sets fractions in slot 0 only,
// and expects slots 0 to 2 to be called "loam"; slot 3 lies beyond the count of 3 and keeps its
// own name.
TEST(GeneralInfo, EmptySeriesNameNamesHorizonsByTexture)
{
    Profile p;
    auto settings = std::make_unique<CMasters>();
    p.site->soilpp[0][kSand] = 0.4f;
    p.site->soilpp[0][kSilt] = 0.4f;
    p.site->soilpp[0][kClay] = 0.2f;
    std::strcpy(p.site->horizonName[3], "deep");
    StoreGeneralInfo(GeneralInfo{}, *p.site, *settings, 3);
    for (int h = 0; h < 3; ++h)
        EXPECT_STREQ(p.site->horizonName[h], "loam") << h;
    EXPECT_STREQ(p.site->horizonName[3], "deep");

    // Fractions that fit no class leave the names as they are.
    p.site->soilpp[0][kSand] = p.site->soilpp[0][kSilt] = p.site->soilpp[0][kClay] = 0;
    StoreGeneralInfo(GeneralInfo{}, *p.site, *settings, 3);
    EXPECT_STREQ(p.site->horizonName[0], "loam");
}

TEST(GeneralInfo, Limits)
{
    struct Case {
        const char* what;
        void (*change)(GeneralInfo&);
        bool ok;
    };
    const Case cases[] = {
        {"defaults", [](GeneralInfo&) {}, true},
        {"series 32", [](GeneralInfo& i) { i.soilSeriesName = std::string(32, 'x'); }, true},
        {"series 33", [](GeneralInfo& i) { i.soilSeriesName = std::string(33, 'x'); }, false},
        {"name 100", [](GeneralInfo& i) { i.identifyingName = std::string(100, 'x'); }, false},
        {"field 10", [](GeneralInfo& i) { i.fieldNumber = std::string(10, '1'); }, false},
        {"lat -90 long 180", [](GeneralInfo& i) { i.latitude = -90, i.longitude = 180; }, true},
        {"slope 90.5", [](GeneralInfo& i) { i.slope = 90.5f; }, false},
        {"zone 4", [](GeneralInfo& i) { i.climateZone = 4; }, false},
        {"co2 1001", [](GeneralInfo& i) { i.co2 = 1001; }, false},
        {"elevation -101", [](GeneralInfo& i) { i.elevation = -101; }, false},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so a refusal comes from the single change made to it. This
        // depends on the defaults being within the limits, which the first case confirms.
        GeneralInfo i;
        c.change(i);
        EXPECT_EQ(GeneralInfoWithinLimits(i), c.ok) << c.what;
    }
}
