// The cutting dialog and "FORGMOW.DAT": the file it writes and reads back,
// what OK refuses, and that a file that cannot be written changes nothing.

#include "management/cutinput.h"

#include "management/forgmowfile.h"
#include "platform/controls.h"
#include "platform/spreadsheet3.h"
#include "shared/cmasterm.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/scenariorecords.h"
#include "shared/scenariostate.h"
#include "shared/workbenchdirs.h"

#include "scripted_prompter.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// scenario holds the FORGMOW.DAT that the dialogs read and write, startup the template whose
// comment lines head a new one. A test types rows, presses OK and compares both the file text and
// the cut fields of the record.
class CutInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string templ;
        ASSERT_TRUE(nivor::ReadFileBytes(std::string(NIVOR_SOURCE_DIR) + "/data/FORGMOW.DAT", templ).ok);
        startup.write("FORGMOW.DAT", templ);
    }

    // Puts cells[0] into column 1 and so on; an empty string leaves its cell as it is. A failed
    // ASSERT returns from this helper only, so the calling test goes on.
    static void Type(CCUTInput& dlg, int row, const std::vector<std::string>& cells)
    {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (!cells[c].empty()) {
                ASSERT_TRUE(dlg.Grid()->EditCell(int(c) + 1, row, cells[c])) << row << "," << c + 1;
            }
        }
    }
    static void Ok(CCUTInput& dlg) { dlg.GetDlgItemAs<CButton>(IDOK)->Click(); }
    std::string File() const { return scenario.read("FORGMOW.DAT"); }

    TempDir scenario, startup;
    // The weather period the dates must lie in.
    ScenarioState state{.gridDateMin = "01011990", .gridDateMax = "12312030"};
    std::unique_ptr<ScenarioRecords> records = std::make_unique<ScenarioRecords>();
};

// Returns the stored bytes to compare with. With NIVOR_UPDATE_GOLDEN set it first writes text
// there, so it returns what was just written.
std::string Golden(const std::string& name, const std::string& text)
{
    const std::string path = TestDataPath("management/" + name);
    if (std::getenv("NIVOR_UPDATE_GOLDEN")) {
        EXPECT_TRUE(nivor::WriteFileAtomic(path, text).ok);
    }
    std::string bytes;
    EXPECT_TRUE(nivor::ReadFileBytes(path, bytes).ok) << name;
    return bytes;
}

} // namespace

TEST_F(CutInputTest, OkWritesTheCuttingsInDateOrderAndTheyReopenSo)
{
    {
        CCUTInput dlg(records->masterm, scenario.path(), state, startup.path());
        ASSERT_TRUE(dlg.InitForTest());
        EXPECT_EQ(dlg.Grid()->GetDataRowCnt(), 0); // no file yet
        // Typed as June, February and September with row 3 left empty, to be written with February
        // first.
        Type(dlg, 1, {"06152001", "2", "1800", "12", "40", "1"});
        Type(dlg, 2, {"02012001", "1", "0", "8", "100", "0"});
        Type(dlg, 4, {"09302001", "3", "99999", "1000", "0", "10"});
        Ok(dlg);
        ASSERT_EQ(dlg.GetResult(), IDOK);
    }
    EXPECT_EQ(File(), Golden("forgmow_golden.dat", File()));
    ASSERT_EQ(records->masterm.cutCount, 3); // the empty third row is no cutting
    // 1 February is day 31 + 1 = 32; the record keeps the day of the year and the year apart.
    EXPECT_EQ(records->masterm.cutDate[0][0], 32);
    EXPECT_EQ(records->masterm.cutDate[0][1], 2001);
    EXPECT_EQ(records->masterm.cutTreatment[1], 2);
    EXPECT_EQ(records->masterm.cutResidualBiomass[1], 1800.0f);
    EXPECT_EQ(records->masterm.cutResidualHeight[1], 12.0f);
    EXPECT_EQ(records->masterm.cutLeavePercent[1], 40.0f);
    EXPECT_EQ(records->masterm.cutResetVegetative[2], 10);

    // The grid opens with the file, whatever the record holds.
    records->masterm.cutCount = 0;
    CCUTInput again(records->masterm, scenario.path(), state, startup.path());
    ASSERT_TRUE(again.InitForTest());
    const GridCore& g = again.Grid()->Core();
    ASSERT_EQ(g.dataRowCount(), 3);
    EXPECT_EQ(g.value(1, 1), "02012001");
    EXPECT_EQ(g.displayText(1, 1), "01/FEB/2001");
    EXPECT_EQ(g.value(1, 2), "06152001");
    // The grid's order differs from the file's: biomass, height, percent left, reset here, but
    // 1800, 40, 1, 12 in the file line, where the height comes last.
    EXPECT_EQ(g.value(3, 2), "1800");
    EXPECT_EQ(g.value(4, 2), "12");
    EXPECT_EQ(g.value(5, 2), "40");
    EXPECT_EQ(g.value(6, 3), "10");
}

TEST_F(CutInputTest, ReadingSkipsARepeatedDateAndStopsAtALineItCannotRead)
{
    const std::string comments = "=\n=\n=\n=\n=\n=\n=\n=\n";
    scenario.write("FORGMOW.DAT", comments +
                                      "     1 2001032     0   100     0     8  \n"
                                      "     1 2001032   500   100     0     8  \n"
                                      "\n"
                                      "     2 2001166  1800    40     1    12  \n"
                                      "     3 2001366  1800    40     1    12  \n"
                                      "     4 2001300  1800    40     1    12  \n");
    ScriptedPrompter script;
    script.expectMessage(IDOK, "FORGMOW.DAT:13: the date \"2001366\" is no year and day of year");
    CCUTInput dlg(records->masterm, scenario.path(), state, startup.path());
    ASSERT_TRUE(dlg.InitForTest());
    const GridCore& g = dlg.Grid()->Core();
    EXPECT_EQ(g.value(1, 1), "02012001");
    // Each line keeps its own grid row, so what is skipped leaves a gap; the count of 4 below runs
    // to the last filled row, gaps included.
    EXPECT_EQ(g.value(1, 2), ""); // the repeated date
    EXPECT_EQ(g.value(1, 3), ""); // the blank line
    EXPECT_EQ(g.value(1, 4), "06152001");
    EXPECT_EQ(g.dataRowCount(), 4);
}

TEST_F(CutInputTest, ReaderRefusesWhatIsNotSixNumbersWithADate)
{
    // Day 0 and a negative date are no dates, and 1e99 is well written but beyond a float's range
    // of about 3.4e38.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"1 2001032 0 100 0", "f:9: expected six numbers"},
        {"1 2001032 0 100 0 8 9", "f:9: expected six numbers (treatment, date, biomass, percent left, vegetative "
                                  "reset, height), found 7"},
        {"1 2001032 0 100 x 8", "f:9: the vegetative reset: expected a number"},
        {"1 2001000 0 100 0 8", "f:9: the date \"2001000\""},
        {"1 -2001032 0 100 0 8", "f:9: the date: the number"},
        {"1 2001032 1e99 100 0 8", "f:9: the residual biomass: the number"},
    };
    for (const auto& c : cases) {
        std::vector<CuttingLine> lines;
        std::string error;
        EXPECT_FALSE(ReadForgMow(std::string(8, '\n') + c.line + "\n", "f", lines, error)) << c.line;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    // Fewer than eight lines: no cuttings, no error.
    std::vector<CuttingLine> lines;
    std::string error;
    // The second line has the form of a cutting but lies among the eight comment lines.
    EXPECT_TRUE(ReadForgMow("=\n1 2001032 0 100 0 8\n", "f", lines, error));
    EXPECT_TRUE(lines.empty());
}

TEST_F(CutInputTest, AShortOrMissingTemplateStillGivesEightCommentLines)
{
    // The first template has two comment lines before a cutting, so six must be added; the second
    // has ten, so two must go; the third run deletes the template.
    for (const std::string& templ : {std::string("= one\n= two\n     1 2001152  1500    50     1    10\n"),
                                    std::string("=\n=\n=\n=\n=\n=\n=\n=\n= nine\n=ten\n"), std::string()}) {
        SCOPED_TRACE(templ);
        EXPECT_TRUE(nivor::RemoveIfPresent(scenario.file("FORGMOW.DAT")).ok); // a new file each time
        if (templ.empty())
            EXPECT_TRUE(nivor::DeleteOneFile(startup.file("FORGMOW.DAT")).ok);
        else
            startup.write("FORGMOW.DAT", templ);
        CCUTInput dlg(records->masterm, scenario.path(), state, startup.path());
        ASSERT_TRUE(dlg.InitForTest());
        // Whatever the dialog opened with is cleared, so the typed row is the only cutting and the
        // file must have 8 + 1 = 9 lines.
        dlg.Grid()->Core().clearAll();
        Type(dlg, 1, {"02012001", "1", "0", "8", "100", "0"});
        Ok(dlg);
        const std::vector<std::string> lines = nivor::SplitLines(File());
        ASSERT_EQ(lines.size(), 9u);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(lines[std::size_t(i)][0], '=');
        EXPECT_EQ(lines[8], "     1 2001032     0   100     0     8  ");
        if (!templ.empty()) {
            EXPECT_EQ(lines[0], templ.substr(0, templ.find('\n')));
        }
    }
}

// A comment line ending in CRs keeps them however often the file is written.
TEST(ForgMowFormat, CommentLinesKeepTheirRunsOfCarriageReturns)
{
    const std::vector<CuttingEvent> none;
    // A single CR before the newline belongs to the line end and is dropped, as after "= b"; a run
    // of two or more is kept whole. Taking one off each time would shorten the run at every save,
    // and the second pass would no longer match the first. Three lines are given, so five "="
    // lines fill up to eight.
    const std::string once = FormatForgMow("= a\r\r\n=\r\r\r\n= b\r\n", none);
    EXPECT_EQ(once, "= a\r\r\n=\r\r\r\n= b\n=\n=\n=\n=\n=\n");
    EXPECT_EQ(FormatForgMow(once, none), once);
}

TEST_F(CutInputTest, OkRefusesWhatTheFileCannotHoldAndChangesNothing)
{
    // One line is fewer than the eight comment lines, so this opens as no cuttings without a
    // message.
    scenario.write("FORGMOW.DAT", "old");
    // No step here could store 7 cuttings, so a count still at 7 shows that OK left the record
    // alone.
    records->masterm.cutCount = 7;
    CCUTInput dlg(records->masterm, scenario.path(), state, startup.path());
    ASSERT_TRUE(dlg.InitForTest());
    Type(dlg, 1, {"02012001", "1", "100000", "8", "100", "0"});
    // The steps share one dialog and run in order: each change mends what the step before was
    // refused for and brings in the next reason.
    const struct {
        const char* message;
        void (*change)(CCUTInput&, const TempDir&);
    } steps[] = {
        // Six digits would run into the date.
        {"Row 1: a residual biomass of 100000 kg/ha does not fit", nullptr},
        // A row without a date sorts last.
        {"Row 2 needs a cutting date.",
         [](CCUTInput& d, const TempDir&) {
             ASSERT_TRUE(d.Grid()->EditCell(3, 1, "99999"));
             ASSERT_TRUE(d.Grid()->EditCell(2, 2, "5"));
         }},
        // The file cannot be replaced: the old one stays.
        {"The cuttings were not saved",
         [](CCUTInput& d, const TempDir& dir) {
             d.Grid()->Core().clear({1, 2, 6, 2});
             EXPECT_TRUE(nivor::DeleteOneFile(dir.file("FORGMOW.DAT")).ok);
             ASSERT_TRUE(nivor::MakeDirectory(dir.file("FORGMOW.DAT/keep")).ok);
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.message);
        if (step.change)
            step.change(dlg, scenario);
        ScriptedPrompter script;
        script.expectMessage(IDOK, step.message);
        Ok(dlg);
        EXPECT_FALSE(dlg.IsEnded());
        EXPECT_EQ(records->masterm.cutCount, 7);
    }
    EXPECT_TRUE(nivor::IsDirectory(scenario.file("FORGMOW.DAT")));
}

TEST_F(CutInputTest, DeleteButtonsAskAndAnEmptyGridDeletesTheFile)
{
    CCUTInput dlg(records->masterm, scenario.path(), state, startup.path());
    ASSERT_TRUE(dlg.InitForTest());
    Type(dlg, 1, {"02012001", "1"});
    Type(dlg, 2, {"03012001", "2"});
    Type(dlg, 3, {"04012001", "3"});
    Ok(dlg);
    ASSERT_EQ(records->masterm.cutCount, 3);
    ASSERT_TRUE(nivor::PathExists(scenario.file("FORGMOW.DAT")));

    CCUTInput again(records->masterm, scenario.path(), state, startup.path());
    ASSERT_TRUE(again.InitForTest());
    {
        ScriptedPrompter script;
        script.expectMessage(IDYES, "Ok to delete rows?");
        again.Grid()->SetSelection(1, 2, 6, 2);
        again.GetDlgItemAs<CButton>(CCUTInput::IDC_DELETE_ROW)->Click();
    }
    // The rows below the deleted one move up: treatment 3 was in row 3.
    EXPECT_EQ(again.Grid()->Core().value(2, 2), "3");
    {
        ScriptedPrompter script;
        // The answers are used in this order: the no leaves both rows, the yes clears them.
        script.expectMessage(IDNO, "Ok to Clear All your data");
        script.expectMessage(IDYES, "Ok to Clear All your data");
        again.GetDlgItemAs<CButton>(CCUTInput::IDC_DELETE_ALL)->Click();
        EXPECT_EQ(again.Grid()->GetDataRowCnt(), 2);
        again.GetDlgItemAs<CButton>(CCUTInput::IDC_DELETE_ALL)->Click();
    }
    Ok(again);
    EXPECT_EQ(again.GetResult(), IDOK);
    EXPECT_EQ(records->masterm.cutCount, 0);
    EXPECT_FALSE(nivor::PathExists(scenario.file("FORGMOW.DAT")));
}

TEST_F(CutInputTest, OkWithoutAnEditWritesAFileWithPlacesTheGridDoesNotShowByteForByte)
{
    // Whole-number columns, yet the file holds 180.5 kg/ha and 12.25 cm.
    std::string file = Golden("forgmow_golden.dat", "");
    const std::string was = "     2 2001166  1800    40     1    12  ";
    // Without this check a missing line would make replace throw, as npos is no position in the
    // text.
    ASSERT_NE(file.find(was), std::string::npos);
    file.replace(file.find(was), was.size(), "     2 2001166 180.5    40     1 12.25  ");
    scenario.write("FORGMOW.DAT", file);
    {
        CCUTInput dlg(records->masterm, scenario.path(), state, startup.path());
        ASSERT_TRUE(dlg.InitForTest());
        // The cell keeps the digits of the file and the whole-number format acts only on what is
        // shown, so OK writes 180.5 and not 180.
        EXPECT_EQ(dlg.Grid()->Core().value(3, 2), "180.5");
        EXPECT_EQ(dlg.Grid()->Core().displayText(3, 2), "180");
        Ok(dlg);
        ASSERT_EQ(dlg.GetResult(), IDOK);
    }
    EXPECT_EQ(File(), file);
    EXPECT_EQ(records->masterm.cutResidualBiomass[1], 180.5f);
    EXPECT_EQ(records->masterm.cutResidualHeight[1], 12.25f);
}
