#ifndef ESTIMATION_UNCERTAINTYPAGE_H
#define ESTIMATION_UNCERTAINTYPAGE_H

// "Uncertainty Analysis Control", the run sheet's second page after a
// calibration: step 1 has PEST compute the Jacobian matrix ("pest/main.jco"),
// step 2 has PREDUNC7 compute the posterior covariance ("pest/cov.mat"),
// step 3 chooses the analysis page. What it enables, and which later pages
// the sheet holds, follows from the step flags of its settings each time
// it is shown:
//   StepDone[3] Jacobian, [4] covariance, [5] sets generated, [6] chosen sets run.

#include "platform/propertypage.h"

#include <string>

class CPestRunner;
class CPestRunSheetNav;
struct CPestSettings;
struct ScenarioRecords;

class CPEST_Run_Uncertainty : public CPropertyPage {
    Q_OBJECT
public:
    enum : int {
        IDD = 326,
        IDC_JACOBIAN = 1943,
        IDC_COVARIANCE = 1944,
        IDC_NONLINEAR = 1923,
        IDC_LINEAR = 1924,
    };
    // `records`: the run sheet's records (the step flags are their settings';
    // the Jacobian's control file is written from them); `scenarioDir`: the
    // scenario being calibrated.
    // `runner`: the sheet's calibration runner.
    CPEST_Run_Uncertainty(ScenarioRecords& records, CPestRunner& runner, std::string scenarioDir);
    void SetSheet(CPestRunSheetNav* sheet) { m_sheet = sheet; }

    bool OnInitDialog() override;
    bool OnSetActive() override;

    void OnJacobian();
    void OnCovariance();
    void OnNonLinear();
    void OnLinear();
    bool ConfirmImported();
    void DisableSteps();
    void RefreshSteps();

private:
    void ChooseAnalysis(bool linear);
    // Step 1: made when PEST ended well and wrote "main.jco" this time; the
    // message says why not ("" when the writer told it already), or what a
    // made one's parallel run tells (ParallelRunNote). The runs work in a
    // folder of their own: the scenario's files and the project's analysis
    // file never change, and the calibration folder only when the step was
    // made (`earlierKept`: it is as before, with the last complete Jacobian).
    struct JacobianRun {
        bool made = false;
        std::string message;
        bool earlierKept = false;
        bool cancelled = false;
        // PEST ran and did not write the matrix: what it wrote about that is kept.
        bool pestFailed = false;
    };
    JacobianRun ComputeJacobian();
    // Step 1's files and runs, each only after the one before succeeded.
    JacobianRun RunJacobianSteps();
    ScenarioRecords& m_records;
    CPestSettings& m_settings;
    CPestRunner& m_runner;
    const std::string m_scenarioDir;
    // Where step 1 writes: the scenario, or while its runs go the folder
    // they work in, whose calibration files reach the scenario only when
    // the step is made.
    std::string m_workDir = m_scenarioDir;
    CPestRunSheetNav* m_sheet = nullptr;
};

#endif
