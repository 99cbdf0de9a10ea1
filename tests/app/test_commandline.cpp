/*
 * Checks how start-up arguments give a splash flag and a file name, and how that name yields a
 * scenario's folder and file.
 */
#include "app/commandline.h"

#include <gtest/gtest.h>

TEST(CommandLine, FlagsAndFileName)
{
    // The first argument without a dash is the file, so "-other", "x", "y" gives "x"; that unknown
    // flag leaves the splash on.
    struct {
        std::vector<std::string> args;
        bool splash;
        const char* file;
    } cases[] = {
        {{}, true, ""},
        {{"/p/s/Scenario.qvp"}, true, "/p/s/Scenario.qvp"},
        {{"-Embedding"}, false, ""},
        {{"-automation", "a.qvp"}, false, "a.qvp"},
        {{"-dde"}, false, ""},
        {{"-other", "x", "y"}, true, "x"},
    };
    for (const auto& c : cases) {
        const CCommandLineInfo info = ParseCommandLine(c.args);
        EXPECT_EQ(info.m_bShowSplash, c.splash);
        EXPECT_EQ(info.m_strFileName, c.file);
    }
}

TEST(CommandLine, ScenarioFileSetsProjectFolderAndName)
{
    std::string dir, name;
    ASSERT_TRUE(ScenarioFromCommandLine("/P/S/Scenario.qvp", dir, name));
    EXPECT_EQ(dir, "/P/S");
    EXPECT_EQ(name, "Scenario.qvp");
    // Backslashes must split the path too, or the name would not come out as the bare file.
    ASSERT_TRUE(ScenarioFromCommandLine("C:\\P\\S\\Scenario.qvp", dir, name));
    EXPECT_EQ(name, "Scenario.qvp");

    // Only a name holding "Scenario.qvp", case and all, opens a scenario.
    EXPECT_FALSE(ScenarioFromCommandLine("/P/Project.qvp", dir, name));
    EXPECT_FALSE(ScenarioFromCommandLine("/P/S/scenario.qvp", dir, name));
    // Parsing gives an empty name when no file is passed, as with "-dde".
    EXPECT_FALSE(ScenarioFromCommandLine("", dir, name));
}
