/*
 * Follows a plot file from CPlotFileDisplay to the point where a chart window would open. Display
 * converts the file into column files in the given folder, fills one PlotRequest for each sub-plot
 * and passes it to the chart window opener; it returns the number of charts opened, or 0 after
 * showing a message box. RecordingOpener takes the opener's place for the length of a test and
 * ScriptedPrompter answers the boxes, so both must exist before Display is called.
 */
#include "runs/plotfiledisplay.h"
#include "runs/plotrequest.h"

#include "scripted_prompter.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
struct Opened {
    std::string windowTitle;
    PlotRequest request;
};

// Records every chart window the display opens, as the chart window reads the request.
class RecordingOpener {
public:
    RecordingOpener()
    {
        // Setting an opener returns the one before it, which is kept for the destructor.
        m_previous = SetChartWindowOpener([this](QWidget*, PlotRequest request) {
            // The title has to be worked out before the request is moved away. The braces
            // guarantee this, since their parts are evaluated from left to right; ordinary call
            // arguments would not.
            opened.push_back({ChartWindowTitle(request.info), std::move(request)});
        });
    }
    // The installed function holds a pointer to this object, so it must be taken out before the
    // object is gone.
    ~RecordingOpener() { SetChartWindowOpener(m_previous); }
    std::vector<Opened> opened;

private:
    ChartWindowOpener m_previous;
};

// By default copy_file throws if the target exists, so a fixture can be copied into a folder under
// its own name only once.
std::string copyFixture(const TempDir& dir, const std::string& name)
{
    const std::string to = dir.file(name);
    std::filesystem::copy_file(TestDataPath("runs/" + name), to);
    return to;
}
} // namespace

TEST(CPlotFileDisplay, TwoDFileFillsOneRequestPerSubPlot)
{
    TempDir dir;
    RecordingOpener rec;
    CPlotFileDisplay display(nullptr, dir.path(), "Field A");
    EXPECT_EQ(display.Display(copyFixture(dir, "water.plt"), "", true), 1);
    ASSERT_EQ(rec.opened.size(), 1u);
    const PlotRequest& r = rec.opened[0].request;
    // Every column file is named with its folder, whatever the current folder is.
    EXPECT_EQ(r.files, (std::vector<std::string>{dir.file("PlotData0.pbn"), dir.file("PlotData1.pbn"),
                                                 dir.file("PlotData2.pbn")}));
    EXPECT_EQ(r.columns, (std::vector<std::string>{"Day", "Water", "Nitrate"}));
    EXPECT_EQ(r.info.is3D, 0);
    EXPECT_EQ(r.info.plotType, 1);
    // In a request dataColumn carries the number of rows, 3 here, whereas in the converter's
    // sub-plot record it is a column index.
    EXPECT_EQ(r.info.dataColumn, 3); // rows
    EXPECT_EQ(r.info.seriesCount[0], 2);
    EXPECT_EQ(r.info.seriesColumns[0][0], 0); // the request carries counts only
    EXPECT_EQ(r.info.startValue, 1992);
    EXPECT_EQ(r.info.calendarAxis, 1);
    EXPECT_STREQ(r.info.caption, r.info.yLabel);
    EXPECT_EQ(rec.opened[0].windowTitle, "Soil water and nitrate in the ");
    EXPECT_EQ(r.subtitleName, "Field A");
    EXPECT_TRUE(std::filesystem::exists(dir.file("PlotData2.pbn")));
}

TEST(CPlotFileDisplay, ThreeDFileOpensAChartPerSubPlot)
{
    TempDir dir;
    RecordingOpener rec;
    CPlotFileDisplay display(nullptr, dir.path(), "Field A");
    EXPECT_EQ(display.Display(copyFixture(dir, "layers3d.plt"), "Ignored for type 1", false), 2);
    ASSERT_EQ(rec.opened.size(), 2u);
    const PlotRequest& second = rec.opened[1].request;
    EXPECT_EQ(second.info.is3D, 1);
    EXPECT_EQ(second.info.dataColumn, 6);
    // The second sub-plot takes the two shared columns and its own values from column 3; PlotData2
    // is left out because it belongs to the first sub-plot.
    EXPECT_EQ(second.files, (std::vector<std::string>{dir.file("PlotData0.pbn"), dir.file("PlotData1.pbn"),
                                                      dir.file("PlotData3.pbn")}));
    EXPECT_EQ(second.columns, (std::vector<std::string>{"Soil nitrate (kg/ha)"}));
    EXPECT_STREQ(second.info.title, "NIVOR2 PLOT");
    // A "NIVOR2 PLOT" title gives way to the caption in the window title.
    EXPECT_EQ(rec.opened[1].windowTitle, "Soil nitrate (kg/ha)");
}

TEST(CPlotFileDisplay, ThreeDTypeTwoTakesTheDisplayTitle)
{
    TempDir dir;
    RecordingOpener rec;
    dir.write("t2.plt", "NIVOR2-3D\n1 2\nCrop\nMonth\nYield\n***\nmaize Jan 1\nmaize Feb 2\n");
    CPlotFileDisplay display(nullptr, dir.path(), "Field A");
    EXPECT_EQ(display.Display(dir.file("t2.plt"), "Yield by crop", false), 1);
    ASSERT_EQ(rec.opened.size(), 1u);
    EXPECT_STREQ(rec.opened[0].request.info.title, "Yield by crop");
    EXPECT_EQ(rec.opened[0].windowTitle, "Yield by crop");
}

TEST(CPlotFileDisplay, RefusalsShowABoxAndOpenNothing)
{
    TempDir dir;
    RecordingOpener rec;
    ScriptedPrompter script;
    script.expectMessage(IDOK, "This is not a NIVOR2-2D formatted plot file\n Can not process");
    script.expectMessage(IDOK, "bad.plt:5: 30 columns");
    CPlotFileDisplay display(nullptr, dir.path(), "Field A");
    EXPECT_EQ(display.Display(dir.file("missing.plt"), "", true), 0);
    dir.write("bad.plt", "NIVOR2-2D\n*\n*\n*\n30 1\n");
    EXPECT_EQ(display.Display(dir.file("bad.plt"), "", true), 0);
    EXPECT_TRUE(rec.opened.empty());
    ASSERT_EQ(script.messages().size(), 2u);
    EXPECT_EQ(script.messages()[0].caption, "NIVOR2");
    EXPECT_EQ(script.messages()[0].text, "This is not a NIVOR2-2D formatted plot file\n Can not process");
}

TEST(QVSubPlotInfo, TextsNeverOverrunTheirField)
{
    QVSubPlotInfo info;
    SetPlotText(info.title, std::string(150, 'T'));
    EXPECT_EQ(std::string(info.title).size(), 99u);
    // The field still holds 99 characters from the call before, so the shorter text must bring its
    // own end mark or old letters would show after it.
    SetPlotText(info.title, "Short title", 30);
    EXPECT_STREQ(info.title, "Short title");
    SetPlotText(info.xLabel, std::string(50, 'X'), 40);
    EXPECT_EQ(std::string(info.xLabel).size(), 40u);
    // A negative limit is treated as 0 and leaves an empty text.
    SetPlotText(info.yLabel, "Y", -5);
    EXPECT_STREQ(info.yLabel, "");
}
