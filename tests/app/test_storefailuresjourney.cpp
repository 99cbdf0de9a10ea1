// Store images that cannot be written or read, walked from the production
// start-up on the example project: a save on a read-only disk is told with
// the file and the reason and the scenario window stays for another try; a
// scenario with an image cut short is not opened, is told, and is left as it
// was; a sheet on such an image is refused. The workbench goes on each time.

#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "platform/dialog.h"
#include "platform/storemessage.h"
#include "shared/cmasters.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/store.h"

#include "examplejourney.h"
#include "scripted_prompter.h"
#include "smallfs.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

using namespace nivor;

namespace {

// The example project on a small disk of its own that can be made read-only.
class StoreFailuresJourney : public ExampleJourney {
protected:
    void SetUp() override
    {
        ExampleJourney::SetUp();
        if (!fs.Mounted())
            GTEST_SKIP() << fs.Why();
        ASSERT_TRUE(CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", fs.path()).ok);
        std::filesystem::current_path(fs.path());
        m_scenario = JoinPath(fs.path(), "Loam Maize");
    }
    void TearDown() override
    {
        if (fs.Mounted())
            fs.SetReadOnly(false);
        ExampleJourney::TearDown();
    }
    SmallFs fs{"2m"};
    std::string m_scenario;
};

} // namespace

// Save and Exit's Yes on a read-only disk: each says which file could not be
// written and why, nothing is written, the window stays with its edit; once
// the disk is writable again, Exit's Yes saves and closes.
TEST_F(StoreFailuresJourney, ASaveOnAReadOnlyDiskIsToldAndTheWindowStays)
{
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    ASSERT_EQ(OpenScenarioDir(), m_scenario);
    CScenarioView* view = OpenScenarioView();
    ASSERT_NE(view, nullptr);
    view->SetDlgItemText(CScenarioView::IDC_DESCRIPTION, "Saved once the disk is writable");
    const auto before = FolderContents(m_scenario);
    ASSERT_TRUE(fs.SetReadOnly(true));

    const std::string told = "Unable to open write binary file " + JoinPath(m_scenario, "qvzzzz.004") +
                             "\ncannot create a temporary file (Read-only file system)\n"
                             "None of the scenario's store files was changed.\n\n" +
                             kStoreSaveAgain;
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Saving Scenario Information").expectMessage(IDOK, told);
        ChooseScenarioMenuItem(ID_SAVE_SCENARIO);
        ASSERT_EQ(script.messages().size(), 2u);
        EXPECT_EQ(script.messages()[1].text, told);
        EXPECT_EQ(script.messages()[1].style & MB_ICONMASK, unsigned(MB_ICONERROR));
    }
    {
        ScriptedPrompter script;
        script.expectMessage(IDYES, "Save before closing?").expectMessage(IDOK, told);
        ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(OpenScenarioView(), view);
    EXPECT_TRUE(theApp.IsScenarioOpen());
    EXPECT_TRUE(FolderContents(m_scenario) == before);
    EXPECT_TRUE(view->HasUnsavedChanges());

    ASSERT_TRUE(fs.SetReadOnly(false));
    {
        ScriptedPrompter script;
        script.expectMessage(IDYES, "Save before closing?");
        ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
    }
    for (int i = 0; i < 50 && OpenScenarioView(); ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(theApp.IsScenarioOpen());
    CMasters saved{};
    ASSERT_TRUE(LoadStore(saved, m_scenario).ok);
    EXPECT_STREQ(saved.scenarioDescription, "Saved once the disk is writable");
}

// A scenario whose management image was cut short by a crash: opening it
// says which file and how short, opens no window, changes no file (the
// irrigation grids stay too) and leaves the project window usable; with the
// image put back, it opens.
TEST_F(StoreFailuresJourney, AScenarioWithAnImageCutShortIsNotOpened)
{
    const std::string image = JoinPath(m_scenario, "qvzzzz.002");
    std::string whole;
    ASSERT_TRUE(ReadFileBytes(image, whole).ok);
    ASSERT_TRUE(WriteFileAtomic(image, whole.substr(0, whole.size() - 1)).ok);
    ASSERT_TRUE(WriteFileAtomic(JoinPath(m_scenario, "ITDepletion.ss2"), "a grid\n").ok);
    const auto before = FolderContents(m_scenario);

    ASSERT_TRUE(StartApp());
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Error Reading from binary file " + image + "\ncut short (353019 of 353020 bytes)");
        ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
        ASSERT_EQ(script.messages().size(), 1u);
        EXPECT_NE(script.messages()[0].text.find("The scenario was not opened"), std::string::npos);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(OpenScenarioView(), nullptr);
    EXPECT_FALSE(theApp.IsScenarioOpen());
    EXPECT_TRUE(FolderContents(m_scenario) == before);

    ASSERT_TRUE(WriteFileAtomic(image, whole).ok);
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    EXPECT_NE(OpenScenarioView(), nullptr);
    EXPECT_TRUE(theApp.IsScenarioOpen());
}

TEST_F(StoreFailuresJourney, ASheetOverAnImageCutAfterOpeningWorksOnTheRecordsReadWhole)
{
    // The window read its records whole when it opened; a sheet opened after
    // the file was cut short works on them, and Cancel writes nothing.
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    const std::string image = JoinPath(m_scenario, "qvzzzz.001");
    std::string whole;
    ASSERT_TRUE(ReadFileBytes(image, whole).ok);
    ASSERT_TRUE(WriteFileAtomic(image, whole.substr(0, whole.size() / 2)).ok);
    int opened = 0;
    SetModalHook([&opened](CDialog& d) {
        ++opened;
        d.EndDialog(IDCANCEL);
    });
    ChooseScenarioMenuItem(ID_SITE_DESCRIPTION);
    SetModalHook(nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_NE(OpenScenarioView(), nullptr);
    std::string now;
    ASSERT_TRUE(ReadFileBytes(image, now).ok);
    EXPECT_EQ(now, whole.substr(0, whole.size() / 2));
}
