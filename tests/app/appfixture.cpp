/*
 * Drives the workbench from tests as a user would, by menu items, buttons and dialogs, and resets
 * the shared application object between tests. Dialogs are answered by a modal hook, which must be
 * set before the step that opens the dialog. AppTest::SetUp clears the state in theApp and points
 * XDG_DATA_HOME at the test's own folder; a test then starts the app and opens a scenario, and
 * TearDown exits the app and restores the environment. Several helpers process events after an
 * action so that its queued effects come before the test looks.
 */
#include "appfixture.h"

#include "app/commandids.h"
#include "app/doctemplate.h"
#include "app/mainframe.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/scenarionew.h"
#include "app/scenarionewdlg.h"
#include "app/scenarioview.h"
#include "app/workbenchservices.h"
#include "app/workbenchstartup.h"
#include "builddirs.h"
#include "runs/batchrundlg.h"
#include "runs/computedlg.h"
#include "shared/workbenchdirs.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/paths.h"

#include "input/iterationcontrolpage.h"
#include "input/outputcontrolsheet.h"
#include "platform/controls_lists.h"
#include "platform/prompter.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QSettings>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace apptest {

std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    nivor::ReadTextLines(path, lines);
    return lines;
}

std::string Read(const std::string& path)
{
    std::string s;
    nivor::ReadFileBytes(path, s);
    return s;
}

} // namespace apptest

bool RunScenarioFromMenu()
{
    ChooseScenarioMenuItem(ID_RUN_SCENARIO);
    return WaitForRunEnd(120000);
}

void AnswerNewScenarioFromCurrent(const std::string& name)
{
    // Captures name by value, because the hook runs later, when the dialog opens and this function
    // has returned. A different dialog makes the reference cast throw std::bad_cast.
    SetModalHook([name](CDialog& dlg) {
        auto& d = dynamic_cast<CScenarioNew&>(dlg);
        d.CheckRadioButton(CScenarioNew::IDC_FROM_DEFAULT, CScenarioNew::IDC_FROM_CURRENT,
                           CScenarioNew::IDC_FROM_CURRENT);
        d.SetDlgItemText(CScenarioNew::IDC_NAME, name);
        d.OnOK();
    });
}

CComputeDlg* FindRunDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<CComputeDlg*>(w))
            return d;
    return nullptr;
}

bool WaitForRunEnd(int timeoutMs)
{
    // A run counts as ended once the engine is idle and the run dialog has gone from the top-level
    // widgets as well; either one alone keeps the wait going.
    const bool ended =
        apptest::PumpUntil([] { return !theApp.Run().engine.Going() && FindRunDialog() == nullptr; }, timeoutMs);
    QCoreApplication::processEvents();
    return ended;
}

void UndoWorkbenchRegistration()
{
    // Takes out view factories, command handlers and the import hook by setting them to null or
    // empty, so that later tests do not run into handlers they did not register.
    RegisterProjectWindows(false);
    theApp.GetScenarioTemplate()->SetViewFactory(nullptr);
    theApp.GetPlotTemplate()->SetViewFactory(nullptr);
    for (int id : {ID_SITE_DESCRIPTION, ID_SELECT_OUTPUT, ID_DEBUGGING_FLAGS, ID_ITERATION_CONTROL,
                   ID_BREAKTHROUGH_NODE, ID_SHUTDOWN_COMPONENTS, ID_WHAT_IF, ID_MANAGEMENT_PRACTICES, ID_EDIT_DSSAT,
                   ID_DIST_INPUT_RANGE})
        CScenarioView::PlugCommand(id, nullptr);
    CScenarioView::PlugImport({});
    for (int id : {ID_PEST_INPUT, ID_PEST_RUN})
        CScenarioView::PlugCommand(id, nullptr);
    // The hooks as the test program had them before: none, but the notify
    // sink its main installs (tests/support/test_main_qt.cpp).
    WorkbenchServices unregistered;
    unregistered.notify = NotifyThroughPrompter;
    InstallWorkbenchServices(std::move(unregistered));
    for (int id : {ID_PROJECT_SUMMARY, ID_BATCH_SIMULATIONS, ID_MET_EDIT, ID_MET_GENERATE})
        CProjectForm::PlugCommand(id, nullptr);
}

SettingsSandbox::SettingsSandbox()
{
    // setPath is static and holds for the whole process, but only for QSettings objects made
    // afterwards, so the sandbox must exist before the code under test opens its settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(m_user.path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, QString::fromStdString(m_system.path()));
}

SettingsSandbox::~SettingsSandbox() = default;

void SettingsSandbox::WriteMachine(const std::string& key, const std::string& value)
{
    QSettings s(QSettings::IniFormat, QSettings::SystemScope, "Korvel Research", "Nivor Model");
    s.setValue(QString::fromStdString("NIVOR98/System Information/" + key), QString::fromStdString(value));
    s.sync();
}

ScenarioRecords& OpenWindowRecords()
{
    auto* view = dynamic_cast<CScenarioView*>(theApp.GetScenarioTemplate()->GetFirstView());
    if (!view)
        throw std::runtime_error("no scenario window is open");
    return view->GetScenario().Records();
}

CScenarioView* OpenExampleScenario(const std::string& parentFolder)
{
    const std::string repo = NIVOR_SOURCE_DIR;
    const std::string project = nivor::JoinPath(parentFolder, "Example");
    // Works on a copy, so what a test changes in the project stays out of the source tree.
    if (!nivor::CopyFolderTree(repo + "/examples/Example", project).ok)
        return nullptr;
    theApp.Project().SetFolder(project);
    theApp.SetDirs(BuildDirs());
    if (!theApp.GetScenarioTemplate()->OpenDocumentFile(nivor::JoinPath(project, "Loam Maize")))
        return nullptr;
    QCoreApplication::processEvents();
    return OpenScenarioView();
}

CScenarioView* OpenScenarioView()
{
    return dynamic_cast<CScenarioView*>(theApp.GetScenarioTemplate()->GetFirstView());
}

std::string OpenScenarioDir()
{
    const CScenarioView* view = OpenScenarioView();
    return view ? view->GetScenarioDir() : std::string();
}

std::string OpenScenarioName()
{
    const CScenarioView* view = OpenScenarioView();
    return view ? view->GetScenarioName() : std::string();
}

void ResetAppState()
{
    theApp.SetDirs({});
    // Assigns into the existing object, so references to the project stay valid while its contents
    // go back to the defaults.
    theApp.Project() = CProjectDoc{};
}

void AppTest::SetUp()
{
    ResetAppState();
    theApp.Run().engine.End();
    theApp.Run().engine.SetQueue({});
    if (const char* old = std::getenv("XDG_DATA_HOME")) {
        m_hadDataHome = true;
        // A copy is needed, since setenv below may invalidate the pointer from getenv.
        m_oldDataHome = old;
    }
    setenv("XDG_DATA_HOME", m_data.path().c_str(), 1);
}

void AppTest::TearDown()
{
    // The app exits while its state and the test's data folder setting are still in place; both
    // are undone only afterwards.
    theApp.ExitInstance();
    QCoreApplication::processEvents();
    ResetAppState();
    // A variable that was set but empty is put back as empty, one that was not set is removed.
    if (m_hadDataHome)
        setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

bool AppTest::StartApp(std::vector<std::string> args, bool splash)
{
    if (!splash)
        args.insert(args.begin(), "-Embedding");
    return theApp.InitInstance(args, NIVOR_BIN_DIR);
}

bool OpenOnlyScenarioFromProjectWindow()
{
    auto* form = dynamic_cast<CProjectForm*>(theApp.GetProjectTemplate()->GetFirstView());
    if (!form)
        return false;
    auto* list = form->GetDlgItemAs<CListCtrl>(IDC_SCENARIO_LIST);
    // Insists on exactly one row, so that selecting row 0 cannot open the wrong scenario.
    if (list->GetItemCount() != 1)
        return false;
    list->SetSelected(0);
    form->GetDlgItemAs<CButton>(IDC_OPEN_SCENARIO)->Click();
    QCoreApplication::processEvents();
    return true;
}

namespace {
void ChooseMenuItem(int menu, int command)
{
    CMainFrame* frame = theApp.m_pMainWnd;
    QAction* item = frame->FindMenuAction(menu, command);
    // A failed ASSERT returns from this function only; the callers go on, so RunScenarioFromMenu
    // would still wait for the end of a run.
    ASSERT_NE(item, nullptr) << command;
    // An item of a popup is updated when the popup opens; one on the menu bar itself with the bar.
    if (auto* popup = qobject_cast<QMenu*>(item->parent()))
        frame->UpdateMenuPopup(popup);
    else
        frame->UpdateMenuBarUI();
    ASSERT_TRUE(item->isEnabled()) << command;
    item->trigger();
    QCoreApplication::processEvents();
}
} // namespace

void ChooseScenarioMenuItem(int command) { ChooseMenuItem(IDR_SCENARIO, command); }

void ChooseProjectMenuItem(int command) { ChooseMenuItem(IDR_PROJECT, command); }

void SetPassesWithIterationControl(const std::string& passes)
{
    SetModalHook([passes](CDialog& dlg) {
        auto& sheet = dynamic_cast<CMyPropertySheet4&>(dlg);
        sheet.m_page34.SetDlgItemText(CMyPropertyPage34::IDC_PASSES, passes);
        sheet.PressButton(PSBTN_OK);
    });
    // The item opens the dialog that the hook answers. The hook is emptied right after, so that it
    // does not meet the next dialog with its cast.
    ChooseScenarioMenuItem(ID_ITERATION_CONTROL);
    SetModalHook({});
    QCoreApplication::processEvents();
}

void AnswerBatchChoosing(const std::vector<std::string>& names)
{
    SetModalHook([names](CDialog& d) {
        auto& dlg = dynamic_cast<CBatchRun&>(d);
        auto* list = dlg.GetDlgItemAs<CListCtrl>(CBatchRun::IDC_SCENARIOS);
        // Sets every row, clearing those not named: with the name A and rows A and B, A is checked
        // and B cleared. A name that has no row is passed over.
        for (int r = 0; r < list->GetItemCount(); ++r)
            list->SetCheck(r, std::find(names.begin(), names.end(), list->GetItemText(r, 0)) != names.end());
        dlg.GetDlgItemAs<CButton>(IDOK)->Click();
    });
}

std::string AppTest::StartOnExampleScenario()
{
    // An empty string tells the caller that copying, starting or opening failed; the || below
    // skips the opening when the start has failed.
    if (!nivor::CopyFolderTree(std::string(NIVOR_SOURCE_DIR) + "/examples/Example", Cwd()).ok)
        return {};
    RegisterWorkbench();
    if (!StartApp() || !OpenOnlyScenarioFromProjectWindow())
        return {};
    return nivor::JoinPath(Cwd(), "Loam Maize");
}
