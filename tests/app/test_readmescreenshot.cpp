// The picture at the top of the README: the example project's window beside
// a chart of its scenario's run, reached as a user reaches it (open the
// scenario, Run Scenario, Graphics > AutoPlot, Window > Tile). With
// NIVOR_SCREENSHOT_DIR set (scripts/screenshot) the main window is saved
// there as "workbench.png"; NIVOR_SCREENSHOT_PROJECT names the folder, not
// there yet, that the example is copied to (where a user's copy would be).

#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/workbenchstartup.h"
#include "runs/autoplot.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include "appfixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

using namespace apptest;

namespace {

class ReadmeScreenshot : public AppTest {
protected:
    void TearDown() override
    {
        AppTest::TearDown();
        UndoWorkbenchRegistration();
    }
};

} // namespace

TEST_F(ReadmeScreenshot, TheProjectWindowBesideAChartOfTheExampleRun)
{
    // In a folder named as on a user's disk, so the window names "Example".
    const char* wanted = std::getenv("NIVOR_SCREENSHOT_PROJECT");
    const std::string project = wanted ? std::string(wanted) : nivor::JoinPath(Cwd(), "Example");
    std::error_code ec;
    ASSERT_FALSE(std::filesystem::exists(project, ec)) << project << " is there already";
    std::filesystem::create_directories(nivor::PathFolder(project), ec);
    ASSERT_TRUE(nivor::CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", project).ok);
    std::filesystem::current_path(project, ec);
    ASSERT_FALSE(ec) << ec.message();
    RegisterWorkbench();
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(OpenOnlyScenarioFromProjectWindow());
    ASSERT_TRUE(RunScenarioFromMenu());
    // AutoPlot's selection is a dialog of its own loop: answer it from the loop.
    QTimer::singleShot(0, [] {
        auto* dlg = qobject_cast<CAutoPlot*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        const auto found = dlg->PlotList()->findItems("nutri.plt", Qt::MatchFixedString);
        ASSERT_EQ(found.size(), 1);
        found[0]->setCheckState(Qt::Checked);
        dlg->OnOK();
    });
    ChooseScenarioMenuItem(ID_AUTOPLOT);
    ASSERT_FALSE(theApp.GetPlotTemplate()->GetFrames().empty());

    // Wide enough that each tiled window shows its texts and the chart its
    // legend whole.
    theApp.m_pMainWnd->resize(1600, 900);
    QCoreApplication::processEvents();
    ASSERT_TRUE(theApp.m_pMainWnd->SendCommand(ID_WINDOW_TILE_VERT));
    // The menus and the status bar are brought up to date when the frame is idle.
    EXPECT_TRUE(PumpUntil([] { return theApp.m_pMainWnd->GetPaneText(0).contains("Loam Maize"); }, 3000));
    QCoreApplication::processEvents();
    if (const char* dir = std::getenv("NIVOR_SCREENSHOT_DIR")) {
        const QPixmap shot = theApp.m_pMainWnd->grab();
        // Small enough for the README page, large enough to read the menus.
        EXPECT_TRUE(shot.scaledToWidth(1280, Qt::SmoothTransformation)
                        .save(QString::fromStdString(nivor::JoinPath(dir, "workbench.png")), "PNG", 0));
    }
}
