// The pool initialiser's fuzzing corpus, replayed.

#include "poolinit/fuzz/poolinitfuzzharness.h"

#include "corpusreplay.h"

#include <gtest/gtest.h>

TEST(PoolInitCorpus, EveryInputIsRefusedWithFileAndLineOrRun)
{
    ReplayCorpus("poolinit/fuzz-poolinit", poolinit::CheckPoolInitInput);
}
