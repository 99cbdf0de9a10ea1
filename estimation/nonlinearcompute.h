#ifndef ESTIMATION_NONLINEARCOMPUTE_H
#define ESTIMATION_NONLINEARCOMPUTE_H

// The modal progress box (dialog 344) that runs the sampled parameter sets
// (estimation/parametersetruns.h) once it is first shown: either all sets
// 1..NumParameterSets side by side in the agent folders below
// "<project>/NIVOR2_slaves" (one optimisation iteration with "Refine",
// else none), or the sets marked "Use" in the non-linear page's grid one by
// one in the scenario folder (three iterations). Its Cancel stops the run
// (a model that hangs included): no further set starts and the programs
// running are ended. It ends with "Ok" and the result: IDOK when every set
// went through, 0 otherwise.

#include "platform/dialog.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class CPestRunner;
class CSpreadSheet3;
struct ScenarioRecords;
namespace nivor {
struct ParameterSetOutcome;
}

class CPEST_Run_Nonlinear_Compute : public CDialog {
    Q_OBJECT
public:
    enum : int { IDD = 344, IDC_PROGRESS = 102, IDC_STATUS = 1439, IDC_TITLE = 1438 };

    // `records`: the run sheet's records, whose settings say how the sets
    // run and which the sets' control file is written from; `runner`: the
    // calibration runner of the sheet.
    // Selected sets of the page's grid.
    CPEST_Run_Nonlinear_Compute(ScenarioRecords& records, CPestRunner& runner, std::string scenarioDir,
                                CSpreadSheet3* grid, QWidget* parent);
    // All sets.
    CPEST_Run_Nonlinear_Compute(ScenarioRecords& records, CPestRunner& runner, std::string scenarioDir,
                                QWidget* parent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    // While the runs last: stops them (once). Afterwards it ends as "Ok" does.
    void OnCancel() override;
    // Counts the grid's rows marked "Use"; "No sets were selected!" when none.
    int CountSelectedSets();
    // The whole run; started once, after the dialog is first shown.
    void StartRuns();
    int Result() const { return m_result; }
    // The run went through (bad sets left out included): its tables are the
    // calibration folder's now.
    bool Completed() const { return m_completed; }
    // All sets: the folder of the run this one is part of (Generate Sets'),
    // where the sets' control file is written and from which the agents'
    // copies are made; its caller publishes or discards it.
    void WorkIn(const std::string& runDir) { m_workDir = runDir; }
    // All sets: what makes a complete run the calibration folder's (the
    // caller's publish of the run's folder), called as soon as the sets are
    // through and before anything is told, so that no box stands between a
    // complete run and its publish. `said` is told after the run's own
    // messages; a publish that failed (`made` false) ends the run as not
    // completed.
    struct Published {
        bool made = false;
        std::string said;
    };
    void PublishWhenComplete(std::function<Published()> publish) { m_publish = std::move(publish); }
    // A cancelled run closes its box at once and leaves what it has to say
    // here, for one box once the caller's own put-back is done.
    const std::string& CancelledNote() const { return m_cancelledNote; }

private:
    void RunAllSetsParallel();
    void RunSelectedSets();
    void Finish(const std::string& text);
    // The run's messages and final text.
    void EndWith(const nivor::ParameterSetOutcome& out);
    void ShowProgress(int position, const std::string& status);

    ScenarioRecords& m_records;
    CPestRunner& m_runner;
    const std::string m_scenarioDir;
    CSpreadSheet3* m_grid = nullptr;
    int m_selected = 0;
    bool m_started = false;
    bool m_finished = false;
    int m_result = 1;
    bool m_completed = false;
    std::atomic<bool> m_cancel{false};
    std::string m_workDir; // all sets: the run's folder (WorkIn)
    std::string m_cancelledNote;
    std::function<Published()> m_publish;
};

#endif
