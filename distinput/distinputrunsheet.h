#ifndef DISTINPUT_DISTINPUTRUNSHEET_H
#define DISTINPUT_DISTINPUTRUNSHEET_H

// "Run Distributed Input": a sheet with the one page "Distributed Input Main" (sampling method,
// number of sets, seed, keeping case outputs) whose button runs the whole distributed-input run
// in a modal progress dialog. The run itself is plain code (distinputrun.h).

#include "distinput/distinputrun.h"
#include "distinput/runoptions.h"
#include "platform/dialog.h"
#include "platform/propertypage.h"
#include "platform/propertysheet.h"
#include "shared/scenariorecords.h"

#include <atomic>
#include <string>

class Scenario;

class QShowEvent;

class CDISTINPUT_Run_Main : public CPropertyPage {
    Q_OBJECT
public:
    enum {
        IDD = 358,
        IDC_RANDOM = 2225,
        IDC_LHS = 2226,
        IDC_SEED_YES = 2227,
        IDC_SEED_NO = 2228,
        IDC_SETS = 2229,
        IDC_SEED = 2230,
        IDC_RANDOMIZE = 2231,
        IDC_SEED_LABEL = 2232,
        IDC_SAVE_YES = 2233,
        IDC_SAVE_NO = 2234,
        IDC_RUN = 2242,
    };
    // The scenario the run is for: its folder and name, its project's folder
    // and weather folder, and the records the page edits and the run reads
    // (the sheet's copy of the scenario's). `executableDir`: the
    // installation's program folder, whose programs the run starts.
    CDISTINPUT_Run_Main(std::string scenarioDir, std::string scenarioName, std::string projectDir, std::string metDir,
                        ScenarioRecords& records, std::string executableDir);
    bool OnInitDialog() override;
    bool OnApply() override;
    void InitControls();
    void OnCustomSeedYes();
    void OnCustomSeedNo();
    void OnRandomizeSeed();
    void OnKillFocusSeed();
    void OnRunDistributedInput();

    RunMainValues m_values;
    const int m_nDefaultSeed = kDefaultSeed;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void showSeedControls(bool show);

    const std::string m_scenarioDir;
    const std::string m_scenarioName;
    const std::string m_projectDir;
    const std::string m_metDir;
    ScenarioRecords& m_records;
    const std::string m_executableDir;
};

class CDISTINPUT_RunSheet : public CPropertySheet {
    Q_OBJECT
public:
    // Its page acts on `records`, which outlive the sheet.
    CDISTINPUT_RunSheet(ScenarioRecords& records, const std::string& scenarioDir, const std::string& scenarioName,
                        const std::string& projectDir, const std::string& metDir, const std::string& executableDir,
                        const std::string& title, QWidget* parent, int selectPage = 0);
    CDISTINPUT_Run_Main m_mainPage;
};

class CDISTINPUT_Run_Compute : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 359, IDC_LABEL = 1438, IDC_STATUS = 1439, IDC_PROGRESS = 102 };
    // Runs on the scenario in `scenarioDir` named `scenarioName`, with the
    // settings and site record of `records`, as they are when it starts; the
    // agent folders go into `projectDir` with a copy of `metDir`.
    CDISTINPUT_Run_Compute(std::string scenarioDir, std::string scenarioName, std::string projectDir,
                           std::string metDir, const ScenarioRecords& records, std::string executableDir,
                           QWidget* parent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;
    // While the run lasts (Cancel, Escape, closing the window): stops it; the dialog stays
    // until the run has cleaned up and says so. Afterwards: closes.
    void OnCancel() override;
    bool IsRunning() const { return m_bRunning; }
    // Runs once, after the dialog is first shown.
    void RunDistributedInput();
    std::string LabelText() const { return GetDlgItemText(IDC_LABEL); }

    bool m_bStarted = false;
    bool m_bRunning = false;
    int m_nSuccessful = 0;
    std::atomic<bool> m_cancel{false};

protected:
    void showEvent(QShowEvent* event) override;

private:
    const std::string m_scenarioDir;
    const std::string m_scenarioName;
    const std::string m_projectDir;
    const std::string m_metDir;
    const ScenarioRecords& m_records;
    const std::string m_executableDir;
};

// Opens the sheet over `parent` for `scenario`, named `scenarioName` in the project in
// `projectDir` (weather files in `metDir`), on a copy of its records; saves the copy's settings
// to the scenario's "qvzzzz.006" however the sheet closes. The scenario's records take the
// settings when that save succeeded; otherwise they keep what the file holds. The programs are
// those of the installation the scenario's state names.
int RunDistributedInputSheet(QWidget* parent, Scenario& scenario, const std::string& scenarioName,
                             const std::string& projectDir, const std::string& metDir);

#endif
