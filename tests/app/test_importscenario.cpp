// The legacy import command over the example scenario: the dialog and its
// folder browser, the library, the companion files and the reloaded records;
// failures leave the images and the records as they were.

#include "app/importscenario.h"

#include "app/chartwindows.h"
#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/legacyimport.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/scenarionew.h"
#include "app/scenarioview.h"
#include "builddirs.h"
#include "oldfeed/legacyimport.h"
#include "shared/cmasteri.h"
#include "shared/cmasterm.h"
#include "shared/cmasterp.h"
#include "shared/fileio.h"
#include "shared/filesteps.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/store.h"

#include "appfixture.h"
#include "runs/plotfiledisplay.h"
#include "scripted_prompter.h"
#include "tempdir.h"

#include <QApplication>
#include <QPointer>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

using namespace nivor;

namespace {

const std::string kRepo = NIVOR_SOURCE_DIR;

template <class T>
std::string Bytes(const T& rec)
{
    return std::string(reinterpret_cast<const char*>(&rec), sizeof rec);
}

std::string Read(const std::string& path)
{
    std::string s;
    ReadFileBytes(path, s);
    return s;
}

// The state a failed import must leave alone: the seven images and the
// three records the import reloads (the window's).
struct Snapshot {
    std::vector<std::string> images;
    std::string p, i, m;

    static Snapshot Take(const std::string& dir, const ScenarioRecords& records)
    {
        Snapshot s;
        for (int k = 0; k < 7; ++k)
            s.images.push_back(Read(StorePath(dir, k)));
        s.p = Bytes(records.masterp);
        s.i = Bytes(records.masteri);
        s.m = Bytes(records.masterm);
        return s;
    }
    bool operator==(const Snapshot&) const = default;
};

class ImportScenarioTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(StartApp());
        SetChartWindowOpener(OpenChartWindow);
        InstallScenarioWindow();
        RegisterImportCommand();
        m_projectDir = m_project.file("Example");
        ASSERT_TRUE(CopyFolderTree(kRepo + "/examples/Example", m_projectDir).ok);
        theApp.Project().SetFolder(m_projectDir);
        theApp.SetDirs(BuildDirs());
    }

    void TearDown() override
    {
        SetModalHook({});
        if (m_frame) {
            // Exit asks only when there is something to save or discard.
            ScriptedPrompter script;
            if (m_view && m_view->HasUnsavedChanges())
                script.expectMessage(IDNO, "Save before closing?");
            theApp.m_pMainWnd->SendCommand(ID_EXIT_SCENARIO);
        }
        CScenarioView::PlugImport({});
        theApp.GetScenarioTemplate()->SetViewFactory(nullptr);
        theApp.GetPlotTemplate()->SetViewFactory(nullptr);
        AppTest::TearDown();
    }

    std::string ScenarioDir() const { return JoinPath(m_projectDir, "Loam Maize"); }

    CScenarioView* Open()
    {
        m_frame = theApp.GetScenarioTemplate()->OpenDocumentFile(ScenarioDir());
        if (!m_frame)
            return nullptr;
        m_view = qobject_cast<CScenarioView*>(m_frame->GetActiveView());
        QCoreApplication::processEvents();
        return m_view;
    }

    // A legacy folder from a fixture, with the companions a legacy scenario
    // had beside its input files (leave out a group with its pattern).
    std::string LegacyFolder(const std::string& fixture, const std::string& without = "")
    {
        const std::string dir = m_legacy.file(fixture);
        EXPECT_TRUE(CopyFolderTree(TestDataPath("oldfeed/" + fixture), dir).ok);
        if (without != "*.QVQ")
            m_legacy.write(fixture + "/MAIZE.QVQ", "maize selection\n");
        if (without != "*.CUL")
            m_legacy.write(fixture + "/MZCER.CUL", "cultivars\n");
        if (without != "*.QVX")
            m_legacy.write(fixture + "/maize.qvx", "");
        return dir;
    }

    // The dialog as a user fills it: Browse answered by the script, then OK.
    void BrowseAndOk()
    {
        SetModalHook([](CDialog& d) {
            auto& dlg = static_cast<CImportScenario&>(d);
            EXPECT_EQ(dlg.GetDlgItemText(CImportScenario::IDC_FOLDER), OpenScenarioDir());
            dlg.OnBrowse();
            dlg.OnOK();
        });
    }

    TempDir m_project;
    TempDir m_legacy;
    std::string m_projectDir;
    QPointer<CChildFrame> m_frame;
    QPointer<CScenarioView> m_view;
};

class ImportFixtureTest : public ImportScenarioTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ImportFixtureTest, TheCommandImportsALegacyFolderAndReloadsTheRecords)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    const std::string legacy = LegacyFolder(GetParam());
    const std::string settingsImages = Read(StorePath(ScenarioDir(), 3)) + Read(StorePath(ScenarioDir(), 4));

    ScriptedPrompter script; // any other box fails the test
    script.expectFolder(legacy);
    script.expectMessage(IDOK, "Import complete.\nCheck the data, save and run the scenario.");
    BrowseAndOk();
    EXPECT_TRUE(theApp.m_pMainWnd->SendCommand(ID_IMPORT_DAT_FILES));
    EXPECT_EQ(script.messages().size(), 1u);
    ASSERT_EQ(script.folderRequests().size(), 1u);
    EXPECT_EQ(script.folderRequests()[0].title, "Choose the legacy NIVOR directory");
    EXPECT_EQ(GetCurrentDir(), Cwd()); // the library's folder was current only while it wrote

    // The window's records are what the saved images hold...
    const ScenarioRecords& held = view->GetScenario().Records();
    auto p = std::make_unique<CMasterp>();
    auto i = std::make_unique<CMasteri>();
    auto m = std::make_unique<CMasterm>();
    ASSERT_TRUE(LoadStore(*p, ScenarioDir()).ok);
    ASSERT_TRUE(LoadStore(*i, ScenarioDir()).ok);
    ASSERT_TRUE(LoadStore(*m, ScenarioDir()).ok);
    EXPECT_EQ(Bytes(held.masterp), Bytes(*p));
    EXPECT_EQ(Bytes(held.masteri), Bytes(*i));
    EXPECT_EQ(Bytes(held.masterm), Bytes(*m));

    // ... and those are the legacy folder's: the management record as read,
    // the site and initial state with their derived soil values completed.
    oldfeed::LegacyRecords legacyRecords;
    ASSERT_TRUE(oldfeed::ReadLegacyFolder(legacy, legacyRecords).ok);
    EXPECT_EQ(Bytes(held.masterm), Bytes(*legacyRecords.masterm));
    const CMasterp& lp = legacyRecords.masterp;
    EXPECT_EQ(held.masterp.nhor, lp.nhor);
    EXPECT_EQ(0, std::memcmp(held.masterp.horthk, lp.horthk, sizeof lp.horthk));
    EXPECT_EQ(0, std::memcmp(held.masterp.soilpp, lp.soilpp, sizeof lp.soilpp));
    EXPECT_EQ(held.masterp.npest, lp.npest);
    EXPECT_EQ(held.masteri.hydraulicStateMode, legacyRecords.masteri.hydraulicStateMode);
    for (int h = 0; h < held.masterp.nhor; ++h) {
        if (lp.soilpp[h][0] == 0) {
            EXPECT_EQ(0, std::memcmp(held.masterp.soilhp[h], lp.soilhp[h], sizeof lp.soilhp[h])) << h;
        }
        EXPECT_GT(held.masteri.initialWaterContent[h], 0.0f) << h;
    }

    // The companions came along; the settings images were not touched.
    for (const char* name : {"MAIZE.QVQ", "MZCER.CUL", "maize.qvx"})
        EXPECT_TRUE(PathExists(JoinPath(ScenarioDir(), name))) << name;
    EXPECT_FALSE(FindPathNoCase(JoinPath(ScenarioDir(), "nivor.dat")).empty());
    EXPECT_EQ(Read(StorePath(ScenarioDir(), 3)) + Read(StorePath(ScenarioDir(), 4)), settingsImages);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ImportFixtureTest, ::testing::Values("keyword", "numeric"));

// Failures show their message in a box; nothing is reloaded or saved.
struct FailureCase {
    const char* name;
    const char* without;       // companion group left out
    const char* truncateAfter; // "nivor.dat" cut after this text
    const char* message;
};

class ImportFailureTest : public ImportScenarioTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ImportFailureTest, LeavesImagesAndRecordsAsTheyWere)
{
    const FailureCase& c = GetParam();
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    const std::string legacy = LegacyFolder("keyword", c.without);
    if (*c.truncateAfter) {
        std::string text = Read(JoinPath(legacy, "nivor.dat"));
        text.resize(text.find(c.truncateAfter) + std::strlen(c.truncateAfter));
        m_legacy.write("keyword/nivor.dat", text);
    }
    const Snapshot before = Snapshot::Take(ScenarioDir(), view->GetScenario().Records());

    ScriptedPrompter script;
    script.expectFolder(legacy);
    script.expectMessage(IDOK, c.message);
    BrowseAndOk();
    EXPECT_EQ(view->OnImportDatFiles(), 2);
    EXPECT_EQ(script.messages().at(0).caption, "NIVOR2");
    EXPECT_EQ(script.messages().at(0).style, unsigned(MB_OK));
    EXPECT_TRUE(Snapshot::Take(ScenarioDir(), view->GetScenario().Records()) == before);
    EXPECT_FALSE(PathExists(JoinPath(ScenarioDir(), "MZCER.CUL")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportFailureTest,
    ::testing::Values(FailureCase{"Truncated", "", "30.0 120.0\n", "nivor.dat:"},
                      FailureCase{"NoControlFiles", "*.QVX", "", "DSSAT *.QVX were not found"},
                      FailureCase{"NoCultivars", "*.CUL", "", "DSSAT Model files were not present"},
                      FailureCase{"NoCropSelection", "*.QVQ", "", "*.QVQ crop selection files"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportScenarioTest, AFolderWithoutTheMainFilesOrACancelChangesNothing)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    const Snapshot before = Snapshot::Take(ScenarioDir(), view->GetScenario().Records());
    {
        // The example's own folder has no legacy files.
        ScriptedPrompter script;
        script.expectFolder(m_project.path());
        script.expectMessage(IDOK, "NIVOR.DAT, QVINIT.DAT or CNTRL.DAT not found in import directory");
        BrowseAndOk();
        EXPECT_EQ(view->OnImportDatFiles(), 2);
    }
    {
        // A cancelled browser keeps the folder typed; Cancel ends the command.
        ScriptedPrompter script;
        script.expectFolder("");
        SetModalHook([](CDialog& d) {
            auto& dlg = static_cast<CImportScenario&>(d);
            dlg.SetDlgItemText(CImportScenario::IDC_FOLDER, "/typed/folder");
            dlg.OnBrowse();
            EXPECT_EQ(dlg.GetDlgItemText(CImportScenario::IDC_FOLDER), "/typed/folder");
            dlg.OnCancel();
        });
        EXPECT_EQ(view->OnImportDatFiles(), 2);
    }
    {
        // A typed folder that does not exist is not the current one.
        ScriptedPrompter script;
        script.expectMessage(IDOK, "NIVOR.DAT, QVINIT.DAT or CNTRL.DAT not found");
        SetModalHook([](CDialog& d) {
            d.SetDlgItemText(CImportScenario::IDC_FOLDER, "/no/such/legacy/folder");
            d.OnOK();
        });
        EXPECT_EQ(view->OnImportDatFiles(), 2);
    }
    EXPECT_TRUE(Snapshot::Take(ScenarioDir(), view->GetScenario().Records()) == before);
}

// The import's own save failing at its end: the images the library wrote
// are put back, so that the folder holds what the window's records hold.
TEST_F(ImportScenarioTest, AnImportWhoseSaveFailsPutsTheImagesBack)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    const std::string legacy = LegacyFolder("keyword");
    const Snapshot before = Snapshot::Take(ScenarioDir(), view->GetScenario().Records());
    ScriptedPrompter script;
    script.expectFolder(legacy);
    script.expectMessage(IDOK, "The scenario's store files are as they were before the import.");
    BrowseAndOk();
    // The save's first rename fails as with EIO; the putting back goes on.
    SetRenameFaultsForTests({true, false, {1}});
    EXPECT_EQ(view->OnImportDatFiles(), 2);
    SetRenameFaultsForTests({});
    EXPECT_TRUE(Snapshot::Take(ScenarioDir(), view->GetScenario().Records()) == before);
}

// After an import, Exit -> No leaves the scenario as it was before it:
// every file byte for byte, its stamp and light included (the legacy
// control file, which carries the old scenario's run time, goes too).
TEST_F(ImportScenarioTest, ExitNoAfterAnImportLeavesTheScenarioAsItWas)
{
    CScenarioView* view = Open();
    ASSERT_NE(view, nullptr);
    QCoreApplication::processEvents();
    std::map<std::string, std::string> before;
    for (const auto& e : std::filesystem::directory_iterator(ScenarioDir()))
        if (e.is_regular_file())
            before[e.path().filename().string()] = Read(e.path().string());
    {
        ScriptedPrompter script;
        script.expectFolder(LegacyFolder("keyword"));
        BrowseAndOk();
        EXPECT_EQ(view->OnImportDatFiles(), 1);
    }
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    {
        ScriptedPrompter script;
        script.expectMessage(IDNO, "Save before closing?");
        theApp.m_pMainWnd->SendCommand(ID_EXIT_SCENARIO);
    }
    for (int i = 0; i < 50 && m_frame; ++i)
        QCoreApplication::processEvents();
    std::map<std::string, std::string> after;
    for (const auto& e : std::filesystem::directory_iterator(ScenarioDir()))
        if (e.is_regular_file())
            after[e.path().filename().string()] = Read(e.path().string());
    for (const auto& [name, bytes] : after)
        EXPECT_TRUE(before.count(name) && before.at(name) == bytes) << name << "\n" << bytes << "\nwas\n" << before[name];
    for (const auto& [name, bytes] : before)
        EXPECT_TRUE(after.count(name)) << name;
}

// A scenario whose site image has an outdated layout (the oldest) is
// imported as its window opens; a cancelled import leaves it to be done later.
TEST_F(ImportScenarioTest, AnOutdatedScenarioIsImportedWhenItsWindowOpens)
{
    const std::string image = StorePath(ScenarioDir(), 0);
    WriteFileAtomic(image, Read(image).substr(0, 2724));
    const std::string legacy = LegacyFolder("keyword");
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Older Version of Scenario Detected");
        script.expectMessage(IDOK, "!IMPORT ABORTED!");
        SetModalHook([](CDialog& d) { d.OnCancel(); });
        ASSERT_NE(Open(), nullptr);
        // Nothing was imported, so Exit has nothing to ask.
        theApp.m_pMainWnd->SendCommand(ID_EXIT_SCENARIO);
    }
    EXPECT_EQ(FileSize(image), 2724);
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Older Version of Scenario Detected");
        script.expectFolder(legacy);
        BrowseAndOk();
        ASSERT_NE(Open(), nullptr);
    }
    EXPECT_EQ(FileSize(image), 4160);
    oldfeed::LegacyRecords legacyRecords;
    ASSERT_TRUE(oldfeed::ReadLegacyFolder(legacy, legacyRecords).ok);
    EXPECT_EQ(OpenWindowRecords().masterp.nhor, legacyRecords.masterp.nhor);
    EXPECT_EQ(Bytes(OpenWindowRecords().masterm), Bytes(*legacyRecords.masterm));
}

// The calibration tools re-import a scenario's own rewritten files: no
// dialog, nothing copied, new cultivar files promoted.
TEST_F(ImportScenarioTest, ImportingTheScenarioFolderItselfPromotesNewCultivars)
{
    const std::string dir = ScenarioDir();
    for (const char* name : {"nivor.dat", "qvinit.dat", "CNTRL.DAT"})
        ASSERT_TRUE(CopyOneFile(TestDataPath(std::string("oldfeed/keyword/") + name), JoinPath(dir, name), true).ok);
    WriteFileAtomic(JoinPath(dir, "MZCER.culnew"), "new cultivars\n");
    WriteFileAtomic(JoinPath(dir, "MZCER.cul"), "old cultivars\n");
    auto records = std::make_unique<ScenarioRecords>();
    EXPECT_EQ(LoadRecordsOfCopy(dir, *records), "");

    EXPECT_EQ(ImportFromLegacyFiles(dir, dir, *records), "");
    EXPECT_EQ(Read(JoinPath(dir, "MZCER.cul")), "new cultivars\n");
    EXPECT_FALSE(PathExists(JoinPath(dir, "MZCER.culnew")));
    oldfeed::LegacyRecords legacyRecords;
    ASSERT_TRUE(oldfeed::ReadLegacyFolder(dir, legacyRecords).ok);
    EXPECT_EQ(records->masterp.nhor, legacyRecords.masterp.nhor);
    EXPECT_EQ(Bytes(records->masterm), Bytes(*legacyRecords.masterm));
}

TEST_F(ImportScenarioTest, PesticidesGetTheirDatabasePositionByNamePrefix)
{
    TempDir db;
    db.write("pest.dat", "header one\nheader two\n"
                         "Atrazine herbicide              1 2 3\n"
                         "Metolachlor                     4 5 6\n");
    CMasterp p{};
    p.npest = 3;
    std::strcpy(p.pestName[0], "Atrazine   ");
    std::strcpy(p.pestName[1], "Metolachlor");
    std::strcpy(p.pestName[2], "Unknown");
    p.pestDbIndex[2] = 7;
    ResolvePesticideIds(p, db.path());
    EXPECT_EQ(p.pestDbIndex[0], 1);
    EXPECT_EQ(p.pestDbIndex[1], 2);
    EXPECT_EQ(p.pestDbIndex[2], 7);

    // No database: nothing changes.
    p.pestDbIndex[0] = 9;
    ResolvePesticideIds(p, db.file("missing"));
    EXPECT_EQ(p.pestDbIndex[0], 9);
}

} // namespace
