// The grid target's fuzzing corpus, replayed.

#include "platform/fuzz/gridfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(GridCorpus, EveryFileIsReadOrRefusedAndEveryPasteKeepsTheTypes)
{
    ReplayCorpus("platform/fuzz-grid", platform::CheckGridInput);
}
