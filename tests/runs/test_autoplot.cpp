#include "runs/autoplot.h"
#include "runs/outputview.h"
#include "runs/plotfiledisplay.h"
#include "runs/plotrequest.h"

#include "scripted_prompter.h"
#include "tempdir.h"

#include <QCheckBox>
#include <QListWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace {
class RecordingOpener {
public:
    RecordingOpener()
    {
        m_previous = SetChartWindowOpener([this](QWidget*, const std::string& title) {
            titles.push_back(title);
            requests.push_back(TakePlotRequest());
        });
    }
    ~RecordingOpener() { SetChartWindowOpener(m_previous); }
    std::vector<std::string> titles;
    std::vector<PlotRequest> requests;

private:
    ChartWindowOpener m_previous;
};

void checkAll(QListWidget* list)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(Qt::Checked);
}
} // namespace

TEST(CAutoPlot, ListsPlotFilesSortedAndOpensEverySubPlotInListOrder)
{
    ScopedTempCwd cwd;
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
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Two 3-D sub-plots, then the 2-D one, with dates on its x axis.
    ASSERT_EQ(rec.requests.size(), 3u);
    EXPECT_EQ(rec.requests[0].info.is3D, 1);
    EXPECT_EQ(rec.requests[2].info.is3D, 0);
    EXPECT_EQ(rec.requests[2].info.calendarAxis, 1);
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
    dlg.PlotList()->item(1)->setCheckState(Qt::Checked); // water.plt only
    dlg.TimeConvertBox()->setChecked(false);
    dlg.OnOK();
    ASSERT_EQ(rec.requests.size(), 1u);
    EXPECT_EQ(rec.requests[0].info.calendarAxis, 0);
}

TEST(CAutoPlot, NoPlotFilesClosesAsCancelled)
{
    ScopedTempCwd cwd;
    ScriptedPrompter script;
    script.expectMessage(IDOK, "No NIVOR2 plot files were found");
    CAutoPlot dlg(nullptr, cwd.path());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
}

TEST(ViewOutputFile, OpensOnlyTheFirstChosenFileInTheViewer)
{
    TempDir dir;
    dir.write("NIVOR98.LOG", "old log");
    ScriptedPrompter script;
    const std::string withBlanks = dir.file("my run/NIVOR.OUT");
    script.expectFiles({withBlanks, dir.file("b.OUT"), dir.file("c.OUT")}).expectViewer(true);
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
    EXPECT_EQ(r.filter.rfind("NIVOR Output Files (*.OUT)|*.OUT|", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("NIVOR98.LOG")));
}

TEST(ViewOutputFile, CancelAndViewerFailure)
{
    TempDir dir;
    ScriptedPrompter script;
    script.expectFiles({});
    EXPECT_EQ(ViewOutputFile(dir.path()), 2);
    script.expectFiles({dir.file("x.OUT")}).expectViewer(false).expectMessage(IDOK, "Could not open");
    EXPECT_EQ(ViewOutputFile(dir.path()), 1);
    EXPECT_EQ(script.messages().at(0).style & MB_ICONMASK, static_cast<unsigned>(MB_ICONERROR));
}
