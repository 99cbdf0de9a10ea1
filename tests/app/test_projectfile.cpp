#include "app/projectfile.h"

#include "tempdir.h"

#include <gtest/gtest.h>

using namespace nivor;

TEST(ProjectFile, RoundTrip)
{
    TempDir dir;
    const std::vector<CScenInfo> scen = {{"Field 7", "Loam with wheat"}, {"Hill", ""}};
    ASSERT_TRUE(WriteProjectFile(dir.path(), "Two fields", scen).ok);
    EXPECT_EQ(dir.read("Project.qvp"), "=================\n== Description ==\n=================\nTwo fields\n"
                                       "======================\n== Active Scenarios ==\n======================\n"
                                       "Field 7=Loam with wheat\nHill=\n");
    ProjectFileData back;
    ASSERT_TRUE(ReadProjectFile(dir.path(), back));
    EXPECT_EQ(back.description, "Two fields");
    ASSERT_EQ(back.scenarios.size(), 2u);
    EXPECT_EQ(back.scenarios[0].name, "Field 7");
    EXPECT_EQ(back.scenarios[0].description, "Loam with wheat");
    EXPECT_EQ(back.scenarios[1].name, "Hill");
}

TEST(ProjectFile, MultiLineDescriptionStaysOneLine)
{
    TempDir dir;
    ASSERT_TRUE(WriteProjectFile(dir.path(), "First line\r\nsecond\nthird", {{"A", "x"}}).ok);
    ProjectFileData back;
    ASSERT_TRUE(ReadProjectFile(dir.path(), back));
    EXPECT_EQ(back.description, "First line second third");
    ASSERT_EQ(back.scenarios.size(), 1u); // the scenario line did not move
    EXPECT_EQ(back.scenarios[0].name, "A");
}

TEST(ProjectFile, HeaderOnlyAndMissing)
{
    TempDir dir;
    ProjectFileData back;
    EXPECT_FALSE(ReadProjectFile(dir.path(), back));
    ASSERT_TRUE(WriteProjectHeader(dir.path(), "Blank").ok);
    EXPECT_EQ(dir.read("Project.qvp"), "=================\n== Description ==\n=================\nBlank\n");
    ASSERT_TRUE(ReadProjectFile(dir.path(), back));
    EXPECT_EQ(back.description, "Blank");
    EXPECT_TRUE(back.scenarios.empty());

    dir.write("Project.qvp", "=\n=\n=\n" + std::string(300, 'd') + "\n");
    ASSERT_TRUE(ReadProjectFile(dir.path(), back));
    EXPECT_EQ(back.description.size(), 259u);
}
