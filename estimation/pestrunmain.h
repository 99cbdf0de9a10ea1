#ifndef ESTIMATION_PESTRUNMAIN_H
#define ESTIMATION_PESTRUNMAIN_H

// "Run PEST:", the first page of the run sheet: five steps in order (write
// the suite's files, check them with pestchek, run PEST alone or with
// agents, view the run record, import the estimates). The step flags live in
// the settings' StepDone; the buttons and the later pages follow them.

#include "platform/propertypage.h"

#include <cstdint>
#include <string>
#include <vector>

class CPestRunner;
class CPestRunSheetNav;
struct ScenarioRecords;
namespace nivor {
struct FailedRunRecords;
}

class CPEST_Run_Main : public CPropertyPage {
    Q_OBJECT
public:
    // `records`: the run sheet's records (the step flags and options are
    // their settings'; the files are written from them); `scenarioDir`: the
    // scenario being calibrated.
    // `runner`: the calibration runner of the sheet (the application's).
    CPEST_Run_Main(ScenarioRecords& records, CPestRunner& runner, std::string scenarioDir);
    ~CPEST_Run_Main() override;

    void SetSheet(CPestRunSheetNav* sheet) { m_pSheet = sheet; }
    // The records the page works on (the sheet's).
    ScenarioRecords& Records() const { return m_records; }

    bool OnInitDialog() override;
    bool OnApply() override;

    void OnWrite();
    void OnCheck();
    void OnRun();
    void OnView();
    void OnViewPestchek();
    void OnImport();
    void OnAdvancedUtilities();
    void OnTestAllSteps();
    void OnOptionChanged();

    // The suite's input set, with `noptmax` in the control data.
    void WritePestFiles(int32_t noptmax);
    bool CheckPestInputs();
    bool RunPestStep(int close);
    // `note` receives what the user should know once the run is over (the
    // weights were not balanced).
    bool RunWithWeightAdjustment(std::string& note);
    // PEST itself failed: why, for the box told once the files are back.
    void NotePestFailure(const std::string& message);
    bool ReadRunRecord();
    std::string FailedRunText(const nivor::FailedRunRecords& records) const;
    void ShowPestchekErrors();
    void ShowPestchekWarnings();
    void UpdateButtons();
    void ResetPestchekDisplay();
    void ShowUncertaintyPages(bool show);

    ScenarioRecords& m_records;
    int m_BalanceWeights = 0;
    int m_UseRegularisation = 0;
    int m_UseBeoPest = 0;
    int m_UsePhiStopThreshold = 0;
    double m_PhiStopThreshold = 0;
    std::vector<std::string> m_cultivarTemplates;
    CPestRunSheetNav* m_pSheet = nullptr;

    // How the last run of this page ended; a page opened later knows only
    // what the run record says.
    enum class RunOutcome { None, Finished, Failed, Cancelled };
    RunOutcome LastRun() const { return m_lastRun; }
    // True when the run record is complete and is a complete run's (a run
    // of this page that did not end left the one before it as it was): only
    // then are there estimates to import.
    bool RunEndedWell() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    RunOutcome m_lastRun = RunOutcome::None;
    // The last run did not end, and the calibration files are as the run
    // before it left them.
    bool m_earlierKept = false;
    // PEST itself failed in the last run: why (the box's first lines), and
    // the copies of what it wrote about the run, kept beside the calibration
    // folder before the run's folder goes.
    bool m_pestFailed = false;
    std::string m_failure;
    std::vector<std::string> m_failedRecords;
    // "View pstchk.txt" shows while either text is too long to show here.
    bool m_errorsTooLong = false;
    bool m_warningsTooLong = false;
    CPestRunner& m_runner;
    const std::string m_scenarioDir;
    // Where the page's steps write: the scenario, or while PEST runs the
    // folder the run works in, which reaches the scenario only when the
    // run completes.
    std::string m_workDir = m_scenarioDir;
    void Tell(const std::string& text, unsigned style = 0);
};

#endif
