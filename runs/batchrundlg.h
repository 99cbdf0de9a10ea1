#ifndef RUNS_BATCHRUNDLG_H
#define RUNS_BATCHRUNDLG_H

// "Batch Simulation Selection" (dialog 152): the project's scenarios with a
// check box and their results light, the project list's three lights;
// "Mark All Red" checks every scenario whose results are not current, a
// scenario never run (yellow) included. On OK every checked scenario is
// checked for a run (CheckBatchScenario, which writes nothing) and the
// accepted folders, in list order, form the queue the run dialog works
// through; each is readied (PrepareBatchScenario) when its turn comes.
// Refused scenarios are named in a warning and left out.
//
//   CBatchRun dlg(projectDir, {{"Field 7", 1}, {"New", 2}});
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

    struct Scenario {
        std::string name; // folder name
        int status;       // results status: 1 current, 0 out of date, 2 not settled
    };

    // scenarios: in the project window's order, each with the status its
    // light shows.
    CBatchRun(std::string projectDir, std::vector<Scenario> scenarios, QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnMarkAll(bool check);
    void OnMarkAllRed();

    std::vector<std::string> queue; // full folder paths, after OK
    // Asked for each checked folder before anything is written there: false
    // leaves it out (another workbench holds it, or the user would not run
    // one that cannot be held; the caller says so).
    std::function<bool(const std::string& dir)> holdScenario;

private:
    std::string m_projectDir;
    std::vector<Scenario> m_scenarios;
};

#endif
