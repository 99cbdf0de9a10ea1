#ifndef RUNS_BATCHRUNDLG_H
#define RUNS_BATCHRUNDLG_H

// "Batch Simulation Selection" (dialog 152): the project's scenarios with a
// check box and their results light; on OK every checked scenario is
// readied for a run (store images upgraded, run-file list retargeted) and
// the accepted folders, in list order, form the queue the run dialog works
// through. Refused scenarios are named in a warning and left out.
//
//   CBatchRun dlg(g_strProjectDir, scenarioNames, [](auto& dir) { ... });
//   if (dlg.DoModal() == IDOK && !dlg.queue.empty()) ... run dlg.queue ...

#include "platform/dialog.h"

#include <functional>
#include <string>
#include <vector>

class CBatchRun : public CDialog {
    Q_OBJECT
public:
    enum : int {
        IDD = 152,
        IDC_SCENARIOS = 1148,
        IDC_MARK_ALL = 1473,
        IDC_CLEAR_ALL = 1069,
        IDC_MARK_ALL_RED = 1510,
    };

    // scenarios: folder names in the project window's order. accepted: run
    // for each accepted folder before it is queued (the workbench rewrites
    // the DSSAT files' database locations there).
    CBatchRun(std::string projectDir, std::vector<std::string> scenarios,
              std::function<void(const std::string& dir)> accepted = {}, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnMarkAll(bool check);
    void OnMarkAllRed();

    std::vector<std::string> queue; // full folder paths, after OK

private:
    std::string m_projectDir;
    std::vector<std::string> m_scenarios;
    std::function<void(const std::string&)> m_accepted;
    std::vector<int> m_rowScenario; // scenario index of each row
    std::vector<int> m_status;      // light image per row: 2 for results not current
};

#endif
