#ifndef APP_NIVOR98APP_H
#define APP_NIVOR98APP_H

// The application object `theApp`: start-up, the three window kinds, the
// application's commands, and services other code calls.
//
//   theApp.GetScenarioTemplate()->SetViewFactory(...);   // plug a window kind
//   theApp.m_pfnOpenProjectDialog = RunOpenProjectDialog; // plug a project dialog
//   theApp.OnCommand(ID_SOME_COMMAND, [] { ... });        // add a command
//   theApp.Dirs().database                                // the installation's folders
//   theApp.Project().GetFolder()                          // the open project

#include "app/cmdtarget.h"
#include "app/projectdoc.h"
#include "app/workbenchrun.h"
#include "shared/fileio.h"
#include "shared/workbenchdirs.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class CDocTemplate;
class CMainFrame;

class CNIVOR98App : public CCmdTarget {
public:
    CNIVOR98App();
    ~CNIVOR98App() override;

    // Start-up; false ends the process. `args` without the program name;
    // `programDir` is the program's folder (the default executable folder).
    bool InitInstance(const std::vector<std::string>& args, const std::string& programDir);
    // Saves the settings and destroys the main frame.
    int ExitInstance();

    CDocTemplate* GetProjectTemplate() const { return m_pProjectTemplate.get(); } // 129
    CDocTemplate* GetScenarioTemplate() const { return m_pScenarioTemplate.get(); } // 130
    CDocTemplate* GetPlotTemplate() const { return m_pPlotTemplate.get(); }       // 101

    // Closes every chart, then the scenario, then the project window, without asking.
    void CloseAllDocumentWindows();
    // Opens a new project window (the only kind File New makes).
    void OnFileNew();

    // Copies the comment lines (starting with "=") at the stream's position
    // to `out`, each with a line end, and returns the first other line ("" at
    // the end); lines are cut at 259 characters.
    static std::string CopyCommentLines(std::istream& in, std::ostream& out);
    // Rewrites the database-location block of a DSSAT control file (".qvx")
    // with the installation's database folder, the scenario folder it belongs to and
    // the cultivar files the workbench knows. A file that does not read is left as it was (the
    // engine reports it); the result names it, or a write that failed.
    nivor::FileResult UpdateDatabaseLocations(const char* path, const std::string& scenarioDir) const;
    // UpdateDatabaseLocations on every "*.qvx" file of the scenario folder,
    // the failures one a line.
    nivor::FileResult UpdateDatabaseLocationsIn(const std::string& folder) const;
    // The same, with a failure told (the engine then runs on what the files hold).
    void UpdateDatabaseLocationsOrTell(const std::string& folder) const;
    // Tells the control files whose locations could not be updated, one a line.
    static void TellDatabaseLocationsNotUpdated(const std::string& failures);

    // The project dialogs, plugged in by the project subsystem; their
    // commands stay disabled until then. New and Save As return true when
    // the dialog ended with OK and made the new project current. Open
    // returns 1 when a project was opened, 2 when it was refused (with a
    // message to show when not empty).
    std::function<bool()> m_pfnNewProjectDialog;
    std::function<bool()> m_pfnSaveProjectAsDialog;
    std::function<int(std::string& message)> m_pfnOpenProjectDialog;

    // The installation's folders, found by InitInstance (tests set their own).
    const WorkbenchDirs& Dirs() const { return m_dirs; }
    void SetDirs(WorkbenchDirs dirs);

    // The runs of the workbench: whether one goes, its queue and cancel,
    // and the calibration runner.
    WorkbenchRun& Run() { return m_run; }

    // The open project: its folders, set by the commands that change it.
    CProjectDoc& Project() { return m_project; }
    const CProjectDoc& Project() const { return m_project; }
    // True while a scenario window is open (one that is closing no longer counts).
    bool IsScenarioOpen() const;

    CMainFrame* m_pMainWnd = nullptr;
    std::string m_strHelpFilePath;
    // The characters a project or scenario name must not hold, tested in this order.
    const std::vector<std::string> m_astrIllegalNameChars;

private:
    void OnProjectDialog(const std::function<bool()>& dialog);
    void OnFileOpen();

    std::unique_ptr<CDocTemplate> m_pProjectTemplate;
    std::unique_ptr<CDocTemplate> m_pScenarioTemplate;
    std::unique_ptr<CDocTemplate> m_pPlotTemplate;
    WorkbenchRun m_run;
    WorkbenchDirs m_dirs;
    CProjectDoc m_project;
};

extern CNIVOR98App theApp;

#endif
