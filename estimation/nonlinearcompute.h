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

#include "shared/runaside.h"
#include "platform/dialog.h"

#include <atomic>
#include <cstdint>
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
    // The set-aside of a run this one is part of (Generate Sets' sampled
    // sets): a complete run completes both in one step.
    void CompletesWith(nivor::RunAside& outer) { m_outer = &outer; }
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
    // Keeps what a complete run wrote into the calibration folder, else puts its files back.
    // What the put-back removed or moved, for the user ("" when nothing).
    // With `error`, a put-back that failed is told there instead of in a box.
    std::string PutBackPestFiles(bool complete, std::string* error = nullptr);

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
    // All sets: the calibration folder's files as they were before the run
    // (its control file, the model's argument file): back unless the run
    // completes. The chosen sets work in a folder of their own instead.
    nivor::RunAside m_pestFiles;
    nivor::RunAside* m_outer = nullptr;
    std::string m_cancelledNote;
};

#endif
