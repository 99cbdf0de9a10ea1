// "Grisel.dat" and the Soil Erosion page of the site sheet.

#include "input/fuzz/inputfuzzharness.h"
#include "input/griselfile.h"
#include "input/sitedescriptionsheet.h"

#include "corpusreplay.h"
#include "platform/runsheet.h"
#include "platform/spreadsheet3.h"
#include "scripted_prompter.h"
#include "shared/cmasterp.h"
#include "shared/fileops.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"
#include "shared/workbenchdirs.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

using P10 = CMyPropertyPage10;

namespace {

// A complete file with two periods. The slope is stored as a tangent, 0.087488664 for 5 degrees,
// and the dates and the last three lines have one column per period. The area 9.9 differs from the
// areas the tests pass in or set up, which shows whose area ends up in the output.
const char* const kTwoPeriods = "= erosion\n"
                                "T\n"
                                "9.9       1         1   \n"
                                "20        \n"
                                "1         0.5       \n"
                                "30        0.087488664\n"
                                "1         1.0       0.2       \n"
                                "1\n"
                                "001       121       \n"
                                "1         1.0       \n"
                                "0.1     0.2     \n"
                                "0.5     0.6     \n"
                                "0.05    0.04    \n";

} // namespace

// Reads the sample, formats it with another area, and reads the result again, so both directions
// of the degree-to-tangent conversion are covered.
TEST(GriselFile, ReadsAndWritesTheSlopeAsItsTangent)
{
    GriselData d;
    std::string error;
    ASSERT_TRUE(ReadGrisel(kTwoPeriods, "Grisel.dat", d, error)) << error;
    EXPECT_TRUE(d.enrichment);
    EXPECT_EQ(d.clayArea, 20.0f);
    EXPECT_EQ(d.drainageArea, 0.5f);
    EXPECT_EQ(d.slopeLength, 30.0f);
    EXPECT_NEAR(d.slopeDegrees, 5.0f, 1e-5);
    EXPECT_EQ(d.erodibility, 0.2f);
    EXPECT_EQ(d.Periods(), 2);
    EXPECT_EQ(d.dates[1], "121");
    // Unused periods hold "-1", and Periods() stops counting before them: two dates are given, so
    // index 2 is the first free one.
    EXPECT_EQ(d.dates[2], "-1");
    // Factors are indexed by line first and period second: third factor line, second period.
    EXPECT_EQ(d.factors[2][1], "0.04");

    // Set to exactly 5 so the tangent expected in the text does not depend on the rounding of the
    // value just read.
    d.slopeDegrees = 5;
    const std::string text = FormatGrisel(d, 1.5f, 2, GriselHeader(kTwoPeriods));
    EXPECT_NE(text.find("30        0.08748866"), std::string::npos) << text;
    // rfind with position 0 matches at the start of the text only, so this is a "starts with"
    // check. The area written is the 1.5 passed in, not the 9.9 that was read.
    EXPECT_EQ(text.rfind("= erosion\nT\n1.5       1         1   \n20        \n", 0), 0u) << text;
    EXPECT_NE(text.find("\n001       121       \n"), std::string::npos);
    EXPECT_NE(text.find("\n0.05    0.04    \n"), std::string::npos);
    GriselData again;
    ASSERT_TRUE(ReadGrisel(text, "Grisel.dat", again, error)) << error;
    EXPECT_NEAR(again.slopeDegrees, 5.0f, 1e-5);
}

TEST(GriselFile, RefusesBadValuesWithFileAndLine)
{
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"= h\n", "Grisel.dat:2: the enrichment flag is missing"},
        {"F\n1 1 1\nabc\n", "Grisel.dat:3: the clay surface area: expected a number"},
        {"F\n1 1 1\n20\n1 0\n1 0\n1 1 0.2\n1\n001 400\n", "Grisel.dat:8: period date: the number \"400\""},
        {"F\n1 1 1\n20\n1 0\n1 0\n1 1 0.2\n1\n001\n1 1\n0.1\n", "Grisel.dat:11: a factor line is missing"},
        {"F\n1 1 1\n20\n1 0\n1 1e30\n", "Grisel.dat:5: the slope: the number \"1e30\" is out of range"},
    };
    for (const Case& c : cases) {
        GriselData d;
        std::string error;
        EXPECT_FALSE(ReadGrisel(c.text, "Grisel.dat", d, error)) << c.text;
        // Compares only the beginning, because a message may go on after the part given in the
        // table.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
    }
}

// The second and third arguments act differently. Lowering the second to 2 cuts the result to 2
// periods; lowering the third to 2 leaves the result at 3 and still expects the chopped flag.
TEST(GriselFile, DatesAreCutToTheFactorsGiven)
{
    bool chopped = false;
    EXPECT_EQ(WrittenPeriods(3, 3, 3, chopped), 3);
    EXPECT_FALSE(chopped);
    EXPECT_EQ(WrittenPeriods(3, 2, 3, chopped), 2);
    EXPECT_TRUE(chopped);
    EXPECT_EQ(WrittenPeriods(3, 3, 2, chopped), 3);
    EXPECT_TRUE(chopped);
}

TEST(InputCorpus, EveryInputIsReadOrRefusedWithFileAndLine)
{
    ReplayCorpus("input/corpus", inputfuzz::CheckInputReaders);
}

namespace {

// Gives each test a temporary scenario folder, a one-horizon record of 2 area units and 2 degrees
// of slope, and a property sheet over both. A test first writes the Grisel.dat it wants, then
// calls Open, edits through the page's controls and grids, and ends the sheet with OK or Cancel.
// What reached the disk is then read back from the folder.
class ErosionPageTest : public ::testing::Test {
protected:
    // Runs after the members are constructed, so the sheet already exists here. The values still
    // reach the page because it is set up later, in Open.
    void SetUp() override
    {
        std::memset(&m_records.masterp, 0, sizeof m_records.masterp);
        m_records.masterp.nhor = 1;
        m_records.masterp.horthk[0] = 30;
        m_records.masterp.area = 2.0f;
        m_records.masterp.climateZone = 2; // what the first page asks before it can be left
        m_records.masterp.co2 = 330;
        // The record holds radians, the page shows degrees and the file holds a tangent. This
        // slope of about 0.0349 radians is also the lower limit the page sets for its own slope
        // field.
        m_records.masterp.slope = 0.017453292f * 2; // 2 degrees
        // The blank line at the end belongs to the template but is not carried into the written
        // file; the defaults test checks that "T" follows the second header line directly.
        m_cwd.dir().write("db/Headers/GRISEL.hdr", "= template header\n= second\n\n");
        SaveOnOK(m_sheet, [this] { return m_sheet.Save(); }); // as the opener does
    }

    // Call it after Grisel.dat has been written, since the page takes its contents from the file
    // when it is set up. Uses EXPECT because ASSERT returns without a value and cannot be used in
    // a function that returns a reference.
    P10& Open()
    {
        EXPECT_TRUE(m_sheet.InitForTest());
        // Pages are counted from 0, so index 9 is m_page10.
        EXPECT_TRUE(m_sheet.SetActivePage(9));
        return m_sheet.m_page10;
    }
    // Column comes before row. In both grids a column is a period; the dates grid is used in row
    // 1, the factor grid in rows 1 to 3.
    static bool Locked(CSpreadSheet3* g, int col, int row) { return g->Core().isLocked(col, row); }

    // Declaration order matters from here on: m_dirs takes its path from m_cwd, and m_sheet is
    // built from all the members above it. Destruction runs in reverse, so the sheet is gone
    // before the folder.
    ScopedTempCwd m_cwd; // the scenario folder, current as the scenario window makes it
    ScenarioRecords m_records;
    const WorkbenchDirs m_dirs{.database = m_cwd.path() + "/db"}; // the installation's
    ScenarioState m_state;
    CMyPropertySheet m_sheet{m_records, m_cwd.path(), m_state, m_dirs};
};

} // namespace

TEST_F(ErosionPageTest, DefaultsWithoutAFileAndTheTemplateHeader)
{
    P10& p = Open();
    EXPECT_EQ(p.GetDlgItemText(P10::IDC_AREA), "2");
    EXPECT_EQ(p.GetDlgItemText(P10::IDC_CLAY_AREA), "20");
    EXPECT_EQ(p.GetDlgItemText(P10::IDC_ERODIBILITY), "0.005");
    EXPECT_NEAR(std::stof(p.GetDlgItemText(P10::IDC_SLOPE)), 2.0f, 1e-4);
    EXPECT_EQ(p.IsDlgButtonChecked(P10::IDC_ENRICHMENT), BST_CHECKED);
    CSpreadSheet3* d = p.DatesGrid();
    CSpreadSheet3* f = p.FactorGrid();
    // With one period in use, the next date is open and shows "-1", while the one after it is
    // locked. The same rule keeps the factors of period 2 locked until its date is entered.
    EXPECT_EQ(d->Core().value(2, 1), "-1");
    EXPECT_FALSE(Locked(d, 2, 1));
    EXPECT_TRUE(Locked(d, 3, 1));
    // 8947848 is 0x888888, a mid grey marking a locked cell.
    EXPECT_EQ(d->Core().backColor(3, 1), 8947848u);
    EXPECT_EQ(f->Core().displayText(1, 3), "0.010");
    EXPECT_TRUE(Locked(f, 2, 1));

    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    const std::string text = m_cwd.dir().read("Grisel.dat");
    // The 30 characters are 18 for the first header line, 9 for the second, 2 for the flag line
    // and the first digit of the area.
    EXPECT_EQ(text.substr(0, 30), "= template header\n= second\nT\n2");
    // Only the first date is written; the "-1" shown for period 2 does not reach the file.
    EXPECT_NE(text.find("\n001       \n"), std::string::npos) << text;
}

TEST_F(ErosionPageTest, AFileItCouldNotReadIsReplacedOnlyWhenTheUserAgrees)
{
    // The factor lines are missing: the page shows its defaults.
    const std::string damaged = std::string(kTwoPeriods).substr(0, std::string(kTwoPeriods).find("0.1     0.2"));
    const char* const question = "Grisel.dat could not be read and will be replaced by what is shown. Save anyway?";
    enum class Step { Cancel, OkUnedited, EditedNo, EditedYes };
    // Four ways out of a sheet opened on the damaged file. Only an edit followed by OK brings up
    // the question, and only the answer yes replaces the file.
    for (Step step : {Step::Cancel, Step::OkUnedited, Step::EditedNo, Step::EditedYes}) {
        SCOPED_TRACE(int(step));
        // Written again for each step, so no step depends on what the previous one left behind.
        m_cwd.dir().write("Grisel.dat", damaged);
        {
            CMyPropertySheet sheet(m_records, m_cwd.path(), m_state, m_dirs);
            SaveOnOK(sheet, [&sheet] { return sheet.Save(); });
            ScriptedPrompter script;
            // Queued before InitForTest because the message appears while the sheet is being
            // opened.
            script.expectMessage(IDOK, "Grisel.dat:11: a factor line is missing\nThe erosion inputs are shown with "
                                       "their defaults.\nGrisel.dat could not be read; saving a change asks before "
                                       "replacing it.");
            ASSERT_TRUE(sheet.InitForTest());
            ASSERT_TRUE(sheet.SetActivePage(9));
            P10& p = sheet.m_page10;
            EXPECT_EQ(p.GetDlgItemText(P10::IDC_CLAY_AREA), "20"); // the default
            if (step == Step::EditedNo || step == Step::EditedYes) {
                p.SetDlgItemText(P10::IDC_CLAY_AREA, "25");
                script.expectMessage(step == Step::EditedYes ? IDYES : IDNO, question);
            }
            sheet.PressButton(step == Step::Cancel ? PSBTN_CANCEL : PSBTN_OK);
            // Answering no cancels the save and keeps the sheet open; the other three steps end
            // it.
            EXPECT_EQ(sheet.IsEnded(), step != Step::EditedNo);
            if (!sheet.IsEnded())
                sheet.PressButton(PSBTN_CANCEL);
        }
        const std::string text = m_cwd.dir().read("Grisel.dat");
        // Read after the inner block, when the sheet and its prompter have been destroyed.
        if (step == Step::EditedYes)
            EXPECT_NE(text.find("25"), std::string::npos) << text;
        else
            EXPECT_EQ(text, damaged); // byte for byte
    }
}

// The file goes with the store images: Apply only makes it, Cancel after
// Apply leaves it, and a store save that fails writes neither.
TEST_F(ErosionPageTest, TheFileIsSavedWithTheStoresOnly)
{
    m_cwd.dir().write("Grisel.dat", kTwoPeriods);
    // A folder where the management image goes: the save fails.
    ASSERT_TRUE(nivor::MakeDirectory(m_cwd.dir().file("qvzzzz.002")).ok);
    P10& p = Open();
    p.SetDlgItemText(P10::IDC_CLAY_AREA, "25");
    p.SetModified(); // Apply offered, as an edit on any page of the sheet offers it
    ScriptedPrompter script;
    EXPECT_TRUE(m_sheet.PressButton(PSBTN_APPLYNOW));
    // Apply succeeds without touching the file, although the page already holds the changed clay
    // area.
    EXPECT_EQ(m_cwd.dir().read("Grisel.dat"), kTwoPeriods);
    script.expectMessage(IDOK, "qvzzzz.002");
    m_sheet.PressButton(PSBTN_OK);
    // A failed save keeps the sheet open, so the edit is still there for the second OK. Grisel.dat
    // is unchanged and no qvzzzz.000 is left, so nothing was half saved.
    EXPECT_FALSE(m_sheet.IsEnded());
    EXPECT_EQ(m_cwd.dir().read("Grisel.dat"), kTwoPeriods);
    EXPECT_FALSE(nivor::PathExists(m_cwd.dir().file("qvzzzz.000")));

    // The way cleared, OK saves both.
    ASSERT_TRUE(nivor::DeleteFolderTree(m_cwd.dir().file("qvzzzz.002")).ok);
    m_sheet.PressButton(PSBTN_OK);
    EXPECT_TRUE(m_sheet.IsEnded());
    EXPECT_NE(m_cwd.dir().read("Grisel.dat").find("\n25"), std::string::npos) << m_cwd.dir().read("Grisel.dat");
    EXPECT_TRUE(nivor::PathExists(m_cwd.dir().file("qvzzzz.002")));
    // The one message came from the failed save: neither Apply nor the second OK reported
    // anything.
    EXPECT_EQ(script.messages().size(), 1u);
}

TEST_F(ErosionPageTest, CancelAfterApplyLeavesTheFile)
{
    m_cwd.dir().write("Grisel.dat", kTwoPeriods);
    P10& p = Open();
    p.SetDlgItemText(P10::IDC_CLAY_AREA, "25");
    p.SetModified(); // Apply offered, as an edit on any page of the sheet offers it
    EXPECT_TRUE(m_sheet.PressButton(PSBTN_APPLYNOW));
    m_sheet.PressButton(PSBTN_CANCEL);
    // The edit was accepted by Apply but is dropped with the sheet, and the store image was not
    // created either.
    EXPECT_EQ(m_cwd.dir().read("Grisel.dat"), kTwoPeriods);
    EXPECT_FALSE(nivor::PathExists(m_cwd.dir().file("qvzzzz.000")));
}

TEST_F(ErosionPageTest, AnUneditedOkLeavesAReadableFileAsItIs)
{
    // Not as the page would write it (no padding): kept all the same.
    const std::string text = "= erosion\nT\n2 1 1\n20\n1 0.5\n30 0.0349\n1 1.0 0.2\n1\n\n1 1.0\n\n\n\n";
    m_cwd.dir().write("Grisel.dat", text);
    // The page is shown but nothing is edited, and that is what decides: OK with no change does
    // not rewrite the file in the page's own padded layout.
    Open();
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    EXPECT_EQ(m_cwd.dir().read("Grisel.dat"), text);
}

TEST(GriselFile, NoPeriodIsWrittenAsNone)
{
    // An empty date line reads as no period, and is written back so.
    const std::string text = "T\n2 1 1\n20\n1 0.5\n30 0.0349\n1 1.0 0.2\n1\n\n1 1.0\n\n\n\n";
    GriselData d;
    std::string error;
    ASSERT_TRUE(ReadGrisel(text, "Grisel.dat", d, error)) << error;
    EXPECT_EQ(d.Periods(), 0);
    // The empty last argument means no header lines, so the output starts with the data.
    const std::string written = FormatGrisel(d, 2.0f, d.Periods(), {});
    EXPECT_EQ(written.find("001"), std::string::npos) << written;
    GriselData again;
    ASSERT_TRUE(ReadGrisel(written, "Grisel.dat", again, error)) << error;
    EXPECT_EQ(again.Periods(), 0);
    // The factors stay empty after the round trip instead of turning into the 0.010 the page uses
    // as its default.
    EXPECT_EQ(again.factors[0][0], "");
}

TEST_F(ErosionPageTest, AFileWithoutAPeriodLetsTheFirstOneBeEntered)
{
    const std::string text = "T\n2 1 1\n20\n1 0.5\n30 0.0349\n1 1.0 0.2\n1\n\n1 1.0\n\n\n\n";
    m_cwd.dir().write("Grisel.dat", text);
    P10& p = Open();
    CSpreadSheet3* d = p.DatesGrid();
    CSpreadSheet3* f = p.FactorGrid();
    // With no period, only the first date can be entered. Factors of period 1 and the second date
    // open once that date is set.
    EXPECT_FALSE(Locked(d, 1, 1));
    EXPECT_TRUE(Locked(f, 1, 1));
    EXPECT_TRUE(Locked(d, 2, 1));
    ASSERT_TRUE(d->EditCell(1, 1, "1"));
    EXPECT_FALSE(Locked(f, 1, 1));
    EXPECT_FALSE(Locked(d, 2, 1));
    // All three factor rows have to be filled, because OK cuts off a period whose factors are not
    // given.
    for (int r = 1; r <= 3; ++r)
        ASSERT_TRUE(f->EditCell(1, r, "0.5"));
    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    const std::string written = m_cwd.dir().read("Grisel.dat");
    GriselData again;
    std::string error;
    ASSERT_TRUE(ReadGrisel(written, "Grisel.dat", again, error)) << error << written;
    EXPECT_EQ(again.Periods(), 1) << written;
}

// Follows the chain of locks: a valid date in one column opens its factors and the next date, and
// a refused or withdrawn date closes them again.
TEST_F(ErosionPageTest, DatesOpenPeriodsInOrder)
{
    P10& p = Open();
    CSpreadSheet3* d = p.DatesGrid();
    CSpreadSheet3* f = p.FactorGrid();
    ASSERT_TRUE(d->EditCell(2, 1, "100"));
    EXPECT_FALSE(Locked(f, 2, 2));
    EXPECT_FALSE(Locked(d, 3, 1));
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Dates must be consecutive");
        // EditCell still returns true: the edit is taken, then the page warns that 90 does not
        // follow 100 and puts the cell back to "-1".
        ASSERT_TRUE(d->EditCell(3, 1, "90"));
        EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK | MB_ICONWARNING));
    }
    EXPECT_EQ(d->Core().value(3, 1), "-1");
    EXPECT_TRUE(Locked(f, 3, 1));
    EXPECT_TRUE(Locked(d, 4, 1));

    // Back to "-1": the period's factors and the next date close.
    ASSERT_TRUE(d->EditCell(2, 1, "-1"));
    EXPECT_TRUE(Locked(f, 2, 1));
    EXPECT_TRUE(Locked(d, 3, 1));
}

// Three dates are entered, but factors exist for the first two only: period 1 has its defaults and
// period 2 gets 0.5. OK therefore warns and writes dates 1 and 100, dropping 200.
TEST_F(ErosionPageTest, MissingFactorsChopTheDates)
{
    P10& p = Open();
    CSpreadSheet3* d = p.DatesGrid();
    CSpreadSheet3* f = p.FactorGrid();
    ASSERT_TRUE(d->EditCell(2, 1, "100"));
    ASSERT_TRUE(d->EditCell(3, 1, "200"));
    for (int r = 1; r <= 3; ++r)
        ASSERT_TRUE(f->EditCell(2, r, "0.5"));
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Chopped off invalid CDates.");
        ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    }
    const std::string text = m_cwd.dir().read("Grisel.dat");
    EXPECT_NE(text.find("\n001       100       \n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n0.01    0.500   \n"), std::string::npos) << text; // the default as set, the edit as typed
}

TEST_F(ErosionPageTest, ReadsTheFileKeepsItsHeaderAndShowsTheScenarioArea)
{
    m_cwd.dir().write("Grisel.dat", kTwoPeriods);
    P10& p = Open();
    EXPECT_EQ(p.GetDlgItemText(P10::IDC_AREA), "2"); // not the file's 9.9
    EXPECT_NEAR(std::stof(p.GetDlgItemText(P10::IDC_SLOPE)), 5.0f, 1e-4);
    EXPECT_EQ(p.DatesGrid()->Core().value(2, 1), "121");
    // The file has two periods, so the third date is the next one open, and factors are editable
    // up to column 2.
    EXPECT_FALSE(p.DatesGrid()->Core().isLocked(3, 1));
    EXPECT_TRUE(p.DatesGrid()->Core().isLocked(4, 1));
    EXPECT_FALSE(p.FactorGrid()->Core().isLocked(2, 3));
    EXPECT_TRUE(p.FactorGrid()->Core().isLocked(3, 3));

    // Field checks when an edit is left.
    struct Case {
        int id;
        const char* typed;
        const char* message;
        const char* shown;
    } cases[] = {
        {P10::IDC_ERODIBILITY, "0.001", "Erodibility factor must be greater than 0.005", "0.005"},
        {P10::IDC_ERODIBILITY, "0.9", "Erodibility factor must be less than 0.80", "0.80"},
        {P10::IDC_DRAINAGE_AREA, "-1", "Field Drainage Area must be greater or equal to 0.", "0.0"},
        {P10::IDC_DRAINAGE_AREA, "3", "Field Drainage Area must be less than or equal to the total field area.", "2"},
        {P10::IDC_SLOPE, "1", "Slope must be greater or equal to the field slope.", nullptr},
        {P10::IDC_SLOPE_LENGTH, "0", "Slope length must be greater than 0.", "1.0"},
    };
    // Order matters within a field, since its last corrected value is what OK writes below: 0.80
    // for erodibility and 2 for the drainage area, which is the total field area.
    for (const Case& c : cases) {
        ScriptedPrompter script;
        script.expectMessage(IDOK, c.message);
        p.SetDlgItemText(c.id, c.typed);
        // The check runs when the edit loses the focus; setting the text alone does not trigger
        // it, so the notification is sent by hand.
        p.SendNotify(Notify::KillFocus, c.id);
        // The slope has no text to compare, since it is restored from radians; it is checked as a
        // number after the loop.
        if (c.shown) {
            EXPECT_EQ(p.GetDlgItemText(c.id), c.shown);
        }
        EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
    }
    EXPECT_NEAR(std::stof(p.GetDlgItemText(P10::IDC_SLOPE)), 2.0f, 1e-4);

    ASSERT_TRUE(m_sheet.PressButton(PSBTN_OK));
    const std::string text = m_cwd.dir().read("Grisel.dat");
    // The file's own header is kept; the template header is for a scenario that has no file yet.
    EXPECT_EQ(text.substr(0, 12), "= erosion\nT\n");
    EXPECT_NE(text.find("\n1         2         \n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n1         1.0       0.8       \n"), std::string::npos) << text;
}
