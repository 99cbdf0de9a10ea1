#ifndef APP_PROJECTFORM_H
#define APP_PROJECTFORM_H

// The project window (window kind 129): the project's description, its
// folder and the list of its scenarios with their stamps and a status light
// per row; opens, creates, copies and deletes scenarios, and keeps
// "Project.qvp" in step with the list. At most one exists. The work is done
// by the plain functions of projectfile, scenarioscan, scenarionew,
// scenariocopy and projectops; the form gathers choices and shows messages.
//
//   RegisterProjectWindows();   // at start-up: the view of kind 129 and
//                               // theApp's New/Open/Save-As project dialogs
//
// Create Scenario (button 1118, popup 32855) shows the "Create New
// Scenario" dialog; while a scenario is open it is refused (making one moves
// the open scenario's records). The scenario window calls
// RefreshProjectWindow() after it changed a scenario.

#include "app/cmdtarget.h"
#include "app/projectfile.h"
#include "platform/formview.h"

#include <functional>
#include <string>
#include <vector>

class QMdiSubWindow;

// Control ids of the form.
enum : int {
    IDC_PROJECT_DESCRIPTION = 1466,
    IDC_PROJECT_FOLDER = 1058,
    IDC_SCENARIO_LIST = 1094,
    IDC_SCENARIO_DESCRIPTION = 1087,
    IDC_OPEN_SCENARIO = 1049,
    IDC_DELETE_SCENARIO = 1113,
    IDC_CREATE_SCENARIO = 1118,
};

class CProjectForm : public CFormView, public CCmdTarget {
    Q_OBJECT
public:
    CProjectForm();
    ~CProjectForm() override;

    // Commands of other subsystems on the project window (meteorology tools,
    // project summaries, batch runs, project calibration), plugged in at
    // start-up by their registration functions; an empty handler unplugs.
    // Like every project-level command they are disabled while the engine
    // runs. Unplugged commands stay disabled.
    using ProjectCommand = std::function<void(CProjectForm&)>;
    static void PlugCommand(int id, ProjectCommand handler);

    void OnInitialUpdate() override;
    // The form became the active window.
    void OnActivateView();
    // Its close box and File > Close wait while a run goes.
    bool CanCloseFrame() override;

    // Checks that the records of the scenario folder `dir` read, then opens
    // the scenario window on it in place of any other.
    void OpenScenario(const std::string& dir);
    void CreateScenarioWindow(const std::string& dir);
    // The scenarios the list shows, one element per row in row order.
    const std::vector<nivor::CScenInfo>& GetScenarioList() const { return m_arrScenInfo; }
    // Rescans the folders and rewrites "Project.qvp". False when a stamp
    // could not be read (the message has been shown; the file is untouched).
    bool RefreshScenarioList();
    // The first list, with what follows from it: the create button and the
    // first scenario's description.
    void FillScenarioList();
    // At the open: finishes or undoes the project's own steps a crash cut,
    // and tells what was done.
    void SettleProjectSteps();
    bool ScanScenarioFolders();
    void WriteProjectFile();

    void OnOpenScenario();
    void OnDeleteScenario();
    void OnCreateScenario();
    // Right button on the list: popup 209 and its commands.
    void OnScenarioListRightClick();
    // Popup 32859: a scenario folder of another project copied in.
    void OnCopyScenarioFromProject();
    void OnScenarioSelected();
    void OnDescriptionKillFocus();
    // WM_REFRESH_STATUS: the scenario window changed a scenario's state.
    void OnRefreshList();
    void OnSaveProject();

    std::string m_strDescription;
    std::string m_strScenarioName;
    std::string m_strShownProjectDir;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetTitle();
    int SelectedRow() const;
    // Selects the row of the scenario `name` (none when it is not listed).
    void SelectScenarioRow(const std::string& name);
    void ShowCreateButton();
    void ShowOpenDeleteButtons(bool show);
    void ActivateOpenScenarioWindow();

    std::vector<nivor::CScenInfo> m_arrScenInfo;
    QMdiSubWindow* m_pFrame = nullptr;
};

// The open project's description: as typed in the project window, else
// as "Project.qvp" holds it.
std::string CurrentProjectDescription();

// What the scenario window sends when a scenario's state changed (saved,
// run, renamed): the open project window rescans its list. Nothing without one.
void RefreshProjectWindow();

// Plugs the project window and the project dialogs into theApp; calling it
// with false takes them out again (tests).
void RegisterProjectWindows(bool on = true);

#endif
