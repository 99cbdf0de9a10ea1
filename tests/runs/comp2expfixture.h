#ifndef TESTS_RUNS_COMP2EXPFIXTURE_H
#define TESTS_RUNS_COMP2EXPFIXTURE_H

// A fresh folder holding one hand-made comparison file of
// tests/data/runs/comp2exp/ as its "COMP2EXP.OUT".

#include "shared/fileio.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <string>

struct ComparisonFolder {
    explicit ComparisonFolder(const char* fixture)
    {
        std::string bytes;
        EXPECT_TRUE(nivor::ReadFileBytes(TestDataPath(std::string("runs/comp2exp/") + fixture), bytes).ok);
        dir.write("COMP2EXP.OUT", bytes);
    }
    TempDir dir;
};

#endif
