// "Generate Meteorology" offscreen: the state and station lists, what OK
// hands the generator (through a recording generator), the refusals, and a
// whole run of the stand-in generator with its wait box.

#include "builddirs.h"
#include "weather/metgenerate.h"

#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "platform/mymodeless.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/workbenchdirs.h"
#include "weather/metfile.h"

#include "scripted_prompter.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLayout>
#include <QTimer>

#include <cstdlib>
#include <utility>
#include <sys/stat.h>

namespace {

std::string StationLine(const std::string& name, int state, int id)
{
    char tail[16];
    // The columns are fixed: 40 for the name, a blank, two for the state and four for the station,
    // with nothing between the last two. Austin's numbers become " 41 428".
    std::snprintf(tail, sizeof tail, " %2d%4d", state, id);
    std::string l = name;
    l.resize(40, ' ');
    return l + tail + "\r\n";
}

class MetGenerateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Texas stations out of alphabetical order: the list shows them sorted.
        m_db.write("Meteorology/stations",
                   StationLine("MONTGOMERY AL", 1, 5550) + StationLine("ZAPATA TX", 41, 9930) +
                       StationLine("AUSTIN TX", 41, 428) + StationLine("MIDLAND TX", 41, 5890) +
                       StationLine("HILO HI", 51, 1492) + StationLine("MAYAGUEZ PR", 66, 5976) +
                       StationLine("GUAM PI", 91, 4220));
        // A generator that keeps what it was given, and where, and fails.
        const std::string seen = "'" + m_seen.path() + "/";
        // The copies go to a folder that outlives the run, because the dialog's working folder is
        // removed afterwards. The quote opened in the string above is closed after each file name,
        // so a blank in the path does not split it. The text on stderr and exit code 1 drive the
        // failure path.
        const std::string script =
            m_bin.write("zephraqv", "#!/bin/sh\ncp zep90.inp " + seen + "seen.inp'\ncp zep90.usr " + seen +
                                        "seen.usr'\npwd > " + seen + "seen.dir'\necho 'no weather today' >&2\nexit 1\n");
        ::chmod(script.c_str(), 0755);
        // Uses the default base name, so pressing OK with the defaults meets existing weather.
        // Tests that are not about that question choose another name.
        m_met.write("NIVOR2MetData.MET", "old weather");
    }

    // The installation: the fixture's station list and generator.
    WorkbenchDirs Dirs() const { return {.executable = m_bin.path(), .database = m_db.path()}; }
    CComboBox* Combo(CMetGenerate& dlg, int id) { return dlg.GetDlgItemAs<CComboBox>(id); }
    // Selects and then sends the notification a user's choice would bring; the dialog refills the
    // station list in answer to it.
    void ChooseState(CMetGenerate& dlg, int index)
    {
        Combo(dlg, CMetGenerate::IDC_STATE)->SetCurSel(index);
        dlg.SendNotify(Notify::SelChange, CMetGenerate::IDC_STATE);
    }
    std::vector<std::string> Listed(CMetGenerate& dlg)
    {
        std::vector<std::string> out;
        CComboBox* c = Combo(dlg, CMetGenerate::IDC_STATION);
        for (int i = 0; i < c->GetCount(); ++i)
            out.push_back(c->GetLBText(i));
        return out;
    }
    // Goes through the button, so the checks, the run and the messages are all behind this one
    // call.
    void PressOK(CMetGenerate& dlg) { dlg.GetDlgItemAs<CButton>(IDOK)->Click(); }

    TempDir m_db, m_met, m_seen, m_bin;
    // A scratch working folder, so that tests can tell whether a run changed the current folder or
    // left files in it.
    ScopedTempCwd m_cwd;
};

} // namespace

TEST_F(MetGenerateTest, OpensWithTheDefaultsAndAlabamasStations)
{
    CMetGenerate dlg(m_met.path(), Dirs());
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(dlg.GetWindowText(), "Generate Meteorology");
    EXPECT_EQ(dlg.GetDlgItemText(CMetGenerate::IDC_BEGIN_YEAR), "1990");
    EXPECT_EQ(dlg.GetDlgItemText(CMetGenerate::IDC_YEARS), "1");
    EXPECT_EQ(dlg.GetDlgItemText(CMetGenerate::IDC_BASE_NAME), "NIVOR2MetData");
    EXPECT_EQ(dlg.GetDlgItemText(CMetGenerate::IDC_FOLDER), m_met.path());
    EXPECT_EQ(Combo(dlg, CMetGenerate::IDC_STATE)->GetCount(), 53);
    EXPECT_EQ(Combo(dlg, CMetGenerate::IDC_STATE)->GetCurSel(), 0);
    // The list shows the name without the state letters that end it in the file.
    EXPECT_EQ(Listed(dlg), std::vector<std::string>{"MONTGOMERY"});
    EXPECT_EQ(Combo(dlg, CMetGenerate::IDC_STATION)->GetCurSel(), 0);
    int lo = 0, hi = 0;
    dlg.GetDlgItemAs<CSpinButtonCtrl>(CMetGenerate::IDC_BEGIN_YEAR_SPIN)->GetRange(lo, hi);
    EXPECT_EQ(lo, 1900);
    EXPECT_EQ(hi, 2100);
    dlg.GetDlgItemAs<CSpinButtonCtrl>(CMetGenerate::IDC_YEARS_SPIN)->GetRange(lo, hi);
    EXPECT_EQ(lo, 1); // the generator makes at least one year
    EXPECT_EQ(hi, 200);
    // Each spin's arrows sit against its field and are as tall as it, at
    // the dialog's own size and wider.
    for (const QSize size : {dlg.sizeHint(), dlg.sizeHint() + QSize(300, 100)}) {
        dlg.resize(size);
        // Applies the new size at once; otherwise the positions read below could still be those
        // from before the resize.
        dlg.layout()->activate();
        for (const auto& [edit, spin] : {std::pair{CMetGenerate::IDC_BEGIN_YEAR, CMetGenerate::IDC_BEGIN_YEAR_SPIN},
                                         std::pair{CMetGenerate::IDC_YEARS, CMetGenerate::IDC_YEARS_SPIN}}) {
            const QRect e = dlg.GetDlgItem(edit)->widget()->geometry(), s = dlg.GetDlgItem(spin)->widget()->geometry();
            // QRect's right edge is left + width - 1, so touching widgets differ by 1; the limit
            // of 4 allows a small gap.
            EXPECT_LE(std::abs(s.left() - e.right()), 4) << spin;
            EXPECT_LE(std::abs(s.top() - e.top()), 2) << spin;
            EXPECT_LE(std::abs(s.bottom() - e.bottom()), 2) << spin;
        }
    }

    // The defaults as the generator receives them.
    // The weather of that name is replaced only when the user says so.
    ScriptedPrompter script;
    // The order matters: first the question about replacing, answered with yes so that the
    // generator runs, then the report of its failure.
    script.expectMessage(IDYES, "These meteorology files already exist:\nNIVOR2MetData.MET\n");
    script.expectMessage(IDOK, "ZEPHRA90 failed");
    PressOK(dlg);
    // State code and station number come first, the beginning year and the number of years last.
    EXPECT_EQ(m_seen.read("seen.inp"), "1\r\n5550\r\n0\r\n1 0 0 0 0 0 0\r\n1990\r\n1\r\n");
    // The 14 extra characters are the two quotes and the 12 of "/Meteorology", so exactly the
    // quoted folder is compared.
    EXPECT_EQ(m_seen.read("seen.usr").substr(0, m_db.path().size() + 14), "\"" + m_db.path() + "/Meteorology\"");
    EXPECT_NE(script.messages().at(1).text.find("no weather today"), std::string::npos);
    EXPECT_EQ(script.messages().at(1).caption, "NIVOR2");
    // A failed run changes nothing and lets the user try again.
    EXPECT_FALSE(dlg.IsEnded());
    // The user agreed to the replacement, but the old file may go only once there is new weather
    // to take its place.
    EXPECT_EQ(m_met.read("NIVOR2MetData.MET"), "old weather");
    EXPECT_EQ(nivor::GetCurrentDir(), m_cwd.path());
    // It ran in a folder of its own, which is gone with what it left there.
    const std::string ranIn = m_seen.read("seen.dir").substr(0, m_seen.read("seen.dir").find('\n'));
    EXPECT_NE(ranIn, m_cwd.path());
    EXPECT_NE(ranIn.find("nivor-zephra-"), std::string::npos) << ranIn;
    EXPECT_FALSE(nivor::PathExists(ranIn)) << ranIn;
}

TEST_F(MetGenerateTest, TheChosenStationsOwnIdentifierIsWrittenThoughTheListIsSorted)
{
    CMetGenerate dlg(m_met.path(), Dirs());
    ASSERT_TRUE(dlg.InitForTest());
    ChooseState(dlg, 40); // Texas
    EXPECT_EQ(Listed(dlg), (std::vector<std::string>{"AUSTIN", "MIDLAND", "ZAPATA"}));
    EXPECT_EQ(dlg.m_aStationIds, (std::vector<int>{9930, 428, 5890})); // in the order read
    // Entry 2 of the sorted list is ZAPATA, but index 2 of m_aStationIds is 5890, MIDLAND. Using
    // the list position as an index would send the wrong station; the expected 9930 shows that
    // each entry leads to its own number.
    Combo(dlg, CMetGenerate::IDC_STATION)->SetCurSel(2);
    dlg.SetDlgItemText(CMetGenerate::IDC_BEGIN_YEAR, "2001");
    dlg.SetDlgItemText(CMetGenerate::IDC_YEARS, "25");
    dlg.SetDlgItemText(CMetGenerate::IDC_BASE_NAME, "Zapata");
    ScriptedPrompter script;
    script.expectMessage(IDOK, "ZEPHRA90 failed");
    PressOK(dlg);
    EXPECT_EQ(m_seen.read("seen.inp"), "41\r\n9930\r\n0\r\n1 0 0 0 0 0 0\r\n2001\r\n25\r\n");
}

TEST_F(MetGenerateTest, YearsTheGeneratorRefusesAreRefusedBeforeItRuns)
{
    const struct {
        const char* begin;
        const char* years;
        const char* message;
    } cases[] = {
        {"1990", "0", "Please enter a whole number from 1 to 200 as the Number of Years."},
        {"1990", "201", "Please enter a whole number from 1 to 200 as the Number of Years."},
        {"1990", "2x", "Please enter a whole number from 1 to 200 as the Number of Years."},
        {"", "5", "Please enter a whole number from 1900 to 2100 as the Beginning Year."},
        {"1899", "5", "Please enter a whole number from 1900 to 2100 as the Beginning Year."},
    };
    for (const auto& c : cases) {
        CMetGenerate dlg(m_met.path(), Dirs());
        ASSERT_TRUE(dlg.InitForTest());
        dlg.SetDlgItemText(CMetGenerate::IDC_BEGIN_YEAR, c.begin);
        dlg.SetDlgItemText(CMetGenerate::IDC_YEARS, c.years);
        ScriptedPrompter script;
        // Only the refusal is scripted, although weather of the default name exists: the years are
        // checked before the question about replacing it.
        script.expectMessage(IDOK, c.message);
        PressOK(dlg);
        EXPECT_FALSE(dlg.IsEnded()) << c.years;
        // The generator copies its input on every run, so the absence of the copy shows that it
        // was not started.
        EXPECT_FALSE(nivor::PathExists(m_seen.file("seen.inp"))) << c.begin << " " << c.years;
    }
}

TEST_F(MetGenerateTest, TerritoriesSendTheirOwnCodes)
{
    const struct {
        // The list index and the code part ways at the end: index 40 is code 41 and index 50 is
        // 51, but 51 and 52 stand for 66 and 91. A code computed as index + 1 would fail for the
        // last two.
        int index;
        const char* line1and2;
    } cases[] = {{50, "51\r\n1492\r\n"}, {51, "66\r\n5976\r\n"}, {52, "91\r\n4220\r\n"}};
    for (const auto& c : cases) {
        CMetGenerate dlg(m_met.path(), Dirs());
        ASSERT_TRUE(dlg.InitForTest());
        ChooseState(dlg, c.index);
        dlg.SetDlgItemText(CMetGenerate::IDC_BASE_NAME, "Territory");
        ScriptedPrompter script;
        script.expectMessage(IDOK, "ZEPHRA90 failed");
        PressOK(dlg);
        // Only the start is compared, as the lines after state and station are covered by the
        // tests above.
        EXPECT_EQ(m_seen.read("seen.inp").rfind(c.line1and2, 0), 0u) << c.index;
    }
}

TEST_F(MetGenerateTest, OKIsRefusedWithoutAStationOrWithAFolderInTheName)
{
    const struct {
        const char* what;
        // Brings a freshly opened dialog into the state to be refused. Index 1 is a state for
        // which the fixture lists no station, and a name of one blank counts as empty.
        std::function<void(CMetGenerate&)> set;
        const char* message;
    } cases[] = {
        {"state without stations", [this](CMetGenerate& d) { ChooseState(d, 1); },
         "Please choose a station: the selected state has none in the station list."},
        {"folder in the name", [](CMetGenerate& d) { d.SetDlgItemText(CMetGenerate::IDC_BASE_NAME, "../Elsewhere"); },
         "Please enter a base name for the files, without a folder"},
        {"empty name", [](CMetGenerate& d) { d.SetDlgItemText(CMetGenerate::IDC_BASE_NAME, " "); },
         "Please enter a base name for the files, without a folder"},
    };
    for (const auto& c : cases) {
        CMetGenerate dlg(m_met.path(), Dirs());
        ASSERT_TRUE(dlg.InitForTest());
        c.set(dlg);
        ScriptedPrompter script;
        script.expectMessage(IDOK, c.message);
        PressOK(dlg);
        EXPECT_FALSE(dlg.IsEnded()) << c.what;
        EXPECT_FALSE(nivor::PathExists(m_seen.file("seen.inp"))) << c.what;
    }
}

TEST_F(MetGenerateTest, AMissingStationListIsNamedWhenOKFindsNoStation)
{
    EXPECT_TRUE(nivor::DeleteOneFile(m_db.file("Meteorology/stations")).ok);
    CMetGenerate dlg(m_met.path(), Dirs());
    ASSERT_TRUE(dlg.InitForTest());
    // Opening without the list is allowed and raises no message; the reason is given only when OK
    // needs a station.
    EXPECT_TRUE(Listed(dlg).empty());
    ScriptedPrompter script;
    // Differs from the refusal for a state without stations: here the path of the unreadable list
    // is named, so the user can tell the two causes apart.
    script.expectMessage(IDOK, "Please choose a station.\nThe station list " + m_db.path() +
                                   "/Meteorology/stations could not be read.");
    PressOK(dlg);
    EXPECT_FALSE(dlg.IsEnded());
}

TEST_F(MetGenerateTest, ABadStationLineIsReportedOnceAndTheRestListed)
{
    m_db.write("Meteorology/stations", StationLine("MONTGOMERY AL", 1, 5550) + "BROKEN LINE\r\n");
    ScriptedPrompter script;
    // Scripted before the dialog is made, since the report comes while it opens, with no button
    // pressed.
    script.expectMessage(IDOK, "Some lines of the station list were left out:\nstations:2: the line ends before");
    CMetGenerate dlg(m_met.path(), Dirs());
    ASSERT_TRUE(dlg.InitForTest());
    EXPECT_EQ(Listed(dlg), std::vector<std::string>{"MONTGOMERY"});
}

// The stand-in generator and the database as shipped; the wait box shows
// while it works.
TEST_F(MetGenerateTest, TheStandInFillsTheMeteorologyFolderWhileTheWaitBoxShows)
{
    // The delay keeps the generator busy for 700 ms, so that the look at the wait box after 300 ms
    // falls within the run.
    setenv("NIVOR_STANDIN_DELAY_MS", "700", 1);
    CMetGenerate dlg(m_met.path(), BuildDirs());
    ASSERT_TRUE(dlg.InitForTest());
    ChooseState(dlg, 40);
    dlg.SetDlgItemText(CMetGenerate::IDC_BASE_NAME, "Austin");
    dlg.SetDlgItemText(CMetGenerate::IDC_YEARS, "3");
    std::string waitText;
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Generate Climate has finished: the files \"Austin.*\" are in\n" + m_met.path() + ".");
    // PressOK does not return until the run is over, so the box has to be looked at from a timer,
    // which fires only if the dialog keeps handling events meanwhile. The captured text must
    // outlive that moment.
    QTimer::singleShot(300, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<CMyModeless*>(w); box && box->isVisible())
                waitText = box->GetDlgItemText(CMyModeless::IDC_TEXT);
    });
    PressOK(dlg);
    unsetenv("NIVOR_STANDIN_DELAY_MS");
    EXPECT_EQ(dlg.GetResult(), IDOK);
    EXPECT_EQ(waitText, "\nPLEASE WAIT\n\n3 new NIVOR98 files are being generated:\n\nAustin.BRK\nAustin.met\nAustin.sno");
    EXPECT_EQ(dlg.m_pWaitBox, nullptr);
    // The files on disk end in .MET and .SNO, while the wait box writes .met and .sno; both
    // spellings are expected as they are.
    EXPECT_EQ(nivor::FindFilesToList(m_met.path(), "Austin.*", nivor::FindKind::Files),
              (std::vector<std::string>{"Austin.BRK", "Austin.MET", "Austin.SNO"}));
    EXPECT_TRUE(nivor::FindFilesToList(m_cwd.path(), "*", nivor::FindKind::Files).empty());
    MetFileData met;
    ASSERT_TRUE(ReadMetFile(m_met.file("Austin.MET"), MetKind::Daily, met).ok);
    EXPECT_EQ(met.record1.beginYear, 1990);
    // The first year counts: three years from 1990 end in 1992.
    EXPECT_EQ(met.record1.endYear, 1992);
}
