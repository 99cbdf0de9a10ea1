#include "app/nivor98app.h"

#include "app/aboutdlg.h"
#include "app/appsettings.h"
#include "app/childframe.h"
#include "app/commandids.h"
#include "app/commandline.h"
#include "app/contactus.h"
#include "app/doctemplate.h"
#include "app/rundialog.h"
#include "app/mainframe.h"
#include "app/projectform.h"
#include "app/projectops.h"
#include "app/splashwnd.h"
#include "app/whatsnew.h"
#include "platform/prompter.h"
#include "platform/workbenchstyle.h"
#include "resources/nivorresources.h"
#include "shared/paths.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

CNIVOR98App theApp;

CNIVOR98App::CNIVOR98App()
    : m_astrIllegalNameChars(nivor::IllegalNameChars()),
      m_pProjectTemplate(std::make_unique<CDocTemplate>(IDR_PROJECT)),
      m_pScenarioTemplate(std::make_unique<CDocTemplate>(IDR_SCENARIO)),
      m_pPlotTemplate(std::make_unique<CDocTemplate>(IDR_PLOT))
{
    // "No parent" windows belong to the main window, so they stay above it.
    OnCommand(ID_APP_ABOUT, [this] {
        CAboutDlg dlg(m_pMainWnd);
        dlg.exec();
    });
    OnCommand(ID_CONTACT_US, [this] {
        CContactUs dlg(m_pMainWnd);
        dlg.exec();
    });
    OnCommand(ID_WHATS_NEW, [this] {
        Cwhatsnew dlg(m_pMainWnd);
        dlg.exec();
    });
    OnCommand(ID_FILE_NEW, [this] { OnProjectDialog(m_pfnNewProjectDialog); });
    OnCommand(ID_PROJECT_SAVE_AS, [this] { OnProjectDialog(m_pfnSaveProjectAsDialog); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnUpdateCommandUI(ID_FILE_NEW, [this](CCmdUI* ui) { ui->Enable(bool(m_pfnNewProjectDialog)); });
    OnUpdateCommandUI(ID_PROJECT_SAVE_AS, [this](CCmdUI* ui) { ui->Enable(bool(m_pfnSaveProjectAsDialog)); });
    OnUpdateCommandUI(ID_FILE_OPEN, [this](CCmdUI* ui) { ui->Enable(bool(m_pfnOpenProjectDialog)); });
}

// The main frame is gone by now (ExitInstance); widgets must not outlive
// the QApplication, which ends before static objects do.
CNIVOR98App::~CNIVOR98App() = default;

bool CNIVOR98App::InitInstance(const std::vector<std::string>& args, const std::string& programDir)
{
    std::string error;
    if (!LoadNivorResources(&error)) {
        std::fprintf(stderr, "NIVOR2: %s\n", error.c_str());
        return false;
    }

    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        UseWorkbenchStyle(*app);

    const CCommandLineInfo cmdInfo = ParseCommandLine(args);

    // A relative name is taken from the folder the program was started in
    // (the workbench never moves its current directory). A file that opens no
    // scenario is said once the main window is there; the last project opens instead.
    const std::string fileProblem = CommandLineFileProblem(cmdInfo.m_strFileName);
    std::string projectDir, scenarioName;
    const bool scenarioNamed =
        fileProblem.empty() && ScenarioFromCommandLine(cmdInfo.m_strFileName, projectDir, scenarioName);

    const StartSettings settings = LoadAppSettings(programDir);
    SetDirs(settings.dirs);
    // A scenario named at start is, for the moment, the project: its project
    // window takes the parent folder and opens it.
    m_project.SetFolder(scenarioNamed ? projectDir : settings.projectDir);
    m_project.SetScenarioDir(settings.scenarioDir);
    auto frame = std::make_unique<CMainFrame>();
    if (!frame->LoadFrame(IDR_MAINFRAME, cmdInfo.m_bShowSplash))
        return false;
    m_pMainWnd = frame.release();
    for (CDocTemplate* t : {GetProjectTemplate(), GetScenarioTemplate(), GetPlotTemplate()})
        t->SetMainFrame(m_pMainWnd);

    m_pMainWnd->RestorePlacement();
    // The frame is shown before the project window opens in it: the child
    // window is laid out once, in the area it will be seen in, and titled
    // after that (see AddChildFrame).
    m_pMainWnd->show();
    OnFileNew();

    if (!fileProblem.empty())
        NivorMessageBox(m_pMainWnd, fileProblem, "NIVOR2", MB_OK | MB_ICONWARNING);

    m_strHelpFilePath = nivor::JoinPath(m_dirs.executable, "NIVOR2.CHM");

    if (scenarioNamed && IsScenarioOpen()) {
        // The project window has opened the scenario; only the scenario stays.
        // When the scenario could not be opened (it was told), the project
        // window stays instead.
        if (CChildFrame* project = GetProjectTemplate()->GetFirstFrame())
            project->ForceClose();
    } else if (IsScenarioOpen()) {
        if (CChildFrame* scenario = GetScenarioTemplate()->GetFirstFrame()) {
            scenario->raise();
            scenario->activateWindow();
            if (QWidget* view = scenario->GetActiveView())
                view->setFocus();
            scenario->update();
        }
    }
    return true;
}

bool CNIVOR98App::IsScenarioOpen() const { return GetScenarioTemplate()->GetFirstFrame() != nullptr; }

void CNIVOR98App::SetDirs(WorkbenchDirs dirs)
{
    m_dirs = std::move(dirs);
    m_run.calibration.SetExecutableDir(m_dirs.executable);
}

int CNIVOR98App::ExitInstance()
{
    SaveAppSettings(m_dirs, m_project);
    if (m_pMainWnd) {
        if (CSplashWnd* splash = m_pMainWnd->GetSplash())
            splash->HideSplash();
        for (CDocTemplate* t : {GetProjectTemplate(), GetScenarioTemplate(), GetPlotTemplate()})
            t->SetMainFrame(nullptr);
        delete m_pMainWnd;
        m_pMainWnd = nullptr;
    }
    return 0;
}

void CNIVOR98App::CloseAllDocumentWindows()
{
    GetPlotTemplate()->CloseAllDocuments();
    GetScenarioTemplate()->CloseAllDocuments();
    GetProjectTemplate()->CloseAllDocuments();
}

void CNIVOR98App::OnFileNew() { GetProjectTemplate()->OpenDocumentFile(); }

void CNIVOR98App::OnProjectDialog(const std::function<bool()>& dialog)
{
    if (!dialog || RefuseWhileRunning(m_pMainWnd, m_run.engine))
        return;
    if (dialog()) {
        CloseAllDocumentWindows();
        OnFileNew();
    }
}

void CNIVOR98App::OnFileOpen()
{
    if (!m_pfnOpenProjectDialog || RefuseWhileRunning(m_pMainWnd, m_run.engine))
        return;
    std::string message;
    const int result = m_pfnOpenProjectDialog(message);
    if (result == 1) {
        CloseAllDocumentWindows();
        OnFileNew();
    } else if (result == 2 && !message.empty()) {
        NivorMessageBox(m_pMainWnd, message, "NIVOR2", MB_OK | MB_ICONWARNING);
    }
}
