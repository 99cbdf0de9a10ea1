/*
 * Drives the AutoPlot dialog from a folder's list of plot files through to the charts it opens,
 * and then the output file picker and its text viewer. Charts are checked either as recorded
 * requests or as real windows, depending on which chart window opener is installed. That opener is
 * one setting shared by the whole process, so a test that replaces it puts the earlier one back at
 * its end. Prompts are answered by a script whose expectations are queued before the call that
 * raises them. One test first runs the engine, because the dialog lists the files that run leaves.
 */
#include "runs/autoplot.h"
#include "platform/chartwidget.h"
#include "platform/textviewer.h"
#include "platform/workbenchstyle.h"
#include "runs/displayview.h"
#include "runs/enginerun.h"
#include "runs/outputview.h"
#include "runs/plotfiledisplay.h"
#include "runs/plotfromoutput.h"
#include "runs/plotrequest.h"
#include "shared/cancelevent.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include "scripted_prompter.h"
#include "tempdir.h"

#include <QApplication>
#include <QChart>
#include <QCheckBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

namespace {
// Takes the place of the chart window opener for its own lifetime, so that a dialog's OnOK leaves
// requests to inspect and no windows. The installed function holds this object's address, so the
// object must stay where it was built until the destructor puts the previous opener back.
class RecordingOpener {
public:
    RecordingOpener()
    {
        m_previous = SetChartWindowOpener([this](QWidget*, PlotRequest request) {
            // The title is read first because the next line moves the request away. Both lists
            // grow together, so titles[i] belongs to requests[i].
            titles.push_back(ChartWindowTitle(request.info));
            requests.push_back(std::move(request));
        });
    }
    ~RecordingOpener() { SetChartWindowOpener(m_previous); }
    std::vector<std::string> titles;
    std::vector<PlotRequest> requests;

private:
    ChartWindowOpener m_previous;
};


// The chart windows AutoPlot opened as windows of their own.
std::vector<CDisplayView*> openChartWindows()
{
    // Qt gives its top-level widgets in no promised order, so callers find a chart by its title
    // and not by its position. Hidden windows are left out, which keeps a closed window that still
    // waits for deletion from being counted.
    std::vector<CDisplayView*> views;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<CDisplayView*>(w); v && v->isVisible())
            views.push_back(v);
    return views;
}

// Yields over six years, and observed against simulated on a 1:1 chart.
const char* const kYieldPlotFile = "NIVOR2-2D\n"
                                   "* Yield\n"
                                   "  4 2\n"
                                   "*\n*\n*\n"
                                   "1\n0  2\n1 3\n"
                                   "Yield and biomass\nYear\nt/ha\n"
                                   "12\n2  1\n1\n"
                                   "Grain yield\nOBSERVED Grain yield\nSIMULATED Grain yield\n"
                                   "*\n"
                                   "Day\nSimulated yield\nObserved yield\nBiomass\n"
                                   "****** DATA STARTS HERE\n"
                                   "1992\n"
                                   "1 5.1 4.8 11.2\n366 6.3 6.9 12.5\n731 4.2 4.0 9.8\n"
                                   "1096 7.0 7.4 13.1\n1461 5.8 5.5 11.9\n1827 6.6 6.1 12.7\n";

// Runs the queue with the workbench's writer, the stand-in scrivo and engine;
// the worker's calls come back through the event loop, as in the run dialog.
bool RunEngine(const std::string& scenarioDir)
{
    nivor::EngineRunSettings s;
    s.dirs = {scenarioDir};
    s.startupDir = std::string(NIVOR_SOURCE_DIR) + "/data";
    s.executableDir = NIVOR_BIN_DIR;
    s.databaseDir = std::string(NIVOR_SOURCE_DIR) + "/data";
    nivor::EngineRunCalls calls;
    // Queued to qApp, so each posted call runs on the thread that processes the application's
    // events, here the loop below. The finished flag can therefore be a plain bool without a lock.
    calls.post = [](std::function<void()> f) { QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection); };
    // The flag and the cancel event are declared before the run, so they are destroyed after it
    // and the references it was given stay valid throughout.
    bool finished = false;
    nivor::EngineRunEvents events;
    events.finished = [&finished] { finished = true; };
    CEvent cancel;
    nivor::EngineRun run(s, calls, events, cancel);
    run.Start();
    QElapsedTimer clock;
    clock.start();
    // Events have to be pumped here, since the finished call is itself a queued event and would
    // not arrive during a plain wait. The limit is 120000 ms, two minutes; after that the run is
    // cancelled and the function returns false.
    while (!finished && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!finished)
        run.Cancel();
    return finished;
}

// Works on the list as it stands, so the dialog's OnInitDialog must have filled it first. Each
// item is ticked by the same check state a user's click would set.
void checkAll(QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Checked);
}
} // namespace

TEST(CAutoPlot, ListsPlotFilesSortedAndOpensEverySubPlotInListOrder)
{
    ScopedTempCwd cwd;
    // The two names differ in case on purpose. By byte value "Water.PLT" would come before
    // "layers.plt", so the order expected below shows that sorting ignores case, and the
    // upper-case extension must be recognised as well.
    std::filesystem::copy_file(TestDataPath("runs/water.plt"), cwd.dir().file("Water.PLT"));
    std::filesystem::copy_file(TestDataPath("runs/layers3d.plt"), cwd.dir().file("layers.plt"));
    cwd.dir().write("notes.txt", "not listed\n");
    RecordingOpener rec;
    CAutoPlot dlg(nullptr, cwd.path());
    ASSERT_TRUE(dlg.OnInitDialog());
    EXPECT_EQ(dlg.m_nFiles, 2);
    ASSERT_EQ(dlg.PlotList()->count(), 2);
    EXPECT_EQ(dlg.PlotList()->item(0)->text(), "layers.plt");
    EXPECT_EQ(dlg.PlotList()->item(1)->text(), "Water.PLT");
    EXPECT_TRUE(dlg.TimeConvertBox()->isChecked());
    checkAll(dlg.PlotList());
    // OnOK is called directly, without a modal loop, so the requests are recorded by the time it
    // returns.
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Two 3-D sub-plots, then the 2-D one, with dates on its x axis.
    ASSERT_EQ(rec.requests.size(), 3u);
    EXPECT_EQ(rec.requests[0].info.is3D, 1);
    EXPECT_EQ(rec.requests[2].info.is3D, 0);
    EXPECT_EQ(rec.requests[2].info.calendarAxis, 1);
    // After OnOK the member holds the full path of the last file handled, which is the last one in
    // the list.
    EXPECT_EQ(dlg.m_strPlotFile, cwd.dir().file("Water.PLT"));
}

TEST(CAutoPlot, UncheckedTimeBoxKeepsDayNumbersAndUncheckedFilesStayClosed)
{
    ScopedTempCwd cwd;
    std::filesystem::copy_file(TestDataPath("runs/water.plt"), cwd.dir().file("water.plt"));
    std::filesystem::copy_file(TestDataPath("runs/layers3d.plt"), cwd.dir().file("layers.plt"));
    RecordingOpener rec;
    CAutoPlot dlg(nullptr, cwd.path());
    ASSERT_TRUE(dlg.OnInitDialog());
    // Sorted, the list is layers.plt at 0 and water.plt at 1.
    dlg.PlotList()->item(1)->setCheckState(Qt::Checked); // water.plt only
    dlg.TimeConvertBox()->setChecked(false);
    dlg.OnOK();
    // layers3d.plt alone would add two requests, so a count of one shows that its unticked entry
    // was passed over.
    ASSERT_EQ(rec.requests.size(), 1u);
    EXPECT_EQ(rec.requests[0].info.calendarAxis, 0);
}

TEST(CAutoPlot, OpensChartWindowsForTheCheckedFilesOfAScenarioFolder)
{
    namespace fs = std::filesystem;
    TempDir project;
    const std::string scenario = project.file("Loam Maize");
    fs::create_directories(scenario);
    fs::copy_file(TestDataPath("runs/water.plt"), scenario + "/Water.plt");
    // Same content as Water.plt, so its charts could not be told apart by their data. Opening it
    // by mistake shows up in the total number of windows.
    fs::copy_file(TestDataPath("runs/water.plt"), scenario + "/Old water.PLT");
    fs::copy_file(TestDataPath("runs/layers3d.plt"), scenario + "/layers.plt");
    project.write("Loam Maize/Yield.plt", kYieldPlotFile);
    // Sorts first in the list, so the five charts opened after it also prove that a refused file
    // does not stop the ones that follow.
    project.write("Loam Maize/Broken.plt", "Water content by day\n1 0.25\n");
    ScopedTempCwd elsewhere; // the scenario's folder is given, never made current
    // Setting an opener returns the one before it, which is kept for the last line of the test.
    // The call after this makes charts open as windows of their own.
    const ChartWindowOpener previous = SetChartWindowOpener({});
    UseStandaloneChartWindows();
    // The count further down takes in every visible chart window of the process, so none may be
    // left from an earlier test.
    ASSERT_TRUE(openChartWindows().empty());

    ScriptedPrompter script;
    script.expectMessage(IDOK, "This is not a NIVOR2-2D formatted plot file");
    CAutoPlot dlg(nullptr, scenario);
    // DoModal does not return until the dialog closes, so the clicks are queued beforehand and run
    // inside its event loop. Both branches at the end close the dialog; a wrong list rejects it,
    // and the test then fails at DoModal's result instead of waiting forever.
    QTimer::singleShot(0, &dlg, [&dlg] {
        QListWidget* list = dlg.PlotList();
        const std::vector<std::string> order = {"Broken.plt", "layers.plt", "Old water.PLT", "Water.plt", "Yield.plt"};
        bool listed = list->count() == static_cast<int>(order.size());
        for (int i = 0; listed && i < list->count(); ++i) {
            // The loop stops at the first name out of place, because the index 2 skipped below
            // means "Old water.PLT" only while the order holds.
            listed = list->item(i)->text().toStdString() == order[i];
            if (i != 2) // the old run stays closed
                list->item(i)->setCheckState(Qt::Checked);
        }
        EXPECT_TRUE(listed);
        if (!listed)
            dlg.reject();
        else
            dlg.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.messages().at(0).text.find("\n Can not process") != std::string::npos);

    // Two 3-D charts from layers.plt, one from Water.plt, two from Yield.plt.
    const std::vector<CDisplayView*> views = openChartWindows();
    ASSERT_EQ(views.size(), 5u);
    // Windows with equal titles would share one entry here, so totals are taken from the vector
    // and the map serves only to look up a chart.
    std::map<std::string, CDisplayView*> byTitle;
    int threeD = 0;
    for (CDisplayView* v : views) {
        EXPECT_TRUE(v->HasChart()) << v->windowTitle().toStdString();
        threeD += v->Chart3D() ? 1 : 0;
        byTitle[v->windowTitle().toStdString()] = v;
    }
    EXPECT_EQ(threeD, 2);
    EXPECT_TRUE(byTitle.count("Soil water (cm3/cm3)") && byTitle.count("Soil nitrate (kg/ha)"));

    // The time box is checked: the day numbers show as dates from the start year.
    ASSERT_TRUE(byTitle.count("Yield and biomass"));
    const CDisplayView* yields = byTitle["Yield and biomass"];
    ASSERT_NE(yields->Chart2D(), nullptr);
    QChart* chart = yields->Chart2D()->charts().at(0);
    auto* dates = qobject_cast<QDateTimeAxis*>(chart->axes(Qt::Horizontal).at(0));
    ASSERT_NE(dates, nullptr);
    // The file's data start with the year 1992 and its first row has day 1, which makes 1 January
    // 1992.
    EXPECT_EQ(dates->min().date(), QDate(1992, 1, 1));
    QStringList names;
    for (QAbstractSeries* s : chart->series())
        names << s->name();
    EXPECT_TRUE(names.contains("Simulated yield") && names.contains("Biomass"));

    ASSERT_TRUE(byTitle.count("Grain yield"));
    EXPECT_EQ(byTitle["Grain yield"]->Description().guides.size(), 3u); // the 1:1 chart
    int water = 0;
    // rfind with position 0 can match only at the start, so this is a prefix test on the title.
    for (const auto& [title, view] : byTitle)
        water += title.rfind("Soil water and nitrate", 0) == 0 && view->Chart2D() ? 1 : 0;
    EXPECT_EQ(water, 1);

    // The column files are written in the scenario folder, whatever folder is current.
    EXPECT_TRUE(fs::exists(scenario + "/PlotData0.pbn"));
    EXPECT_FALSE(fs::exists(elsewhere.dir().file("PlotData0.pbn")));

    // Closing leaves the deletion to a deferred event. No event loop is running here to deliver
    // it, so the next line sends those events at once and the windows are gone before the opener
    // is restored.
    CDisplayView::OnCloseAllPlots();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(openChartWindows().empty());
    SetChartWindowOpener(previous);
}

// The example project as shipped, run by the engine: AutoPlot lists the
// fifteen plot files it leaves and opens every chart of them.
TEST(CAutoPlot, OpensEveryChartOfTheExampleScenarioRun)
{
    TempDir project;
    // The run writes into the scenario folder, so it works on a copy and the source tree stays as
    // it is.
    ASSERT_TRUE(nivor::CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", project.path()).ok);
    const std::string scenario = nivor::JoinPath(project.path(), "Loam Maize");
    // The run-file list names the project folder, as the scenario window rewrites it.
    std::string ip;
    ASSERT_TRUE(nivor::ReadFileBytes(nivor::JoinPath(scenario, "ipnames.dat"), ip).ok);
    // 24 is the length of the text searched for. Each pass searches again from the start, so the
    // loop ends because the temporary path put in does not itself contain that text.
    for (size_t at; (at = ip.find("/NIVOR2/examples/Example")) != std::string::npos;)
        ip.replace(at, 24, project.path());
    ASSERT_TRUE(nivor::WriteFileAtomic(nivor::JoinPath(scenario, "ipnames.dat"), ip).ok);
    ASSERT_TRUE(RunEngine(scenario));

    ScopedTempCwd elsewhere; // the scenario's folder is given, never made current
    const ChartWindowOpener previous = SetChartWindowOpener({});
    UseStandaloneChartWindows();
    CAutoPlot dlg(nullptr, scenario);
    ASSERT_TRUE(dlg.OnInitDialog());
    std::vector<std::string> listed, expected;
    for (int i = 0; i < dlg.PlotList()->count(); ++i)
        listed.push_back(dlg.PlotList()->item(i)->text().toStdString());
    for (const char* name : nivor::kEngineOutputs)
        expected.push_back(std::string(name) + ".plt");
    expected.push_back("LAYER.PLT");  // the engine's profile by layer, a plot file of its own
    // Compares in lower case as the dialog's list does, so LAYER.PLT falls among the lower-case
    // names and not ahead of them.
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return nivor::ToLowerAscii(a) < nivor::ToLowerAscii(b);
    });
    EXPECT_EQ(listed, expected);
    checkAll(dlg.PlotList());
    dlg.OnOK();

    // One 2-D chart per line-chart output, one 3-D chart per profile quantity
    // of "profile.plt" and of "LAYER.PLT".
    const std::vector<CDisplayView*> views = openChartWindows();
    int twoD = 0, threeD = 0;
    for (CDisplayView* v : views) {
        EXPECT_TRUE(v->HasChart()) << v->windowTitle().toStdString();
        twoD += v->Chart2D() ? 1 : 0;
        threeD += v->Chart3D() ? 1 : 0;
        if (v->Chart2D()) {
            EXPECT_EQ(v->Request().info.dataColumn, 365) << v->windowTitle().toStdString(); // one row a day
        }
    }
    // One is taken off for profile.plt, which is among the engine outputs but gives 3-D charts.
    // LAYER.PLT was added to the expected names separately, so it is not part of this count.
    EXPECT_EQ(twoD, nivor::kEngineOutputCount - 1);
    EXPECT_EQ(threeD, 6);
    // For a look at the real outputs' charts: NIVOR_CHART_RENDERS=<folder>.
    if (const char* renders = std::getenv("NIVOR_CHART_RENDERS"); renders && *renders) {
        // Reached only when the variable is set and not empty. The images are numbered in the
        // order of the views vector, which need not be the order of the dialog's list.
        std::filesystem::create_directories(renders);
        for (size_t i = 0; i < views.size(); ++i)
            views[i]->RenderImage(QSize(900, 560)).save(QString::fromStdString(
                nivor::StrFormat("%s/example-%02d.png", renders, static_cast<int>(i))));
    }
    CDisplayView::OnCloseAllPlots();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SetChartWindowOpener(previous);
}

TEST(CAutoPlot, NoPlotFilesClosesAsCancelled)
{
    ScopedTempCwd cwd;
    ScriptedPrompter script;
    script.expectMessage(IDOK, "No NIVOR2 plot files were found");
    CAutoPlot dlg(nullptr, cwd.path());
    // Nothing here clicks a button, so DoModal can return only because the dialog closes itself
    // after its message.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
}

TEST(ViewOutputFile, OpensOnlyTheFirstChosenFileInTheViewer)
{
    TempDir dir;
    // An old log put here only to see it removed; the last check of this test expects it gone
    // after the call.
    dir.write("NIVOR98.LOG", "old log");
    ScriptedPrompter script;
    const std::string withBlanks = dir.file("my run/NIVOR.OUT");
    std::filesystem::create_directories(dir.file("my run"));
    dir.write("my run/NIVOR.OUT", "output");
    // Three files are chosen but one viewer call is expected, for the first. The replies are
    // queued in the order of the prompts: the file dialog, then the viewer.
    script.expectFiles({withBlanks, dir.file("b.OUT"), dir.file("c.OUT")}).expectViewer(true);
    // The result is 1 once a file has been chosen, even when it can't be shown, and 2 when the
    // dialog is cancelled; the next test covers both.
    EXPECT_EQ(ViewOutputFile(dir.path()), 1);
    ASSERT_EQ(script.viewed().size(), 1u);
    EXPECT_EQ(script.viewed()[0], withBlanks); // one argument, blanks intact
    const FileRequest& r = script.fileRequests().at(0);
    EXPECT_EQ(r.title, "View NIVOR Output Files");
    EXPECT_EQ(r.defaultExt, "OUT");
    EXPECT_EQ(r.initialName, "NIVOR");
    EXPECT_EQ(r.initialDir, dir.path());
    EXPECT_EQ(r.okLabel, "View");
    EXPECT_TRUE(r.multiSelect);
    // A run's version put beside an output is offered with the outputs.
    EXPECT_EQ(r.filter.rfind("NIVOR Output Files (*.OUT *.OUT.from-run*)|*.OUT;*.OUT.from-run*|", 0), 0u);
    EXPECT_NE(r.filter.find("|*.from-run*|"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.file("NIVOR98.LOG")));
}

TEST(ViewOutputFile, CancelAndViewerFailure)
{
    TempDir dir;
    ScriptedPrompter script;
    script.expectFiles({});
    EXPECT_EQ(ViewOutputFile(dir.path()), 2);
    // Gone by the time it is opened, or not text and no desktop viewer: said, naming the file.
    dir.write("b.OUT", std::string("\x01\x00\x02", 3));
    // x.OUT was never written. No viewer call is scripted for it, since the missing file is
    // reported before a viewer is tried.
    script.expectFiles({dir.file("x.OUT")}).expectMessage(IDOK, "Could not show " + dir.file("x.OUT") + ": the file does not exist.");
    EXPECT_EQ(ViewOutputFile(dir.path()), 1);
    script.expectFiles({dir.file("b.OUT")}).expectViewer(false).expectMessage(IDOK, "Could not show " + dir.file("b.OUT") + ": no application");
    EXPECT_EQ(ViewOutputFile(dir.path()), 1);
    // The mask keeps only the icon bits of the style, so the buttons asked for don't matter to the
    // comparison.
    EXPECT_EQ(script.messages().at(0).style & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
}

TEST(ViewOutputFile, TextWithoutADesktopViewerOpensInTheWorkbench)
{
    TempDir dir;
    dir.write("NIVOR.OUT", "  DAY   WATER\r\n    1   0.25\r\n    2   0.31\r\n");
    CTextViewer* shown = nullptr;
    // The replacement opener only stores the pointer, which leaves the viewer to this test; the
    // unique_ptr below deletes it. The previous opener is restored before any check that could end
    // the test early, because the lambda refers to a local variable.
    const TextViewerOpener previous = SetTextViewerOpener([&](CTextViewer* v) { shown = v; });
    ScriptedPrompter script;
    // No message is scripted, because falling back to the workbench's own viewer does not count as
    // a failure.
    script.expectFiles({dir.file("NIVOR.OUT")}).expectViewer(false);
    EXPECT_EQ(ViewOutputFile(dir.path()), 1);
    SetTextViewerOpener(previous);
    ASSERT_NE(shown, nullptr);
    std::unique_ptr<CTextViewer> viewer(shown);
    EXPECT_EQ(viewer->windowTitle(), "NIVOR.OUT");
    EXPECT_TRUE(viewer->Text()->isReadOnly());
    EXPECT_EQ(viewer->Text()->toPlainText(), "  DAY   WATER\n    1   0.25\n    2   0.31\n");
    // Find walks the matches and wraps to the top.
    EXPECT_TRUE(viewer->FindNext("0.3"));
    // Blocks count from 0, so "0.31" on the third line is block 2. "DAY" stands only on the first
    // line, above the cursor, so finding it next requires the wrap.
    EXPECT_EQ(viewer->Text()->textCursor().blockNumber(), 2);
    EXPECT_TRUE(viewer->FindNext("DAY"));
    EXPECT_EQ(viewer->Text()->textCursor().blockNumber(), 0);
    EXPECT_FALSE(viewer->FindNext("nitrogen"));
}

TEST(CAutoPlot, LongListOpensAtItsTopWithTheScrollBarThere)
{
    UseWorkbenchStyle(*qApp);
    ScopedTempCwd cwd;
    // Thirty entries are meant to be more than the list can show at once; the ASSERT on the bar's
    // maximum confirms that there is something to scroll.
    for (int i = 0; i < 30; ++i)
        std::filesystem::copy_file(TestDataPath("runs/water.plt"), cwd.dir().file(nivor::StrFormat("plant%02d.plt", i)));
    CAutoPlot dlg(nullptr, cwd.path());
    ASSERT_TRUE(dlg.OnInitDialog());
    // The scroll range is known only after the list has been laid out, so the dialog is shown and
    // its events processed before the bar is read.
    dlg.show();
    QApplication::processEvents();
    QScrollBar* bar = dlg.PlotList()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->minimum());
    EXPECT_FALSE(bar->invertedAppearance());
    // The thumb is drawn at the top of the groove.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Vertical;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.pageStep = bar->pageStep();
    opt.singleStep = bar->singleStep();
    opt.upsideDown = bar->invertedAppearance();
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, bar);
    const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
    EXPECT_LE(thumb.top() - groove.top(), 2);
    // The thumb is the darker part: what looks like the thumb is where it is.
    const QImage shot = bar->grab().toImage();
    // Brightness of the pixel in the middle column at height y; a lower number is darker.
    const auto grey = [&](int y) { return qGray(shot.pixel(shot.width() / 2, y)); };
    // The second sample lies halfway between the thumb's lower edge and the groove's, so it falls
    // on empty groove as long as the thumb is at the top.
    EXPECT_LT(grey(thumb.center().y()), grey((thumb.bottom() + groove.bottom()) / 2));
    // Kept for looking at by eye; whether the save succeeds is not checked.
    dlg.grab().save(QString::fromStdString(std::string(NIVOR_BIN_DIR) + "/../tests/autoplot_list.png"));
}
