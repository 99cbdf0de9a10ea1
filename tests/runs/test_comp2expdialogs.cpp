// The 1:1 and time-series dialogs offscreen: categories, Add and Remove,
// the plot files OK writes and the charts it opens from them.

#include "platform/controls.h"
#include "platform/controls_lists.h"
#include "runs/chartdescription.h"
#include "runs/onetooneperformance.h"
#include "runs/plotfiledisplay.h"
#include "runs/plotrequest.h"
#include "runs/timeseries.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include "comp2expfixture.h"
#include "scripted_prompter.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

// A file the dialog wrote into its own working folder.
std::string ReadIn(const std::string& folder, const std::string& name)
{
    std::string bytes;
    nivor::ReadFileBytes(nivor::JoinPath(folder, name), bytes);
    return bytes;
}

// Records the chart windows OK opens, with the chart each would draw.
class Charts {
public:
    Charts()
    {
        m_previous = SetChartWindowOpener([this](QWidget*, PlotRequest request) {
            const std::string title = ChartWindowTitle(request.info);
            titles.push_back(title);
            const ChartBuildResult r = BuildChartDescription(request);
            EXPECT_TRUE(r.ok) << title << ": " << r.error;
            charts.push_back(r.chart);
        });
    }
    ~Charts() { SetChartWindowOpener(m_previous); }
    std::vector<std::string> titles;
    std::vector<ChartDescription> charts;

private:
    ChartWindowOpener m_previous;
};

using Folder = ComparisonFolder;

std::vector<std::string> Items(const CListBox* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->GetCount(); ++i)
        out.push_back(list->GetText(i));
    return out;
}

void Choose(CComp2ExpGraphDialog& dlg, const std::string& category)
{
    auto* combo = dlg.GetDlgItemAs<CComboBox>(dlg.Ids().category);
    combo->SetCurSel(combo->FindStringExact(-1, category));
    dlg.SendNotify(Notify::SelChange, dlg.Ids().category);
}

void Add(CComp2ExpGraphDialog& dlg, const std::vector<std::string>& names)
{
    auto* available = dlg.GetDlgItemAs<CListBox>(dlg.Ids().available);
    available->SetSel(-1, false);
    for (const std::string& n : names) {
        const int at = available->FindStringExact(-1, n);
        ASSERT_GE(at, 0) << n;
        available->ClickItem(at);
    }
    dlg.GetDlgItemAs<CButton>(dlg.Ids().add)->Click();
}

} // namespace

TEST(Comp2ExpDialogs, ListsChooseAddOnceAndRemove)
{
    Folder f("sections.out");
    COneToOnePerformance dlg(nullptr, f.dir.path());
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(dlg.GetWindowText(), "1:1 Performance Graphs");
    auto* combo = dlg.GetDlgItemAs<CComboBox>(COneToOnePerformance::IDC_CATEGORY);
    ASSERT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(combo->GetCurSel(), -1);
    const auto* available = dlg.GetDlgItemAs<CListBox>(COneToOnePerformance::IDC_AVAILABLE);
    const auto* graphs = dlg.GetDlgItemAs<CListBox>(COneToOnePerformance::IDC_GRAPH_LIST);
    EXPECT_EQ(available->GetCount(), 0);

    Choose(dlg, "Scalar Output");
    EXPECT_EQ(dlg.m_strCategory, "Scalar Output");
    EXPECT_EQ(available->GetCount(), 8);
    Add(dlg, {"Yield", "ET"});
    Add(dlg, {"Yield"}); // already listed
    EXPECT_EQ(Items(graphs), (std::vector<std::string>{"Yield", "ET"}));
    EXPECT_EQ(dlg.m_mapChosenGraphs.at("Yield"), "PLANT HARVEST YIELD");
    EXPECT_EQ(Items(available).size(), 8u); // the available list keeps its entries

    auto* list = dlg.GetDlgItemAs<CListBox>(COneToOnePerformance::IDC_GRAPH_LIST);
    list->SetSel(-1, true);
    dlg.GetDlgItemAs<CButton>(COneToOnePerformance::IDC_REMOVE)->Click();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_TRUE(dlg.m_mapChosenGraphs.empty());

    // OK with nothing chosen says so and stays open.
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Error: No graphs selected.");
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_FALSE(dlg.IsEnded());
}

TEST(Comp2ExpDialogs, OneToOneWritesAFilePerGraphAndOpensItsChart)
{
    Folder f("sections.out");
    Charts charts;
    COneToOnePerformance dlg(nullptr, f.dir.path());
    ASSERT_TRUE(dlg.InitForTest());
    Choose(dlg, "Scalar Output");
    Add(dlg, {"Yield", "N in Tile Flow"});
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_EQ(dlg.GetResult(), IDOK);
    // Windows are titled by the sub-plot: the section title, or the name of a tile variable.
    EXPECT_EQ(charts.titles, (std::vector<std::string>{"PLANT HARVEST YIELD", "N in Tile Flow"}));
    EXPECT_EQ(dlg.ChartsOpened(), 2);
    const std::vector<std::string> yield = nivor::SplitLines(ReadIn(dlg.WorkFolder(), "Yield.plt"));
    ASSERT_EQ(yield.size(), 26u);
    EXPECT_EQ(yield[25], "8400.0    8100.0");
    EXPECT_EQ(nivor::SplitLines(ReadIn(dlg.WorkFolder(), "N in Tile Flow.plt"))[22], "-99");
    // Into a folder of the dialog's own, never the scenario's, which a run may be writing.
    EXPECT_NE(dlg.WorkFolder(), f.dir.path());
    EXPECT_FALSE(nivor::PathExists(f.dir.file("Yield.plt")));
    EXPECT_FALSE(nivor::PathExists(f.dir.file(PlotDataFileName(0))));
    // The 1:1 chart: observed across, simulated up, from 0 to 1.1 times the
    // largest (9240), rounded up to ticks 2500 apart.
    const ChartDescription& c = charts.charts[0];
    ASSERT_EQ(c.series.size(), 1u);
    EXPECT_EQ(c.series[0].x, (std::vector<double>{8120.0, 8300.0, 8400.0}));
    EXPECT_DOUBLE_EQ(c.xAxis.max, 10000.0);
    EXPECT_EQ(c.guides.size(), 3u);
    // The statistic stands under the title; a tile-flow graph has none.
    EXPECT_EQ(c.subtitle, "RMSE = 245.31");
    EXPECT_EQ(charts.charts[1].subtitle, "");

    // A layer graph is written under the variable and depth and drawn from there.
    Folder l("layers.out");
    Charts layerCharts;
    COneToOnePerformance layer(nullptr, l.dir.path());
    ASSERT_TRUE(layer.InitForTest());
    Choose(layer, "SWC By Layer");
    Add(layer, {"SWC By Layer: 15 (CM)"});
    layer.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_EQ(layer.m_strPlotFile, nivor::JoinPath(layer.WorkFolder(), "SWC15.plt"));
    EXPECT_EQ(nivor::SplitLines(ReadIn(layer.WorkFolder(), "SWC15.plt")).size(), 22u + 1u + 2u);
    EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(layer.WorkFolder(), "SWC By Layer: 15 (CM).plt")));
    EXPECT_EQ(layerCharts.titles.size(), 1u);
}

TEST(Comp2ExpDialogs, TimeSeriesDrawsOnlyGraphsWithEnoughRows)
{
    Folder f("layers.out");
    Charts charts;
    CTimeSeries dlg(nullptr, f.dir.path());
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(dlg.GetWindowText(), "Time Series Graphs");
    Choose(dlg, "SWC By Layer");
    // 30 cm stands only in the second section, which a layer graph does not read.
    Add(dlg, {"SWC By Layer: 15 (CM)", "SWC By Layer: 30 (CM)", "SWC By Layer: 150 (CM)"});
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_EQ(charts.titles, (std::vector<std::string>{"SWC By Layer: 15 (CM)", "SWC By Layer: 150 (CM)"}));
    EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(dlg.WorkFolder(), "SWC30.plt")));
    ASSERT_EQ(charts.charts.size(), 2u);
    EXPECT_TRUE(charts.charts[0].xAxis.calendar);
    EXPECT_EQ(charts.charts[0].series.size(), 2u);

    // One row of a scalar graph is drawn; a layer needs two.
    Folder s("sections.out");
    Charts scalarCharts;
    CTimeSeries one(nullptr, s.dir.path());
    ASSERT_TRUE(one.InitForTest());
    Choose(one, "Scalar Output");
    Add(one, {"ET", "Pest2 in Tile Flow"});
    one.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_EQ(scalarCharts.titles, (std::vector<std::string>{"ET", "Pest2 in Tile Flow"}));
    const std::vector<std::string> et = nivor::SplitLines(ReadIn(one.WorkFolder(), "ET.plt"));
    ASSERT_EQ(et.size(), 25u);
    EXPECT_EQ(et[24], "    3-5-2001    0.42    0.40");
    EXPECT_EQ(nivor::SplitLines(ReadIn(one.WorkFolder(), "Pest2 in Tile Flow.plt"))[23], "-99");
}

TEST(Comp2ExpDialogs, AComparisonGoneBeforeOkWritesNothing)
{
    Folder f("sections.out");
    Charts charts;
    CTimeSeries dlg(nullptr, f.dir.path());
    ASSERT_TRUE(dlg.InitForTest());
    Choose(dlg, "Scalar Output");
    Add(dlg, {"Yield"});
    ASSERT_TRUE(nivor::DeleteOneFile(f.dir.file("COMP2EXP.OUT")).ok);
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_TRUE(charts.titles.empty());
    EXPECT_FALSE(nivor::PathExists(nivor::JoinPath(dlg.WorkFolder(), "Yield.plt")));
}
