/*
 * Checks the translations between run settings as stored in CMastero and the button indices, flags
 * and numbers a dialog works with. Load functions turn a record into such values and Store
 * functions write them back, while debug codes are looked up in a table. No dialog is opened;
 * records are filled in directly.
 */
#include "input/runcontrols.h"

#include "shared/cmastero.h"

#include <gtest/gtest.h>

TEST(RunControls, DebugChoicesMapOneToOne)
{
    // The codes go from -5 to -7 with no button for -6, which the checks after the loop rely on.
    const int flags[15] = {0, 2, 1, -1, -2, -3, -4, -5, -7, -8, -9, -10, -11, -12, -13};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(DebugChoices()[std::size_t(i)].flag, flags[i]);
        EXPECT_EQ(DebugChoiceIndex(flags[i]), i);
        EXPECT_EQ(DebugFlagOfChoice(i, 99), flags[i]);
    }
    EXPECT_EQ(DebugChoices()[0].buttonId, 1256);
    EXPECT_EQ(DebugChoices()[14].buttonId, 1253);
    // A code no button shows: none checked, and it survives OK.
    EXPECT_EQ(DebugChoiceIndex(-6), -1);
    EXPECT_EQ(DebugChoiceIndex(3), -1);
    EXPECT_EQ(DebugFlagOfChoice(-1, -6), -6);
}

TEST(RunControls, IterationFlagsPassesAndTheMissingState)
{
    CMastero rec{};
    rec.replaceSections[9] = 1;
    IterationControl v = LoadIterationControl(rec);
    // Flags 0 and 1 are the read and write settings, so section 9 is flag 9 + 2 = 11.
    EXPECT_EQ(v.flags[11], 1);

    const struct {
        int read, passes;
        bool stateExists;
        int storedRead, storedPasses;
        bool cleared;
    } cases[] = {
        {0, 1, false, 0, 0, false},  // one pass is stored as 0
        {0, 7, false, 0, 7, false},
        {1, 0, true, 1, 0, false},
        {1, 3, false, 0, 3, true},   // nothing to read: the flag goes off
    };
    for (const auto& c : cases) {
        v.flags[0] = c.read;
        v.flags[1] = 1;
        v.passes = c.passes;
        EXPECT_EQ(StoreIterationControl(v, c.stateExists, rec), c.cleared);
        EXPECT_EQ(rec.readStateBin, c.storedRead);
        EXPECT_EQ(rec.numberOfPasses, c.storedPasses);
        EXPECT_EQ(rec.writeStateBin, 1);
        EXPECT_EQ(rec.replaceSections[9], 1);
    }
}

TEST(RunControls, MiscItemsRoundTrip)
{
    CMastero rec{};
    MiscOutputItems v = LoadMiscOutputItems(rec);
    EXPECT_EQ(v.node, 1); // a node never set is run as node 1
    EXPECT_EQ(v.chemistry, 1);
    EXPECT_EQ(v.microbial, 0);
    EXPECT_EQ(v.phosphorus, 1);

    rec.breakthroughNode = 45;
    rec.chemEquilibrium = 1;
    rec.microbialGrowthChoice = 7; // no button shows it
    rec.phosphorusSim = 1;
    v = LoadMiscOutputItems(rec);
    EXPECT_EQ(v.node, 45);
    // Chemistry and phosphorus indices run opposite to the record, so a stored 1 gives 0. The
    // microbial index equals its code, and storing -1 leaves the 7 alone.
    EXPECT_EQ(v.chemistry, 0);
    EXPECT_EQ(v.microbial, -1);
    EXPECT_EQ(v.phosphorus, 0);
    StoreMiscOutputItems(v, rec);
    EXPECT_EQ(rec.microbialGrowthChoice, 7);

    v.chemistry = 1;
    v.microbial = 1;
    v.phosphorus = 0;
    v.node = 0;
    StoreMiscOutputItems(v, rec);
    EXPECT_EQ(rec.breakthroughNode, 1);
    EXPECT_EQ(rec.chemEquilibrium, 0);
    EXPECT_EQ(rec.microbialGrowthChoice, 1);
    EXPECT_EQ(rec.phosphorusSim, 1);
}
