#include "estimation/tiedhorizons.h"
#include "shared/pestsettings.h"

#include <gtest/gtest.h>

namespace {

TEST(TiedHorizons, GroupNumbersAndLeaders)
{
    struct Case {
        LayerInts groups, leaders, shown;
    } cases[] = {
        {{1, 1, 2, 2, 1, 1, 1, 1, 1, 1}, {0, 0, 2, 2, 4, 4, 4, 4, 4, 4}, {1, 1, 2, 2, 3, 3, 3, 3, 3, 3}},
        {{1, 1, 1, 2, 2, 3, 4, 5, 6, 7}, {0, 0, 0, 3, 3, 5, 6, 7, 8, 9}, {1, 1, 1, 2, 2, 3, 4, 5, 6, 7}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GroupsToLeaders(c.groups), c.leaders);
        EXPECT_EQ(LeadersToGroups(c.leaders), c.shown);
    }
}

TEST(TiedHorizons, AnyTieInForceClearsTheRunSteps)
{
    struct Case {
        LayerInts groups;
        bool boxChecked;
        bool cleared;
    } cases[] = {
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, false, false},
        {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, true, true},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false, true},
    };
    for (const Case& c : cases) {
        CPestSettings s;
        s.StepDone[2] = 1;
        std::array<uint8_t, 7> boxes{};
        boxes[3] = c.boxChecked;
        StoreTies(s, c.groups, boxes);
        EXPECT_EQ(s.StepDone[2] == 0, c.cleared);
        EXPECT_EQ(s.TieGroup[3], c.boxChecked ? 1 : 0);
    }
}

} // namespace
