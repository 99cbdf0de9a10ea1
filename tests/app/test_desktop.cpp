/*
 * Tests the main window as a user meets it, shown at a fixed size: charts opened from plot files,
 * the Window menu, grayed entries, the remembered window place, help buttons and the placing of
 * dialogs. Open sends a plot file through CPlotFileDisplay and hands back the frames this added.
 * ExpectInside then checks the child windows against the MDI area, and ExpectReadable measures
 * titles and legends with the fonts they are drawn in. Events are processed after a change of
 * layout, before sizes are read. The saved screenshots are for viewing; no check here reads them.
 */
#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "shared/workbenchdirs.h"
#include "app/mainframe.h"
#include "app/mdiclient.h"
#include "app/nivor98app.h"
#include "app/workbenchstartup.h"
#include "platform/chartwidget.h"
#include "platform/dialog.h"
#include "runs/displayview.h"
#include "runs/plotfiledisplay.h"
#include "shared/paths.h"

#include "appfixture.h"
#include "scripted_prompter.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QLegendMarker>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QValueAxis>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The tests open copies of these files in the working folder, not the files themselves.
const std::string kRunsData = std::string(NIVOR_SOURCE_DIR) + "/tests/data/runs/";

// Three lists of subsets, one stacked panel each (type 5).
const char* const kStackedPlot = "NIVOR2-2D\n"
                                 "* Stacked\n"
                                 "  5 1\n"
                                 "*\n*\n*\n"
                                 "5\n0  2 1 1\n1 2 3 4\n"
                                 "Soil nitrogen, rain and water in the root zone\n"
                                 "Day of the year from Jan 1\n"
                                 "Nitrogen (kg N/ha)\nRain (mm)\nWater content (cm3/cm3)\n"
                                 "*\n"
                                 "Day\nNitrate-N in profile\nAmmonium-N in profile\nRain\nWater content\n"
                                 "****** DATA STARTS HERE\n"
                                 "2021\n"
                                 "1 40.5 12.2 0 0.25\n30 38.1 11.7 12.5 0.29\n60 35.2 10.9 3.1 0.31\n"
                                 "90 52.8 15.3 22.4 0.33\n120 61.0 14.1 8.0 0.30\n150 44.9 9.8 0 0.22\n";

// The pictures go to the tests folder beside the folder of the binaries, so they outlast the
// working folder of the test.
std::string ShotPath(const std::string& name) { return std::string(NIVOR_BIN_DIR) + "/../tests/" + name; }

class DesktopTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RegisterWorkbench();
        ASSERT_TRUE(StartApp());
        frame = theApp.m_pMainWnd;
        ASSERT_NE(frame, nullptr);
        frame->resize(1280, 900);
        frame->show();
        QApplication::processEvents();
    }
    // Starts at (0, 0) because the geometry of an MDI child is relative to the viewport, not to
    // the screen or the main window.
    QRect Area() const { return QRect(QPoint(0, 0), frame->MdiClient()->viewport()->size()); }
    // Opens the charts of a plot file; returns their frames.
    std::vector<CChildFrame*> Open(const std::string& path, const std::string& subtitle = "Loam Maize")
    {
        // Counted before opening, so that the frames past this number are the new ones. This
        // relies on GetFrames appending new frames at the end.
        const size_t before = theApp.GetPlotTemplate()->GetFrames().size();
        CPlotFileDisplay display(frame, nivor::PathFolder(path), subtitle);
        EXPECT_GT(display.Display(path, "", false), 0) << path;
        QApplication::processEvents();
        const auto frames = theApp.GetPlotTemplate()->GetFrames();
        return std::vector<CChildFrame*>(frames.begin() + long(before), frames.end());
    }
    void ExpectInside(const char* what)
    {
        // Checks all child windows, the project's included, and not just the charts opened last.
        for (QMdiSubWindow* w : frame->MdiClient()->subWindowList())
            EXPECT_TRUE(Area().contains(w->geometry()))
                << what << ": " << w->windowTitle().toStdString() << " at " << w->geometry().x() << ","
                << w->geometry().y() << " " << w->width() << "x" << w->height() << " in " << Area().width() << "x"
                << Area().height();
    }
    CMainFrame* frame = nullptr;
};

// Every panel of a chart has room for its plot, and its axis titles and
// legend entries are drawn whole.
void ExpectReadable(ChartWidget* chart, const std::string& what)
{
    // A null chart ends the check here, as the loops below use the pointer.
    ASSERT_NE(chart, nullptr) << what;
    for (QChart* c : chart->charts()) {
        const QRectF plot = c->plotArea();
        EXPECT_GE(plot.height(), 90) << what;
        for (QAbstractAxis* a : c->axes(Qt::Vertical)) {
            // A vertical title runs along the plot's height, one line or two.
            const QFontMetrics fm(a->titleFont());
            // The title is turned by a quarter, so the width of its text has to fit the height of
            // the plot. Each part between "<br>" is a line of its own and is measured alone: two
            // lines of 80 pixels fit a plot 100 high, one line of 160 does not.
            for (const QString& line : a->titleText().split(QStringLiteral("<br>")))
                EXPECT_LE(fm.horizontalAdvance(line), plot.height()) << what << ": " << line.toStdString();
        }
        for (QLegendMarker* m : c->legend()->markers()) {
            // A hidden marker draws no label, so the width of its text does not matter.
            if (!m->isVisible())
                continue;
            const QFontMetrics fm(c->legend()->font());
            EXPECT_LE(fm.horizontalAdvance(m->label()), c->legend()->geometry().width()) << m->label().toStdString();
        }
    }
}

} // namespace

TEST_F(DesktopTest, ChartWindowsOfEveryKindOpenInsideTheAreaWithWholeLabels)
{
    m_cwd.dir().write("stacked.plt", kStackedPlot);
    fs::copy_file(kRunsData + "water.plt", Cwd() + "/water.plt");
    fs::copy_file(kRunsData + "layers3d.plt", Cwd() + "/layers.plt");

    const auto stacked = Open(Cwd() + "/stacked.plt");
    ASSERT_EQ(stacked.size(), 1u);
    auto* view = qobject_cast<CDisplayView*>(stacked[0]->GetActiveView());
    ASSERT_NE(view, nullptr);
    // One chart per vertical axis title in kStackedPlot: nitrogen, rain and water content. The two
    // nitrogen series share a panel, so four series make three charts.
    ASSERT_EQ(view->Chart2D()->charts().size(), 3);
    ExpectInside("stacked");
    ExpectReadable(view->Chart2D(), "stacked");
    frame->grab().save(QString::fromStdString(ShotPath("desktop_stacked_chart.png")));

    const auto single = Open(Cwd() + "/water.plt");
    ASSERT_EQ(single.size(), 1u);
    ExpectInside("one chart");
    // The same checks for a plot with a single chart, where no panels compete for the height.
    ExpectReadable(qobject_cast<CDisplayView*>(single[0]->GetActiveView())->Chart2D(), "one chart");

    const auto surfaces = Open(Cwd() + "/layers.plt");
    ASSERT_FALSE(surfaces.empty());
    ExpectInside("3-D");
    // A plot file may open several frames, and each of them has to hold a 3-D chart.
    for (CChildFrame* f : surfaces)
        EXPECT_NE(qobject_cast<CDisplayView*>(f->GetActiveView())->Chart3D(), nullptr);
    frame->grab().save(QString::fromStdString(ShotPath("desktop_3d_chart.png")));

    // Arranged by the Window menu's commands, every window stays inside.
    const QSize mainSize = frame->size();
    ASSERT_TRUE(frame->SendCommand(ID_WINDOW_TILE_HORZ));
    QApplication::processEvents();
    EXPECT_EQ(frame->size(), mainSize); // the main window does not grow to hold them
    ExpectInside("tiled");
    // `view` still points to the stacked chart opened first. Tiling leaves it less room, which is
    // where titles would be cut.
    ExpectReadable(view->Chart2D(), "stacked, tiled");
    frame->grab().save(QString::fromStdString(ShotPath("desktop_tiled.png")));
    ASSERT_TRUE(frame->SendCommand(ID_WINDOW_CASCADE));
    QApplication::processEvents();
    ExpectInside("cascaded");
    // Cascaded windows keep a readable size.
    for (QMdiSubWindow* w : frame->MdiClient()->subWindowList())
        EXPECT_GE(w->height(), std::min(w->sizeHint().height(), Area().height() * 2 / 3) - 1)
            << w->windowTitle().toStdString();
    ExpectReadable(view->Chart2D(), "stacked, cascaded");
}

// Two charts open at once: each keeps the series, titles and subtitle it was
// opened with, though the second wrote its column files over the first's.
TEST_F(DesktopTest, TwoChartsOpenAtOnceKeepTheirOwnSeriesAndTitles)
{
    m_cwd.dir().write("stacked.plt", kStackedPlot);
    fs::copy_file(kRunsData + "water.plt", Cwd() + "/water.plt");
    // Puts what a window shows into one string: window title, chart title, subtitle, then label,
    // number of points and first value of each series. A series of six points that starts at 40.5
    // adds " 6 40.500000". The subtitle is cut at "  ("; where that is not found, substr keeps all
    // of it.
    const auto shown = [](CChildFrame* f) {
        auto* view = qobject_cast<CDisplayView*>(f->GetActiveView());
        EXPECT_NE(view, nullptr);
        std::string s = f->windowTitle().toStdString() + " | " + view->Description().title + " | " +
                        view->Description().subtitle.substr(0, view->Description().subtitle.find("  ("));
        for (const ChartSeries& series : view->Description().series)
            s += " | " + series.label + " " + std::to_string(series.y.size()) + " " +
                 (series.y.empty() ? std::string() : std::to_string(series.y.front()));
        return s;
    };
    const auto first = Open(Cwd() + "/stacked.plt", "Field A");
    ASSERT_EQ(first.size(), 1u);
    const std::string firstShown = shown(first[0]);
    const auto second = Open(Cwd() + "/water.plt", "Field B");
    ASSERT_EQ(second.size(), 1u);
    const std::string secondShown = shown(second[0]);
    // The first window is read again now that the second is open; a chart that shared its data
    // with the later one would differ here.
    EXPECT_EQ(shown(first[0]), firstShown);
    // Guards the comparison above: it would prove nothing if both windows gave the same string.
    EXPECT_NE(firstShown, secondShown);
    EXPECT_NE(firstShown.find(" | Field A"), std::string::npos) << firstShown;
    EXPECT_NE(secondShown.find(" | Field B"), std::string::npos) << secondShown;
    // Printing reads the window's own request again.
    EXPECT_EQ(qobject_cast<CDisplayView*>(first[0]->GetActiveView())->Request().subtitleName, "Field A");
}

TEST_F(DesktopTest, ChildWindowsFitASmallArea)
{
    // Made small before the chart is opened, so the new window has to be fitted to the small area
    // from the start.
    frame->resize(700, 520);
    QApplication::processEvents();
    m_cwd.dir().write("stacked.plt", kStackedPlot);
    Open(Cwd() + "/stacked.plt");
    ExpectInside("small main window");
}

TEST_F(DesktopTest, TopLevelEntriesWithNothingToDoAreGrayed)
{
    ASSERT_EQ(frame->GetShownMenuId(), IDR_PROJECT);
    std::map<QString, bool> enabled;
    for (QAction* a : frame->menuBar()->actions())
        enabled[a->text()] = a->isEnabled();
    for (const char* live :
         {"&File", "&View", "&Batch Simulations", "&Project Summary", "Project P-&Est", "&Window", "&Help"}) {
        // Looked up with count first, since operator[] would add a missing entry as false and a
        // renamed menu would be reported as a grayed one.
        ASSERT_TRUE(enabled.count(live)) << live;
        EXPECT_TRUE(enabled[live]) << live;
    }
    // A command of the bar itself stays live while the engine runs, and says why it waits.
    theApp.Run().engine.Begin();
    // The enabled states are worked out anew here, and once more after End, so that the running
    // state does not linger in the menu bar.
    frame->UpdateMenuBarUI();
    for (QAction* a : frame->menuBar()->actions()) {
        if (a->text() == "Project P-&Est") {
            EXPECT_TRUE(a->isEnabled());
            // Has to exist before the trigger, because the message comes up while the command
            // runs.
            ScriptedPrompter script;
            script.expectMessage(IDOK, "Simulation model is executing try later");
            a->trigger();
        }
    }
    theApp.Run().engine.End();
    frame->UpdateMenuBarUI();
}

TEST_F(DesktopTest, WindowMenuListsTheOpenWindowsAndSwitches)
{
    fs::copy_file(kRunsData + "water.plt", Cwd() + "/water.plt");
    const auto charts = Open(Cwd() + "/water.plt");
    ASSERT_EQ(charts.size(), 1u);
    CChildFrame* project = theApp.GetProjectTemplate()->GetFirstFrame();
    ASSERT_NE(project, nullptr);
    QMenu* window = frame->FindPopup(frame->GetShownMenuId(), "&Window");
    ASSERT_NE(window, nullptr);
    // The menu is not really opened, so the signal that makes it fill in the list of windows is
    // sent by hand.
    emit window->aboutToShow();
    QStringList listed;
    QAction* projectItem = nullptr;
    for (QAction* a : window->actions())
        if (a->isCheckable()) {
            listed << a->text();
            if (a->text().endsWith(project->windowTitle()))
                projectItem = a;
            // Only the active window is checked, and that is the chart, opened last. Entries are
            // matched by their ending because a number such as "&1 " stands before the title.
            EXPECT_EQ(a->isChecked(), a->text().endsWith(charts[0]->windowTitle())) << a->text().toStdString();
        }
    ASSERT_EQ(listed.size(), 2) << listed.join('|').toStdString();
    EXPECT_TRUE(listed[0].startsWith("&1 "));
    ASSERT_NE(projectItem, nullptr);
    projectItem->trigger();
    EXPECT_EQ(frame->MdiClient()->activeSubWindow(), project);
    // Shown again, the list is rebuilt, not added to.
    emit window->aboutToShow();
    int checkable = 0;
    for (QAction* a : window->actions())
        checkable += a->isCheckable() ? 1 : 0;
    EXPECT_EQ(checkable, 2);
}

TEST_F(DesktopTest, MainWindowComesBackWhereItWasLeft)
{
    frame->setGeometry(60, 80, 1000, 700);
    QApplication::processEvents();
    // Read back after the events, since the window manager may not grant exactly the place that
    // was asked for.
    const QRect left = frame->geometry();
    frame->close();
    // Ends the first run completely, so that the place has to come from what was stored and not
    // from the old window.
    theApp.ExitInstance();
    ASSERT_TRUE(StartApp());
    // The second start makes a new main window; the fixture's pointer has to follow it.
    frame = theApp.m_pMainWnd;
    EXPECT_EQ(frame->size(), left.size());
    // The window manager's frame may shift the spot by a few pixels.
    EXPECT_LE((frame->pos() - left.topLeft()).manhattanLength(), 6);
}

TEST_F(DesktopTest, HelpButtonsFollowTheHelpFile)
{
    const DialogTemplate t{"Help", {{IDOK, Ctl::Button, "OK"}, {IDHELP, Ctl::Button, "Help"}}};
    {
        // The first dialog lives only in this block and is gone before a help file is set.
        CDialog dlg(1, t);
        ASSERT_TRUE(dlg.InitForTest());
        EXPECT_FALSE(dlg.GetDlgItem(IDHELP)->IsWindowEnabled()); // none installed here
        EXPECT_FALSE(frame->GetCommandUI(ID_HELP_FINDER).m_bEnabled);
    }
    theApp.m_strHelpFilePath = m_cwd.dir().write("NIVOR2.CHM", "help");
    // Built from the same template once the help file is there: its Help button is now live, and
    // so is the frame's help command.
    CDialog dlg(1, t);
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_TRUE(dlg.GetDlgItem(IDHELP)->IsWindowEnabled());
    EXPECT_TRUE(frame->GetCommandUI(ID_HELP_FINDER).m_bEnabled);
}

TEST_F(DesktopTest, DialogsOpenCentredOnTheirOwnersWindow)
{
    CChildFrame* project = theApp.GetProjectTemplate()->GetFirstFrame();
    ASSERT_NE(project, nullptr);
    // Owned by a view inside the MDI area, as the pages' dialogs are.
    CDialog dlg(1, DialogTemplate{"Centred", {{IDOK, Ctl::Button, "OK"}}}, project->GetActiveView());
    ASSERT_TRUE(dlg.InitForTest());
    dlg.show();
    QApplication::processEvents();
    // The owner sits in a child window, yet the centre compared is the main window's: the dialog
    // goes by the top-level window. manhattanLength adds the horizontal and vertical distances, so
    // 2 + 2 pixels pass and 3 + 2 do not.
    EXPECT_LE((dlg.frameGeometry().center() - frame->frameGeometry().center()).manhattanLength(), 4);
}
