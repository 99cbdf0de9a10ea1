#include "distinput/distinputrun.h"

#include "distinput/customcases.h"
#include "distinput/distinputrunner.h"
#include "distinput/distinputtemplatewriter.h"
#include "distinput/fittables.h"
#include "shared/casepool.h"
#include "shared/casescenariofile.h"
#include "shared/enginepass.h"
#include "shared/fileio.h"
#include "shared/fileops.h"
#include "shared/filesteps.h"
#include "shared/notify.h"
#include "shared/paths.h"
#include "shared/runmark.h"
#include "shared/strformat.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

const char kError[] = "Error in run";
const char kCancelled[] = "Run Cancelled";
const char kWriteHint[] = "\nFree space or fix the folder's permissions, then run the cases again.";

// The scenario's results: those of its last complete run.
const char kResults[] = "DistInput";
// A run works in kRunFolder + six characters beside them: its own
// "DistInput" and the sampler's work files. Once it completes, its
// "DistInput" waits as kNewResults + the same six characters, and the last
// complete results as kPreviousResults + them while the two are swapped.
const char kRunFolder[] = ".DistInput-run-";
const char kNewResults[] = ".DistInput-new-";
const char kPreviousResults[] = ".DistInput-previous-";

// What runs that never completed left, taken away before this run makes
// its own: a working folder whose run was killed (its mark no longer held:
// runmark.h), with the results it never swapped in or the earlier content a
// swap left (the same six characters), and the cases' copies of a killed
// run below "<project>/NIVOR2_slaves". A folder a live run holds, one
// without a mark, and one whose state this file system cannot tell stay.
// What went, and what could not, is named.
void RemoveLeftovers(const std::string& scenario, const std::string& project)
{
    std::vector<std::string> removed, failed, unknown;
    // A run folder's results go with it: only once it is known dead.
    std::vector<std::string> kept;
    for (const std::string& name : nivor::FindFilesToList(scenario, kRunFolder + std::string("*"), nivor::FindKind::Folders))
        if (const nivor::RunMarkState state = nivor::RunMarkOf(nivor::JoinPath(scenario, name));
            state == nivor::RunMarkState::Live || state == nivor::RunMarkState::Unknown)
            kept.push_back(name.substr(std::strlen(kRunFolder)));
    nivor::RemoveDeadRunFolders(scenario, kRunFolder, removed, failed, unknown);
    for (const char* prefix : {kNewResults, kPreviousResults})
        for (const std::string& name :
             nivor::FindFilesToList(scenario, prefix + std::string("*"), nivor::FindKind::Folders)) {
            const std::string suffix = name.substr(std::min(name.size(), std::strlen(prefix)));
            if (std::find(kept.begin(), kept.end(), suffix) != kept.end())
                continue;
            const std::string folder = nivor::JoinPath(scenario, name);
            if (const nivor::FileResult gone = nivor::DeleteFolderTree(folder, "Scenario.qvp"); gone.ok)
                removed.push_back(folder);
            else
                failed.push_back(gone.error);
        }
    if (!project.empty()) {
        const std::string slaves = nivor::JoinPath(project, "NIVOR2_slaves");
        nivor::RemoveDeadRunFolders(slaves, "run-", removed, failed, unknown);
        // Only when nothing else is left in it.
        (void)::rmdir(slaves.c_str());
    }
    std::string told;
    const auto list = [&told](const char* what, const std::vector<std::string>& paths) {
        if (paths.empty())
            return;
        told += (told.empty() ? "" : "\n\n") + std::string(what);
        for (const std::string& path : paths)
            told += "\n" + path;
    };
    list("What earlier Distributed Input runs that were stopped left was removed:", removed);
    list("What earlier Distributed Input runs left could not all be removed:", failed);
    list("These folders of earlier runs stay, as this file system cannot tell whether their run still goes:",
         unknown);
    if (!told.empty())
        nivor::Notify(told, failed.empty() ? nivor::NotifyIcon::Information : nivor::NotifyIcon::Warning);
}

// Where a run that no case of succeeded keeps the engine's log of its first
// failed case: beside the scenario's results, where no clean-up reaches it.
const char kFailedLog[] = "distinput-failed.log";

// What one case gave: its rows of both tables, when it ran and fit; else why
// not, and the copy of the engine's log in the working folder when the
// engine ran.
struct CaseFit {
    bool fit = false;
    CaseFitLines lines;
    std::string failure;
    std::string log;
    std::string logNotCopied; // why the engine's log could not be copied
};

// One run: its own runner and template writer over the setup's folders and
// settings, the callbacks, and the working folder its results are built in.
class DistRun {
public:
    DistRun(const DistRunSetup& setup, const DistRunCallbacks& cb)
        : m_setup(setup), m_cb(cb), m_cases(std::max(setup.settings.nParameterSets, 0)),
          m_runner(setup.settings, setup.site), m_templates(setup.settings, setup.site),
          m_successful(static_cast<std::size_t>(m_cases), false)
    {
        m_runner.m_strScenarioDir = setup.scenarioDir;
        m_runner.m_strScenarioName = setup.scenarioName;
        m_runner.m_strProjectDir = setup.projectDir;
        m_runner.m_strMetDir = setup.metDir;
        m_runner.m_strExecutableDir = setup.executableDir;
        m_runner.SetProcessorCount(setup.processors);
        m_runner.m_stop = cb.cancel;
        m_templates.m_strScenarioDir = setup.scenarioDir;
    }

    // Whatever the end, nothing of the working folder stays.
    ~DistRun() { discard(); }

    DistRunResult Run()
    {
        if (m_setup.scenarioDir.empty())
            return end(DistRunEnd::Error, kError);
        // Refused before any file changes.
        if (const std::string refusal = DistRunRefusal(m_setup.scenarioDir); !refusal.empty()) {
            nivor::Notify(refusal, nivor::NotifyIcon::Warning);
            return end(DistRunEnd::Error, kError);
        }
        if (!finishCutSteps())
            return end(DistRunEnd::Error, kError);
        RemoveLeftovers(m_setup.scenarioDir, m_setup.projectDir);
        if (!makeRunFolder())
            return end(DistRunEnd::Error, kError);
        if (cancelled())
            return cancel();
        if (std::optional<DistRunResult> early = prepareInputs())
            return *early;
        const int workers = m_cases > 0 ? m_runner.PrepareSlaveFolders() : 0;
        if (m_cases > 0 && workers < 1) {
            m_runner.DeleteSlaveFolders();
            return fail();
        }
        if (cancelled())
            return cancel();
        std::size_t started = 0;
        const std::vector<nivor::CaseOutcome<CaseFit>> outcomes = runCases(workers, started);
        writeTables(outcomes);
        if (cancelled())
            return cancel();
        // The working copies go however the run ends: what a case did is
        // in the case list and the run's log.
        m_runner.DeleteSlaveFolders();
        if (m_successes == 0 || !finishList()) {
            tellNoCaseFit(outcomes);
            return fail();
        }
        progress(static_cast<int>(started));
        status("Creating results files");
        if (!m_setup.settings.bSaveCaseOutputs) {
            // The tables are written: the per-case copies were kept only for them.
            for (const char* folder : {"Output", "NIVOROut", "Overview"})
                nivor::DeleteFilesByPattern(nivor::JoinPath(m_dist, folder), "*");
        }
        if (!install())
            return fail();
        progress(static_cast<int>(started) + 1);
        return end(DistRunEnd::Complete, "Run Complete", m_successes);
    }

private:
    void status(const std::string& text) const
    {
        if (m_cb.status)
            m_cb.status(text);
    }
    void progress(int position) const
    {
        if (m_cb.progress)
            m_cb.progress(position);
    }
    bool cancelled() const { return m_cb.cancel && m_cb.cancel->load(); }
    DistRunResult end(DistRunEnd how, const char* label, int successful = 0)
    {
        discard();
        status("");
        return DistRunResult{how, successful, label};
    }
    // The case list, every case not gathered unsuccessful; false (said) when it cannot be written.
    bool finishList() const
    {
        const nivor::FileResult r = nivor::WriteFileAtomic(m_caseList, CaseListText(m_successful));
        if (!r.ok)
            nivor::Notify("Could not write " + r.error + kWriteHint, nivor::NotifyIcon::None);
        return r.ok;
    }
    // A run that stops early leaves the last complete results as they were,
    // and its bar goes back to the start: only a complete run ends it full.
    DistRunResult fail()
    {
        progress(0);
        return end(DistRunEnd::Error, kError);
    }
    // A cancelled run too, and takes the workers' copies away.
    DistRunResult cancel()
    {
        status("Removing the working copies");
        m_runner.DeleteSlaveFolders();
        discard();
        progress(0);
        return end(DistRunEnd::Cancelled, kCancelled);
    }

    // What a crash cut in the scenario folder is finished or undone before
    // anything a run left there is deleted: a swap of the results it cut
    // needs the folders it names. False (said) when that cannot be done.
    bool finishCutSteps() const
    {
        std::vector<std::string> notes;
        const nivor::FileResult r = nivor::FinishCutSteps(m_setup.scenarioDir, notes);
        std::string told;
        for (const std::string& note : notes)
            told += (told.empty() ? "" : "\n\n") + note;
        if (!r.ok) {
            nivor::Notify("What an interrupted earlier run left could not be put in order:\n" + r.error +
                              (told.empty() ? "" : "\n\n" + told),
                          nivor::NotifyIcon::Error);
            return false;
        }
        if (!told.empty())
            nivor::Notify(told, nivor::NotifyIcon::Information);
        return true;
    }

    // The run's working folder beside the scenario's results, with the
    // folders of its "DistInput"; false (said) when it cannot be made.
    bool makeRunFolder()
    {
        std::string folder = nivor::JoinPath(m_setup.scenarioDir, kRunFolder + std::string("XXXXXX"));
        if (!::mkdtemp(folder.data())) {
            nivor::Notify("The run's working folder could not be made in " + m_setup.scenarioDir + ": " +
                              std::strerror(errno) + kWriteHint,
                          nivor::NotifyIcon::None);
            return false;
        }
        m_runFolder = folder;
        // Marked as a live run's for as long as this run works in it.
        if (const nivor::FileResult held = m_mark.Hold(folder); !held.ok) {
            nivor::Notify("The run's working folder could not be marked as in use:\n" + held.error + kWriteHint,
                          nivor::NotifyIcon::None);
            return false;
        }
        m_dist = nivor::JoinPath(folder, kResults);
        m_caseList = nivor::JoinPath(m_dist, "SuccessfulCaseNumbers.out");
        m_runner.m_strRunDir = folder;
        m_templates.m_strRunDir = folder;
        for (const char* sub : {"", "/Output", "/NIVOROut", "/Overview", "/Input"}) {
            if (const nivor::FileResult r = nivor::MakeDirectory(m_dist + sub); !r.ok) {
                nivor::Notify("Could not make " + r.error + kWriteHint, nivor::NotifyIcon::None);
                return false;
            }
        }
        return true;
    }

    // The complete run's "DistInput" takes the place of the scenario's in
    // one step a crash cannot cut in two; false (said) when it cannot, and
    // the last complete results stay.
    bool install()
    {
        const std::string suffix = m_runFolder.substr(m_runFolder.size() - 6);
        const std::string results = nivor::JoinPath(m_setup.scenarioDir, kResults);
        const std::string fresh = nivor::JoinPath(m_setup.scenarioDir, kNewResults + suffix);
        // Beside the results first: a crash here leaves them whole, and the
        // next run removes this one's.
        nivor::FileResult r{true, {}};
        if (!nivor::StepRename(m_dist, fresh))
            r = {false, m_dist + ": cannot move to " + fresh + " (" + std::strerror(errno) + ")"};
        if (r.ok)
            r = nivor::ReplaceFolder(results, fresh, nivor::JoinPath(m_setup.scenarioDir, kPreviousResults + suffix));
        if (!r.ok) {
            // A replacement that failed put the earlier results back, or its
            // record has the scenario's recovery do it.
            if (nivor::IsRealFolder(fresh))
                nivor::DeleteFolderTree(fresh, "Scenario.qvp");
            nivor::Notify("The results could not take the place of the last complete run's in " + results + ":\n" +
                              r.error,
                          nivor::NotifyIcon::Error);
        }
        return r.ok;
    }

    // The working folder goes, with whatever of the run it still holds.
    void discard()
    {
        if (m_runFolder.empty())
            return;
        // Its mark last: a removal cut short leaves a folder the next run
        // still knows for a dead run's.
        (void)nivor::RemoveMarkedFolder(m_runFolder);
        m_runFolder.clear();
        m_mark.Release();
    }

    // The sampled values, the user's layer sets and the templates; an end of
    // the run when one of them fails or nothing is varied.
    std::optional<DistRunResult> prepareInputs()
    {
        const CDistInputSettings& s = m_setup.settings;
        if (!m_runner.RunLhsSampling())
            return cancelled() ? cancel() : fail();
        if (s.bCustomDistribution) {
            std::string error;
            if (!WriteCustomDistributionCases(m_setup.scenarioDir, m_runFolder, s, s.bVaryLayers != 0, error)) {
                nivor::Notify(error, nivor::NotifyIcon::Error);
                return fail();
            }
        }
        if ((s.bVaryLayers || s.bCustomDistribution) &&
            (!m_templates.WritePar2ParFiles().ok || !m_templates.WriteModelInputTemplate().ok))
            return fail();
        if (!m_runner.m_groups.empty() && !m_templates.WriteCultivarTemplates().ok)
            return fail();
        if (!s.bVaryLayers && !s.bCustomDistribution && m_runner.m_groups.empty()) {
            nivor::Notify("You are not using any parameters for distributed input.\nPlease choose to vary a "
                          "parameter in the input section.",
                          nivor::NotifyIcon::Warning);
            progress(m_cases + 1);
            return end(DistRunEnd::NothingToVary, "No variable parameters selected.");
        }
        return std::nullopt;
    }

    // Every case on the workers, each in its own slave folder (worker w in
    // slave folder w + 1); the judgement, the copies and the reading happen
    // there too. The calling thread keeps the dialog painted and shows how
    // many cases have started.
    std::vector<nivor::CaseOutcome<CaseFit>> runCases(int workers, std::size_t& started)
    {
        nivor::CaseWatch watch;
        watch.cancel = m_cb.cancel;
        watch.waiting = [&](const nivor::CaseCounts& c) {
            if (c.started != started && !cancelled()) {
                started = c.started;
                status(nivor::StrFormat("Running parameter set %d of %d", static_cast<int>(started), m_cases));
                progress(static_cast<int>(started));
            }
            if (m_cb.keepPainted)
                m_cb.keepPainted();
        };
        auto outcomes = nivor::RunCases<CaseFit>(
            static_cast<std::size_t>(m_cases), workers,
            [this](std::size_t i, int worker) {
                const int n = static_cast<int>(i) + 1;
                const std::string caseDir = m_runner.CaseDir(worker + 1);
                CaseFit f;
                std::string comp2exp;
                // RunCase counts a case only with its log and outputs.
                if (m_runner.RunCase(caseDir, n, {}, &f.failure)) {
                    const std::string comp = nivor::FindPathNoCase(nivor::JoinPath(caseDir, "COMP2EXP.OUT"));
                    if (!m_runner.SaveCaseOutputs(caseDir, n))
                        f.failure = "its outputs could not be copied into " + m_dist;
                    else if (comp.empty() || !nivor::ReadFileBytes(comp, comp2exp).ok)
                        f.failure = "its comparison with the measured data (COMP2EXP.OUT) could not be read";
                    else if (!ReadCaseFitLines(comp2exp, n, f.lines))
                        f.failure = "its comparison with the measured data (COMP2EXP.OUT) holds no fit statistics";
                    else
                        f.fit = true;
                }
                if (!f.fit)
                    keepCaseLog(caseDir, n, f);
                return f;
            },
            watch);
        started = std::max(started, static_cast<std::size_t>(
                                        std::count_if(outcomes.begin(), outcomes.end(), [](const auto& o) { return o.ran; })));
        return outcomes;
    }

    // The engine's log of failed case n, copied from its slave folder into
    // the working folder before the slave's next case removes it; none when
    // the engine did not run.
    void keepCaseLog(const std::string& caseDir, int n, CaseFit& f) const
    {
        const std::string log = nivor::FindPathNoCase(nivor::JoinPath(caseDir, nivor::kEngineLog));
        if (log.empty())
            return;
        const std::string copy = nivor::JoinPath(m_runFolder, "case" + std::to_string(n) + ".log");
        const nivor::FileResult r =
            nivor::CopyOneFile(log, copy, true, nivor::TargetName::Exact, nivor::FileSync::NoSync);
        if (r.ok)
            f.log = copy;
        else
            f.logNotCopied = r.error;
    }

    // A run that no case fit ends in "Error in run": the box names the first
    // case that failed, why, and where the engine's log of that case is kept
    // (it replaces the one an earlier failed run kept, or that one goes, so
    // the kept log is always this run's). A run whose tables could not be
    // written, or that ran no case (the sampling refuses that), has said so
    // already.
    void tellNoCaseFit(const std::vector<nivor::CaseOutcome<CaseFit>>& outcomes) const
    {
        const auto first = std::find_if(outcomes.begin(), outcomes.end(),
                                        [](const auto& o) { return o.ran && (o.error || !o.value->fit); });
        const bool anyFit = std::any_of(outcomes.begin(), outcomes.end(),
                                        [](const auto& o) { return o.ok() && o.value->fit; });
        if (first == outcomes.end() || anyFit)
            return;
        const int n = static_cast<int>(first - outcomes.begin()) + 1;
        const std::string why = first->error ? "the workbench's work on it stopped on an unexpected error"
                                             : first->value->failure;
        const int ran = static_cast<int>(
            std::count_if(outcomes.begin(), outcomes.end(), [](const auto& o) { return o.ran; }));
        std::string text = nivor::StrFormat("Error in run: none of the %d cases succeeded.\nCase %d failed: ", ran, n) +
                           (why.empty() ? std::string("no reason was given") : why) + ".";
        const std::string caseName = "case " + std::to_string(n);
        const std::string kept = nivor::JoinPath(m_setup.scenarioDir, kFailedLog);
        const std::string log = first->ok() ? first->value->log : "";
        const std::string notCopied = first->ok() ? first->value->logNotCopied : "";
        nivor::FileResult r{true, {}};
        // An empty log keeps nothing: it is told so, and an earlier run's goes.
        const bool logEmpty = !log.empty() && nivor::FileSize(log) == 0;
        if (logEmpty && !(r = nivor::RemoveIfPresent(kept)).ok)
            text += "\nThe engine wrote nothing in its log of " + caseName +
                    "; the log an earlier run kept could not be removed:\n" + r.error;
        else if (logEmpty)
            text += "\nThe engine wrote nothing in its log of " + caseName + ".";
        else if (!log.empty() && (r = nivor::CopyOneFile(log, kept, true, nivor::TargetName::Exact)).ok)
            text += "\nWhat the engine wrote in " + caseName + " is kept as " + kept + ".";
        else if (!log.empty() || !notCopied.empty())
            text += "\nWhat the engine wrote in " + caseName + " could not be kept:\n" +
                    (log.empty() ? notCopied : r.error);
        else if (!(r = nivor::RemoveIfPresent(kept)).ok)
            text += "\nThe engine did not run in " + caseName +
                    "; the log an earlier run kept could not be removed:\n" + r.error;
        else
            text += "\nThe engine did not run in " + caseName + ".";
        nivor::Notify(text + "\nThe results of the last complete run are as they were.", nivor::NotifyIcon::Error);
    }

    // The tables, written once and whole after the last case, in case order
    // under the first fitting case's headers; a case counts as successful
    // only when its rows reached the disk.
    void writeTables(const std::vector<nivor::CaseOutcome<CaseFit>>& outcomes)
    {
        std::string rmse, r2;
        std::vector<bool> gathered(static_cast<std::size_t>(m_cases), false);
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            if (!outcomes[i].ok() || !outcomes[i].value->fit)
                continue;
            const CaseFitLines& lines = outcomes[i].value->lines;
            if (rmse.empty()) {
                rmse = lines.rmseHeader + "\r\n";
                r2 = lines.r2Header + "\r\n";
            }
            rmse += lines.rmseRow + "\r\n";
            r2 += lines.r2Row + "\r\n";
            gathered[i] = true;
        }
        if (rmse.empty())
            return;
        for (const auto& [table, text] : {std::pair<const char*, const std::string*>{"rmse.unc", &rmse}, {"r2.unc", &r2}}) {
            if (const nivor::FileResult r = nivor::WriteFileAtomic(nivor::JoinPath(m_dist, table), *text); !r.ok) {
                nivor::Notify("Could not write " + r.error + kWriteHint, nivor::NotifyIcon::None);
                return;
            }
        }
        m_successful = gathered;
        m_successes = static_cast<int>(std::count(gathered.begin(), gathered.end(), true));
    }

    const DistRunSetup& m_setup;
    const DistRunCallbacks& m_cb;
    const int m_cases;
    // The working folder, its "DistInput" and the case list in it.
    std::string m_runFolder, m_dist, m_caseList;
    nivor::HeldRunMark m_mark; // held on m_runFolder while the run works there
    CDistInputRunner m_runner;
    CDistInputTemplateWriter m_templates;
    std::vector<bool> m_successful;
    int m_successes = 0;
};

} // namespace

DistRunResult RunDistributedInput(const DistRunSetup& setup, const DistRunCallbacks& cb)
{
    return DistRun(setup, cb).Run();
}

std::string DistRunRefusal(const std::string& scenarioDir)
{
    if (nivor::IsScenarioUpToDate(scenarioDir) != 1)
        return nivor::NotCurrentMessage("running Distributed Input");
    // Every case is judged by the engine's comparison with the measured
    // data: without them no case could succeed, however well it ran.
    if (nivor::FindPathNoCase(nivor::JoinPath(scenarioDir, "expdata.dat")).empty())
        return "This scenario has no measured data (no expdata.dat in " + scenarioDir +
               ").\nEvery case of a distributed-input run is compared with them: enter the observed data, run the "
               "scenario, then run distributed input again.";
    const std::string results = nivor::JoinPath(scenarioDir, kResults);
    if (nivor::EntryPresent(nivor::JoinPath(results, "Scenario.qvp")))
        return results + " holds a scenario (Scenario.qvp), which a distributed-input run would replace with its "
                         "results.\nMove that scenario elsewhere, then run distributed input again.";
    return "";
}
