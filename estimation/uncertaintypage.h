#ifndef ESTIMATION_UNCERTAINTYPAGE_H
#define ESTIMATION_UNCERTAINTYPAGE_H

// "Uncertainty Analysis Control", the run sheet's second page after a
// calibration: step 1 has PEST compute the Jacobian matrix ("pest/main.jco"),
// step 2 has PREDUNC7 compute the posterior covariance ("pest/cov.mat"),
// step 3 chooses the analysis page. What it enables, and which later pages
// the sheet holds, follows from the step flags of g_PestSettings each time
// it is shown:
//   StepDone[3] Jacobian, [4] covariance, [5] sets generated, [6] chosen sets run.

#include "platform/propertypage.h"

#include <string>

class CPestRunSheetNav;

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
    // `scenarioDir`: the scenario being calibrated.
    explicit CPEST_Run_Uncertainty(std::string scenarioDir);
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
    const std::string m_scenarioDir;
    CPestRunSheetNav* m_sheet = nullptr;
};

#endif
