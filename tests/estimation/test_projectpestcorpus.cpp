/*
 * Hands the kept fuzz inputs' folder and their check to ReplayCorpus.
 */
#include "estimation/fuzz/projectpestfuzzharness.h"
#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(ProjectPestCorpus, KeptFuzzInputsPassTheirCheck)
{
    ReplayCorpus("estimation/projectpest-corpus", nivor::fuzz::CheckProjectPestInput);
}
