#include "estimation/suitelog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SuiteLog, QuotesTheErrorLinesOrElseTheLastLinesThatSaySomething)
{
    struct Case {
        std::vector<std::string> log;
        std::string reason;
    };
    const Case cases[] = {
        // The parallel master's end: its reason framed by decoration.
        {{"PEST Version 17.2", "", " Error condition prevents continued execution:-", "",
          "  Cannot open file pest/main.pst", " -------------------------------------------", ""},
         "Error condition prevents continued execution:-\nCannot open file pest/main.pst"},
        // A master that refuses its control file and then prints how it is run.
        {{"beopest32 version 1", "Error on line 27 of file main.pst:", "  wrong number of tokens", "",
          "BEOPEST is run using the command:", "   beopest32 case /H host:port", ""},
         "Error on line 27 of file main.pst:\nwrong number of tokens"},
        {{"x: error in the arguments", "", "usage: x <case>", "  <case> the control file"}, "x: error in the arguments"},
        {{"a", "b", "c", "d", "e", "=====", "***"}, "b\nc\nd\ne"},
        {{"-----", "   ", "*****", "\r"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nivor::LogReason(c.log, 4), c.reason);
}

} // namespace
