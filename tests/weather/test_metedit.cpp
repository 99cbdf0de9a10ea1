// The weather editors offscreen: opening long files, deleting and inserting
// days, clearing columns, checks with red cells, statistics, plotting a
// column, saving (with and without errors, and when the file cannot be
// written), Save As and Cancel restoring the file.

#include "weather/metedit.h"

#include "metfixture.h"
#include "runs/plotfiledisplay.h"
#include "runs/plotrequest.h"
#include "shared/fileops.h"
#include "weather/metchecks.h"
#include "weather/metfile.h"
#include "weather/metgridrows.h"

#include "scripted_prompter.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

// The shared ground of the editor tests. A test places a file, builds an editor on m_path, calls
// InitForTest and then drives the grid and buttons as a user would, reading results back from
// cells, captions and the bytes on disk. ScriptedPrompter objects supply the answers to message
// boxes, so one has to be alive at the moment a box is due.
class MetEditTest : public ::testing::Test {
protected:
    // Puts a file into the meteorology folder and names it for editing.
    std::string Place(const std::string& name, const std::string& bytes)
    {
        // m_path stays set after the call, so a test that has no use for the returned path can
        // drop it and still open the right file.
        m_path = m_met.write(name, bytes);
        return m_path;
    }
    std::string Bytes(const std::string& path) const
    {
        std::string b;
        nivor::ReadFileBytes(path, b);
        return b;
    }
    // A column of -1 at both ends selects whole rows, which the delete and insert buttons take as
    // days. A block with real column numbers is taken as columns instead.
    static void SelectRows(CWeatherEditor& dlg, int r1, int r2) { dlg.Grid()->SetSelection(-1, r1, -1, r2); }
    // Rows and columns count from 1 here; row 0 holds the titles and column 0 the row numbers.
    // Record i of a file is therefore shown in row i + 1.
    static std::string Cell(CWeatherEditor& dlg, int col, int row) { return dlg.Grid()->Core().value(col, row); }
    static void Press(CWeatherEditor& dlg, int id) { dlg.GetDlgItemAs<CButton>(id)->Click(); }

    TempDir m_met; // the chart column files go here, beside the file edited
    std::string m_path; // the file the next editor opens
    // A working folder separate from m_met, so a chart file written to the working folder instead
    // of beside the edited file can be told apart. The plotting test looks in here for that.
    ScopedTempCwd m_cwd; // never here
};

TEST_F(MetEditTest, FiftyYearsOpenAndTheFirstDayIsDeletedThenCancelled)
{
    const std::string original = MakeDailyMetText(1970, 50);
    const std::string path = Place("Fifty.met", original);
    CMetEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    // 50 years of 365 days are 18250, and the 12 leap years from 1972 to 2016 add one day each,
    // giving 18262.
    EXPECT_EQ(dlg.m_nRowCount, 18262);
    EXPECT_EQ(dlg.Grid()->GetDataRowCnt(), 18262);
    EXPECT_EQ(dlg.GetWindowText(), "Edit/Verify Meteorology Datafile:  Fifty.met");
    EXPECT_EQ(dlg.GetDlgItemText(CMetEdit::IDC_COUNT), "Total\nDays:18262");
    EXPECT_EQ(Bytes(path + ".backup"), original);
    EXPECT_EQ(Cell(dlg, 1, 18262), "12312019");
    // Kept before the delete, because this value must turn up in row 1 afterwards.
    const std::string secondTmax = Cell(dlg, 3, 2);

    dlg.Grid()->ClickCell(0, 1); // the row number: the whole day is selected
    EXPECT_EQ(dlg.GetDlgItemText(CMetEdit::IDC_COUNT), "Selected\nDays:1");
    EXPECT_EQ(dlg.GetDlgItemText(CMetEdit::IDC_DELETE), "Delete Days");
    {
        // The script lives in its own block, so its answer covers this one delete and not the
        // Cancel further down.
        ScriptedPrompter script;
        script.expectMessage(IDYES, "Ok to delete rows?");
        Press(dlg, CMetEdit::IDC_DELETE);
    }
    // The first date stays, the values move one day earlier.
    EXPECT_EQ(dlg.m_nRowCount, 18261);
    EXPECT_EQ(dlg.GetDlgItemText(CMetEdit::IDC_COUNT), "Total\nDays:18261");
    EXPECT_EQ(dlg.GetDlgItemText(CMetEdit::IDC_DELETE), "Delete");
    EXPECT_EQ(Cell(dlg, 1, 1), "01011970");
    EXPECT_EQ(Cell(dlg, 3, 1), secondTmax);
    // Dates run on from the unchanged first date, so one day fewer ends on 30 December instead of
    // the 31st, and the old last row is left blank.
    EXPECT_EQ(Cell(dlg, 1, 18261), "12302019");
    EXPECT_EQ(Cell(dlg, 1, 18262), "");

    Press(dlg, IDCANCEL);
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);
    // The delete touched only the grid; after Cancel the file on disk must match its first bytes
    // and the backup must be gone.
    EXPECT_EQ(Bytes(path), original);
    EXPECT_FALSE(nivor::PathExists(path + ".backup"));
}

TEST_F(MetEditTest, CancelAndOkWithTheFileAsOpenedKeepItsTime)
{
    const std::string original = MakeDailyMetText(2000, 3);
    const struct {
        const char* name;
        int button;
        bool edit;        // a day deleted in the grid first
        bool changedDisk; // the file changed on disk while the editor was open
    } cases[] = {
        {"Cancel", IDCANCEL, false, false},
        {"OK with no edit", IDOK, false, false},
        {"edited, then Cancel", IDCANCEL, true, false},
        {"Cancel after a change on disk: the backup comes back", IDCANCEL, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Place("Three.met", original);
        // The file is dated an hour back so that a rewrite during the test would show as a clearly
        // newer time. Without this, a fresh write could fall too close to the original time to be
        // noticed.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        // Read back instead of reusing the computed value, since the file system may store times
        // more coarsely than the clock gives them.
        const auto time = std::filesystem::last_write_time(path);
        CMetEdit dlg(m_path);
        ASSERT_TRUE(dlg.InitForTest());
        if (c.edit) {
            SelectRows(dlg, 2, 2);
            ScriptedPrompter script;
            script.expectMessage(IDYES, "Ok to delete rows?");
            Press(dlg, CMetEdit::IDC_DELETE);
        }
        if (c.changedDisk) {
            // Written behind the editor's back after it has made its backup. Cancel must then
            // notice that the file differs and put the backup over it, even though nothing was
            // edited in the grid.
            ASSERT_TRUE(nivor::WriteFileAtomic(path, "changed\n").ok);
        }
        Press(dlg, c.button);
        EXPECT_EQ(dlg.GetResult(), c.button);
        EXPECT_EQ(Bytes(path), original);
        // The backup put back keeps the time the file had when it was opened.
        EXPECT_TRUE(std::filesystem::last_write_time(path) == time);
        EXPECT_FALSE(nivor::PathExists(path + ".backup"));
    }
}

TEST_F(MetEditTest, DeletingTheFirstDayAndSavingWritesRecordOneFromTheData)
{
    const std::string path = Place("Two.met", MakeDailyMetText(2000, 2));
    CMetEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    SelectRows(dlg, 1, 1);
    ScriptedPrompter script;
    script.expectMessage(IDYES, "Ok to delete rows?");
    Press(dlg, CMetEdit::IDC_DELETE);
    Press(dlg, IDOK);
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(dlg.GetDlgItemText(CWeatherEditor::IDC_INSTRUCTIONS), "Data Successfully Validated");
    EXPECT_FALSE(nivor::PathExists(path + ".backup"));

    MetFileData saved;
    ASSERT_TRUE(ReadMetFile(path, MetKind::Daily, saved).ok);
    // 2000 and 2001 hold 366 + 365 = 731 days. With one deleted, 730 remain, and counted from 1
    // January 2000 they end on day 364 of 2001, which is 30 December.
    EXPECT_EQ(FormatRecord1(saved.record1), "    2000 1 1    2001 12 30   0");
    const std::vector<DailyMetRecord> made = MakeDailyRecords(2000, 2);
    ASSERT_EQ(saved.daily.size(), made.size() - 1);
    EXPECT_EQ(saved.daily[0].day, 1);
    // Record 0 now carries the values of the second original day under the first original date,
    // because a delete moves values up and leaves the dates in place.
    EXPECT_EQ(saved.daily[0].tempMax, made[1].tempMax);
    EXPECT_EQ(saved.daily.back().day, 364);
}

TEST_F(MetEditTest, SaveWithoutAnEditLeavesTheFileAndAnEditKeepsItsHeader)
{
    // Numbers with more places than the grid's two ("12.345") and "-0".
    std::vector<DailyMetRecord> records = MakeDailyRecords(1999, 2);
    // These three numbers lose something if they are written from the two-place text of the grid:
    // the sign of zero, or the third decimal. They show whether a save goes back to what the file
    // held.
    records[0].tempMax = -0.0f;
    records[1].rain = 12.345f;
    records[2].radiation = 7.125f;
    std::string rows;
    for (const DailyMetRecord& r : records)
        rows += FormatDailyLine(r) + "\r\n";
    // Confirms that the formatted rows really contain the awkward numbers; otherwise the later
    // comparisons would prove nothing.
    ASSERT_NE(rows.find("   -0   "), std::string::npos);
    ASSERT_NE(rows.find("12.345"), std::string::npos);
    std::string hourlyText = Bytes(TestDataPath("weather/hourly_small.hmt"));
    const std::string plain = "   365   1999   1   -1.5   2.5   10";
    ASSERT_NE(hourlyText.find(plain), std::string::npos);
    // The replaced row is hour 1 of the first day, the second data row. Its first value becomes -0
    // and its second 2.555, so the hourly file also holds text that the two-place display would
    // change.
    hourlyText.replace(hourlyText.find(plain), plain.size(), "   365   1999   1   -0   2.555   10");
    std::string rainless; // the rain, the optional tenth value, left out
    for (const DailyMetRecord& r : MakeDailyRecords(2001, 1)) {
        const std::string line = FormatDailyLine(r);
        // Cuts the line at its last run of four blanks, which stands in front of the rain. This
        // depends on FormatDailyLine setting the rain off with that wider gap.
        rainless += line.substr(0, line.rfind("    ")) + "\r\n";
    }
    const struct {
        const char* name;
        std::string original;
        const char* notice; // said once while opening
    } files[] = {
        {"Station.hmt", hourlyText, nullptr},
        {"Kept.met", "=== Station 42, hand-kept comments\r\n    1999 1 1    2000 12 31   0\r\n= Day Year Tmin\r\n" + rows,
         nullptr},
        // A title without "=" and indented comments: line 1 is a comment
        // whatever it holds, and so is every line holding "=".
        {"Titled.met", "Station 12 daily weather\r\n = station 12\r\n    1999 1 1    2000 12 31   0\r\n  = Day\r\n" + rows,
         nullptr},
        {"Rainless.met", "=\r\n    2001 1 1    2001 12 31   0\r\n=\r\n" + rainless,
         "Rainless.met:4: 365 data lines are without the rain"},
    };
    for (const auto& f : files) {
        const std::string path = Place(f.name, f.original);
        const bool hourly = std::string(f.name).find(".hmt") != std::string::npos;
        // Opens a fresh editor of the right kind for each use. The script inside covers only the
        // opening and ends with the lambda, so messages from later steps need a script of their
        // own.
        auto open = [&] {
            // The cast gives both arms of the conditional one type, the base class pointer, so the
            // same steps can run on either editor.
            std::unique_ptr<CWeatherEditor> dlg(hourly ? static_cast<CWeatherEditor*>(new CHrlyMetEdit(m_path))
                                                       : new CMetEdit(m_path));
            ScriptedPrompter script;
            if (f.notice)
                script.expectMessage(IDOK, f.notice);
            EXPECT_TRUE(dlg->InitForTest()) << f.name;
            return dlg;
        };
        {   // Save with nothing changed, after a check and without one.
            // Both ways are tried because a check reads the whole grid; having run one must not
            // make the editor believe the data were changed.
            for (bool verify : {false, true}) {
                auto dlg = open();
                if (verify)
                    Press(*dlg, dlg->Layout().verifyId);
                ScriptedPrompter none; // no question: nothing is written
                Press(*dlg, IDOK);
                EXPECT_EQ(dlg->GetResult(), IDOK) << f.name;
                EXPECT_EQ(Bytes(path), f.original) << f.name;
                EXPECT_FALSE(nivor::PathExists(path + ".backup"));
            }
        }
        {   // One value changed: the file keeps its header and every record.
            MetFileData before, after;
            // Read before the editor saves, as the yardstick for the records that must survive the
            // edit.
            ASSERT_TRUE(ReadMetFile(path, hourly ? MetKind::Hourly : MetKind::Daily, before).ok);
            auto dlg = open();
            // The first value column is 3 in the hourly grid, where column 2 holds the hour, and 2
            // in the daily grid.
            const int col = hourly ? 3 : 2;
            ASSERT_TRUE(dlg->Grid()->EditCell(col, 2, "-50"));
            ScriptedPrompter script;
            // Row 25 stands alone as the second day, so the check that runs on saving reports an
            // incomplete day and the question has to be answered with Yes for the write to go
            // ahead.
            if (hourly) // its second day has one hour only
                script.expectMessage(IDYES, "Save it with these errors?");
            Press(*dlg, IDOK);
            EXPECT_EQ(dlg->GetResult(), IDOK) << f.name;
            const std::string saved = Bytes(path);
            ASSERT_TRUE(ReadMetFile(path, hourly ? MetKind::Hourly : MetKind::Daily, after).ok) << f.name;
            ASSERT_EQ(after.RecordCount(), before.RecordCount()) << f.name;
            const std::string firstLine = f.original.substr(0, f.original.find("\r\n"));
            EXPECT_EQ(saved.substr(0, firstLine.size()), firstLine) << f.name;
            // The cells not edited keep their numbers as the file held them.
            if (std::string(f.name) == "Kept.met") {
                // Looked for as text, because comparing floats would not catch a lost sign: -0.0f
                // and 0.0f are equal.
                EXPECT_NE(saved.find("   -0   "), std::string::npos);
                EXPECT_NE(saved.find("12.345"), std::string::npos);
            }
            if (hourly) {
                EXPECT_EQ(after.hourly[1].airTemp, -50.0f);
                EXPECT_EQ(after.hourly[0].day, before.hourly[0].day);
            } else {
                EXPECT_EQ(after.daily[1].tempMin, -50.0f);
                EXPECT_EQ(after.daily[0].day, before.daily[0].day);
                EXPECT_EQ(after.daily[0].tempMax, before.daily[0].tempMax);
                EXPECT_EQ(after.daily.back().rain, before.daily.back().rain);
            }
        }
    }
}

TEST_F(MetEditTest, SaveChecksAgainWhatChangedAfterTheUsersCheck)
{
    const std::string path = Place("Year.met", MakeDailyMetText(2003, 1));
    CMetEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    Press(dlg, CMetEdit::IDC_VERIFY);
    EXPECT_EQ(dlg.GetDlgItemText(CWeatherEditor::IDC_INSTRUCTIONS), "Data Successfully Validated");
    // The earlier check passed, so a save relying on that result would write the bad value. The
    // edit must make the save check again and find row 7.
    ASSERT_TRUE(dlg.Grid()->EditCell(3, 7, "-60")); // Tmax below Tmin, after the check
    ScriptedPrompter script;
    script.expectMessage(IDNO, "Max temperature (-60.000000) < Min temperature");
    Press(dlg, IDOK);
    // Answering No keeps the editor open with the faulty row named, so the user can go on
    // correcting.
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_NE(dlg.GetDlgItemText(CWeatherEditor::IDC_INSTRUCTIONS).find("Row: 7"), std::string::npos);
    Press(dlg, IDCANCEL);
}

TEST_F(MetEditTest, SavingWhatWasCheckedWritesWhatTheGridHolds)
{
    // A save right after the user's check writes from what the check read;
    // it must write the same bytes as a save that reads every cell, also for
    // values the check reads as 0 (beyond float range, "-0"), and must not
    // write what the check read once a cell changed after it.
    for (bool hourly : {false, true}) {
        const std::string name = hourly ? "Ten.hmt" : "Year.met";
        const std::string original = hourly ? MakeHourlyMetText(2003, 1) : MakeDailyMetText(2003, 1);
        const int first = hourly ? 3 : 2; // the first real's column
        // Builds the same file and the same odd cells each time, varying only whether a check
        // comes before the save and whether a cell changes in between. The returned bytes can then
        // be compared directly.
        auto save = [&](bool verify, bool editAfterCheck) {
            Place(name, original);
            std::unique_ptr<CWeatherEditor> dlg(hourly ? static_cast<CWeatherEditor*>(new CHrlyMetEdit(m_path))
                                                       : new CMetEdit(m_path));
            EXPECT_TRUE(dlg->InitForTest());
            GridCore& g = dlg->Grid()->Core();
            // 1e39 lies above the largest float, about 3.4e38, so it is written as inf. The text
            // goes straight into the grid core instead of through EditCell, which would treat it
            // as typing.
            g.setValue(first, 3, "1e39");
            g.setValue(first + 5, 4, "-1e-40"); // PAR: the check reads 0
            g.setValue(first + 4, 5, "-0");
            g.setValue(9, 6, "0.000");
            g.setValue(first + 1, 7, "33.333333");
            if (verify)
                Press(*dlg, dlg->Layout().verifyId);
            if (editAfterCheck) {
                EXPECT_TRUE(dlg->Grid()->EditCell(first + 1, 7, "44.5"));
            }
            Press(*dlg, IDOK);
            EXPECT_EQ(dlg->GetResult(), IDOK) << name;
            return Bytes(m_path);
        };
        const std::string unchecked = save(false, false);
        // Shows that the out-of-range value really reached the file; without it, two equal results
        // could both have lost the value.
        EXPECT_NE(unchecked.find("   inf   "), std::string::npos) << name;
        EXPECT_EQ(save(true, false), unchecked) << name;
        const std::string edited = save(true, true);
        // Only the leading digits are searched for, so the old value is found whatever number of
        // decimals it would be written with.
        EXPECT_EQ(edited.find("33.3333"), std::string::npos) << name;
        EXPECT_NE(edited.find("44.5"), std::string::npos) << name;
    }
}

TEST_F(MetEditTest, ValuesNobodyEditedAreWrittenBackAsRead)
{
    // 10.3700285 shows as "10.370028" (eight digits), which reads back as
    // 10.3700275: a value the user never touched must still be written as
    // the file held it, in a row left alone, in a row where another cell
    // was edited, and in rows moved by an inserted day.
    const float read = 10.3700285f;
    for (bool hourly : {false, true}) {
        std::string text;
        if (hourly) {
            std::vector<HourlyMetRecord> records = MakeHourlyRecords(2003, 1);
            // Indexes 30, 31 and 40 appear in rows 31, 32 and 41. Row 31 is left alone, row 32
            // gets an edit in another cell, and in row 41 this very value is typed over.
            for (int i : {30, 31, 40})
                records[i].airTemp = read;
            text = BuildHourlyMetText(nullptr, Record1FromDates(1, 1, 2003, 31, 12, 2003, 1), records);
        } else {
            std::vector<DailyMetRecord> records = MakeDailyRecords(2003, 1);
            for (int i : {30, 31, 40}) {
                records[i].tempMin = read;
                // Keeps Tmax above the raised Tmin; otherwise the check would report these days
                // and the save would stop to ask.
                records[i].tempMax = 30.0f;
            }
            text = BuildDailyMetText(nullptr, Record1FromDates(1, 1, 2003, 31, 12, 2003, 0), records);
        }
        ASSERT_NE(text.find("10.3700285"), std::string::npos);
        Place(hourly ? "Year.hmt" : "Year.met", text);
        std::unique_ptr<CWeatherEditor> dlg(hourly ? static_cast<CWeatherEditor*>(new CHrlyMetEdit(m_path))
                                                   : new CMetEdit(m_path));
        ASSERT_TRUE(dlg->InitForTest());
        const int first = hourly ? 3 : 2; // the column of those values
        EXPECT_EQ(Cell(*dlg, first, 31), "10.370028");
        EXPECT_TRUE(dlg->Grid()->EditCell(first + 1, 32, "27.5")); // another cell of row 32
        EXPECT_TRUE(dlg->Grid()->EditCell(first, 41, "10.37")); // typed: written as typed
        // Only the daily editor is given an inserted day. The kept values then sit one row lower
        // than they were read, so what the file held has to move along with its row.
        if (!hourly) {
            SelectRows(*dlg, 2, 2);
            Press(*dlg, CMetEdit::IDC_INSERT_DAY);
        }
        Press(*dlg, dlg->Layout().verifyId);
        // The inserted day is blank, yet the check passes, so the save that follows asks nothing
        // and needs no script.
        EXPECT_EQ(dlg->GetDlgItemText(CWeatherEditor::IDC_INSTRUCTIONS), "Data Successfully Validated");
        Press(*dlg, IDOK);
        ASSERT_EQ(dlg->GetResult(), IDOK);
        const std::string saved = Bytes(m_path);
        auto count = [&saved](const std::string& what) {
            int n = 0;
            for (auto at = saved.find(what); at != std::string::npos; at = saved.find(what, at + 1))
                ++n;
            return n;
        };
        // Rows 31 and 32 keep the value as read; row 41 does not count because it was typed over.
        // The rounded neighbour must not appear at all.
        EXPECT_EQ(count("10.3700285"), 2) << (hourly ? "hourly" : "daily");
        EXPECT_EQ(count("10.3700275"), 0) << (hourly ? "hourly" : "daily");
        // The blanks on both sides keep 10.3700285 from matching as well.
        EXPECT_EQ(count("   10.37   "), 1) << (hourly ? "hourly" : "daily");
        EXPECT_EQ(count("   27.5   "), 1) << (hourly ? "hourly" : "daily");
    }
}

TEST_F(MetEditTest, HourlyEditorShowsDaysAndChecksDaysOf24Rows)
{
    Place("Station.hmt", Bytes(TestDataPath("weather/hourly_small.hmt")));
    CHrlyMetEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    // 25 rows are one full day of 24 hours, numbered 0 to 23, plus a single row of the next day.
    // The caption counts full days only and so shows 1.
    EXPECT_EQ(dlg.m_nRowCount, 25);
    EXPECT_EQ(dlg.m_nKindFlag, 1);
    EXPECT_EQ(dlg.GetDlgItemText(CHrlyMetEdit::IDC_COUNT), "Total\nDays:1");
    EXPECT_EQ(Cell(dlg, 2, 24), "23");
    Press(dlg, CHrlyMetEdit::IDC_VERIFY);
    EXPECT_EQ(dlg.GetDlgItemText(CWeatherEditor::IDC_INSTRUCTIONS),
              "E R R O R  in data validation\nIncomplete hourly data in Row: 25\n(Dates out of order/Hours are not "
              "sequential)");
    // The incomplete day is marked in its date cell, while row 3, inside the full day, keeps the
    // ordinary colour of the date column.
    EXPECT_EQ(dlg.Grid()->Core().backColor(1, 25), kMetBadCell);
    EXPECT_EQ(dlg.Grid()->Core().backColor(1, 3), kMetDateColumn);
}

TEST_F(MetEditTest, ErrorsAreMarkedAndSavingWithThemIsAskedBeforeAnythingIsWritten)
{
    const std::string original = MakeDailyMetText(2001, 1);
    const std::string path = Place("One.met", original);
    CMetEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    ASSERT_TRUE(dlg.Grid()->EditCell(3, 5, "-15")); // Tmax below Tmin
    Press(dlg, CMetEdit::IDC_VERIFY);
    const std::string shown = dlg.GetDlgItemText(CWeatherEditor::IDC_INSTRUCTIONS);
    // rfind with position 0 can match only at the start, so this tests that the shown text begins
    // with the heading and the first error.
    EXPECT_EQ(shown.rfind("E R R O R  in data validation\nMax temperature (-15.000000) < Min temperature", 0), 0u);
    EXPECT_NE(shown.find("Row: 5"), std::string::npos);
    // An error between two values marks both cells, Tmin in column 2 and Tmax in column 3, since
    // either may be the wrong one.
    EXPECT_EQ(dlg.Grid()->Core().backColor(2, 5), kMetBadCell);
    EXPECT_EQ(dlg.Grid()->Core().backColor(3, 5), kMetBadCell);
    EXPECT_EQ(dlg.Grid()->Core().backColor(9, 6), kMetUncheckedRain);

    // No: the file stays as it was and the editor open, to correct the cells.
    {
        ScriptedPrompter script;
        script.expectMessage(IDNO, "The data for " + path + " has errors (marked in the grid); the first:\n"
                                   "E R R O R  in data validation\nMax temperature (-15.000000) < Min temperature");
        Press(dlg, IDOK);
        // The second button is the default, so pressing Enter without reading answers No and
        // leaves the file as it is.
        const ScriptedMessage& asked = script.messages().at(0);
        EXPECT_EQ(asked.style, unsigned(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
        EXPECT_NE(asked.text.find("Save it with these errors?\nNo leaves the file as it is"), std::string::npos);
    }
    EXPECT_FALSE(dlg.IsEnded());
    // The question comes before any writing, so after No both the file and its backup still hold
    // the original bytes.
    EXPECT_EQ(Bytes(path), original);
    EXPECT_EQ(Bytes(path + ".backup"), original);

    // Yes: saved with the errors, and the editor is done.
    {
        ScriptedPrompter script;
        script.expectMessage(IDYES, "Save it with these errors?");
        Press(dlg, IDOK);
    }
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_NE(Bytes(path), original);
    EXPECT_FALSE(nivor::PathExists(path + ".backup"));
}

TEST_F(MetEditTest, InsertDayAndClearColumns)
{
    Place("Year.met", MakeDailyMetText(2003, 1));
    CMetEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    const std::string tmax2 = Cell(dlg, 3, 2);
    // Two selected rows insert two days: 365 becomes 367 rows, rows 2 and 3 are blank, and the old
    // row 2 is found in row 4.
    SelectRows(dlg, 2, 3);
    Press(dlg, CMetEdit::IDC_INSERT_DAY);
    EXPECT_EQ(dlg.m_nRowCount, 367);
    EXPECT_EQ(Cell(dlg, 3, 2), "");
    EXPECT_EQ(Cell(dlg, 3, 4), tmax2);
    EXPECT_EQ(Cell(dlg, 1, 2), "01022003");
    // The dates continue without a gap. 2003 fills rows 1 to 365, so row 367 is 2 January 2004,
    // written month, day, year.
    EXPECT_EQ(Cell(dlg, 1, 367), "01022004"); // the values move two days later

    // A block of cells in columns 3 to 4 clears those columns in every row.
    dlg.Grid()->SetSelection(3, 10, 4, 11);
    EXPECT_EQ(dlg.GetDlgItemText(CMetEdit::IDC_DELETE), "Clear Cols");
    EXPECT_EQ(dlg.GetDlgItemText(CMetEdit::IDC_COUNT), "Selected\nCols:2");
    {
        ScriptedPrompter script;
        script.expectMessage(IDYES, "Ok to clear column data?");
        Press(dlg, CMetEdit::IDC_DELETE);
    }
    // Checked in the first and the last row, outside the selected rows 10 and 11, to show that the
    // whole column is cleared. Column 5 beside the block keeps its values.
    EXPECT_EQ(Cell(dlg, 3, 1), "");
    EXPECT_EQ(Cell(dlg, 4, 367), "");
    EXPECT_NE(Cell(dlg, 5, 367), "");

    // A block that takes in column 1 but not whole rows: nothing happens.
    dlg.Grid()->SetSelection(1, 4, 5, 6);
    Press(dlg, CMetEdit::IDC_DELETE);
    EXPECT_EQ(dlg.m_nRowCount, 367);
    EXPECT_NE(Cell(dlg, 5, 5), "");

    // With nothing selected the button explains itself instead of deleting; the script holds no
    // answer to a delete question because none may come.
    dlg.Grid()->SetAction(CSpreadSheet3::ActionDeselect);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "You must first select which days or columns to delete");
    Press(dlg, CMetEdit::IDC_DELETE);
}

TEST_F(MetEditTest, ColumnStatisticsFromThePopupMenu)
{
    std::string text = "=\r\n    2000 1 1    2000 1 3   0\r\n=\r\n";
    for (const char* l : {"   1   2000   0   1   10   1   0   50   0    0", "   2   2000   0   2   10   2   0   50   0    0",
                          "   3   2000   0   3   10   3   0   50   0    0"})
        text += std::string(l) + "\r\n";
    Place("Three.met", text);
    CMetEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    // Rows 2 and 3 of the column still hold 2 and 3, yet the result below is that there are no
    // values. An empty first cell counts as an empty column.
    dlg.Grid()->Core().clear({5, 1, 5, 1}); // radiation: first cell empty

    ScriptedPrompter script;
    // Each expectPopup picks a command from the next menu and the expectMessage after it accepts
    // the result box. Only two menus are scripted, so the clicks on the date column and on a title
    // must open none.
    script.expectPopup(32901).expectMessage(IDOK).expectPopup(32898).expectMessage(IDOK);
    dlg.Grid()->RightClickCell(3, 2, 10, 10);
    dlg.Grid()->RightClickCell(5, 2, 10, 10);
    dlg.Grid()->RightClickCell(1, 2, 10, 10);  // the date column: no menu
    dlg.Grid()->RightClickCell(3, 0, 10, 10);  // a title: no menu
    ASSERT_EQ(script.messages().size(), 2u);
    // Column 3 holds 1, 2 and 3 with mean 2. The squared distances sum to 2, and the root of 2 / 3
    // is 0.816497, so the sum is divided by the count and not by the count less one, which would
    // give 1.
    EXPECT_EQ(script.messages()[0].text, "Standard Deviaion of the values in Col 3 Is equal to 0.816497");
    EXPECT_EQ(script.messages()[1].text, "Col 5 holds no values to compute from.");
    ASSERT_EQ(script.popupRequests().size(), 2u);
    const std::vector<MenuItem>& items = script.popupRequests()[0].items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, "cut");
    EXPECT_EQ(items[3].text, "Compute");
    ASSERT_EQ(items[3].children.size(), 4u);
    EXPECT_EQ(items[3].children[3].command, 32901);
}

TEST_F(MetEditTest, DoubleClickOnATitlePlotsTheColumn)
{
    Place("Year.met", MakeDailyMetText(2003, 1));
    std::vector<PlotRequest> opened;
    // The opener is shared by the whole program and the lambda refers to a local vector, so the
    // one it replaces is kept and put back at the end of the test.
    const ChartWindowOpener before =
        SetChartWindowOpener([&](QWidget*, PlotRequest r) { opened.push_back(std::move(r)); });
    CMetEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    dlg.Grid()->DoubleClickCell(3, 5); // a data cell: nothing
    dlg.Grid()->DoubleClickCell(1, 0); // the date column: nothing
    EXPECT_FALSE(nivor::PathExists(m_met.file("PlotData0.pbn")));

    dlg.Grid()->DoubleClickCell(3, 0);
    // One 4-byte value for each of the 365 days, in both the day file and the value file.
    EXPECT_EQ(nivor::FileSize(m_met.file("PlotData0.pbn")), 365 * 4);
    EXPECT_EQ(nivor::FileSize(m_met.file("PlotData1.pbn")), 365 * 4);
    EXPECT_FALSE(nivor::PathExists(m_cwd.dir().file("PlotData0.pbn")));
    ASSERT_EQ(opened.size(), 1u);
    const PlotRequest& r = opened.front();
    EXPECT_EQ(r.files, (std::vector<std::string>{m_met.file("PlotData0.pbn"), m_met.file("PlotData1.pbn")}));
    EXPECT_STREQ(r.info.title, "Maximum Air Temp (C)");
    EXPECT_STREQ(r.info.xLabel, "Days");
    EXPECT_EQ(r.info.startValue, 2003);
    EXPECT_EQ(r.info.calendarAxis, 1);
    EXPECT_EQ(r.info.dataColumn, 365);
    EXPECT_EQ(r.columns, (std::vector<std::string>{"DAYS", "Maximum Air Temp (C)"}));

    // Cancel removes the column files with the other temporary files.
    Press(dlg, IDCANCEL);
    EXPECT_FALSE(nivor::PathExists(m_met.file("PlotData0.pbn")));
    SetChartWindowOpener(before);
}

TEST_F(MetEditTest, AFailedWriteKeepsTheEditorTheFileAndTheBackup)
{
    const std::string original = MakeDailyMetText(2001, 1);
    const std::string path = Place("One.met", original);
    // A folder already holds the name chosen below, so no file can be written there. This makes
    // the save fail without depending on access rights.
    std::filesystem::create_directory(m_met.file("Folder.met"));
    CMetEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    ASSERT_TRUE(dlg.Grid()->EditCell(3, 1, "20"));
    ScriptedPrompter script;
    script.expectFiles({m_met.file("Folder.met")}).expectMessage(IDOK, "Unable to save");
    Press(dlg, CMetEdit::IDC_SAVE_AS);
    EXPECT_EQ(script.fileRequests().at(0).filter, "NIVOR98 Daily Meteorology Files (*.MET)|*.MET||");
    EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_FALSE(dlg.IsEnded());
    // The edit survives the failed save, shown with the grid's two decimals, and the editor stays
    // open so the user can try another name.
    EXPECT_EQ(Cell(dlg, 3, 1), "20.00");
    EXPECT_EQ(Bytes(path), original);
    EXPECT_EQ(Bytes(path + ".backup"), original);
}

// The backup copy cannot be made (a folder holds its name): the user is
// told, the file can still be edited, Cancel puts nothing back over it, and
// a Save ends the editor as usual without touching what holds that name.
TEST_F(MetEditTest, ABackupThatCannotBeMadeIsToldAndNeverPutBack)
{
    const std::string original = MakeDailyMetText(2001, 1);
    const std::string path = Place("One.met", original);
    // The inner folder keeps the one with the backup's name from being empty, so neither a plain
    // remove nor a rename can take it out of the way.
    std::filesystem::create_directories(path + ".backup/older");
    // Cancel has to run first. The file is placed once, before the loop, and the Save round
    // changes it for good.
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "Save" : "Cancel");
        CMetEdit dlg(m_path);
        {
            ScriptedPrompter script;
            script.expectMessage(IDOK, "No backup copy of " + path + " could be made:\n" + path + ".backup: is a folder");
            ASSERT_TRUE(dlg.InitForTest());
        }
        ASSERT_TRUE(dlg.Grid()->EditCell(3, 1, "20"));
        Press(dlg, save ? IDOK : IDCANCEL);
        EXPECT_TRUE(dlg.IsEnded());
        // The bytes must be the original after Cancel and must differ after Save.
        EXPECT_EQ(Bytes(path) == original, !save);
        EXPECT_TRUE(std::filesystem::is_directory(path + ".backup/older"));
    }
}

TEST_F(MetEditTest, SaveAsWritesTheNewFileAndLeavesTheFirstOneAlone)
{
    const std::string original = MakeDailyMetText(2001, 1);
    const std::string path = Place("One.met", original);
    CMetEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    ASSERT_TRUE(dlg.Grid()->EditCell(3, 1, "20"));
    ScriptedPrompter script;
    script.expectFiles({m_met.file("Copy.met")});
    Press(dlg, CMetEdit::IDC_SAVE_AS);
    // The editor now works on the new name, so a later OK would write there and not to the first
    // file.
    EXPECT_EQ(dlg.Path(), m_met.file("Copy.met"));
    EXPECT_FALSE(dlg.IsEnded()); // no backup of the new name
    MetFileData copy;
    ASSERT_TRUE(ReadMetFile(m_met.file("Copy.met"), MetKind::Daily, copy).ok);
    EXPECT_EQ(copy.daily[0].tempMax, 20);
    EXPECT_EQ(Bytes(path), original);
    Press(dlg, IDCANCEL);
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);
    // Cancel ends the editor but does not take back the copy that was already saved.
    EXPECT_TRUE(nivor::PathExists(m_met.file("Copy.met")));
}

TEST_F(MetEditTest, RefusedFilesAreNamedWithTheirLineAndNotTouched)
{
    const std::string text = "=\r\n    2000 1 1    2000 1 1   0\r\n=\r\n";
    const std::string path = Place("Empty.met", text);
    CMetEdit dlg(m_path);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Empty.met:2: no data line follows record 1");
    EXPECT_FALSE(dlg.InitForTest());
    EXPECT_EQ(dlg.GetResult(), IDCANCEL);
    EXPECT_EQ(Bytes(path), text);
    EXPECT_FALSE(nivor::PathExists(path + ".backup"));
}

TEST_F(MetEditTest, RecordOneIsCorrectedBySaveAsTheReadingSaid)
{
    std::string text = "=\r\n    2000 1 1    2000 1 9   0\r\n=\r\n";
    // The data cover days 2 and 3, while record 1 claims 1 to 9 January, so both dates are
    // reported. The messages write dates as day/month/year.
    text += "   2   2000   1   2   3   4   0   50   0    0\r\n   3   2000   1   2   3   4   0   50   0    0\r\n";
    const std::string path = Place("Dates.met", text);
    CMetEdit dlg(m_path);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "The defined begin date (1/1/2000)").expectMessage(IDOK, "The defined end date (9/1/2000)");
    ASSERT_TRUE(dlg.InitForTest());
    Press(dlg, IDOK);
    EXPECT_EQ(dlg.GetResult(), IDOK);
    // Nothing was edited in the grid, yet OK writes the file, because the reading has corrected
    // record 1. The new dates, 2 and 3 January, come from the data.
    EXPECT_NE(Bytes(path).find("    2000 1 2    2000 1 3   0\r\n"), std::string::npos);
}

TEST_F(MetEditTest, ReadingMessagesAppearWhileLoading)
{
    std::string text = "=\r\n    1899 12 30    1900 1 2   0\r\n=\r\n";
    // Day 365 of 1899 is 31 December, one day after the defined begin, and day 1 of 1900 is one
    // day before the defined end. Both dates therefore get a message besides the one about early
    // years.
    text += "   365   1899   1   2   3   4   0   50   0    0\r\n   1   1900   1   2   3   4   0   50   0    0\r\n";
    Place("Old.met", text);
    CMetEdit dlg(m_path);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "before the year 1900")
        .expectMessage(IDOK, "The defined begin date (30/12/1899)")
        .expectMessage(IDOK, "The defined end date (2/1/1900)");
    ASSERT_TRUE(dlg.InitForTest());
    // The early year is only a warning, while a date in record 1 that disagrees with the data is
    // shown as an error; the file opens in either case.
    EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(script.messages().at(1).style, unsigned(MB_OK | MB_ICONERROR));
    EXPECT_EQ(dlg.m_nRowCount, 2);
}

TEST_F(MetEditTest, ANewFileIsTypedAndSavedWithTheFixedBlock)
{
    // Only the name is set and no file is written, so the editor starts with an empty grid.
    m_path = m_met.file("New.met");
    CMetEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(dlg.m_nRowCount, 0);
    {   // Nothing typed yet: nothing to save, and the user is told.
        ScriptedPrompter script;
        script.expectMessage(IDOK, "There are no data rows to save.\nNothing has been saved.");
        Press(dlg, IDOK);
    }
    EXPECT_FALSE(nivor::PathExists(m_path));
    for (int row = 1; row <= 2; ++row) {
        // Typed with the day first: the saved record 1 reads 01/03/2002 as 1 March.
        ASSERT_TRUE(dlg.Grid()->EditCell(1, row, row == 1 ? "01/03/2002" : "02/03/2002"));
        // Each cell gets its own column number, so Tmin 2 stays below Tmax 3 and the check passes.
        // Column 9, the rain, is left blank, and the save goes through without a question.
        for (int col = 2; col <= 8; ++col)
            ASSERT_TRUE(dlg.Grid()->EditCell(col, row, std::to_string(col)));
    }
    Press(dlg, IDOK);
    EXPECT_FALSE(dlg.IsEnded()); // a new name has no backup to drop
    MetFileData saved;
    ASSERT_TRUE(ReadMetFile(m_path, MetKind::Daily, saved).ok);
    EXPECT_EQ(FormatRecord1(saved.record1), "    2002 3 1    2002 3 2   0");
    EXPECT_EQ(saved.daily.size(), 2u);
    // Index 3 is the fourth line, part of the header block the editor supplies when there was no
    // file to take a header from.
    EXPECT_EQ(nivor::SplitLines(Bytes(m_path)).at(3), "=                  User edited/created daily met file");
}

} // namespace
