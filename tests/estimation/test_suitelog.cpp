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
        // The last error line is itself a usage line: it is the reason, and
        // the usage text after it is not.
        {{"starting", "Usage error: no case named main", "usage: x <case>", "  <case> the control file"},
         "Usage error: no case named main"},
        {{"a", "b", "c", "d", "e", "=====", "***"}, "b\nc\nd\ne"},
        // A record that echoes a setting holding the letters "error" names
        // no error: its own closing lines are quoted.
        {{"PEST RUN RECORD: CASE main", "panther_agent_restart_on_error: 0", "max_run_fail: 3", "",
          "Optimisation iteration 2:", "  Model run failed: stopping execution.", "", "----"},
         "panther_agent_restart_on_error: 0\nmax_run_fail: 3\nOptimisation iteration 2:\nModel run failed: stopping execution."},
        {{"Optimisation iteration 2:", "3 ERRORS in the model output.", "    read of instruction file failed", "",
          "restart_on_error: 0"},
         "3 ERRORS in the model output.\nread of instruction file failed"},
        {{"-----", "   ", "*****", "\r"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nivor::LogReason(c.log, 4), c.reason);
}

} // namespace
