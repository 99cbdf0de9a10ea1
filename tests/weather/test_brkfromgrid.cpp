// Breakpoint files from a grid of measured hourly rain: the day-by-day
// check with its marks, the storms of runs of wet hours, and the dialog's
// save, smoothing and refusals.

#include "weather/brkfromgrid.h"
#include "weather/brkhourlydlg.h"
#include "weather/brknormalize.h"
#include "weather/metgridrows.h"

#include "metgridfakes.h"
#include "scripted_prompter.h"
#include "tempdir.h"

#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/fileops.h"

#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Feeds made-up hourly rain to the grid's check, to the storm builder and to the breakpoint
// dialog, and compares marks, messages, storms and files with worked values. RainRows makes the
// cells for the first two. For the dialog, Paste makes the same kind of rows as clipboard text,
// because that test goes through the real grid. Scripted answers take the place of message boxes
// and file choosers. Days count from 1 March 2004, which is day 61 because 2004 is a leap year.
const int kMarch1st2004 = JulianDayNumber(1, 3, 2004);

// Date and hour both come from the row's position: row 25 (i = 25) gets 2 March and firstHour + 1.
// With firstHour 1 the hour 24 therefore keeps the date of the day it closes. Rows past the end of
// the rain list are dry.
Cells RainRows(int rows, int firstHour = 0, const std::vector<const char*>& rain = {})
{
    Cells c;
    for (int i = 0; i < rows; ++i)
        c.rows.push_back({MetDateCellFromJulianDay(kMarch1st2004 + i / 24), std::to_string(firstHour + i % 24),
                          i < static_cast<int>(rain.size()) ? rain[i] : "0"});
    return c;
}

// Messages and red marks count rows from 1, while c.rows counts from 0, so an edit of rows[3] is
// reported as row 4. In the marks, column 1 is the date, 2 the hour and 3 the rain. In the 30-row
// case the marks at 31 and 48 are the two ends of the missing stretch.
TEST(HourlyRainGridCheck, DaysOf24Rows)
{
    const struct {
        const char* name;
        int rows;
        std::function<void(Cells&)> edit;
        const char* message; // "" = passes
        std::vector<std::pair<int, int>> red; // (row, col)
    } cases[] = {
        {"hours 0 to 23", 24, [](Cells&) {}, "", {}},
        {"hours 1 to 24", 24,
         [](Cells& c) {
             for (int i = 0; i < 24; ++i)
                 c.rows[i][1] = std::to_string(i + 1);
         },
         "", {}},
        {"second day two days on", 48,
         [](Cells& c) {
             for (int i = 24; i < 48; ++i)
                 c.rows[i][0] = MetDateCellFromJulianDay(kMarch1st2004 + 2);
         },
         "Dates are not sequential in Row: 25 (Row Date is more than 1 day from previous)", {{24, 1}, {25, 1}}},
        {"30 rows", 30, [](Cells&) {}, "Incomplete hourly data in Row: 47\n(Dates out of order/Hours are not sequential)",
         {{30, 1}, {31, 1}, {47, 1}, {48, 1}}},
        {"first hour 2", 24, [](Cells& c) { c.rows[0][1] = "2"; },
         "Row 1: hour 2 does not begin a day.\nThe rows go in whole days of 24", {{1, 1}}},
        {"rain 5000", 24, [](Cells& c) { c.rows[3][2] = "5000"; }, "", {}},
        {"rain above 5000", 24, [](Cells& c) { c.rows[3][2] = "5000.01"; },
         "Hourly Rain (5000.009766) out of bounds (0...5000 mm)\nRow: 4", {{4, 3}}},
        {"hour 25", 24, [](Cells& c) { c.rows[5][1] = "25"; }, "Time in Hours (25) out of bounds (0...24)\nRow: 6",
         {{6, 2}}},
    };
    for (const auto& c : cases) {
        Cells cells = RainRows(c.rows);
        c.edit(cells);
        PaintLog grid;
        std::vector<std::string> shown;
        const MetGridCheckResult r =
            CheckHourlyRainGrid(cells, c.rows, grid, [&](const std::string& t) { shown.push_back(t); });
        EXPECT_EQ(r.ok, std::string(c.message).empty()) << c.name;
        // An empty message is found in any text, so for the passing cases this line proves
        // nothing; the checks of r.ok and of the last text shown do that work.
        EXPECT_NE(r.firstMessage.find(c.message), std::string::npos) << c.name << ": " << r.firstMessage;
        EXPECT_EQ(shown.back(), r.ok ? "Data Successfully Validated" : r.firstMessage) << c.name;
        // Looks only for the marks listed; additional red cells would not fail a case.
        for (const auto& [row, col] : c.red)
            EXPECT_EQ(grid.RedColumns(row).count(col), 1u) << c.name << " row " << row << " col " << col;
    }
}

std::string StormsText(const Cells& cells, int rows)
{
    return BuildBrkText({}, BrkLayout::FromGrid, HourlyRainGridStorms(cells, rows));
}

// Depths are running totals in inches and times are minutes from midnight. Rain of 2 and 3 mm in
// the first two hours gives 2/25.4 at 60 and 5/25.4 at 120. The dry third hour closes that storm,
// and the 4 mm start again from depth 0 at minute 180.
TEST(HourlyRainGridStorms, RunsOfWetHoursWithinADay)
{
    const float in = 25.4f;
    const std::vector<BrkPointStorms> storms = HourlyRainGridStorms(RainRows(24, 0, {"2", "3", "0", "4"}), 24);
    ASSERT_EQ(storms.size(), 2u);
    EXPECT_EQ(storms[0], BrkPointStorms(2004, 61, 3, 0, 5 / in, {0, 0, 2 / in, 60, 5 / in, 120}));
    EXPECT_EQ(storms[1], BrkPointStorms(2004, 61, 2, 0, 4 / in, {0, 180, 4 / in, 240}));

    // Hours numbered 1 to 24 give the same times.
    Cells fromOne = RainRows(24, 1, {"2", "3", "0", "4"});
    EXPECT_EQ(StormsText(fromOne, 24), StormsText(RainRows(24, 0, {"2", "3", "0", "4"}), 24));

    // 0.03 mm is no rain and ends the storm; the day's last hour ends one too.
    std::vector<const char*> rain(24, "0");
    rain[0] = "1";
    rain[1] = "0.03";
    rain[2] = "1";
    rain[23] = "6";
    // The rain list covers the first day only, so the second day is dry and the three storms are
    // those of hours 0, 2 and 23.
    EXPECT_EQ(HourlyRainGridStorms(RainRows(48, 0, rain), 48).size(), 3u);

    // Six wet hours: the zero pair and four on the first line, two on the next.
    EXPECT_EQ(StormsText(RainRows(24, 0, {"1", "1", "1", "1", "1", "1"}), 24),
              "      2004        61         7         0     0.236\r\n"
              "       0       0  0.0394      60  0.0787     120   0.118     180   0.157     240\r\n"
              "   0.197     300   0.236     360\r\n");
}

class BrkHourlyDialogTest : public ::testing::Test {
protected:
    // One line per row, with tabs between date, hour and rain, so that a paste at row 1, column 1
    // fills the three columns in order.
    static std::string Paste(int rows, const std::vector<const char*>& rain)
    {
        std::string text;
        for (int i = 0; i < rows; ++i) {
            int d, m, y;
            JulianDayToDate(kMarch1st2004 + i / 24, &d, &m, &y);
            char buf[64];
            std::snprintf(buf, sizeof buf, "%02d/%02d/%04d\t%d\t%s\r\n", d, m, y, i % 24,
                          i < static_cast<int>(rain.size()) ? rain[i] : "0");
            text += buf;
        }
        return text;
    }

    TempDir m_met;
};

// The wet runs are hours 0 to 1, hour 3 and hour 5, hence three storms. Their rates, 0.2 to 3
// cm/h, all lie within the default limits of 0.1 and 10, and the smoothing message is expected all
// the same.
TEST_F(BrkHourlyDialogTest, PastedRainIsSavedAndSmoothedInPlace)
{
    CBrkPointFromHourly dlg(m_met.path());
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(dlg.GetDlgItemText(CBrkPointFromHourly::IDC_MIN_INTENSITY), "0.1");
    EXPECT_EQ(dlg.GetDlgItemText(CBrkPointFromHourly::IDC_MAX_INTENSITY), "10.0");
    EXPECT_EQ(dlg.Grid()->Core().pasteText(1, 1, Paste(48, {"2", "3", "0", "4", "0", "30"})).refused, 0);

    ScriptedPrompter script;
    script.expectFiles({m_met.file("Farm.BRK")});
    script.expectMessage(IDOK, "Smoothing abnormal data.");
    script.expectMessage(IDOK, "The breakpoint file has been saved:\n" + m_met.file("Farm.BRK"));
    dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(script.fileRequests().at(0).filter, "NIVOR2 Breakpoint Rainfall DataFiles (*.BRK)|*.BRK||");
    ASSERT_EQ(dlg.m_vecStorms.size(), 3u);
    // The expected file is made by the normaliser itself from the dialog's storms and the default
    // limits. The test thus ties the dialog to the normaliser, and the numbers are checked in the
    // normaliser's own tests.
    BrkPointNormalize normalizer(0.1f, 10.0f);
    normalizer.NormalizeBrkFile(m_met.file("expected.brk"), dlg.m_vecStorms);
    EXPECT_EQ(m_met.read("Farm.BRK"), m_met.read("expected.brk"));
}

// One dialog goes through all the refusals, so the order counts: no data, then 30 rows that break
// off in the second day, then 48 good rows that let OK get as far as the chooser.
TEST_F(BrkHourlyDialogTest, RefusalsLeaveTheDialogOpen)
{
    CBrkPointFromHourly dlg(m_met.path());
    ASSERT_TRUE(dlg.InitForTest());
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "No data entered.\n Please enter data to create a meteorology file.");
        dlg.OnOK();
        EXPECT_EQ(script.messages().at(0).caption, "NIVOR2-BreakPoint FileCreator");
    }
    dlg.Grid()->Core().pasteText(1, 1, Paste(30, {"1"}));
    {
        // The text keeps room for the check's three lines from the start.
        auto* help = qobject_cast<QLabel*>(dlg.GetDlgItem(CBrkPointFromHourly::IDC_HELP_TEXT)->widget());
        ASSERT_NE(help, nullptr);
        QLabel three(QStringLiteral("1\n2\n3"));
        three.setFont(help->font());
        EXPECT_GE(help->minimumHeight(), three.sizeHint().height());
        ScriptedPrompter script; // the check's message is in the text, no box
        dlg.GetDlgItemAs<CButton>(CBrkPointFromHourly::IDC_VERIFY)->Click();
        dlg.OnOK();
        EXPECT_NE(dlg.GetDlgItemText(CBrkPointFromHourly::IDC_HELP_TEXT).find("Row: 47"), std::string::npos);
        // Shown, the message lies over nothing else.
        dlg.resize(dlg.sizeHint());
        // Lays the dialog out at once; otherwise the positions compared next could still be those
        // from before the resize.
        dlg.layout()->activate();
        EXPECT_LE(help->geometry().bottom(), dlg.Grid()->geometry().top());
    }
    dlg.Grid()->Core().pasteText(1, 1, Paste(48, {"1"}));
    {
        ScriptedPrompter script; // Cancel in the chooser is the user's choice: nothing said
        script.expectFiles({});
        dlg.OnOK();
    }
    {
        ScriptedPrompter script;
        const std::string chosen = m_met.file("no/such/folder/Farm.BRK");
        script.expectFiles({chosen});
        // Only the start of the message is given, since the reason after the colon comes from the
        // failed write; the closing words are looked for separately.
        script.expectMessage(IDOK, "Could not write the breakpoint file " + chosen + ": ");
        dlg.OnOK();
        EXPECT_NE(script.messages().at(0).text.find("Nothing has been saved"), std::string::npos);
    }
    // The intensities are refused at their fields, before anything else (the
    // checks are the creation dialog's; see BrkCreateDialogTest).
    dlg.SetDlgItemText(CBrkPointFromHourly::IDC_MIN_INTENSITY, "12");
    // The grid still holds 48 good rows, so only the limits, 12 above 10, can cause this refusal.
    // No file answer is scripted because the chooser must not be reached.
    dlg.SetDlgItemText(CBrkPointFromHourly::IDC_MAX_INTENSITY, "10");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "The Minimum Intensity (cm/hr) must not be above the Maximum Intensity (cm/hr).");
        dlg.OnOK();
    }
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_FALSE(nivor::PathExists(m_met.file("Farm.BRK")));
}

} // namespace
