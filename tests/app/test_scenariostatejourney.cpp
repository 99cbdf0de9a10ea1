// Each scenario's state stays its own, walked from the production start-up:
// a batch run while another scenario is open, sheets cancelled after their
// edits, calibration files written for two scenarios in one session, custom
// generic crops renumbered under a selection, agent copies of a project
// moved from elsewhere, and case scenarios whose making failed.

#include "app/childframe.h"
#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/mdiclient.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarioview.h"
#include "app/workbenchstartup.h"
#include "crops/addgenericcrop.h"
#include "crops/cropselection.h"
#include "crops/cropselectionfiles.h"
#include "crops/mnggenericcrop.h"
#include "estimation/pestrunmain.h"
#include "estimation/pestrunner.h"
#include "estimation/pestrunsheet.h"
#include "estimation/rmseresultspage.h"
#include "input/sitedescriptionsheet.h"
#include "input/tileheadgate.h"
#include "management/managementoptionssheet.h"
#include "management/tillageoperations.h"
#include "management/tillagerows.h"
#include "platform/controls.h"
#include "platform/controls_lists.h"
#include "platform/controls_ranges.h"
#include "platform/spreadsheet3.h"
#include "runs/batchrundlg.h"
#include "runs/computedlg.h"
#include "shared/cmasterm.h"
#include "shared/scenario.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/pestsettings.h"
#include "shared/store.h"
#include "shared/workbenchdirs.h"

#include "appfixture.h"
#include "calibrationsetup.h"
#include "modalhookscope.h"
#include "scripted_prompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTabBar>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <unistd.h>

using namespace nivor;

namespace {

bool RunDialogOpen()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<CComputeDlg*>(w))
            return true;
    return false;
}

std::string Line(const std::string& path, std::size_t index)
{
    const std::vector<std::string> lines = apptest::Lines(path);
    return index < lines.size() ? lines[index] : std::string("<no line>");
}

std::unique_ptr<CMasterm> SavedManagement(const std::string& folder)
{
    auto m = std::make_unique<CMasterm>();
    EXPECT_TRUE(LoadStore(*m, folder).ok);
    return m;
}

bool SameBytes(const CMasterm& a, const CMasterm& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The example project with a second scenario "Second" copied from "Loam
// Maize" (its own description), the workbench started as main() starts it.
class ScenarioStateJourney : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", Cwd()).ok);
        m_loam = JoinPath(Cwd(), "Loam Maize");
        m_second = JoinPath(Cwd(), "Second");
        ASSERT_TRUE(CopyFolderTree(m_loam, m_second).ok);
        ASSERT_TRUE(WriteFileAtomic(JoinPath(m_second, "Scenario.qvp"), "Second\r\nSecond's own\r\n0\r\n0\r\n0   0\r\n").ok);
        RegisterWorkbench();
        ASSERT_TRUE(StartApp());
    }
    void TearDown() override
    {
        SetModalHook(nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QPlainTextEdit*>(w))
                w->close();
        AppTest::TearDown();
        UndoWorkbenchRegistration();
        theApp.Run().calibration.SetProcessorCount(0);
        theApp.Run().calibration.SetScenario({}, {});
        theApp.Run().calibration.SetProject({}, {});
    }

    // Selects the scenario in the project window's list and presses Open Scenario.
    static void OpenFromProjectWindow(const std::string& name)
    {
        auto* form = dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView());
        ASSERT_NE(form, nullptr);
        auto* list = form->GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST);
        int row = -1;
        for (int r = 0; r < list->GetItemCount(); ++r)
            if (list->GetItemText(r, 0) == name)
                row = r;
        ASSERT_GE(row, 0) << name;
        list->SetSelected(row);
        form->GetDlgItemAs<CButton>(IDC_OPEN_SCENARIO)->Click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(theApp.IsScenarioOpen());
        ASSERT_EQ(OpenScenarioName(), name);
    }

    static void ExitScenarioWithoutSaving()
    {
        ScriptedPrompter script;
        script.expectMessage(IDNO, "Save before closing?");
        ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
        QCoreApplication::processEvents();
    }

    std::string m_loam, m_second;
};

} // namespace

// A batch over another scenario neither names it current nor lets the open
// window's Save, Site Description or Exit act on it.
TEST_F(ScenarioStateJourney, ABatchRunLeavesTheOpenScenarioWindowOnItsOwnFolder)
{
    OpenFromProjectWindow("Loam Maize");
    AnswerBatchChoosing({"Second"});
    // The user goes to the project window and chooses Batch Simulations there.
    theApp.m_pMainWnd->MdiClient()->setActiveSubWindow(theApp.GetProjectTemplate()->GetFirstFrame());
    QCoreApplication::processEvents();
    ScriptedPrompter done;
    done.expectMessage(IDOK, "Batch Simulations complete: 1 scenario ran.");
    ChooseProjectMenuItem(ID_BATCH_SIMULATIONS);
    SetModalHook(nullptr);
    // While the batch runs, the open scenario stays the current one.
    EXPECT_EQ(OpenScenarioName(), "Loam Maize");
    ASSERT_TRUE(apptest::PumpUntil([] { return !theApp.Run().engine.Going() && !RunDialogOpen(); }, 180000));
    QCoreApplication::processEvents();

    const std::string secondQvp = JoinPath(m_second, "Scenario.qvp");
    EXPECT_TRUE(PathExists(JoinPath(m_second, "nutri.plt")));
    EXPECT_EQ(Line(secondQvp, 1), "Second's own");
    EXPECT_EQ(OpenScenarioName(), "Loam Maize");
    EXPECT_EQ(OpenScenarioDir(), m_loam);

    // Back in the scenario window, Save writes the open scenario, and only it.
    theApp.m_pMainWnd->MdiClient()->setActiveSubWindow(theApp.GetScenarioTemplate()->GetFrames().front());
    QCoreApplication::processEvents();
    {
        ScriptedPrompter script;
        script.expectMessage(IDOK, "Saving Scenario Information");
        ChooseScenarioMenuItem(ID_SAVE_SCENARIO);
    }
    EXPECT_EQ(Line(secondQvp, 1), "Second's own");
    EXPECT_EQ(Line(JoinPath(m_loam, "Scenario.qvp"), 1), "Loam under maize, 2021");
    EXPECT_FALSE(PathExists(JoinPath(Cwd(), "~Second")));
    EXPECT_TRUE(PathExists(JoinPath(Cwd(), "~Loam Maize")));

    // Site Description opens on the open scenario's stores.
    int sheets = 0;
    SetModalHook([&](CDialog& d) {
        if (dynamic_cast<CMyPropertySheet*>(&d)) {
            ++sheets;
            EXPECT_EQ(GetCurrentDir(), Cwd()); // the sheet is given the folder
            d.EndDialog(IDCANCEL);
        }
    });
    ChooseScenarioMenuItem(ID_SITE_DESCRIPTION);
    SetModalHook(nullptr);
    EXPECT_EQ(sheets, 1);

    // Nothing changed since Save (the sheet was cancelled): Exit asks nothing
    // and closes; Second keeps its run.
    ChooseScenarioMenuItem(ID_EXIT_SCENARIO);
    QCoreApplication::processEvents();
    EXPECT_TRUE(PathExists(JoinPath(m_second, "nutri.plt")));
    EXPECT_EQ(Line(secondQvp, 1), "Second's own");
    EXPECT_FALSE(PathExists(JoinPath(Cwd(), "~Loam Maize")));
    EXPECT_FALSE(PathExists(JoinPath(Cwd(), "~Second")));
}

// Cancel drops what the sheet's pages (and Apply) put into the records:
// the next run writes for the engine what the scenario's files hold.
TEST_F(ScenarioStateJourney, CancelledSheetEditsNeverReachTheRun)
{
    OpenFromProjectWindow("Loam Maize");
    const auto before = SavedManagement(m_loam);
    const std::string firstDay =
        qobject_cast<CScenarioView*>(theApp.GetScenarioTemplate()->GetFirstView())->GetScenario().State().gridDateMin;

    // Site Description: a head gate row, OK in its dialog, Cancel on the sheet.
    int gates = 0;
    SetModalHook([&](CDialog& d) {
        if (auto* gate = dynamic_cast<CTileHeadGate*>(&d)) {
            ++gates;
            ASSERT_TRUE(gate->Grid()->EditCell(1, 1, firstDay));
            ASSERT_TRUE(gate->Grid()->EditCell(2, 1, "45"));
            gate->GetDlgItemAs<CButton>(IDOK)->Click();
            return;
        }
        auto& sheet = dynamic_cast<CMyPropertySheet&>(d);
        ASSERT_TRUE(sheet.SetActivePage(4));
        sheet.m_page5.GetDlgItemAs<CButton>(CMyPropertyPage5::IDC_DRAINS_YES)->Click();
        sheet.m_page5.GetDlgItemAs<CButton>(CMyPropertyPage5::IDC_HEAD_GATE)->Click();
        EXPECT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    ChooseScenarioMenuItem(ID_SITE_DESCRIPTION);
    SetModalHook(nullptr);
    ASSERT_EQ(gates, 1);
    EXPECT_EQ(OpenWindowRecords().masterm.numthg, before->numthg);
    EXPECT_TRUE(SameBytes(OpenWindowRecords().masterm, *before));

    // Management: a tillage row, Apply, then Cancel.
    int sheets = 0;
    SetModalHook([&](CDialog& d) {
        auto& sheet = dynamic_cast<CMyPropertySheetMan&>(d);
        ++sheets;
        CTillageOperations* till = nullptr;
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetTabText(i) == "Tillage" && sheet.SetActivePage(i))
                till = dynamic_cast<CTillageOperations*>(sheet.GetActivePage());
        ASSERT_NE(till, nullptr);
        CSpreadSheet3& g = *till->Grid();
        const int row = before->numtl + 1;
        ASSERT_TRUE(g.EditCell(kTillCrop, row, "0"));
        ASSERT_TRUE(g.EditCell(kTillTiming, row, "Postemergence"));
        ASSERT_TRUE(g.EditCell(kTillOffset, row, "30"));
        ASSERT_TRUE(g.EditCell(kTillImplement, row, "Row cultivator"));
        EXPECT_TRUE(sheet.PressButton(PSBTN_APPLYNOW));
        EXPECT_EQ(sheet.Records().masterm.numtl, before->numtl + 1);
        EXPECT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    ChooseScenarioMenuItem(ID_MANAGEMENT_PRACTICES);
    SetModalHook(nullptr);
    ASSERT_EQ(sheets, 1);
    EXPECT_EQ(OpenWindowRecords().masterm.numtl, before->numtl);
    EXPECT_TRUE(SameBytes(OpenWindowRecords().masterm, *before));

    // The run saves the management image it hands on: still the one on disk.
    ASSERT_TRUE(RunScenarioFromMenu());
    const auto ran = SavedManagement(m_loam);
    EXPECT_EQ(ran->numthg, before->numthg);
    EXPECT_EQ(ran->numtl, before->numtl);
}

// One session writes calibration files for two scenarios whose maize
// cultivars differ: each scenario's templates mark its own cultivar.
TEST_F(ScenarioStateJourney, CalibrationTemplatesFollowEachScenariosOwnCrops)
{
    const std::string data = std::string(NIVOR_SOURCE_DIR) + "/tests/data/estimation/scenario/";
    auto writeInScenario = [&](const std::string& name, const std::string& selection) {
        OpenFromProjectWindow(name);
        // Run once (the calibration reads the run's outputs), then choose a maize cultivar.
        ASSERT_TRUE(RunScenarioFromMenu());
        const std::string folder = JoinPath(Cwd(), name);
        ASSERT_TRUE(CopyOneFile(data + "mzcer040.cul", JoinPath(folder, "mzcer040.cul"), true).ok);
        ASSERT_TRUE(WriteFileAtomic(JoinPath(folder, "QVCropSel.qvq"), selection).ok);
        PrepareBulkDensityCalibration(OpenWindowRecords().pest, 2, false);
        CPestSettings& s = OpenWindowRecords().pest;
        s.FitBulkDensity = 0;
        s.NumCalibratedCrops = 1;
        s.CalibrateCrop[0] = 1;
        s.CropListIndex[0] = 0;
        s.P1Fit[0] = 1, s.P1Lower[0] = 100, s.P1Upper[0] = 300;
        int sheets = 0;
        ModalHookScope hook([&](CDialog& d) {
            auto* sheet = dynamic_cast<CPEST_RunSheet*>(&d);
            ASSERT_NE(sheet, nullptr);
            ++sheets;
            sheet->MainPage()->GetDlgItemAs<CButton>(1923)->Click();
            if (!sheet->IsEnded())
                sheet->PressButton(PSBTN_OK);
        });
        ChooseScenarioMenuItem(ID_PEST_RUN);
        EXPECT_EQ(sheets, 1);
    };
    writeInScenario("Loam Maize", "1\n7001  maize PC0001 2500-2600 GDD\n");
    const std::string loamTemplate = apptest::Read(JoinPath(m_loam, "pest/cul1.tpl"));
    EXPECT_NE(loamTemplate.find("PC0001"), std::string::npos) << loamTemplate;
    EXPECT_EQ(OpenWindowRecords().pest.P1Initial[0], 160.0);
    ExitScenarioWithoutSaving();

    writeInScenario("Second", "1\n7002  maize PC0002 2600-2650 GDD\n");
    const std::string secondTemplate = apptest::Read(JoinPath(m_second, "pest/cul1.tpl"));
    ASSERT_FALSE(secondTemplate.empty());
    // The marker (named on the first line, "ptf $") sits on the scenario's own cultivar line only.
    ASSERT_EQ(secondTemplate.rfind("ptf ", 0), 0u) << secondTemplate;
    const char marker = secondTemplate[4];
    auto lineOf = [&](const std::string& cultivar) {
        const std::size_t at = secondTemplate.find("\n" + cultivar);
        return at == std::string::npos ? std::string() : secondTemplate.substr(at + 1, secondTemplate.find('\n', at + 1) - at - 1);
    };
    EXPECT_NE(lineOf("PC0002").find(marker), std::string::npos) << secondTemplate;
    EXPECT_EQ(lineOf("PC0001").find(marker), std::string::npos) << secondTemplate;
    EXPECT_EQ(OpenWindowRecords().pest.P1Initial[0], 185.0);
    ExitScenarioWithoutSaving();
}

// Custom crops A, B, C (1000, 1001, 1002), B selected; A removed and the
// crops saved: the selection follows B to its new id, on the page, in the
// saved selection and in what the run hands the engine.
TEST_F(ScenarioStateJourney, RenumberedCustomCropsKeepTheScenarioOnItsCrop)
{
    const std::string plgen = apptest::Read(JoinPath(m_loam, "plgen.dat"));
    ASSERT_FALSE(plgen.empty());
    OpenFromProjectWindow("Loam Maize");

    // The three custom crops, made in the manager; the page selects B.
    int managers = 0;
    auto manager = [&](const std::function<void(CMngGenericCrop&)>& drive) {
        return [&managers, drive](CDialog& d) {
            auto* m = dynamic_cast<CMngGenericCrop*>(&d);
            ASSERT_NE(m, nullptr) << d.GetDlgId();
            ++managers;
            drive(*m);
        };
    };
    std::function<void(CDialog&)> nested;
    auto runManagement = [&](const std::function<void(CMyPropertySheetMan&, CCropSelection&)>& drive) {
        ModalHookScope hook([&](CDialog& d) {
            if (auto* sheet = dynamic_cast<CMyPropertySheetMan*>(&d))
                drive(*sheet, *sheet->GetSlotPageAs<CCropSelection>(kCropSelectionPage));
            else
                nested(d);
        });
        ChooseScenarioMenuItem(ID_MANAGEMENT_PRACTICES);
    };
    nested = manager([](CMngGenericCrop& m) {
        for (const char* name : {"Crop A", "Crop B", "Crop C"}) {
            auto* species = m.GetDlgItemAs<CComboBox>(CMngGenericCrop::IDC_SPECIES);
            species->SetCurSel(species->FindStringExact(-1, "Corn"));
            m.SendNotify(Notify::SelChange, CMngGenericCrop::IDC_SPECIES);
            auto* base = m.GetDlgItemAs<CComboBox>(CMngGenericCrop::IDC_BASE_CROP);
            base->SetCurSel(base->FindStringExact(-1, "MAIZE"));
            ModalHookScope named([&](CDialog& d) {
                ASSERT_EQ(d.GetDlgId(), CAddGenericCrop::IDD);
                d.SetDlgItemText(CAddGenericCrop::IDC_NAME, name);
                d.GetDlgItemAs<CButton>(IDOK)->Click();
            });
            m.GetDlgItemAs<CButton>(CMngGenericCrop::IDC_ADD_CROP)->Click();
        }
        ASSERT_EQ(m.Crops().CustomCrops().size(), 3u);
        m.GetDlgItemAs<CButton>(IDOK)->Click();
    });
    runManagement([&](CMyPropertySheetMan& sheet, CCropSelection& page) {
        page.GetDlgItemAs<CButton>(CCropSelection::IDC_GENERIC_EDITOR)->Click();
        auto* generic = page.GetDlgItemAs<CListBox>(CCropSelection::IDC_GENERIC);
        int b = -1;
        for (int i = 0; i < generic->GetCount(); ++i)
            if (generic->GetText(i).find("CROP B") != std::string::npos)
                b = i;
        ASSERT_GE(b, 0);
        ASSERT_EQ(SelectedCropId(generic->GetText(b)), 1001);
        generic->SetSel(b, true);
        page.GetDlgItemAs<CButton>(CCropSelection::IDC_RIGHT)->Click();
        EXPECT_TRUE(sheet.PressButton(PSBTN_OK));
    });
    ASSERT_EQ(managers, 1);
    const std::vector<std::string> chosen = apptest::Lines(JoinPath(m_loam, "QVCropSel.qvq"));
    ASSERT_EQ(chosen.size(), 2u);
    ASSERT_EQ(SelectedCropId(chosen[1]), 1001);

    // Crop A removed, Save and Exit, then OK.
    nested = manager([](CMngGenericCrop& m) {
        qobject_cast<QTabBar*>(m.GetDlgItem(CMngGenericCrop::IDC_CROP_TAB)->widget())->setCurrentIndex(0);
        m.GetDlgItemAs<CButton>(CMngGenericCrop::IDC_REMOVE_CROP)->Click();
        ASSERT_EQ(m.Crops().CustomCrops().size(), 2u);
        m.GetDlgItemAs<CButton>(IDOK)->Click();
    });
    runManagement([&](CMyPropertySheetMan& sheet, CCropSelection& page) {
        page.GetDlgItemAs<CButton>(CCropSelection::IDC_GENERIC_EDITOR)->Click();
        const std::vector<std::string> selected = page.SelectedCrops();
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected[0].substr(0, 4), "1000");
        EXPECT_NE(selected[0].find("CROP B"), std::string::npos) << selected[0];
        EXPECT_TRUE(sheet.PressButton(PSBTN_CANCEL));
    });
    ASSERT_EQ(managers, 2);
    // Even after Cancel the saved selection names B by its new id.
    const std::vector<std::string> saved = apptest::Lines(JoinPath(m_loam, "QVCropSel.qvq"));
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(SelectedCropId(saved[1]), 1000);
    EXPECT_EQ(SavedManagement(m_loam)->inxpl[0], 1000);
    EXPECT_EQ(OpenWindowRecords().masterm.inxpl[0], 1000);
    const std::string scenarioCrops = apptest::Read(JoinPath(m_loam, "plgen.dat"));
    EXPECT_NE(scenarioCrops.find("1000"), std::string::npos);
}

// While "Loam Maize" is open, another command names "Second" current and
// makes its folder the working folder (as a batch or case run does): the
// window's sheets, and the files their pages write, stay on "Loam Maize".
TEST_F(ScenarioStateJourney, SheetPagesWriteTheWindowsScenarioWhateverIsCurrent)
{
    OpenFromProjectWindow("Loam Maize");
    auto snapshot = [](const std::string& folder) {
        std::map<std::string, std::string> files;
        for (const std::string& name : FindFilesToList(folder, "*", FindKind::Files))
            files[name] = apptest::Read(JoinPath(folder, name));
        return files;
    };
    const auto secondBefore = snapshot(m_second);
    ASSERT_FALSE(PathExists(JoinPath(m_loam, "Grisel.dat")));
    theApp.Project().SetScenarioDir(m_second);

    // Crop Selection: soybean chosen.
    {
        int sheets = 0;
        ModalHookScope hook([&](CDialog& d) {
            auto* sheet = dynamic_cast<CMyPropertySheetMan*>(&d);
            ASSERT_NE(sheet, nullptr) << d.GetDlgId();
            ++sheets;
            CCropSelection& page = *sheet->GetSlotPageAs<CCropSelection>(kCropSelectionPage);
            auto* generic = page.GetDlgItemAs<CListBox>(CCropSelection::IDC_GENERIC);
            int soybean = -1;
            for (int i = 0; i < generic->GetCount(); ++i)
                if (generic->GetText(i).find("SOYBEAN") != std::string::npos)
                    soybean = i;
            ASSERT_GE(soybean, 0);
            generic->SetSel(soybean, true);
            page.GetDlgItemAs<CButton>(CCropSelection::IDC_RIGHT)->Click();
            EXPECT_TRUE(sheet->PressButton(PSBTN_OK));
        });
        ChooseScenarioMenuItem(ID_MANAGEMENT_PRACTICES);
        ASSERT_EQ(sheets, 1);
    }
    EXPECT_NE(apptest::Read(JoinPath(m_loam, "QVCropSel.qvq")).find("SOYBEAN"), std::string::npos);

    // Site Description: the erosion page's "Grisel.dat".
    {
        int sheets = 0;
        ModalHookScope hook([&](CDialog& d) {
            auto* sheet = dynamic_cast<CMyPropertySheet*>(&d);
            ASSERT_NE(sheet, nullptr) << d.GetDlgId();
            ++sheets;
            ASSERT_TRUE(sheet->SetActivePage(9));
            sheet->m_page10.SetDlgItemText(CMyPropertyPage10::IDC_SLOPE_LENGTH, "42");
            ScriptedPrompter script;
            EXPECT_TRUE(sheet->PressButton(PSBTN_OK));
            for (const ScriptedMessage& m : script.messages())
                ADD_FAILURE() << "unexpected message: " << m.text;
        });
        ChooseScenarioMenuItem(ID_SITE_DESCRIPTION);
        ASSERT_EQ(sheets, 1);
    }
    EXPECT_NE(apptest::Read(JoinPath(m_loam, "Grisel.dat")).find("\n42        "), std::string::npos);

    // "Second" byte for byte as it was.
    const auto secondAfter = snapshot(m_second);
    for (const auto& [name, bytes] : secondAfter) {
        const auto before = secondBefore.find(name);
        EXPECT_TRUE(before != secondBefore.end() && before->second == bytes) << name << " changed";
    }
    EXPECT_EQ(secondAfter.size(), secondBefore.size());
}

// A project copied from elsewhere whose run list still names the old
// folder: the agents' copies would read the old scenario, so the run stops
// and says why.
TEST_F(ScenarioStateJourney, AgentCopiesWithAStaleRunListStopTheRun)
{
    OpenFromProjectWindow("Loam Maize");
    ASSERT_TRUE(RunScenarioFromMenu());
    PrepareBulkDensityCalibration(OpenWindowRecords().pest, 2, true);
    theApp.Run().calibration.SetProcessorCount(2);
    ::setenv("NIVOR_BEOPEST_WAIT_S", "30", 1);
    ScriptedPrompter script;
    script.expectMessage(IDOK, "Incorrect paths in ipnames.dat");
    int sheets = 0;
    {
        ModalHookScope hook([&](CDialog& d) {
            auto* sheet = dynamic_cast<CPEST_RunSheet*>(&d);
            ASSERT_NE(sheet, nullptr);
            ++sheets;
            CPEST_Run_Main& page = *sheet->MainPage();
            page.GetDlgItemAs<CButton>(1923)->Click();
            page.GetDlgItemAs<CButton>(1968)->Click();
            // The run list as a project made elsewhere left it.
            std::string list = apptest::Read(JoinPath(m_loam, "ipnames.dat"));
            for (std::size_t at; (at = list.find(Cwd())) != std::string::npos;)
                list.replace(at, Cwd().size(), "/elsewhere/Example");
            ASSERT_TRUE(WriteFileAtomic(JoinPath(m_loam, "ipnames.dat"), list).ok);
            page.GetDlgItemAs<CButton>(1924)->Click();
            if (!sheet->IsEnded())
                sheet->PressButton(PSBTN_OK);
        });
        ChooseScenarioMenuItem(ID_PEST_RUN);
    }
    ::unsetenv("NIVOR_BEOPEST_WAIT_S");
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(OpenWindowRecords().pest.StepDone[2], 0);
    EXPECT_FALSE(PathExists(JoinPath(m_loam, "pest/main.rec")));
    EXPECT_FALSE(PathExists(JoinPath(Cwd(), "NIVOR2_slaves")));
}

// A case scenario whose PARREP failed is stamped out of date, not current.
TEST_F(ScenarioStateJourney, ACaseScenarioThatFailedIsNotStampedCurrent)
{
    OpenFromProjectWindow("Loam Maize");
    ASSERT_TRUE(RunScenarioFromMenu());
    // Every suite program reports a failure.
    CPestRunner::SetLauncher([](const ProcessSpec&, const ToolStart&) {
        RunResult r;
        r.started = true;
        r.status.exited = true;
        r.status.code = 1;
        return r;
    });
    ASSERT_TRUE(MakeDirectory(JoinPath(m_loam, "pest")).ok);
    ASSERT_TRUE(WriteFileAtomic(JoinPath(m_loam, "pest/rmse.unc"), "Set-ID,Phi,LAI,\n3,1.5,0.2,\n").ok);
    ScriptedPrompter script;
    script.expectMessage(IDOK);
    // The page as the run sheet makes it for the window's scenario.
    theApp.Run().calibration.SetScenario(m_loam, "Loam Maize");
    theApp.Run().calibration.SetProject(theApp.Project().GetFolder(), theApp.Project().GetMetDir());
    CPEST_Run_Uncertainty_Results page(OpenWindowRecords().pest, theApp.Run().calibration, m_loam);
    ASSERT_TRUE(page.InitForTest());
    ASSERT_TRUE(page.OnSetActive());
    ASSERT_TRUE(page.Grid()->EditCell(1, 1, "1"));
    page.GetDlgItemAs<CButton>(1965)->Click();
    const std::string made = JoinPath(Cwd(), "Loam Maize-Case3");
    ASSERT_TRUE(PathExists(made));
    EXPECT_EQ(Line(JoinPath(made, "Scenario.qvp"), 4), "0   0");
    ASSERT_FALSE(script.messages().empty());
    CPestRunner::SetLauncher({});
}
