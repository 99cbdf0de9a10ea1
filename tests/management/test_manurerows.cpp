// The pool C:N check after the manure applications are stored.

#include "management/manurerows.h"

#include "shared/cmasterm.h"
#include "shared/cmasterp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One row's amounts and ratios. A ratio takes part only if it is above 0 and its own amount is
// too.
struct Application {
    float waste, wasteCN, bedding, beddingCN;
};

} // namespace

// The lowest ratio that takes part is held against the lower of the two pools, and replaces it
// only if it is smaller. On a tie the slow pool is the one changed.
TEST(ManurePools, TheLowerPoolTakesTheLowestManureRatio)
{
    struct Case {
        const char* name;
        float slow, fast;
        std::vector<Application> apps;
        float slowAfter, fastAfter;
        std::string message;
    } cases[] = {
        {"waste below the fast pool", 12, 10, {{1000, 8, 0, 0}}, 12, 8,
         "Manure CN values less than Fast Pool CN\n Fast Pool CN Changed to:  8.00"},
        {"bedding below the slow pool", 10, 12, {{0, 30, 500, 6.5f}}, 6.5f, 12,
         "Manure CN values less than Slow Pool CN\n Slow Pool CN Changed to:  6.50"},
        {"equal pools: the slow one", 10, 10, {{1000, 9, 0, 0}}, 9, 10,
         "Manure CN values less than Slow Pool CN\n Slow Pool CN Changed to:  9.00"},
        {"lowest of several rows", 12, 10, {{1000, 9, 0, 0}, {500, 7, 100, 8}}, 12, 7,
         "Manure CN values less than Fast Pool CN\n Fast Pool CN Changed to:  7.00"},
        {"zero amount does not count", 12, 10, {{0, 5, 0, 4}}, 12, 10, ""},
        {"ratio 0 means none given", 12, 10, {{1000, 0, 200, 0}}, 12, 10, ""},
        {"ratios at or above the pools", 12, 10, {{1000, 10, 200, 25}}, 12, 10, ""},
        {"no applications", 12, 10, {}, 12, 10, ""},
    };
    // In "lowest of several rows" the ratios are 9, 7 and 8. The lowest, 7, is under the fast
    // pool's 10, so that pool becomes 7 and the slow one stays at 12.
    for (const Case& c : cases) {
        // Fresh records for each case, because the call changes the pools in place.
        auto man = std::make_unique<CMasterm>();
        auto site = std::make_unique<CMasterp>();
        site->cn[0] = c.slow;
        site->cn[1] = c.fast;
        site->cn[2] = 3; // the humus pools are not the manure's business
        man->nappm = int(c.apps.size());
        for (std::size_t i = 0; i < c.apps.size(); ++i) {
            man->amow[i] = c.apps[i].waste;
            man->cnmanr[i] = c.apps[i].wasteCN;
            man->ambed[i] = c.apps[i].bedding;
            man->cnbed[i] = c.apps[i].beddingCN;
        }
        EXPECT_EQ(LowerPoolRatios(*man, *site), c.message) << c.name;
        // Both pools are checked each time, so lowering the wrong one fails even if the message is
        // right.
        EXPECT_EQ(site->cn[0], c.slowAfter) << c.name;
        EXPECT_EQ(site->cn[1], c.fastAfter) << c.name;
        EXPECT_EQ(site->cn[2], 3.0f) << c.name;
    }
}

TEST(ManurePools, OnlyTheStoredApplicationsCount)
{
    auto man = std::make_unique<CMasterm>();
    auto site = std::make_unique<CMasterp>();
    site->cn[0] = 12;
    site->cn[1] = 10;
    man->nappm = 1;
    man->amow[0] = 1000;
    // 11 is below the slow pool's 12 but not below the fast pool's 10, and only the lower pool is
    // compared, so nothing changes.
    man->cnmanr[0] = 11;
    man->amow[1] = 1000; // beyond the count: a deleted application
    man->cnmanr[1] = 2;
    EXPECT_EQ(LowerPoolRatios(*man, *site), "");
    EXPECT_EQ(site->cn[1], 10.0f);
}

// The table counts from 0, while the stored source number counts from 1: entry 14 is source 15 in
// the record.
TEST(ManureSources, ListAndPresets)
{
    EXPECT_EQ(kManureSources[9].name, std::string("Turkey"));
    EXPECT_EQ(kManureSources[9].wasteCN, 9.0f);
    EXPECT_EQ(kManureSources[14].wasteCN, 0.0f);
    const std::string list = ManureSourceList();
    EXPECT_EQ(list.substr(0, 32), "Beef Cattle/Bedding\tBeef Cattle\t");
    // The last name ends with a tab like the others: 20 letters and slashes plus the tab make 21.
    EXPECT_EQ(list.substr(list.size() - 21), "Bedding/Litter/Other\t");
}
