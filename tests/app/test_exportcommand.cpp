// The project export from start-up: the application's command opens the
// export dialog, which exports the open project once it is shown.

#include "appfixture.h"
#include "app/commandids.h"
#include "app/nivor98app.h"
#include "app/workbenchstartup.h"
#include "export/projectexportdlg.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"
#include "shared/workbenchdirs.h"

#include <QApplication>

namespace {

class ExportCommand : public AppTest {};

TEST_F(ExportCommand, TheApplicationCommandExportsTheOpenProject)
{
    RegisterWorkbench();
    ASSERT_TRUE(StartApp());
    ASSERT_NE(OpenExampleScenario(Cwd()), nullptr);
    // Nothing is scripted, so a message box during the export fails the test.
    ScriptedPrompter script;
    std::string result;
    bool okShown = false;
    {
        // The hook plays the user while the command runs. An ASSERT in it leaves only the lambda,
        // so result stays empty and okShown false, and the expectations after the command then
        // fail too.
        ModalHookScope hook([&](CDialog& dlg) {
            auto* exportDlg = dynamic_cast<CProjectExport*>(&dlg);
            ASSERT_NE(exportDlg, nullptr);
            dlg.show();
            // Pumps events for up to 10 seconds. The result text is read straight afterwards with
            // no second wait, so the export must be complete once Started() is seen true.
            ASSERT_TRUE(apptest::PumpUntil([&] { return exportDlg->Started(); }, 10000));
            result = exportDlg->ResultText();
            okShown = dlg.GetDlgItem(IDOK)->IsWindowVisible();
            dlg.GetDlgItemAs<CButton>(IDOK)->Click();
        });
        ASSERT_TRUE(theApp.OnCmdMsg(ID_EXPORT_VAXO));
    }
    EXPECT_EQ(result, "Exporting Complete");
    EXPECT_TRUE(okShown);
    // The export lands beside the project, in a folder with the project's path plus "-vaxo".
    const std::vector<std::string> ipnames = apptest::Lines(theApp.Project().GetFolder() + "-vaxo/Loam Maize/ipnames.dat");
    // Requires at least nine lines, which also makes index 2 below valid.
    ASSERT_GT(ipnames.size(), 8u);
    EXPECT_EQ(ipnames[2], "Example.met");
    EXPECT_FALSE(apptest::Read(theApp.Project().GetFolder() + "-vaxo/Loam Maize/Example.met").empty());
    EXPECT_FALSE(apptest::Read(theApp.Project().GetFolder() + "-vaxo/Loam Maize-req.json").empty());
    UndoWorkbenchRegistration();
}

} // namespace
