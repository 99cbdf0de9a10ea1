// The fuzzing corpora of the engine-input writer, the conversions and
// calendar functions, the step journals and the process-tree walk, replayed.

#include "shared/fuzz/conversionsfuzzharness.h"
#include "shared/fuzz/engineinputfuzzharness.h"
#include "shared/fuzz/proctreefuzzharness.h"
#include "shared/fuzz/stepjournalfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(EngineInputCorpus, EveryImageIsWrittenOrRefusedNamingTheField)
{
    ReplayCorpus("shared/fuzz-engineinput", nivor::fuzz::CheckEngineInputWriter);
}

TEST(ConversionsCorpus, EveryConversionKeepsItsPromise)
{
    ReplayCorpus("shared/fuzz-conversions", nivor::fuzz::CheckConversions);
}

TEST(StepJournalsCorpus, EveryJournalReadIsReadBackTheSame)
{
    ReplayCorpus("shared/fuzz-stepjournals", nivor::fuzz::CheckStepJournals);
}

TEST(ProcessTreeCorpus, StatLinesAndEntryNamesAreReadAsPlainly)
{
    ReplayCorpus("shared/fuzz-proctree", nivor::fuzz::CheckProcessTreeReaders);
}
