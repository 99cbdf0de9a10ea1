#include "runs/enginerun.h"

#include "runs/ipnamesretarget.h"
#include "runs/plotfromoutput.h"
#include "runs/scenariorunstamp.h"
#include "runs/scrivocall.h"
#include "shared/cancelevent.h"
#include "shared/cmastero.h"
#include "shared/engineinputwriter.h"
#include "shared/enginepass.h"
#include "shared/fileops.h"
#include "shared/keptcopies.h"
#include "shared/notify.h"
#include "shared/paths.h"
#include "shared/programs.h"
#include "shared/store.h"
#include "shared/strformat.h"

#include <utility>

namespace nivor {

namespace {

std::string In(const std::string& dir, const std::string& name)
{
    return ResolvePathNoCase(JoinPath(dir, name));
}

// Copies `from` over `to` and deletes `from`. A missing `from` changes
// nothing and fails ("<dir>/<from>: not written"): callers that need it (the
// engine's inputs) stop, the others (the numbered log copies) go on.
FileResult MoveOver(const std::string& dir, const std::string& from, const std::string& to)
{
    const std::string src = FindPathNoCase(JoinPath(dir, from));
    if (src.empty())
        return {false, JoinPath(dir, from) + ": not written"};
    const FileResult r = CopyOneFile(src, In(dir, to), true);
    // A `from` that stays is harmless: the engine's inputs are removed
    // before they are written again (a stay stops that run), and the engine
    // writes its log anew.
    if (r.ok)
        (void)DeleteOneFile(src);
    return r;
}

// Copies `from` to `to`; a missing `from` is nothing to copy.
FileResult CopyTo(const std::string& dir, const std::string& from, const std::string& to)
{
    const std::string src = FindPathNoCase(JoinPath(dir, from));
    if (src.empty())
        return {true, {}};
    return CopyOneFile(src, In(dir, to), true);
}

std::string FolderName(std::string dir)
{
    dir = NativePath(dir);
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return PathName(dir);
}

} // namespace

std::string RunBlockedBySetAside(const std::string& scenarioDir)
{
    const std::string left = RunAsideLeftIn(scenarioDir);
    if (left.empty())
        return {};
    return "Scenario \"" + FolderName(scenarioDir) + "\" was not run: a run of it that the workbench did not finish "
           "left files set aside in " + left + ".\nOpening the scenario puts them back (a folder the open keeps and "
           "names must be moved out of the scenario by hand); then run it again.";
}

FileResult EngineRun::MakeRunFolder(bool& listRefused)
{
    listRefused = false;
    // The run-file list names the scenario's files by their paths: the
    // run's copy names the run's, and the project's analysis file is
    // written in the run's folder and published with the rest.
    const std::string listPath = FindPathNoCase(JoinPath(m_dir, "ipnames.dat"));
    std::string list;
    if (listPath.empty() || !ReadFileBytes(listPath, list).ok)
        list.clear();
    const std::string project = PathFolder(WithoutTrailingSlash(m_dir));
    const std::string analysis = RunFileListAnalysisFolder(list, m_dir, project);
    std::vector<RunTarget> more;
    if (!analysis.empty())
        more.push_back({analysis, kAnalysisInRun, {}, false, false});
    // A list the run cannot point into its folder stops it before anything
    // is made.
    if (!list.empty())
        if (const RunFileListResult r = IpnamesForRunFolder(list, m_dir, m_dir, analysis, m_dir); !r.ok) {
            listRefused = true;
            return {false, listPath + ": " + r.error};
        }
    // The last run's outputs need not come in (they may be large); a
    // saved state stays, as a pass may restart from it.
    std::vector<std::string> notCopied;
    for (const std::string& pattern : ReplacedOutputPatterns())
        if (pattern != "STATE.BIN")
            notCopied.push_back(pattern);
    for (const char* pattern : {"ZUVIZAV.OUT", "NIVOR2.LOG", "NIVOR2-*.log"})
        notCopied.push_back(pattern);
    if (FileResult r = m_run.Make(m_dir, notCopied, more); !r.ok)
        return r;
    m_work = m_run.Path();
    // The run marks the scenario's stamp stale itself once the run goes.
    m_run.NotAnInput(m_dir, PathName(ResolvePathNoCase(JoinPath(m_dir, "Scenario.qvp"))));
    if (!listPath.empty() && !list.empty()) {
        const RunFileListResult text =
            IpnamesForRunFolder(list, m_dir, m_work, analysis, JoinPath(m_work, kAnalysisInRun));
        FileResult r = text.ok ? m_run.WriteInput(m_dir, PathName(listPath), text.text)
                               : FileResult{false, listPath + ": " + text.error};
        if (!r.ok) {
            listRefused = !text.ok;
            (void)m_run.Discard();
            m_work.clear();
            return r;
        }
    }
    return {true, {}};
}

void EngineRun::DropRunFolder()
{
    if (const FileResult gone = m_run.Discard(); !gone.ok)
        Notify("Scenario \"" + m_name + "\": " + gone.error + "\nThe scenario's next open removes it.",
               NotifyIcon::Warning);
    m_work.clear();
}

FileResult EngineRun::KeepFailedLog(std::string& kept)
{
    const std::string log = FindPathNoCase(JoinPath(m_work, kEngineLog));
    if (log.empty())
        return {false, JoinPath(m_work, kEngineLog) + ": not written"};
    // The newest failed logs stay, not one more each time: the oldest the
    // workbench kept (and nobody changed) make room, and their names are used again.
    return KeepNumberedCopy(
        log, m_dir,
        [](int n) { return n == 1 ? std::string("NIVOR2-failed.log") : StrFormat("NIVOR2-failed-%d.log", n); },
        ".~failed-logs", 10, kept);
}

RunPathCheck CheckRunPathLength(const std::string& dir)
{
    RunPathCheck c;
    const size_t n = dir.size();
    if (n > kLongestRunPath) {
        c.refuse = true;
        c.message = StrFormat("project path length is longer than allowable,\nMove project to "
                              "shorter path length directory...\nlength: %zu", n);
    } else if (n > 200) {
        c.message = "Project path length is longer than supported by science module.\n"
                    "Move project to shorter path length directory.";
    }
    return c;
}

EngineRun::EngineRun(EngineRunSettings settings, EngineRunCalls calls, EngineRunEvents events,
                     CEvent& cancel)
    : m_settings(std::move(settings)), m_calls(std::move(calls)), m_events(std::move(events)),
      m_cancel(cancel)
{
}

EngineRun::~EngineRun()
{
    // An engine still running when its owner goes is ended, not waited for.
    if (m_running)
        m_cancel.Set();
    m_alive.reset();
    // m_worker waits for the pass as it goes, before the calls it may use.
}

void EngineRun::Start()
{
    m_running = true;
    m_cancelled = false;
    m_index = 1;
    if (m_settings.dirs.empty()) {
        NextOrFinish();
        return;
    }
    while (m_running && !PrepareDirectory()) {
        DropRunFolder();
        NextOrFinish();
    }
}

void EngineRun::Cancel()
{
    m_cancel.Set();
    m_passes = m_pass; // no pass after this one, whose files keep its number
    m_cancelled = true;
}

void EngineRun::EndNow()
{
    if (!m_running)
        return;
    Cancel();
    // The pass's end, already queued to the owner, must not run a second time.
    m_alive = std::make_shared<int>(0);
    OnPassEnded(m_worker.Take());
}

bool EngineRun::PrepareDirectory()
{
    m_dir = NativePath(m_settings.dirs[m_index - 1]);
    m_name = FolderName(m_dir);
    m_allPassesCompleted = true;
    const RunPathCheck path = CheckRunPathLength(m_dir);
    if (!path.message.empty())
        Notify(path.message, NotifyIcon::None);
    if (path.refuse)
        return false;
    if (m_calls.prepare)
        if (const std::string why = m_calls.prepare(m_dir); !why.empty()) {
            Notify(why, NotifyIcon::Warning);
            return false;
        }

    std::string error;
    m_totalDays = CountSimulationDays(m_dir, &error);
    if (m_totalDays < 1) {
        Notify(error.empty() ? "ipnames.dat: the simulation period is empty" : error,
               NotifyIcon::Error);
        return false;
    }
    m_pass = 1;
    m_passes = 1;
    // The run's own copy: the open scenario's records may change (or name
    // another scenario) while the passes go on.
    if (const StoreResult r = LoadStore(m_output, m_dir); !r.ok) {
        Notify("Scenario \"" + m_name + "\" was not run: its output settings could not be read.\n" + r.message +
                   "\nIts results are as they were. Put the file right (or restore it from a copy) and run the "
                   "scenario again.",
               NotifyIcon::Error);
        return false;
    }

    // What a cut run left set aside goes back at the scenario's open: a run
    // over it would have the open put an older run's files over this one's.
    if (const std::string blocked = RunBlockedBySetAside(m_dir); !blocked.empty()) {
        Notify(blocked, NotifyIcon::Error);
        return false;
    }
    // The engine works in a folder of the run's own: the scenario changes
    // only when the run has completed.
    bool listRefused = false;
    if (const FileResult made = MakeRunFolder(listRefused); !made.ok) {
        Notify("Scenario \"" + m_name + "\" was not run: " +
                   (listRefused ? "its run-file list names a place the run may not write.\n"
                                : "the folder it would run in could not be made.\n") +
                   made.error + "\nIts results are as they were. Put this right and run the scenario again.",
               NotifyIcon::Error);
        return false;
    }
    // The engine takes the path of the folder it runs in, a little longer
    // than the scenario's.
    if (m_work.size() > kLongestRunPath) {
        Notify(StrFormat("Scenario \"%s\" was not run: the folder it would run in, beside it, has a path of %zu "
                         "characters, and the science module takes at most %zu.\nMove the project to a shorter "
                         "path, or give the scenario a shorter name.",
                         m_name.c_str(), m_work.size(), kLongestRunPath),
               NotifyIcon::Error);
        return false;
    }
    // An earlier progress file goes first: it belongs to no result, and one
    // that stays stops the scenario before anything of it changes.
    if (!ClearProgress())
        return false;
    std::string unmarked;
    if (const std::string problem = WriteEngineInput(unmarked); !unmarked.empty()) {
        Notify("Scenario \"" + m_name + "\" was not run: its results could not be marked as out of date while "
               "it runs.\n" + unmarked + "\nPut this right and run the scenario again.",
               NotifyIcon::Error);
        return false;
    } else if (!problem.empty()) {
        // The engine would run on the previous inputs and the scenario
        // would be stamped as if it had run on these: its light stays.
        Notify("Scenario \"" + m_name + "\" was not run: its engine input could not be written.\n" + problem +
                   "\nIts results are as they were. Put this right (free space on the disk, for one) and run "
                   "the scenario again.",
               NotifyIcon::Error);
        return false;
    }

    m_numberOfPasses = m_output.numberOfPasses;
    std::string title = "Scenario: " + m_name;
    if (m_numberOfPasses > 1) {
        m_passes = m_numberOfPasses;
        title = StrFormat("Scenario: %s  [Iteration: %d of %d]", m_name.c_str(), 1, m_passes);
    }
    // The first pass of several saves the engine state.
    if (!WriteControlFile(PassControls(m_output, m_numberOfPasses, 1)))
        return false;

    m_cancel.Reset();
    if (m_events.directoryStarted)
        m_events.directoryStarted(title, m_totalDays);
    StartPass();
    return true;
}

std::string EngineRun::WriteEngineInput(std::string& unmarked)
{
    // What the writer is about to make goes first: a writer that fails must
    // not leave an earlier run's file to be taken for its own.
    for (const char* name : {"newout.dat", "newint.dat"})
        if (const FileResult r = RemoveIfPresent(JoinPath(m_work, name)); !r.ok)
            return r.error;
    if (m_calls.writeEngineInput) {
        m_calls.writeEngineInput(m_work, m_settings.startupDir, m_name);
    } else {
        const EngineFileResult w = WriteEngineInputFiles(m_work, m_settings.startupDir);
        if (!w.ok)
            return w.message;
    }
    const std::pair<const char*, const char*> inputs[] = {{"newout.dat", "NIVOR.DAT"}, {"newint.dat", "QVINIT.DAT"}};
    for (const auto& [from, to] : inputs)
        if (FindPathNoCase(JoinPath(m_work, from)).empty())
            return JoinPath(m_work, from) + ": not written";
    // Stale before the first of the scenario's files changes: a run cut from
    // here on (a kill, a crash, a full disk) leaves its results red, and only
    // the stamp of a complete run makes them current again. Unmarked, nothing runs.
    if (!UpdateScenarioRunStamp(m_dir, false, &unmarked)) {
        if (unmarked.empty())
            unmarked = JoinPath(m_dir, "Scenario.qvp") + ": not written";
        return unmarked;
    }
    for (const auto& [from, to] : inputs)
        if (const FileResult r = MoveOver(m_work, from, to); !r.ok)
            return r.error;
    return {};
}

CMastero PassControls(const CMastero& own, int numberOfPasses, int pass)
{
    CMastero controls = own;
    if (numberOfPasses > 1) {
        // Every pass saves the engine state; every later one starts from the previous one's.
        controls.writeStateBin = 1;
        if (pass > 1)
            controls.readStateBin = 1;
    }
    return controls;
}

bool EngineRun::WriteControlFile(const CMastero& controls, bool beforeEngine)
{
    const auto fail = [&](const std::string& problem) {
        if (beforeEngine)
            Notify("Scenario \"" + m_name + "\": the engine's control file could not be written, so the engine "
                   "was not started.\n" + problem + "\nPut this right and run the scenario again.",
                   NotifyIcon::Error);
        else
            // The engine started here by hand, or a calibration's model runs,
            // would start from the last pass's saved state: these results are
            // not the scenario's as it stands.
            AddFailure("Scenario \"" + m_name + "\": the engine's control file could not be given back the "
                       "scenario's own restart settings, so its results are not current.\n" + problem +
                       "\nPut this right (free space on the disk, for one) and run the scenario again.");
        return false;
    };
    // The writer reads the controls from "qvzzzz.003" in the folder it is
    // given: the pass's own go to a folder of the run's, so that the
    // scenario's record never holds them (a run cut between passes would
    // otherwise leave the next run starting from its saved state).
    const std::string aside = JoinPath(m_work, kPassControlFolder);
    // One a cut run left is made afresh.
    if (const FileResult r = PathExists(aside) ? DeleteFolderTree(aside, "Scenario.qvp") : FileResult{true, {}}; !r.ok)
        return fail(r.error);
    if (const FileResult r = MakeDirectory(aside); !r.ok)
        return fail(r.error);
    // Gone after the call whatever its outcome; one that stays is made
    // afresh by the next call, so its removal's outcome changes nothing.
    const auto done = [&](bool ok) {
        (void)DeleteFolderTree(aside, "Scenario.qvp");
        return ok;
    };
    if (const StoreResult s = SaveStore(controls, aside); !s.ok)
        return done(fail(s.message));
    if (m_calls.writeControlFile) {
        m_calls.writeControlFile(aside, m_settings.startupDir);
    } else {
        std::string error;
        if (!CallScrivo(m_settings.executableDir, aside, m_settings.startupDir, &error))
            return done(fail("Could not load scrivo: " + error));
    }
    const std::string written = FindPathNoCase(JoinPath(aside, "newcntrl.dat"));
    if (written.empty())
        return done(fail(JoinPath(aside, "newcntrl.dat") + ": not written"));
    if (const FileResult r = CopyOneFile(written, In(m_work, "CNTRL.DAT"), true); !r.ok)
        return done(fail(r.error));
    return done(true);
}

std::string EngineRun::AsScenariosPath(std::string text) const
{
    // The run's folder goes with the run: what the user is told names the
    // scenario's file.
    if (m_work.empty())
        return text;
    const std::string work = m_work + "/";
    for (std::size_t at = text.find(work); at != std::string::npos; at = text.find(work, at + m_dir.size() + 1))
        text.replace(at, m_work.size(), m_dir);
    return text;
}

std::string EngineRun::EnginePath() const
{
    return ProgramPath(m_settings.executableDir, "DIRIRirudazu.exe");
}

bool EngineRun::ClearProgress()
{
    const FileResult r = RemoveIfPresent(JoinPath(m_work, "ZUVIZAV.OUT"));
    if (!r.ok)
        Notify("Scenario \"" + m_name + "\": the progress file of an earlier pass could not be removed, so the "
               "engine was not started.\n" + r.error + "\nPut this right and run the scenario again.",
               NotifyIcon::Error);
    return r.ok;
}

bool EngineRun::ClearPassOutputs()
{
    const FileResult r = RemoveEngineRunOutputs(m_work);
    if (!r.ok)
        AddFailure("Scenario \"" + m_name + "\": the outputs of pass " + std::to_string(m_pass) +
                   " could not be removed before the next pass, so the passes ended there.\n" + r.error +
                   "\nPut this right and run the scenario again.");
    return r.ok;
}

void EngineRun::StartPass()
{
    std::weak_ptr<int> alive = m_alive;
    auto post = m_calls.post;
    m_worker.Start(EnginePath(), m_work,
                   In(m_work, "NIVOR2.LOG"), m_cancel, [this, alive, post] {
                       post([this, alive] {
                           if (alive.lock())
                               OnPassEnded(m_worker.Take());
                       });
                   });
}

void EngineRun::OnPassEnded(const EngineWorkerResult& r)
{
    // The worker's detail names the path and the system's reason.
    if (!r.logCreated)
        Notify("Failed to create file: " + r.detail, NotifyIcon::Error);
    else if (!r.started)
        Notify("Could not start NIVOR2 Science!\n" + r.detail, NotifyIcon::Error);
    // A pass counts only when the engine's log says it ended normally and it
    // wrote its outputs this time, whatever its exit code: an engine that
    // stops on an error of its own may still exit 0.
    const EnginePassCheck pass =
        r.completed() ? CheckEnginePass(m_work, EnginePath(), r.status, ReadEngineLog(In(m_work, kEngineLog)))
                      : EnginePassCheck{false, DescribeExit(EnginePath(), r.status)};
    if (!pass.complete)
        m_allPassesCompleted = false;
    // An engine that started and ended in failure says so only in its log:
    // the user hears of it, with where to read why, when the run is over.
    if (r.started && !r.cancelled && !pass.complete && !m_cancelled && m_failure.empty()) {
        // The run's folder goes with the run: its log is kept in the
        // scenario under a name of its own, the one the user is told.
        std::string log;
        const FileResult kept = KeepFailedLog(log);
        // Told as the scenario's: the run's folder goes with the run.
        AddFailure("Scenario \"" + m_name + "\": " + AsScenariosPath(pass.problem) + "." +
                   (kept.ok ? "\nSee the log " + log + " for why, then run the scenario again."
                            : "\nIts log could not be kept: " + kept.error));
    }

    // Only a pass that wrote its nitrogen output has a "nutri.plt" of its
    // own to keep: an earlier pass's must not pass for it.
    const bool wroteNutri = !FindPathNoCase(JoinPath(m_work, "nutri.OUT")).empty();
    // The first write of the run's own that fails (a full disk, for one)
    // ends the run as failed: no further file of this pass is made, no pass
    // follows, nothing is published, and the user hears of it once, by the
    // scenario's name of the file.
    bool written = true;
    const auto failedWrite = [&](const std::string& error) {
        written = false;
        m_allPassesCompleted = false;
        AddFailure("Scenario \"" + m_name + "\": a file of pass " + std::to_string(m_pass) +
                   " could not be written, so the run ended there.\n" + AsScenariosPath(error) +
                   "\nPut this right (free space on the disk, for one) and run the scenario again.");
    };
    for (const char* name : kEngineOutputs) {
        std::string error;
        if (!BuildPlotFromOutput(m_work, m_settings.databaseDir, name, &error)) {
            failedWrite(error);
            break;
        }
    }
    // Numbered copies only for a scenario of several passes; a single pass
    // leaves its "NIVOR2.LOG" alone.
    const bool severalPasses = m_numberOfPasses > 1;
    const auto keptOrFailed = [&](const FileResult& r) {
        if (written && !r.ok)
            failedWrite(r.error);
    };
    if (written && severalPasses && m_pass != m_passes) {
        keptOrFailed(CopyTo(m_work, "NIVOR2.LOG", StrFormat("NIVOR2-%d.log", m_pass)));
        if (wroteNutri && written)
            keptOrFailed(CopyTo(m_work, "nutri.plt", StrFormat("Nutri-%d.plt", m_pass)));
    }
    if (m_pass < m_passes) {
        if (written && pass.complete && ClearProgress() && ClearPassOutputs() &&
            WriteControlFile(PassControls(m_output, m_numberOfPasses, m_pass + 1))) {
            ++m_pass;
            const std::string title =
                StrFormat("Scenario: %s  [Iteration: %d of %d]", m_name.c_str(), m_pass, m_passes);
            if (m_events.passStarted)
                m_events.passStarted(title);
            StartPass();
            return;
        }
        // The next pass would run on this pass's control file: the passes end here.
        m_allPassesCompleted = false;
    }
    if (severalPasses) {
        // The control file gets the scenario's own restart settings back,
        // after a cancel too: the engine started by hand in this folder
        // does not start from a saved state by surprise.
        if (!WriteControlFile(m_output, false))
            m_allPassesCompleted = false;
        const std::string log = StrFormat("NIVOR2-%d.log", m_pass);
        const std::string nutri = StrFormat("Nutri-%d.plt", m_pass);
        // A file the last pass did not write is nothing to keep.
        if (!FindPathNoCase(JoinPath(m_work, "NIVOR2.LOG")).empty())
            keptOrFailed(MoveOver(m_work, "NIVOR2.LOG", log));
        if (wroteNutri)
            keptOrFailed(MoveOver(m_work, "nutri.plt", nutri));
        else if (const FileResult gone = RemoveIfPresent(JoinPath(m_work, "nutri.plt")); !gone.ok)
            AddFailure("Scenario \"" + m_name + "\": the nitrogen plot of an earlier pass could not be removed.\n" +
                       gone.error);
    }
    FinishDirectory(m_allPassesCompleted && !m_cancelled);
    NextOrFinish();
    while (m_running && !PrepareDirectory()) {
        DropRunFolder();
        NextOrFinish();
    }
}

void EngineRun::FinishDirectory(bool current)
{
    // Only a complete run replaces the last complete one's outputs, by one
    // publish of what it wrote; any other leaves the scenario as it was.
    // A publish that had to put the run's version of a file beside the
    // user's, or during which an input changed, is made but not current.
    if (current) {
        const PublishResult published = m_run.Publish();
        if (!published.ok) {
            AddFailure("Scenario \"" + m_name + "\": " + published.error);
            current = false;
        } else {
            current = published.AllPublished();
            if (!m_run.Told().empty())
                Notify("Scenario \"" + m_name + "\": " + m_run.Told(), NotifyIcon::Warning);
        }
    }
    if (const FileResult gone = m_run.Discard(); !gone.ok)
        AddFailure("Scenario \"" + m_name + "\": " + gone.error + "\nThe scenario's next open removes it.");
    m_work.clear();
    // Told with the rest when the run is over, not over its progress box.
    std::string error;
    if (!UpdateScenarioRunStamp(m_dir, current, &error)) {
        AddFailure("Scenario \"" + m_name + "\": its results could not be stamped, so they are not current.\n" +
                   error + "\nPut this right (free space on the disk, for one) and run the scenario again.");
        current = false;
    }
    if (!m_failure.empty())
        m_failures.push_back({m_name, std::move(m_failure)});
    m_failure.clear();
    if (m_events.directoryFinished)
        m_events.directoryFinished(m_index, current);
}

void EngineRun::AddFailure(const std::string& text)
{
    if (!m_failure.empty())
        m_failure += "\n";
    m_failure += text;
}

std::string RunFailureText(const std::vector<RunFailure>& failures, std::size_t queued)
{
    std::string text;
    if (queued <= 1) {
        text = "The run failed; its results are not current.";
    } else {
        std::string names;
        for (const RunFailure& f : failures)
            names += (names.empty() ? "\"" : ", \"") + f.name + "\"";
        text = StrFormat("%zu of %zu scenarios failed; %s not current: ", failures.size(), queued,
                         failures.size() == 1 ? "its results are" : "their results are") +
               names + ".";
    }
    for (const RunFailure& f : failures)
        text += "\n\n" + f.detail;
    return text;
}

void EngineRun::NextOrFinish()
{
    if (m_index < static_cast<int>(m_settings.dirs.size()) && !m_cancelled) {
        ++m_index;
        return;
    }
    m_running = false;
    std::vector<RunFailure> failures = std::move(m_failures);
    m_failures.clear();
    if (m_events.failed)
        m_events.failed(std::move(failures));
    else if (!failures.empty())
        Notify(RunFailureText(failures, m_settings.dirs.size()), NotifyIcon::Error);
    if (m_events.finished)
        m_events.finished();
}

} // namespace nivor
