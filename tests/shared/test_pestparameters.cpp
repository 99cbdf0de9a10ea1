/*
 * Checks the rule for parameter and group names, first on single names, then through the control
 * file parser, which must refuse the file and put its name and line before the same wording.
 */
#include "shared/pestparameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PestNames, TheSuitesRuleForParameterAndGroupNames)
{
    // An empty problem means the name is accepted; 12 characters is the longest that passes.
    const struct {
        std::string name;
        std::string problem;
    } cases[] = {
        {"bd_1", ""},
        {"pest1halfl", ""},
        {"123456789012", ""},
        {"", "is empty"},
        {"1234567890123", "is longer than 12 characters"},
        {"k>x", "holds \">\""},
        {"a<b", "holds \"<\""},
        {"a|b", "holds \"|\""},
        {"a&b", "holds \"&\""},
        {"a\"b", "holds \"\"\""},
        {"a'b", "holds \"'\""},
        {"a b", "holds a blank or control character"},
        {"a\tb", "holds a blank or control character"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nivor::PestNameProblem(c.name), c.problem) << c.name;
}

TEST(PestNames, AControlFileWithANameOutsideTheRuleIsRefusedWithFileAndLine)
{
    const std::string head = "pcf\n* parameter data\nbd_1 log factor 1 0.5 2 bd 1 0 1\n";
    const struct {
        std::string lines;
        std::string error;
    } cases[] = {
        {"k>../../x.txt log factor 1 0.5 2 bd 1 0 1\n", "main.pst:4: parameter name \"k>../../x.txt\" holds \">\""},
        {"bd_2 log factor 1 0.5 2 b|d 1 0 1\n", "main.pst:4: parameter group \"b|d\" holds \"|\""},
        {"bd_2 tied factor 1 0.5 2 bd 1 0 1\nbd_2 bd_1&x\n", "main.pst:5: parameter name \"bd_1&x\" holds \"&\""},
    };
    for (const auto& c : cases) {
        std::vector<nivor::PestParameter> parameters;
        std::string error;
        EXPECT_FALSE(nivor::ParsePestParameters(head + c.lines + "* observation groups\n", "main.pst", parameters, error));
        EXPECT_EQ(error, c.error);
    }
}
