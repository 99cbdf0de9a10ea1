/*
 * Runs the 2-D and 3-D plot-file converters on whole files and checks what a conversion leaves
 * behind: the facts kept in the converter object, and the PlotData column files in the folder
 * passed to Convert. The input is either a fixture or a string, which file2D builds for most 2-D
 * cases, and TempDir supplies the output folder. Convert comes first; after it the counts, labels
 * and sub-plot records are read from the object, while floatsOf reads number columns back from
 * disk. A refused file must return false and leave its reason in m_strError.
 */
#include "runs/plot3dbinfile.h"
#include "runs/plotbinfile.h"
#include "runs/plotcolumnfile.h"

#include "tempdir.h"

#include <gtest/gtest.h>

namespace {
// The fill value 12345 marks rows the column file does not hold: if only two floats were written
// and n is 3, the third comes back as 12345 and the caller's comparison fails. EXPECT is used
// because the ASSERT macros cannot stand in a function that returns a value.
std::vector<float> floatsOf(const TempDir& dir, const std::string& name, int n)
{
    std::vector<float> v;
    EXPECT_TRUE(ReadPlotColumnFloats(dir.file(name), n, 12345.0f, v).ok) << name;
    return v;
}

const char* const kHeader2D = "NIVOR2-2D\n*****\n*  Plot Definitions\n*****\n";

std::string file2D(const std::string& counts, const std::string& subplots, const std::string& labels,
                   const std::string& data)
{
    return std::string(kHeader2D) + counts + "\n*****\n* Subplot Definitions\n*****\n" + subplots +
           "*****\n*   COLUMN LABELS     *\n*****\n" + labels + "****** DATA STARTS HERE ******\n" + data;
}
} // namespace

TEST(CPlotBinFile, ConvertsTheFixtureIntoColumnFiles)
{
    TempDir dir;
    CPlotBinFile f;
    ASSERT_TRUE(f.Convert(TestDataPath("runs/water.plt"), dir.path())) << f.m_strError;
    EXPECT_EQ(f.m_nColumns, 3);
    EXPECT_EQ(f.m_nSubPlots, 1);
    EXPECT_EQ(f.m_nStartValue, 1992);
    // The last data line has no line end and still counts.
    EXPECT_EQ(f.m_nRows, 3);
    EXPECT_EQ(f.m_astrLabels, (std::vector<std::string>{"Day", "Water", "Nitrate"}));
    ASSERT_EQ(f.m_subPlots.size(), 1u);
    const QVSubPlotInfo& s = f.m_subPlots[0];
    EXPECT_EQ(s.plotType, 1);
    EXPECT_EQ(s.dataColumn, 0);
    EXPECT_EQ(s.seriesCount[0], 2);
    EXPECT_EQ(s.seriesColumns[0][0], 1);
    EXPECT_EQ(s.seriesColumns[0][1], 2);
    EXPECT_STREQ(s.title, "Soil water and nitrate in the ");          // cut to 30
    EXPECT_STREQ(s.xLabel, "Day of the year since the start (days)"); // 38 of 40 kept
    EXPECT_STREQ(s.yLabel, "Water content and nitrate (cm3/cm3)");    // 35 of 40 kept
    EXPECT_EQ(floatsOf(dir, "PlotData0.pbn", 3), (std::vector<float>{1, 56, 57}));
    EXPECT_EQ(floatsOf(dir, "PlotData1.pbn", 3), (std::vector<float>{0.25f, 0.30f, -999999.0f}));
    // "n/a" is not a number: 0.
    EXPECT_EQ(floatsOf(dir, "PlotData2.pbn", 3), (std::vector<float>{3.5f, 0.0f, 4.25f}));
}

TEST(CPlotBinFile, SubPlotTypesReadTheirOwnNumbersAndTexts)
{
    // Type 7 reads only its number: the type-2 definition follows on the same line.
    const std::string text = file2D("  4,2",
                                    "7 2\n0 1 2\n1\n2 3\nA title for type two\nX axis\nLeft\nRight\n",
                                    "x\na\nb\nc\n", "1992\n1 2 3 4\n2 3 4 5\n");
    TempDir dir;
    const std::string path = dir.write("two.plt", text);
    CPlotBinFile f;
    ASSERT_TRUE(f.Convert(path, dir.path())) << f.m_strError;
    // The counts were written "4,2": a comma parts them as well as a blank does, giving 4 columns
    // and 2 sub-plots.
    ASSERT_EQ(f.m_subPlots.size(), 2u);
    // Type 7 has no series lists, so its counts stay 0. For type 2 the line "0 1 2" gives x column
    // 0, one series in the first list and two in the second; the lines "1" and "2 3" then fill
    // those lists, and the fourth text becomes the second y label.
    EXPECT_EQ(f.m_subPlots[0].plotType, 7);
    EXPECT_EQ(f.m_subPlots[0].seriesCount[0], 0);
    const QVSubPlotInfo& s = f.m_subPlots[1];
    EXPECT_EQ(s.plotType, 2);
    EXPECT_EQ(s.dataColumn, 0);
    EXPECT_EQ(s.seriesCount[0], 1);
    EXPECT_EQ(s.seriesCount[1], 2);
    EXPECT_EQ(s.seriesColumns[0][0], 1);
    EXPECT_EQ(s.seriesColumns[1][0], 2);
    EXPECT_EQ(s.seriesColumns[1][1], 3);
    EXPECT_STREQ(s.y2Label, "Right");
    EXPECT_EQ(f.m_nLastPlotType, 2);
    EXPECT_EQ(f.m_nRows, 2);
    EXPECT_EQ(floatsOf(dir, "PlotData3.pbn", 2), (std::vector<float>{4, 5}));
}

TEST(CPlotBinFile, TypeElevenWritesTheDateColumnAsTexts)
{
    const std::string text = file2D("  3 1", "11\n0  2\n1 2\nObserved and simulated\nDate\nYield\n",
                                    "Date\nObs\nSim\n", "-99\n5-25-1992    -99    3.5\n5-26-1992    2.5    3.75\n");
    TempDir dir;
    CPlotBinFile f;
    ASSERT_TRUE(f.Convert(dir.write("t11.plt", text), dir.path())) << f.m_strError;
    EXPECT_EQ(f.m_nStartValue, 0); // a real number for type 11, not kept
    // A tab ends each text, the last one included, so two rows give two tabs.
    EXPECT_EQ(dir.read("PlotData0.pbn"), "5-25-1992\t5-26-1992\t");
    EXPECT_EQ(floatsOf(dir, "PlotData1.pbn", 2), (std::vector<float>{-99.0f, 2.5f}));
}

TEST(CPlotBinFile, RefusesWhatDoesNotFit)
{
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Twenty-two labels here, and twenty-one valid indices below, keep the rest of those files
    // well formed, so that the count alone is the reason for the refusal.
    std::string labels22;
    for (int i = 0; i < 22; ++i)
        labels22 += "c\n";
    std::string indices21 = "1\n0  21\n";
    for (int i = 0; i < 21; ++i)
        indices21 += "1 ";
    indices21 += "\nT\nX\nY\n";
    const std::vector<Case> cases = {
        {"not a plot file", "NIVOR2-3D\n", "This is not a NIVOR2-2D formatted plot file\n Can not process"},
        {"empty file", "", "This is not a NIVOR2-2D formatted plot file\n Can not process"},
        {"too many columns", file2D("  22 1", "1\n0 1\n1\nT\nX\nY\n", labels22, "0\n"), ":5: 22 columns"},
        {"no sub-plot", file2D("  2 0", "", "a\nb\n", "0\n"), ":5: the file defines no sub-plot"},
        {"too many indices", file2D("  2 1", indices21, "a\nb\n", "0\n"), "21 columns in series list 1"},
        {"index outside", file2D("  2 1", "1\n0  1\n2\nT\nX\nY\n", "a\nb\n", "0\n"),
         "column 2 is not one of the 2 columns"},
        {"x column outside", file2D("  2 1", "1\n-1  1\n1\nT\nX\nY\n", "a\nb\n", "0\n"), "x column -1"},
        {"cut short", file2D("  2 1", "1\n0  1\n1\nT\n", "", ""), "ends before the label of column 0"},
        {"count beyond an int", file2D("  99999999999 1", "", "", ""), ":5: a count is out of range"},
        {"index beyond an int", file2D("  2 1", "1\n0  1\n99999999999\nT\nX\nY\n", "a\nb\n", "0\n"),
         "column 2147483647 is not one of the 2 columns"},
        {"start year beyond an int", file2D("  2 1", "1\n0  1\n1\nT\nX\nY\n", "a\nb\n", "99999999999\n"),
         ":21: the number \"99999999999\" is out of range"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, so a column file from one case cannot be taken for the
        // output of the next.
        TempDir dir;
        CPlotBinFile f;
        EXPECT_FALSE(f.Convert(dir.write("bad.plt", c.text), dir.path())) << c.name;
        EXPECT_FALSE(f.m_bValid) << c.name;
        EXPECT_NE(f.m_strError.find(c.message), std::string::npos) << c.name << ": " << f.m_strError;
        EXPECT_TRUE(dir.read("PlotData0.pbn").empty()) << c.name << ": nothing is written";
    }
}

TEST(CPlotBinFile, MissingFileIsNotAPlotFile)
{
    CPlotBinFile f;
    EXPECT_FALSE(f.Convert("/nonexistent/x.plt", "/nonexistent"));
    // A file that cannot be opened is flagged the same way as one with the wrong first line.
    EXPECT_TRUE(f.m_bNotPlotFile);
}

TEST(CPlot3DBinFile, ConvertsSubPlotsAndLabels)
{
    TempDir dir;
    CPlot3DBinFile f;
    ASSERT_TRUE(f.Convert(TestDataPath("runs/layers3d.plt"), dir.path())) << f.m_strError;
    EXPECT_EQ(f.m_nSubPlots, 2);
    // A 3-D file has two leading columns shared by the sub-plots and then one value column for
    // each, so 2 sub-plots make 4 columns and the second sub-plot's values are in column 3.
    EXPECT_EQ(f.m_nColumns, 4);
    EXPECT_EQ(f.m_nRows, 6);
    EXPECT_EQ(f.m_nLastPlotType, 1);
    ASSERT_EQ(f.m_subPlots.size(), 2u);
    EXPECT_EQ(f.m_subPlots[1].dataColumn, 3);
    EXPECT_STREQ(f.m_subPlots[1].title, "NIVOR2 PLOT");
    EXPECT_STREQ(f.m_subPlots[1].xLabel, "Year");
    EXPECT_STREQ(f.m_subPlots[1].yLabel, "Depth (cm)");
    EXPECT_STREQ(f.m_subPlots[1].caption, "Soil nitrate (kg/ha)");
    EXPECT_EQ(floatsOf(dir, "PlotData1.pbn", 6), (std::vector<float>{10, 20, 30, 10, 20, 30}));
    EXPECT_EQ(floatsOf(dir, "PlotData3.pbn", 6), (std::vector<float>{5, 6, 7, 8, 9, 10}));
}

TEST(CPlot3DBinFile, TypeTwoTextColumnsAndLimits)
{
    TempDir dir;
    CPlot3DBinFile f;
    const std::string text = "NIVOR2-3D\n* c\n1 2\n* labels\nCrop\nMonth\nYield\n*** DATA\nmaize Jan 1\nmaize Feb 2\n"
                             "wheat Jan 3\nwheat Feb 4";
    ASSERT_TRUE(f.Convert(dir.write("t2.plt", text), dir.path())) << f.m_strError;
    EXPECT_EQ(f.m_nRows, 4); // last line without a line end kept
    EXPECT_EQ(dir.read("PlotData0.pbn"), "maize\tmaize\twheat\twheat\t");
    EXPECT_EQ(dir.read("PlotData1.pbn"), "Jan\tFeb\tJan\tFeb\t");
    EXPECT_EQ(floatsOf(dir, "PlotData2.pbn", 4), (std::vector<float>{1, 2, 3, 4}));

    CPlot3DBinFile tooMany;
    // The text stops right after the count, so the limit has to be checked before labels are read
    // for the message to name the 19 sub-plots.
    EXPECT_FALSE(tooMany.Convert(dir.write("big.plt", "NIVOR2-3D\n19\n"), dir.path()));
    EXPECT_NE(tooMany.m_strError.find("19 sub-plots"), std::string::npos) << tooMany.m_strError;
    CPlot3DBinFile twoD;
    EXPECT_FALSE(twoD.Convert(TestDataPath("runs/water.plt"), dir.path()));
    EXPECT_EQ(twoD.m_strError, "This is not a NIVOR2-3D formatted plot file\n Can not process");
}
