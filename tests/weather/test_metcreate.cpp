// Weather files created from pasted measurements: the creation dialog's
// checks (rain checked, date marks), the files written byte for byte, the
// snow file and the breakpoint dialog that follows, and the refusals.

#include "weather/brkcreatedlg.h"
#include "weather/metcreate.h"
#include "weather/metcreatedlg.h"
#include "weather/metgridrows.h"

#include "metgridfakes.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"
#include "tempdir.h"

#include "platform/controls_lists.h"
#include "shared/dates.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/workbenchdirs.h"

#include <gtest/gtest.h>

namespace {

// Follows typed or pasted weather data from the checks, through the text of the file, to the
// creation dialog. The first tests run the grid checks with the options for created files, which
// also check rain. The next build the file text, either from the cells or from the records a check
// collected. The dialog tests press Create, which checks the grid, asks for a name, writes the
// weather and snow files and then opens the breakpoint dialog. Prompts and that dialog are
// answered by a script and a hook, which must be in place before the press. Many grids start on
// this date so that their second day crosses the year end.
const int kDec31st2000 = JulianDayNumber(31, 12, 2000);

// Rain is a parameter and goes in as text in the last cell, column 9, so a test can try values
// exactly as a user would type them.
Cells DailyRows(int count, int firstJulian, const char* rain = "0")
{
    Cells c;
    for (int i = 0; i < count; ++i)
        c.rows.push_back({MetDateCellFromJulianDay(firstJulian + i), "1", "10", "100", "10", "0", "50", "5", rain});
    return c;
}

// Takes a count of rows, not days, so that a grid can end partway through a day. Row i falls on
// day i / 24 at hour firstHour + i % 24: with firstHour 1, i = 25 is the second day at hour 2.
Cells HourlyRows(int rows, int firstJulian, int firstHour)
{
    Cells c;
    for (int i = 0; i < rows; ++i)
        c.rows.push_back({MetDateCellFromJulianDay(firstJulian + i / 24), std::to_string(firstHour + i % 24), "5",
                          "2", "300", "0", "60", "100", "0"});
    return c;
}

TEST(CreatedMetChecks, DailyDatesRunAcrossTheYearEndAndAGapMarksBothDates)
{
    const MetGridCheckOptions options = CreatedMetCheckOptions();
    PaintLog grid;
    // The rows are 31 December 2000, 1 January and 2 January 2001, so the step from day 366 to day
    // 1 of the next year must count as one day.
    EXPECT_TRUE(CheckDailyGrid(DailyRows(3, kDec31st2000), 3, grid, nullptr, options).ok);
    EXPECT_EQ(grid.colours.count({9, 2}), 0u); // rain checked: not greyed

    Cells gap = DailyRows(5, kDec31st2000);
    // Row 4 becomes 4 January where 3 January should follow, and row 5 keeps step with it, so
    // there is only one gap.
    for (int i = 3; i < 5; ++i)
        gap.rows[i][0] = MetDateCellFromJulianDay(kDec31st2000 + i + 1);
    gap.rows[4][2] = "-150"; // a later error does not scroll
    PaintLog marks;
    const MetGridCheckResult r = CheckDailyGrid(gap, 5, marks, nullptr, options);
    EXPECT_EQ(r.firstMessage, "E R R O R  in data validation\nDates are not sequential in Row: 4 (Row Date is more "
                              "than 1 day from previous)");
    EXPECT_EQ(marks.RedColumns(3), std::set<int>{1});
    EXPECT_EQ(marks.RedColumns(4), std::set<int>{1});
    // The scroll goes to the row before the gap, so both marked dates can be seen together.
    EXPECT_EQ(marks.topRows, std::vector<int>{3});
}

// The bound is inclusive at 5000. Floats near 5000 are about 0.0005 apart, so 5000.01 stays above
// the limit after conversion.
TEST(CreatedMetChecks, RainOutsideItsBoundsFailsInBothGrids)
{
    const MetGridCheckOptions options = CreatedMetCheckOptions();
    for (const char* rain : {"5000", "5000.01", "-0.01"}) {
        const bool ok = std::string(rain) == "5000";
        Cells daily = DailyRows(2, kDec31st2000);
        // Index 8 is grid column 9. Row index 1 here and 5 in the hourly grid are rows 2 and 6 in
        // the marks below.
        daily.rows[1][8] = rain;
        Cells hourly = HourlyRows(24, kDec31st2000, 0);
        hourly.rows[5][8] = rain;
        PaintLog d, h;
        const MetGridCheckResult rd = CheckDailyGrid(daily, 2, d, nullptr, options);
        const MetGridCheckResult rh = CheckHourlyGrid(hourly, 24, h, nullptr, options);
        EXPECT_EQ(rd.ok, ok) << rain;
        EXPECT_EQ(rh.ok, ok) << rain;
        if (!ok) {
            EXPECT_NE(rd.firstMessage.find("Daily Rain"), std::string::npos);
            EXPECT_NE(rh.firstMessage.find("Hourly Rain"), std::string::npos);
            // Only the rain cell turns red; the dates and the other values of the row stay
            // unmarked.
            EXPECT_EQ(d.RedColumns(2), std::set<int>{9});
            EXPECT_EQ(h.RedColumns(6), std::set<int>{9});
        }
    }
}

// A day must begin at hour 0 or 1 and have 24 rows. With 36 rows the second day stops after 12, so
// row 36 is named and the empty row 37 after it is marked as well.
TEST(CreatedMetChecks, HourlyDays)
{
    const struct {
        const char* name;
        int rows, firstHour;
        const char* message; // "" = passes
        // Rows whose date cell must be red. Other columns of those rows are not looked at.
        std::vector<int> redDateRows;
    } cases[] = {
        {"hours 0 to 23", 48, 0, "", {}},
        {"hours 1 to 24", 48, 1, "", {}},
        {"starts at hour 2", 24, 2, "Row 1: hour 2 does not begin a day.\nThe rows go in whole days of 24", {1}},
        {"36 rows", 36, 0, "Incomplete hourly data in Row: 36\n(Dates out of order/Hours are not sequential)",
         {36, 37}},
    };
    const MetGridCheckOptions options = CreatedMetCheckOptions();
    for (const auto& c : cases) {
        PaintLog grid;
        const MetGridCheckResult r = CheckHourlyGrid(HourlyRows(c.rows, kDec31st2000, c.firstHour), c.rows, grid,
                                                     nullptr, options);
        EXPECT_EQ(r.ok, std::string(c.message).empty()) << c.name;
        EXPECT_NE(r.firstMessage.find(c.message), std::string::npos) << c.name << ": " << r.firstMessage;
        for (int row : c.redDateRows)
            EXPECT_EQ(grid.RedColumns(row).count(1), 1u) << c.name << " row " << row;
    }

    // A skipped hour names the row before it; the hours after still count from h0.
    Cells skip = HourlyRows(24, kDec31st2000, 0);
    // Rows 1 to 3 keep hours 0 to 2, row 4 jumps to hour 4 and row 24 ends at hour 24.
    for (int i = 3; i < 24; ++i)
        skip.rows[i][1] = std::to_string(i + 1);
    PaintLog grid;
    const MetGridCheckResult r = CheckHourlyGrid(skip, 24, grid, nullptr, options);
    EXPECT_NE(r.firstMessage.find("Incomplete hourly data in Row: 3\n"), std::string::npos);
    EXPECT_EQ(grid.RedColumns(3), std::set<int>{1});
    EXPECT_EQ(grid.RedColumns(4), std::set<int>{1});
    // Hour 24 is within 0 to 24, so the hour column stays clear and only the sequence error marks
    // the date.
    EXPECT_EQ(grid.RedColumns(24), std::set<int>{1}); // hour 24 where 23 is expected
}

// Each line of the note gets the "= " prefix, which keeps typed text from being read as data.
TEST(CreatedMetText, NoteLinesStayInsideTheCommentBlock)
{
    // Without a note not even the heading is written.
    EXPECT_TRUE(MetNoteLines("").empty());
    EXPECT_EQ(MetNoteLines("Farm station"),
              (std::vector<std::string>{"= USER DEFINED NOTE:", "= Farm station", "= "}));
    // CR LF, a lone CR and a lone LF each end one line, and the blank line between c and d is
    // kept. The final line end adds nothing: the closing "= " appears once, just as for a note
    // without one.
    EXPECT_EQ(MetNoteLines("a\r\nb\rc\n\nd\n"),
              (std::vector<std::string>{"= USER DEFINED NOTE:", "= a", "= b", "= c", "= ", "= d", "= "}));
}

// The values come out in general notation, and the day of the year and the year replace the date
// cell.
TEST(CreatedMetText, ValuesAsTypedInGeneralNotationAndAnUndatedRowIsRefused)
{
    Cells cells = DailyRows(1, kDec31st2000);
    // The date cell holds month, day and year as eight digits: 12 31 2000, which is day 366
    // because 2000 is a leap year.
    cells.rows[0] = {"12312000", "0", "12.5", "1234567", "0.00001", "0", "0", "0", "3"};
    std::string text;
    int undated = 0;
    ASSERT_TRUE(BuildCreatedMetText(MetKind::Daily, cells, 1, "", text, undated));
    // With a single row the first and last dates in the header are the same.
    EXPECT_NE(text.find("\r\n    2000 12 31    2000 12 31   0\r\n"), std::string::npos);
    // 1234567 must appear in full. The usual six significant digits of general notation would turn
    // it into 1.23457e+06, so the writer has to use more. 0.00001 does take the exponent form.
    EXPECT_TRUE(text.ends_with("\r\n   366   2000   0   12.5   1234567   1e-05   0   0   0    3\r\n"));

    cells.rows.push_back(cells.rows[0]);
    cells.rows[1][0] = "";
    EXPECT_FALSE(BuildCreatedMetText(MetKind::Daily, cells, 2, "", text, undated));
    // The row without a date is given as a row number counted from 1, so the dialog can name it as
    // the grid shows it.
    EXPECT_EQ(undated, 2);
}

// Create writes the rows the check read: for any grid the check passes,
// that must be the file the grid itself makes, values beyond float range
// (which the check reads as 0) and rows without a date included.
TEST(CreatedMetText, TheCheckedRowsMakeTheFileTheGridMakes)
{
    Cells daily = DailyRows(3, kDec31st2000);
    daily.rows[0][5] = "1e39";   // pan evap, not range-checked
    daily.rows[1][5] = "-1e-40"; // below float's normal range
    daily.rows[2][5] = "2.5e-3";
    Cells hourly = HourlyRows(48, kDec31st2000, 1);
    // Pan evaporation again, since it has no bounds: the check passes whatever the cell holds, and
    // the file text still has to match.
    hourly.rows[30][5] = "-1e39";
    Cells undated = HourlyRows(24, kDec31st2000, 0);
    for (auto& row : undated.rows)
        row[0] = ""; // one day without a date passes the check, but makes no file
    // Holds the grids by reference, so they must outlive this table.
    const struct {
        MetKind kind;
        const Cells& cells;
        int rows;
        bool made;
    } cases[] = {{MetKind::Daily, daily, 3, true}, {MetKind::Hourly, hourly, 48, true},
                 {MetKind::Hourly, undated, 24, false}};
    for (const auto& c : cases) {
        PaintLog grid;
        MetGridRecords checked;
        const bool ok = c.kind == MetKind::Daily
                            ? CheckDailyGrid(c.cells, c.rows, grid, nullptr, CreatedMetCheckOptions(), &checked).ok
                            : CheckHourlyGrid(c.cells, c.rows, grid, nullptr, CreatedMetCheckOptions(), &checked).ok;
        // Stops the test if the check fails, because only the records of a passed check are meant
        // to be written.
        ASSERT_TRUE(ok) << c.rows;
        std::string fromGrid, fromChecked;
        int undatedGrid = 0, undatedChecked = 0;
        // The two overloads differ in their source: this one reads the cells again, the next uses
        // the records collected by the check.
        EXPECT_EQ(BuildCreatedMetText(c.kind, c.cells, c.rows, "a note", fromGrid, undatedGrid), c.made);
        EXPECT_EQ(BuildCreatedMetText(c.kind, checked, "a note", fromChecked, undatedChecked), c.made);
        // Compared for the refused grid too, so both routes must leave the same text and name the
        // same undated row.
        EXPECT_EQ(fromChecked, fromGrid);
        EXPECT_EQ(undatedChecked, undatedGrid);
    }
}

TEST(CreatedMetText, BaseNameIsTheNameCutBeforeItsLastDot)
{
    EXPECT_EQ(MetBaseName("/data/met/Farm.2001.MET"), "Farm.2001");
    EXPECT_EQ(MetBaseName("C:\\met\\Farm.MET"), "Farm");
    EXPECT_EQ(MetBaseName("Farm"), "Farm");
}

// ---- the dialog --------------------------------------------------------

const char* kDailyPaste = "31/12/2000\t-2.5\t12.5\t150\t10.25\t0\t80\t0\t25.4\r\n"
                          "01/01/2001\t0\t8\t0\t5.5\t0.2\t100\t12.5\t0\r\n"
                          "02/01/2001\t1.25\t9.75\t210.5\t6\t0\t55.5\t0\t0.5\r\n";

// One whole day of tab-separated lines as copied from a spreadsheet, on a leap day. Radiation and
// PAR are above zero only from hour 6 to 18, and rain falls at hours 5 and 6, so a shifted row or
// column would show in the file.
std::string HourlyPaste()
{
    std::string text;
    for (int h = 0; h < 24; ++h) {
        const bool day = h >= 6 && h <= 18;
        text += "29/02/2004\t" + std::to_string(h) + (h < 12 ? "\t10.5" : "\t-1.25") + "\t2.5\t" +
                (day ? "450" : "0") + "\t0\t65\t" + (day ? "1200" : "0") + "\t" +
                (h == 5 ? "2.5" : h == 6 ? "0.75" : "0") + "\r\n";
    }
    return text;
}

// Reads the expected file as raw bytes, so line ends and spacing count in the comparison.
std::string Golden(const std::string& name)
{
    std::string bytes;
    nivor::ReadFileBytes(TestDataPath("weather/created/" + name), bytes);
    return bytes;
}

// Gives each test its own folders: one for weather files, one for the snow template and one for
// saving outside the weather folder. The test framework makes a new fixture for each test, so
// files never pass from one test to another, only between the cases inside one.
class CreateMetDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_startup.write("NIVOR2MetData.SNO", "snow template\r\n");
    }
    // The click runs the whole handler before it returns, including any prompt or dialog it opens,
    // so the answers have to be queued first.
    static void Press(CDialog& dlg, int id) { dlg.GetDlgItemAs<CButton>(id)->Click(); }

    TempDir m_met, m_startup, m_elsewhere;
};

TEST_F(CreateMetDialogTest, PastedGridsAreWrittenByteForByte)
{
    const struct {
        const char* golden;
        bool daily;
        const char* note;
    } cases[] = {
        {"daily.MET", true, ""},
        {"daily_note.MET", true, "Station Farm, sensor 2\nmoved 2001"},
        {"hourly.HMT", false, ""},
        {"hourly_note.HMT", false, "One line"},
    };
    for (const auto& c : cases) {
        // The dialog is new for each case but the folder is shared, so later cases meet the files
        // of earlier ones.
        CCreateMetFile dlg(m_met.path(), m_startup.path());
        ASSERT_TRUE(dlg.InitForTest());
        EXPECT_EQ(dlg.GetDlgItemText(CCreateMetFile::IDC_HELP_TEXT),
                  "Click on a data cell to enter new data.\nNOTE: date must be in padded DD/MM/YYYY format if "
                  "copying from outside.");
        // The dialog starts on the daily grid; this switches to the hourly one before the paste.
        if (!c.daily)
            Press(dlg, CCreateMetFile::IDC_HOURLY);
        CSpreadSheet3* grid = c.daily ? dlg.DailyGrid() : dlg.HourlyGrid();
        // Pastes from column 1, row 1. No cell may be refused, or the file would lack values that
        // were in the paste.
        const GridResult pasted = grid->Core().pasteText(1, 1, c.daily ? std::string(kDailyPaste) : HourlyPaste());
        EXPECT_EQ(pasted.refused, 0) << c.golden;
        dlg.SetDlgItemText(CCreateMetFile::IDC_NOTE, c.note);

        // The note variants share a name with the plain ones: the second case finds Farm.MET and
        // the fourth finds Farm.HMT, which brings up the question about replacing the file.
        const std::string name = std::string("Farm") + (c.daily ? ".MET" : ".HMT");
        ScriptedPrompter script;
        script.expectFiles({m_met.file(name)});
        // A file of that name from an earlier case is replaced when the user says so.
        if (nivor::PathExists(m_met.file(name)))
            script.expectMessage(IDYES, name + " already exists.\nDo you want to replace it?");
        // The cases share the base name: from the second on, its snow file is there.
        if (&c != &cases[0])
            script.expectMessage(IDYES, "The snow file Farm.SNO already exists.");
        script.expectMessage(IDOK, "Warning:\nNIVOR2 must have a storm breakpoint file to run.");
        std::string preselected;
        // Neither 0 nor 1, so the check on kind fails if the breakpoint dialog never opened.
        int kind = -1;
        // Runs while the breakpoint dialog is open. The cast to a reference throws if some other
        // dialog appears. The values are copied out before EndDialog, and cancelling means no
        // breakpoint file is asked for.
        ModalHookScope hook([&](CDialog& d) {
            auto& brk = dynamic_cast<CBrkCreatefrommetrain&>(d);
            auto* combo = brk.GetDlgItemAs<CComboBox>(CBrkCreatefrommetrain::IDC_MET_FILE);
            preselected = combo->GetLBText(combo->GetCurSel());
            kind = brk.m_nMetKind;
            brk.EndDialog(IDCANCEL);
        });
        Press(dlg, IDOK);

        EXPECT_EQ(m_met.read(name), Golden(c.golden)) << c.golden;
        EXPECT_EQ(m_met.read("Farm.SNO"), "snow template\r\n");
        // The breakpoint dialog must start on the weather file that was just written, with the
        // matching daily or hourly kind.
        EXPECT_EQ(preselected, name);
        EXPECT_EQ(kind, c.daily ? 0 : 1);
        EXPECT_TRUE(dlg.IsEnded());
        // Cancelling the breakpoint dialog does not undo the creation: this dialog still closes
        // with IDOK.
        EXPECT_EQ(dlg.GetResult(), IDOK);
        EXPECT_EQ(script.fileRequests().at(0).filter, c.daily ? "NIVOR2 Meteorology Files (*.MET)|*.MET||"
                                                              : "NIVOR2 Meteorology Files (*.HMT)|*.HMT||");
        EXPECT_EQ(script.messages().back().caption, "NIVOR2-MetFileCreator");
    }
}

// Verify leaves a flag set, and later edits must not slip past it: a bad edit has to be caught by
// Create, and a good one has to reach the file.
TEST_F(CreateMetDialogTest, AnEditAfterVerifyIsCheckedAndWritten)
{
    CCreateMetFile dlg(m_met.path(), m_startup.path());
    ASSERT_TRUE(dlg.InitForTest());
    dlg.DailyGrid()->Core().pasteText(1, 1, kDailyPaste);
    Press(dlg, CCreateMetFile::IDC_VERIFY);
    ASSERT_TRUE(dlg.m_bValidated);
    {
        // The verified rows are not written once the user breaks one.
        ASSERT_TRUE(dlg.DailyGrid()->Core().commitEdit(9, 2, "5001"));
        // No answers are queued, because the check must stop Create before the file dialog.
        ScriptedPrompter script;
        Press(dlg, IDOK);
        EXPECT_NE(dlg.GetDlgItemText(CCreateMetFile::IDC_HELP_TEXT).find("Daily Rain"), std::string::npos);
        EXPECT_FALSE(dlg.IsEnded());
    }
    ASSERT_TRUE(dlg.DailyGrid()->Core().commitEdit(9, 2, "7"));
    Press(dlg, CCreateMetFile::IDC_VERIFY);
    ASSERT_TRUE(dlg.m_bValidated);
    // Changes the minimum temperature of row 3 from 1.25 to -3 after Verify. The value is valid,
    // so Create goes on and must write the new number, not the one verified.
    ASSERT_TRUE(dlg.DailyGrid()->Core().commitEdit(2, 3, "-3"));
    ScriptedPrompter script;
    script.expectFiles({m_met.file("Farm.MET")});
    script.expectMessage(IDOK, "must have a storm breakpoint file");
    ModalHookScope hook([](CDialog& d) { d.EndDialog(IDCANCEL); });
    Press(dlg, IDOK);
    const std::string text = m_met.read("Farm.MET");
    // Row 2 is 1 January 2001, day 1, and ends with the corrected rain of 7.
    EXPECT_NE(text.find("\r\n   1   2001   0   8   0   5.5   0.2   100   12.5    7\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\n   2   2001   -3   9.75   210.5   6   0   55.5   0    0.5\r\n"));
}

TEST_F(CreateMetDialogTest, AFileSavedElsewhereKeepsItsBaseNameForTheSnowFile)
{
    CCreateMetFile dlg(m_met.path(), m_startup.path());
    ASSERT_TRUE(dlg.InitForTest());
    dlg.DailyGrid()->Core().pasteText(1, 1, kDailyPaste);
    ScriptedPrompter script;
    script.expectFiles({m_elsewhere.file("Farm.2001.MET")});
    // No weather file in the meteorology folder yet: the breakpoint dialog's list says so.
    script.expectMessage(IDOK, "No daily meteorology files (*.met) were found");
    script.expectMessage(IDOK, "must have a storm breakpoint file");
    ModalHookScope hook([](CDialog& d) { d.EndDialog(IDCANCEL); });
    Press(dlg, IDOK);
    // Only .MET is removed, so the snow file becomes Farm.2001.SNO and not Farm.SNO.
    EXPECT_EQ(dlg.m_strBaseName, "Farm.2001");
    EXPECT_FALSE(m_elsewhere.read("Farm.2001.MET").empty());
    // The snow file goes to the weather folder even though the weather file was saved in another
    // one.
    EXPECT_EQ(m_met.read("Farm.2001.SNO"), "snow template\r\n");
}

// The blocks share one dialog and build on each other: the rows pasted in the second are still
// there in the third and fourth, so their order matters.
TEST_F(CreateMetDialogTest, RefusalsWriteNothingAndKeepTheDialogOpen)
{
    CCreateMetFile dlg(m_met.path(), m_startup.path());
    ASSERT_TRUE(dlg.InitForTest());
    {
        // An empty grid verifies, but Create has nothing to write.
        ScriptedPrompter script;
        // Meant for Create, not Verify: an empty grid passes the check and only shows its text.
        script.expectMessage(IDOK, "No data entered.\n Please enter data to create a meteorology file.");
        Press(dlg, CCreateMetFile::IDC_VERIFY);
        EXPECT_EQ(dlg.GetDlgItemText(CCreateMetFile::IDC_HELP_TEXT), "Data Successfully Validated");
        Press(dlg, IDOK);
    }
    {
        // Days in the daily grid do not make an hourly file.
        dlg.DailyGrid()->Core().pasteText(1, 1, kDailyPaste);
        Press(dlg, CCreateMetFile::IDC_HOURLY);
        ScriptedPrompter script;
        script.expectMessage(IDOK, "No data entered.");
        // Create looks at the grid on show, here the empty hourly one, although the daily grid
        // holds three rows.
        Press(dlg, IDOK);
        Press(dlg, CCreateMetFile::IDC_DAILY);
        EXPECT_EQ(dlg.DailyGrid()->GetDataRowCnt(), 3); // the hidden grid kept its rows
    }
    {
        // A check failure stops before the file dialog.
        dlg.DailyGrid()->Core().setValue(9, 2, "5001");
        ScriptedPrompter script;
        Press(dlg, IDOK);
        EXPECT_NE(dlg.GetDlgItemText(CCreateMetFile::IDC_HELP_TEXT).find("Daily Rain"), std::string::npos);
        EXPECT_FALSE(dlg.m_bValidated);
        // Puts a valid rain value back so that the next block gets past the check and reaches the
        // file dialog.
        dlg.DailyGrid()->Core().setValue(9, 2, "0");
    }
    {
        // A file that cannot be written is reported.
        ScriptedPrompter script;
        // The folder does not exist, so opening the file for writing fails.
        script.expectFiles({m_met.file("no/such/folder/Farm.MET")});
        script.expectMessage(IDOK, "Unable to save");
        Press(dlg, IDOK);
    }
    EXPECT_FALSE(dlg.IsEnded());
    // A weather file that could not be saved ends the work there: no snow file is copied and the
    // breakpoint warning is not shown.
    EXPECT_FALSE(nivor::PathExists(m_met.file("Farm.SNO")));
}

} // namespace
