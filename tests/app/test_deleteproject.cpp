/*
 * Tests the command that deletes the current project: it asks first, then moves the folder to the
 * trash and closes the project window. The fixture points the application at Field1, a project
 * with one scenario, and Delete runs the command on whatever folder is set at that time. A
 * ScriptedPrompter has to exist before Delete is called, since it answers the messages. A refusal
 * or a cancel has to leave folder and window alone.
 */
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"

#include "appfixture.h"
#include "scripted_prompter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class DeleteProject : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(StartApp());
        projectDir = projects.path() + "/Field1";
        projects.write("Field1/Project.qvp", "project\n");
        projects.write("Field1/Wheat/Scenario.qvp", "scenario\n");
        theApp.Project().SetFolder(projectDir);
    }
    void Delete()
    {
        theApp.m_pMainWnd->OnDeleteProject();
        // Handles the events the command posted, so the checks see the windows as they are
        // afterwards.
        QCoreApplication::processEvents();
    }
    TempDir projects;
    std::string projectDir;
};

} // namespace

TEST_F(DeleteProject, MovesTheProjectFolderToTheTrash)
{
    const fs::path startedIn = fs::current_path();
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Delete Current Project?");
    Delete();
    EXPECT_EQ(script.messages().at(0).caption, "Delete Project");
    EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_FALSE(fs::exists(projectDir));
    EXPECT_TRUE(fs::exists(TrashFolder() + "/Field1/Wheat/Scenario.qvp"));
    EXPECT_EQ(fs::current_path(), startedIn); // never moved into or out of the project
    EXPECT_EQ(theApp.GetProjectTemplate()->GetFirstFrame(), nullptr);
}

// Cancel, and Enter (the box's default is Cancel), keep everything.
TEST_F(DeleteProject, CancelAndEnterKeepEverything)
{
    // Both rounds share one project, so the second also depends on the first having kept it.
    for (bool enter : {false, true}) {
        ScriptedPrompter script;
        if (enter)
            script.expectEnter("Delete Current Project?");
        else
            script.expectMessage(IDCANCEL, "Delete Current Project?");
        Delete();
        EXPECT_TRUE(fs::exists(projectDir + "/Project.qvp")) << enter;
        EXPECT_NE(theApp.GetProjectTemplate()->GetFirstFrame(), nullptr) << enter;
    }
}

TEST_F(DeleteProject, RefusedWhileTheModelRunsOrAScenarioIsOpen)
{
    theApp.Run().engine.Begin();
    {
        // Not a question about the project: the one message of a command that waits for the run.
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Simulation model is executing try later");
        Delete();
        EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONERROR));
        EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
    }
    EXPECT_TRUE(fs::exists(projectDir + "/Project.qvp"));
    // Ended before the second half; otherwise the message about the running model would come up
    // there again.
    theApp.Run().engine.End();

    ASSERT_NE(theApp.GetScenarioTemplate()->OpenDocumentFile(projectDir + "/Wheat"), nullptr);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "A scenario is open.\nExit the scenario before deleting the project.");
    Delete();
    EXPECT_TRUE(fs::exists(projectDir + "/Wheat/Scenario.qvp"));
    EXPECT_NE(theApp.GetProjectTemplate()->GetFirstFrame(), nullptr);
    // Closes the scenario that this test opened, before the fixture is torn down.
    theApp.GetScenarioTemplate()->CloseAllDocuments();
}

TEST_F(DeleteProject, RefusesAFolderThatIsNoProject)
{
    // The check looks in the folder itself and not below it: Field1/Project.qvp does not make its
    // parent a project.
    theApp.Project().SetFolder(projects.path()); // holds a project, but is none itself
    ScriptedPrompter script;
    script.expectMessage(IDOK, "holds no Project.qvp and is not a project folder.\nNothing was deleted.");
    Delete();
    EXPECT_TRUE(fs::exists(projectDir + "/Project.qvp"));
    EXPECT_FALSE(fs::exists(TrashFolder()));
}

TEST_F(DeleteProject, GoneFolderDeletesNothing)
{
    theApp.Project().SetFolder(projects.path() + "/Gone");
    ScriptedPrompter script;
    // A folder that no longer exists still gets the question, not the refusal for a folder without
    // Project.qvp. After OK the window closes, but no trash folder appears and the neighbouring
    // Field1 stays.
    script.expectMessage(IDOK, "Delete Current Project?");
    Delete();
    EXPECT_EQ(theApp.GetProjectTemplate()->GetFirstFrame(), nullptr);
    EXPECT_TRUE(fs::exists(projectDir + "/Project.qvp"));
    EXPECT_FALSE(fs::exists(TrashFolder()));
}
