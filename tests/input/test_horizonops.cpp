/*
 * Checks the operations that move, clear, insert, delete and sort soil horizons in a pair of
 * records. Each test starts from a profile in which every slot carries its own byte tag, runs one
 * operation, and reads the tags to see where the data went. A copy taken beforehand shows whether
 * anything outside the slots changed. Rows are counted from 1 and slots from 0, so row 2 is slot
 * 1.
 */
#include "input/horizonops.h"

#include "horizon_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A slot whose slices disagree gives -1, so a horizon that was moved only in part shows up as a
// wrong tag.
std::vector<int> Tags(Profile& p, int n)
{
    std::vector<int> t;
    for (int s = 0; s < n; ++s)
        t.push_back(SlotTag(p, s));
    return t;
}

// Builds the expected slot from a new Profile with 4.0 as its one assigned value, then compares it
// slice by slice, byte for byte.
void ExpectCleared(Profile& p, int slot)
{
    Profile zero;
    zero.init->initialPhosphorusPools[slot][3] = 4.0f;
    const auto got = HorizonSlices(*p.site, *p.init, slot);
    const auto want = HorizonSlices(*zero.site, *zero.init, slot);
    for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_EQ(std::memcmp(got[k].bytes, want[k].bytes, got[k].size), 0) << "slice " << k;
}

} // namespace

TEST(MoveHorizon, CopiesEveryPerHorizonEntryAndNothingElse)
{
    Profile p = TaggedProfile();
    // Must own separate records; if the copy shared them with p, the later comparison would check
    // p against itself.
    const Profile before(p);
    MoveHorizon(*p.site, *p.init, *p.site, *p.init, 3, 7);
    // Slot 7 now has the tag of slot 3, and slot 3 still has it too: the move is a copy and does
    // not clear its source.
    EXPECT_EQ(Tags(p, 10), (std::vector<int>{0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x43, 0x48, 0x49}));
    EXPECT_TRUE(SameOutsideHorizons(p, before));

    // Between pairs: the destination pair changes in its slot only, the source not at all.
    Profile dst = TaggedProfile();
    MoveHorizon(*before.site, *before.init, *dst.site, *dst.init, 9, 0);
    EXPECT_EQ(SlotTag(dst, 0), 0x49);
    EXPECT_TRUE(SameOutsideHorizons(dst, before));
}

TEST(ClearHorizonSlot, ZeroesTheSlotWithTheDefaultPhosphorusRatio)
{
    Profile p = TaggedProfile();
    const Profile before(p);
    ClearHorizonSlot(*p.site, *p.init, 4);
    ExpectCleared(p, 4);
    EXPECT_EQ(p.site->horizonName[4][0], '\0');
    EXPECT_EQ(Tags(p, 4), (std::vector<int>{0x40, 0x41, 0x42, 0x43}));
    EXPECT_EQ(SlotTag(p, 5), 0x45);
    EXPECT_TRUE(SameOutsideHorizons(p, before));
}

TEST(InsertHorizon, SplitsTheSelectedHorizon)
{
    // One horizon ending at 30 cm: two horizons at 29 and 30 with the same data.
    Profile p = TaggedProfile();
    p.site->horthk[0] = 30.0f;
    const Profile before(p);
    int n = 1;
    ASSERT_TRUE(InsertHorizon(*p.site, *p.init, n, 1));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(p.site->horthk[0], 29.0f);
    EXPECT_EQ(p.site->horthk[1], 30.0f);
    p.site->horthk[0] = p.site->horthk[1];
    // Reads entry 1 of HorizonSlices over the length of one soilpp row, so reordering that list
    // changes what is compared here.
    EXPECT_EQ(std::memcmp(HorizonSlices(*p.site, *p.init, 0)[1].bytes, HorizonSlices(*p.site, *p.init, 1)[1].bytes,
                          sizeof p.site->soilpp[0]),
              0);
    EXPECT_TRUE(SameOutsideHorizons(p, before)); // the per-horizon switches stay where they were

    // In the middle of three: the horizons below move down one slot.
    Profile q = TaggedProfile();
    n = 3;
    ASSERT_TRUE(InsertHorizon(*q.site, *q.init, n, 2));
    EXPECT_EQ(n, 4);
    // The tag bytes 0x41 read as a float give about 12.08, and the split lowers slot 1 to about
    // 11.08, which no longer reads as a tag. Slot 2 still has the original depth.
    q.site->horthk[1] = q.site->horthk[2]; // undo the 1 cm split to compare tags
    EXPECT_EQ(Tags(q, 5), (std::vector<int>{0x40, 0x41, 0x41, 0x42, 0x44}));
}

TEST(InsertHorizon, LimitsAndEmptyProfile)
{
    Profile p = TaggedProfile();
    const Profile before(p);
    struct Case {
        int n, row;
    };
    // Ten horizons leave no room for another, and with three horizons rows 0, 4 and -1 select
    // nothing. A refusal leaves both the count and the record as they were.
    for (Case c : {Case{10, 3}, Case{3, 0}, Case{3, 4}, Case{3, -1}}) {
        int n = c.n;
        EXPECT_FALSE(InsertHorizon(*p.site, *p.init, n, c.row)) << c.n << " " << c.row;
        EXPECT_EQ(n, c.n);
    }
    EXPECT_EQ(std::memcmp(p.site.get(), before.site.get(), sizeof(CMasterp)), 0);
    int n = 0;
    // Row 0 is accepted when there are no horizons yet. Only n changes: the site record stays
    // identical, its own horizon count included.
    EXPECT_TRUE(InsertHorizon(*p.site, *p.init, n, 0));
    EXPECT_EQ(n, 1);
    EXPECT_EQ(std::memcmp(p.site.get(), before.site.get(), sizeof(CMasterp)), 0);
}

TEST(DeleteHorizon, MovesTheHorizonsBelowUpAndClearsTheLastSlot)
{
    // Row 2 of three: horizon 3 moves into slot 1, slot 2 is cleared.
    Profile p = TaggedProfile();
    const Profile before(p);
    int n = 3;
    ASSERT_TRUE(DeleteHorizon(*p.site, *p.init, n, 2));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Tags(p, 2), (std::vector<int>{0x40, 0x42}));
    ExpectCleared(p, 2);
    EXPECT_EQ(p.site->horthk[2], 0.0f);
    EXPECT_EQ(p.init->initialPhosphorusPools[2][3], 4.0f);
    EXPECT_EQ(SlotTag(p, 3), 0x43); // beyond the profile: untouched
    EXPECT_TRUE(SameOutsideHorizons(p, before));
}

TEST(DeleteHorizon, Limits)
{
    Profile p = TaggedProfile();
    const Profile before(p);
    struct Case {
        int n, row;
    };
    // The sole horizon cannot be deleted, nor can a row outside the profile. The last case refuses
    // a count above the ten slots, though row 5 lies within it.
    for (Case c : {Case{1, 1}, Case{3, 0}, Case{3, 4}, Case{0, 0}, Case{11, 5}}) {
        int n = c.n;
        EXPECT_FALSE(DeleteHorizon(*p.site, *p.init, n, c.row)) << c.n << " " << c.row;
        EXPECT_EQ(n, c.n);
    }
    EXPECT_EQ(std::memcmp(p.init.get(), before.init.get(), sizeof(CMasteri)), 0);
}

TEST(SortHorizonsByDepth, EachHorizonKeepsItsOwnData)
{
    Profile p = TaggedProfile();
    const float depths[] = {60, 30, 90, 30};
    for (int s = 0; s < 4; ++s)
        p.site->horthk[s] = depths[s];
    const Profile before(p);
    // Receives the same reordering as the slots, so afterwards carried[s] names the slot that the
    // data in s came from.
    std::vector<int> carried = {0, 1, 2, 3};
    SortHorizonsByDepth(*p.site, *p.init, 4, &carried);
    EXPECT_EQ(std::vector<float>(p.site->horthk, p.site->horthk + 4), (std::vector<float>{30, 30, 60, 90}));
    // Equal depths keep their order: the first 30 (slot 1) stays before the second (slot 3).
    EXPECT_EQ(carried, (std::vector<int>{1, 3, 0, 2}));
    for (int s = 0; s < 4; ++s) {
        // The depths overwrote part of each slot's tag. Writing the tag back makes the slot
        // uniform again, so SlotTag checks the slices other than the depth.
        std::memset(&p.site->horthk[s], 0x40 + carried[s], sizeof(float)); // the tag the depth replaced
        EXPECT_EQ(SlotTag(p, s), 0x40 + carried[s]) << s;
    }
    EXPECT_EQ(SlotTag(p, 4), 0x44);
    EXPECT_TRUE(SameOutsideHorizons(p, before));
}
