#ifndef APP_PROJECTNEWDLG_H
#define APP_PROJECTNEWDLG_H

// "New Project Workspace" (dialog 145): a name, a description and a
// location; with "Create project with example scenario" the project gets the
// start-up folder's default scenario as "New Scenario", its weather files
// and its analysis file. OK makes the project and the application's project
// (CreateNewProject); every refusal keeps the dialog open.

#include "platform/dialog.h"

#include <string>
#include <vector>

namespace nivor {
struct ProjectPaths;
}

class CProjectNew : public CDialog {
    Q_OBJECT
public:
    explicit CProjectNew(QWidget* parent = nullptr);

    int m_nProjectType = 0; // 0 example scenario (radio 1112), 1 blank (radio 1110)
    std::string m_strName = "NIVOR2-Project";
    std::string m_strDescription;
    std::string m_strLocation;

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The location edits' Browse (1456): the chosen folder goes into editId; a
// cancelled browser changes nothing.
void BrowseForProjectLocation(CControlsHost& host, int editId, QWidget* owner);

// Makes a project just made or copied the application's project, its
// current scenario folder its example scenario's or empty.
void MakeProjectCurrent(const nivor::ProjectPaths& paths);

// The description box's hint, shown while it is empty.
void ShowDescriptionHint(CControlsHost& host, int editId);

// A box for a blank name (naming the field labelled `field`), else one box
// per illegal character of a new project or scenario name and one for a
// blank at its end, with that dialog's caption; true when the name can be used.
bool CheckNewName(const std::string& name, const std::string& field, const std::string& prefix, const char* caption,
                  QWidget* owner);

// CheckNewName for a new project's name (its field "Name"); one that
// begins with "." (a hidden folder) is refused too.
bool CheckNewProjectName(const std::string& name, const std::string& prefix, const char* caption, QWidget* owner);

// Whether the scenarios `names` may have their folders in projectDir: true
// when every folder is short enough for a run; else one box names those
// past the limit (a dozen, then how many more) and ends with `question`,
// Yes/No with No the default, and true only for Yes.
bool GoAheadWithLongRunPaths(const std::vector<std::string>& names, const std::string& projectDir,
                             const char* question, const char* caption, QWidget* owner);

// CheckNewName for a new scenario's name in projectDir; one that begins with
// "~" or "." (the workbench's own names) is refused too, with one box that
// says why, and one whose folder path is longer than any run takes is made
// only when the user says so (Yes; No is the default).
bool CheckNewScenarioName(const std::string& name, const std::string& field, const std::string& prefix,
                          const char* caption, QWidget* owner, const std::string& projectDir);

#endif
