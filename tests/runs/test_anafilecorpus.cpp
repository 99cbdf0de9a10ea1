// Replays the analysis-file fuzzing corpus (tests/data/runs/anafile-corpus)
// through the summaries' reader, the analysis-file tools and the case
// statistics.

#include "runs/fuzz/anafilefuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(AnaFileCorpus, EveryInputIsSummarisedOrRefusedWithFileAndLine)
{
    ReplayCorpus("runs/anafile-corpus", runs_fuzz::CheckAnaInput);
}
