#include "app/appsettings.h"
#include "app/globals.h"
#include "platform/settings.h"

#include "appfixture.h"
#include "scripted_prompter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const char* const kNames[] = {"ExecutableDir", "ProjectRootDir", "ProjectCurrentDir",
                              "StartupDir",    "DatabaseDir",    "MetDir"};

std::string CurrentDir() { return fs::current_path().string(); }

} // namespace

using AppSettings = AppTest;

TEST_F(AppSettings, ProfileValuesRoundTrip)
{
    EXPECT_EQ(GetProfileString("DatabaseDir", "can not be found"), "can not be found");
    ASSERT_TRUE(WriteProfileString("DatabaseDir", "/opt/Nivor Data/DB"));
    EXPECT_EQ(GetProfileString("DatabaseDir", "x"), "/opt/Nivor Data/DB");

    g_strExecutableDir = "/a/bin";
    g_strProjectDir = "/a/Projects/P1";
    g_strScenarioDir = "/a/Projects/P1/Wheat";
    g_strStartupDir = "/a/Startup";
    g_strDatabaseDir = "/a/DataBase";
    g_strMetDir = "/a/Projects/P1/Meteorology";
    SaveAppSettings();
    const std::string expected[] = {g_strExecutableDir, g_strProjectDir,  g_strScenarioDir,
                                    g_strStartupDir,    g_strDatabaseDir, g_strMetDir};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GetProfileString(kNames[i]), expected[i]) << kNames[i];
    // The machine-wide group is never written.
    EXPECT_FALSE(MachineProfileExists());
}

TEST_F(AppSettings, SavedFoldersComeBackAtTheNextStart)
{
    TempDir root;
    const std::string project = root.write("Projects/Field 1/Project.qvp", "");
    const std::string projectDir = fs::path(project).parent_path().string();
    fs::create_directories(root.path() + "/bin");
    WriteProfileString("ExecutableDir", root.path() + "/bin");
    WriteProfileString("ProjectRootDir", projectDir);
    WriteProfileString("ProjectCurrentDir", projectDir + "/Wheat");
    WriteProfileString("StartupDir", root.path() + "/Startup");
    WriteProfileString("DatabaseDir", root.path() + "/DataBase");
    WriteProfileString("MetDir", projectDir + "/Met");

    const std::string before = CurrentDir();
    LoadAppSettings(NIVOR_BIN_DIR);
    EXPECT_EQ(g_strExecutableDir, root.path() + "/bin");
    EXPECT_EQ(g_strProjectDir, projectDir);
    EXPECT_EQ(g_strProjectName, "Field 1");
    EXPECT_EQ(g_strAnalysisDir, projectDir + "/Analysis");
    EXPECT_EQ(g_strScenarioDir, projectDir + "/Wheat");
    EXPECT_EQ(g_strStartupDir, root.path() + "/Startup");
    EXPECT_EQ(g_strDatabaseDir, root.path() + "/DataBase");
    EXPECT_EQ(g_strMetDir, projectDir + "/Met");
    EXPECT_EQ(g_strScenarioName, "");
    // The project is named, never made current: the start folder stays.
    EXPECT_EQ(CurrentDir(), before);
    EXPECT_EQ(g_astrCultivarFiles.size(), 29u);
    EXPECT_EQ(g_astrCropNames.back(), "apple");
}

TEST_F(AppSettings, FreshBuildStartsWithoutSettings)
{
    // Not even a folder of the mark's name in the start folder is taken for the project.
    fs::create_directory(m_cwd.dir().file("can not be found"));
    LoadAppSettings(NIVOR_BIN_DIR); // the strict prompter fails on any box
    const fs::path bin = NIVOR_BIN_DIR;
    EXPECT_EQ(g_strExecutableDir, bin.string());
    EXPECT_EQ(g_strStartupDir, (bin.parent_path() / "data").string());
    EXPECT_EQ(g_strDatabaseDir, (bin.parent_path() / "data").string());
    EXPECT_EQ(g_strScenarioDir, "can not be found");
    EXPECT_EQ(g_strMetDir, "can not be found");
    // No usable project folder: "projects" beside the executable folder, not made current.
    EXPECT_EQ(g_strProjectDir, (bin.parent_path() / "projects").string());
    EXPECT_EQ(g_strProjectName, "projects");
    EXPECT_EQ(CurrentDir(), fs::canonical(this->Cwd()).string());
}

TEST_F(AppSettings, StartFolderHoldingAProjectWins)
{
    TempDir other;
    WriteProfileString("ProjectRootDir", other.path());
    WriteProfileString("MetDir", other.path() + "/Met");
    m_cwd.dir().write("project.QVP", "");
    LoadAppSettings(NIVOR_BIN_DIR);
    const std::string start = CurrentDir();
    EXPECT_EQ(g_strProjectDir, start);
    EXPECT_EQ(g_strMetDir, start + "/Meteorology");
    EXPECT_EQ(g_strProjectName, fs::path(start).filename().string());
}

TEST_F(AppSettings, UnusableExecutableFolderCopiesMachineValues)
{
    TempDir machineBin;
    WriteProfileString("ExecutableDir", "/no/such/folder");
    m_settings.WriteMachine("ExecutableDir", machineBin.path());
    m_settings.WriteMachine("DatabaseDir", "/machine/DataBase");
    m_settings.WriteMachine("StartupDir", "/machine/Startup");
    LoadAppSettings(NIVOR_BIN_DIR);
    EXPECT_EQ(g_strExecutableDir, machineBin.path());
    EXPECT_EQ(g_strDatabaseDir, "/machine/DataBase");
    EXPECT_EQ(GetProfileString("StartupDir"), "/machine/Startup");
    // Values the machine does not hold are left alone.
    EXPECT_EQ(GetProfileString("MetDir", "missing"), "missing");
}

TEST_F(AppSettings, MissingMachineValuesShowTheErrorAndStartGoesOn)
{
    WriteProfileString("ExecutableDir", "/no/such/folder");
    ScriptedPrompter script;
    script.expectMessage(IDOK);
    LoadAppSettings(NIVOR_BIN_DIR);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].text,
              "Error: Unable to find valid paths in CURRENT_USER directory\n"
              "Unable to retrieve valid paths from LOCAL_MACHINE");
    EXPECT_EQ(script.messages()[0].caption, "NIVOR2");
    EXPECT_EQ(script.messages()[0].style, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_EQ(g_strExecutableDir, "/no/such/folder");
    EXPECT_EQ(g_strProjectDir, "/no/such/projects");
}
