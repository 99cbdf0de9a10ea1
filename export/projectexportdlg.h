#ifndef EXPORT_PROJECTEXPORTDLG_H
#define EXPORT_PROJECTEXPORTDLG_H

// The export of the open project for the cloud service (projectexport.h),
// as a small modal dialog: it counts the scenario lines when it opens,
// runs the export once it has been shown, advancing its bar per scenario
// line, then shows the outcome and its Ok button.

#include "platform/dialog.h"

#include <string>

class CProjectExport : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 351, IDC_TITLE = 1438, IDC_DETAIL = 1439, IDC_PROGRESS = 102 };

    // The project in `projectDir`, its weather files in `metDir`; format 1
    // is the only format that exports anything.
    CProjectExport(std::string projectDir, std::string metDir, int format, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;

    // Runs the export when it has not run yet; the dialog calls it after its
    // first show.
    void StartExport();
    bool Started() const { return m_bStarted; }
    int Scenarios() const { return m_nScenarios; }
    std::string ResultText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CountScenarios();

    std::string m_projectDir;
    std::string m_metDir;
    int m_nFormat = 0;
    std::string m_strTargetDir;
    bool m_bStarted = false;
    bool m_bProjectFound = false;
    int m_nScenarios = 0;
};

#endif
