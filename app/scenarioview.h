#ifndef APP_SCENARIOVIEW_H
#define APP_SCENARIOVIEW_H

// The scenario window (kind 130, form 133): the open scenario's
// description, weather files, simulation period, what-if state, number of
// passes and the results light, and every command on the open scenario.
// The scenario's folder, name and records are the window's own
// (GetScenario), taken and loaded when it opens; the rules are in
// scenarioform, ipnames, runprepare, resultsstatus, workingbackup and
// scenarionew. scenarioview.cpp holds the form, the lights and the commands
// that open things; scenariolife.cpp the open's recovery, the working
// backup, Save, Exit, New Scenario and Save As.
//
//   InstallScenarioWindow();                              // at start-up
//   theApp.GetScenarioTemplate()->OpenDocumentFile(dir);  // opens this view on the scenario
//                                                         // folder dir, which loads the records
//
// Commands of subsystems that are not there yet have no handler and are
// shown disabled. A subsystem plugs its command in at start-up, for every
// scenario window opened after that:
//
//   CScenarioView::PlugCommand(ID_SITE_DESCRIPTION, [](CScenarioView& v) {
//       RunSheet(v.GetScenarioDir()); v.PostRefreshStatus(); });
//   CScenarioView::PlugImport([](CScenarioView& v) { return 1; });  // 1 imported, 2 or more aborted

#include "app/cmdtarget.h"
#include "app/ipnames.h"
#include "app/resultsstatus.h"
#include "app/scenariodoc.h"
#include "platform/formview.h"
#include "shared/scenario.h"
#include "shared/scenariolock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CSpreadSheet3;

class CScenarioView : public CFormView, public CCmdTarget {
    Q_OBJECT
public:
    enum : int {
        IDD = 133,
        IDC_DESCRIPTION = 1018,
        IDC_SUMMARY = 1057,
        IDC_DAILY = 1024,
        IDC_BREAKPOINT = 1030,
        IDC_SNOW = 1035,
        IDC_PERIOD = 1002, // the period grid: begin and end cells
        IDC_MET_BEGIN = 1123,
        IDC_MET_END = 1069,
        IDC_LIGHT = 1469,
        IDC_STATUS_TEXT = 1468,
        IDC_PASSES = 1464,
        IDC_MODIFIERS = 1466,
        IDC_VIEW_OUTPUT = 1467,
        IDC_DELETE_OUTPUT = 1423,
    };

    // The scenario folder `scenarioDir` (a folder of its project's folder).
    explicit CScenarioView(const std::string& scenarioDir);
    ~CScenarioView() override;

    using ScenarioCommand = std::function<void(CScenarioView&)>;
    // Adds (or, with an empty handler, removes) a command of another subsystem.
    static void PlugCommand(int id, ScenarioCommand handler);
    // The same with a rule that greys the command while it returns false.
    using EnableRule = std::function<bool(const CScenarioView&)>;
    static void PlugCommand(int id, ScenarioCommand handler, EnableRule enabled);
    // The legacy import (command 32803): 1 when the store images were
    // upgraded, 2 or more when the import was cancelled or failed.
    static void PlugImport(std::function<int(CScenarioView&)> import);
    // Runs the legacy import; 2 when none is plugged in.
    int OnImportDatFiles();

    // Weather files were made or replaced: the daily, breakpoint and snow
    // lists are read again, each keeping the entry it shows.
    void RefreshWeatherLists();
    // Every open scenario window's RefreshWeatherLists.
    static void RefreshAllWeatherLists();
    // Runs of these scenario folders ended (a batch): an open window of one
    // of them takes the run's stamp and shows its light at once.
    static void OnRunsFinished(const std::vector<std::string>& scenarioDirs);
    // Runs of these folders start: an open window of one with nothing
    // unsaved takes what the run writes as its saved state when it ends.
    static void OnRunsStarting(const std::vector<std::string>& scenarioDirs);

    // The scenario-level checks of window creation (older store images).
    void OnCreate();
    void OnInitialUpdate() override;
    // Activation: the scenario folder becomes current and the light is refreshed.
    void OnActivateView(bool activate);

    // Results status (light and "Scenario.qvp").
    void OnCheckResultsCurrent();
    // Queues a results check (after input dialogs, runs and activation).
    void PostRefreshStatus();
    // "Scenario.qvp"; false when it could not be written (told).
    bool WriteScenarioFile();
    void TellScenarioFileFailure(const std::string& error);
    int GetResultsStatus() const { return m_state.status; }
    bool IsResultsStale() const { return m_state.stale; }
    int GetLightBitmap() const { return m_nLightBitmap; }

    // The form.
    void CollectFormInputs();
    // The run-file list's ("ipnames.dat") input from the records and the
    // period cells, as Save writes it; false after the message (a missing
    // weather choice, or a period cell that holds no date).
    bool PrepareIpnames(nivor::IpnamesInput& in);
    int LoadMetDateRange(const std::string& path);
    void LoadSimulationDates();
    void ShowModifierState();
    void OnDailyWeatherChanged();
    // The period grid's cells (0 begin, 1 end), values "MMDDYYYY".
    CSpreadSheet3* GetPeriodGrid() const { return m_pPeriodGrid; }
    std::string GetPeriodCellText(int cell) const;
    void SetPeriodCellText(int cell, const std::string& text);
    void SetPeriodCellLimits(const std::string& minMMDDYYYY, const std::string& maxMMDDYYYY);

    // Commands.
    void OnSaveScenarioCommand();
    // Saves the form, the settings record, "Scenario.qvp" and "ipnames.dat"
    // as one group; false after the message when any could not be written
    // (none of them then changes) or the list's input is not complete.
    bool SaveScenario();
    // Exit: asks "Save before closing?". True when the window closes.
    bool OnExitScenario();
    void OnNewScenario();
    void OnSaveScenarioAs();
    void OnRunScenario();
    void OnAutoPlot();
    void OnViewOutputFiles();
    void OnDeleteExperimentalData();
    void OnDeleteDssatFiles();
    void OnPrmsSnow();

    // True when the scenario was open elsewhere: this window was refused,
    // touched nothing and must not be shown (OpenRefusal says why).
    bool OpenRefused() const { return m_bOpenRefused; }
    std::string OpenRefusal() const;
    // The window of this workbench that has the scenario folder open, if any.
    static CScenarioView* ViewOf(const std::string& scenarioDir);

    bool CanCloseFrame() override;
    // Closed without Exit (another project or scenario replaces it): its
    // working backup goes, as at Exit.
    void OnForcedClose() override;
    // True when Exit's Yes and No would leave different scenarios: the form
    // or the settings record changed, or the folder no longer matches its
    // working backup, since the window opened or was last saved. Without a
    // backup only the form counts: the folder's files are all there is.
    bool HasUnsavedChanges();
    bool IsCloseAllowed() const { return m_bCloseAllowed; }
    CScenarioDoc& GetDocument() { return m_doc; }
    // The scenario this window shows, as its opening command (or its own New
    // Scenario and Save As) named it, and its project's folders. Commands on
    // the window act on these.
    const std::string& GetScenarioDir() const { return m_scenario.Folder(); }
    const std::string& GetScenarioName() const { return m_strScenarioName; }
    const std::string& GetProjectDir() const { return m_strProjectDir; }
    const std::string& GetMetDir() const { return m_strMetDir; }
    // The scenario's records, read once when the window opened (or New
    // Scenario or Save As gave it another folder). Sheets edit a copy and
    // commit it here after their save succeeded.
    Scenario& GetScenario() { return m_scenario; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void showEvent(QShowEvent* event) override;

private:
    void RegisterCommands();
    // A message box of this window's; IDOK, IDYES... as answered.
    int Ask(const std::string& text, unsigned style, const std::string& caption = "NIVOR2");
    // What a crash cut of the folder's steps is finished before its records
    // are read; the notes are shown when the window is made.
    void FinishCutStepsAtOpen();
    // Keep or remove each folder of m_keptToAsk: Keep It marks it, asked no
    // more; Remove It removes it; Escape or a close leaves it to the next open.
    void AskAboutKeptAside();
    // Holds the window's scenario (its lock) for as long as the window shows
    // it; false when another workbench holds it. A scenario that cannot be
    // protected opens all the same, as one held elsewhere (HoldsScenario is
    // false), and the user is told: with the open's notes, or at once when
    // `tellNow`.
    bool HoldScenario(bool tellNow);
    // The window moves to a scenario it just made (New Scenario, Save As):
    // the old one is let go (LetGoOfScenario) and the new one held.
    void MoveToMadeScenario(const std::string& scenarioDir);
    // The window is done with its scenario: its write temporaries go, and
    // another workbench may open it. Nothing of a scenario it does not hold
    // is touched.
    void LetGoOfScenario();
    // Whether the window holds its scenario (its lock is taken). Only then
    // does it write the scenario's folder as a side effect of its life: the
    // working backup made, remade, put back or deleted, the state stamped
    // and the output files deleted on leaving, the write temporaries
    // removed. One held elsewhere (a refused open, or a new scenario
    // another workbench took first), or that could not be protected, may be
    // another workbench's to clean; what the
    // user asks for (Save, a run, a sheet) still acts on it.
    bool HoldsScenario() const;
    // The description and summary fields from the settings record.
    void TakeTextsFromRecords();
    // The window shows the scenario folder `scenarioDir` from now on (opened, or made by New Scenario or Save As).
    void AdoptScenario(const std::string& scenarioDir);
    // True, after the one message of a refused command, while a run of this
    // scenario goes.
    bool RefuseWhileRunning();
    bool m_bStampFailureTold = false;
    // The light shows a run of this folder going (red) until AdoptRunStamp.
    void ShowRunGoing();
    // Stamps the folder's results stale and shows the run going; false
    // (told) when the stamp cannot be written: the run does not start.
    bool MarkRunGoing();
    void FillWeatherLists();
    bool ExitScenario(bool postClose);
    // Exit's and New Scenario's question: IDYES saves, IDNO discards the
    // edits, IDCANCEL stays. Without a whole backup the edits cannot be
    // discarded, and the question offers only saving them.
    int AskSaveOrDiscard(const std::string& question);
    // Yes to "Save before ...?": false when the save failed (told; the window stays).
    bool SaveBeforeClose();
    // False, after the message, when the backup could not be put back: the
    // scenario then keeps the edits.
    bool ReturnToBackup();
    // No to "Save before ...?": the folder back to its backup where it
    // differs, and the records and form read again from it. False after the
    // message when that could not be done.
    bool DiscardChanges();
    // The records and form from the folder (after a discard).
    bool ReloadFromFolder();
    // Makes the working backup again; a backup that could not be made whole
    // is told, and the edits from here on cannot be discarded. A scenario
    // held elsewhere gets none here: the other workbench's stays.
    void RemakeBackup();
    // Deletes the working backup of this project's scenario `name` (the
    // window's, or the one Save As leaves), while the window holds it.
    void DropBackup(const std::string& name);
    void LeaveScenarioFolder();
    void CloseScenarioWindow(bool postClose);
    void ShowStatus();
    // Status and stale flag as the finished run stamped them, then the light.
    void AdoptRunStamp();
    // The form as Save would store it: the settings record with the form's
    // fields, then the two period cells.
    std::string FormSnapshot();
    // What Save and the backup now hold, for HasUnsavedChanges.
    void RememberSavedState();

    CScenarioDoc m_doc;
    nivor::ScenarioLock m_lock; // the scenario held against a second workbench
    bool m_bOpenRefused = false; // another workbench held it when this window was made
    std::string m_strOpenRefusal; // why, when it was not that (a killed workbench's run still going)
    Scenario m_scenario; // the scenario this window shows: its folder, records and state
    std::string m_strLoadProblem; // why the records could not all be read when the window opened
    std::string m_strOpenNotes;   // what the open finished or removed of a step a crash cut
    // Folders an earlier open kept aside with the saved files, not yet
    // asked about: each is asked about once, after the open's notes.
    std::vector<std::string> m_keptToAsk;
    std::optional<int64_t> m_importedRunTime; // "cntrl.dat"'s time as the last legacy import left it
    std::string m_strScenarioName;
    std::string m_strProjectDir;
    std::string m_strMetDir;
    CSpreadSheet3* m_pPeriodGrid = nullptr; // a control of the form: lives as long as the view
    nivor::ResultsState m_state;
    std::string m_strDescription;
    std::string m_strSummary;
    std::string m_strSavedForm; // FormSnapshot() at the last open, save or move
    bool m_bBackupWhole = false; // the working backup holds the folder as last opened or saved (only while held)
    bool m_bCloseAllowed = true;
    bool m_bKeepBackup = false; // closed with changes that could not be discarded: the saved files stay
    bool m_bBackupLeft = false; // the open could not keep the last saved files aside: they stay in the backup
    std::string m_strBackupLeftOut; // what the backup last left out (not regular files), as told
    bool m_bClosing = false;
    bool m_bRunFromSavedState = false; // the run started with nothing unsaved
    bool m_bRunGoing = false;          // a run of this folder goes: the light is red
    bool m_bActivationHooked = false;
    bool m_bRefreshQueued = false;
    int m_nLightBitmap = 0;
};

// Plugs the scenario window into its window kind.
void InstallScenarioWindow();

#endif
