/*
 * Writes plot columns to disk and reads them back, checking the raw bytes in between. Number
 * columns are bare blocks of 4-byte floats and text columns are tab-ended strings; neither stores
 * a row count, so the reader is told how many to expect.
 */
#include "runs/plotcolumnfile.h"

#include "tempdir.h"

#include <gtest/gtest.h>

TEST(PlotColumnFile, FloatsRoundTripAsLittleEndianBlock)
{
    TempDir dir;
    const std::vector<float> values = {1.0f, -999999.0f, 0.1f, 3.5e10f};
    ASSERT_TRUE(WritePlotColumnFloats(dir.file("PlotData1.pbn"), values).ok);
    const std::string bytes = dir.read("PlotData1.pbn");
    ASSERT_EQ(bytes.size(), 16u);
    // The length 4 is needed: without it the string would end at the first zero byte and be empty.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\x00\x80\x3f", 4)); // 1.0f, low byte first
    std::vector<float> back;
    ASSERT_TRUE(ReadPlotColumnFloats(dir.file("PlotData1.pbn"), 4, 0.0f, back).ok);
    EXPECT_EQ(back, values);
    // A shorter file leaves the rest at the fill value; a longer request is not an error.
    ASSERT_TRUE(ReadPlotColumnFloats(dir.file("PlotData1.pbn"), 6, -1.0f, back).ok);
    EXPECT_EQ(back[3], 3.5e10f);
    EXPECT_EQ(back[5], -1.0f);
}

TEST(PlotColumnFile, TextsRoundTripTabEnded)
{
    TempDir dir;
    ASSERT_TRUE(WritePlotColumnTexts(dir.file("PlotData0.pbn"), {"5-25-1992", "", "5-27-1992"}).ok);
    EXPECT_EQ(dir.read("PlotData0.pbn"), "5-25-1992\t\t5-27-1992\t");
    std::vector<std::string> back;
    // A count of -1 reads all the texts; a count of 2, below, stops after two.
    ASSERT_TRUE(ReadPlotColumnTexts(dir.file("PlotData0.pbn"), -1, back).ok);
    EXPECT_EQ(back, (std::vector<std::string>{"5-25-1992", "", "5-27-1992"}));
    ASSERT_TRUE(ReadPlotColumnTexts(dir.file("PlotData0.pbn"), 2, back).ok);
    EXPECT_EQ(back.size(), 2u);
}

TEST(PlotColumnFile, MissingFileIsReported)
{
    TempDir dir;
    std::vector<float> v;
    const nivor::FileResult r = ReadPlotColumnFloats(dir.file("none.pbn"), 3, 0.0f, v);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("none.pbn"), std::string::npos);
}
