#ifndef TESTS_APP_EXAMPLEJOURNEY_H
#define TESTS_APP_EXAMPLEJOURNEY_H

// Journeys through the input sheets of the example project: the project is
// copied into the test's folder and the workbench registered as main()
// registers it; afterwards the commands and openers it plugged are taken
// out again, so the next test starts clean.

#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "input/inputpagedialogs.h"
#include "platform/dialog.h"
#include "shared/fileio.h"
#include "shared/fileops.h"

#include "appfixture.h"

#include <filesystem>
#include <map>
#include <string>

// Every file of a folder (not below it) with its bytes.
inline std::map<std::string, std::string> FolderContents(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file())
            nivor::ReadFileBytes(e.path().string(), files[e.path().filename().string()]);
    return files;
}

class ExampleJourney : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(nivor::CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", Cwd()).ok);
        RegisterWorkbench();
    }
    void TearDown() override
    {
        SetModalHook(nullptr);
        AppTest::TearDown();
        RegisterProjectWindows(false);
        for (int id : {ID_SITE_DESCRIPTION, ID_INITIAL_STATE, ID_RESIDUE_STATE, ID_BREAKTHROUGH_NODE})
            CScenarioView::PlugCommand(id, nullptr);
        SetInputPageDialogs({});
        theApp.GetScenarioTemplate()->SetViewFactory(nullptr);
    }
};

#endif
