/*
 * Runs the project export dialog against temporary project folders and checks its result text,
 * message boxes and output. Each test writes a Project.qvp or leaves it out, scripts the answers
 * to the expected boxes, then lets ShowAndWait start the export through the event loop. The
 * outcome is read straight after that, so the export must have ended by the time the helper
 * returns.
 */
#include "export/projectexportdlg.h"

#include "exportfixtures.h"
#include "platform/controls.h"
#include "scripted_prompter.h"
#include "shared/fileops.h"
#include "tempdir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Seven lines that come before the scenario entries; in an entry the text before "=" is the
// scenario's folder name.
const char* kHeader = "=\n=\n=\nd\n=\n=\n=\n";

class ExportDialog : public ::testing::Test {
protected:

    // Shows the dialog as DoModal would and waits for the export it starts.
    void ShowAndWait(CProjectExport& dlg)
    {
        ASSERT_TRUE(dlg.InitForTest());
        // OK stays hidden until the export has ended; the first test checks that it appears then.
        EXPECT_FALSE(dlg.GetDlgItem(IDOK)->IsWindowVisible());
        dlg.show();
        QElapsedTimer t;
        t.start();
        // Events have to be processed here for the export to start; the five-second limit keeps a
        // dialog that never starts from hanging the run.
        while (!dlg.Started() && t.elapsed() < 5000)
            QApplication::processEvents();
        ASSERT_TRUE(dlg.Started());
    }
    // Must be declared before the two paths, whose initialisers call it.
    TempDir dir;
    std::string project = dir.file("Farm");
    std::string met = dir.file("Farm/Meteorology");
};

TEST_F(ExportDialog, RunsOnceAfterItIsShownAndReportsTheOutcome)
{
    dir.write("Farm/Project.qvp", std::string(kHeader) + "Loam Maize=x\n");
    exportfx::MakeScenario(dir.file("Farm/Loam Maize"));
    ScriptedPrompter script;
    CProjectExport dlg(project, met, 1);
    ShowAndWait(dlg);
    EXPECT_EQ(dlg.Scenarios(), 1);
    EXPECT_EQ(dlg.ResultText(), "Exporting Complete");
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->IsWindowVisible());
    // The output goes to a folder beside the project, named after it with "-vaxo" added.
    EXPECT_TRUE(nivor::PathExists(dir.file("Farm-vaxo/Loam Maize/ipnames.dat")));
    // For a look at the finished dialog (build/tests/export_dialog.png).
    dlg.grab().save(QString::fromStdString(std::string(NIVOR_BIN_DIR) + "/../tests/export_dialog.png"));
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_EQ(dlg.GetResult(), IDOK);
}

TEST_F(ExportDialog, AMissingProjectFileIsReportedNotCompleted)
{
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Can not find Project.qvp!");
    CProjectExport dlg(project, met, 1);
    ShowAndWait(dlg);
    EXPECT_EQ(dlg.ResultText(), "Error: Project.qvp was not found");
    EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
    // The box names the file looked for, why it failed and what to do.
    const std::string& text = script.messages().at(0).text;
    EXPECT_NE(text.find(dir.file("Farm/Project.qvp") + ": no such file"), std::string::npos) << text;
    EXPECT_NE(text.find("File > Open Project"), std::string::npos) << text;
}

TEST_F(ExportDialog, OtherFormatsAndFailedCopiesAreNamed)
{
    dir.write("Farm/Project.qvp", std::string(kHeader) + "Gone=x\n");
    {
        // The block destroys the first dialog and its prompter before the second pair is made.
        ScriptedPrompter script;
        CProjectExport dlg(project, met, 0);
        ShowAndWait(dlg);
        EXPECT_EQ(dlg.ResultText(), "Error: No format selected");
    }
    ScriptedPrompter script;
    script.expectMessage(IDOK, "\"Gone\": the scenario folder is missing.");
    CProjectExport dlg(project, met, 1);
    ShowAndWait(dlg);
    // A missing scenario folder gets its own box but does not stop the export from completing.
    EXPECT_EQ(dlg.ResultText(), "Exporting Complete");
}

TEST_F(ExportDialog, TheRetryBoxCanCancelTheExport)
{
    // 251 characters still fit the usual 255-character limit for a file name, but adding "-vaxo"
    // makes 256, so the project folder can be created and the output folder cannot.
    const std::string name(251, 'p');
    project = dir.file(name);
    dir.write(name + "/Project.qvp", std::string(kHeader) + "A=x\n");
    ScriptedPrompter script;
    script.expectMessage(IDCANCEL, "Problem Exporting!\nClose all files open in vaxo directory");
    CProjectExport dlg(project, met, 1);
    ShowAndWait(dlg);
    EXPECT_EQ(dlg.ResultText(), "Export cancelled");
    // The mask leaves only the button bits, so an icon flag in the style does not affect the
    // comparison.
    EXPECT_EQ(script.messages().at(0).style & MB_BUTTONMASK, static_cast<unsigned>(MB_OKCANCEL));
}

} // namespace
