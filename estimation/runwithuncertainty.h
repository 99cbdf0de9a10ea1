#ifndef ESTIMATION_RUNWITHUNCERTAINTY_H
#define ESTIMATION_RUNWITHUNCERTAINTY_H

// "Run Scenarios w/ Uncertainty": the open scenario once per accepted
// parameter set of "pest/params.unc", collected in "UncFiles" with range,
// mean and deviation files. The dialog starts the runs once it is on
// screen; the sets run on workers while the window stays painted and shows
// the count as the sets go. Its Cancel stops the run: no further set starts
// and the programs running (a model that hangs included) are ended.

#include "platform/dialog.h"

#include <atomic>
#include <string>

class QShowEvent;
struct ScenarioRecords;

class CRunWithUncertainty : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 350, IDC_TITLE = 1438, IDC_MESSAGE = 1439, IDC_PROGRESS = 102 };

    // answer: IDYES keeps the per-set files in "UncFiles/casedata".
    // For the scenario in `scenarioDir` named `scenarioName`, whose records
    // are `records` (the control file is written from them); the agent
    // folders go into `projectDir` with a copy of `metDir`; the suite's
    // programs are those of `executableDir`, the installation's.
    CRunWithUncertainty(ScenarioRecords& records, std::string scenarioDir, std::string scenarioName,
                        std::string projectDir, std::string metDir, std::string executableDir, int answer,
                        QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    // While the sets run: stops them (once); afterwards it closes the dialog.
    void OnCancel() override;

    int CountParameterSets();
    // The whole run; once only, however often the window is shown.
    void RunAllSets();

    bool m_bStarted = false;
    bool m_bRunning = false;
    int m_nSaveCaseFiles = 0;
    int m_nSets = 0;
    // Workers; 0 = the calibration settings' share of the processors.
    int m_nWorkers = 0;

protected:
    void showEvent(QShowEvent* event) override;

private:
    ScenarioRecords& m_records;
    const std::string m_scenarioDir;
    const std::string m_scenarioName;
    const std::string m_projectDir;
    const std::string m_metDir;
    const std::string m_executableDir;
    std::atomic<bool> m_cancel{false};
};

// The scenario window's command: refuses without "pest/params.unc", asks
// whether to keep the per-set files and runs the dialog on the scenario's
// records (their calibration settings give the processors' share).
void RunScenariosWithUncertainty(QWidget* parent, const std::string& scenarioDir, const std::string& scenarioName,
                                 const std::string& projectDir, const std::string& metDir, ScenarioRecords& records,
                                 const std::string& executableDir);
// Whether the command can be used: the scenario has "pest/params.unc".
bool CanRunWithUncertainty(const std::string& scenarioDir);

#endif
