// The breakpoint editor offscreen: a new file built storm by storm, editing
// a storm's points (sorting, flat points, checks), inserting a storm between
// two of one day, refusals on Save, an unwritable file, and smoothing.

#include "weather/brkedit.h"

#include "platform/spreadsheet3.h"
#include "shared/convert.h"
#include "shared/fileio.h"
#include "weather/brkeditrows.h"

#include "modalhookscope.h"
#include "scripted_prompter.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::string kTwoStorms = std::string(79, '=') + "\r\n=\r\n1\r\n"
                               "     2021        6        3        0    0.500\r\n"
                               "    0.000       600    0.250       660    0.500       720\r\n"
                               "     2021        6        2        0    0.300\r\n"
                               "    0.000       900    0.300       960\r\n";

class BrkEditTest : public ::testing::Test {
protected:
    // Puts a file into the meteorology folder and names it for editing.
    std::string Place(const std::string& name, const std::string& bytes)
    {
        // Sets m_path as well as returning it, so a test can open the editor on m_path without
        // keeping the result.
        return m_path = m_met.write(name, bytes);
    }
    // The result of the lookup is used unchecked, so id has to name a button of this dialog.
    static void Press(CDialog& dlg, int id) { dlg.GetDlgItemAs<CButton>(id)->Click(); }
    // Takes time before depth, as the grid's columns 1 and 2 do, while the file holds depth first.
    // A failed ASSERT here leaves this helper only; the calling test goes on and shows the failure
    // along with whatever follows from it.
    static void EnterPoints(CBrkEdit& dlg, std::initializer_list<std::pair<const char*, const char*>> points)
    {
        int row = 1;
        for (const auto& [time, depth] : points) {
            ASSERT_TRUE(dlg.PointGrid()->EditCell(1, row, time));
            ASSERT_TRUE(dlg.PointGrid()->EditCell(2, row, depth));
            ++row;
        }
    }
    TempDir m_met;
    std::string m_path; // the file the next editor opens
};

} // namespace

TEST_F(BrkEditTest, ANewFileIsBuiltStormByStorm)
{
    const std::string path = m_met.file("New.BRK");
    CBrkEdit dlg(path);
    ASSERT_TRUE(dlg.InitForTest());
    // No storm read: the first storm's date is asked for at once.
    EXPECT_EQ(dlg.ShownGroup(), CBrkEdit::Group::NewStorm);
    EXPECT_EQ(dlg.GetDlgItemText(CBrkEdit::IDC_HINT), "Enter information for the first storm event ");
    EXPECT_EQ(dlg.NewStormGrid()->Core().header(1), "Enter 1st Storm Date");
    ASSERT_TRUE(dlg.NewStormGrid()->EditCell(1, 1, "04/07/2021"));
    Press(dlg, CBrkEdit::IDC_CONTINUE);
    ASSERT_EQ(dlg.ShownGroup(), CBrkEdit::Group::Points);
    EXPECT_EQ(dlg.GetDlgItemText(CBrkEdit::IDC_DATE), "04/07/2021");
    // The grid offers ten rows before anything is entered; the five points below fill the first
    // half.
    EXPECT_EQ(dlg.PointGrid()->GetMaxRows(), 10);
    // Out of order, one flat point, and past midnight.
    EnterPoints(dlg, {{"1441", "0.8"}, {"1380", "0"}, {"1400", "0.5"}, {"1410", "0.51"}, {"1420", "0.52"}});
    Press(dlg, CBrkEdit::IDC_POINTS_SAVE);
    ASSERT_EQ(dlg.ShownGroup(), CBrkEdit::Group::Storms);
    // Column 2 is the number of points. Sorted, the depths run 0, 0.5, 0.51, 0.52, 0.8; the point
    // at 1410 rises just 0.01 from the one before and to the one after, so it is dropped and four
    // of five remain.
    EXPECT_EQ(dlg.StormGrid()->Core().value(2, 1), "4");
    EXPECT_EQ(dlg.GetDlgItemText(CBrkEdit::IDC_COUNTS), "Total\nStorms:1");

    Press(dlg, IDOK);
    EXPECT_EQ(dlg.GetResult(), IDOK);
    std::vector<BrkPointStorms> back;
    ASSERT_TRUE(ReadBrkFile(path, back).ok);
    ASSERT_EQ(back.size(), 1u);
    // Day 185 is 4 July in a year of 365 days (181 days to the end of June, plus 4), which shows
    // that the date was taken day first. The midnight flag is 1 because the last time, 1441, lies
    // past minute 1440.
    EXPECT_EQ(back[0], BrkPointStorms(2021, 185, 4, 1, 0.8f, {0, 1380, 0.5f, 1400, 0.52f, 1420, 0.8f, 1441}));
    std::string text;
    ASSERT_TRUE(nivor::ReadFileBytes(path, text).ok);
    EXPECT_EQ(BrkLeadingLines(text), BrkHeaderLines(BrkLayout::Editor));
}

TEST_F(BrkEditTest, EditingAStormChecksItAgainstItsNeighbours)
{
    const std::string path = Place("Two.brk", kTwoStorms);
    CBrkEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(dlg.GetWindowText(), "Edit/Create BreakPoint Datafile:  Two.brk");
    EXPECT_EQ(dlg.GetDlgItemText(CBrkEdit::IDC_COUNTS), "Total\nStorms:2");
    dlg.StormGrid()->DoubleClickCell(1, 1);
    ASSERT_EQ(dlg.ShownGroup(), CBrkEdit::Group::Points);
    // 720 - 600, the last time less the first.
    EXPECT_EQ(dlg.GetDlgItemText(CBrkEdit::IDC_DURATION), "120");
    EXPECT_EQ(StrToFloatNoCheck(dlg.PointGrid()->Core().value(1, 3)), 720.0f);
    // Running into the next storm at minute 900 is refused.
    ASSERT_TRUE(dlg.PointGrid()->EditCell(1, 3, "950"));
    {
        ScriptedPrompter script;
        // The limit named is the second storm's first minute, 900, as 950 would run past it.
        script.expectMessage(IDOK, "Ending of storm overlaps into following storm\nReset storm ending before: 900");
        Press(dlg, CBrkEdit::IDC_POINTS_SAVE);
    }
    // A refused save keeps the points view open with the edit in it. Cancel then drops the 950,
    // which the byte comparison at the end proves.
    EXPECT_EQ(dlg.ShownGroup(), CBrkEdit::Group::Points);
    Press(dlg, CBrkEdit::IDC_POINTS_CANCEL);

    // Saving unchanged gives the file back.
    Press(dlg, IDOK);
    std::string text;
    ASSERT_TRUE(nivor::ReadFileBytes(path, text).ok);
    EXPECT_EQ(text, kTwoStorms);
}

// Each view says what it asks for: the new-storm view its own hint, not the
// storm list's, and the points view its labels.
TEST_F(BrkEditTest, EachViewShowsItsOwnHint)
{
    Place("Two.brk", kTwoStorms);
    CBrkEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    const std::string storms = dlg.GetDlgItemText(CBrkEdit::IDC_HINT);
    EXPECT_EQ(storms, "Click on row number and select to edit data points ");
    for (int button : {CBrkEdit::IDC_APPEND_STORM, CBrkEdit::IDC_INSERT_STORM}) {
        // Column 0 is the row number, the place the hint tells the user to click. The row is
        // picked afresh for each button, since the previous round went through the new-storm view
        // and back.
        dlg.StormGrid()->ClickCell(0, 1);
        Press(dlg, button);
        ASSERT_EQ(dlg.ShownGroup(), CBrkEdit::Group::NewStorm) << button;
        EXPECT_EQ(dlg.GetDlgItemText(CBrkEdit::IDC_HINT), "Enter the new storm's date, then Continue");
        Press(dlg, CBrkEdit::IDC_NEW_CANCEL);
        // Cancel has to bring the storm list's hint back, not leave the new-storm one standing.
        EXPECT_EQ(dlg.GetDlgItemText(CBrkEdit::IDC_HINT), storms);
    }
    dlg.StormGrid()->DoubleClickCell(1, 1);
    ASSERT_EQ(dlg.ShownGroup(), CBrkEdit::Group::Points);
    EXPECT_EQ(dlg.GetDlgItemText(CBrkEdit::IDC_TOTAL_RAIN_LABEL), "Total Amount of Rain (in)");
    EXPECT_EQ(dlg.GetDlgItemText(CBrkEdit::IDC_HINT),
              "Click on data cell and enter a new value\nClick on row number or column title to select");
}

TEST_F(BrkEditTest, InsertingBetweenTwoStormsOfADayAsksForAStartMinute)
{
    const std::string path = Place("Two.brk", kTwoStorms);
    CBrkEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    // Picks the second storm, so the new one goes between the two. Both fall on 6 January, which
    // fixes the date and leaves just the start minute to ask for.
    dlg.StormGrid()->ClickCell(0, 2);
    Press(dlg, CBrkEdit::IDC_INSERT_STORM);
    ASSERT_EQ(dlg.ShownGroup(), CBrkEdit::Group::NewStorm);
    EXPECT_EQ(dlg.NewStormGrid()->Core().header(1), "Start Time\n 06/01/2021 (min)");
    // One minute after the first storm's end: 720 + 1. The lower key carries the same minute, so
    // the offered text and the bound used for checking agree.
    EXPECT_EQ(dlg.NewStormGrid()->Core().value(1, 1), "721");
    EXPECT_EQ(MomentKeyMinute(dlg.LowerKey()), 721);
    { // told: the column, the text and why; past the next storm's start
        ScriptedPrompter told;
        told.expectMessage(IDOK, "was not taken");
        // 900 is the start of the storm that follows, so even touching it is refused. The cell
        // goes back to a usable value, and Continue below works without another entry.
        EXPECT_FALSE(dlg.NewStormGrid()->EditCell(1, 1, "900"));
    }
    Press(dlg, CBrkEdit::IDC_CONTINUE);
    ASSERT_EQ(dlg.ShownGroup(), CBrkEdit::Group::Points);
    EnterPoints(dlg, {{"750", "0"}, {"800", "0.2"}});
    Press(dlg, CBrkEdit::IDC_POINTS_SAVE);
    ASSERT_EQ(dlg.ShownGroup(), CBrkEdit::Group::Storms);
    EXPECT_EQ(dlg.GetDlgItemText(CBrkEdit::IDC_COUNTS), "Total\nStorms:3");
    // Column 3 is the start time. The first point entered, 750, decides it, not the 721 offered
    // earlier; row 2 shows the storm landed between its neighbours.
    EXPECT_EQ(StrToFloatNoCheck(dlg.StormGrid()->Core().value(3, 2)), 750.0f);
    Press(dlg, IDOK);
    std::vector<BrkPointStorms> back;
    ASSERT_TRUE(ReadBrkFile(path, back).ok);
    ASSERT_EQ(back.size(), 3u);
    // Read back as depth, time, depth, time, though the points were entered time first.
    EXPECT_EQ(back[1].pairs, (std::vector<float>{0, 750, 0.2f, 800}));
}

TEST_F(BrkEditTest, SaveRefusesWhatItCannotWriteAndStaysOpen)
{
    Place("Storms/Two.brk", kTwoStorms);
    CBrkEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    // Writes the cell through the grid's core instead of EditCell, to put a count into the row
    // that Save itself has to refuse.
    dlg.StormGrid()->Core().setValue(2, 2, "501");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Storm 2 (06/01/2021) holds \"501\" breakpoints");
        Press(dlg, IDOK);
    }
    EXPECT_FALSE(dlg.IsEnded());
    // Restores the true count, so the second refusal can come from the missing folder alone.
    dlg.StormGrid()->Core().setValue(2, 2, "2");
    // The file's folder goes while the editor is open: nothing can be written there.
    std::filesystem::rename(m_met.file("Storms"), m_met.file("Gone"));
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Unable to save");
        Press(dlg, IDOK);
    }
    EXPECT_FALSE(dlg.IsEnded());
}

TEST_F(BrkEditTest, SmoothingWritesTheNormalizedFileBesideTheEditedOne)
{
    const std::string path = Place("Two.brk", kTwoStorms);
    CBrkEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    int bounds = 0;
    // Runs for each modal dialog opened while the hook is in scope, thus inside the presses of
    // Smooth below. The cast to a reference throws if a dialog of another type appears. The
    // counter is declared before the hook because the lambda holds a reference to it.
    ModalHookScope hook([&](CDialog& d) {
        ++bounds;
        auto& b = dynamic_cast<CGetIntensityBounds&>(d);
        // Equal bounds are the edge case: the maximum has to be greater than the minimum, so 10
        // and 10 are refused and the dialog stays open for the second try.
        b.SetDlgItemText(CGetIntensityBounds::IDC_MIN, "10");
        b.SetDlgItemText(CGetIntensityBounds::IDC_MAX, "10");
        {
            ScriptedPrompter script;
            script.expectMessage(IDOK, "Error: the maximum intensity must be greater than the minimum intensity");
            Press(b, IDOK);
        }
        EXPECT_FALSE(b.IsEnded());
        b.SetDlgItemText(CGetIntensityBounds::IDC_MIN, "0.1");
        b.SetDlgItemText(CGetIntensityBounds::IDC_MAX, "10.0");
        Press(b, IDOK);
    });
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Normalized the breakpoint File.");
        Press(dlg, CBrkEdit::IDC_SMOOTH);
    }
    std::string text;
    ASSERT_TRUE(nivor::ReadFileBytes(m_met.file("Two_Norm.BRK"), text).ok);
    EXPECT_NE(text.find("Normalized storm breakpoint file"), std::string::npos);
    {
        ScriptedPrompter script;
        // The file from the first press is there now. Answering Cancel declines to go on with it.
        script.expectMessage(IDCANCEL, "A normalized breakpoint file for this scenario already exists.");
        Press(dlg, CBrkEdit::IDC_SMOOTH);
    }
    // The bounds dialog came up on both presses, the cancelled one included.
    EXPECT_EQ(bounds, 2);
    std::string edited;
    ASSERT_TRUE(nivor::ReadFileBytes(path, edited).ok);
    // Smoothing writes to Two_Norm.BRK; the file being edited keeps its bytes.
    EXPECT_EQ(edited, kTwoStorms);
}

TEST_F(BrkEditTest, OkWithoutAnEditWritesTheFileByteForByte)
{
    // The storms as read, saved unedited, give the file back byte for byte.
    const std::string path = Place("Two.brk", kTwoStorms);
    CBrkEdit dlg(m_path);
    ASSERT_TRUE(dlg.InitForTest());
    Press(dlg, IDOK);
    // Contrast with the refusals above, after which the dialog stays open.
    EXPECT_TRUE(dlg.IsEnded());
    std::string bytes;
    ASSERT_TRUE(nivor::ReadFileBytes(path, bytes).ok);
    EXPECT_EQ(bytes, kTwoStorms);
}

TEST_F(BrkEditTest, StormsAfterAHeaderTheReaderRefusesAreKeptBySave)
{
    // The reader stops at the "1900 0" header: its storm and the one after
    // it are not shown, and neither is lost.
    const std::string unread = "     1900        0        2        0    0.400\r\n"
                               "    0.000       600    0.400       660\r\n"
                               "     2021        9        2        0    0.300\r\n"
                               "    0.000       900    0.300       960\r\n";
    const std::string original = kTwoStorms + unread;
    const std::string path = Place("Tail.brk", original);
    // Opens the editor and answers the message about the unread part. It returns nothing because
    // ASSERT_TRUE needs a void function. The count of 2 shows that the storms ahead of the fault
    // were loaded.
    auto open = [&](CBrkEdit& dlg) {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Expecting to read storm header, but instead found: \n1900  0 ...");
        ASSERT_TRUE(dlg.InitForTest());
        EXPECT_NE(script.messages().at(0).text.find("The storms from line 8 on are not shown. Saving keeps them, as "
                                                    "they are, at the end of Tail.brk."),
                  std::string::npos);
        EXPECT_EQ(dlg.StormGrid()->GetDataRowCnt(), 2);
    };
    // OK and Cancel are tried on the same file in turn, so the second round also proves that the
    // first one left it whole.
    for (int button : {IDOK, IDCANCEL}) { // nothing changed: the file stays as it is
        CBrkEdit dlg(m_path);
        open(dlg);
        ScriptedPrompter none;
        Press(dlg, button);
        EXPECT_EQ(dlg.GetResult(), button);
        std::string bytes;
        ASSERT_TRUE(nivor::ReadFileBytes(path, bytes).ok);
        EXPECT_EQ(bytes, original);
    }
    {   // The first storm deleted: the rest is written after the second.
        CBrkEdit dlg(m_path);
        open(dlg);
        // Selects row 1, the storm from 600 to 720.
        dlg.StormGrid()->SetSelection(-1, 1, -1, 1);
        ScriptedPrompter script;
        script.expectMessage(IDYES, "Ok to delete Storm events?");
        Press(dlg, CBrkEdit::IDC_DELETE_STORM);
        Press(dlg, IDOK);
        EXPECT_EQ(dlg.GetResult(), IDOK);
    }
    std::string saved;
    ASSERT_TRUE(nivor::ReadFileBytes(path, saved).ok);
    // The leading lines, the remaining storm, then the unread text with its bytes unchanged.
    // Losing that tail on Save would destroy storms the user was never shown.
    EXPECT_EQ(saved, std::string(79, '=') + "\r\n=\r\n1\r\n"
                         "     2021        6        2        0    0.300\r\n"
                         "    0.000       900    0.300       960\r\n" +
                         unread);
}
