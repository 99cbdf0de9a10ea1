// The comparison file's readers and the plot files of the 1:1 and
// time-series graphs, on small hand-made comparison files.

#include "runs/comp2expgraphtools.h"
#include "runs/comp2expplotfiles.h"
#include "runs/fuzz/comp2expfuzzharness.h"
#include "shared/fileio.h"
#include "shared/paths.h"
#include "shared/strformat.h"

#include "comp2expfixture.h"
#include "corpusreplay.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using Comparison = ComparisonFolder;

const GraphTitleMap kNoTitles;

std::vector<std::string> RowTexts(const ComparisonRows& r)
{
    const std::vector<std::string_view> rows = r.Rows();
    return {rows.begin(), rows.end()};
}

ComparisonRows MadeRows(const std::vector<std::string>& rows, std::string statistic, std::string plotPath = "")
{
    ComparisonRows r;
    for (const std::string& row : rows)
        r.text += row + "\n";
    r.count = rows.size();
    r.statistic = std::move(statistic);
    r.plotPath = std::move(plotPath);
    return r;
}

} // namespace

TEST(Comp2ExpGraphTools, FindsTheCategoriesAndGraphsTheFileHolds)
{
    Comparison c("sections.out");
    CComp2ExpGraphTools tools(c.dir.path());
    EXPECT_EQ(tools.ListCategories(), (std::vector<std::string>{"Scalar Output", "Soil Profile Output"}));
    EXPECT_EQ(tools.FillGraphList("Scalar Output"),
              (std::vector<std::string>{"Yield", "ET", "Phenology", "N in Tile Flow", "Pest1 in Tile Flow",
                                        "Pest2 in Tile Flow", "Pest3 in Tile Flow", "Tile Flow"}));
    // Every graph of the category is mapped to its title, present or not.
    EXPECT_EQ(tools.m_mapGraphTitles.size(), ScalarTitles().size());
    EXPECT_EQ(tools.m_mapGraphTitles.at("LAI"), "LAI  ");
    EXPECT_EQ(tools.FillGraphList("Soil Profile Output"), (std::vector<std::string>{"SWC Profile"}));
    EXPECT_EQ(tools.FillGraphList("nothing"), std::vector<std::string>{});

    Comparison tile("tileonly.out");
    CComp2ExpGraphTools tileTools(tile.dir.path());
    EXPECT_EQ(tileTools.ListCategories(), std::vector<std::string>{"Scalar Output"});
    EXPECT_EQ(tileTools.FillGraphList("Scalar Output"),
              (std::vector<std::string>{"N in Tile Flow", "Pest1 in Tile Flow", "Pest2 in Tile Flow",
                                        "Pest3 in Tile Flow", "Tile Flow"}));

    CComp2ExpGraphTools none(c.dir.file("elsewhere"));
    EXPECT_TRUE(none.ListCategories().empty());
    EXPECT_TRUE(none.FillGraphList("Scalar Output").empty());
    EXPECT_FALSE(none.ReadScalarSection("Yield", {{"Yield", "PLANT HARVEST YIELD"}}));
    EXPECT_FALSE(none.ReadScalarSection("Tile Flow", kNoTitles));
}

TEST(Comp2ExpGraphTools, ReadsScalarRowsAsMonthDayYearWithTheirStatistic)
{
    Comparison c("sections.out");
    const CComp2ExpGraphTools tools(c.dir.path());
    struct Case {
        const char* graph;
        const char* title;
        std::vector<std::string> rows;
        const char* statistic;
    };
    const Case cases[] = {
        {"Yield", "PLANT HARVEST YIELD",
         {"    9-15-2001    8120.0    7900.5", "    9-20-2001    8300.0    8010.0", "    9-25-2001    8400.0    8100.0"},
         "245.31"},
        // ET: the date is the end of the period, fields 4-6.
        {"ET", "ET (CM)", {"    3-5-2001    0.42    0.40"}, "0.02"},
        {"Phenology", "PHENOLOGY DATES (PLANTING DATE + DAY AFTER PLANTING)", {"    5-1-2001    8.0    6.0"}, "2.0"},
        // Rows running to the end of the file, without an empty line after them.
        {"SWC Profile", "TOTAL AMOUNT OF  SWC", {"    4-15-2001    0.9300    0.9097"}, ""},
        // A title the file does not hold: no rows, no statistic.
        {"LAI", "LAI  ", {}, ""},
    };
    for (const Case& k : cases) {
        const auto r = tools.ReadScalarSection(k.graph, {{k.graph, k.title}});
        ASSERT_TRUE(r) << k.graph;
        EXPECT_EQ(RowTexts(*r), k.rows) << k.graph;
        EXPECT_EQ(r->statistic, k.statistic) << k.graph;
    }
    // A graph without a title reads nothing.
    EXPECT_FALSE(tools.ReadScalarSection("Yield", {{"Yield", ""}}));
    EXPECT_FALSE(tools.ReadScalarSection("Yield", kNoTitles));
}

TEST(Comp2ExpGraphTools, ReadsEachTileFlowVariableFromItsPairOfFields)
{
    Comparison c("sections.out");
    const CComp2ExpGraphTools tools(c.dir.path());
    struct Case {
        const char* graph;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        // A value that is no number reads as 0; the rows end at the "TILE FLOW   " line.
        {"Tile Flow", {"    4-30-2001    1.200000    1.100000", "    5-30-2001    2.500000    0.000000"}},
        {"N in Tile Flow", {"    4-30-2001    15.000000    14.000000", "    5-30-2001    18.000000    17.000000"}},
        {"Pest1 in Tile Flow", {"    4-30-2001    0.010000    0.020000", "    5-30-2001    0.008000    0.007000"}},
        {"Pest3 in Tile Flow", {"    4-30-2001    0.500000    0.600000", "    5-30-2001    0.510000    0.610000"}},
    };
    for (const Case& k : cases) {
        const auto r = tools.ReadScalarSection(k.graph, kNoTitles);
        ASSERT_TRUE(r) << k.graph;
        EXPECT_EQ(RowTexts(*r), k.rows) << k.graph;
        EXPECT_EQ(r->statistic, "-99");
    }
    Comparison layers("layers.out");
    EXPECT_FALSE(CComp2ExpGraphTools(layers.dir.path()).ReadScalarSection("Tile Flow", kNoTitles));
}

// The tile-flow rows spell their values as printf's "%f" does, halves to even
// and a negative zero included.
TEST(Comp2ExpGraphTools, TileFlowValuesAsPrintfSpellsThem)
{
    const char* values[] = {"0.0078125", "-0.0078125", "0.0000005", "-0", "12345678901.5", "2.5e-7", "1e21", "-3.0000004999"};
    std::string text = std::string(kTileFlowTitle) + "\n h\n h\n h\n";
    std::vector<std::string> expected;
    for (const char* v : values) {
        text += std::string("  1  2  2001  9  ") + v + "  " + v + "\n";
        const std::string f = nivor::StrFormat("%f", std::strtod(v, nullptr));
        expected.push_back("    2-1-2001    " + f + "    " + f);
    }
    const auto r = CComp2ExpGraphTools::FromText(text + "\n", "").ReadScalarSection("Tile Flow", kNoTitles);
    ASSERT_TRUE(r);
    EXPECT_EQ(RowTexts(*r), expected);
}

TEST(Comp2ExpGraphTools, ListsAndReadsLayersByTheirExactDepth)
{
    Comparison c("layers.out");
    CComp2ExpGraphTools tools(c.dir.path());
    EXPECT_EQ(tools.ListCategories(), std::vector<std::string>{"SWC By Layer"});
    // The depths of the first block of both sections, each once.
    const std::vector<std::string> graphs = tools.FillGraphList("SWC By Layer");
    EXPECT_EQ(graphs, (std::vector<std::string>{"SWC By Layer: 5 (CM)", "SWC By Layer: 15 (CM)",
                                                "SWC By Layer: 150 (CM)", "SWC By Layer: 30 (CM)"}));
    EXPECT_EQ(tools.m_mapGraphTitles.at("SWC By Layer: 15 (CM)"), "COMPARED CONCENTRATION OF SWC   ");

    // 15 cm, not 150 cm, from every block of the first section.
    const auto r = tools.ReadLayerSection("SWC By Layer: 15 (CM)", tools.m_mapGraphTitles);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->text, "    4-15-2001    0.3100    0.3121\n    6-1-2001    0.2800    0.2723\n");
    EXPECT_EQ(r->statistic, "0.0500432");
    EXPECT_EQ(r->plotPath, nivor::JoinPath(c.dir.path(), "SWC15.plt"));
    const auto deep = tools.ReadLayerSection("SWC By Layer: 150 (CM)", tools.m_mapGraphTitles);
    ASSERT_TRUE(deep);
    EXPECT_EQ(deep->count, 2u);
    EXPECT_EQ(deep->plotPath, nivor::JoinPath(c.dir.path(), "SWC150.plt"));

    // A layer the section does not hold, and a graph without a title.
    const auto missing = tools.ReadLayerSection("SWC By Layer: 40 (CM)", {{"SWC By Layer: 40 (CM)", "COMPARED CONCENTRATION OF SWC   "}});
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->text.empty());
    EXPECT_FALSE(tools.ReadLayerSection("SWC By Layer: 15 (CM)", kNoTitles));
}

TEST(Comp2ExpGraphTools, TellsAMissingOrUnfinishedComparisonFromAReadyOne)
{
    Comparison tile("tileonly.out"), layers("layers.out");
    EXPECT_EQ(CheckComparisonFile(tile.dir.path()), Comp2ExpState::Ready);
    EXPECT_EQ(CheckComparisonFile(layers.dir.path()), Comp2ExpState::Incomplete);
    EXPECT_EQ(CheckComparisonFile(tile.dir.file("none")), Comp2ExpState::Missing);
    // The engine's name for it may come in any case.
    TempDir lower;
    lower.write("Comp2Exp.Out", "ROOT MEAN SQUARE ERRORS FOR\n");
    EXPECT_EQ(CheckComparisonFile(lower.path()), Comp2ExpState::Ready);
}

TEST(Comp2ExpPlotFiles, OneToOneFileHoldsTheValuePairsAfterTheStatistic)
{
    ComparisonRows rows = MadeRows(
        {"    9-15-2001    8120.0    7900.5", "    9-20-2001    8300.0    8010.0", "    9-25-2001    8400.0    8100.0"},
        "245.31");
    const std::vector<std::string> lines = nivor::SplitLines(OneToOnePlotText("Yield", "PLANT HARVEST YIELD", rows));
    ASSERT_EQ(lines.size(), 26u); // 22 header lines, the statistic and three rows
    EXPECT_EQ(lines[0], "NIVOR2-2D");
    EXPECT_EQ(lines[6], "  2 1");
    EXPECT_EQ(lines[10], "12");
    EXPECT_EQ(lines[11], "0  1");
    EXPECT_EQ(lines[13], "PLANT HARVEST YIELD");
    EXPECT_EQ(lines[14], "OBSERVED PLANT HARVEST YIELD");
    EXPECT_EQ(lines[15], "SIMULATED PLANT HARVEST YIELD");
    EXPECT_EQ(lines[19], "Data: ");
    EXPECT_EQ(lines[20], "PLANT HARVEST YIELD");
    EXPECT_EQ(lines[21], "****************** DATA STARTS HERE *****************");
    EXPECT_EQ(lines[22], "245.31");
    EXPECT_EQ(lines[23], "8120.0    7900.5");

    // A tile-flow variable has no title: its name stands in, the axes say only which is which.
    rows = MadeRows({"    4-30-2001    15.000000    14.000000"}, "-99");
    const std::vector<std::string> tile = nivor::SplitLines(OneToOnePlotText("N in Tile Flow", "", rows));
    EXPECT_EQ(tile[13], "N in Tile Flow");
    EXPECT_EQ(tile[14], "OBSERVED ");
    EXPECT_EQ(tile[15], "SIMULATED ");
    EXPECT_EQ(tile[22], "-99");
    // A layer graph is titled by its name.
    EXPECT_EQ(nivor::SplitLines(OneToOnePlotText("SWC By Layer: 15 (CM)", "COMPARED CONCENTRATION OF SWC   ", rows))[13],
              "SWC By Layer: 15 (CM)");
}

TEST(Comp2ExpPlotFiles, TimeSeriesFileKeepsTheDatedRows)
{
    const ComparisonRows rows = MadeRows({"    4-30-2001    15.000000    14.000000"}, "-99");
    const std::vector<std::string> lines = nivor::SplitLines(TimeSeriesPlotText("N in Tile Flow", "", rows));
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[6], "  3 1");
    EXPECT_EQ(lines[10], "11");
    EXPECT_EQ(lines[11], "0  2");
    EXPECT_EQ(lines[12], "1  2");
    EXPECT_EQ(lines[13], "N in Tile Flow");
    EXPECT_EQ(lines[14], "Time Span");
    EXPECT_EQ(lines[15], "N in Tile Flow"); // the y label falls back on the name
    EXPECT_EQ(lines[19], "Date");
    EXPECT_EQ(lines[20], "Observed N in Tile Flow");
    EXPECT_EQ(lines[21], "Simulated N in Tile Flow");
    EXPECT_EQ(lines[23], "-99");
    EXPECT_EQ(lines[24], "    4-30-2001    15.000000    14.000000");
    EXPECT_EQ(nivor::SplitLines(TimeSeriesPlotText("LAI", "LAI  ", rows))[15], "LAI  ");

    // Where the files go: the layer's own name, else the entry.
    EXPECT_EQ(GraphPlotPath("/s", "LAI", rows), "/s/LAI.plt");
    EXPECT_EQ(GraphPlotPath("/s", "SWC By Layer: 15 (CM)", MadeRows({}, "", "/s/SWC15.plt")), "/s/SWC15.plt");
    // The charts' own folder takes the layer's file under its name.
    EXPECT_EQ(GraphPlotPath("/chart", "SWC By Layer: 15 (CM)", MadeRows({}, "", "/s/SWC15.plt")), "/chart/SWC15.plt");
}

TEST(Comp2ExpCorpus, EveryInputIsReadAndItsPlotFilesCharted)
{
    ReplayCorpus("runs/fuzz-comp2exp", runs_fuzz::CheckComp2ExpInput);
}

// A dialog keeps the file it read while the file stays as it was, and never
// draws one a run has since replaced, renamed to another case or removed.
TEST(Comp2ExpGraphTools, ReadsTheFileAgainOnlyWhenItChanged)
{
    TempDir dir;
    CComp2ExpGraphTools tools(dir.path());
    const GraphTitleMap titles{{"LAI", "LAI  "}};
    auto rows = [&] {
        const auto r = tools.ReadScalarSection("LAI", titles);
        return r ? RowTexts(*r) : std::vector<std::string>{"(no file)"};
    };
    dir.write("COMP2EXP.OUT", "LAI  \nh\nh\nh\n 1 6 2021 152 0.8 0.7\n");
    EXPECT_EQ(rows(), std::vector<std::string>{"    6-1-2021    0.8    0.7"});
    dir.write("COMP2EXP.OUT", "LAI  \nh\nh\nh\n 2 6 2021 153 0.9 0.6\n 3 6 2021 154 1.0 0.5\n");
    EXPECT_EQ(rows(), (std::vector<std::string>{"    6-2-2021    0.9    0.6", "    6-3-2021    1.0    0.5"}));
    std::filesystem::rename(dir.file("COMP2EXP.OUT"), dir.file("comp2exp.out"));
    dir.write("comp2exp.out", "LAI  \nh\nh\nh\n 4 6 2021 155 1.1 0.4\n");
    EXPECT_EQ(rows(), std::vector<std::string>{"    6-4-2021    1.1    0.4"});
    std::filesystem::remove(dir.file("comp2exp.out"));
    EXPECT_EQ(rows(), std::vector<std::string>{"(no file)"});
}
