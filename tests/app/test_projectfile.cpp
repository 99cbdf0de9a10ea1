/*
 * Checks the plain-text project file in both directions: the bytes the writers put on disk and the
 * values the readers get back. The file is a block of three heading lines, one description line,
 * three more heading lines, then a name=description line per scenario. The reader goes by line
 * position, so a description broken over lines would shift what follows. The last test adds the
 * rule that a refresh with nothing new must leave the file alone.
 */
#include "app/projectfile.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace nivor;

TEST(ProjectFile, RoundTrip)
{
    TempDir dir;
    // The second description is empty on purpose: that scenario must still get its line, "Hill=".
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
    // The CR LF pair counts as one break, so a single blank joins "line" and "second".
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
    // With no file yet, the read reports failure rather than an empty project.
    EXPECT_FALSE(ReadProjectFile(dir.path(), back));
    ASSERT_TRUE(WriteProjectHeader(dir.path(), "Blank").ok);
    EXPECT_EQ(dir.read("Project.qvp"), "=================\n== Description ==\n=================\nBlank\n");
    ASSERT_TRUE(ReadProjectFile(dir.path(), back));
    EXPECT_EQ(back.description, "Blank");
    EXPECT_TRUE(back.scenarios.empty());

    // Read whole: the project window writes it back.
    dir.write("Project.qvp", "=\n=\n=\n" + std::string(300, 'd') + "\n");
    // Bare "=" lines do for headings, as their text is not checked.
    ASSERT_TRUE(ReadProjectFile(dir.path(), back));
    EXPECT_EQ(back.description.size(), 300u);
}

TEST(ProjectFile, ARefreshWithNothingChangedLeavesTheFileAndItsTime)
{
    const std::vector<CScenInfo> scen = {{"Field 7", "Loam"}};
    const std::string head = "=================\r\n== Description ==\r\n=================\r\n";
    const std::string list = "======================\r\n== Active Scenarios ==\r\n======================\r\n";
    const std::string longText(400, 'd');
    // Where file equals written nothing may be touched; the loop takes its expectations from that
    // comparison.
    const struct {
        const char* name;
        std::string file;        // as found
        std::string description; // as the window holds it after reading the file
        std::string written;     // the file afterwards
    } cases[] = {
        {"CR LF and a long description", head + longText + "\r\n" + list + "Field 7=Loam\r\n", longText,
         head + longText + "\r\n" + list + "Field 7=Loam\r\n"},
        {"CR LF, description changed", head + "Old\r\n" + list + "Field 7=Loam\r\n", "New",
         head + "New\r\n" + list + "Field 7=Loam\r\n"},
        {"header only, list added", "=\n=\n=\nOne\n", "One",
         "=================\n== Description ==\n=================\nOne\n======================\n== Active "
         "Scenarios ==\n======================\nField 7=Loam\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("Project.qvp", c.file);
        const std::string path = dir.file("Project.qvp");
        // Set back an hour so that a rewrite shows, even where file times are coarse.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        const auto time = std::filesystem::last_write_time(path);
        std::string description;
        ASSERT_TRUE(ReadProjectDescription(dir.path(), description));
        if (c.file == c.written) {
            EXPECT_EQ(description, c.description);
        }
        ASSERT_TRUE(WriteProjectFile(dir.path(), c.description, scen).ok);
        EXPECT_EQ(dir.read("Project.qvp"), c.written);
        // Compares two booleans, so it fails on a needless rewrite as well as on a change that
        // keeps the old time.
        EXPECT_EQ(std::filesystem::last_write_time(path) == time, c.file == c.written);
    }
}
