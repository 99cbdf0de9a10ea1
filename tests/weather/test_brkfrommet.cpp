// Breakpoint files from the rain of a weather file: the daily storm's depth
// and length, the hourly storms' runs of wet hours, the refusals, and the
// dialog's work file, smoothing and save.

#include "weather/brkcreatedlg.h"
#include "weather/brkfrommet.h"
#include "weather/brknormalize.h"

#include "scripted_prompter.h"
#include "tempdir.h"

#include "platform/controls_lists.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs the conversion of weather-file rain into storms, first through the daily and hourly
// functions on text built here, then through the dialog on files in a temporary folder. DailyLine
// and HourlyDay supply data lines to follow this six-line head. The function tests fix depths,
// times and error places. The dialog tests follow the path from the source file through a work
// file to the name the user chooses, and check what is left behind when a step is refused or
// cancelled.
const char* kHead = "=====\r\n= a weather file\r\n=====\r\n    2001 1 1    2001 12 31   0\r\n= data\r\n=====\r\n";

// Ten values, with the day first, the year second and the rain last. The rain is passed as text so
// that a test can also put a word there.
std::string DailyLine(int day, const char* rain)
{
    return "   " + std::to_string(day) + "   2001   1   10   100   10   0   50   5    " + rain + "\r\n";
}

TEST(BrkFromDailyMet, StormDepthAndLength)
{
    const struct {
        float rain;
        int duration;
        float min, max;
        int endMinute;
    } cases[] = {
        {25.4f, 120, 0.1f, 10.0f, 120},  // 1.27 cm/h: as long as asked
        {254.0f, 120, 0.1f, 10.0f, 152}, // 12.7 cm/h: stretched to 10 cm/h, 152.4 cut
        {0.5f, 120, 0.1f, 10.0f, 30},    // 0.025 cm/h: squeezed to 0.1 cm/h
        {140.0f, 90, 0.1f, 10.0f, 90},   // 9.33 cm/h
    };
    for (const auto& c : cases) {
        const BrkPointStorms s = DailyRainStorm(2001, 45, c.rain, c.duration, c.min, c.max);
        // Exact comparison works here: the depth is computed by the same float division, and the
        // end is a whole minute.
        EXPECT_EQ(s.pairs, (std::vector<float>{0, 0, c.rain / 25.4f, static_cast<float>(c.endMinute)})) << c.rain;
        EXPECT_EQ(s.breakpointCount, 2);
        EXPECT_EQ(s.midnightFlag, 0);
    }
    const std::string text = FormatBrkStorm(BrkLayout::FromDaily, DailyRainStorm(2001, 45, 25.4f, 120, 0.1f, 10.0f));
    EXPECT_EQ(text, "     2001       45        2        0     1.000\r\n    0.000        0     1.000       120\r\n");
}

// Day 1 shows that 0.03 mm still counts as dry, and day 2 that 0.031 mm is wet. Day 3 has nine
// values and is passed over without an error. The line of blanks and a tab ends the data, so the
// 40 mm of day 5 are not read.
TEST(BrkFromDailyMet, WetDaysOnlyUpToTheFirstBlankLine)
{
    const std::string text = std::string(kHead) + DailyLine(1, "0.03") + DailyLine(2, "0.031") +
                             "   3   2001   1   10   100   10   0   50   5\r\n" + // no rain value
                             DailyLine(4, "12") + "  \t\r\n" + DailyLine(5, "40");
    const BrkFromMetResult r = DailyMetRainStorms(text, "Farm.met", 120, 0.1f, 10.0f);
    ASSERT_EQ(r.status, BrkFromMetStatus::Done);
    ASSERT_EQ(r.storms.size(), 2u);
    EXPECT_EQ(r.storms[0].day, 2);
    EXPECT_EQ(r.storms[1].day, 4);
    EXPECT_EQ(r.storms[1].year, 2001);

    const BrkFromMetResult bad =
        DailyMetRainStorms(std::string(kHead) + DailyLine(1, "2") + DailyLine(2, "lots"), "Farm.met", 120, 0.1f, 10.0f);
    EXPECT_EQ(bad.status, BrkFromMetStatus::Malformed);
    EXPECT_EQ(bad.error.rfind("Farm.met:8: value 10: ", 0), 0u) << bad.error;
}

// Positions 1 to 24 of one day with the given rain.
std::string HourlyDay(int day, const std::vector<float>& rain, int firstHour = 0, int rows = 24)
{
    std::string text;
    // Hours are not wrapped at midnight: firstHour 5 with 19 rows gives 5 to 23. A caller that
    // wants real hours must keep firstHour + rows at 24 or less.
    for (int p = 0; p < rows; ++p) {
        char buf[128];
        // %g writes six significant digits, so 0.02f goes into the text as 0.02 without the
        // float's tail.
        std::snprintf(buf, sizeof buf, "   %d   2004   %d   5   2   300   0   60   100   %g\r\n", day,
                      firstHour + p, p < static_cast<int>(rain.size()) ? static_cast<double>(rain[p]) : 0.0);
        text += buf;
    }
    return text;
}

// Unlike in the grid, a trace hour between wet hours does not end the storm here. It gets its own
// breakpoint and adds to the running depth, but not to the total: 5, 0.02 and 3 mm end at
// 8.02/25.4 while the total is 8/25.4. A trace followed by a dry hour is dropped, and the storm
// ends at minute 60.
TEST(BrkFromHourlyMet, RunsOfWetHours)
{
    const float in = 25.4f;
    const struct {
        const char* name;
        std::vector<float> rain;
        std::vector<std::vector<float>> pairs;
        std::vector<float> totals;
    } cases[] = {
        {"a trace keeps the storm", {5, 0.02f, 3, 0}, {{0, 0, 5 / in, 60, 5.02f / in, 120, 8.02f / in, 180}}, {8 / in}},
        {"a trace then dry", {5, 0.02f, 0}, {{0, 0, 5 / in, 60}}, {5 / in}},
        {"last hour only", std::vector<float>(23, 0.0f), {}, {}},
        {"two storms", {2, 3, 0, 4}, {{0, 0, 2 / in, 60, 5 / in, 120}, {0, 180, 4 / in, 240}}, {5 / in, 4 / in}},
    };
    for (const auto& c : cases) {
        std::vector<float> rain = c.rain;
        std::vector<std::vector<float>> pairs = c.pairs;
        std::vector<float> totals = c.totals;
        // The table holds only the 23 dry hours of this case; its wet 24th hour and the expected
        // results are filled in here. Hour 23 runs from minute 1380 to 1440, so the storm has to
        // be closed by the end of the day, with no dry hour after it.
        if (std::string(c.name) == "last hour only") {
            rain.push_back(7);
            pairs = {{0, 1380, 7 / in, 1440}};
            totals = {7 / in};
        }
        const BrkFromMetResult r = HourlyMetRainStorms(std::string(kHead) + HourlyDay(60, rain), "Farm.hmt");
        ASSERT_EQ(r.status, BrkFromMetStatus::Done) << c.name;
        // Stops the test on a wrong number of storms, because the loop below indexes both lists
        // together.
        ASSERT_EQ(r.storms.size(), pairs.size()) << c.name;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const BrkPointStorms& s = r.storms[i];
            ASSERT_EQ(s.pairs.size(), pairs[i].size()) << c.name;
            for (std::size_t k = 0; k < pairs[i].size(); ++k)
                EXPECT_FLOAT_EQ(s.pairs[k], pairs[i][k]) << c.name << " storm " << i << " value " << k;
            EXPECT_FLOAT_EQ(s.totalDepth, totals[i]) << c.name;
            EXPECT_EQ(s.breakpointCount, static_cast<int>(pairs[i].size() / 2)) << c.name;
            EXPECT_EQ(s.day, 60);
            EXPECT_EQ(s.year, 2004);
            EXPECT_EQ(s.midnightFlag, 0);
        }
    }
    // One line per storm, as the hourly creator writes it.
    const BrkFromMetResult r = HourlyMetRainStorms(std::string(kHead) + HourlyDay(60, {2, 3, 0, 4}), "Farm.hmt");
    EXPECT_EQ(FormatBrkStorm(BrkLayout::FromHourly, r.storms[0]),
              "     2004       60        3        0       0.197\r\n"
              "        0        0      0.0787       60       0.197      120\r\n");
}

// Days are taken 24 rows at a time, and the day reported is the one that falls short, not the one
// whose rows were run into. Storms of the complete days before it stay in the result.
TEST(BrkFromHourlyMet, IncompleteDaysStopTheConversion)
{
    // Starting at hour 5, the 20th row is the next day's hour 0.
    std::string text = std::string(kHead) + HourlyDay(60, {1}) + HourlyDay(61, {}, 5, 19) + HourlyDay(62, {}, 0, 5);
    BrkFromMetResult r = HourlyMetRainStorms(text, "Farm.hmt");
    EXPECT_EQ(r.status, BrkFromMetStatus::IncompleteDay);
    EXPECT_EQ(r.badDay, 61);
    EXPECT_EQ(r.badYear, 2004);
    EXPECT_EQ(r.storms.size(), 1u); // the complete day before it

    // Here the text simply ends one row early, with no following day to run into.
    r = HourlyMetRainStorms(std::string(kHead) + HourlyDay(60, {}, 0, 23), "Farm.hmt");
    EXPECT_EQ(r.status, BrkFromMetStatus::IncompleteDay);
    EXPECT_EQ(r.badDay, 60);

    r = HourlyMetRainStorms(std::string(kHead) + "   60   2004\r\n", "Farm.hmt");
    EXPECT_EQ(r.status, BrkFromMetStatus::Malformed);
    EXPECT_EQ(r.error, "Farm.hmt:7: a data line needs the day, the year and the hour");
}

class BrkCreateDialogTest : public ::testing::Test {
protected:
    TempDir m_met;
};

// The second weather file makes the list hold two names, so Farm.met has to be selected by the
// name passed in. The last constructor argument picks the source: 0 for daily, 1 for hourly.
TEST_F(BrkCreateDialogTest, DailySourceIsConvertedAndSavedUnderTheChosenName)
{
    m_met.write("Farm.met", std::string(kHead) + DailyLine(1, "25.4") + DailyLine(2, "0"));
    m_met.write("Other.met", std::string(kHead) + DailyLine(1, "1"));
    CBrkCreatefrommetrain dlg(m_met.path(), true, "Farm", 0);
    ASSERT_TRUE(dlg.InitForTest());
    auto* combo = dlg.GetDlgItemAs<CComboBox>(CBrkCreatefrommetrain::IDC_MET_FILE);
    EXPECT_EQ(combo->GetCount(), 2);
    EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), "Farm.met");

    ScriptedPrompter script;
    script.expectFiles({m_met.file("Farm.BRK")});
    script.expectMessage(IDOK, "The breakpoint file has been saved:\n" + m_met.file("Farm.BRK"));
    dlg.OnOK();
    EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(script.fileRequests().at(0).initialName, m_met.file("Farm.BRK"));
    EXPECT_EQ(script.fileRequests().at(0).filter, "NIVOR2 Breakpoint Rainfall Files (*.BRK)|*.BRK||");
    const std::string saved = m_met.read("Farm.BRK");
    EXPECT_NE(saved.find("=           User created breakpoint rainfall file from daily met file\r\n"),
              std::string::npos);
    // 25.4 mm is one inch, and the 120 minutes are the dialog's own default. Matching the very end
    // of the file also shows that the dry second day added no storm.
    EXPECT_TRUE(saved.ends_with("\r\n1\r\n     2001        1        2        0     1.000\r\n"
                                "    0.000        0     1.000       120\r\n"));
    // The work file never was in the user's folder.
    EXPECT_EQ(nivor::FindFilesToList(m_met.path(), "*", nivor::FindKind::Files),
              (std::vector<std::string>{"Farm.BRK", "Farm.met", "Other.met"}));
    EXPECT_EQ(dlg.GetResult(), IDOK);
}

TEST_F(BrkCreateDialogTest, HourlySourceIsSmoothedInAWorkFolderOfItsOwnAndACancelledSaveStaysOpen)
{
    m_met.write("Farm.hmt", std::string(kHead) + HourlyDay(60, {5, 0.02f, 3, 0}));
    // Declared outside the block because the folder is looked for again once the dialog has been
    // destroyed.
    std::string workDir;
    {
        CBrkCreatefrommetrain dlg(m_met.path(), true, "Farm", 1);
        ASSERT_TRUE(dlg.InitForTest());
        EXPECT_EQ(dlg.m_bHourlySource, 1);
        EXPECT_TRUE(dlg.IsDlgButtonChecked(CBrkCreatefrommetrain::IDC_HOURLY_SOURCE));

        ScriptedPrompter script;
        script.expectMessage(IDOK, "Smoothing abnormal data.");
        script.expectFiles({}); // cancelled: nothing said, the dialog waits
        dlg.OnOK();
        EXPECT_EQ(script.messages().size(), 1u);
        EXPECT_FALSE(dlg.IsEnded());
        ASSERT_EQ(dlg.m_vecStorms.size(), 1u);
        // The reference file is built from the storms the dialog still holds after the cancelled
        // save. It goes into the user's folder, which is why the listing below contains it.
        BrkPointNormalize normalizer(0.1f, 10.0f);
        normalizer.NormalizeBrkFile(m_met.file("expected.brk"), dlg.m_vecStorms);
        workDir = nivor::PathFolder(dlg.WorkFilePath());
        EXPECT_NE(workDir, m_met.path());
        std::string work;
        ASSERT_TRUE(nivor::ReadFileBytes(dlg.WorkFilePath(), work).ok);
        EXPECT_EQ(work, m_met.read("expected.brk"));
        EXPECT_EQ(nivor::FindFilesToList(m_met.path(), "*", nivor::FindKind::Files),
                  (std::vector<std::string>{"expected.brk", "Farm.hmt"}));
    }
    EXPECT_FALSE(nivor::PathExists(workDir)); // it goes with the dialog
}

// Storms would be stretched to the minimum, past the maximum the user
// stated: refused at the field, before any file is read or written.
TEST_F(BrkCreateDialogTest, IntensitiesAreRefusedWhereTyped)
{
    m_met.write("Farm.met", std::string(kHead) + DailyLine(1, "25.4"));
    const struct {
        const char *min, *max;
        const char* message;
    } cases[] = {
        {"20", "10", "The Minimum Intensity (cm/hr) must not be above the Maximum Intensity (cm/hr)."},
        {"0.1", "0", "The Maximum Intensity (cm/hr) must be greater than 0."},
        {"0.1", "abc", "Please enter a number."},
        {"-1", "10", "Please enter a number between"},
    };
    // A fresh dialog for each case, so that no typed limit carries over into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        CBrkCreatefrommetrain dlg(m_met.path(), true, "Farm", 0);
        ASSERT_TRUE(dlg.InitForTest());
        dlg.SetDlgItemText(CBrkCreatefrommetrain::IDC_MIN_INTENSITY, c.min);
        dlg.SetDlgItemText(CBrkCreatefrommetrain::IDC_MAX_INTENSITY, c.max);
        ScriptedPrompter script;
        script.expectMessage(IDOK, c.message);
        dlg.OnOK();
        EXPECT_FALSE(dlg.IsEnded());
        // An empty path shows that the refusal came before a work file was made, and the next line
        // that the typed text was left as it was.
        EXPECT_EQ(dlg.WorkFilePath(), ""); // nothing converted
        EXPECT_EQ(dlg.GetDlgItemText(CBrkCreatefrommetrain::IDC_MIN_INTENSITY), c.min);
    }
    // Equal bounds are a fixed intensity: taken.
    CBrkCreatefrommetrain dlg(m_met.path(), true, "Farm", 0);
    ASSERT_TRUE(dlg.InitForTest());
    // One inch over the default 120 minutes would be 1.27 cm/h, below 5. The storm is shortened to
    // 2.54 / 5 = 0.508 h, or 30.48 minutes, and written as 30.
    dlg.SetDlgItemText(CBrkCreatefrommetrain::IDC_MIN_INTENSITY, "5");
    dlg.SetDlgItemText(CBrkCreatefrommetrain::IDC_MAX_INTENSITY, "5");
    ScriptedPrompter script;
    script.expectFiles({m_met.file("Farm.BRK")});
    script.expectMessage(IDOK, "The breakpoint file has been saved");
    dlg.OnOK();
    EXPECT_TRUE(m_met.read("Farm.BRK").ends_with("    0.000        0     1.000        30\r\n")); // 5 cm/hr
}

// None of the three dialogs has a file answer scripted, as each must stop before the chooser. The
// first fails on a day of 20 hours, the second on a source that has disappeared, the third on an
// empty list.
TEST_F(BrkCreateDialogTest, ProblemsAreReportedAndTheChosenFileIsLeftAlone)
{
    m_met.write("Gaps.hmt", std::string(kHead) + HourlyDay(60, {}, 0, 20));
    m_met.write("Farm.BRK", "the user's file");
    {
        CBrkCreatefrommetrain dlg(m_met.path(), true, "Gaps", 1);
        ASSERT_TRUE(dlg.InitForTest());
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Error in hourly data of Gaps.hmt:\nDate 60  2004\nContains bad data (missing "
                                   "hours).\nNo breakpoint file has been made.\nGive that day all its 24 hours");
        dlg.OnOK();
        EXPECT_FALSE(dlg.IsEnded());
    }
    {
        // The chosen source went away before Create: the message names it and why.
        CBrkCreatefrommetrain dlg(m_met.path(), true, "Gaps", 1);
        ASSERT_TRUE(dlg.InitForTest());
        // Deleted only after the dialog has been set up, so that the name is still selected when
        // the conversion tries to read it.
        EXPECT_TRUE(nivor::DeleteOneFile(m_met.file("Gaps.hmt")).ok);
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Could not read the weather file " + m_met.file("Gaps.hmt") + ": ");
        dlg.OnOK();
        EXPECT_NE(script.messages().at(0).text.find("No breakpoint file has been made."), std::string::npos);
        EXPECT_FALSE(dlg.IsEnded());
        EXPECT_EQ(dlg.WorkFilePath(), "");
    }
    {
        // Nothing to choose from.
        ScriptedPrompter script;
        // The prompter is created before the dialog here, so that a message raised while the
        // dialog opens is answered too. With no source argument given, the dialog looks for daily
        // files, and by now the folder has no weather file of either kind.
        script.expectMessage(IDOK, "No daily meteorology files (*.met) were found in default Meteorology directory");
        script.expectMessage(IDOK, "Please select the meteorology file");
        CBrkCreatefrommetrain dlg(m_met.path());
        ASSERT_TRUE(dlg.InitForTest());
        dlg.OnOK();
        EXPECT_FALSE(dlg.IsEnded());
    }
    EXPECT_EQ(m_met.read("Farm.BRK"), "the user's file");
}

} // namespace
