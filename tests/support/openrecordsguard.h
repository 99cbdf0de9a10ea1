#ifndef TESTS_SUPPORT_OPENRECORDSGUARD_H
#define TESTS_SUPPORT_OPENRECORDSGUARD_H

// Notes the open scenario's records (the ones the record globals name) when
// made: a page or dialog under test that was given records of its own must
// leave these as they were.
//
//   OpenRecordsGuard open;             // in the fixture
//   EXPECT_TRUE(open.Untouched());     // in TearDown

#include "shared/scenario.h"
#include "shared/scenariorecords.h"

#include <string>

class OpenRecordsGuard {
public:
    OpenRecordsGuard() : m_before(Bytes()) {}
    bool Untouched() const { return Bytes() == m_before; }

private:
    static std::string Bytes()
    {
        const ScenarioRecords& r = OpenScenarioRecords();
        return std::string(reinterpret_cast<const char*>(&r), sizeof r);
    }

    std::string m_before;
};

#endif
