#include "app/scenarioview.h"

#include "app/chartwindows.h"
#include "app/nivor98app.h"
#include "app/projectform.h"
#include "app/resultsstatus.h"
#include "app/runstillgoing.h"
#include "app/scenariocopy.h"
#include "app/scenariofile.h"
#include "app/scenarionew.h"
#include "app/scenarionewdlg.h"
#include "app/scenariosave.h"
#include "app/ipnames.h"
#include "app/scenariosaveasdlg.h"
#include "app/workingbackup.h"
#include "platform/prompter.h"
#include "platform/openboxes.h"
#include "platform/queuedcall.h"
#include "platform/storemessage.h"
#include "runs/outputview.h"
#include "shared/entrykind.h"
#include "shared/fileops.h"
#include "shared/paths.h"
#include "shared/recordutil.h"
#include "shared/store.h"

#include <QMdiSubWindow>

#include <cstring>
#include <utility>

// The life of the scenario a window has open, which decides whether the
// user's files survive: what a crash cut is dealt with at the open, the
// working backup is made and remade, Save writes the folder, and Exit, New
// Scenario and Save As save, discard or keep the edits since.

using namespace nivor;

int CScenarioView::Ask(const std::string& text, unsigned style, const std::string& caption)
{
    return NivorMessageBox(this, text, caption, style);
}

// --- The open ----------------------------------------------------------------------

void CScenarioView::FinishCutStepsAtOpen()
{
    // Nothing of the folder is touched unless this open holds the scenario:
    // another workbench's live backup and temporaries are not a crash's.
    if (!HoldScenario(false)) {
        m_bOpenRefused = true;
        return;
    }
    // One that could not be protected opens as one held elsewhere: what
    // looks like a crash's may be another workbench's live work.
    if (!HoldsScenario())
        return;
    // Nothing is put back while a killed workbench's run may still write.
    if (std::string refused = SettleRunOfEndedWorkbench(this, GetScenarioDir()); !refused.empty()) {
        m_strOpenRefusal = std::move(refused);
        m_bOpenRefused = true;
        m_lock.Release();
        return;
    }
    // What a crash cut is finished before the records are read from the folder.
    std::vector<std::string> notes;
    RemoveCutScenarioCopies(m_strProjectDir, notes);
    // Those this open keeps aside are named by its notes, and asked about
    // at a later open, once the user could look at them.
    m_keptToAsk = KeptAsideToAsk(m_strProjectDir, m_strScenarioName);
    if (const FileResult r = FinishInterruptedSteps(m_strProjectDir, m_strScenarioName, notes, &m_bBackupLeft); !r.ok)
        notes.push_back(r.error);
    for (const std::string& note : notes)
        m_strOpenNotes += (m_strOpenNotes.empty() ? "" : "\n\n") + note;
}

void CScenarioView::AskAboutKeptAside()
{
    for (const std::string& kept : std::exchange(m_keptToAsk, {})) {
        // Escape, a close and Enter never remove it: only its own button does.
        const int answer = AskBeforeDestroying(this, KeptAsideQuestion(m_strScenarioName, kept), "NIVOR2",
                                               MB_YESNOCANCEL | MB_ICONQUESTION, IDNO, kKeptAsideRemove,
                                               {{IDYES, kKeptAsideKeep}, {IDCANCEL, kKeptAsideAskLater}});
        if (answer == IDCANCEL)
            continue; // left as it is, unmarked: the next open asks again
        const bool keep = answer != IDNO;
        if (const FileResult r = AnswerKeptAside(m_strProjectDir, m_strScenarioName, kept, keep); !r.ok)
            Ask((keep ? "The choice to keep the folder could not be noted in it; the next open asks again:\n"
                      : "The folder could not be removed:\n") +
                    r.error,
                MB_OK | MB_ICONWARNING);
    }
}

// --- The working backup ------------------------------------------------------------

void CScenarioView::RememberSavedState() { m_strSavedForm = FormSnapshot(); }

bool CScenarioView::HasUnsavedChanges()
{
    return FormSnapshot() != m_strSavedForm ||
           (m_bBackupWhole && !ScenarioMatchesBackup(m_strProjectDir, m_strScenarioName));
}

void CScenarioView::RemakeBackup()
{
    // The other workbench's backup is not replaced: without one of its own
    // the window offers only to save its edits.
    // Nor is one made over the last saved files that the open could not
    // keep aside: the open said where they are.
    if (!HoldsScenario() || m_bBackupLeft) {
        m_bBackupWhole = false;
        return;
    }
    std::vector<std::string> leftOut;
    const FileResult made = MakeScenarioBackup(m_strProjectDir, m_strScenarioName, &leftOut);
    m_bBackupWhole = made.ok;
    if (!made.ok) {
        Ask("The working backup of the scenario could not be made:\n" + made.error +
                "\n\nChanges made from now on cannot be discarded: Exit and New Scenario will only offer to "
                "save them. Free space on the disk and save the scenario to make the backup again.",
            MB_OK | MB_ICONWARNING);
        return;
    }
    // Told once, not at every save.
    std::string told;
    for (const std::string& path : leftOut)
        told += "\n" + path;
    if (told != m_strBackupLeftOut && !told.empty())
        Ask(LeftOutNote("The working backup of the scenario", leftOut) + "\nDiscarding changes leaves these as they are.",
            MB_OK | MB_ICONWARNING);
    m_strBackupLeftOut = told;
}

void CScenarioView::DropBackup(const std::string& name)
{
    // One that stays is remade when the scenario opens again. One that
    // holds the last saved files the open could not keep aside stays.
    if (HoldsScenario() && !(m_bBackupLeft && name == m_strScenarioName))
        (void)DeleteScenarioBackup(m_strProjectDir, name);
}

int CScenarioView::AskSaveOrDiscard(const std::string& question)
{
    if (m_bBackupWhole)
        return AskBeforeDestroying(this, question, "NIVOR2", MB_YESNOCANCEL | MB_ICONQUESTION, IDNO, "Discard",
                                   {{IDYES, "Save"}});
    // One held elsewhere has the other workbench's backup, not this window's.
    std::string why = "its working backup could not be made";
    if (const std::string b = BackupFolder(m_strProjectDir, m_strScenarioName); m_bBackupLeft)
        why = (HoldsFilesOlderThanASave(b) ? "the files it held before the workbench stopped, older than its last save, "
                                             "stay in "
                                           : "its last saved files stay in ") +
              b + ", where the open left them, and no working backup was made";
    else if (m_lock.GetState() == ScenarioLock::State::Unprotected)
        why = "it could not be protected from a second workbench, so no working backup was made";
    else if (!HoldsScenario())
        why = "another workbench has it open, and keeps its working backup";
    const int answer = Ask("The changes to this scenario cannot be discarded: " + why +
                               ".\nSave them? Cancel keeps the scenario open.",
                           MB_OKCANCEL | MB_ICONQUESTION);
    return answer == IDOK ? IDYES : IDCANCEL;
}

// --- Save and Exit -------------------------------------------------------------

void CScenarioView::OnSaveScenarioCommand()
{
    // The run saves the store images' copies it works from; a save now would
    // rewrite its inputs and the working backup under it.
    if (RefuseWhileRunning())
        return;
    Ask("Saving Scenario Information", MB_OK | MB_ICONINFORMATION, "Save Scenario");
    if (!SaveScenario())
        return;
    RemakeBackup();
    RememberSavedState();
}

bool CScenarioView::SaveScenario()
{
    // One that stays does no harm: the save brings it up to date with the
    // scenario's other control files, like them.
    (void)RemoveIfPresent(JoinPath(GetScenarioDir(), "dssat.qvx"));
    CollectFormInputs();
    // The simulation period lives only in the list: without it nothing is saved.
    IpnamesInput in;
    if (!PrepareIpnames(in))
        return false;
    // The settings, the scenario's state and the list go in together or not at all.
    const ScenarioSaveResult saved =
        SaveScenarioFiles(GetScenarioDir(), m_scenario.Records().masters,
                          ScenarioFileText(ScenarioStateData(GetScenarioDir(), m_strDescription, m_state)),
                          IpnamesText(in));
    switch (saved.failed) {
    case ScenarioSaveResult::Failed::None: break;
    case ScenarioSaveResult::Failed::Settings: StoreOkOrTell(saved.store, this, kStoreSaveAgain); return false;
    case ScenarioSaveResult::Failed::ScenarioFile: TellScenarioFileFailure(saved.store.detail); return false;
    case ScenarioSaveResult::Failed::Ipnames: Ask(saved.store.detail, MB_OK); return false;
    }
    // The files the open left in the backup's place are older than these now.
    if (m_bBackupLeft)
        if (const FileResult r = NoteSaveOverLeftBackup(m_strProjectDir, m_strScenarioName); !r.ok)
            Ask("The folder " + BackupFolder(m_strProjectDir, m_strScenarioName) +
                    " keeps the scenario's files from before the workbench stopped, which are older than the files "
                    "just saved, but it could not be marked so:\n" + r.error +
                    "\nThe scenario's next open may call them the files it held when last saved.",
                MB_OK | MB_ICONWARNING);
    theApp.UpdateDatabaseLocationsOrTell(GetScenarioDir());
    return true;
}

bool CScenarioView::OnExitScenario() { return ExitScenario(true); }

bool CScenarioView::CanCloseFrame()
{
    // Closing the frame by its own button runs Exit; the frame then closes itself.
    return m_bClosing || ExitScenario(false);
}

void CScenarioView::OnForcedClose()
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    // Closed without being asked: edits written into the folder keep their
    // last saved files beside them, for the next open to keep aside and name.
    if (!m_bBackupWhole || ScenarioMatchesBackup(m_strProjectDir, m_strScenarioName))
        DropBackup(m_strScenarioName);
    LetGoOfScenario();
}

bool CScenarioView::ExitScenario(bool postClose)
{
    // Each Exit starts allowed: an earlier Cancel must not keep the
    // application from closing for good.
    m_bCloseAllowed = true;
    if (RefuseWhileRunning()) {
        m_bCloseAllowed = false;
        return false;
    }
    // Nothing to save or to discard: Yes and No would leave the same scenario.
    if (!HasUnsavedChanges()) {
        CloseScenarioWindow(postClose);
        return true;
    }
    const int answer = AskSaveOrDiscard("Save before closing?");
    if (answer == IDCANCEL) {
        m_bCloseAllowed = false;
        return false;
    }
    // A backup that could not be put back leaves the edits in the folder:
    // the user may stay to save them or try again, or close with the folder
    // as it is (a read-only folder can be neither saved nor put back).
    if (answer == IDNO && !DiscardChanges()) {
        if (Ask("The scenario's folder " + GetScenarioDir() +
                    " keeps the changes. Close the scenario anyway?\nIts last saved files stay in " +
                    BackupFolder(m_strProjectDir, m_strScenarioName) + ".",
                MB_YESNO | MB_ICONQUESTION) != IDYES) {
            m_bCloseAllowed = false;
            return false;
        }
        m_bKeepBackup = true;
    }
    if (answer == IDYES && !SaveBeforeClose()) {
        // The window stays for another try.
        m_bCloseAllowed = false;
        return false;
    }
    CloseScenarioWindow(postClose);
    return true;
}

bool CScenarioView::SaveBeforeClose()
{
    const ResultsState before = m_state;
    if (m_state.stale) {
        m_state.status = kResultsCurrent;
        m_state.stale = false;
    }
    if (SaveScenario())
        return true;
    m_state = before;
    return false;
}

bool CScenarioView::DiscardChanges()
{
    // A folder that holds what its backup holds is not copied back over: the
    // backup is older than a run since, whose results would then be taken
    // for stale; only the form's edits go.
    if (!m_bBackupWhole || !ScenarioMatchesBackup(m_strProjectDir, m_strScenarioName))
        return ReturnToBackup();
    return ReloadFromFolder();
}

// The edits since the last Save are dropped: the scenario's files return to
// its backup, and the window's records and form are read again from them.
bool CScenarioView::ReturnToBackup()
{
    bool stale = m_state.stale;
    const int64_t runBefore = FileModTime(JoinPath(GetScenarioDir(), "cntrl.dat"));
    const FileResult r = RestoreScenarioBackup(m_strProjectDir, m_strScenarioName, stale);
    if (!r.ok) {
        Ask("The changes could not be discarded:\n" + r.error + "\n\nThe scenario keeps them.",
            MB_OK | MB_ICONERROR);
        return false;
    }
    // A legacy import's control file carries the old scenario's run time: that
    // is no run whose results the discard would make stale.
    if (m_importedRunTime && runBefore == *m_importedRunTime)
        stale = m_state.stale;
    m_importedRunTime.reset();
    // The stamp the backup held comes back with it; only staleness is the
    // window's to add. Checked again as at the last open or save, so that
    // the stamp and light are what they were then.
    m_state = ReadResultsState(GetScenarioDir());
    if (stale) {
        m_state.stale = true;
        if (m_state.status != kResultsNotSettled)
            m_state.status = kResultsOutOfDate;
    }
    ScenarioFileData restored;
    ReadScenarioFile(GetScenarioDir(), restored);
    if (const FileResult w = RefreshResultsStatus(GetScenarioDir(), m_strMetDir, restored.description, m_state); !w.ok)
        Ask("The scenario's state could not be written:\n" + w.error, MB_OK | MB_ICONWARNING);
    return ReloadFromFolder();
}

bool CScenarioView::ReloadFromFolder()
{
    if (const std::string failed = LoadRecordsOfCopy(GetScenarioDir(), m_scenario.Records()); !failed.empty()) {
        // The window cannot show the folder: it must not write its older records back.
        Ask("The scenario's files were put back, but they could not be read again:\n" + failed,
            MB_OK | MB_ICONERROR);
        return false;
    }
    TakeTextsFromRecords();
    if (m_bClosing || !m_pPeriodGrid)
        return true;
    UpdateData(false);
    FillWeatherLists();
    ShowModifierState();
    LoadSimulationDates();
    ShowStatus();
    return true;
}

// What leaving the open scenario (Exit or New Scenario) does to its folder.
void CScenarioView::LeaveScenarioFolder()
{
    // Of a scenario held elsewhere the stamp and the outputs are the other
    // workbench's, and so is the backup.
    if (!HoldsScenario())
        return;
    if (m_state.stale) {
        m_state.status = kResultsOutOfDate;
        WriteScenarioFile();
    }
    // The temporaries go when the window lets go of the scenario.
    if (!m_bKeepBackup)
        DropBackup(m_strScenarioName);
    if (IsDlgButtonChecked(IDC_DELETE_OUTPUT))
        DeleteOutputFiles(GetScenarioDir());
}

void CScenarioView::CloseScenarioWindow(bool postClose)
{
    LeaveScenarioFolder();
    LetGoOfScenario();
    CloseAllChartWindows();
    m_bClosing = true;
    if (postClose) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            QueueCall(frame, [frame] { CloseWindowWhenFree(frame, [frame] { frame->close(); }); });
    }
}

// --- New scenario and Save As ------------------------------------------------------

void CScenarioView::OnNewScenario()
{
    // The run works in this scenario's folder until it ends.
    if (RefuseWhileRunning())
        return;
    // As Exit: nothing to save or to discard asks nothing. A folder that holds
    // what its backup holds is not copied back over: the backup is older than
    // a run since, whose results would then be taken for stale.
    if (HasUnsavedChanges()) {
        const int answer = AskSaveOrDiscard("Save before creating a new scenario?");
        if (answer == IDCANCEL)
            return;
        // After SaveBeforeClose nothing is stale, so only the discarded edits restamp the folder.
        if (answer == IDYES) {
            if (!SaveBeforeClose())
                return;
        } else if (!DiscardChanges()) {
            return;
        }
    }
    LeaveScenarioFolder();

    CScenarioNew dlg(GetScenarioDir(), m_strProjectDir, m_scenario.Records(), this);
    if (dlg.DoModal() == IDOK) {
        // The window now shows the new scenario, freshly stamped.
        MoveToMadeScenario(dlg.m_strNewDir);
        m_state = ReadResultsState(GetScenarioDir());
        TakeTextsFromRecords();
        OnInitialUpdate();
        m_doc.SetTitle(ScenarioWindowTitle(m_strScenarioName));
        // Empty for the user to describe the new scenario: a blank left in it
        // would begin the description typed after it.
        SetDlgItemText(IDC_DESCRIPTION, "");
        PostRefreshStatus();
        RefreshProjectWindow();
    } else {
        RemakeBackup();
    }
    RememberSavedState();
}

void CScenarioView::OnSaveScenarioAs()
{
    if (RefuseWhileRunning())
        return;
    // Nothing is written before the copy is asked for: a Cancel leaves the
    // folder as it was. The settings' edits go into the copy with its save below.
    CollectFormInputs();
    const CMasters edited = m_scenario.Records().masters;
    const std::string oldName = m_strScenarioName;
    CScenarioSaveAs dlg(GetScenarioDir(), m_strScenarioName, m_strProjectDir, m_scenario.Records(), this);
    if (dlg.DoModal() != IDOK)
        return;
    // The copy's records were read from its files; its settings are the
    // window's, under the description the dialog gave.
    {
        CMasters& settings = m_scenario.Records().masters;
        CMasters kept = edited;
        std::memcpy(kept.scenarioDescription, settings.scenarioDescription, sizeof kept.scenarioDescription);
        settings = kept;
    }
    // The old scenario returns to its last saved content; the edits live on
    // in the copy. One held elsewhere has no backup of this window's.
    if (m_bBackupWhole) {
        bool oldStale = m_state.stale;
        const std::string oldDir = GetScenarioDir();
        if (const FileResult r = RestoreScenarioBackup(m_strProjectDir, oldName, oldStale); !r.ok)
            // Its saved content stays in the backup folder, which is named.
            Ask("The scenario " + oldName + " could not be returned to its last saved content:\n" + r.error +
                    "\n\nIt keeps the changes, which are also in " + dlg.m_strName + ".\nIts saved content is in " +
                    BackupFolder(m_strProjectDir, oldName) + " until the scenario is opened again.",
                MB_OK | MB_ICONWARNING);
        else {
            // Outputs of a run made with the edits stay beside the saved
            // inputs: they are marked stale, as Exit and New Scenario do.
            if (const FileResult marked = oldStale ? MarkResultsStale(oldDir) : FileResult{true, {}}; !marked.ok)
                Ask("The results of " + oldName + " belong to the changes now in " + dlg.m_strName +
                        ", but could not be marked out of date:\n" + marked.error,
                    MB_OK | MB_ICONWARNING);
            DropBackup(oldName);
        }
    }
    MoveToMadeScenario(dlg.m_strNewDir);
    // The copy has no backup until its save below makes one.
    m_bBackupWhole = false;
    m_doc.SetTitle(ScenarioWindowTitle(m_strScenarioName));
    m_strDescription = RecordText(m_scenario.Records().masters.scenarioDescription);
    SetDlgItemText(IDC_DESCRIPTION, m_strDescription);
    m_state = ReadResultsState(GetScenarioDir());
    // The copy is open now either way; when its save fails it keeps no
    // backup yet and counts as unsaved, so Save or Exit tries again.
    if (SaveScenario()) {
        RemakeBackup();
        RememberSavedState();
    }
    PostRefreshStatus();
    RefreshProjectWindow();
}
