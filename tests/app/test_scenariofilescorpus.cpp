// The project and scenario files' fuzzing corpus, replayed.

#include "app/fuzz/scenariofilesfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(ScenarioFilesCorpus, EveryScanListsEveryScenario)
{
    ReplayCorpus("app/fuzz-scenariofiles", nivor::fuzz::CheckScenarioFiles);
}
