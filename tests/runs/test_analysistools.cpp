// The analysis-file tools, case statistics and the run-list retargeting of
// batch runs, on small hand-made files.

#include "runs/anatools.h"
#include "runs/casestatistics.h"
#include "runs/ipnamesretarget.h"

#include "shared/strformat.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using nivor::StrFormat;

namespace {

std::string AnaCase(const std::vector<std::vector<double>>& rows)
{
    std::string t = "case analysis\nsecond header line\n\n    (  1)  (  2)  (  3)\n=======\nTIME\tA\tB\n";
    for (const auto& r : rows) {
        for (double v : r)
            t += StrFormat(" %g", v);
        t += "\n";
    }
    return t;
}

// A 2-D plot header with one sub-plot and four column labels; 20 lines.
const char* const kPlt2dHeader = "NIVOR2-2D\n*****************************\n* Plot Definitions     *\n"
                                 "*****************************\n  4 1\n*****************************\n"
                                 "* Subplot Definitions     *\n*****************************\n1 0 1 2\nLayers\n"
                                 "Day\nDepth\n*****************************\n*   COLUMN LABELS     *\n"
                                 "*****************************\nDay\nDepth\nA\nB\n"
                                 "****************** DATA STARTS HERE *****************\n";

std::string PltCase(int rows, double value)
{
    std::string t = kPlt2dHeader;
    for (int r = 1; r <= rows; ++r)
        t += StrFormat("%d 15 %g %g\n", r, value, value * r);
    return t;
}

std::vector<std::string> DataLines(const std::string& text, const std::string& after)
{
    std::vector<std::string> out;
    bool in = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t nl = text.find('\n', start);
        const std::string line = text.substr(start, nl - start);
        if (in)
            out.push_back(line);
        if (line.find(after) != std::string::npos)
            in = true;
        start = nl == std::string::npos ? text.size() : nl + 1;
    }
    return out;
}

} // namespace

TEST(CaseStatistics, CellStatisticsOverCases)
{
    TempDir dir;
    dir.write("case1.ana", AnaCase({{2001.5, 1, 10}}));
    dir.write("case2.ana", AnaCase({{2001.5, 3, 10}}));
    CCaseStatistics stats;
    const CaseStatsResult r = stats.WriteCaseAnaStatistics(dir.path(), "");
    ASSERT_TRUE(r.ok) << r.message;
    const std::vector<std::string> mean = DataLines(dir.read("ANALYSIS_MEAN.ana"), "TIME");
    ASSERT_EQ(mean.size(), 1u);
    EXPECT_EQ(mean[0], "  2001.500" + StrFormat("%14s %14s ", "2", "10"));
    EXPECT_EQ(DataLines(dir.read("ANALYSIS_STDDEV.ana"), "TIME")[0], "  2001.500" + StrFormat("%14s %14s ", "1", "0"));
    EXPECT_EQ(DataLines(dir.read("ANALYSIS_RANGE.ana"), "TIME")[0],
              "  2001.500" + StrFormat("%13s,%-13s %13s,%-13s ", "1", "3", "10", "10"));
    // The header keeps the analysis layout: the first "=" line is the
    // separator, the column titles follow it.
    const std::string head = dir.read("ANALYSIS_RANGE.ana");
    EXPECT_EQ(head.rfind("case analysis\nsecond header line\n\n    (  1)  ", 0), 0u);
    EXPECT_NE(head.find("           (  3)            \n" + std::string(12 + 2 * 28, '=') + "\nTIME\tA\tB\n"),
              std::string::npos)
        << head;
}

// Blank lines are no rows, as the analysis reader takes them: a last line
// left blank by an editor (or CR LF and blanks), or one between rows, in
// one case and not the other.
TEST(CaseStatistics, BlankLinesAreNoRows)
{
    TempDir dir;
    dir.write("case1.ana", AnaCase({{2001.5, 1, 10}, {2001.6, 2, 20}}) + "\n");
    std::string second = AnaCase({{2001.5, 3, 10}, {2001.6, 4, 20}}) + " \t\r\n";
    second.insert(second.find(" 2001.6"), "\r\n");
    dir.write("case2.ana", second);
    CCaseStatistics stats;
    const CaseStatsResult r = stats.WriteCaseAnaStatistics(dir.path(), "");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(DataLines(dir.read("ANALYSIS_MEAN.ana"), "TIME"),
              (std::vector<std::string>{"  2001.500" + StrFormat("%14s %14s ", "2", "10"),
                                        "  2001.600" + StrFormat("%14s %14s ", "3", "20")}));

    // A plot case: rows across a chunk's end with a blank line at it.
    TempDir plt;
    plt.write("CASE1.PLT", PltCase(150, 1) + "\n\n");
    std::string blanks = PltCase(150, 3);
    blanks.insert(blanks.find("\n101 15 ") + 1, "\n");
    plt.write("CASE2.PLT", blanks);
    ASSERT_TRUE(stats.WriteCasePltStatistics(plt.path(), "").ok);
    const std::vector<std::string> mean = DataLines(plt.read("LAYER_MEAN.plt"), "DATA STARTS HERE");
    ASSERT_EQ(mean.size(), 150u);
    EXPECT_EQ(mean[149], StrFormat("%10s%10s%14s %14s ", "150", "15", "2", "300"));
}

TEST(CaseStatistics, PlotCasesReadInChunksAndMismatchesAreRefused)
{
    TempDir dir;
    dir.write("CASE1.PLT", PltCase(250, 1));
    dir.write("CASE2.PLT", PltCase(250, 3));
    CCaseStatistics stats;
    ASSERT_TRUE(stats.WriteCasePltStatistics(dir.path(), "").ok);
    const std::vector<std::string> mean = DataLines(dir.read("LAYER_MEAN.plt"), "DATA STARTS HERE");
    ASSERT_EQ(mean.size(), 250u);
    EXPECT_EQ(mean[249], StrFormat("%10s%10s%14s %14s ", "250", "15", "2", "500"));

    // Exactly 200 rows: two full chunks, then an empty one that writes nothing.
    TempDir even;
    even.write("CASE1.PLT", PltCase(200, 2));
    ASSERT_TRUE(stats.WriteCasePltStatistics(even.path(), "").ok);
    EXPECT_EQ(DataLines(even.read("LAYER_STDDEV.plt"), "DATA STARTS HERE").size(), 200u);

    // A case with fewer rows than the first is refused; nothing is written.
    TempDir uneven;
    uneven.write("CASE1.PLT", PltCase(5, 1));
    uneven.write("CASE2.PLT", PltCase(4, 1));
    const CaseStatsResult r = stats.WriteCasePltStatistics(uneven.path(), "");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("CASE2.PLT: 4 data rows, but CASE1.PLT has 5"), std::string::npos) << r.message;
    EXPECT_FALSE(std::filesystem::exists(uneven.file("LAYER_MEAN.plt")));

    // No case files: nothing written, nothing to say.
    TempDir none;
    const CaseStatsResult empty = stats.WriteCaseAnaStatistics(none.path(), "");
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(empty.message, "");

    // Results one folder up, as the distributed-input output step asks.
    TempDir parent;
    parent.write("out/CASE1.PLT", PltCase(3, 1));
    ASSERT_TRUE(stats.WriteCasePltStatistics(parent.file("out"), "../").ok);
    EXPECT_TRUE(std::filesystem::exists(parent.file("LAYER_RANGE.plt")));
}

// The columns are the header's column labels, whatever the lines before
// them: the workbench's own layer plot header (3-D, as the engine's
// "LAYER.PLT" starts), the 2-D form, and a 3-D form without the plot
// definitions banner. Every row's values are all read, none is left over.
TEST(CaseStatistics, PlotColumnsAreTheHeadersLabels)
{
    std::ifstream in(NIVOR_SOURCE_DIR "/data/Headers/profile.hdr");
    std::stringstream profile;
    profile << in.rdbuf();
    ASSERT_NE(profile.str().find("DATA STARTS HERE"), std::string::npos);
    struct Case {
        std::string header;
        int columns;
    } const cases[] = {
        {profile.str(), 5},
        {kPlt2dHeader, 4},
        {"NIVOR2-3D\n*****************************\n* Subplot Definitions     *\n"
         "*****************************\n    1    2\n*****************************\n"
         "*   COLUMN LABELS     *\n*****************************\nLayer\nBucket Value\nFrequency\n"
         "****************** DATA STARTS HERE *****************\n",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        TempDir dir;
        for (int k = 1; k <= 2; ++k) {
            std::string t = c.header;
            for (int r = 1; r <= 2; ++r) {
                t += StrFormat("%d %d", r, 5 * r);
                for (int col = 2; col < c.columns; ++col)
                    t += StrFormat(" %d", k == 1 ? col : col + 2);
                t += "\n";
            }
            dir.write(StrFormat("CASE%d.PLT", k), t);
        }
        CCaseStatistics stats;
        const CaseStatsResult r = stats.WriteCasePltStatistics(dir.path(), "");
        ASSERT_TRUE(r.ok) << r.message;
        std::string expected = StrFormat("%10s%10s", "2", "10");
        for (int col = 2; col < c.columns; ++col)
            expected += StrFormat("%14d ", col + 1);
        EXPECT_EQ(DataLines(dir.read("LAYER_MEAN.plt"), "DATA STARTS HERE").back(), expected);
        EXPECT_EQ(dir.read("LAYER_STDDEV.plt").rfind(c.header, 0), 0u);
    }
}

// A damaged or foreign case file: a column count its data lines do not
// hold, a line short of values or a word that is no number is refused with
// file and line, and the results of an earlier run stay as they were, with
// no temporary left beside them.
TEST(CaseStatistics, ACountTheDataLinesDoNotHoldIsRefused)
{
    const std::string huge = "case analysis\n\n    (  1)  (99999)\n=======\n 2001.5 1 10\n 2001.6 1 10\n";
    struct Case {
        const char* name;
        std::string first, second;
        const char* refusal; // the file named, ":" line ": " what
    } const cases[] = {
        {"case*.ana", huge, huge, "case1.ana:5: 3 values, but the header gives 99999 columns"},
        {"case*.ana", AnaCase({{2001.5, 1, 10}, {2001.6, 2, 20}}), AnaCase({{2001.5, 1, 10}, {2001.6, 2}}),
         "case2.ana:8: 2 values, but the header gives 3 columns"},
        {"case*.ana", AnaCase({{2001.5, 1, 10}}), "case analysis\nsecond header line\n\n    (  1)  (  2)  (  3)\n"
                                                   "=======\nTIME\tA\tB\n 2001.5 1 1O\n",
         "case2.ana:7: "},
        {"CASE*.PLT", PltCase(3, 1), PltCase(2, 1) + "3 15\n", "CASE2.PLT:23: 2 values, but the header gives 4 columns"},
        // A row wider than the labels is refused as a shorter one is: its
        // extra values would be dropped without a word.
        {"CASE*.PLT", PltCase(3, 1), PltCase(2, 1) + "3 15 1 3 7\n", "CASE2.PLT:23: 5 values, but the header gives 4 columns"},
        {"case*.ana", AnaCase({{2001.5, 1, 10}}), AnaCase({{2001.5, 1, 10, 4}}),
         "case2.ana:7: 4 values, but the header gives 3 columns"},
        // Words near the non-finite ones are still no numbers.
        {"case*.ana", AnaCase({{2001.5, 1, 10}}), AnaCase({}) + " 2001.5 1 infinit\n",
         "case2.ana:7: expected a number, found \"infinit\""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const bool ana = c.name[0] == 'c';
        dir.write(ana ? "case1.ana" : "CASE1.PLT", c.first);
        dir.write(ana ? "case2.ana" : "CASE2.PLT", c.second);
        const std::string earlier = ana ? "ANALYSIS_MEAN.ana" : "LAYER_MEAN.plt";
        dir.write(earlier, "an earlier run's\n");
        CCaseStatistics stats;
        const CaseStatsResult r =
            ana ? stats.WriteCaseAnaStatistics(dir.path(), "") : stats.WriteCasePltStatistics(dir.path(), "");
        EXPECT_FALSE(r.ok) << c.refusal;
        EXPECT_EQ(r.message.rfind(dir.file(c.refusal), 0), 0u) << r.message;
        EXPECT_EQ(dir.read(earlier), "an earlier run's\n");
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path()))
            ++entries;
        EXPECT_EQ(entries, 3u) << c.refusal << ": a result or temporary was left";
    }
}

TEST(IpnamesRetarget, MovedScenarioPointsIntoItsNewProject)
{
    const std::string list = "/p1/Old/CNTRL.DAT\r\n/p1/Old/NIVOR.DAT\r\n/p1/Meteorology/w.met\r\n"
                             "/p1/Meteorology/w.brk\r\n/p1/Old/QVINIT.DAT\r\n/p1/Old/plgen.dat\r\n"
                             "/p1/Meteorology/w.sno\r\n/p1/Analysis/Old.ana\r\n1  1  2021  31  12  2021\r\n"
                             "= file location for the *.ana file storing daily outputs\r\n";
    const std::string moved = RetargetIpnamesText(list, "/p2/S");
    EXPECT_EQ(moved, "/p2/S/CNTRL.DAT\r\n/p2/S/NIVOR.DAT\r\n/p2/Meteorology/w.met\r\n/p2/Meteorology/w.brk\r\n"
                     "/p2/S/QVINIT.DAT\r\n/p2/S/plgen.dat\r\n/p2/Meteorology/w.sno\r\n/p2/Analysis/S.ana\r\n"
                     "1  1  2021  31  12  2021\r\n= file location for the *.ana file storing daily outputs\r\n");
    EXPECT_EQ(RetargetIpnamesText(moved, "/p2/S"), moved);

    TempDir dir;
    const RetargetResult r = RewriteIpnamesForBatch(dir.file("nowhere"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Error: Ipnames.dat could not be opened!");
}

TEST(AnaTools, CsvTableAndPlotFile)
{
    EXPECT_EQ(CsvNameFor("Field1.ana"), "Field1.csv");
    EXPECT_EQ(CsvNameFor("Run.2.ana"), "Run.2.csv");
    EXPECT_EQ(PlotNameFor("Field1.ANA"), "Field1.plt");
    EXPECT_EQ(AnaFileListText({"a.ana", "b.ana"}), "a.ana\r\nb.ana\r\n");

    const std::string ana = "h\n====\nTIME  A  B\n  1992.001  0.5 7\n\n1992.002 0.25 8\n";
    std::string csv, error;
    ASSERT_TRUE(AnaToCsvText(ana, "f.ana", csv, error)) << error;
    std::vector<std::string> lines;
    for (std::size_t s = 0; s < csv.size();) {
        const std::size_t nl = csv.find('\n', s);
        lines.push_back(csv.substr(s, nl - s));
        s = nl + 1;
    }
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].rfind("TIME (YEAR.DAY),\tSTORED SOIL WATER (CM),\t", 0), 0u);
    EXPECT_EQ(lines[2].rfind("1992.001,\t,0.5\t,7\t\t", 0), 0u);
    EXPECT_EQ(lines[3].rfind(",\t\t", 0), 0u);
    EXPECT_FALSE(AnaToCsvText("no separator\n1 2 3\n", "f.ana", csv, error));
    EXPECT_EQ(error, "f.ana:2: no \"====\" line before the data");

    std::vector<std::vector<float>> rows;
    ASSERT_TRUE(ReadAnaRows(ana, "f.ana", {1, 2}, rows, error)) << error;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[1].empty());
    EXPECT_FALSE(ReadAnaRows(ana, "f.ana", {1, 11}, rows, error));
    EXPECT_EQ(error, "f.ana:4: the line holds 3 numbers, too few for column 11");

    const std::string plot = AnaPlotFileText({{1992.001f, 0.5f, 7.0f}, {}, {1992.002f, 0.25f, 8.0f}}, {1, 11});
    EXPECT_NE(plot.find("Dates\nSTORED SOIL WATER (CM)\nRUNOFF (CM/DAY)\n****************** DATA STARTS HERE"),
              std::string::npos);
    EXPECT_NE(plot.find("  3 1\n"), std::string::npos);
    EXPECT_NE(plot.find("0  2\n1 2 \n"), std::string::npos);
    EXPECT_NE(plot.find("*****\n1992\n\t1\t0.5\t7\t\n\t2\t\n\t3\t0.25\t8\t\n"), std::string::npos) << plot;
}

// What an engine may write where its model fails: "nan", "inf" and
// "infinity" in any case and with signs are values. A cell that meets a
// NaN is NaN in the range, mean and deviation; one that meets an infinity
// has an infinite range end and mean and a NaN deviation; the others are
// as before, and the result names the files that held them. A header line
// of blanks is a header line, not the empty line that ends the header.
TEST(CaseStatistics, NanAndInfinityAreCarriedAndTheirFilesNamed)
{
    TempDir dir;
    const std::string head = "case analysis\n   \nthird header line\n\n    (  1)  (  2)  (  3)\n=======\nTIME\tA\tB\n";
    dir.write("case1.ana", head + " 2001.5 NaN 10\n 2001.6 1 -INF\n 2001.7 1 2\n");
    dir.write("case2.ana", head + " 2001.5 3 +Infinity\n 2001.6 nan(0x7) 4\n 2001.7 3 4\n");
    dir.write("case3.ana", head + " 2001.5 2 10\n 2001.6 2 4\n 2001.7 2 6\n");
    CCaseStatistics stats;
    const CaseStatsResult r = stats.WriteCaseAnaStatistics(dir.path(), "");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.nonFinite, (std::vector<std::string>{dir.file("case1.ana"), dir.file("case2.ana")}));
    EXPECT_EQ(DataLines(dir.read("ANALYSIS_MEAN.ana"), "TIME"),
              (std::vector<std::string>{"  2001.500" + StrFormat("%14s %14s ", "nan", "inf"),
                                        "  2001.600" + StrFormat("%14s %14s ", "nan", "-inf"),
                                        "  2001.700" + StrFormat("%14s %14s ", "2", "4")}));
    EXPECT_EQ(DataLines(dir.read("ANALYSIS_STDDEV.ana"), "TIME")[0], "  2001.500" + StrFormat("%14s %14s ", "nan", "nan"));
    EXPECT_EQ(DataLines(dir.read("ANALYSIS_RANGE.ana"), "TIME"),
              (std::vector<std::string>{"  2001.500" + StrFormat("%13s,%-13s %13s,%-13s ", "nan", "nan", "10", "inf"),
                                        "  2001.600" + StrFormat("%13s,%-13s %13s,%-13s ", "nan", "nan", "-inf", "4"),
                                        "  2001.700" + StrFormat("%13s,%-13s %13s,%-13s ", "1", "3", "2", "6")}));
    // The header is kept whole, its line of blanks too.
    EXPECT_EQ(dir.read("ANALYSIS_MEAN.ana").rfind("case analysis\n   \nthird header line\n\n    (  1)  ", 0), 0u);

    // Without them no file is named.
    TempDir plain;
    plain.write("CASE1.PLT", PltCase(3, 1));
    plain.write("CASE2.PLT", PltCase(3, 2));
    const CaseStatsResult p = stats.WriteCasePltStatistics(plain.path(), "");
    ASSERT_TRUE(p.ok) << p.message;
    EXPECT_TRUE(p.nonFinite.empty());
}
