/*
 * Feeds short hand-written tables through the functions behind the uncertainty histograms and
 * compares the results with exact lists and texts. Header names are reduced to entries, a
 * comparison text supplies the observation dates, and an entry or one soil-water date then picks
 * the value columns. Columns become a histogram and the histogram becomes plot text, which the
 * last test writes to a temporary folder and opens as a chart. That test replaces a global chart
 * opener and has to put it back before it returns.
 */
#include "estimation/uncertaintyplots.h"

#include "runs/plotfiledisplay.h"
#include "tempdir.h"

#include <gtest/gtest.h>

using namespace nivor;

namespace {

// Three soil-water dates (rows "DD MM YYYY ...") and a LAI table.
const char* kComparison =
    "COMPARED CONCENTRATION OF SWC    BY LAYER\n x\n x\n x\n 15 06 1992 167 5 1 0.2 0.3\n\n"
    "TOTAL AMOUNT OF  SWC     IN THE PROFILE\n ----\n   DD  MM   YYYY  DOY     OBSERVED    SIMULATED\n ----\n"
    "   15  06   1992  167       1.0000       1.1000\n"
    "   01  07   1992  183       1.0000       1.1000\n"
    "   20  07   1992  202       1.0000       1.1000\n"
    "\nLAI  \n -\n -\n -\n   10  06   1992  162   1 1\n   30  06   1992  182   1 1\n\n";

// soilwat_t holds 10 * t + set: the column a value came from shows in it.
std::string soilWaterOutputs()
{
    std::string t = "Set-ID,lai_1,lai_2,";
    for (int k = 1; k <= 6; ++k)
        t += "soilwat_" + std::to_string(k) + ",";
    t += "et_1,\n";
    for (int set = 1; set <= 3; ++set) {
        t += std::to_string(set) + ",0.5,0.7,";
        for (int k = 1; k <= 6; ++k)
            t += std::to_string(10 * k + set) + ",";
        t += "1.5,\n";
    }
    return t;
}

} // namespace

TEST(UncertaintyPlots, ListsHoldEachParameterOnceAndSoilWaterAsDates)
{
    // The layer number after the underscore is dropped and the first appearance sets the order; P1
    // has no underscore and stays whole. Set-ID and the empty field after the last comma give no
    // entry.
    EXPECT_EQ(ParameterEntries("Set-ID,bd_1,bd_2,lKs_1,lKs_2,P1,wc3bar_1,wc3bar_0,\n1,1,2,3,4,5,6,7,\n"),
              (std::vector<std::string>{"bd", "lKs", "P1", "wc3bar"}));
    bool soilWater = false;
    EXPECT_EQ(OutputEntries(soilWaterOutputs(), soilWater), (std::vector<std::string>{"lai", "et"}));
    EXPECT_TRUE(soilWater);

    std::vector<std::string> dates;
    // The by-layer block has only 15 06 1992, so the three dates need the profile table. Day and
    // month swap places on the way: 15 06 1992 becomes 06-15-1992.
    ASSERT_TRUE(ObservationDates(kComparison, "soilwat", dates));
    EXPECT_EQ(dates, (std::vector<std::string>{"06-15-1992", "07-01-1992", "07-20-1992"}));
    // The vector still holds the soil-water dates, so the exact match also shows that a call
    // replaces old contents.
    ASSERT_TRUE(ObservationDates(kComparison, "lai", dates));
    EXPECT_EQ(dates, (std::vector<std::string>{"06-10-1992", "06-30-1992"}));
    // A group without a table gives none; a known one missing from the file gives no dates.
    EXPECT_FALSE(ObservationDates(kComparison, "tf_wat", dates));
    ASSERT_TRUE(ObservationDates(kComparison, "plantht", dates));
    EXPECT_TRUE(dates.empty());
}

TEST(UncertaintyPlots, SoilWaterOfOneDatePicksEveryLayerOfThatDate)
{
    const std::vector<std::string> dates{"06-15-1992", "07-01-1992", "07-20-1992"};
    std::vector<std::vector<double>> columns;
    std::string error;
    // 3 dates x 2 layers, dates fastest: the second date is soil-water columns 2 and 5.
    ASSERT_TRUE(SoilWaterColumns(soilWaterOutputs(), "output.unc", "soilwat: 07-01-1992", dates, columns, error)) << error;
    // The outer list runs over layers and the inner one over sets. With 3 dates, layer 1 is column
    // 2 and layer 2 is column 2 + 3 = 5, hence 21 and 51 for set 1.
    EXPECT_EQ(columns, (std::vector<std::vector<double>>{{21, 22, 23}, {51, 52, 53}}));
    // The last date: columns 3 and 6 (position a multiple of the date count).
    ASSERT_TRUE(SoilWaterColumns(soilWaterOutputs(), "output.unc", "soilwat: 07-20-1992", dates, columns, error));
    EXPECT_EQ(columns, (std::vector<std::vector<double>>{{31, 32, 33}, {61, 62, 63}}));

    EXPECT_FALSE(SoilWaterColumns(soilWaterOutputs(), "output.unc", "soilwat: 01-01-2000", dates, columns, error));
    // Six columns cannot be shared evenly among four dates, so the call has to fail instead of
    // picking a wrong layer.
    EXPECT_FALSE(SoilWaterColumns(soilWaterOutputs(), "output.unc", "soilwat: 07-01-1992",
                                  {"06-15-1992", "07-01-1992", "07-20-1992", "08-01-1992"}, columns, error));
    EXPECT_NE(error.find("6 soil-water columns are not 4 dates"), std::string::npos) << error;
}

TEST(UncertaintyPlots, EntryColumnsAndBadValues)
{
    std::vector<std::vector<double>> columns;
    std::string error;
    ASSERT_TRUE(EntryColumns(soilWaterOutputs(), "PEST/output.unc", "lai", columns, error));
    EXPECT_EQ(columns, (std::vector<std::vector<double>>{{0.5, 0.5, 0.5}, {0.7, 0.7, 0.7}}));
    EXPECT_FALSE(EntryColumns("Set-ID,bd_1,\n1,1.4,\n2,x,\n", "PEST/params.unc", "bd", columns, error));
    EXPECT_EQ(error, "PEST/params.unc:3: \"x\" is no number");
    // The row ends before the P1 column, which is an error of that row and not a missing value to
    // skip.
    EXPECT_FALSE(EntryColumns("Set-ID,bd_1,P1,\n1,1.4,\n", "PEST/params.unc", "P1", columns, error));
    EXPECT_EQ(error.rfind("PEST/params.unc:2: ", 0), 0u) << error;
    EXPECT_FALSE(EntryColumns("Set-ID,bd_1,\n", "PEST/params.unc", "lKs", columns, error));
}

TEST(UncertaintyPlots, PlotTextsInBothHeaderFormsAndSafeNames)
{
    const Histogram h = ComputeHistogram({{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}});
    const std::string single = HistogramPlotText(HistogramPlotKind::Single, "P1", {}, &h);
    EXPECT_EQ(single.rfind("NIVOR2-2D\n", 0), 0u);
    EXPECT_NE(single.find("   1\nP1\nBucket Value\nFrequency     \n"), std::string::npos);
    // The bucket width is (1.0 - 0.1) / 10 = 0.09. The first label has >= because the smallest
    // value belongs to that bucket; the next one leaves out its lower edge.
    EXPECT_NE(single.find("DATA STARTS HERE *****************\n-1\n        >=0.1    1\n        >0.19    1\n"),
              std::string::npos)
        << single;
    EXPECT_NE(single.find("        0.91-1    1\n"), std::string::npos) << single;

    // Both columns share the edges 1 to 2 in steps of 0.1. The second column holds only 2s, so its
    // first bucket counts 0 and its last, 1.9-2, counts 2.
    const Histogram two = ComputeHistogram({{1, 2}, {2, 2}});
    const std::string layers = HistogramPlotText(HistogramPlotKind::Layer, "wc3bar", {}, &two);
    EXPECT_EQ(layers.rfind("NIVOR2-3D\n", 0), 0u);
    EXPECT_NE(layers.find("*****\nLayer\nBucket Value\nFrequency\n"), std::string::npos);
    EXPECT_NE(layers.find("    layer_2    >=1    0\n"), std::string::npos) << layers;
    const std::string dated = HistogramPlotText(HistogramPlotKind::Date, "lai", {"06-10-1992", "06-30-1992"}, &two);
    EXPECT_NE(dated.find("    06-30-1992    1.9-2    2\n"), std::string::npos) << dated;
    // Nothing counted: the header alone.
    const std::string empty = HistogramPlotText(HistogramPlotKind::Date, "lai", {}, nullptr);
    const std::string tail = "Date\nBucket Value\nFrequency\n****************** DATA STARTS HERE *****************\n";
    // Without this check a text shorter than the tail would wrap the unsigned subtraction below.
    ASSERT_GT(empty.size(), tail.size());
    EXPECT_EQ(empty.substr(empty.size() - tail.size()), tail);

    // A soil-water entry already names its date, so its columns are layers, while the columns of
    // lai are dates.
    EXPECT_EQ(PlotKindOf(true, "soilwat: 07-01-1992"), HistogramPlotKind::Layer);
    EXPECT_EQ(PlotKindOf(false, "c1"), HistogramPlotKind::Layer);
    EXPECT_EQ(PlotKindOf(true, "lai"), HistogramPlotKind::Date);
    EXPECT_EQ(PlotKindOf(false, "bd"), HistogramPlotKind::Single);
    // The colon and the space each become an underscore, which gives two in a row.
    EXPECT_EQ(PlotFileBaseName("soilwat: 07-01-1992"), "soilwat__07-01-1992");
    EXPECT_EQ(PlotFileBaseName("../x/y"), ".._x_y");
    // Left as it is, this name would mean the parent folder.
    EXPECT_EQ(PlotFileBaseName(".."), "histogram");
}

TEST(UncertaintyPlots, BothFormsOpenAChart)
{
    TempDir dir;
    int opened = 0;
    const ChartWindowOpener before = SetChartWindowOpener([&](QWidget*, PlotRequest) { ++opened; });
    const Histogram h = ComputeHistogram({{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}});
    const Histogram two = ComputeHistogram({{1, 2, 3}, {2, 2, 4}});
    dir.write("single.plt", HistogramPlotText(HistogramPlotKind::Single, "P1", {}, &h));
    dir.write("layer.plt", HistogramPlotText(HistogramPlotKind::Layer, "wc3bar", {}, &two));
    CPlotFileDisplay display(nullptr, dir.path(), "Field");
    EXPECT_GE(display.Display(dir.file("single.plt"), "P1", false), 1);
    EXPECT_GE(display.Display(dir.file("layer.plt"), "wc3bar", false), 1);
    EXPECT_EQ(opened, 2);
    SetChartWindowOpener(before);
}
