#include "app/appsettings.h"
#include "app/projectdoc.h"
#include "platform/settings.h"
#include "shared/fileops.h"
#include "shared/process.h"
#include "shared/programs.h"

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

    const WorkbenchDirs dirs{.executable = "/a/bin", .startup = "/a/Startup", .database = "/a/DataBase"};
    CProjectDoc project;
    project.SetFolder("/a/Projects/P1");
    project.SetScenarioDir("/a/Projects/P1/Wheat");
    SaveAppSettings(dirs, project);
    const std::string expected[] = {dirs.executable, "/a/Projects/P1", "/a/Projects/P1/Wheat",
                                    dirs.startup,    dirs.database,    "/a/Projects/P1/Meteorology"};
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
    const fs::path bin = NIVOR_BIN_DIR;
    const std::string data = (bin.parent_path() / "data").string();
    WriteProfileString("ExecutableDir", bin.string());
    WriteProfileString("ProjectRootDir", projectDir);
    WriteProfileString("ProjectCurrentDir", projectDir + "/Wheat");
    WriteProfileString("StartupDir", data);
    WriteProfileString("DatabaseDir", data);
    WriteProfileString("MetDir", projectDir + "/Met");

    const std::string before = CurrentDir();
    const StartSettings loaded = LoadAppSettings(NIVOR_BIN_DIR); // this program's own folders: nothing to tell
    const WorkbenchDirs& dirs = loaded.dirs;
    EXPECT_EQ(dirs.executable, bin.string());
    EXPECT_EQ(loaded.projectDir, projectDir);
    EXPECT_EQ(loaded.scenarioDir, projectDir + "/Wheat");
    EXPECT_EQ(dirs.startup, data);
    EXPECT_EQ(dirs.database, data);
    // The project is named, never made current: the start folder stays.
    EXPECT_EQ(CurrentDir(), before);
}

// A second program folder (another checkout, a copied bin folder) whose
// engine differs: its own programs and databases are used, not those the
// settings remember from the first, and that is said once.
TEST_F(AppSettings, ASecondProgramFolderUsesItsOwnPrograms)
{
    TempDir second;
    const std::string bin = second.path() + "/bin";
    const std::string data = second.path() + "/data";
    fs::create_directories(data);
    second.write("bin/DIRIRirudazu", "#!/bin/sh\necho second > engine.txt\n");
    ASSERT_TRUE(nivor::MakeExecutable(bin + "/DIRIRirudazu").ok);
    const fs::path first = NIVOR_BIN_DIR;
    WriteProfileString("ExecutableDir", first.string());
    WriteProfileString("DatabaseDir", (first.parent_path() / "data").string());

    ScriptedPrompter script;
    script.expectMessage(IDOK, "The settings remember folders of another NIVOR2:\n  " + first.string());
    const WorkbenchDirs dirs = LoadAppSettings(bin).dirs;
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_NE(script.messages()[0].text.find("This NIVOR2 uses its own programs and databases:\n  " + bin + "\n  " + data),
              std::string::npos)
        << script.messages()[0].text;
    EXPECT_EQ(dirs.executable, bin);
    EXPECT_EQ(dirs.startup, data);
    EXPECT_EQ(dirs.database, data);
    // The engine a run starts is this folder's.
    nivor::ProcessSpec spec;
    spec.program = nivor::ProgramPath(dirs.executable, "DIRIRirudazu.exe");
    spec.workDir = second.path();
    ASSERT_EQ(nivor::RunAndWait(spec).status.code, 0);
    EXPECT_EQ(second.read("engine.txt"), "second\n");

    // Said once: the settings now name this program's folders.
    EXPECT_EQ(GetProfileString("ExecutableDir"), bin);
    EXPECT_EQ(GetProfileString("DatabaseDir"), data);
    LoadAppSettings(bin); // the strict prompter: no box
    EXPECT_EQ(script.messages().size(), 1u);
}

TEST_F(AppSettings, FreshBuildStartsWithoutSettings)
{
    // Not even a folder of the mark's name in the start folder is taken for the project.
    fs::create_directory(m_cwd.dir().file("can not be found"));
    const StartSettings loaded = LoadAppSettings(NIVOR_BIN_DIR); // the strict prompter fails on any box
    const WorkbenchDirs& dirs = loaded.dirs;
    const fs::path bin = NIVOR_BIN_DIR;
    EXPECT_EQ(dirs.executable, bin.string());
    EXPECT_EQ(dirs.startup, (bin.parent_path() / "data").string());
    EXPECT_EQ(dirs.database, (bin.parent_path() / "data").string());
    EXPECT_EQ(loaded.scenarioDir, "can not be found");
    // No usable project folder: "projects" beside the executable folder, not made current.
    EXPECT_EQ(loaded.projectDir, (bin.parent_path() / "projects").string());
    EXPECT_EQ(CurrentDir(), fs::canonical(this->Cwd()).string());
}

TEST_F(AppSettings, StartFolderHoldingAProjectWins)
{
    TempDir other;
    WriteProfileString("ProjectRootDir", other.path());
    WriteProfileString("MetDir", other.path() + "/Met");
    m_cwd.dir().write("project.QVP", "");
    EXPECT_EQ(LoadAppSettings(NIVOR_BIN_DIR).projectDir, CurrentDir());
}

// A program folder without a "data" folder beside it: the remembered
// database folder, else the machine's values.
TEST_F(AppSettings, WithoutOwnDataTheMachineValuesAreCopied)
{
    TempDir install;
    const std::string bin = install.path() + "/bin";
    fs::create_directories(bin);
    m_settings.WriteMachine("ExecutableDir", bin);
    m_settings.WriteMachine("DatabaseDir", install.path());
    m_settings.WriteMachine("StartupDir", "/machine/Startup");
    const WorkbenchDirs dirs = LoadAppSettings(bin).dirs;
    EXPECT_EQ(dirs.executable, bin);
    EXPECT_EQ(dirs.database, install.path());
    EXPECT_EQ(GetProfileString("StartupDir"), "/machine/Startup");
    // Values the machine does not hold are left alone.
    EXPECT_EQ(GetProfileString("MetDir", "missing"), "missing");
}

TEST_F(AppSettings, MissingMachineValuesShowTheErrorAndStartGoesOn)
{
    TempDir install;
    const std::string bin = install.path() + "/bin";
    fs::create_directories(bin);
    ScriptedPrompter script;
    script.expectMessage(IDOK);
    const StartSettings loaded = LoadAppSettings(bin);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0].text,
              "Error: Unable to find valid paths in CURRENT_USER directory\n"
              "Unable to retrieve valid paths from LOCAL_MACHINE");
    EXPECT_EQ(script.messages()[0].caption, "NIVOR2");
    EXPECT_EQ(script.messages()[0].style, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_EQ(loaded.dirs.executable, bin);
    EXPECT_EQ(loaded.projectDir, install.path() + "/projects");
}
