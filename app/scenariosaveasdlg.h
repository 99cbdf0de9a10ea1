#ifndef APP_SCENARIOSAVEASDLG_H
#define APP_SCENARIOSAVEASDLG_H

// "Scenario Save As...." (dialog 135): continues the open scenario under a
// new folder name of the project. OK leaves the copy open in the records
// and its folder in m_strNewDir.

#include "platform/dialog.h"

#include <string>

struct ScenarioRecords;

class CScenarioSaveAs : public CDialog {
    Q_OBJECT
public:
    enum : int { IDD = 135, IDC_PROJECT = 1104, IDC_NAME = 1106, IDC_DESCRIPTION = 1108 };
    static constexpr int kMinWidth = 420; // pixels: the title and a short path in full

    // The scenario continued under the new name, its project and its records
    // (the description is offered from them; they take the copy's on OK).
    CScenarioSaveAs(const std::string& scenarioDir, const std::string& scenarioName, const std::string& projectDir,
                    ScenarioRecords& records, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    std::string m_strProjectDir;
    std::string m_strDescription;
    std::string m_strName;
    std::string m_strNewDir; // after OK: the copy's folder

protected:
    std::string m_strScenarioDir;
    std::string m_strProject;
    ScenarioRecords& m_records;
    void DoDataExchange(CDataExchange* pDX) override;
};

#endif
