#ifndef ESTIMATION_PESTRUNSHEET_H
#define ESTIMATION_PESTRUNSHEET_H

// "PEST - Run Controls": runs a prepared calibration of the open scenario.
// The main run page is always there; the uncertainty control page, the
// analysis page (linear or non-linear) and the two result pages join as
// the steps recorded in the settings' StepDone are reached, so a sheet
// opened later comes back at the same stage.

#include "estimation/runsheetnav.h"
#include "platform/propertysheet.h"

#include <memory>
#include <string>

class CPestRunner;
class Scenario;
struct ScenarioRecords;
class CPEST_Run_Main;
class CPEST_Run_Uncertainty_Results;
class CPEST_Run_Uncertainty_Results2;
class CPEST_Run_Uncertainty;
class CPEST_Run_Linear;
class CPEST_Run_Nonlinear;

class CPEST_RunSheet : public CPropertySheet, public CPestRunSheetNav {
    Q_OBJECT
public:
    // The pages work on `records` (their calibration settings change as
    // the steps go) of the scenario in `scenarioDir`, with `runner`.
    CPEST_RunSheet(ScenarioRecords& records, CPestRunner& runner, const std::string& scenarioDir,
                   const std::string& title, QWidget* parent = nullptr, int selectPage = 0);
    ~CPEST_RunSheet() override;

    void AddUncertaintyPage() override;
    void AddLinearPage() override;
    void AddNonlinearPage() override;
    void AddRmseResultsPage() override;
    void AddOutputResultsPage() override;
    int RemovePagesFrom(int first) override;
    bool ActivatePage(int index) override;

    CPEST_Run_Main* MainPage() const { return m_main.get(); }
    CPEST_Run_Uncertainty* UncertaintyPage() const { return m_uncertainty.get(); }
    CPEST_Run_Nonlinear* NonlinearPage() const { return m_nonlinear.get(); }

private:
    void CreateLaterPages(ScenarioRecords& records, CPestRunner& runner, const std::string& scenarioDir);
    void DeleteLaterPages();

    std::unique_ptr<CPEST_Run_Main> m_main;
    // The later pages are declared here, beside CreateLaterPages.
    std::unique_ptr<CPEST_Run_Uncertainty_Results> m_rmseResults;
    std::unique_ptr<CPEST_Run_Uncertainty_Results2> m_outputResults;
    std::unique_ptr<CPEST_Run_Uncertainty> m_uncertainty;
    std::unique_ptr<CPEST_Run_Linear> m_linear;
    std::unique_ptr<CPEST_Run_Nonlinear> m_nonlinear;
};

// Runs the sheet modally for the open scenario (its folder and name, its
// project's folder and weather folder; the calibration runner, the
// application's, works on it while the sheet is open) on a copy of its records, and saves the
// settings ("qvzzzz.005") whenever it closes, after OK and Cancel alike (the
// pages change the step flags and options as they work). records take the
// copy's settings when that save succeeded, and every other image the
// sheet's steps saved (Import writes ".000" to ".002"); the records no step
// wrote keep what they held. Returns the sheet's result.
int RunPestRunSheet(QWidget* parent, Scenario& scenario, const std::string& scenarioName, const std::string& projectDir,
                    const std::string& metDir, CPestRunner& runner);

#endif
