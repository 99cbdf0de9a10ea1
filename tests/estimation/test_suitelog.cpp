#include "estimation/suitelog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SuiteLog, QuotesTheLastLinesThatSaySomething)
{
    struct Case {
        std::vector<std::string> log;
        std::string reason;
    };
    const Case cases[] = {
        // The parallel master's end: its reason framed by decoration.
        {{"PEST Version 17.2", "", " Error condition prevents continued execution:-", "",
          "  Cannot open file pest/main.pst", " -------------------------------------------", ""},
         "PEST Version 17.2\nError condition prevents continued execution:-\nCannot open file pest/main.pst"},
        {{"a", "b", "c", "d", "e", "=====", "***"}, "b\nc\nd\ne"},
        {{"-----", "   ", "*****", "\r"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nivor::LogReason(c.log, 4), c.reason);
}

} // namespace
