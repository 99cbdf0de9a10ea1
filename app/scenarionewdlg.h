#ifndef APP_SCENARIONEWDLG_H
#define APP_SCENARIONEWDLG_H

// "Create New Scenario" (dialog 134): a new scenario folder of the project,
// copied from the system's default scenario (the start-up folder) or from
// the open scenario. OK leaves the new scenario's records in the records
// given and its folder in m_strNewDir.

#include "platform/dialog.h"

#include <string>

struct ScenarioRecords;

class CScenarioNew : public CDialog {
    Q_OBJECT
public:
    enum : int { IDD = 134, IDC_SOURCE = 1058, IDC_NAME = 1081, IDC_FROM_DEFAULT = 1061, IDC_FROM_CURRENT = 1076,
                 IDC_FROM_WIZARD = 1067 };

    // sourceDir: the open scenario (the copy's source when chosen);
    // projectDir: where the new folder goes; records: take the new
    // scenario's once it is made.
    CScenarioNew(const std::string& sourceDir, const std::string& projectDir, ScenarioRecords& records,
                 QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    std::string m_strSource;
    std::string m_strName = "New Scenario";
    int m_nSource = 0; // 0 the system default scenario, 1 the open scenario
    std::string m_strNewDir; // after OK: the new scenario's folder

protected:
    std::string m_strSourceDir;
    std::string m_strProjectDir;
    ScenarioRecords& m_records;
    void DoDataExchange(CDataExchange* pDX) override;
};

// The end of New Scenario and of Scenario Save As: the project remembers the
// copy newDir as its current scenario, and its "*.qvx" control files name
// the current database folders.
void OpenScenarioCopy(const std::string& newDir);

#endif
