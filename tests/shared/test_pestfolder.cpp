#include "shared/pestfolder.h"

#include "shared/fileops.h"
#include "shared/scenariofilecopy.h"

#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace nivor;

// The calibration folder is the one on disk whatever its case; only a
// folder counts, and "pest" itself wins over another spelling.
TEST(PestFolder, TheSpellingOnDiskOrPestForANewOne)
{
    struct Case {
        const char* name;
        std::vector<const char*> folders, files;
        const char* expected;
    };
    const Case cases[] = {
        {"none yet", {}, {}, "pest"},
        {"made on Windows", {"PEST"}, {}, "PEST"},
        {"mixed case", {"Pest"}, {}, "Pest"},
        {"both on Linux", {"PEST", "pest"}, {}, "pest"},
        {"a file of that name", {}, {"PEST"}, "pest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (const char* f : c.folders)
            fs::create_directories(dir.file(f));
        for (const char* f : c.files)
            dir.write(f, "x");
        EXPECT_EQ(PestFolderName(dir.path()), c.expected);
        EXPECT_EQ(PestFolder(dir.path()), dir.file(c.expected));
        EXPECT_EQ(PestFile(dir.path(), "main.pst"), dir.file(std::string(c.expected) + "/main.pst"));
        EXPECT_EQ(PestRelative(dir.path(), "main.pst"), std::string(c.expected) + "/main.pst");
    }
}

// A copy (agent folders, Save As) keeps the source's spelling: its control
// file names its files so, and the suite folds no case.
TEST(PestFolder, CopyKeepsTheSpelling)
{
    TempDir src, dst;
    for (const char* f : {"PEST/main.pst", "PEST/par2par.in", "PEST/cov.mat", "PEST/other.log"})
        src.write(f, f);
    ASSERT_TRUE(CopyPestFiles(src.path(), dst.path()).ok);
    EXPECT_TRUE(fs::is_directory(dst.file("PEST")));
    EXPECT_FALSE(fs::exists(dst.file("pest")));
    EXPECT_EQ(dst.read("PEST/main.pst"), "PEST/main.pst");
    EXPECT_EQ(dst.read("PEST/par2par.in"), "PEST/par2par.in");
    EXPECT_EQ(dst.read("PEST/cov.mat"), "PEST/cov.mat");
    EXPECT_FALSE(fs::exists(dst.file("PEST/other.log")));
}
