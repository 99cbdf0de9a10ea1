/*
 * Checks how the rows of the horizon grid are verified and written to a site record. Accepted rows
 * are sorted by depth, taking names and hydraulics along, and porosity is worked out again. A
 * horizon whose fractions belong to another class than the texture it shows loses its own
 * hydraulics. Refused rows give the message of the problem found. Distinct Ks values and
 * one-letter names mark the horizons, so a test can see where each one ends up.
 */
#include "input/verifyhorizons.h"

#include "horizon_fixture.h"
#include "input/horizontexture.h"
#include "shared/soilproperties.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace nivor;

namespace {

// The shown texture and the fractions are separate arguments, so a test can make them disagree.
HorizonGridRow Row(int texture, int depth, float sand, float silt, float clay, float bd = 1.4f)
{
    HorizonGridRow r;
    r.textureIndex = texture;
    r.depth = depth;
    r.particleDensity = 2.65f;
    r.bulkDensity = bd;
    r.sand = sand;
    r.silt = silt;
    r.clay = clay;
    return r;
}

// A profile whose horizons carry their own hydraulic rows and names.
Profile Named(int n)
{
    Profile p;
    p.site->aef = 0.8f;
    for (int h = 0; h < n; ++h) {
        p.site->soilhp[h][kKs] = 100.0f + h; // marks "the user's own hydraulics"
        p.site->horizonName[h][0] = static_cast<char>('A' + h);
    }
    return p;
}

} // namespace

TEST(VerifyHorizons, SortsByDepthAndAReorderIsNoTextureChange)
{
    NotifyCapture notes;
    Profile p = Named(3);
    // Rows entered as 60 (loam), 30 (clay), 90 (sand), each showing its own texture.
    const std::vector<HorizonGridRow> rows = {Row(3, 60, 0.4f, 0.4f, 0.2f), Row(11, 30, 0, 0, 1, 1.3f),
                                              Row(0, 90, 1, 0, 0, 1.5f)};
    const HorizonCheck c = VerifyHorizons(*p.site, *p.init, 3, rows);
    ASSERT_TRUE(c.accepted) << c.message;
    EXPECT_EQ(p.site->nhor, 3);
    EXPECT_GT(p.site->nn, 0);
    EXPECT_EQ(std::vector<float>(p.site->horthk, p.site->horthk + 3), (std::vector<float>{30, 60, 90}));
    // The clay at 30 was entered second and ends up first, so B leads with its Ks of 101.
    // Comparing textures by position after the sort would take the moved rows for changed ones and
    // reset their Ks.
    const char names[] = {'B', 'A', 'C'};
    const float ks[] = {101, 100, 102};
    const float bulk[] = {1.3f, 1.4f, 1.5f};
    for (int h = 0; h < 3; ++h) {
        EXPECT_EQ(p.site->horizonName[h][0], names[h]) << h;
        EXPECT_EQ(p.site->soilhp[h][kKs], ks[h]) << h; // the horizon's own hydraulics survive
        EXPECT_EQ(p.site->soilpp[h][kBulkDensity], bulk[h]) << h;
        EXPECT_EQ(p.site->soilpp[h][kPorosity], 1.0f - bulk[h] / 2.65f) << h;
    }
}

TEST(VerifyHorizons, FractionsOfAnotherClassResetThatHorizon)
{
    NotifyCapture notes;
    Profile p = Named(2);
    // Row 2 still shows "loam" but its fractions are now a clay.
    const HorizonCheck c =
        VerifyHorizons(*p.site, *p.init, 2, {Row(3, 30, 0.4f, 0.4f, 0.2f), Row(3, 60, 0.0f, 0.0f, 1.0f)});
    ASSERT_TRUE(c.accepted) << c.message;
    EXPECT_EQ(p.site->soilhp[0][kKs], 100.0f);
    // 0.06 replaces the marker value 101, while the name stays with the horizon.
    EXPECT_EQ(p.site->soilhp[1][kKs], 0.06f);
    EXPECT_EQ(p.site->textureGroup[1], 3);
    EXPECT_EQ(p.site->horizonName[1][0], 'B');

}

TEST(VerifyHorizons, RefusesWithTheFirstProblem)
{
    NotifyCapture notes;
    struct Case {
        std::vector<HorizonGridRow> rows;
        const char* message;
    };
    // The cases fail at different points: a depth of 50 given twice, fractions of 0.5 + 0.3 + 0.1
    // = 0.9, and depths in order with full sums that the node generator cannot handle.
    const Case cases[] = {
        {{Row(3, 20, 0.4f, 0.4f, 0.2f), Row(3, 50, 0.4f, 0.4f, 0.2f), Row(3, 50, 0.4f, 0.4f, 0.2f)},
         "You have duplicate horizon depths\n\nPlease check horizon #2\nand horizon # 3"},
        {{Row(3, 20, 0.4f, 0.4f, 0.2f), Row(3, 50, 0.5f, 0.3f, 0.1f)},
         "Your sediment size fractions is not equal to 1.000\nPlease check horizon #2\nthe sum was: 0.900000"},
        {{Row(3, 5000, 0.4f, 0.4f, 0.2f), Row(3, 6000, 0.4f, 0.4f, 0.2f)},
         "The numerical nodes generator had a problem with your horizons.\nPlease adjust 1 or 2 depths a little and "
         "try again"},
    };
    for (const Case& c : cases) {
        Profile p = Named(3);
        const HorizonCheck r = VerifyHorizons(*p.site, *p.init, static_cast<int>(c.rows.size()), c.rows);
        EXPECT_FALSE(r.accepted);
        EXPECT_EQ(r.message, c.message);
        // A refusal still leaves the new count in the record, so a caller cannot take the site as
        // unchanged.
        EXPECT_EQ(p.site->nhor, static_cast<int>(c.rows.size())); // written before the checks
    }
}
