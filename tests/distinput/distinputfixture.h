#ifndef TESTS_DISTINPUT_DISTINPUTFIXTURE_H
#define TESTS_DISTINPUT_DISTINPUTFIXTURE_H

// A small distributed-input scenario: three horizons (bulk density 1.30, 1.50,
// 1.45; Ksat and lateral Ksat 2.0, 1.0, 0.5; water contents 0.30 and 0.25),
// macropores, a crop selection with a generic crop before two DSSAT-family
// crops (maize, soybean) and their cultivar files, and a "nivor.dat" naming
// the Brooks-Corey method. The scenario folder is the test's own, and so are
// its records (m_records), which the sheets and dialogs under test are given.

#include "shared/scenariorecords.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class DistInputTest : public ::testing::Test {
protected:
    void SetUp() override;
    // "nivor.dat" with the given default Brooks-Corey method.
    void WriteNivorDat(int method);

    TempDir m_dir;
    std::unique_ptr<ScenarioRecords> m_records = std::make_unique<ScenarioRecords>();
};

#endif
